/*
 * Ends a command's work: redraws the panel's view, then calls mouse_(1).
 */
#include "edit/work_status.h"

#include "ui/mouse.h"

void EndWork(Panel panel)
{
    RedrawView(panel);
    mouse_(1);
}
