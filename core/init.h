// Initialisation: mouse and VGA checks, SONDAX.INI, the sample buffers, the
// sound devices and the DMA block. Returns only when every check passed;
// any failure prints one German line and ends the program.
#pragma once

void Init();
