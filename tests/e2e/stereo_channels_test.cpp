// Every effect and buffer operation keeps the channels of a stereo sound
// apart, through the real executable, headless: the same steps run on three
// sounds, (left A, right B), (left A, right C) and (left D, right B), each
// step from its key or menu row on the sound as loaded (Ctrl+Z after it).
// The first two must then agree in their left channel, the first and third
// in their right one. At 22500 Hz stereo the hall delay (3461 bytes), the
// robot delay (1035) and the echo of 305 ms (13725) are odd before they are
// rounded to whole frames.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t RateHz = 22500;
constexpr uint32_t LoadedBytes = 51200;             // 80 bytes, 40 frames, a column in the full view
constexpr uint32_t GapFrom = 30000, GapTo = 31000;  // silence in every channel, inside the area
constexpr uint32_t AreaStart = 28000, AreaEnd = 36000;
constexpr uint32_t ClipBytes = 4000;

// One channel: a tone clipped to one peak (so that the maximiser, which
// takes its gain from the peak of both channels, finds the same in every
// sound) and kept out of the trimmer's quiet band (so that its frames are
// quiet in the gap only, whatever the other channel holds).
uint8_t ToneSample(double hz, double phase, uint32_t frame)
{
    const double v = std::sin(2 * M_PI * hz * frame / RateHz + phase);
    long s = std::lround(std::clamp(95.0 * v, -70.0, 70.0));
    if (std::labs(s) < 8) s = v >= 0 ? 8 : -8;
    return static_cast<uint8_t>(128 + s);
}

struct Tone {
    double hz, phase;
};

Bytes StereoSound(Tone left, Tone right)
{
    Bytes s(LoadedBytes);
    for (uint32_t i = 0; i < LoadedBytes; ++i) {
        const Tone& t = i % 2 ? right : left;
        s[i] = i >= GapFrom && i < GapTo ? 128 : ToneSample(t.hz, t.phase, i / 2);
    }
    return s;
}

constexpr Tone A{440, 0}, B{660, 0.5}, C{550, 1}, D{330, 2};

// Screen places: OK of every dialog, the value dialog's steppers, the first
// value's ">>" of the two-value dialog, the panel's menu buttons.
const std::string ClickOk = "click 320 180\n";
const std::string KeyOk = "move 320 180\nkey Enter\n";
const std::string StepDown = "click 320 120\n";
const std::string StepUpOther = "click 400 120 right\n";
const std::string StepFirstUp = "click 400 104\n";
std::string EffectsRow(int row) { return "click 170 330\nclick 150 " + std::to_string(row * 16 + 8) + "\n"; }
std::string ToolsRow(int row) { return "click 500 330\nclick 150 " + std::to_string(row * 16 + 8) + "\n"; }
std::string Mark(int x0, int x1)
{
    return "move " + std::to_string(x0) + " 100\ndown left\nmove " + std::to_string(x1) + " 100\nup left\n";
}

enum class Channels { Kept, Exchanged, Untouched };

struct Step {
    const char* name;
    std::string script;
    // Exchanged: in the area the left comes from the right; Untouched: no change.
    Channels channels = Channels::Kept;
};

const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        {"Fade In", "key e\n" + KeyOk},
        {"Fade Out", "key a\n" + KeyOk},
        {"Echo", "key 1\n" + ClickOk + StepFirstUp + KeyOk},
        {"Hall", "key 2\n" + KeyOk},
        {"Robotize", EffectsRow(5) + ClickOk + KeyOk},
        {"Change Volume", "key 4\n" + ClickOk + StepUpOther + KeyOk},
        {"High-Band Filter", "key h\n" + ClickOk + KeyOk},
        {"Low-Band Filter", "key t\n" + ClickOk + StepDown + StepUpOther + KeyOk},
        {"Enhance High", "key u\n" + ClickOk + KeyOk},
        {"Revers", "key r\n" + KeyOk},
        {"Max.Volume", "key m\n" + KeyOk},
        {"PC <> Amiga", "key c\n" + KeyOk},
        {"Trim Silence", "key z\n" + ClickOk + KeyOk},
        {"Erase", "key l\n" + KeyOk},
        {"Paste from Buffer", "key F8\n"},
        {"Insert from Buffer", "key F7\n"},
        {"Mix Buffer to Area", "key shift+F7\n"},
        {"Cut", "key F6\n"},
        {"Cut to Buffer", "key shift+F6\n"},
        {"Copy to Buffer", ToolsRow(3)},
        {"Swap Area", ToolsRow(7) + "click 50 100\n"},
        {"Move Area", ToolsRow(9) + "click 50 100\n"},
        {"Swap Channels", ToolsRow(8) + KeyOk, Channels::Exchanged},
        // Greyed in stereo: the rows and the keys do nothing. Enter on OK
        // would confirm a scope dialog the key opened; with none it plays.
        {"Speed Up and Slow Down rows", EffectsRow(7) + "click 150 136\nkey Esc\n", Channels::Untouched},
        {"F11", "key F11\n" + KeyOk, Channels::Untouched},
        {"Shift+F11", "key shift+F11\n" + KeyOk, Channels::Untouched},
        {"F12", "key F12\n" + KeyOk, Channels::Untouched},
        {"Shift+F12", "key shift+F12\n" + KeyOk, Channels::Untouched},
    };
    return steps;
}

