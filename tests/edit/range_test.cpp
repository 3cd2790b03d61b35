// Work ranges by scope code and the 16-bit step rules of the value dialogs.
#include <gtest/gtest.h>

#include "state/edit_state.h"
#include "state/range.h"
#include "ui/dialogs/value_steps.h"

namespace {

// Kind 1 names the marked area Auss0..Auss1, kind 2 the whole sound 0..VOClast, and kinds 3 and 4
// the zoom pair at index ZoomNr. In this state, kinds 3 and 4 give the same bounds.
TEST(Range, EachKindNamesItsStartAndEnd)
{
    ResetEditState();
    ES.Auss0 = 1000;
    ES.Auss1 = 5000;
    ES.VOClast = 80000;
    ES.ZoomNr = 2;
    ES.Zoom[0][2] = 2000;
    ES.Zoom[1][2] = 9000;
    const struct {
        uint8_t kind;
        uint32_t start, end;
    } cases[] = {{1, 1000, 5000}, {2, 0, 80000}, {3, 2000, 9000}, {4, 2000, 9000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(range(c.kind, RangeEnd::Start), c.start);
        EXPECT_EQ(range(c.kind, RangeEnd::End), c.end);
    }
}

TEST(ValueSteps, SignedStepsStopAtTheirLimitsAndNeverWrapDownwards)
{
    // A down step that lands below min gives min: 12 - 5 = 7, so 10. A value above the maximum
    // steps normally, as 50 - 1 gives 49. A signed wrap such as -32768 - 1 = 32767 also gives min.
    const struct {
        int16_t value, step, min;
        int16_t down;
    } downs[] = {
        {12, 5, 10, 10},   {10, 5, 10, 10},        {20, 5, 10, 15},
        {16, 5, 10, 11},   {0, 1, 5, 5},                                     // below the limits: the minimum
        {-4, 1, -300, -5}, {-299, 10, -300, -300}, {-32768, 1, -300, -300},  // wraps to 32767, above 30000
        {50, 1, 5, 49},                                                      // above the maximum: stepped from there
    };
    for (const auto& c : downs) {
        SCOPED_TRACE(std::to_string(c.value) + " - " + std::to_string(c.step));
        EXPECT_EQ(StepDown<int16_t>(c.value, c.step, c.min), c.down);
    }
    // Up steps clamp to max, as 30 + 10 gives 35. The upward wrap 32767 + 1 = -32768 is not above
    // max, so it comes back unchanged.
    const struct {
        int16_t value, step, max;
        int16_t up;
    } ups[] = {
        {0, 1, 35, 1},         {30, 10, 35, 35},    {35, 1, 35, 35},
        {-300, 10, 300, -290}, {290, 20, 300, 300}, {32767, 1, 300, -32768},  // 16-bit wrap: not above the maximum
    };
    for (const auto& c : ups) {
        SCOPED_TRACE(std::to_string(c.value) + " + " + std::to_string(c.step));
        EXPECT_EQ(StepUp<int16_t>(c.value, c.step, c.max), c.up);
    }
}

TEST(ValueSteps, UnsignedStepsCatchTheWrapBelowZero)
{
    const struct {
        uint16_t value, step, min;
        uint16_t down;
    } downs[] = {{10, 50, 10, 10}, {60, 50, 10, 10}, {61, 50, 1, 11}, {0, 1, 5, 5}, {40000, 1, 5, 5}};
    for (const auto& c : downs) {
        SCOPED_TRACE(std::to_string(c.value) + " - " + std::to_string(c.step));
        EXPECT_EQ(StepDown<uint16_t>(c.value, c.step, c.min), c.down);
    }
    const struct {
        uint16_t value, step, max;
        uint16_t up;
    } ups[] = {{300, 50, 2000, 350}, {1990, 50, 2000, 2000}, {65535, 1, 2000, 0}};
    for (const auto& c : ups) {
        SCOPED_TRACE(std::to_string(c.value) + " + " + std::to_string(c.step));
        EXPECT_EQ(StepUp<uint16_t>(c.value, c.step, c.max), c.up);
    }
}

}  // namespace
