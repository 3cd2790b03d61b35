// The window host through a real sound server, as a desktop user's sound
// goes: a private PulseAudio or PipeWire server (tests/e2e/sound_server.h)
// and SDL's pulseaudio driver. DMA and processor playback are heard on the
// speaker sink's monitor as the program made them, without a gap; a tone
// played into the line sink is recorded from the first 100 ms on, both
// while the capture device is open from the start and after it has rested
// and opens again, and the input monitor draws it. The figures of
// --audio-stats carry the latency the server tells.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "tests/e2e/editor_window.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/heard_sound.h"
#include "tests/e2e/record_fixture.h"
#include "tests/e2e/sound_server.h"
#include "tests/tools_needed.h"

namespace e2e {
namespace {

constexpr uint32_t RateHz = 10000;            // the card's: 100 us a byte
constexpr int HeardRateHz = 44100;            // what the monitor is recorded at
constexpr int PlayedHz = 440;                 // the loaded tone's
constexpr int LineHz = 1000;                  // the tone the line sink carries
constexpr double LineAmplitude = 0.5;         // of full scale
constexpr int Attempts = 5;                   // a loaded host may starve the server or the editor now and then
constexpr uint32_t RecordedBytes = 20000;     // two seconds: the whole edit buffer
constexpr uint32_t FirstBytes = RateHz / 10;  // the first 100 ms, which the device may still be starting in

// Run under the X server with the sound server's environment: records the
// speaker's monitor, plays line.wav (if there is one) into the line sink
// and waits until the server carries it, then runs the editor on the
// pulseaudio driver.
const char* const DriveScript = R"sh(#!/bin/sh
# A null sink moves its data in blocks of up to two seconds until a client
# asks for low latency, and the block under way when one does is finished
# first: a monitor's new recorder may get nothing for that long. So each
# sink gets a low-latency stream (silence for the speaker) and then a
# second's recording of its monitor is tried until it holds most of a
# second (8 bytes a frame), 15 times at most.
settle() {
  for i in $(seq 15); do
    timeout 1 parec -d "$1.monitor" --latency-msec=10 --format=float32le --channels=2 --rate=44100 >settle.raw
    [ "$(stat -c %s settle.raw)" -ge 282240 ] && break
  done
}
pacat -p -d speaker --latency-msec=10 </dev/zero &
keep=$!
settle speaker
if [ -f line.wav ]; then
  paplay -d line --latency-msec=10 line.wav 2>paplay.err &
  line=$!
  settle line
fi
started=$(date +%s%N)
parec -d speaker.monitor --latency-msec=10 --format=float32le --channels=2 --rate=44100 >heard.raw 2>parec.err &
heard=$!
for i in $(seq 100); do [ -n "$(pactl list short source-outputs)" ] && break; sleep 0.1; done
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" SDL_AUDIODRIVER=pulseaudio "$1" --scale 1 --script script.txt \
  --audio-stats --audio-out made/played.wav >editor.out 2>editor.err
echo $? >code.txt
# The recorder stops once it holds the whole run (8 bytes a frame), or
# after 10 s.
run_bytes=$(( ($(date +%s%N) - started) / 1000 * 441 * 8 / 10000 ))
for i in $(seq 100); do [ "$(stat -c %s heard.raw)" -ge "$run_bytes" ] && break; sleep 0.1; done
kill $heard $keep ${line:-}
wait
)sh";

// An 8-bit mono sine of `hz` at `rate`, `amplitude` of full scale.
std::vector<uint8_t> sine(int hz, uint32_t rate, uint32_t seconds, double amplitude)
{
    std::vector<uint8_t> samples(rate * seconds);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<uint8_t>(std::lround(128 + 127 * amplitude * std::sin(2 * M_PI * hz * i / rate)));
    return samples;
}

class SoundServerWindow : public InWindow<RecordRun> {
protected:
    virtual ServerKind kind() const = 0;

