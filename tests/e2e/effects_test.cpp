// Every effect of the amplitude and delay families through the real
// executable, headless, as a user runs it: a known sound, mono or stereo,
// loaded from a WAV file through the file dialog, an area marked with the
// mouse, each effect started from its key or a menu, its dialogs answered
// with the mouse, and the edit buffer afterwards compared byte for byte with
// the effect unit run on the buffer before.
#include <cmath>
#include <functional>

#include "effects/change_volume.h"
#include "effects/echo.h"
#include "effects/fade.h"
#include "effects/hall.h"
#include "effects/maximise.h"
#include "effects/reverse.h"
#include "effects/robot.h"
#include "effects/sign_flip.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/record_fixture.h"

namespace e2e {
namespace {

constexpr uint32_t EditBytes = 64000;
constexpr uint32_t RateHz = 10000;
constexpr uint32_t SoundBytes = 40000;
constexpr uint8_t ClearedByte = 127;  // the edit buffer past the sound

// Dialog places: OK of every dialog, ">>" of the value dialog, row 5 of the
// Effects menu and the Effects panel button. OK lies over the waveform: a
// command started by a key waits for the click's release, so the click does
// not also move the marked area that the next step works on.
const std::string ClickOk = "click 320 180\n";
const std::string StepVolumeUpOther = "click 400 120 right\n";
const std::string OpenEffectsMenu = "click 170 330\n";
const std::string MenuRowRobotize = "click 150 88\n";

// A tone whose loudness swells and falls, loud enough to clip when raised;
// in stereo the right channel runs at another pitch.
std::vector<uint8_t> KnownSound(uint16_t channels)
{
    std::vector<uint8_t> s(SoundBytes);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i / channels);
        const double swell = 0.2 + 0.8 * std::fabs(std::sin(t / 3000.0));
        const double pitch = channels == 2 && i % 2 ? 4.1 : 7.3;
        s[i] = static_cast<uint8_t>(std::lround(127.5 + 120.0 * swell * std::sin(t / pitch)));
    }
    return s;
}

using Apply = std::function<void(effect::Sound&, uint32_t start, uint32_t end, const Dump& state)>;

struct Step {
    const char* name;
    std::string script;  // from the key or the menu to the last dialog's OK
    Apply apply;
};

uint32_t Field(const Dump& d, const std::string& name) { return static_cast<uint32_t>(std::stoul(d.at(name))); }
uint8_t StereoOf(const Dump& d) { return static_cast<uint8_t>(Field(d, "Stereo")); }
uint32_t RateOf(const Dump& d) { return Field(d, "PlaySpeed"); }

const std::vector<Step>& Steps()
{
    static const std::vector<Step> steps = {
        {"AendLaut", "key 4\n" + ClickOk + StepVolumeUpOther + StepVolumeUpOther + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump& d) {
             effect::ChangeVolume(s, a, e, static_cast<int16_t>(std::stoi(d.at("AendLaut.Vol"))));
         }},
        {"Einblenden", "key e\n" + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump&) { effect::FadeIn(s, a, e); }},
        {"Ausblenden", "key a\n" + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump&) { effect::FadeOut(s, a, e); }},
        {"MaxLaut", "key m\n" + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump&) { effect::Maximise(s, a, e); }},
        {"Rueckw", "key r\n" + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump&) { effect::Reverse(s, a, e); }},
        {"PC_Amiga", "key c\n" + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump&) { effect::FlipSign(s, a, e); }},
        {"Echo", "key 1\n" + ClickOk + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump& d) {
             effect::Echo(s, a, e, {300, 1, StereoOf(d), RateOf(d)});
         }},
        {"Hall", "key 2\n" + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump& d) {
             effect::Hall(s, a, e, {StereoOf(d), RateOf(d)});
         }},
        {"Robot", OpenEffectsMenu + MenuRowRobotize + ClickOk + ClickOk,
         [](effect::Sound& s, uint32_t a, uint32_t e, const Dump& d) {
             effect::Robot(s, a, e, {300, 1, StereoOf(d), RateOf(d)});
         }},
    };
    return steps;
}

