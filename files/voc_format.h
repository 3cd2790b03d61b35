// The Creative Voice File as this editor reads and writes it. Numbers in the
// file are little-endian.
#pragma once

#include <cstdint>

namespace voc {

// File header: the text, 0x1A, the offset of the first block, the version
// and its check value (0x1234 + the complement of the version).
constexpr char Signature[] = "Creative Voice File";
constexpr uint32_t SignatureTestBytes = 4;  // "Crea" decides between VOC and raw
constexpr uint32_t HeaderBytes = 26;        // the first block always follows here
constexpr uint16_t Version110 = 0x010A;     // blocks 1 to 8
constexpr uint16_t Version120 = 0x0114;     // adds block 9
constexpr uint16_t VersionCheck(uint16_t version) { return static_cast<uint16_t>(0x1234 + ~version); }

enum class Block : uint8_t {
    Terminator = 0,
    SoundData = 1,     // time constant, packing, samples
    Continuation = 2,  // samples in the format of the block before
    Silence = 3,       // length - 1 (2 bytes), time constant
    Marker = 4,
    Text = 5,
    RepeatStart = 6,
    RepeatEnd = 7,
    Extended = 8,      // time constant (2 bytes), packing, mode; applies to the next type 1
    NewSoundData = 9,  // rate (4), bits, channels, codec (2), reserved (4), samples
};

// Every block but the terminator has a 3-byte length after its type.
constexpr uint32_t MaxBlockLength = 0xFFFFFF;
constexpr uint32_t SoundDataParamBytes = 2;
constexpr uint32_t SilenceParamBytes = 3;
constexpr uint32_t ExtendedParamBytes = 4;
constexpr uint32_t NewSoundParamBytes = 12;

// Block 9 codecs the editor takes.
constexpr uint16_t CodecUnsigned8 = 0x0000;
constexpr uint16_t CodecSigned16 = 0x0004;

// A known writer stores the length of a block 9 eight bytes short of its
// data; such a block is the last before the terminator at the end of file.
constexpr uint32_t ShortLengthBytes = 8;

// Time constants: type 1 rate = 1000000 / (256 - tc); type 8 rate =
// 256000000 / (65532 - tc) / channels (65532, not 65536, both ways).
constexpr uint32_t Type1ClockHz = 1000000;
constexpr uint32_t Type8ClockHz = 256000000;
constexpr uint32_t Type8Base = 0xFFFC;
// A mono rate above this is written with a type 8 block in front.
constexpr uint32_t Type8AboveHz = 13000;
// Rates below this fit no type 1 or type 8 time constant: block 9 holds them.
constexpr uint32_t Type9BelowHz = 3922;

}  // namespace voc
