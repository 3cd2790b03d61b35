// Recording through the real executable, headless, with the input from a
// WAV file, a tone or nothing: what a DMA recording stores and counts for
// each way of stopping, VOClast, stereo pairs, processor recording through
// the card and the A/D port, the input monitor, and a round trip from the
// input through the edit buffer to the played trace.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "tests/e2e/record_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

constexpr uint32_t WavSeconds = 60;  // longer than any run: the input never runs out

TEST_F(RecordRun, ShiftTabRecordsTheWavUpToTheBuffersEnd)
{
    configure({});
    write_wav("in.wav", ramp_samples(10000, WavSeconds), 10000, 1);
    const Outcome o = run_script("key shift+Tab\ndump after.txt\ndump-buffer rec.bin\n", "--audio-in in.wav");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(number(dump("after.txt"), "VOClast"), 20000u) << "the last chunk is cut at the buffer's end";
    const std::vector<uint8_t> b = bytes("rec.bin");
    ASSERT_EQ(b.size(), 20000u);
    EXPECT_TRUE(ramp(b, 0, b.size())) << "the WAV's bytes from the first on, one a card period";
}

// Areas are marked by dragging in the view: 100 bytes a column here.
TEST_F(RecordRun, TabRecordsIntoTheAreaAndVOClastRisesOnlyPastIt)
{
    configure({.edit_bytes = 64000});
    write_wav("in.wav", ramp_samples(10000, WavSeconds), 10000, 1);
    const Outcome o = run_script("move 100 100\ndown left\nmove 300 100\nup left\ndump area1.txt\n"
                                 "key Tab\ndump after1.txt\ndump-buffer rec1.bin\n"
                                 "move 10 100\ndown left\nmove 50 100\nup left\ndump area2.txt\n"
                                 "key Tab\ndump after2.txt\ndump-buffer rec2.bin\n",
                                 "--audio-in in.wav");
    ASSERT_EQ(o.code, 0) << o.err;
    const Dump area1 = dump("area1.txt"), area2 = dump("area2.txt");
    ASSERT_EQ(number(area1, "Auss0"), 10000u);
    ASSERT_EQ(number(area1, "Auss1"), 30000u);
    ASSERT_EQ(number(area2, "Auss0"), 1000u);
    ASSERT_EQ(number(area2, "Auss1"), 5000u);
    EXPECT_EQ(number(dump("after1.txt"), "VOClast"), 30000u) << "the area's end, no chunk past it";
    const std::vector<uint8_t> b1 = bytes("rec1.bin");
    ASSERT_EQ(b1.size(), 30000u);
    EXPECT_TRUE(ramp(b1, 10000, 30000));
    // Inside the sound: VOClast stays, and only the area changes.
    EXPECT_EQ(number(dump("after2.txt"), "VOClast"), 30000u);
    const std::vector<uint8_t> b2 = bytes("rec2.bin");
    ASSERT_EQ(b2.size(), b1.size());
    EXPECT_TRUE(ramp(b2, 1000, 5000));
    EXPECT_NE(b2[1000], b1[1000]);
    EXPECT_EQ(std::vector<uint8_t>(b2.begin(), b2.begin() + 1000), std::vector<uint8_t>(b1.begin(), b1.begin() + 1000));
    EXPECT_EQ(std::vector<uint8_t>(b2.begin() + 5000, b2.end()), std::vector<uint8_t>(b1.begin() + 5000, b1.end()));
}

// The moment in ns of a card's first sample that makes `bytes`, taken one
// every `period_ns`, the tone of `hz` as --audio-in makes it (within one
// step); -1 when no moment does.
int64_t ToneStart(const std::vector<uint8_t>& bytes, int hz, int64_t period_ns)
{
    constexpr int64_t NsPerSecond = 1'000'000'000;
    const auto tone = [hz](int64_t t_ns) {
        const double phase = static_cast<double>(t_ns % NsPerSecond * hz % NsPerSecond) / NsPerSecond;
        return static_cast<int>(std::lround(127.5 + 127.5 * std::sin(6.283185307179586 * phase)));
    };
    for (int64_t t0 = 0; t0 < NsPerSecond / hz; t0 += 250) {
        bool fits = true;
        for (size_t i = 0; i < bytes.size() && fits; ++i) fits = std::abs(tone(t0 + i * period_ns) - bytes[i]) <= 1;
        if (fits) return t0;
    }
    return -1;
}

