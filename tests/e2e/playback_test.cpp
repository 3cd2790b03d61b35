// Playing through the real executable, headless, with --audio-trace: the
// play keys, the Play region and the stored marks, DMA and processor
// transfers through the card and the D/A port, Repeat, the stop keys,
// Scroll Lock marks and the screen while playing.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/e2e/editor_fixture.h"

namespace e2e {
namespace {

struct TraceLine {
    int64_t us;
    char channel;
    int value;
};

// Marks the area from column 64 to column 72 of the full view of the
// cleared 1,000,000-byte buffer: [99968, 112464), 12496 bytes.
const std::string MarkSmallArea = "move 64 100\ndown left\nmove 72 100\nup left\n";
constexpr int SmallAreaBytes = 12496;
constexpr double TickUs = 1 / 1.193182;  // one tick of the PC timer
// From column 64 to column 320: [99968, 499840), 33 s at 12000 Hz.
const std::string MarkLargeArea = "move 64 100\ndown left\nmove 320 100\nup left\n";

class PlaybackRun : public EditorTest {
protected:
    Outcome play(const std::string& script, const std::string& ini_extra = "", const std::string& args = "")
    {
        write("SONDAX.INI", SoundBlasterIni + ini_extra);
        std::filesystem::remove(folder / "trace.txt");
        return run_script(script, "--audio-trace trace.txt " + args);
    }

    std::vector<TraceLine> trace() const
    {
        std::vector<TraceLine> lines;
        std::istringstream in(read("trace.txt"));
        TraceLine line;
        while (in >> line.us >> line.channel >> line.value) lines.push_back(line);
        return lines;
    }

    static std::vector<int64_t> spacing_us(const std::vector<TraceLine>& lines)
    {
        std::vector<int64_t> us;
        for (size_t i = 1; i < lines.size(); ++i) us.push_back(lines[i].us - lines[i - 1].us);
        return us;
    }

    static double duration_ms(const std::vector<TraceLine>& lines)
    {
        return lines.empty() ? 0 : (lines.back().us - lines.front().us) / 1000.0;
    }