    void SetUp() override
    {
        SONDAX_NEED_SOUND_SERVER(kind());
        SONDAX_NEED_TOOLS("parec", "paplay", "sox");
        InWindow<RecordRun>::SetUp();
        // What the program makes goes into a folder of its own, out of the
        // file dialog's list.
        std::filesystem::create_directory(folder / "made");
        server_ = std::make_unique<SoundServer>(folder, kind());
        ASSERT_EQ(server_->problem(), "");
    }

    // Runs the editor with this script; true when it ended normally.
    bool drive_editor(const std::string& script)
    {
        write("script.txt", script);
        write("drive.sh", DriveScript);
        window.run(server_->environment() + " sh drive.sh '" + executable() + "'", Seconds(120));
        return read("code.txt") == "0\n";
    }

    // A figure of `sox INPUT -n EFFECTS stat`, NaN when it has none.
    double sox_stat(const std::string& input, const std::string& effects, const std::string& figure)
    {
        const Outcome stat = run_sox(input + " -n " + effects + " stat");
        const size_t at = stat.err.find(figure + ":");
        return at == std::string::npos ? NAN : std::stod(stat.err.substr(at + figure.size() + 1));
    }

    std::string why() const { return read("stderr.txt") + read("editor.err") + read("parec.err") + server_->log(); }

    std::unique_ptr<SoundServer> server_;
};

class SoundServerTest : public SoundServerWindow, public ::testing::WithParamInterface<ServerKind> {
protected:
    ServerKind kind() const override { return GetParam(); }
};

std::string server_name(const ::testing::TestParamInfo<ServerKind>& info) { return name(info.param); }

const auto Servers = ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire);

// Left frames of unsigned 8-bit bytes, as heard_left gives the monitor's.
std::vector<float> levels(const std::vector<uint8_t>& bytes)
{
    std::vector<float> left(bytes.size());
    std::transform(bytes.begin(), bytes.end(), left.begin(), [](uint8_t b) { return (b - 128) / 128.0f; });
    return left;
}

// The 5 ms windows from the first to the last that sound, and how many of
// them stand still: a gap in what the device played.
struct Heard {
    size_t first = 0, end = 0, gaps = 0;
};

Heard heard_stretch(const std::vector<float>& left, size_t window_frames)
{
    const std::vector<bool> quiet = quiet_windows(left, window_frames);
    Heard heard;
    heard.first = static_cast<size_t>(std::find(quiet.begin(), quiet.end(), false) - quiet.begin());
    heard.end = quiet.size() - static_cast<size_t>(std::find(quiet.rbegin(), quiet.rend(), false) - quiet.rbegin());
    heard.gaps = static_cast<size_t>(
        std::count(quiet.begin() + heard.first, quiet.begin() + std::max(heard.first, heard.end), true));
    return heard;
}

// What the monitor hears is what the program made (its --audio-out file,
// written in machine time beside the device): as long, at the same pitch
// and level, with no gap of its own. (How evenly the card's bytes come on
// a busy host is the window tests' matter; the server only passes them on.)
class SoundServerPlayback : public SoundServerWindow,
                            public ::testing::WithParamInterface<std::tuple<ServerKind, const char*>> {
protected:
    ServerKind kind() const override { return std::get<0>(GetParam()); }
};

