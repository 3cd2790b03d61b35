#include "host/audio_sdl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <pthread.h>
#include <sched.h>

#include "host/audio_inputs.h"
#include "host/audio_server.h"

namespace host {

namespace {

constexpr int DeviceRateHz = 44100;
constexpr Uint16 DeviceFrames = 512;  // about 12 ms a callback
constexpr int Stereo = 2;
constexpr int64_t NsPerSecond = 1'000'000'000;

int64_t buffer_ns(const SDL_AudioSpec& have) { return int64_t{have.samples} * NsPerSecond / have.freq; }

SDL_AudioDeviceID open_device(bool capture, SDL_AudioFormat format, SDL_AudioCallback callback, void* self,
                              SDL_AudioSpec& have)
{
    SDL_AudioSpec want{};
    want.freq = DeviceRateHz;
    want.format = format;
    want.channels = Stereo;
    want.samples = DeviceFrames;
    want.callback = callback;
    want.userdata = self;
    int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, capture ? 1 : 0, &want, &have, allowed);
    if (device == 0) throw std::runtime_error(SDL_GetError());
    return device;
}

}  // namespace

int64_t MachineTimeMap::host_now_ns()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void MachineTimeMap::saw(int64_t machine_ns)
{
    int64_t offset = host_now_ns() - machine_ns;
    int64_t known = offset_ns_.load(std::memory_order_relaxed);
    while (offset < known && !offset_ns_.compare_exchange_weak(known, offset, std::memory_order_relaxed)) {
    }
}

SdlAudioSubsystem::SdlAudioSubsystem()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(SDL_GetError());
}

SdlAudioSubsystem::~SdlAudioSubsystem() { SDL_QuitSubSystem(SDL_INIT_AUDIO); }

// --- playback ---

SdlPlayback::SdlPlayback()
{
    SDL_AudioSpec have{};
    device_ = open_device(false, AUDIO_F32SYS, &SdlPlayback::callback, this, have);
    heard_ = std::make_unique<HeardSound>(have.freq);
    buffer_ns_ = buffer_ns(have);
    SDL_PauseAudioDevice(device_, 0);
}

SdlPlayback::~SdlPlayback() { SDL_CloseAudioDevice(device_); }

DeviceLatency SdlPlayback::device_latency() const
{
    return {.buffer_ns = buffer_ns_, .server_ns = server_latency_ns(ServerStream::Playback)};
}

void SdlPlayback::sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain)
{
    time_.saw(t_ns);
    push({t_ns, channel, value, gain, -1});
}

void SdlPlayback::set_low_pass(int64_t t_ns, int cutoff_hz)
{
    push({t_ns, machine::AudioChannel::Mono, 0, 0.0f, cutoff_hz});
}

// The device lock keeps the callback out while the card changes hands.
void SdlPlayback::drive(machine::SoundHardware* card)
{
    if (card) card->share_with_audio_thread();
    SDL_LockAudioDevice(device_);
    card_.store(card, std::memory_order_release);
    SDL_UnlockAudioDevice(device_);
}

void SdlPlayback::push(const Event& event)
{
    std::lock_guard lock(incoming_mutex_);
    incoming_.push_back(event);
}

// The device's thread asks once for real-time round-robin scheduling, as
// audio programs do, so that it keeps its time on a busy host; where the
// system does not allow it, it keeps the high priority SDL gave it.
void SdlPlayback::callback(void* self, Uint8* stream, int bytes)
{
    auto* playback = static_cast<SdlPlayback*>(self);
    if (!playback->scheduled_) {
        playback->scheduled_ = true;
        const sched_param real_time{.sched_priority = RealTimePriority};
        pthread_setschedparam(pthread_self(), SCHED_RR | SCHED_RESET_ON_FORK, &real_time);
    }
    playback->fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(Stereo * sizeof(float)));
}

// Plays the frames from (now - latency) on with every sample that has
// arrived for them; the card's bytes due by now have.
void SdlPlayback::fill(float* out, int frames)
{
    machine::SoundHardware* card = card_.load(std::memory_order_acquire);
    if (card) card->catch_up();
    {
        std::lock_guard lock(incoming_mutex_);
        pending_.insert(pending_.end(), incoming_.begin(), incoming_.end());
        incoming_.clear();
    }
    if (!time_.known() || resting(card)) {
        std::fill(out, out + frames * Stereo, 0.0f);
        return;
    }
    const int64_t played_until = heard_->made_until_ns();
    int64_t end = keep_in_step(frames);
    int64_t lateness_ns = 0;
    while (!pending_.empty() && pending_.front().t_ns < end) {
        apply(pending_.front(), played_until, lateness_ns);
        pending_.pop_front();
    }
    if (lateness_ns > 0) latency_ns_ = std::min(LongestLatencyNs, latency_ns_ + lateness_ns + LatencyMarginNs);
    heard_->render_until(end);
    copy_frames(out, frames);
}

// A while after the last sound has faded, with nothing to play and no
// transfer under way, the device rests: its buffers are silence, which is
// what would be made. The first sound after it goes on from where playback
// stands by then, at the usual latency.
bool SdlPlayback::resting(const machine::SoundHardware* card)
{
    const int64_t now = time_.machine_now_ns();
    const bool faded = std::fabs(held_[0]) < FadedLevel && std::fabs(held_[1]) < FadedLevel;
    if (pending_.empty() && faded && !(card && card->transfer_running())) {
        resting_ = resting_ || now - silent_since_ns_ >= RestAfterNs;
        return resting_;
    }
    if (resting_) heard_->skip_to(now - latency_ns_);
    resting_ = false;
    silent_since_ns_ = now;
    return false;
}

