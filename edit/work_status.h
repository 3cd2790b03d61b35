// The end of a command's work: "Working..." (printwork) hid the pointer; the
// closing redraw of the view removes the box and shows the pointer again.
#pragma once

#include "ui/view.h"

void EndWork(Panel panel);
