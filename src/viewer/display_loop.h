#pragma once
// Writing a page: the read step, the piece step and the page end.

#include "core/paglet.h"

namespace paglet {

Step ReadStep(Paglet& p);
Step PieceStep(Paglet& p);
Step PageEnd(Paglet& p);

}  // namespace paglet
