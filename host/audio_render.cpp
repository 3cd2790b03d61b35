/*
 * Turns timed DAC bytes into frames by integrating held levels. Each entry point first renders up
 * to its own time, so a new level or filter acts only from its moment. render_until closes every
 * frame whose end has passed, fill_to adds level × elapsed ns to the sums, and finish_frame
 * averages them, filters and appends left and right. skip_to moves to a later frame without making
 * those between.
 */
#include "host/audio_render.h"

#include <algorithm>

namespace host {

void HeardSound::sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain)
{
    // The old level fills the time up to t_ns; the new one counts from there.
    render_until(t_ns);
    double heard = level(value, gain);
    if (channel != machine::AudioChannel::Right) level_[0] = heard;
    if (channel != machine::AudioChannel::Left) level_[1] = heard;
}

void HeardSound::set_low_pass(int64_t t_ns, int cutoff_hz)
{
    render_until(t_ns);
    if (cutoff_hz == low_pass_hz_) return;
    low_pass_hz_ = cutoff_hz;
    // Truncated to whole ns: 22675 at 44100 Hz. A cutoff of 0 uses coefficient 1.0.
    int64_t frame_ns = NsPerSecond / rate_hz_;
    low_pass_coefficient_ = cutoff_hz ? machine::LowPass::coefficient(frame_ns, cutoff_hz) : 1.0;
}

void HeardSound::render_until(int64_t t_ns)
{
    for (;;) {
        // frame_start_ns rounds down, so spans at 44100 Hz are 22675 or 22676 ns and sum to
        // exactly a second.
        int64_t end = frame_start_ns(frame_ + 1);
        if (end > t_ns) break;
        fill_to(end);
        finish_frame();
    }
    fill_to(t_ns);
}

void HeardSound::skip_to(int64_t t_ns)
{
    // At 0.5 s and 44100 Hz the frame is 22050; its start lies at or before t_ns, and fill_to
    // covers the gap at the held level.
    frame_ = t_ns / NsPerSecond * rate_hz_ + t_ns % NsPerSecond * rate_hz_ / NsPerSecond;
    made_until_ns_ = frame_start_ns(frame_);
    sum_ = {};
    fill_to(t_ns);
}

void HeardSound::fill_to(int64_t t_ns)
{
    if (t_ns <= made_until_ns_) return;
    for (int side = 0; side < 2; ++side) sum_[side] += level_[side] * static_cast<double>(t_ns - made_until_ns_);
    made_until_ns_ = t_ns;
}

// With the filter off its state follows the sound, so that switching it on
// later does not start from a stale level.
void HeardSound::finish_frame()
{
    // The real span, not a fixed length, weights the mean by exactly the ns summed.
    double span = static_cast<double>(frame_start_ns(frame_ + 1) - frame_start_ns(frame_));
    for (int side = 0; side < 2; ++side) {
        double mean = sum_[side] / span;
        double filtered = low_pass_[side].step(mean, low_pass_coefficient_);
        double heard = coupling_[side].step(filtered, coupling_coefficient_);
        // Gain can push a level past full scale, so the output is clamped.
        frames_.push_back(static_cast<float>(std::clamp(heard, -1.0, 1.0)));
    }
    sum_ = {};
    ++frame_;
}

}  // namespace host