TEST_P(SoundServerPlayback, IsHeardOnTheSinkAsMadeWithoutAGap)
{
    const std::string transfer = std::get<1>(GetParam());
    const size_t frames_5ms = HeardRateHz / 200;  // 5 ms
    const std::string heard_raw = "-t raw -r 44100 -e floating-point -b 32 -c 2 heard.raw";
    const std::string made_raw = "-t raw -r 44100 -e floating-point -b 32 -c 2 made.raw";
    const auto stretch = [frames_5ms](const Heard& h) {
        return "trim " + std::to_string(h.first * frames_5ms) + "s " + std::to_string((h.end - h.first) * frames_5ms)
            + "s remix 1";
    };
    configure({.edit_bytes = 64000, .output_transfer = transfer.c_str(), .sample_rate = RateHz});
    write_wav("TONE.WAV", sine(PlayedHz, RateHz, 3, 0.8), RateHz, 1);
    // The view holds the 3 s; columns 0 to 600 are 2.8 s of it.
    const std::string script
        = LoadSteps(folder, "TONE.WAV") + "move 0 100\ndown left\nmove 600 100\nup left\nkey Enter &\nwait 3500\n";
    Heard heard, made;
    std::string stats;
    double pitch = 0, heard_pitch = 0, level = 0, heard_level = 0;
    const auto as_made = [&] {
        return heard.gaps <= made.gaps && stats.find("device: 0 late, 0 resyncs") != std::string::npos
            && std::abs(heard_pitch - pitch) <= pitch / 100
            && std::abs(static_cast<int>(heard.end - heard.first) - static_cast<int>(made.end - made.first)) <= 4;
    };
    for (int attempt = 1; attempt == 1 || (attempt <= Attempts && !as_made()); ++attempt) {
        ASSERT_TRUE(drive_editor(script)) << why();
        ASSERT_EQ(run_sox("made/played.wav " + made_raw).code, 0);
        heard = heard_stretch(heard_left(read("heard.raw")), frames_5ms);
        made = heard_stretch(heard_left(read("made.raw")), frames_5ms);
        stats = read("editor.err");
        pitch = sox_stat(made_raw, stretch(made), "Rough   frequency");
        heard_pitch = sox_stat(heard_raw, stretch(heard), "Rough   frequency");
        level = sox_stat(made_raw, stretch(made), "Maximum amplitude");
        heard_level = sox_stat(heard_raw, stretch(heard), "Maximum amplitude");
    }
    // Processor output held up longer than its lead is late by design
    // (playback then moves back, which leaves a gap); the made file's
    // own gaps show the host held the editor up, in every run.
    if (!as_made() && transfer == "CPU" && made.gaps > 0)
        FAIL() << "the host held the editor up in all " << Attempts << " runs: " << stats;
    ASSERT_GT(made.end - made.first, 2700 / 5u) << "the area, 2.8 s or more";
    EXPECT_NEAR(heard.end - heard.first, made.end - made.first, 4) << "as long as made, to 20 ms";
    EXPECT_LE(heard.gaps, made.gaps) << "in " << Attempts << " runs";
    EXPECT_NE(stats.find("device: 0 late, 0 resyncs"), std::string::npos) << stats;
    // What the server tells of its own part is in the figures (PipeWire's
    // tells nothing).
    EXPECT_NE(stats.find("; output "), std::string::npos) << stats;
    EXPECT_EQ(stats.find(" + server ") != std::string::npos, kind() == ServerKind::PulseAudio) << stats;
    EXPECT_NEAR(heard_pitch, pitch, pitch / 100);
    ASSERT_GT(level, 0.3);
    EXPECT_NEAR(heard_level, level, level / 20);
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerPlayback, ::testing::Combine(Servers, ::testing::Values("DMA", "CPU")),
                         [](const auto& c) {
                             return std::string(name(std::get<0>(c.param))) + "_" + std::get<1>(c.param);
                         });

class SoundServerRecording : public SoundServerTest { };

