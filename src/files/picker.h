#pragma once
// The wildcard file picker: each match offered in turn.

#include "core/paglet.h"

namespace paglet {

// Offers the first of the names given on the command line, while they are
// pending, or else the first match of fileSpec's pattern.
Step PickFirst(Paglet& p);
// Offers the next name or match once a file was viewed; with none left the
// file-name prompt comes next.
Step PickNext(Paglet& p);

}  // namespace paglet
