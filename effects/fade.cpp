#include "effects/fade.h"

#include <algorithm>
#include <array>
#include <limits>

#include "effects/byte_map.h"

namespace effect {
namespace {

// The change (a * j) div n of amplitude a takes at most a + 1 values over a
// range, so the 128 amplitudes together step at no more than 8,128 offsets.
// Between two such offsets the fade is one byte table: the walk maps each
// stretch through the table, then updates the entries of the amplitudes that
// step where the stretch ends. Products a * j stay below 2^39 in 64 bits.
constexpr uint32_t Amplitudes = 128;
constexpr uint64_t NoStep = std::numeric_limits<uint64_t>::max();

enum class FadeWay { In, Out };

class FadeSteps {
public:
    FadeSteps(uint64_t n, FadeWay way)
        : n_(n),
          way_(way)
    {
        for (uint32_t a = 0; a < Amplitudes; ++a) Update(a, 0);
    }

    const ByteTable& table() const { return table_; }

    // The first offset at which any amplitude's change steps.
    uint64_t NextStep() const
    {
        uint64_t next = NoStep;
        for (uint64_t at : next_) next = std::min(next, at);
        return next;
    }

    // Brings the amplitudes that step at offset t up to date.
    void StepTo(uint64_t t)
    {
        for (uint32_t a = 0; a < Amplitudes; ++a)
            if (next_[a] == t) Update(a, t);
    }

private:
    // j of the byte at offset t: t for a fade out, n - t for a fade in.
    uint64_t Place(uint64_t t) const { return way_ == FadeWay::Out ? t : n_ - t; }

    // The first offset after t where the change of amplitude a differs: with
    // a growing j where a * j reaches (change + 1) * n, with a shrinking j
    // once a * j falls below change * n.
    uint64_t StepAfter(uint64_t a, uint64_t change) const
    {
        if (a == 0) return NoStep;
        return way_ == FadeWay::Out ? ((change + 1) * n_ + a - 1) / a : (a - change) * n_ / a + 1;
    }

    // The table entries of amplitude a at offset t: 128 + a and 127 - a move
    // towards the midpoint by the change.
    void Update(uint32_t a, uint64_t t)
    {
        const uint64_t change = a * Place(t) / n_;
        table_[128 + a] = static_cast<uint8_t>(128 + a - change);
        table_[127 - a] = static_cast<uint8_t>(127 - a + change);
        next_[a] = StepAfter(a, change);
    }

    uint64_t n_;
    FadeWay way_;
    ByteTable table_{};
    std::array<uint64_t, Amplitudes> next_{};
};

void Fade(Sound& sound, uint32_t start, uint32_t end, FadeWay way)
{
    const uint32_t last = EndInBuffer(sound, end);
    if (last <= start) return;
    FadeSteps steps(end - start, way);
    for (uint64_t t = 0; t < last - start;) {
        const uint64_t stop = std::min<uint64_t>(last - start, steps.NextStep());
        MapBytes(sound, static_cast<uint32_t>(start + t), static_cast<uint32_t>(start + stop), steps.table());
        steps.StepTo(stop);
        t = stop;
    }
}

}  // namespace

void FadeIn(Sound& sound, uint32_t start, uint32_t end) { Fade(sound, start, end, FadeWay::In); }
void FadeOut(Sound& sound, uint32_t start, uint32_t end) { Fade(sound, start, end, FadeWay::Out); }

}  // namespace effect