// Bytes of one channel: 0 left, 1 right (the area starts on a frame).
Bytes Channel(const Bytes& b, uint32_t channel)
{
    Bytes c;
    for (size_t i = channel; i < b.size(); i += 2) c.push_back(b[i]);
    return c;
}

class StereoChannels : public RecordRun {
protected:
    // Loads the sound, copies [8000, 12000) to the clip buffer, marks the
    // area and runs every step, undoing each but the ones that change nothing.
    void RunSteps(const std::string& run, Tone left, Tone right)
    {
        configure({.edit_bytes = 120000});
        std::string ini = read("SONDAX.INI");
        ini.replace(ini.find("BufferSize=1000"), 15, "BufferSize=20000");
        write("SONDAX.INI", ini);
        write_wav("KNOWN.WAV", StereoSound(left, right), RateHz, 2);
        std::string script = LoadSteps(folder, "KNOWN.WAV") + Mark(100, 150) + ToolsRow(3) + Mark(350, 450);
        script += "dump " + run + "-0.txt\ndump-buffer " + run + "-0.bin\ndump-clip " + run + "-0c.bin\n";
        for (size_t k = 0; k < Steps().size(); ++k) {
            const std::string n = run + "-" + std::to_string(k + 1);
            script += Steps()[k].script + "dump " + n + ".txt\ndump-buffer " + n + ".bin\ndump-clip " + n + "c.bin\n";
            if (Steps()[k].channels != Channels::Untouched) script += "key ctrl+z\n";
        }
        const Outcome o = run_script(script);
        ASSERT_EQ(o.code, 0) << o.err;
        const Dump start = dump(run + "-0.txt");
        ASSERT_EQ(number(start, "Stereo"), 1u);
        ASSERT_EQ(number(start, "PlaySpeed"), RateHz);
        ASSERT_EQ(number(start, "VOClast"), LoadedBytes);
        ASSERT_EQ(number(start, "Auss0"), AreaStart);
        ASSERT_EQ(number(start, "Auss1"), AreaEnd);
        ASSERT_EQ(number(start, "BUFletzte"), ClipBytes);
    }
};

TEST_F(StereoChannels, EveryCommandKeepsTheChannelsApart)
{
    RunSteps("ab", A, B);
    RunSteps("ac", A, C);
    RunSteps("db", D, B);
    if (HasFatalFailure()) return;
    // One step's edit buffer, or with clip true its clip buffer, in one run.
    const auto result = [this](const char* run, size_t k, bool clip) {
        return bytes(std::string(run) + "-" + std::to_string(k) + (clip ? "c" : "") + ".bin");
    };
    for (size_t k = 1; k <= Steps().size(); ++k) {
        const Step& step = Steps()[k - 1];
        for (const bool clip : {false, true}) {
            Bytes ab = result("ab", k, clip), ac = result("ac", k, clip), db = result("db", k, clip);
            const char* what = clip ? " (clip buffer)" : "";
            ASSERT_EQ(ab.size(), ac.size()) << step.name << what;
            ASSERT_EQ(ab.size(), db.size()) << step.name << what;
            // A channel exchange is taken back in the area, so that the
            // second run shares the left channel with the first there too.
            if (step.channels == Channels::Exchanged && !clip) {
                for (Bytes* run : {&ab, &ac, &db}) {
                    ASSERT_LE(AreaEnd, run->size());
                    for (uint32_t i = AreaStart; i < AreaEnd; i += 2) std::swap((*run)[i], (*run)[i + 1]);
                }
            }
            EXPECT_EQ(Channel(ab, 0), Channel(ac, 0)) << step.name << what << ": left channel";
            EXPECT_EQ(Channel(ab, 1), Channel(db, 1)) << step.name << what << ": right channel";
        }
        const bool changed
            = result("ab", k, false) != result("ab", 0, false) || result("ab", k, true) != result("ab", 0, true);
        EXPECT_EQ(changed, step.channels != Channels::Untouched) << step.name;
    }
    // The delays in whole frames: the sound grows by an even count.
    EXPECT_EQ(number(dump("ab-3.txt"), "VOClast"), LoadedBytes + 13724) << "echo";
    EXPECT_EQ(number(dump("ab-4.txt"), "VOClast"), LoadedBytes + 3460) << "hall";
    EXPECT_EQ(number(dump("ab-5.txt"), "VOClast"), LoadedBytes + 1034) << "robot";
}

}  // namespace
}  // namespace e2e
