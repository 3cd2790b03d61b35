// The half-wave filters, the silence trimmer and the speed changes through
// the real executable, headless, as a user runs them: a known sound loaded
// from a WAV file through the file dialog, an area marked with the mouse,
// each command started from its key or a menu row, its dialogs answered with
// the mouse, and the edit buffer afterwards compared byte for byte with the
// effect unit run on the buffer before.
#include <cmath>
#include <functional>

#include "effects/enhance_high.h"
#include "effects/half_wave_high_pass.h"
#include "effects/half_wave_low_pass.h"
#include "effects/slow_down.h"
#include "effects/speed_up.h"
#include "effects/trim_silence.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

constexpr uint32_t EditBytes = 64000;
constexpr uint32_t ClipBytes = 30000;
constexpr uint32_t RateHz = 10000;
constexpr uint32_t SoundBytes = 40000;
constexpr uint32_t LoadedBytes = SoundBytes;            // the WAV file's samples
constexpr uint32_t AreaStart = 9920, AreaEnd = 29760;   // columns 160 and 480 at 62 bytes a column
constexpr uint32_t QuietFrom = 15000, QuietTo = 15800;  // a near-silent stretch inside the area
constexpr uint8_t ClearedByte = 127;                    // the edit buffer past the sound

// Places on the screen: OK of every dialog, "<<" and ">>" of the value
// dialog, the All row of the scope dialog, the Effects panel button and
// the Effects menu's rows. The last dialog of a command is confirmed with a
// key on OK: a button still held when the command returns would go on to
// mark the waveform under it.
const std::string ClickOk = "click 320 180\n";
const std::string KeyOk = "move 320 180\nkey Enter\n";
const std::string StepDown = "click 320 120\n";
const std::string StepUp = "click 400 120\n";
const std::string StepUpOther = "click 400 120 right\n";
const std::string ChooseAll = "click 310 104\n";
const std::string OpenEffectsMenu = "click 170 330\n";
std::string EffectsRow(int row) { return "click 150 " + std::to_string(row * 16 + 8) + "\n"; }

// Two tones, one slow and loud, one fast and soft, so that half-waves of
// many lengths occur; and a near-silent stretch for the trimmer.
std::vector<uint8_t> KnownSound(uint16_t channels)
{
    std::vector<uint8_t> s(SoundBytes);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i / channels);
        const double value = 127.5 + 80.0 * std::sin(t / 9.5) + 30.0 * std::sin(t / 1.3);
        s[i] = static_cast<uint8_t>(std::lround(value));
        if (i >= QuietFrom && i < QuietTo) s[i] = static_cast<uint8_t>(126 + i % 5);
    }
    return s;
}

// The edit and clip buffers as the units see them.
struct Buffers {
    std::vector<uint8_t> edit, clip;
    effect::Sound sound, clipSound;
};

using Apply = std::function<void(Buffers&, const Dump& after)>;

struct Step {
    const char* name;
    std::string script;  // from the key or the menu row to the last dialog's OK
    Apply apply;
};

int16_t Setting(const Dump& d, const char* name) { return static_cast<int16_t>(std::stoi(d.at(name))); }

class FilterSpeedRun : public RecordRun {
protected:
    // Loads the known sound, marks the area and runs the steps with a state
    // dump and a buffer dump after each.
    void RunSteps(const std::vector<Step>& steps, uint16_t channels)
    {
        configure({.edit_bytes = EditBytes});
        std::string ini = read("SONDAX.INI");
        ini.replace(ini.find("BufferSize=1000"), 15, "BufferSize=" + std::to_string(ClipBytes));
        write("SONDAX.INI", ini);
        write_wav("KNOWN.WAV", KnownSound(channels), RateHz, channels);
        std::string script = LoadSteps(folder, "KNOWN.WAV");
        script += "move 160 100\ndown left\nmove 480 100\nup left\n";
        script += "dump d0.txt\ndump-buffer b0.bin\n";
        for (size_t k = 0; k < steps.size(); ++k) {
            const std::string n = std::to_string(k + 1);
            script += steps[k].script + "dump d" + n + ".txt\ndump-buffer b" + n + ".bin\ndump-clip c" + n + ".bin\n";
        }
        const Outcome o = run_script(script);
        ASSERT_EQ(o.code, 0) << o.err;
        // A load counts the file's samples.
        const std::vector<uint8_t> loaded = bytes("b0.bin"), known = KnownSound(channels);
        ASSERT_EQ(loaded.size(), LoadedBytes);
        ASSERT_TRUE(std::equal(known.begin(), known.end(), loaded.begin())) << "the known sound as loaded";
        const Dump start = dump("d0.txt");
        ASSERT_EQ(number(start, "Auss0"), AreaStart);
        ASSERT_EQ(number(start, "Auss1"), AreaEnd);
        ASSERT_EQ(number(start, "Stereo"), channels - 1u);
    }

    // The buffers before step k + 1: the dumped sound, the cleared rest.
    Buffers Before(size_t k)
    {
        Buffers b;
        const std::vector<uint8_t> sound = bytes("b" + std::to_string(k) + ".bin");
        b.edit.assign(EditBytes, ClearedByte);
        std::copy(sound.begin(), sound.end(), b.edit.begin());
        b.clip.assign(ClipBytes, 0);
        const Dump state = dump("d" + std::to_string(k) + ".txt");
        b.sound = {b.edit.data(), EditBytes, static_cast<uint32_t>(sound.size()), number(state, "Stereo") != 0};
        b.clipSound = {b.clip.data(), ClipBytes, number(state, "BUFletzte")};
        return b;
    }