// The area at start-up is [10, 100): a tone recorded into it fills it from
// its first byte, in mono and in stereo, and no byte around it changes.
TEST_F(RecordRun, AToneRecordedIntoAShortAreaFillsItAndNothingElse)
{
    configure({});
    const Outcome o = run_script("key shift+Tab\ndump-buffer whole.bin\n"
                                 "key Tab\ndump mono.txt\ndump-buffer mono.bin\n"
                                 "key s\nkey Tab\ndump stereo.txt\ndump-buffer stereo.bin\n",
                                 "--audio-in tone:440");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::vector<uint8_t> whole = bytes("whole.bin");
    ASSERT_EQ(whole.size(), 20000u);
    struct {
        const char* name;
        int64_t period_ns;  // 10000 Hz: a byte every 100 us, in stereo every 50 us
    } runs[] = {{"mono", 100'000}, {"stereo", 50'000}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        EXPECT_EQ(number(dump(std::string(run.name) + ".txt"), "VOClast"), 20000u);
        const std::vector<uint8_t> b = bytes(std::string(run.name) + ".bin");
        ASSERT_EQ(b.size(), whole.size());
        const std::vector<uint8_t> area(b.begin() + 10, b.begin() + 100);
        EXPECT_GE(ToneStart(area, 440, run.period_ns), 0) << "the tone from the area's first byte";
        EXPECT_NE(area, std::vector<uint8_t>(whole.begin() + 10, whole.begin() + 100)) << "recorded anew";
        EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 10),
                  std::vector<uint8_t>(whole.begin(), whole.begin() + 10));
        EXPECT_EQ(std::vector<uint8_t>(b.begin() + 100, b.end()),
                  std::vector<uint8_t>(whole.begin() + 100, whole.end()))
            << "the sound after the area";
    }
}

TEST_F(RecordRun, LeftCtrlOrALeftClickStopsTheRecording)
{
    struct {
        const char* what;
        const char* stop;
        double seconds;
        double late;  // a press is seen after the next chunk: up to 64 ms later
    } cases[] = {{"left Ctrl", "wait 1000\nctrl down\nctrl up\n", 1.0, 0},
                 {"left click on a quiet part of the panel", "wait 800\nclick 300 380\n", 0.8, 0.064}};
    configure({.edit_bytes = 1000000});
    write_wav("in.wav", ramp_samples(10000, WavSeconds), 10000, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = run_script(
            std::string("key shift+Tab &\n") + c.stop + "dump after.txt\ndump-buffer rec.bin\n", "--audio-in in.wav");
        ASSERT_EQ(o.code, 0) << o.err;
        const uint32_t n = number(dump("after.txt"), "VOClast");
        // The first sample is stored about 0.2 s after the key, after the
        // warm-ups (the 55 ms timer start and a chunk of DMA); the last one
        // at the stop (a press: once seen).
        EXPECT_GE(n, (c.seconds - 0.2) * 10000 - 300);
        EXPECT_LE(n, (c.seconds - 0.2 + c.late) * 10000 + 300);
        const std::vector<uint8_t> b = bytes("rec.bin");
        ASSERT_EQ(b.size(), n);
        EXPECT_TRUE(ramp(b, 0, n));
    }
}

// The same script stopped by left Ctrl: a DMA recording ends where a
// processor recording ends (which looks at the key once a sweep of 638
// samples), not a chunk or two before. The input rises by one every 2 ms
// (and wraps after 502 ms), so the last byte tells when it was taken.
TEST_F(RecordRun, ADmaRecordingStoppedByCtrlEndsWithAProcessorRecording)
{
    constexpr uint32_t SamplesAStep = 20, Cycle = 251;
    std::vector<uint8_t> slow(10000 * WavSeconds);
    for (size_t i = 0; i < slow.size(); ++i) slow[i] = static_cast<uint8_t>(i / SamplesAStep % Cycle);
    write_wav("in.wav", slow, 10000, 1);
    int last[2] = {};
    const char* transfers[] = {"DMA", "CPU"};
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(transfers[t]);
        configure({.edit_bytes = 1000000, .input_transfer = transfers[t]});
        const Outcome o
            = run_script("key shift+Tab &\nwait 1000\nctrl down\nctrl up\ndump-buffer rec.bin\n", "--audio-in in.wav");
        ASSERT_EQ(o.code, 0) << o.err;
        const std::vector<uint8_t> b = bytes("rec.bin");
        ASSERT_GT(b.size(), 5000u);
        last[t] = b.back();
    }
    const int steps = (last[0] - last[1] + Cycle + Cycle / 2) % Cycle - Cycle / 2;
    const int ms = steps * 2;
    RecordProperty("end_difference_ms", ms);
    EXPECT_LE(std::abs(ms), 30) << "DMA ends at step " << last[0] << ", the processor at " << last[1];
}

