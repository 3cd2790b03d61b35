// Where the machine's sound goes and where its input comes from. The chips
// compute samples; the host decides where they are heard.
#pragma once

#include <cstdint>

namespace machine {

enum class AudioChannel : char { Mono = 'M', Left = 'L', Right = 'R' };

class AudioOut {
public:
    virtual ~AudioOut() = default;
    // A byte reached the card's DAC or the D/A port at machine time t_ns.
    // value is the unsigned 8-bit sample as received; gain (0 .. 1) is how
    // loud it is heard: 0 with the speaker off, the mixer's volume otherwise.
    virtual void sample(int64_t t_ns, AudioChannel channel, uint8_t value, float gain) = 0;
    // Machine time has reached t_ns: everything up to here may be heard.
    virtual void advance(int64_t t_ns) { (void)t_ns; }
    // How long after its moment a sample may arrive and still be heard in
    // time (the output runs this far behind machine time).
    virtual int64_t lead_ns() const { return 0; }
    // From t_ns on, what is heard passes a low-pass filter with this cutoff
    // (the card's output filter); 0 switches the filter off.
    virtual void set_low_pass(int64_t t_ns, int cutoff_hz)
    {
        (void)t_ns;
        (void)cutoff_hz;
    }
};

class AudioIn {
public:
    virtual ~AudioIn() = default;
    // The unsigned 8-bit input sample heard at machine time t_ns. Mono asks
    // for the mix of both sides of a stereo source.
    virtual uint8_t sample(int64_t t_ns, AudioChannel channel) = 0;
    // The program waits for input (window mode): a device may let go of
    // what it holds open until a sample is asked for again.
    virtual void rest() { }
};

}  // namespace machine