TEST_P(SoundServerRecording, ToneIsRecordedFromTheFirst100MsAlsoAfterTheDeviceRested)
{
    configure({.edit_bytes = RecordedBytes, .sample_rate = RateHz});
    write_wav("line.wav", sine(LineHz, HeardRateHz, 60, LineAmplitude), HeardRateHz, 1);
    // The capture device opens with the window; after three idle seconds it
    // has closed and opens again for the second recording. A loaded host
    // may hold up the server's delivery now and then: a run that shows it
    // is tried again.
    struct Recording {
        const char* name;
        Heard heard;
        double pitch = 0, level = 0;
        bool clean(double sent_pitch) const
        {
            return heard.first * RateHz / 200 <= FirstBytes && heard.end * RateHz / 200 == RecordedBytes
                && heard.gaps == 0 && std::abs(pitch - sent_pitch) <= sent_pitch / 100.0;
        }
    };
    // SoX's rough frequency reads a tone of ten samples a period some 2 %
    // low: the recording is set against the line's tone made at the card's
    // rate and measured the same way.
    std::vector<uint8_t> sent = sine(LineHz, RateHz, RecordedBytes / RateHz, LineAmplitude);
    sent.resize(RecordedBytes - FirstBytes);
    write_wav("sent.wav", sent, RateHz, 1);
    const double sent_pitch = sox_stat("sent.wav", "", "Rough   frequency");
    Recording recordings[] = {{.name = "open", .heard = {}}, {.name = "rested", .heard = {}}};
    const auto clean = [&] { return recordings[0].clean(sent_pitch) && recordings[1].clean(sent_pitch); };
    for (int attempt = 1; attempt == 1 || (attempt <= Attempts && !clean()); ++attempt) {
        ASSERT_TRUE(
            drive_editor("key shift+Tab\ndump-buffer open.bin\nwait 3000\nkey shift+Tab\ndump-buffer rested.bin\n"))
            << why();
        for (Recording& r : recordings) {
            const std::vector<uint8_t> recorded = bytes(std::string(r.name) + ".bin");
            ASSERT_EQ(recorded.size(), RecordedBytes);
            r.heard = heard_stretch(levels(recorded), RateHz / 200);
            write_wav("tone.wav", std::vector<uint8_t>(recorded.begin() + FirstBytes, recorded.end()), RateHz, 1);
            r.pitch = sox_stat("tone.wav", "", "Rough   frequency");
            r.level = sox_stat("tone.wav", "", "Maximum amplitude");
        }
    }
    const std::string stats = read("editor.err");
    EXPECT_NE(stats.find("; input "), std::string::npos) << stats;
    EXPECT_NE(stats.find(" + wait "), std::string::npos) << stats;
    for (const Recording& r : recordings) {
        SCOPED_TRACE(r.name);
        EXPECT_LE(r.heard.first * RateHz / 200, FirstBytes) << "the tone from the first 100 ms on";
        EXPECT_EQ(r.heard.end * RateHz / 200, RecordedBytes) << "to the end";
        EXPECT_EQ(r.heard.gaps, 0u) << "in " << Attempts << " runs";
        EXPECT_NEAR(r.pitch, sent_pitch, sent_pitch / 100.0);
        EXPECT_NEAR(r.level, LineAmplitude, 0.05);
    }
}

// The input monitor draws the line's tone: one dot a column, spread over
// the rows of the tone's swing (silence draws a flat line).
TEST_P(SoundServerTest, InputMonitorDrawsTheTone)
{
    configure({.sample_rate = RateHz});
    write_wav("line.wav", sine(LineHz, HeardRateHz, 60, LineAmplitude), HeardRateHz, 1);
    ASSERT_TRUE(
        drive_editor("key o &\nwait 1000\nscreenshot monitor.png\nctrl down &\nwait 100\nctrl up &\nwait 500\n"))
        << why();
    int width = 0, height = 0;
    const std::vector<uint32_t> shot = screenshot("monitor.png", width, height);
    ASSERT_EQ(width, 640);
    int lit = 0;
    std::set<int> rows;
    for (int i = 0; i < 256 * 640; ++i) {
        if (shot[i] == 0) continue;
        ++lit;
        rows.insert(i / 640);
    }
    EXPECT_GT(lit, 600) << "one dot a column of the trace";
    EXPECT_LT(lit, 700);
    EXPECT_GT(rows.size(), 32u);
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerTest, Servers, server_name);
INSTANTIATE_TEST_SUITE_P(Servers, SoundServerRecording, Servers, server_name);

}  // namespace
}  // namespace e2e