    // A pixel of a screenshot as 0xRRGGBB.
    uint32_t pixel(const std::vector<uint32_t>& image, int x, int y) const { return image[y * 640 + x]; }
    std::vector<uint32_t> screen(const std::string& name) const
    {
        int width = 0, height = 0;
        std::vector<uint32_t> image = screenshot(name, width, height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
        return image;
    }
};

TEST_F(PlaybackRun, EnterPlaysTheAreaByDmaAtTheCardRate)
{
    ASSERT_EQ(play(MarkSmallArea + "dump area.txt\nkey Enter\ndump after.txt\n").code, 0);
    EXPECT_EQ(dump("area.txt")["Auss0"], "99968");
    EXPECT_EQ(dump("area.txt")["Auss1"], "112464");
    const std::vector<TraceLine> lines = trace();
    EXPECT_EQ(lines.size(), static_cast<size_t>(SmallAreaBytes)) << "every byte of the area";
    for (const TraceLine& line : lines) ASSERT_TRUE(line.channel == 'M' && line.value == 127);
    for (int64_t us : spacing_us(lines)) ASSERT_EQ(us, 83);  // time constant 173
    EXPECT_EQ(dump("after.txt")["hw.speaker"], "1");
    EXPECT_EQ(dump("after.txt")["hw.dac[2]"], "63,63,63");
}

// The passes of a trace: runs of samples with no pause of a millisecond.
std::vector<std::vector<uint8_t>> Passes(const std::vector<TraceLine>& lines)
{
    std::vector<std::vector<uint8_t>> passes;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == 0 || lines[i].us - lines[i - 1].us > 1000) passes.emplace_back();
        passes.back().push_back(static_cast<uint8_t>(lines[i].value));
    }
    return passes;
}

// A recorded sound, areas of it played by DMA in mono and in stereo: each
// pass is exactly the area's bytes, the last chunk's included.
TEST_F(PlaybackRun, DmaPlaysEveryByteOfTheArea)
{
    write("SONDAX.INI",
          "EditSize=64000\nBufferSize=1000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
          "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate=22050\n");
    // 100 bytes a column of the view.
    struct {
        int from, to;  // columns
    } areas[] = {{100, 101}, {200, 208}, {300, 332}};
    std::string plays;
    for (const auto& a : areas)
        plays += "move " + std::to_string(a.from) + " 100\ndown left\nmove " + std::to_string(a.to)
            + " 100\nup left\nkey Enter\n";
    plays += "key Space\n";
    const Outcome o = run_script("key shift+Tab\ndump-buffer sound.bin\n" + plays + "key s\n" + plays,
                                 "--audio-in tone:440 --audio-trace trace.txt");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::string sound = read("sound.bin");
    ASSERT_EQ(sound.size(), 64000u);
    const std::vector<std::vector<uint8_t>> passes = Passes(trace());
    ASSERT_EQ(passes.size(), 2 * (std::size(areas) + 1));
    for (size_t k = 0; k < passes.size(); ++k) {
        const size_t area = k % (std::size(areas) + 1);
        const bool whole = area == std::size(areas);
        const size_t from = whole ? 0 : areas[area].from * 100, to = whole ? 64000 : areas[area].to * 100;
        SCOPED_TRACE(testing::Message() << (k > std::size(areas) ? "stereo " : "mono ") << "[" << from << ", " << to
                                        << ")");
        EXPECT_EQ(passes[k], std::vector<uint8_t>(sound.begin() + from, sound.begin() + to));
    }
}

// After a pass that ends on a full-scale byte the heard sound goes back to
// silence, as through a card's output capacitor, instead of staying at the
// last byte's level.
TEST_F(PlaybackRun, TheHeardOutputReturnsToSilenceAfterPlaying)
{
    write("SONDAX.INI",
          "EditSize=20000\nBufferSize=1000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
          "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate=10000\nRec-Filter=off\n");
    std::string wav = "RIFF";
    auto u32 = [&wav](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>(v >> 8 * i);
    };
    auto u16 = [&wav](uint16_t v) {
        wav += static_cast<char>(v);
        wav += static_cast<char>(v >> 8);
    };
    constexpr uint32_t Frames = 100000;  // 10 s of full scale
    u32(36 + Frames);
    wav += "WAVEfmt ";
    u32(16), u16(1), u16(1), u32(10000), u32(10000), u16(1), u16(8);
    wav += "data";
    u32(Frames);
    wav.append(Frames, static_cast<char>(255));
    write("full.wav", wav);
    const Outcome o = run_script("key shift+Tab\nkey Space\nwait 1000\n",
                                 "--audio-in full.wav --audio-trace trace.txt --audio-out heard.wav");
    ASSERT_EQ(o.code, 0) << o.err;
    const std::vector<TraceLine> lines = trace();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().value, 255);
    const std::string heard = read("heard.wav");
    ASSERT_GT(heard.size(), 44u);
    const auto level = [&heard](size_t frame) {  // left side, 16-bit
        const size_t at = 44 + 4 * frame;
        return static_cast<int16_t>(static_cast<uint8_t>(heard[at]) | static_cast<uint8_t>(heard[at + 1]) << 8)
            / 32768.0;
    };
    const size_t frames = (heard.size() - 44) / 4;
    const auto full = std::find_if(lines.begin(), lines.end(), [](const TraceLine& l) { return l.value == 255; });
    ASSERT_NE(full, lines.end());
    const size_t first = static_cast<size_t>(full->us * 44100 / 1000000);
    const size_t last = static_cast<size_t>(lines.back().us * 44100 / 1000000);
    ASSERT_GT(frames, last + 44100 / 2);
    EXPECT_GT(level(first + 22), 0.5) << "the step to full scale is heard";
    for (size_t f = last + 44100 / 2; f < frames; ++f) ASSERT_LT(std::fabs(level(f)), 0.01) << f - last;
}

