// The host side of sound, put together from the command line: where the
// machine's sound goes (audio device, WAV file, trace) and what its input
// hears (a WAV file, a tone, silence or the capture device).
#pragma once

#include <memory>
#include <string>

#include "machine/audio.h"
#include "machine/sound/sound_hardware.h"

namespace host {

struct AudioOptions {
    std::string out_wav;    // --audio-out
    std::string trace;      // --audio-trace
    std::string in_source;  // --audio-in; empty: the capture device in a window, else silence
    bool window = false;    // play through and record from the host's audio devices
    bool stats = false;     // print playback figures when the Audio ends
};

class AudioReport;
class SdlCapture;
class SdlPlayback;

struct Audio {
    Audio();
    Audio(Audio&&) noexcept;
    Audio& operator=(Audio&&) noexcept;
    ~Audio();

    std::unique_ptr<machine::AudioOut> out;  // never null
    std::unique_ptr<machine::AudioIn> in;    // never null
    std::unique_ptr<AudioReport> report;     // the --audio-stats line, printed first at the end
    SdlPlayback* device = nullptr;           // the window's audio device (inside out), when it opened
    SdlCapture* capture = nullptr;           // the window's capture device (in), when it opened
};

// While this lives, the audio device's thread drives the card's transfers
// (nothing without a device): they keep the device's time when the program's
// thread is held up. Made before the program starts; ended before the
// machine is.
class DeviceDrivesCard {
public:
    DeviceDrivesCard(const Audio& audio, machine::SoundHardware& card);
    ~DeviceDrivesCard();
    DeviceDrivesCard(const DeviceDrivesCard&) = delete;
    DeviceDrivesCard& operator=(const DeviceDrivesCard&) = delete;

private:
    SdlPlayback* device_;
};

// Throws std::runtime_error("one-line English reason") for a bad --audio-in
// or an --audio-out or --audio-trace file that cannot be written. Audio
// devices that cannot be opened are not fatal: one warning on stderr, and the
// card plays into silence (or hears silence).
Audio make_audio(const AudioOptions& options);

}  // namespace host
