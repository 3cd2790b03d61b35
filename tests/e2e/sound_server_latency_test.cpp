// How long sound takes through a real sound server, both ways, as the
// window host's devices make it: clicks given to the playback device at a
// machine time, found on the speaker sink's monitor; clicks played into the
// line sink, found in what the capture device answers for machine times.
// The test's own recorders date the monitors' frames by the host clock.
// Each measured figure is set against the one --audio-stats prints.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/audio_sdl.h"
#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/sound_server.h"

namespace e2e {
namespace {

using host::MachineTimeMap;

constexpr uint32_t RateHz = 44100;
constexpr int64_t NsPerSecond = 1'000'000'000;
constexpr int64_t NsPerMs = 1'000'000;
constexpr uint32_t FragmentFrames = RateHz / 1000;  // a millisecond
constexpr float ClickLevel = 0.25f;                 // of full scale: a click, not the silence around it
constexpr int Clicks = 7;
constexpr int64_t ClickEveryNs = 300 * NsPerMs;
constexpr int64_t FindWithinNs = 2 * NsPerSecond;
// How far the measured time may lie from the one the statistics print:
// the monitors' and the devices' chunks (about 12 ms) are dated to a
// millisecond or two. Output is told with the sink's own latency, which
// its monitor does not wait for, and frames are made a device buffer at
// a time.
constexpr int64_t AgreeNs = 6 * NsPerMs;
constexpr int64_t OutputAgreeNs = 12 * NsPerMs;
// Clicks further apart than this show a busy host, not the server.
constexpr int64_t SpreadNs = 10 * NsPerMs;
// A busy host may hold up the device, the server or the test in ways not
// all of which show; a run of clicks that agrees with the figures once in
// this many is the device's.
constexpr int Attempts = 5;

int64_t now_ns() { return MachineTimeMap::host_now_ns(); }
void sleep_ns(int64_t ns) { std::this_thread::sleep_for(std::chrono::nanoseconds(ns)); }
int64_t duration_ns(uint64_t frames) { return static_cast<int64_t>(frames) * NsPerSecond / RateHz; }
double ms(int64_t ns) { return static_cast<double>(ns) / NsPerMs; }

// A stream of the server's, mono floats at RateHz asked for in pieces of
// `latency_bytes` (a recording's fragment, a playback's target length), and
// a thread that takes `step` with it until that fails. As the last member
// of its owner it stops before the rest of the owner goes.
class ServerStream {
public:
    ServerStream(pa_stream_direction_t direction, const char* device, uint32_t latency_bytes,
                 std::function<bool(pa_simple*)> step)
    {
        const pa_sample_spec spec{.format = PA_SAMPLE_FLOAT32LE, .rate = RateHz, .channels = 1};
        pa_buffer_attr attr{};
        attr.maxlength = attr.tlength = attr.prebuf = attr.minreq = attr.fragsize = static_cast<uint32_t>(-1);
        (direction == PA_STREAM_RECORD ? attr.fragsize : attr.tlength) = latency_bytes;
        int error = 0;
        stream_ = pa_simple_new(nullptr, "sondax test", direction, device, "clicks", &spec, nullptr, &attr, &error);
        if (!stream_) problem_ = pa_strerror(error);
        else
            thread_ = std::thread([this, step = std::move(step)] {
                while (!stop_ && step(stream_)) {
                }
                ended_ = !stop_;
            });
    }
    ~ServerStream()
    {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (stream_) pa_simple_free(stream_);
    }
    ServerStream(const ServerStream&) = delete;
    ServerStream& operator=(const ServerStream&) = delete;

    // Why the stream did not open or has ended; "" while it runs.
    std::string problem() const { return ended_ ? "the stream ended" : problem_; }

private:
    pa_simple* stream_ = nullptr;
    std::string problem_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> ended_{false};
    std::thread thread_;
};

// Records a monitor source, a millisecond a read, and dates its frames by
// the host clock: a null sink makes them at a steady rate on the host's
// clock, so the read that came soonest after its frames dates them all.
class MonitorRecorder {
public:
    explicit MonitorRecorder(const char* source)
        : stream_(PA_STREAM_RECORD, source, FragmentFrames * sizeof(float), [this](pa_simple* s) { return read(s); })
    {
    }

    std::string problem() const { return stream_.problem(); }