// The device's clock and the host's drift apart. Playback never runs more
// than the slack ahead of its target (it holds the last frame instead) and,
// when it falls behind, drops a frame or two a callback; far out of step
// (at the start, after a stall of the host) it jumps to where it belongs.
// Returns the machine time up to which to make frames.
int64_t SdlPlayback::keep_in_step(int frames)
{
    int64_t target = time_.machine_now_ns() - latency_ns_;
    if (!started_ || heard_->made_until_ns() < target - ResyncNs) {
        if (started_) ++resyncs_;
        started_ = true;
        heard_->skip_to(target);
    }
    int64_t made = heard_->made_until_ns();
    int dropped = made < target - SlackNs ? CatchUpFrames : 0;
    int64_t end = heard_->frame_start_ns(heard_->next_frame() + frames + dropped);
    return std::min(end, std::max(target + SlackNs, made));
}

// Frames beyond the device's buffer are dropped; a shortfall holds the last.
void SdlPlayback::copy_frames(float* out, int frames)
{
    std::vector<float>& made = heard_->frames();
    size_t wanted = static_cast<size_t>(frames) * Stereo;
    size_t copied = std::min(made.size(), wanted);
    std::copy_n(made.begin(), copied, out);
    if (copied >= Stereo) std::copy_n(out + copied - Stereo, Stereo, held_.begin());
    for (size_t i = copied; i < wanted; i += Stereo) std::copy_n(held_.begin(), Stereo, out + i);
    made.clear();
}

// Counts a sample that arrived after its moment was played (before this
// buffer), and how late the latest one was. One that a jump in step passed
// over is no one's lateness: it only sets the level.
void SdlPlayback::apply(const Event& event, int64_t played_until_ns, int64_t& lateness_ns)
{
    if (event.t_ns < played_until_ns) {
        ++late_;
        lateness_ns = std::max(lateness_ns, played_until_ns - event.t_ns);
    }
    if (event.low_pass_hz >= 0) heard_->set_low_pass(event.t_ns, event.low_pass_hz);
    else heard_->sample(event.t_ns, event.channel, event.value, event.gain);
}

// --- capture ---

SdlCapture::SdlCapture()
{
    open();
    if (failed_) throw std::runtime_error(SDL_GetError());
}

SdlCapture::~SdlCapture()
{
    if (open_.load()) SDL_CloseAudioDevice(device_);
}

// At the start, and again for the first question after a rest: the sound
// kept from before is not the present one. A device that does not open
// again leaves the input silent.
void SdlCapture::open()
{
    const std::lock_guard hold(device_mutex_);
    if (open_.load() || failed_) return;
    SDL_AudioSpec have{};
    try {
        device_ = open_device(true, AUDIO_U8, &SdlCapture::callback, this, have);
    } catch (const std::runtime_error&) {
        failed_ = true;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        chunk_frames_ = have.samples;
        rate_hz_ = have.freq;
        ring_.assign(static_cast<size_t>(have.freq) * KeptSeconds * Stereo, SilenceLevel);
        clock_.start(have.freq, buffer_ns(have));
    }
    server_ns_.reset();
    last_asked_host_ns_.store(MachineTimeMap::host_now_ns());
    open_.store(true);
    SDL_PauseAudioDevice(device_, 0);
}

void SdlCapture::rest()
{
    if (!open_.load() || MachineTimeMap::host_now_ns() - last_asked_host_ns_.load() < KeepOpenNs) return;
    const std::lock_guard hold(device_mutex_);
    server_ns_ = server_latency_ns(ServerStream::Capture);
    open_.store(false);
    SDL_CloseAudioDevice(device_);
}

// The clock's lateness starts at SDL's buffer and grows with the chunks'
// bursts; sample()'s margin comes on top.
DeviceLatency SdlCapture::device_latency()
{
    const std::lock_guard hold(device_mutex_);
    if (open_.load()) server_ns_ = server_latency_ns(ServerStream::Capture);
    std::lock_guard lock(mutex_);
    return {clock_.lateness_ns(), margin_frames() * NsPerSecond / rate_hz_, server_ns_};
}

void SdlCapture::callback(void* self, Uint8* stream, int bytes)
{
    static_cast<SdlCapture*>(self)->take(stream, bytes / Stereo);
}

void SdlCapture::take(const Uint8* frames, int count)
{
    std::lock_guard lock(mutex_);
    size_t ring_frames = ring_.size() / Stereo;
    for (int i = 0; i < count; ++i) {
        size_t at = (clock_.frames() + i) % ring_frames * Stereo;
        ring_[at] = frames[i * Stereo];
        ring_[at + 1] = frames[i * Stereo + 1];
    }
    clock_.arrived(static_cast<uint64_t>(count), MachineTimeMap::host_now_ns());
}

uint8_t SdlCapture::sample(int64_t t_ns, machine::AudioChannel channel)
{
    last_asked_host_ns_.store(MachineTimeMap::host_now_ns(), std::memory_order_relaxed);
    if (!open_.load()) open();
    time_.saw(t_ns);
    int64_t host_t = time_.host_ns(t_ns);
    std::lock_guard lock(mutex_);
    uint64_t taken = clock_.frames();
    if (taken == 0) return SilenceLevel;
    uint64_t kept = std::min<uint64_t>(taken, ring_.size() / Stereo);
    uint64_t frame = std::max(clock_.frame_at(host_t, margin_frames()), taken - kept);
    const uint8_t* at = ring_.data() + frame % (ring_.size() / Stereo) * Stereo;
    switch (channel) {
    case machine::AudioChannel::Left: return at[0];
    case machine::AudioChannel::Right: return at[1];
    case machine::AudioChannel::Mono: break;
    }
    return static_cast<uint8_t>((at[0] + at[1]) / 2);
}

}  // namespace host