class EffectsRun : public RecordRun {
protected:
    // Loads the known sound, marks an area from column 100 to column 300,
    // then runs every step with a state dump and a buffer dump after each.
    void RunAllSteps(uint16_t channels)
    {
        configure({.edit_bytes = EditBytes});
        write_wav("KNOWN.WAV", KnownSound(channels), RateHz, channels);
        std::string script = LoadSteps(folder, "KNOWN.WAV");
        script += "move 100 100\ndown left\nmove 300 100\nup left\n";
        script += "dump d0.txt\ndump-buffer b0.bin\n";
        for (size_t k = 0; k < Steps().size(); ++k) {
            const std::string n = std::to_string(k + 1);
            script += Steps()[k].script + "dump d" + n + ".txt\ndump-buffer b" + n + ".bin\n";
        }
        const Outcome o = run_script(script);
        ASSERT_EQ(o.code, 0) << o.err;
        // The used length ends with the file's samples.
        const std::vector<uint8_t> known = KnownSound(channels);
        const std::vector<uint8_t> loaded = bytes("b0.bin");
        ASSERT_EQ(loaded.size(), known.size());
        const auto differ = std::mismatch(loaded.begin(), loaded.end(), known.begin());
        ASSERT_EQ(differ.first, loaded.end()) << "the loaded sound differs at " << differ.first - loaded.begin();
    }

    // The buffer as the unit sees it: the dumped sound, the cleared rest.
    effect::Sound Before(std::vector<uint8_t>& buffer, size_t k)
    {
        const std::vector<uint8_t> sound = bytes("b" + std::to_string(k) + ".bin");
        buffer.assign(EditBytes, ClearedByte);
        std::copy(sound.begin(), sound.end(), buffer.begin());
        const bool stereo = StereoOf(dump("d" + std::to_string(k) + ".txt")) != 0;
        return {buffer.data(), EditBytes, static_cast<uint32_t>(sound.size()), stereo};
    }

    void CheckEveryStep(uint8_t stereo)
    {
        const Dump start = dump("d0.txt");
        const uint32_t areaStart = number(start, "Auss0"), areaEnd = number(start, "Auss1");
        ASSERT_GT(areaStart, 1000u);
        ASSERT_GT(areaEnd, areaStart + 10000);
        ASSERT_LT(areaEnd, SoundBytes);
        ASSERT_EQ(StereoOf(start), stereo);
        ASSERT_EQ(RateOf(start), RateHz);
        for (size_t k = 0; k < Steps().size(); ++k) {
            const Step& step = Steps()[k];
            const Dump after = dump("d" + std::to_string(k + 1) + ".txt");
            std::vector<uint8_t> buffer;
            effect::Sound sound = Before(buffer, k);
            const std::vector<uint8_t> before(buffer.begin(), buffer.begin() + sound.used);
            step.apply(sound, areaStart, areaEnd, after);
            const std::vector<uint8_t> got = bytes("b" + std::to_string(k + 1) + ".bin");
            EXPECT_EQ(number(after, "VOClast"), sound.used) << step.name;
            ASSERT_EQ(got.size(), sound.used) << step.name;
            EXPECT_TRUE(std::equal(got.begin(), got.end(), buffer.begin())) << step.name;
            EXPECT_NE(got, before) << step.name << " changed nothing";
            EXPECT_EQ(number(after, "Auss0"), areaStart) << step.name;
            EXPECT_EQ(number(after, "Auss1"), areaEnd) << step.name;
        }
        EXPECT_EQ(dump("d1.txt").at("AendLaut.Vol"), "40");
    }
};

TEST_F(EffectsRun, EveryEffectInMonoMatchesItsUnit)
{
    RunAllSteps(1);
    CheckEveryStep(0);
    EXPECT_EQ(number(dump("d7.txt"), "VOClast") - number(dump("d6.txt"), "VOClast"), 3000u) << "echo delay";
}

TEST_F(EffectsRun, EveryEffectInStereoMatchesItsUnit)
{
    RunAllSteps(2);
    CheckEveryStep(1);
    EXPECT_EQ(number(dump("d7.txt"), "VOClast") - number(dump("d6.txt"), "VOClast"), 6000u) << "echo delay";
}

}  // namespace
}  // namespace e2e