TEST_F(PlaybackRun, ProcessorPlaybackThroughTheCardAndTheConverter)
{
    const std::string converter = "OUTSoundCard=D/A-Wandler\nOUTPortAdress=378\n";
    struct {
        const char* what;
        std::string ini;
        double period_us;  // 99 and 11 timer ticks
    } cases[] = {
        {"card at 12000 Hz", "OutputTransfer=CPU\nSampleRate=12000\n", 99 * TickUs},
        {"card at 100000 Hz", "OutputTransfer=CPU\nSampleRate=100000\n", 11 * TickUs},
        {"converter at 12000 Hz", "OutputTransfer=CPU\nSampleRate=12000\n", 99 * TickUs},
        {"converter at 100000 Hz, DMA set", "OutputTransfer=DMA\nSampleRate=100000\n", 11 * TickUs},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The first key in the file wins: the converter lines go first.
        write("SONDAX.INI", (i >= 2 ? converter : "") + SoundBlasterIni + cases[i].ini);
        std::filesystem::remove(folder / "trace.txt");
        ASSERT_EQ(run_script(MarkSmallArea + "key Enter\n", "--audio-trace trace.txt").code, 0);
        const std::vector<TraceLine> lines = trace();
        ASSERT_EQ(lines.size(), static_cast<size_t>(SmallAreaBytes));
        // Every sample goes out within a timer tick of its period after the
        // one before: the trace's whole microseconds add one either way.
        const double period = cases[i].period_us;
        for (int64_t us : spacing_us(lines)) {
            ASSERT_GT(us, period - TickUs - 1);
            ASSERT_LT(us, period + TickUs + 1);
        }
        const double mean = (lines.back().us - lines.front().us) / double(lines.size() - 1);
        EXPECT_NEAR(mean, period, TickUs);
    }
}

TEST_F(PlaybackRun, StereoDmaPlaysThePairs)
{
    ASSERT_EQ(play(MarkSmallArea + "key Enter\ndump after.txt\n", "Stereo_sound=yes\nSampleRate=22050\n").code, 0);
    const std::vector<TraceLine> lines = trace();
    EXPECT_EQ(lines.size(), static_cast<size_t>(SmallAreaBytes)) << "every byte of the area";
    for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i].channel, i % 2 ? 'R' : 'L') << i;
    for (int64_t us : spacing_us(lines)) ASSERT_EQ(us, 23);  // 44100 bytes a second
    EXPECT_EQ(dump("after.txt")["hw.mixer[0x0E]"], "19");    // ADC1 0x11 with the stereo bit
}

TEST_F(PlaybackRun, RepeatPlaysPassAfterPassUntilTheLeftCtrlKey)
{
    const std::string script = MarkSmallArea + "key Enter &\nwait 4000\nctrl down\nctrl up\ndump after.txt\n";
    for (const char* transfer : {"DMA", "CPU"}) {
        SCOPED_TRACE(transfer);
        ASSERT_EQ(play(script, std::string("Repeat=yes\nOutputTransfer=") + transfer + "\n").code, 0);
        const std::vector<TraceLine> lines = trace();
        EXPECT_GT(lines.size(), 3u * SmallAreaBytes) << "more than three passes in four seconds";
        EXPECT_NEAR(duration_ms(lines), 4000, 250);
        EXPECT_EQ(dump("after.txt")["Repeat"], "1");
    }
}

TEST_F(PlaybackRun, LeftCtrlAndAMouseButtonStop)
{
    struct {
        const char* what;
        std::string ini;
        std::string stop;
        double late_ms;  // how long playing may go on after the stop
    } cases[] = {
        {"Ctrl, DMA", "", "ctrl down\nctrl up\n", 2},
        {"Ctrl, processor", "OutputTransfer=CPU\n", "ctrl down\nctrl up\n", 55},  // one sweep of 638 samples
        {"mouse, DMA", "", "move 350 380 &\ndown left\nup left\n", 55},           // one chunk of 640 samples
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(play(MarkLargeArea + "key Enter &\nwait 1000\n" + c.stop + "dump after.txt\n", c.ini).code, 0);
        const std::vector<TraceLine> lines = trace();
        ASSERT_FALSE(lines.empty());
        // Playing starts a few ms (DMA) or 55 ms (processor) after the key.
        EXPECT_GT(duration_ms(lines), 900);
        EXPECT_LT(duration_ms(lines), 1000 + c.late_ms);
    }
}

TEST_F(PlaybackRun, NothingToPlaySwitchesOnlyTheSpeaker)
{
    // The cleared buffer holds no sound, the clip buffer nothing.
    ASSERT_EQ(play("key Space\nkey Backspace\nclick 200 380 right\nclick 200 380 middle\ndump after.txt\n").code, 0);
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(dump("after.txt")["hw.speaker"], "1");
}

