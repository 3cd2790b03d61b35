// SndfileLoad: a file decoded by libsndfile, converted to the editor's bytes.
#include <algorithm>
#include <memory>
#include <vector>

#include "files/load_target.h"
#include "files/sample_convert.h"
#include "files/sndfile_formats.h"
#include "files/sndfile_io.h"
#include "state/edit_state.h"

namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
using SoundHandle = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>;

constexpr int KeptChannels = 2;
constexpr sf_count_t ChunkValues = 64 * 1024;  // samples of all channels read at once
// Frame counts beyond this are libsndfile's "unknown" (a stream's length).
constexpr sf_count_t LargestKnownFrames = sf_count_t{1} << 40;

// Lossy codecs and float files come as floats, every integer format as
// 32-bit integers with its samples in the top bits.
bool DecodesToFloat(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III: return true;
    default: return false;
    }
}

// The first `kept` channels of each of `frames` frames, converted.
template <typename Sample, typename Convert>
void KeepChannels(const Sample* from, sf_count_t frames, int channels, int kept, uint8_t* into, Convert convert)
{
    if (channels == kept) {
        for (sf_count_t i = 0; i < frames * kept; ++i) into[i] = convert(from[i]);
        return;
    }
    for (sf_count_t f = 0; f < frames; ++f, from += channels, into += kept)
        for (int c = 0; c < kept; ++c) into[c] = convert(from[c]);
}

// Reads the file chunk by chunk as 8-bit samples of its first two channels.
class Decoder {
public:
    Decoder(SNDFILE* sound, const SF_INFO& info)
        : sound_(sound),
          channels_(info.channels),
          kept_(std::min(info.channels, KeptChannels)),
          chunk_frames_(std::max<sf_count_t>(1, ChunkValues / info.channels)),
          floats_(DecodesToFloat(info.format))
    {
        if (floats_) float_values_.resize(static_cast<size_t>(chunk_frames_ * channels_));
        else int_values_.resize(static_cast<size_t>(chunk_frames_ * channels_));
        bytes_.resize(static_cast<size_t>(chunk_frames_ * kept_));
    }

    int kept() const { return kept_; }

    // The next chunk's bytes; empty at the end of the file.
    std::pair<const uint8_t*, size_t> Next()
    {
        sf_count_t frames = 0;
        if (floats_) {
            frames = sf_readf_float(sound_, float_values_.data(), chunk_frames_);
            KeepChannels(float_values_.data(), frames, channels_, kept_, bytes_.data(), FloatTo8);
        } else {
            frames = sf_readf_int(sound_, int_values_.data(), chunk_frames_);
            KeepChannels(int_values_.data(), frames, channels_, kept_, bytes_.data(), Signed32To8);
        }
        return {bytes_.data(), static_cast<size_t>(std::max<sf_count_t>(frames, 0) * kept_)};
    }

private:
    SNDFILE* sound_;
    int channels_;
    int kept_;
    sf_count_t chunk_frames_;
    bool floats_;
    std::vector<int32_t> int_values_;
    std::vector<float> float_values_;
    std::vector<uint8_t> bytes_;
};

void LoadFrames(LoadTarget& target, Decoder& decoder)
{
    while (true) {
        const auto [bytes, count] = decoder.Next();
        if (count == 0 || !PutBytes(target, bytes, count)) return;
    }
}

// A stereo 8SVX file keeps all of the left channel before all of the right
// one, where libsndfile hands over its bytes as if they were interleaved.
bool ChannelsOneAfterOther(const SF_INFO& info)
{
    return (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_SVX && info.channels == 2;
}

void LoadOneAfterOther(LoadTarget& target, Decoder& decoder)
{
    std::vector<uint8_t> body;
    while (true) {
        const auto [bytes, count] = decoder.Next();
        if (count == 0) break;
        body.insert(body.end(), bytes, bytes + count);
    }
    const size_t frames = body.size() / 2;
    std::vector<uint8_t> frames_bytes(2 * frames);
    for (size_t i = 0; i < frames; ++i) {
        frames_bytes[2 * i] = body[i];
        frames_bytes[2 * i + 1] = body[frames + i];
    }
    PutBytes(target, frames_bytes.data(), frames_bytes.size());
}

}  // namespace

int SndfileLoad(const char* name)
{
    FileHandle file(OpenForLoad(name), std::fclose);
    if (!file) return -1;
    SF_INFO info{};
    SoundHandle sound(OpenSndfile(file.get(), SFM_READ, info), sf_close);
    if (!sound) return -1;
    Decoder decoder(sound.get(), info);
    ES.Stereo = static_cast<uint8_t>(decoder.kept() - 1);
    ES.PlaySpeed = LimitedRate(static_cast<uint64_t>(std::max(info.samplerate, 0)));
    // The decoded length as the file's header gives it; PutBytes keeps what
    // runs beyond it for undo too.
    const bool known = info.frames > 0 && info.frames < LargestKnownFrames;
    LoadTarget target = BeginLoad(known ? static_cast<uint64_t>(info.frames) * decoder.kept() : 0);
    if (ChannelsOneAfterOther(info)) LoadOneAfterOther(target, decoder);
    else LoadFrames(target, decoder);
    SetLastToLoaded(target);
    sound.reset();
    file.reset();
    return FinishLoad(target) ? 1 : 0;
}
