// The capture clock against chunks that arrive late, in bursts, or from a
// device whose clock runs a little fast or slow: asked once a frame, it must
// give the next frame each time, all but a few times.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

#include "host/capture_clock.h"

namespace {

constexpr int RateHz = 44100;
constexpr int ChunkFrames = 512;
constexpr int64_t NsPerSecond = 1'000'000'000;
constexpr int64_t LatencyNs = int64_t{220} * NsPerSecond / RateHz;  // 5 ms, whole frames
constexpr int64_t ChunkNs = int64_t{ChunkFrames} * NsPerSecond / RateHz;

struct Delivery {
    std::string name;
    int device_ppm;                              // the device's rate against nominal
    std::function<int64_t(int64_t chunk)> late;  // extra delay of a chunk, ns
};

// Asks for the frame of every frame period over seconds and counts the
// answers that are not the previous one plus one.
int uneven_answers(const Delivery& d, int seconds)
{
    host::CaptureClock clock;
    clock.start(RateHz, 0);
    const double device_rate = RateHz * (1.0 + d.device_ppm * 1e-6);
    int64_t chunk = 0;
    auto arrival = [&](int64_t j) {
        return static_cast<int64_t>((j + 1) * ChunkFrames / device_rate * NsPerSecond) + LatencyNs + d.late(j);
    };
    int uneven = 0;
    uint64_t previous = 0;
    const int64_t first_query_ns = NsPerSecond / 2;  // once the stream runs
    for (int64_t n = 0; n < int64_t{RateHz} * seconds; ++n) {
        int64_t query_ns = first_query_ns + (n * NsPerSecond + NsPerSecond / 2) / RateHz;
        while (arrival(chunk) <= query_ns) clock.arrived(ChunkFrames, arrival(chunk++));
        uint64_t frame = clock.frame_at(query_ns, ChunkFrames + 1);
        if (n > 0 && frame != previous + 1) ++uneven;
        previous = frame;
    }
    return uneven;
}

TEST(CaptureClock, GivesEveryFrameInTurnHoweverTheChunksArrive)
{
    const Delivery cases[] = {
        {"steady", 0, [](int64_t) { return int64_t{0}; }},
        {"every third chunk late by most of a chunk", 0, [](int64_t j) { return j % 3 == 1 ? ChunkNs * 9 / 10 : 0; }},
        {"two chunks at once", 0, [](int64_t j) { return j % 2 == 0 ? ChunkNs : 0; }},
        {"four chunks at once", 0, [](int64_t j) { return (3 - j % 4) * ChunkNs; }},
        {"wandering delay", 0, [](int64_t j) { return (j * 7919 % 97) * ChunkNs / 100; }},
        {"device 1000 ppm fast, late chunks", 1000, [](int64_t j) { return j % 2 == 0 ? ChunkNs / 2 : 0; }},
        {"device 1000 ppm slow, late chunks", -1000, [](int64_t j) { return j % 2 == 0 ? ChunkNs / 2 : 0; }},
    };
    for (const Delivery& d : cases) {
        SCOPED_TRACE(d.name);
        // A step when the lateness kept shrinks, at most one a window; a
        // device off its rate by 1000 ppm must also repeat or skip one frame
        // in a thousand, twice that while the clock settles.
        int allowed = 8 + RateHz * 5 * std::abs(d.device_ppm) / 1'000'000 * 2;
        EXPECT_LE(uneven_answers(d, 5), allowed);
    }
}

TEST(CaptureClock, NeverAnswersAFrameNotYetArrived)
{
    host::CaptureClock clock;
    clock.start(RateHz, 0);
    EXPECT_EQ(clock.frame_at(0, 0), 0u);
    clock.arrived(ChunkFrames, ChunkNs);
    EXPECT_EQ(clock.frame_at(10 * NsPerSecond, 0), uint64_t{ChunkFrames - 1});
    EXPECT_EQ(clock.frame_at((256 * NsPerSecond + NsPerSecond / 2) / RateHz, 0), 256u);
    EXPECT_EQ(clock.frame_at(0, 0), 0u);
}

}  // namespace
