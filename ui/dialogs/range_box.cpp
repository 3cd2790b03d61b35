// The value dialogs: one signed setting, or two unsigned ones, each stepped
// with its own "<<" and ">>" buttons. A step stays even if the dialog is
// then cancelled.
#include <cstdio>

#include "ui/dialogs/dialog_frame.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/value_steps.h"
#include "ui/mouse.h"
#include "ui/text.h"

namespace {

constexpr uint16_t Top = 60;
constexpr uint16_t LeftButtonAlone = 1;

// One setting's buttons, steps and limits.
template <typename T>
struct Stepper {
    Zone down, up;
    T stepLeft, stepOther, min, max;
};

// The left button alone steps by stepLeft; the right button, both buttons
// or a key with no button by stepOther.
template <typename T>
void Step(T& value, const Stepper<T>& s, const DialogEvent& e)
{
    const T step = e.buttons == LeftButtonAlone ? s.stepLeft : s.stepOther;
    if (s.down.contains(e.x, e.y)) value = StepDown(value, step, s.min);
    if (s.up.contains(e.x, e.y)) value = StepUp(value, step, s.max);
}

// The title in titleRow and its "<<" and ">>" two rows below, where the
// value goes.
void DrawSetting(const char* title, uint8_t titleRow, uint8_t valueRow)
{
    DrawTitle(title, titleRow);
    teletype("<<         >>", 39, valueRow, DialogTextColour);
}

// Blanks the field, then writes the value with at least three digits.
void ShowValue(int value, uint8_t row)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", value);
    teletype("     ", 43, row, DialogTextColour);
    teletype(digits, 44, row, DialogTextColour);
}

// Clears the dialog; the settings are drawn in between; then the bevel,
// the buttons and the confined pointer.
void BeginFrame()
{
    mouse_(0);
    ClearDialog(Top);
}

void EndFrame()
{
    PaintDialog(Top);
    DrawDialogButtons();
    ConfineToDialog();
    mouse_(1);
}

// Cancel (Esc or the Cancel button): 0; OK: 1; otherwise -1, keep asking.
int Decision(const DialogEvent& e)
{
    if (e.esc || CancelZone.contains(e.x, e.y)) {
        CloseCancelled();
        return 0;
    }
    if (OkZone.contains(e.x, e.y)) {
        mouse_(1);
        ReleasePointer();
        return 1;
    }
    return -1;
}

}  // namespace

int AskRangeBox(int16_t& value, const char* title, int16_t stepLeft, int16_t stepOther, int16_t min, int16_t max)
{
    constexpr uint8_t ValueRow = 7;
    BeginFrame();
    DrawSetting(title, 5, ValueRow);
    EndFrame();
    const Stepper<int16_t> stepper{{311, 111, 336, 129}, {385, 111, 415, 129}, stepLeft, stepOther, min, max};
    for (;;) {
        ShowValue(value, ValueRow);
        const DialogEvent e = WaitForAction();
        Step(value, stepper, e);
        if (const int decided = Decision(e); decided >= 0) return decided;
    }
}

int AskRangeBox1(uint16_t& value1, uint16_t& value2, const char* title1, const char* title2, uint16_t step1Left,
                 uint16_t step1Other, uint16_t min1, uint16_t max1, uint16_t step2Left, uint16_t step2Other,
                 uint16_t min2, uint16_t max2)
{
    constexpr uint8_t ValueRow1 = 6, ValueRow2 = 9;
    BeginFrame();
    DrawSetting(title1, 5, ValueRow1);
    DrawSetting(title2, 8, ValueRow2);
    EndFrame();
    const Stepper<uint16_t> stepper1{{311, 95, 334, 114}, {385, 95, 415, 114}, step1Left, step1Other, min1, max1};
    const Stepper<uint16_t> stepper2{{311, 143, 334, 162}, {385, 143, 415, 162}, step2Left, step2Other, min2, max2};
    for (;;) {
        ShowValue(value1, ValueRow1);
        ShowValue(value2, ValueRow2);
        const DialogEvent e = WaitForAction();
        Step(value1, stepper1, e);
        Step(value2, stepper2, e);
        if (const int decided = Decision(e); decided >= 0) return decided;
    }
}