    // A null sink moves its data in blocks of up to two seconds until a
    // client asks for low latency, and finishes the block under way first:
    // waits until a second's frames come within a second (15 s at most),
    // then dates from there on.
    bool settle()
    {
        for (int second = 0; second < 15; ++second) {
            const uint64_t before = frames();
            sleep_ns(NsPerSecond);
            if (frames() - before >= RateHz * 9 / 10) {
                std::lock_guard lock(mutex_);
                samples_.clear();
                first_ns_ = INT64_MAX;
                return true;
            }
        }
        return false;
    }

    // The host time of the first frame from after_ns on that is a click.
    std::optional<int64_t> click_after(int64_t after_ns) const
    {
        std::lock_guard lock(mutex_);
        if (samples_.empty()) return std::nullopt;
        const int64_t from = std::max<int64_t>(0, (after_ns - first_ns_) * RateHz / NsPerSecond);
        for (size_t i = static_cast<size_t>(from); i < samples_.size(); ++i)
            if (std::fabs(samples_[i]) > ClickLevel) return first_ns_ + duration_ns(i);
        return std::nullopt;
    }

private:
    uint64_t frames() const
    {
        std::lock_guard lock(mutex_);
        return total_;
    }

    bool read(pa_simple* stream)
    {
        std::array<float, FragmentFrames> chunk;
        int error = 0;
        if (pa_simple_read(stream, chunk.data(), sizeof chunk, &error) < 0) return false;
        const int64_t arrived = now_ns();
        std::lock_guard lock(mutex_);
        total_ += chunk.size();
        samples_.insert(samples_.end(), chunk.begin(), chunk.end());
        first_ns_ = std::min(first_ns_, arrived - duration_ns(samples_.size()));
        return true;
    }

    mutable std::mutex mutex_;
    uint64_t total_ = 0;
    std::vector<float> samples_;  // since settled
    int64_t first_ns_ = INT64_MAX;
    ServerStream stream_;
};

// Plays silence into a sink with a low latency, and a click when asked.
class ClickPlayer {
public:
    explicit ClickPlayer(const char* sink)
        : stream_(PA_STREAM_PLAYBACK, sink, 5 * FragmentFrames * sizeof(float),
                  [this](pa_simple* s) { return write(s); })
    {
    }

    std::string problem() const { return stream_.problem(); }
    void click() { click_ = true; }

private:
    bool write(pa_simple* stream)
    {
        std::array<float, FragmentFrames> block;
        block.fill(click_.exchange(false) ? 0.5f : 0.0f);
        int error = 0;
        return pa_simple_write(stream, block.data(), sizeof block, &error) == 0;
    }

    std::atomic<bool> click_{false};
    ServerStream stream_;
};

// A run of clicks: each one's latency, or why one was missed.
struct Clicked {
    std::vector<int64_t> latencies;
    std::string missed;

    int64_t median() const
    {
        std::vector<int64_t> sorted = latencies;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }

    int64_t spread() const
    {
        const auto [least, most] = std::minmax_element(latencies.begin(), latencies.end());
        return *most - *least;
    }

    bool agrees(int64_t told, int64_t within) const
    {
        return missed.empty() && spread() <= SpreadNs && std::abs(median() - told) <= within;
    }

    std::string report(const char* way, ServerKind kind, int64_t told) const
    {
        if (!missed.empty()) return std::string(way) + " through " + name(kind) + ": " + missed;
        const auto [least, most] = std::minmax_element(latencies.begin(), latencies.end());
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s through %s: measured %.1f ms (median of %d clicks, %.1f to %.1f ms); told %.1f ms", way,
                      name(kind), ms(median()), Clicks, ms(*least), ms(*most), ms(told));
        return line;
    }
};

class SoundServerLatency : public ExecutableTest, public ::testing::WithParamInterface<ServerKind> {
protected:
    void SetUp() override
    {
        SONDAX_NEED_SOUND_SERVER(GetParam());
        server_ = std::make_unique<SoundServer>(folder, GetParam());
        ASSERT_EQ(server_->problem(), "");
        server_->enter();
        ::setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    }

    int64_t machine_now() const { return now_ns() - start_; }

