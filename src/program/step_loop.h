#pragma once

#include "core/paglet.h"
#include "core/step.h"

namespace paglet {

Step RunStep(Paglet& p, Step step);

// Runs the program from start-up until it ends; returns the exit status.
// A closed input (the script ran out, the terminal went away) ends it too.
int RunPaglet(Paglet& p);

}  // namespace paglet
