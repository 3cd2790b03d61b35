// The transport front-end: playing a range of the edit or clip buffer, and
// the rate and screen settings that playing and recording share.
#pragma once

#include <cstdint>

// PC-timer ticks per sample at PlaySpeed (1193180 div PlaySpeed).
uint32_t TimerPeriod();
// HighSpeedVar and LowSpeed for PlaySpeed: the normal-speed time constant
// when normal_speed is set, else the high-speed one (per channel in stereo).
void SetDspRate(bool normal_speed);
// ColorDif: the palette pulse steps by 1 above 22000 Hz, else by 2.
void SetColourStep();
// DispAnf, DispEnd, DispAdd and DispDelta for an engine with a position
// cursor over the view of the current zoom level.
void SetCursorFrame();
// Clears bit plane 2 (the marking) of the waveform view.
void ClearMarkingPlane();

// Plays [start, end) of the edit or clip buffer on OUTsound, once or, with
// Repeat, until the left Ctrl key is held at the end of a pass; then
// redraws the view. A processor pass in the edit buffer may leave a new
// marked area set with Scroll Lock.
void Abspielen(uint8_t* start, uint8_t* end);

// The play commands of the keys and the panel.
void PlayArea();    // the marked area [Auss0, Auss1)
void PlayAll();     // the sound [0, VOClast)
void PlayBuffer();  // the clip buffer [0, BUFletzte)
