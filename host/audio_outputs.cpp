/*
 * Implements the three outputs. AudioTrace formats lines into a 64 KiB block, writes full blocks
 * and reports at destruction any failed write or close. WavRecording renders samples through a
 * HeardSound and hands its frames to a WavWriter in batches, writing the rest when destroyed.
 * AudioFanOut forwards every call to each output in the order added and counts samples.
 */
#include "host/audio_outputs.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <algorithm>
#include <stdexcept>

namespace host {

AudioTrace::AudioTrace(const std::string& path)
    : path_(path),
      file_(std::fopen(path.c_str(), "w"))
{
    // Throwing here means the destructor, which uses file_ without a check, never runs for an
    // unopened file.
    if (!file_) throw std::runtime_error("cannot write the audio trace " + path + ": " + std::strerror(errno));
}

AudioTrace::~AudioTrace()
{
    write_block();
    // ok_ only ever goes from true to false, so one failed write anywhere marks the trace
    // incomplete.
    ok_ = std::fclose(file_) == 0 && ok_;
    if (!ok_) std::fprintf(stderr, "warning: the audio trace %s is incomplete\n", path_.c_str());
}

void AudioTrace::sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float)
{
    // Flushing before a line that might not fit keeps every write inside block_.
    if (used_ + LongestLine > BlockBytes) write_block();
    char* const line = block_.data() + used_;
    // Machine time is written in whole microseconds, truncated: 1,234,567 ns gives 1234.
    char* end = std::to_chars(line, line + LongestLine, t_ns / 1000).ptr;
    *end++ = ' ';
    *end++ = static_cast<char>(channel);
    *end++ = ' ';
    end = std::to_chars(end, end + 3, unsigned{value}).ptr;
    *end++ = '\n';
    used_ += static_cast<size_t>(end - line);
}

void AudioTrace::write_block()
{
    // fwrite comes first in the expression, so it is tried even after an earlier failure.
    ok_ = std::fwrite(block_.data(), 1, used_, file_) == used_ && ok_;
    used_ = 0;
}

WavRecording::WavRecording(const std::string& path, int64_t lead_ns)
    : path_(path),
      lead_ns_(lead_ns),
      writer_(path, RateHz, 2)
{
}

WavRecording::~WavRecording()
{
    // Renders up to the last reported time, ignoring the lead, then writes whatever frames remain,
    // however few.
    heard_.render_until(last_ns_);
    write_frames(1);
    if (!writer_.close()) std::fprintf(stderr, "warning: the WAV file %s is incomplete\n", path_.c_str());
}

void WavRecording::sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain)
{
    heard_.sample(t_ns, channel, value, gain);
    last_ns_ = std::max(last_ns_, t_ns);
    write_frames(BatchSamples);
}

void WavRecording::advance(int64_t t_ns)
{
    // Holding rendering lead_ns_ behind lets a late-stamped sample still land at its moment: with
    // a 50 ms lead, advance(1 s) makes frames ending by 0.95 s.
    heard_.render_until(t_ns - lead_ns_);
    last_ns_ = std::max(last_ns_, t_ns);
    write_frames(BatchSamples);
}

void WavRecording::set_low_pass(int64_t t_ns, int cutoff_hz) { heard_.set_low_pass(t_ns, cutoff_hz); }

// A frame is made only once its span has passed; frames go out in batches.
void WavRecording::write_frames(size_t at_least)
{
    std::vector<float>& frames = heard_.frames();
    // frames holds two floats a frame, so a batch of 8192 is 4096 stereo frames.
    if (frames.empty() || frames.size() < at_least) return;
    writer_.write(frames.data(), frames.size());
    frames.clear();
}

void AudioFanOut::sample(int64_t t_ns, machine::AudioChannel channel, uint8_t value, float gain)
{
    ++samples_;
    for (auto& out : outs_) out->sample(t_ns, channel, value, gain);
}

void AudioFanOut::advance(int64_t t_ns)
{
    for (auto& out : outs_) out->advance(t_ns);
}

int64_t AudioFanOut::lead_ns() const
{
    // With no outputs the lead stays INT64_MAX.
    int64_t lead = INT64_MAX;
    for (const auto& out : outs_) lead = std::min(lead, out->lead_ns());
    return lead;
}

void AudioFanOut::set_low_pass(int64_t t_ns, int cutoff_hz)
{
    for (auto& out : outs_) out->set_low_pass(t_ns, cutoff_hz);
}

}  // namespace host
