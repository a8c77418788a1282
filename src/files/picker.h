#pragma once
// The wildcard file picker: each match offered in turn.

#include "core/paglet.h"

namespace paglet {

Step PickFirst(Paglet& p);
Step PickNext(Paglet& p);

}  // namespace paglet
