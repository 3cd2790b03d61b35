// VOCload: the block walk of a Creative Voice File, or the raw path.
#include <cstring>
#include <memory>

#include "files/file_error.h"
#include "files/little_endian.h"
#include "files/load_target.h"
#include "files/voc.h"
#include "files/voc_format.h"
#include "state/edit_state.h"
#include "ui/error_line.h"

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

enum class Outcome { Next, Stop, FormatError, PackedError };

// What the walk keeps between blocks.
struct BlockWalk {
    std::FILE* file;
    uint64_t file_size;
    LoadTarget target;
    bool extended_seen = false;                     // a type 8 block sets the rate of the next type 1
    SampleCoding coding = SampleCoding::Unsigned8;  // of the last sound block, for continuations
};

bool ReadBytes(std::FILE* file, uint8_t* into, size_t count) { return std::fread(into, 1, count, file) == count; }

// Copies or converts a block's sample bytes, cut at the end of the edit
// buffer; a cut block is the last one loaded.
Outcome Samples(BlockWalk& walk, uint64_t bytes)
{
    const bool whole = walk.coding == SampleCoding::Unsigned8
        ? PutSamples(walk.target, walk.file, bytes)
        : PutConverted(walk.target, walk.file, walk.coding, bytes);
    return whole ? Outcome::Next : Outcome::Stop;
}

Outcome SoundData(BlockWalk& walk, uint32_t length)
{
    uint8_t param[voc::SoundDataParamBytes];
    if (length < sizeof param) return Outcome::FormatError;
    if (!ReadBytes(walk.file, param, sizeof param)) return Outcome::Stop;
    const uint8_t time_constant = param[0], packing = param[1];
    if (walk.extended_seen) {
        walk.extended_seen = false;  // the type 8 block has set rate and mode
    } else {
        if (packing != 0) return Outcome::PackedError;
        ES.PlaySpeed = LimitedRate(voc::Type1ClockHz / (256u - time_constant));
        ES.Stereo = 0;
    }
    walk.coding = SampleCoding::Unsigned8;
    return Samples(walk, length - sizeof param);
}

Outcome Silence(BlockWalk& walk, uint32_t length)
{
    uint8_t param[voc::SilenceParamBytes];
    if (length < sizeof param) return Outcome::FormatError;
    if (!ReadBytes(walk.file, param, sizeof param)) return Outcome::Stop;
    const uint32_t count = LittleEndian(param, 2) + 1;  // the time constant is not used
    return PutSilence(walk.target, count) ? Outcome::Next : Outcome::Stop;
}

// A time constant of 65532 or more stands for no finite rate: it is taken
// as the fastest rate the editor has, the limit the formula tends to.
uint32_t ExtendedRate(uint32_t time_constant, uint8_t mode)
{
    if (time_constant >= voc::Type8Base) return MaxRateHz;
    return LimitedRate(voc::Type8ClockHz / (voc::Type8Base - time_constant) / (mode + 1u));
}

Outcome Extended(BlockWalk& walk, uint32_t length)
{
    uint8_t param[voc::ExtendedParamBytes];
    if (length < sizeof param) return Outcome::FormatError;
    if (!ReadBytes(walk.file, param, sizeof param)) return Outcome::Stop;
    const uint32_t time_constant = LittleEndian(param, 2);
    const uint8_t packing = param[2], mode = param[3];
    if (packing != 0) return Outcome::PackedError;
    if (mode > 1) return Outcome::FormatError;  // neither mono nor stereo
    ES.Stereo = mode;
    ES.PlaySpeed = ExtendedRate(time_constant, mode);
    walk.extended_seen = true;
    return Outcome::Next;
}

// True when well-formed blocks fill [from, to) exactly.
bool BlocksFill(std::FILE* file, uint64_t from, uint64_t to)
{
    uint64_t at = from;
    while (at < to) {
        uint8_t start[4];
        std::fseek(file, static_cast<long>(at), SEEK_SET);
        if (!ReadBytes(file, start, sizeof start)) return false;
        if (start[0] == 0 || start[0] > static_cast<uint8_t>(voc::Block::NewSoundData)) return false;
        at += sizeof start + LittleEndian(start + 1, 3);
    }
    return at == to;
}

// The known writer's short length: the data run on for eight bytes, up to
// the terminator at the end of the file (or the end itself), and those
// eight bytes are not blocks of their own.
bool LengthIsShort(BlockWalk& walk, uint64_t block_end)
{
    const uint64_t true_end = block_end + voc::ShortLengthBytes;
    const long at = std::ftell(walk.file);
    bool short_length = false;
    if (true_end + 1 == walk.file_size) {
        std::fseek(walk.file, static_cast<long>(true_end), SEEK_SET);
        short_length = std::fgetc(walk.file) == static_cast<int>(voc::Block::Terminator);
    } else {
        short_length = true_end == walk.file_size;
    }
    short_length = short_length && !BlocksFill(walk.file, block_end, true_end);
    std::fseek(walk.file, at, SEEK_SET);
    return short_length;
}