    std::unique_ptr<SoundServer> server_;
    int64_t start_ = now_ns();  // machine time 0
};

// A click the card makes at machine time T is heard on the speaker's
// monitor the host's aim plus the device's own latency later. PipeWire's
// server does not tell its part: what is told is then the least it takes.
// Each attempt opens its own streams: a busy host may end one.
TEST_P(SoundServerLatency, OutputIsTheAimPlusWhatTheDeviceTells)
{
    host::DeviceLatency device;
    int64_t told = 0;
    const auto click_through = [&] {
        Clicked clicked;
        MonitorRecorder heard("speaker.monitor");
        host::SdlPlayback playback;
        if (!heard.settle()) clicked.missed = "the speaker's monitor: " + heard.problem();
        for (int i = 0; i < Clicks && clicked.missed.empty(); ++i) {
            // The machine moves on a quarter of a millisecond at a time, the
            // card's byte arriving at its moment as the card sends it.
            const int64_t click = machine_now() + ClickEveryNs;
            while (machine_now() < click) {
                playback.advance(machine_now());
                sleep_ns(NsPerMs / 4);
            }
            playback.sample(click, machine::AudioChannel::Mono, 255, 1.0f);
            playback.sample(click + NsPerMs, machine::AudioChannel::Mono, 128, 1.0f);
            std::optional<int64_t> arrived;
            while (!arrived && machine_now() < click + FindWithinNs) {
                playback.advance(machine_now());
                sleep_ns(NsPerMs / 4);
                arrived = heard.click_after(start_ + click);
            }
            if (arrived) clicked.latencies.push_back(*arrived - (start_ + click));
            else clicked.missed = "click " + std::to_string(i) + " not heard " + heard.problem();
        }
        device = playback.device_latency();
        told = playback.latency_ns() + device.total_ns();
        return clicked;
    };
    Clicked clicked;
    const auto agrees = [&] {
        return device.server_ns ? clicked.agrees(told, OutputAgreeNs)
                                : clicked.missed.empty() && clicked.median() > told - AgreeNs;
    };
    for (int attempt = 0; attempt < Attempts && (attempt == 0 || !agrees()); ++attempt) {
        clicked = click_through();
        std::printf("%s\n", clicked.report("output", GetParam(), told).c_str());
    }
    ASSERT_EQ(clicked.missed, "") << server_->log();
    ASSERT_EQ(device.server_ns.has_value(), GetParam() == ServerKind::PulseAudio);
    EXPECT_LE(clicked.spread(), SpreadNs);
    if (device.server_ns) EXPECT_NEAR(ms(clicked.median()), ms(told), ms(OutputAgreeNs));
    else EXPECT_GT(clicked.median(), told - AgreeNs);
}

// A click on the line is in what the capture device answers for the
// machine time the device's latency after it was heard.
TEST_P(SoundServerLatency, InputIsWhatTheDeviceTells)
{
    int64_t told = 0;
    const auto click_through = [&] {
        Clicked clicked;
        ClickPlayer line("line");
        MonitorRecorder reference("line.monitor");
        host::SdlCapture capture;
        if (!reference.settle()) clicked.missed = "the line's monitor: " + reference.problem();
        // The card asks for a sample every 100 us of machine time, as it
        // comes (catching up after a hold-up); returns the machine time of
        // the first after `after` that is a click.
        constexpr int64_t SampleNs = NsPerMs / 10;
        int64_t next = machine_now();
        const auto record_until = [&](int64_t end, int64_t after) -> std::optional<int64_t> {
            for (; next < end; next += SampleNs) {
                if (next > machine_now()) sleep_ns(next - machine_now());
                if (std::abs(capture.sample(next, machine::AudioChannel::Mono) - 128) > ClickLevel * 128
                    && next > after)
                    return next;
            }
            return std::nullopt;
        };
        for (int i = 0; i < Clicks && clicked.missed.empty(); ++i) {
            record_until(machine_now() + ClickEveryNs, INT64_MAX);
            const int64_t asked = machine_now();
            line.click();
            const std::optional<int64_t> recorded = record_until(asked + FindWithinNs, asked);
            const std::optional<int64_t> heard = reference.click_after(start_ + asked);
            if (recorded && heard) clicked.latencies.push_back(start_ + *recorded - *heard);
            else
                clicked.missed = "click " + std::to_string(i) + (heard ? " not recorded" : " not on the monitor") + " "
                    + line.problem() + reference.problem();
        }
        told = capture.device_latency().total_ns();
        return clicked;
    };
    Clicked clicked;
    for (int attempt = 0; attempt < Attempts && (attempt == 0 || !clicked.agrees(told, AgreeNs)); ++attempt) {
        clicked = click_through();
        std::printf("%s\n", clicked.report("input", GetParam(), told).c_str());
    }
    ASSERT_EQ(clicked.missed, "") << server_->log();
    EXPECT_LE(clicked.spread(), SpreadNs);
    EXPECT_NEAR(ms(clicked.median()), ms(told), ms(AgreeNs));
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundServerLatency, ::testing::Values(ServerKind::PulseAudio, ServerKind::PipeWire),
                         [](const auto& server) { return std::string(name(server.param)); });

}  // namespace
}  // namespace e2e