TEST_F(RecordRun, StereoRecordingStoresLeftRightPairs)
{
    configure({});
    std::vector<uint8_t> samples;
    for (uint32_t i = 0; i < 10000 * WavSeconds; ++i) {
        samples.push_back(static_cast<uint8_t>(i % 100));
        samples.push_back(static_cast<uint8_t>(128 + i % 100));
    }
    write_wav("in.wav", samples, 10000, 2);
    const Outcome o = run_script("key s\nkey shift+Tab\ndump-buffer rec.bin\n", "--audio-in in.wav");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::vector<uint8_t> b = bytes("rec.bin");
    ASSERT_EQ(b.size(), 20000u);
    // The right byte is taken half a pair after the left one: from the same
    // input frame or, where a frame ends between them, from the next one.
    for (size_t i = 0; i + 3 < b.size(); i += 2) {
        ASSERT_LT(b[i], 128) << i;
        ASSERT_TRUE(b[i + 1] == b[i] + 128 || b[i + 1] == 128 + (b[i] + 1) % 100) << i << ": " << int(b[i + 1]);
        ASSERT_EQ(b[i + 2], (b[i] + 1) % 100) << i;
    }
}

// One sample a timer period (1193180 / 10000 = 119 ticks, about 100 us):
// the WAV's ramp advances by one a sample on average, never by more than two.
TEST_F(RecordRun, ProcessorRecordingTakesASampleATimerPeriod)
{
    write_wav("in.wav", ramp_samples(10000, WavSeconds), 10000, 1);
    for (const char* card : {"SoundBlasterPro", "A/D"}) {
        SCOPED_TRACE(card);
        configure({.in_card = card, .input_transfer = "CPU"});
        const Outcome o = run_script("key shift+Tab\ndump after.txt\ndump-buffer rec.bin\n", "--audio-in in.wav");
        ASSERT_EQ(o.code, 0) << o.err;
        EXPECT_EQ(number(dump("after.txt"), "VOClast"), 20000u);
        const std::vector<uint8_t> b = bytes("rec.bin");
        ASSERT_EQ(b.size(), 20000u);
        uint32_t advance = 0;
        for (size_t i = 1; i < b.size(); ++i) {
            const int step = (b[i] - b[i - 1] + 251) % 251;
            ASSERT_LE(step, 2) << i;
            advance += step;
        }
        EXPECT_NEAR(advance / 19999.0, 1.0, 0.03);
    }
}

TEST_F(RecordRun, TheMonitorRunsUntilLeftCtrlWhateverTheMouseDoes)
{
    configure({});
    const Outcome o
        = run_script("key Tab\ndump-buffer before.bin\n"
                     "key o &\nwait 200\ndown left &\nwait 20\nup left &\nwait 200\nscreenshot monitor.png\n"
                     "ctrl down\nctrl up\ndump-buffer after.bin\n",
                     "--audio-in tone:300");
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(read("after.bin"), read("before.bin"));
    int width = 0, height = 0;
    const std::vector<uint32_t> shot = screenshot("monitor.png", width, height);
    ASSERT_EQ(width, 640);
    int lit = 0;
    for (int i = 0; i < 256 * 640; ++i) lit += shot[i] != 0;
    EXPECT_GT(lit, 600) << "one dot a column of the trace";
    EXPECT_LT(lit, 700);
}

// Record one second of a tone, play it back: the played bytes are the
// recorded ones, and they sound at 440 Hz.
TEST_F(RecordRun, RoundTripOfATone)
{
    SONDAX_NEED_TOOLS("sox");
    configure({.edit_bytes = 12000, .sample_rate = 12000});
    const Outcome o
        = run_script("key shift+Tab\ndump-buffer rec.bin\nkey Space\n", "--audio-in tone:440 --audio-trace trace.txt");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::vector<uint8_t> recorded = bytes("rec.bin");
    ASSERT_EQ(recorded.size(), 12000u);
    std::vector<uint8_t> played;
    for (const TraceLine& line : trace("trace.txt")) {
        ASSERT_EQ(line.channel, 'M');
        played.push_back(static_cast<uint8_t>(line.value));
    }
    ASSERT_EQ(played, recorded);
    // At the card's own rate: time constant 173 takes a byte every 83 us.
    write_wav("played.wav", played, 12048, 1);
    const Outcome stat = run_sox("played.wav -n stat");
    const size_t at = stat.err.find("Rough   frequency:");
    ASSERT_NE(at, std::string::npos) << stat.err;
    EXPECT_NEAR(std::stod(stat.err.substr(at + 18)), 440.0, 4.4) << stat.err;
}

}  // namespace
}  // namespace e2e
