// Where the window host puts the 640 x 480 picture in a drawable.
#include <gtest/gtest.h>

#include "host/screen_view.h"

namespace {

TEST(PictureRect, LargestWholeScaleCentredOrFittedWhenSmaller)
{
    struct {
        int w, h;
        SDL_Rect expected;
    } cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1024, 768, {192, 144, 640, 480}},  // a full screen at scale 1
        {1920, 1080, {320, 60, 1280, 960}},                                     // scale 2
        {1280, 1024, {0, 32, 1280, 960}},   {1300, 500, {330, 10, 640, 480}},
        {320, 240, {0, 0, 320, 240}},  // smaller: the proportions kept
        {400, 480, {0, 90, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const SDL_Rect r = host::picture_rect(c.w, c.h);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.w, c.expected.w);
        EXPECT_EQ(r.h, c.expected.h);
    }
}

}  // namespace
