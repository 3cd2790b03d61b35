#include "host/audio_setup.h"

#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "host/audio_inputs.h"
#include "host/audio_outputs.h"
#include "host/audio_sdl.h"

namespace host {

namespace {

long long ms(int64_t ns) { return static_cast<long long>(ns / 1'000'000); }

// "; output 37 ms (buffer 12 ms + server 25 ms)", with the host's wait
// where it has one ("input 24 ms (buffer 12 ms + wait 12 ms)"), without the
// server's part where it does not tell.
void print_latency(const char* way, const DeviceLatency& latency)
{
    std::fprintf(stderr, "; %s %lld ms (buffer %lld ms", way, ms(latency.total_ns()), ms(latency.buffer_ns));
    if (latency.wait_ns > 0) std::fprintf(stderr, " + wait %lld ms", ms(latency.wait_ns));
    if (latency.server_ns) std::fprintf(stderr, " + server %lld ms", ms(*latency.server_ns));
    std::fprintf(stderr, ")");
}

}  // namespace

// Prints the figures of the run when it ends, before the outputs close.
class AudioReport {
public:
    AudioReport(const AudioFanOut& all, const SdlPlayback* device, SdlCapture* capture)
        : all_(all),
          device_(device),
          capture_(capture)
    {
    }
    ~AudioReport()
    {
        std::fprintf(stderr, "audio: %llu samples", static_cast<unsigned long long>(all_.samples()));
        if (device_) {
            std::fprintf(stderr, "; device: %llu late, %llu resyncs, latency %lld ms",
                         static_cast<unsigned long long>(device_->late_samples()),
                         static_cast<unsigned long long>(device_->resyncs()), ms(device_->latency_ns()));
            print_latency("output", device_->device_latency());
        }
        if (capture_) print_latency("input", capture_->device_latency());
        std::fprintf(stderr, "\n");
    }

private:
    const AudioFanOut& all_;
    const SdlPlayback* device_;
    SdlCapture* capture_;
};

Audio::Audio() = default;
Audio::Audio(Audio&&) noexcept = default;
Audio& Audio::operator=(Audio&&) noexcept = default;
Audio::~Audio() = default;

namespace {

// Standard error goes nowhere while this lives: the system's audio library
// reports every device it tries and fails on there, some twenty lines when
// there is none, before SDL's own reason, which is kept and printed once.
class QuietStandardError {
public:
    QuietStandardError()
        : saved_(::dup(STDERR_FILENO))
    {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStandardError()
    {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

// Opens a device, or says in `problems` why it could not be opened.
template <class Device>
std::unique_ptr<Device> try_open(const char* what, std::string& problems)
{
    const QuietStandardError quiet;
    try {
        return std::make_unique<Device>();
    } catch (const std::exception& e) {
        problems += (problems.empty() ? "" : "; ") + std::string(what) + ": " + e.what();
        return nullptr;
    }
}

}  // namespace

Audio make_audio(const AudioOptions& options)
{
    Audio audio;
    if (!options.in_source.empty()) audio.in = make_input(options.in_source);
    auto all = std::make_unique<AudioFanOut>();
    if (!options.trace.empty()) all->add(std::make_unique<AudioTrace>(options.trace));
    if (!options.out_wav.empty())
        all->add(std::make_unique<WavRecording>(options.out_wav, options.window ? WavRecording::WindowLeadNs : 0));
    SdlPlayback* device = nullptr;
    if (options.window) {
        std::string problems;
        std::unique_ptr<SdlPlayback> playback = try_open<SdlPlayback>("no audio output", problems);
        device = playback.get();
        if (playback) all->add(std::move(playback));
        if (!audio.in) {
            std::unique_ptr<SdlCapture> capture = try_open<SdlCapture>("no audio input", problems);
            audio.capture = capture.get();
            audio.in = std::move(capture);
        }
        if (!problems.empty())
            std::fprintf(stderr, "warning: %s; the card goes on without the device\n", problems.c_str());
    }
    if (!audio.in) audio.in = std::make_unique<SilenceIn>();
    if (options.stats) audio.report = std::make_unique<AudioReport>(*all, device, audio.capture);
    audio.out = std::move(all);
    audio.device = device;
    return audio;
}

DeviceDrivesCard::DeviceDrivesCard(const Audio& audio, machine::SoundHardware& card)
    : device_(audio.device)
{
    if (device_) device_->drive(&card);
}

DeviceDrivesCard::~DeviceDrivesCard()
{
    if (device_) device_->drive(nullptr);
}

}  // namespace host
