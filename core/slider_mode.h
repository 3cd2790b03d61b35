// The five mixer sliders of the panel, dragged with the mouse.
#pragma once

#include <cstdint>

// Follows the pointer while a button is held (buttons: the state of the
// press) and sets the slider under it; every value set is written to the
// card's mixer.
void SliderMode(uint16_t buttons);
