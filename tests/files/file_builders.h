// Builds VOC and WAV files byte by byte for the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Little-endian pieces for building files in tests.
inline void Append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }
// Copies characters up to the terminating zero but does not write the zero; used for chunk ids and
// magic text.
inline void AppendText(Bytes& out, const char* text)
{
    for (; *text; ++text) out.push_back(static_cast<uint8_t>(*text));
}
// Writes the low `bytes` bytes of value, lowest first, and drops the higher ones. For example,
// 0x123456 with 2 bytes gives 0x56, 0x34.
inline void AppendLe(Bytes& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Sample bytes that differ from their neighbours.
inline Bytes Ramp(size_t count, uint8_t step = 7)
{
    Bytes out(count);
    // The value wraps modulo 256. With step 7 the bytes run 1, 8, …, 253 (i = 36), then 4 (i = 37,
    // since 260 − 256 = 4).
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<uint8_t>(i * step + 1);
    return out;
}

// --- Creative Voice File ---
inline Bytes VocHeader(uint16_t version = 0x010A)
{
    Bytes out;
    // The 19 characters, the 0x1A byte and three 16-bit fields make 26 bytes, which matches the 26
    // written next.
    AppendText(out, "Creative Voice File");
    out.push_back(0x1A);
    AppendLe(out, 26, 2);
    AppendLe(out, version, 2);
    // The check field is computed from the version, so a header built with any version stays
    // consistent with it.
    AppendLe(out, static_cast<uint16_t>(0x1234 + ~version), 2);
    return out;
}

// A block is a type byte, a 24-bit little-endian payload length, then the payload. A length of 16
// MiB or more would lose its high byte.
inline Bytes VocBlock(uint8_t type, const Bytes& payload)
{
    Bytes out{type};
    AppendLe(out, payload.size(), 3);
    Append(out, payload);
    return out;
}

inline Bytes Type1(uint8_t time_constant, const Bytes& samples, uint8_t packing = 0)
{
    Bytes payload{time_constant, packing};
    Append(payload, samples);
    return VocBlock(1, payload);
}

// No samples follow. Packing comes before mode, and the payload length is 4.
inline Bytes Type8(uint16_t time_constant, uint8_t mode, uint8_t packing = 0)
{
    Bytes payload;
    AppendLe(payload, time_constant, 2);
    payload.push_back(packing);
    payload.push_back(mode);
    return VocBlock(8, payload);
}

inline Bytes Type9(uint32_t rate, uint8_t bits, uint8_t channels, uint16_t codec, const Bytes& data)
{
    Bytes payload;
    AppendLe(payload, rate, 4);
    payload.push_back(bits);
    payload.push_back(channels);
    AppendLe(payload, codec, 2);
    // Four zero bytes, so 12 payload bytes come before the data.
    AppendLe(payload, 0, 4);
    Append(payload, data);
    return VocBlock(9, payload);
}

inline Bytes SilenceBlock(uint32_t count, uint8_t time_constant = 131)
{
    Bytes payload;
    // Stores count − 1, so a count of 100 is written as 99 and a count of 0 wraps to 0xFFFF.
    AppendLe(payload, count - 1, 2);
    payload.push_back(time_constant);
    return VocBlock(3, payload);
}

// Header, blocks and (unless left out) the terminator.
inline Bytes Voc(std::initializer_list<Bytes> blocks, bool terminator = true)
{
    Bytes out = VocHeader();
    for (const Bytes& block : blocks) Append(out, block);
    // Leaving out the zero terminator builds a file that ends right after its last block.
    if (terminator) out.push_back(0);
    return out;
}

// --- RIFF WAVE ---
inline Bytes Chunk(const char* id, const Bytes& payload)
{
    Bytes out;
    AppendText(out, id);
    AppendLe(out, payload.size(), 4);
    Append(out, payload);
    // The pad byte is not counted in the size field. A 3-byte payload gives 4 + 4 + 3 + 1 = 12
    // bytes.
    if (payload.size() % 2) out.push_back(0);  // pad byte
    return out;
}

inline Bytes FormatChunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes payload;
    // Bits are rounded up to whole bytes, so 12-bit stereo gives an alignment of 2 × 2 = 4. Unlike
    // this, ExtensibleFormatChunk divides bits by 8 and rounds down.
    const uint32_t block_align = channels * ((bits + 7) / 8u);
    AppendLe(payload, tag, 2);
    AppendLe(payload, channels, 2);
    AppendLe(payload, rate, 4);
    AppendLe(payload, rate * block_align, 4);
    AppendLe(payload, block_align, 2);
    AppendLe(payload, bits, 2);
    return Chunk("fmt ", payload);
}

// WAVE_FORMAT_EXTENSIBLE around the sub-format tag.
inline Bytes ExtensibleFormatChunk(uint16_t sub_tag, uint16_t channels, uint32_t rate, uint16_t bits)
{
    Bytes payload;
    const uint32_t block_align = channels * (bits / 8u);
    AppendLe(payload, 0xFFFE, 2);
    AppendLe(payload, channels, 2);
    AppendLe(payload, rate, 4);
    AppendLe(payload, rate * block_align, 4);
    AppendLe(payload, block_align, 2);
    AppendLe(payload, bits, 2);
    AppendLe(payload, 22, 2);                     // extension size
    AppendLe(payload, bits, 2);                   // valid bits
    AppendLe(payload, channels == 2 ? 3 : 4, 4);  // channel mask
    AppendLe(payload, sub_tag, 2);
    Append(payload, {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    return Chunk("fmt ", payload);
}

inline Bytes Riff(const char* kind, std::initializer_list<Bytes> chunks)
{
    Bytes body;
    AppendText(body, kind);
    for (const Bytes& chunk : chunks) Append(body, chunk);
    Bytes out;
    AppendText(out, "RIFF");
    // The size counts the kind and the chunks, but not the "RIFF" id or the size field itself.
    AppendLe(out, body.size(), 4);
    Append(out, body);
    return out;
}

// The canonical 44-byte-header file.
inline Bytes Wav(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes& data, uint16_t tag = 1)
{
    // RIFF, size and WAVE take 12 bytes, the 16-byte format chunk with its header takes 24, and
    // the data header takes 8, which gives 44.
    return Riff("WAVE", {FormatChunk(tag, channels, rate, bits), Chunk("data", data)});
}

// 16-bit little-endian samples.
inline Bytes Le16(std::initializer_list<int> samples)
{
    Bytes out;
    // The cast turns negative samples into two's complement, so −1 is written as 0xFF, 0xFF.
    for (int s : samples) AppendLe(out, static_cast<uint16_t>(s), 2);
    return out;
}
