// The two pop-up menus over the waveform: effects and tools. Their rows come
// from the command table.
#pragma once

void Effects();
void Tools();