    // Each step's buffer against its unit on the buffer before; the marked
    // area stays. Steps named in unchanged must leave the sound as it was.
    void CheckSteps(const std::vector<Step>& steps, const std::vector<std::string>& unchanged = {})
    {
        for (size_t k = 0; k < steps.size(); ++k) {
            const Step& step = steps[k];
            const Dump after = dump("d" + std::to_string(k + 1) + ".txt");
            Buffers b = Before(k);
            const std::vector<uint8_t> before(b.edit.begin(), b.edit.begin() + b.sound.used);
            step.apply(b, after);
            const std::vector<uint8_t> got = bytes("b" + std::to_string(k + 1) + ".bin");
            EXPECT_EQ(number(after, "VOClast"), b.sound.used) << step.name;
            EXPECT_EQ(number(after, "BUFletzte"), b.clipSound.used) << step.name;
            ASSERT_EQ(got.size(), b.sound.used) << step.name;
            EXPECT_TRUE(std::equal(got.begin(), got.end(), b.edit.begin())) << step.name;
            const bool expectUnchanged = std::find(unchanged.begin(), unchanged.end(), step.name) != unchanged.end();
            EXPECT_EQ(got == before, expectUnchanged) << step.name;
            EXPECT_EQ(number(after, "Auss0"), AreaStart) << step.name;
            EXPECT_EQ(number(after, "Auss1"), AreaEnd) << step.name;
        }
    }
};

TEST_F(FilterSpeedRun, EveryCommandInMonoMatchesItsUnit)
{
    const std::vector<Step> steps = {
        {"Hochpass", "key h\n" + ClickOk + StepUp + StepUp + KeyOk,
         [](Buffers& b, const Dump& d) { effect::HighPass(b.sound, AreaStart, AreaEnd, Setting(d, "Hochpass.diff")); }},
        // The threshold starts at 0: "<<" lifts it to the minimum, 5.
        {"Tiefpass", "key t\n" + ClickOk + StepDown + StepUpOther + KeyOk,
         [](Buffers& b, const Dump& d) { effect::LowPass(b.sound, AreaStart, AreaEnd, Setting(d, "Tiefpass.diff")); }},
        {"EnhHigh", OpenEffectsMenu + EffectsRow(12) + ClickOk + KeyOk,
         [](Buffers& b, const Dump& d) {
             effect::EnhanceHigh(b.sound, AreaStart, AreaEnd, Setting(d, "EnhHigh.diff"));
         }},
        {"Rauschfilter", "key z\n" + ClickOk + KeyOk,
         [](Buffers& b, const Dump& d) {
             effect::TrimSilence(b.sound, AreaStart, AreaEnd, Setting(d, "Rauschfilter.Varia"));
         }},
        {"fast", OpenEffectsMenu + EffectsRow(7) + KeyOk,
         [](Buffers& b, const Dump&) { effect::SpeedUp(b.sound, AreaStart, AreaEnd); }},
        {"slow", "key F11\n" + KeyOk,
         [](Buffers& b, const Dump&) { effect::SlowDown(b.sound, b.clipSound, AreaStart, AreaEnd); }},
        // The whole sound is longer than the clip buffer: refused.
        {"slow refused", "key shift+F11\n" + ChooseAll + KeyOk,
         [](Buffers& b, const Dump&) { EXPECT_FALSE(effect::SlowDown(b.sound, b.clipSound, 0, b.sound.used)); }},
    };
    RunSteps(steps, 1);
    CheckSteps(steps, {"slow refused"});
    EXPECT_EQ(Setting(dump("d1.txt"), "Hochpass.diff"), 7);
    EXPECT_EQ(Setting(dump("d2.txt"), "Tiefpass.diff"), 10);
    EXPECT_EQ(Setting(dump("d3.txt"), "EnhHigh.diff"), 0);
    constexpr uint32_t AreaBytes = AreaEnd - AreaStart;
    EXPECT_EQ(number(dump("d5.txt"), "VOClast"), LoadedBytes - AreaBytes / 10) << "speed up cuts a tenth";
    EXPECT_EQ(number(dump("d6.txt"), "VOClast"), LoadedBytes - AreaBytes / 10 + AreaBytes / 9)
        << "slow down adds a ninth";
    EXPECT_EQ(bytes("c6.bin").size(), 1u) << "the clip buffer then holds one byte to play";
    const std::vector<uint8_t> trimmed = bytes("b4.bin");
    EXPECT_EQ(std::count(trimmed.begin() + QuietFrom, trimmed.begin() + QuietTo, ClearedByte), QuietTo - QuietFrom)
        << "the near-silent stretch became silence";
}

// In stereo the speed changes are grey in the menu: a click on their rows
// does nothing and leaves the menu open until Esc, and their keys do
// nothing either. The high-pass then filters each channel on its own.
TEST_F(FilterSpeedRun, SpeedChangesDoNothingInStereo)
{
    const auto nothing = [](Buffers&, const Dump&) {};
    const std::vector<Step> steps = {
        {"menu", OpenEffectsMenu + EffectsRow(7) + EffectsRow(8) + "key Esc\n", nothing},
        {"F12", "key F12\n", nothing},
        {"shift+F12", "key shift+F12\n", nothing},
        {"F11", "key F11\n", nothing},
        {"shift+F11", "key shift+F11\n", nothing},
        {"Hochpass", "key H\n" + ClickOk + KeyOk,
         [](Buffers& b, const Dump& d) { effect::HighPass(b.sound, AreaStart, AreaEnd, Setting(d, "Hochpass.diff")); }},
    };
    RunSteps(steps, 2);
    CheckSteps(steps, {"menu", "F12", "shift+F12", "F11", "shift+F11"});
}

}  // namespace
}  // namespace e2e