bool NewCoding(uint16_t codec, uint8_t bits, SampleCoding& coding)
{
    if (codec == voc::CodecUnsigned8 && bits == 8) coding = SampleCoding::Unsigned8;
    else if (codec == voc::CodecSigned16 && bits == 16) coding = SampleCoding::Signed16;
    else return false;
    return true;
}

Outcome NewSoundData(BlockWalk& walk, uint32_t length, uint64_t& block_end)
{
    uint8_t param[voc::NewSoundParamBytes];
    if (length < sizeof param) return Outcome::FormatError;
    if (!ReadBytes(walk.file, param, sizeof param)) return Outcome::Stop;
    const uint32_t rate = LittleEndian(param, 4);
    const uint8_t bits = param[4], channels = param[5];
    if (!NewCoding(static_cast<uint16_t>(LittleEndian(param + 6, 2)), bits, walk.coding)) return Outcome::FormatError;
    if (channels < 1 || channels > 2) return Outcome::FormatError;
    ES.Stereo = channels - 1;
    ES.PlaySpeed = LimitedRate(rate);
    if (LengthIsShort(walk, block_end)) block_end += voc::ShortLengthBytes;
    return Samples(walk, block_end - std::ftell(walk.file));
}

Outcome HandleBlock(BlockWalk& walk, voc::Block type, uint32_t length, uint64_t& block_end)
{
    switch (type) {
    case voc::Block::Terminator: return Outcome::Stop;
    case voc::Block::SoundData: return SoundData(walk, length);
    case voc::Block::Continuation: return Samples(walk, length);
    case voc::Block::Silence: return Silence(walk, length);
    case voc::Block::Marker:
    case voc::Block::Text:
    case voc::Block::RepeatStart:
    case voc::Block::RepeatEnd: return Outcome::Next;  // skipped by their length
    case voc::Block::Extended: return Extended(walk, length);
    case voc::Block::NewSoundData: return NewSoundData(walk, length, block_end);
    }
    return Outcome::FormatError;
}

// Reads one block and goes on to the next; the end of the file ends the
// walk like a terminator.
Outcome NextBlock(BlockWalk& walk)
{
    const int type = std::fgetc(walk.file);
    if (type == EOF || type == static_cast<int>(voc::Block::Terminator)) return Outcome::Stop;
    if (type > static_cast<int>(voc::Block::NewSoundData)) return Outcome::FormatError;
    uint8_t length_bytes[3];
    if (!ReadBytes(walk.file, length_bytes, sizeof length_bytes)) return Outcome::Stop;
    const uint32_t length = LittleEndian(length_bytes, 3);
    uint64_t block_end = static_cast<uint64_t>(std::ftell(walk.file)) + length;
    const Outcome outcome = HandleBlock(walk, static_cast<voc::Block>(type), length, block_end);
    if (outcome == Outcome::Next && block_end > walk.file_size) return Outcome::Stop;
    if (outcome == Outcome::Next) std::fseek(walk.file, static_cast<long>(block_end), SEEK_SET);
    return outcome;
}

Outcome WalkBlocks(BlockWalk& walk)
{
    std::fseek(walk.file, voc::HeaderBytes, SEEK_SET);
    Outcome outcome = Outcome::Next;
    while (outcome == Outcome::Next) outcome = NextBlock(walk);
    return outcome;
}

bool HasSignature(std::FILE* file)
{
    uint8_t start[voc::SignatureTestBytes];
    const bool signed_file
        = ReadBytes(file, start, sizeof start) && std::memcmp(start, voc::Signature, sizeof start) == 0;
    std::rewind(file);
    return signed_file;
}

}  // namespace

int VOCload(const char* name)
{
    FileHandle file(OpenForLoad(name), std::fclose);
    if (!file) return 0;
    const uint64_t file_size = FileSize(file.get());
    LoadTarget target = BeginLoad(file_size);
    if (!HasSignature(file.get())) {
        PutRawFile(target, file.get(), file_size);
        return FinishLoad(target) ? 1 : 0;
    }
    BlockWalk walk{file.get(), file_size, target};
    const Outcome outcome = WalkBlocks(walk);
    SetLastToLoaded(walk.target);
    file.reset();
    if (FinishLoad(walk.target)) return 1;
    if (outcome == Outcome::FormatError) FileError(VocFormatError);
    if (outcome == Outcome::PackedError) FileError(VocPackedError);
    return outcome == Outcome::Stop ? 0 : 1;
}
