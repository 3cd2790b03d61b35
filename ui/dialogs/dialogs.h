// The modal dialogs every editing command opens: the scope dialog (All, Area,
// View) and the value dialogs with their "<<" and ">>" buttons. Each returns
// 1 after OK and 0 after a cancel; stepped values stay stepped either way.
#pragma once

#include <cstdint>

// Replaces [start, end) by the range of the chosen scope (Uses) on OK.
int AskAreaBox(uint32_t& start, uint32_t& end, const char* title);

// One signed 16-bit setting.
int AskRangeBox(int16_t& value, const char* title, int16_t stepLeft, int16_t stepOther, int16_t min, int16_t max);

// Two unsigned 16-bit settings, value 1 on the upper line.
int AskRangeBox1(uint16_t& value1, uint16_t& value2, const char* title1, const char* title2, uint16_t step1Left,
                 uint16_t step1Other, uint16_t min1, uint16_t max1, uint16_t step2Left, uint16_t step2Other,
                 uint16_t min2, uint16_t max2);