TEST_F(PlaybackRun, PlayRegionAndStoredMarks)
{
    struct {
        const char* what;
        std::string script;
        int area;  // bytes of the range played, 0: nothing
    } cases[] = {
        {"Play, left button", MarkSmallArea + "click 200 380\n", SmallAreaBytes},
        {"slot 1, both buttons", MarkSmallArea + "click 30 470 right\n" + MarkLargeArea + "click 30 470 both\n",
         SmallAreaBytes},
        {"slot 1, middle button", MarkSmallArea + "click 30 470 right\n" + MarkLargeArea + "click 30 470 middle\n",
         SmallAreaBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(play(c.script + "dump after.txt\n", "OutputTransfer=CPU\n").code, 0);
        EXPECT_EQ(trace().size(), static_cast<size_t>(c.area));
    }
}

// A sound the editor records (Tab, a 440 Hz tone) plays back byte for byte;
// Scroll Lock switched on and off while it plays marks a new area, which a
// reversed pair leaves as it was.
TEST_F(PlaybackRun, RecordedSoundPlaysBackAndScrollLockMarks)
{
    const std::string record = MarkSmallArea + "key Tab\ndump-buffer sound.bin\n";
    struct {
        const char* what;
        std::string toggles;
        bool marked;
    } cases[] = {
        {"on and off", "wait 300\nscrolllock &\nwait 300\nscrolllock &\n", true},
        {"on, off, on", "wait 200\nscrolllock &\nwait 200\nscrolllock &\nwait 300\nscrolllock &\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(play(record + "key Enter &\n" + c.toggles + "sync\ndump after.txt\n", "OutputTransfer=CPU\n",
                       "--audio-in tone:440")
                      .code,
                  0);
        const std::string sound = read("sound.bin");
        ASSERT_GE(sound.size(), 112464u);
        const std::vector<TraceLine> lines = trace();
        ASSERT_EQ(lines.size(), static_cast<size_t>(SmallAreaBytes));
        for (int i = 0; i < SmallAreaBytes; ++i) ASSERT_EQ(lines[i].value, static_cast<uint8_t>(sound[99968 + i])) << i;
        Dump after = dump("after.txt");
        const long first = std::stol(after["Auss0"]), last = std::stol(after["Auss1"]);
        if (!c.marked) {
            EXPECT_EQ(first, 99968);
            EXPECT_EQ(last, 112464);
            continue;
        }
        // Marks fall on sweep starts, 638 samples apart from the area's start.
        EXPECT_EQ((first - 99968) % 638, 0);
        EXPECT_EQ((last - 99968) % 638, 0);
        const double sample_ms = 99 / 1193.182;
        EXPECT_NEAR((last - first) * sample_ms, 300, 60);
    }
}

TEST_F(PlaybackRun, ScreenWhilePlaying)
{
    const uint32_t white = 0xFFFFFF;
    const std::string mid = MarkLargeArea + "key Enter &\nwait 500\nscreenshot mid.png\nctrl down\nctrl up\n";
    // The cursor band in the view, the scope (silence: row 256 + 127) over
    // the cleared panel; the pulsing colour 2 of the band is pure red.
    ASSERT_EQ(play(mid).code, 0);
    std::vector<uint32_t> image = screen("mid.png");
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pixel(image, x, 383), white) << x;
    EXPECT_EQ(pixel(image, 60, 420), 0u) << "the panel is cleared";
    const uint32_t band = pixel(image, 64, 100);
    EXPECT_GT(band >> 16, 0u);
    EXPECT_EQ(band & 0xFFFF, 0u);
    EXPECT_EQ(pixel(image, 64, 87), 0u);
    EXPECT_EQ(pixel(image, 64, 188), 0u);
    // Without the cursor (d): the scope runs over the view, the panel stays.
    ASSERT_EQ(play("key d\n" + mid).code, 0);
    image = screen("mid.png");
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pixel(image, x, 127), white) << x;
    EXPECT_NE(pixel(image, 60, 420), 0u) << "the panel is kept";
    // Stereo with the full-screen scope (s, D): left trace at row 127, right
    // at 256 + 127; the rest of the screen cleared.
    ASSERT_EQ(play("key s\nkey D\n" + mid).code, 0);
    image = screen("mid.png");
    int lit = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) lit += pixel(image, x, y) != 0;
    for (int x = 0; x < 640; ++x) {
        ASSERT_EQ(pixel(image, x, 127), white) << x;
        ASSERT_EQ(pixel(image, x, 383), white) << x;
    }
    EXPECT_EQ(lit, 2 * 640 + 1);  // and the lit corner pixel of a running engine
}

}  // namespace
}  // namespace e2e
