// The delay effect commands of the keys and the Effects menu; each asks for
// its scope and lets the sound grow by its delay.
#pragma once

#include <cstdint>

void Echo(uint32_t start, uint32_t end);   // echo with the "Echo-Distance" and "Echo-Anzahl" settings
void Hall(uint32_t start, uint32_t end);   // one reflection a thirteenth of a second behind
void Robot(uint32_t start, uint32_t end);  // robot voice with the "Robot-Voice" and "Robot-Length" settings
