/*
 * Turns file samples into the editor's 8-bit unsigned ones. ConvertTo8 copies 8-bit data, rebuilds
 * floats from their little-endian bytes, and sends 16-, 24- and 32-bit integers through sign
 * extension and rounding to their top byte.
 */
#include "files/sample_convert.h"

#include <bit>
#include <cstring>

namespace {

// A signed sample of `bits` bits whose top byte becomes the 8-bit sample:
// offset it to unsigned, add half a step of the result, keep the top byte.
uint8_t TopByteRounded(int64_t value, int bits)
{
    // Example, 16 bits: 0 gives (0 + 32768 + 128) >> 8 = 128, -32768 gives 0, and 32767 gives 256,
    // which is kept at 255. bits is only 16, 24 or 32 here, so bits - 9 stays positive.
    const int64_t offset = int64_t{1} << (bits - 1);
    const int64_t half_step = int64_t{1} << (bits - 9);
    const int64_t rounded = (value + offset + half_step) >> (bits - 8);
    return rounded > 255 ? 255 : static_cast<uint8_t>(rounded);
}

int64_t SignedLittleEndian(const uint8_t* at, int bytes)
{
    uint64_t raw = 0;
    for (int i = 0; i < bytes; ++i) raw |= uint64_t{at[i]} << (8 * i);
    // Flipping the sign bit and subtracting it sign-extends: bytes 00 80 give (0x8000 ^ 0x8000) -
    // 32768 = -32768.
    const uint64_t sign = uint64_t{1} << (8 * bytes - 1);
    return static_cast<int64_t>(raw ^ sign) - static_cast<int64_t>(sign);
}

uint8_t FromFloat(const uint8_t* at)
{
    uint32_t raw = 0;
    for (int i = 0; i < 4; ++i) raw |= uint32_t{at[i]} << (8 * i);
    // The bytes are assembled low byte first, so the float reads the same whatever the host's byte
    // order.
    return FloatTo8(std::bit_cast<float>(raw));
}

void ConvertSigned(const uint8_t* from, uint8_t* into, size_t count, int bytes)
{
    for (size_t i = 0; i < count; ++i, from += bytes)
        into[i] = TopByteRounded(SignedLittleEndian(from, bytes), 8 * bytes);
}

}  // namespace

uint32_t SampleBytes(SampleCoding coding)
{
    switch (coding) {
    case SampleCoding::Unsigned8: return 1;
    case SampleCoding::Signed16: return 2;
    case SampleCoding::Signed24: return 3;
    case SampleCoding::Signed32: return 4;
    case SampleCoding::Float32: return 4;
    }
    // Reached only for a value outside the enumeration.
    return 1;
}

void ConvertTo8(SampleCoding coding, const uint8_t* from, uint8_t* into, size_t count)
{
    switch (coding) {
    case SampleCoding::Unsigned8: std::memcpy(into, from, count); break;
    case SampleCoding::Float32:
        for (size_t i = 0; i < count; ++i) into[i] = FromFloat(from + 4 * i);
        break;
    default: ConvertSigned(from, into, count, static_cast<int>(SampleBytes(coding))); break;
    }
}
