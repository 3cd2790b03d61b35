// When each frame of the capture device was heard. A sound server hands its
// frames over in chunks whose arrival wanders and sometimes comes in bursts;
// the frames themselves were taken at a steady rate. The clock keeps the
// earliest arrival seen for the frame count (the chunk that was least
// delayed), so a late or bunched chunk moves nothing. A device whose clock
// runs a little slow shows as a window of seconds in which no chunk came as
// early as that: the estimate then follows at a pace that each window's lead
// raises and each step back to an earlier chunk lowers. How late chunks come against the estimate is
// kept too, and frames are asked for that much further back, so a burst's
// frames have all come; it grows at once and shrinks only to the largest of
// the last window, a step every few seconds rather than a slide that would
// bend the pitch, and never below what the caller expects of the device (a
// chunk, say), so the usual wander costs no step at all. A stall longer than
// MaxLatenessNs is no wander: its frames are repeated, not waited for.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace host {

class CaptureClock {
public:
    static constexpr int64_t NsPerSecond = 1'000'000'000;
    static constexpr int64_t WindowNs = 2 * NsPerSecond;
    // How far the device's clock may run slow against the host's: 2 ms a second.
    static constexpr int64_t MaxDriftPerSecondNs = 2'000'000;
    static constexpr int64_t MaxLatenessNs = 50'000'000;

    void start(int rate_hz, int64_t least_lateness_ns)
    {
        *this = CaptureClock{};
        rate_hz_ = rate_hz;
        least_lateness_ns_ = lateness_ns_ = least_lateness_ns;
    }

    // count frames arrived at host time now_ns.
    void arrived(uint64_t count, int64_t now_ns)
    {
        frames_ += count;
        int64_t first = now_ns - duration_ns(frames_);
        if (first_frame_host_ns_ == Unknown) first_frame_host_ns_ = first;
        if (first < first_frame_host_ns_) {
            window_.early_ns = std::max(window_.early_ns, first_frame_host_ns_ - first);
            first_frame_host_ns_ = first;
        }
        int64_t late = first - first_frame_host_ns_;
        first_frame_host_ns_ += std::min(late, duration_ns(count) * drift_per_second_ns_ / NsPerSecond);
        late = std::min(first - first_frame_host_ns_, MaxLatenessNs);
        lateness_ns_ = std::max(lateness_ns_, late);
        window_.lateness_ns = std::max(window_.lateness_ns, late);
        window_.least_late_ns = std::min(window_.least_late_ns, late);
        window_.elapsed_ns += duration_ns(count);
        if (window_.elapsed_ns >= WindowNs) next_window();
    }

    uint64_t frames() const { return frames_; }
    // How much later than the steady clock says frames are asked for.
    int64_t lateness_ns() const { return lateness_ns_; }

    // The frame that was being heard at host time host_ns, margin frames
    // and the chunks' lateness earlier (to be sure it has arrived), at most
    // the newest one.
    uint64_t frame_at(int64_t host_ns, int64_t margin) const
    {
        if (frames_ == 0) return 0;
        int64_t frame = (host_ns - first_frame_host_ns_ - lateness_ns_) * rate_hz_ / NsPerSecond - margin;
        if (frame < 0) return 0;
        return std::min<uint64_t>(static_cast<uint64_t>(frame), frames_ - 1);
    }

private:
    static constexpr int64_t Unknown = std::numeric_limits<int64_t>::min();
    struct Window {
        int64_t elapsed_ns = 0;  // the frames' time so far
        int64_t lateness_ns = 0;
        int64_t least_late_ns = std::numeric_limits<int64_t>::max();
        int64_t early_ns = 0;  // the largest step back to an earlier chunk
    };

    int64_t duration_ns(uint64_t frames) const { return static_cast<int64_t>(frames) * NsPerSecond / rate_hz_; }

    void next_window()
    {
        lateness_ns_ = std::max(least_lateness_ns_, window_.lateness_ns);
        int64_t lead = window_.least_late_ns - window_.early_ns;
        drift_per_second_ns_ = std::clamp(drift_per_second_ns_ + lead * NsPerSecond / window_.elapsed_ns, int64_t{0},
                                          MaxDriftPerSecondNs);
        window_ = Window{};
    }

    int rate_hz_ = 1;
    uint64_t frames_ = 0;
    int64_t first_frame_host_ns_ = Unknown;
    int64_t drift_per_second_ns_ = 0;
    int64_t least_lateness_ns_ = 0;
    int64_t lateness_ns_ = 0;
    Window window_;
};

}  // namespace host
