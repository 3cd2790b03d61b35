// The window host's sound devices. Playback makes the device's frames from
// the DACs' timed samples itself (SDL only plays them), a little behind
// machine time so that every byte has arrived before its moment is heard.
// While it drives the machine's sound hardware, its thread brings the card
// up to the clock before each buffer: DMA bytes then reach it in time
// however long the program's thread is held up.
// Capture keeps the last seconds of the input device and answers the card
// with the sample of the moment it asks about.
#pragma once

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "host/audio_render.h"
#include "host/capture_clock.h"
#include "machine/audio.h"
#include "machine/sound/card_lock.h"
#include "machine/sound/sound_hardware.h"

namespace host {

// Machine time as the host's monotonic clock sees it. In window mode the
// machine clock is host time counted from the machine's start; the
// difference is learned from the times the machine reports, each of which
// lies at or before its own "now".
class MachineTimeMap {
public:
    static int64_t host_now_ns();
    void saw(int64_t machine_ns);
    bool known() const { return offset_ns_.load(std::memory_order_relaxed) != Unknown; }
    int64_t machine_now_ns() const { return host_now_ns() - offset_ns_.load(std::memory_order_relaxed); }
    int64_t host_ns(int64_t machine_ns) const { return machine_ns + offset_ns_.load(std::memory_order_relaxed); }

private:
    static constexpr int64_t Unknown = INT64_MAX;
    std::atomic<int64_t> offset_ns_{Unknown};  // host minus machine time
};

// What a device adds to the sound's way: SDL's buffer of frames, for
// capture the host's own wait until a moment's frame has surely come, and,
// where the sound server says so, the time the frames spend there.
struct DeviceLatency {
    int64_t buffer_ns = 0;
    int64_t wait_ns = 0;
    std::optional<int64_t> server_ns;
    int64_t total_ns() const { return buffer_ns + wait_ns + server_ns.value_or(0); }
};

// SDL's audio subsystem, open for as long as this lives.
class SdlAudioSubsystem {
public:
    SdlAudioSubsystem();  // throws std::runtime_error
    ~SdlAudioSubsystem();
    SdlAudioSubsystem(const SdlAudioSubsystem&) = delete;
    SdlAudioSubsystem& operator=(const SdlAudioSubsystem&) = delete;
};

class SdlPlayback final : public machine::AudioOut {
public:
    // How far behind machine time the device plays (its buffer adds ~12 ms:
    // about 37 ms from machine time to the speaker). DMA bytes are never
    // late, the audio thread moves them itself; a sample the program's
    // thread sends too late (processor output while the host held that
    // thread up) moves playback back by as much and a margin, up to the
    // longest.
    static constexpr int64_t StartLatencyNs = 25'000'000;
    static constexpr int64_t LatencyMarginNs = 10'000'000;
    static constexpr int64_t LongestLatencyNs = 250'000'000;
    static constexpr int64_t SlackNs = 5'000'000;    // how far playback may drift before it is steered
    static constexpr int64_t ResyncNs = 60'000'000;  // further behind than this: jump back in step
    static constexpr int CatchUpFrames = 2;          // dropped a callback while behind
    static constexpr int RealTimePriority = 10;      // of 1 .. 99: above ordinary threads, below the system's own
    // Silent this long, with no transfer under way and the output faded,
    // the device rests: its buffers are silence, not rendered.
    static constexpr int64_t RestAfterNs = 1'000'000'000;
    static constexpr float FadedLevel = 1e-6f;  // -120 dB of full scale

    SdlPlayback();  // throws std::runtime_error when no device opens
    ~SdlPlayback() override;

    void sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain) override;
    void advance(int64_t t_ns) override { time_.saw(t_ns); }
    void set_low_pass(int64_t t_ns, int cutoff_hz) override;
    // A sample is heard in time while it arrives before the frames around
    // its moment are made: they lag the target by the latency less the slack.
    int64_t lead_ns() const override { return latency_ns_ - 2 * SlackNs; }
    // From now on each buffer first brings `card` up to the clock; null
    // stops that, and once it returns the audio thread no longer uses it.
    void drive(machine::SoundHardware* card);

    uint64_t late_samples() const { return late_; }  // arrived after their moment was played
    uint64_t resyncs() const { return resyncs_; }
    int64_t latency_ns() const { return latency_ns_; }
    DeviceLatency device_latency() const;  // asks the sound server

private:
    struct Event {
        int64_t t_ns;
        machine::AudioChannel channel;
        uint8_t value;
        float gain;
        int low_pass_hz;  // an output filter change instead of a sample when >= 0
    };

    static void callback(void* self, Uint8* stream, int bytes);
    void push(const Event& event);
    void fill(float* out, int frames);
    bool resting(const machine::SoundHardware* card);
    int64_t keep_in_step(int frames);
    void copy_frames(float* out, int frames);
    void apply(const Event& event, int64_t played_until_ns, int64_t& lateness_ns);

    SdlAudioSubsystem subsystem_;
    MachineTimeMap time_;
    std::atomic<machine::SoundHardware*> card_{nullptr};
    machine::InheritingMutex incoming_mutex_;  // the audio thread never waits behind a held-up program
    std::vector<Event> incoming_;              // from the machine's thread
    // The audio thread's own.
    std::deque<Event> pending_;
    std::unique_ptr<HeardSound> heard_;
    bool started_ = false;
    bool scheduled_ = false;       // real-time scheduling asked for
    std::array<float, 2> held_{};  // the last frame played
    bool resting_ = false;
    int64_t silent_since_ns_ = 0;                      // machine time
    std::atomic<int64_t> latency_ns_{StartLatencyNs};  // written by the audio thread only
    std::atomic<uint64_t> late_{0};
    std::atomic<uint64_t> resyncs_{0};
    int64_t buffer_ns_ = 0;
    SDL_AudioDeviceID device_ = 0;
};

// Asked nothing for a while, it closes the device at the program's next
// rest (an idle program then keeps no input open); the next question opens
// it again, and its answers are silence until the first chunk has come.
class SdlCapture final : public machine::AudioIn {
public:
    static constexpr int KeptSeconds = 2;
    static constexpr int64_t KeepOpenNs = 2'000'000'000;

    SdlCapture();  // throws std::runtime_error when no device opens
    ~SdlCapture() override;

    uint8_t sample(int64_t t_ns, machine::AudioChannel channel) override;
    void rest() override;
    // As the device was last open: the sound server is asked before it
    // closes, and now when it is open. A sample is the frame heard this
    // long before its moment.
    DeviceLatency device_latency();

private:
    static void callback(void* self, Uint8* stream, int bytes);
    void open();
    void take(const Uint8* frames, int count);
    // A moment's frame is asked for a chunk and a frame further back than
    // the clock says, so that it has surely come.
    int64_t margin_frames() const { return chunk_frames_ + 1; }

    SdlAudioSubsystem subsystem_;
    MachineTimeMap time_;
    int chunk_frames_ = 0;
    int rate_hz_ = 0;
    std::mutex mutex_;
    std::vector<uint8_t> ring_;  // left, right of the last KeptSeconds
    CaptureClock clock_;
    std::atomic<int64_t> last_asked_host_ns_{0};
    std::atomic<bool> open_{false};
    std::mutex device_mutex_;           // opening and closing
    bool failed_ = false;               // did not open again: the input is silence
    std::optional<int64_t> server_ns_;  // under device_mutex_
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace host
