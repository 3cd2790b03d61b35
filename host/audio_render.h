// What a listener hears, as evenly spaced frames of left and right. Each
// side holds its level from the moment a byte arrives until the next (as a
// DAC holds its output), a frame is the mean level over its span (which
// keeps fast transfers from aliasing), the card's output filter acts on the
// frames when it is on, and the output is AC-coupled: a high-pass near
// 10 Hz, as the card's output capacitor, lets a held level fade to silence
// instead of sitting as an offset. Used for the WAV file and the audio device.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/audio.h"
#include "machine/sound/low_pass.h"

namespace host {

class HeardSound {
public:
    explicit HeardSound(int rate_hz)
        : rate_hz_(rate_hz),
          coupling_coefficient_(machine::HighPass::coefficient(NsPerSecond / rate_hz, CouplingCutoffHz))
    {
    }

    int rate_hz() const { return rate_hz_; }
    // Start of frame k in machine time.
    int64_t frame_start_ns(int64_t frame) const { return frame * NsPerSecond / rate_hz_; }
    int64_t next_frame() const { return frame_; }
    // How far the sound has been made; a byte arriving for an earlier moment
    // is heard from here on.
    int64_t made_until_ns() const { return made_until_ns_; }

    void sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain);
    void set_low_pass(int64_t t_ns, int cutoff_hz);
    // Makes every frame that ends by t_ns.
    void render_until(int64_t t_ns);
    // Goes on from t_ns without making the frames in between.
    void skip_to(int64_t t_ns);

    // Frames made so far, interleaved left and right, -1 .. 1; the owner
    // takes them away.
    std::vector<float>& frames() { return frames_; }

    static double level(uint8_t value, float gain) { return (value - 128) / 128.0 * gain; }
    static constexpr int CouplingCutoffHz = 10;

private:
    static constexpr int64_t NsPerSecond = 1'000'000'000;

    void fill_to(int64_t t_ns);
    void finish_frame();

    int rate_hz_;
    int64_t frame_ = 0;              // the frame being filled
    int64_t made_until_ns_ = 0;      // filled up to here
    std::array<double, 2> level_{};  // held level, left and right
    std::array<double, 2> sum_{};    // level x ns inside the current frame
    int low_pass_hz_ = 0;
    double low_pass_coefficient_ = 1.0;
    std::array<machine::LowPass, 2> low_pass_;
    double coupling_coefficient_;
    std::array<machine::HighPass, 2> coupling_;
    std::vector<float> frames_;
};

}  // namespace host
