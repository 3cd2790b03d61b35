// The host's sound files: WAV reading and writing, what is heard, the trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/audio_outputs.h"
#include "host/audio_render.h"
#include "host/audio_wav.h"

using machine::AudioChannel;

namespace {

class AudioFiles : public ::testing::Test {
protected:
    AudioFiles()
    {
        // The counter plus the process id gives every fixture its own folder, within one process
        // and across processes run side by side.
        static int count = 0;
        folder = std::filesystem::temp_directory_path()
            / ("sondax-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(folder);
    }
    // The destructor removes the folder even when an assertion ends the test early.
    ~AudioFiles() override { std::filesystem::remove_all(folder); }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    // A file that cannot be opened reads as empty.
    static std::vector<uint8_t> bytes_of(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::string text_of(const std::string& file)
    {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
};

// Little-endian bytes.
struct Bytes {
    std::vector<uint8_t> v;
    void u16(uint16_t x) { v.insert(v.end(), {uint8_t(x), uint8_t(x >> 8)}); }
    // Written as two 16-bit halves, low half first, so 0x12345678 becomes 78 56 34 12.
    void u32(uint32_t x) { u16(uint16_t(x)), u16(uint16_t(x >> 16)); }
};

// A RIFF file put together by hand, chunk by chunk.
struct Riff {
    Bytes b;
    // The RIFF size at bytes 4..7 stays zero until save fills it in.
    Riff() { b.v = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}; }

    // A nonzero claimed is written in place of the real size, letting a test state a length the
    // data does not have; zero means the real size.
    void chunk(const char* id, const std::vector<uint8_t>& data, uint32_t claimed = 0)
    {
        b.v.insert(b.v.end(), id, id + 4);
        b.u32(claimed ? claimed : static_cast<uint32_t>(data.size()));
        b.v.insert(b.v.end(), data.begin(), data.end());
        // RIFF pads an odd chunk with one byte its size does not count: a 3-byte chunk takes 8 + 3
        // + 1 = 12 bytes.
        if (data.size() % 2) b.v.push_back(0);
    }
    void fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, bool extensible = false)
    {
        Bytes f;
        // An extensible header stores 0xFFFE here and carries the real tag in its subformat field.
        f.u16(extensible ? 0xFFFE : tag);
        f.u16(channels);
        f.u32(rate);
        // For 44100 Hz stereo 16-bit: 44100 * 2 * 16 / 8 = 176400 bytes a second and 4 bytes a
        // frame.
        f.u32(rate * channels * bits / 8);
        f.u16(static_cast<uint16_t>(channels * bits / 8));
        f.u16(bits);
        // The extension: size 22, valid bits, channel mask 3 (front left and right), then the
        // 16-byte subformat, whose first two bytes are the tag and whose other 14 the resize
        // fills.
        if (extensible) {
            f.u16(22);
            f.u16(bits);
            f.u32(3);
            f.u16(tag);
            f.v.resize(f.v.size() + 14);
        }
        chunk("fmt ", f.v);
    }
    void save(const std::string& path)
    {
        // The size counts everything after the id and size fields, so 8 is taken off.
        uint32_t size = static_cast<uint32_t>(b.v.size() - 8);
        for (int i = 0; i < 4; ++i) b.v[4 + i] = static_cast<uint8_t>(size >> (8 * i));
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.v.data()), b.v.size());
    }
};

TEST_F(AudioFiles, ReadsEightBitMonoPastOtherChunks)
{
    Riff riff;
    // Put before fmt so that the reader has to step over a chunk it does not know, pad byte
    // included.
    riff.chunk("LIST", {1, 2, 3});  // odd size: padded
    riff.fmt(1, 1, 8000, 8);
    riff.chunk("data", {0, 127, 255, 9});
    riff.save(path("a.wav"));
    host::WavSound sound = host::read_wav(path("a.wav"));
    EXPECT_EQ(sound.rate_hz, 8000);
    EXPECT_EQ(sound.channels, 1);
    // 8-bit PCM is already unsigned, so the bytes come through as they are.
    EXPECT_EQ(sound.samples, (std::vector<uint8_t>{0, 127, 255, 9}));
}

TEST_F(AudioFiles, ReadsSixteenBitStereoAndExtensibleAsUnsignedBytes)
{
    for (bool extensible : {false, true}) {
        Riff riff;
        riff.fmt(1, 2, 44100, 16, extensible);
        Bytes data;
        for (int16_t v : {int16_t(-32768), int16_t(32767), int16_t(0), int16_t(-1), int16_t(256), int16_t(-256)})
            data.u16(static_cast<uint16_t>(v));
        riff.chunk("data", data.v);
        riff.save(path("b.wav"));
        host::WavSound sound = host::read_wav(path("b.wav"));
        EXPECT_EQ(sound.channels, 2);
        EXPECT_EQ(sound.frames(), 3u);
        // Each signed sample becomes its high byte plus 128: -32768 gives 0, 32767 gives 255, -1
        // gives 127, 256 gives 129, -256 gives 127.
        EXPECT_EQ(sound.samples, (std::vector<uint8_t>{0, 255, 128, 127, 129, 127}));
    }
}

TEST_F(AudioFiles, ADataChunkCutShortIsReadAsFarAsItGoes)
{
    Riff riff;
    riff.fmt(1, 2, 22050, 8);
    // The chunk claims 1000 bytes but only 4 follow, plus one stray byte that is half a stereo
    // 8-bit frame, so only the two whole frames come back.
    riff.chunk("data", {10, 20, 30, 40}, 1000);
    riff.b.v.push_back(50);  // half a frame more, then the file ends
    riff.save(path("c.wav"));
    EXPECT_EQ(host::read_wav(path("c.wav")).samples, (std::vector<uint8_t>{10, 20, 30, 40}));
}

TEST_F(AudioFiles, UnreadableFilesSayWhy)
{
    // In turn: a missing file, text that is not RIFF, 24-bit PCM, format tag 3 at 16 bits, and a
    // file with no data chunk.
    EXPECT_THROW(host::read_wav(path("missing.wav")), std::runtime_error);
    std::ofstream(path("text.wav")) << "hello, this is not a sound";
    EXPECT_THROW(host::read_wav(path("text.wav")), std::runtime_error);
    Riff riff;
    riff.fmt(1, 1, 8000, 24);
    riff.chunk("data", {1, 2, 3});
    riff.save(path("d.wav"));
    EXPECT_THROW(host::read_wav(path("d.wav")), std::runtime_error);
    Riff float_data;
    float_data.fmt(3, 1, 8000, 16);
    float_data.chunk("data", {1, 2});
    float_data.save(path("e.wav"));
    EXPECT_THROW(host::read_wav(path("e.wav")), std::runtime_error);
    Riff no_data;
    no_data.fmt(1, 1, 8000, 8);
    no_data.save(path("f.wav"));
    try {
        host::read_wav(path("f.wav"));
        FAIL();
    } catch (const std::runtime_error& e) {
        // The last case also requires the message to be a single line.
        EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos);
    }
}

// The frame means, before the output's AC coupling, through the same
// coupling as the heard sound.
std::vector<float> Coupled(const std::vector<double>& means, int rate_hz)
{
    // The coefficient is taken for one frame period in whole nanoseconds: 1,000,000 ns at 1 kHz;
    // at 44100 Hz it truncates to 22675.
    const double keep = machine::HighPass::coefficient(1'000'000'000 / rate_hz, host::HeardSound::CouplingCutoffHz);
    machine::HighPass coupling;
    std::vector<float> out;
    for (double mean : means) out.push_back(static_cast<float>(coupling.step(mean, keep)));
    return out;
}

TEST(HeardSound, LevelsAreHeldAndAveragedOverEachFrame)
{
    host::HeardSound heard(1000);  // frames of 1 ms
    heard.sample(0, AudioChannel::Mono, 228, 1.0f);
    heard.sample(1'500'000, AudioChannel::Left, 28, 1.0f);
    heard.sample(1'750'000, AudioChannel::Right, 128, 0.5f);
    // Three 1 ms frames of interleaved left and right make 6 floats; a level maps to (level - 128)
    // / 128 times the gain, so 228 at gain 1 is 100 / 128, and Mono sets both channels.
    heard.render_until(3'000'000);
    const std::vector<float>& f = heard.frames();
    ASSERT_EQ(f.size(), 6u);
    // Left: +100, then half +100 and half -100, then -100; right: +100,
    // then three quarters of +100 at half gain, then 0.
    const std::vector<float> left = Coupled({100 / 128.0, 0.0, -100 / 128.0}, 1000);
    const std::vector<float> right = Coupled({100 / 128.0, 0.75 * 100 / 128.0, 0.0}, 1000);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(f[2 * k], left[k]) << k;
        EXPECT_FLOAT_EQ(f[2 * k + 1], right[k]) << k;
    }
}

TEST(HeardSound, OutputFilterSmoothsAStep)
{
    host::HeardSound plain(44100), filtered(44100);
    // Only the second copy gets the low-pass; both then see the same step at 1 ms.
    filtered.set_low_pass(0, 3200);
    for (host::HeardSound* h : {&plain, &filtered}) {
        h->sample(1'000'000, AudioChannel::Mono, 255, 1.0f);
        h->render_until(20'000'000);
    }
    // 1 ms is 44.1 frames at 44100 Hz, so frame 45 is the first whole one after the step, at index
    // 90 in the interleaved data.
    size_t step = 45 * 2;  // the first frame after 1 ms
    EXPECT_GT(plain.frames()[step], 0.98);
    EXPECT_LT(filtered.frames()[step], 0.6);
    // 88 frames is about 2 ms at 44100 Hz, doubled for the two channels.
    size_t later = step + 2 * 88;  // 2 ms on: the low-pass has caught up
    EXPECT_NEAR(filtered.frames()[later], plain.frames()[later], 1e-2);
}

// A held level, as after the last byte of a playback, fades like the
// charge through a card's output capacitor: to 1 % of it in 73 ms at 10 Hz.
// A 1 kHz tone passes at its full level.
TEST(HeardSound, OutputIsAcCoupled)
{
    host::HeardSound heard(44100);
    heard.sample(0, AudioChannel::Mono, 255, 1.0f);
    heard.render_until(500'000'000);
    const std::vector<float>& f = heard.frames();
    EXPECT_GT(f[0], 0.98);
    size_t faded = 0;
    while (faded < f.size() / 2 && std::fabs(f[2 * faded]) >= 0.01 * f[0]) ++faded;
    EXPECT_GT(faded, 44100 * 60 / 1000) << "not before 60 ms";
    EXPECT_LT(faded, 44100 * 90 / 1000) << "by 90 ms";
    EXPECT_LT(std::fabs(f.back()), 1e-6);

    host::HeardSound tone(44100);
    for (int i = 0; i < 8000; ++i)  // 1 kHz square wave, 4 s
        tone.sample(i * 500'000LL, AudioChannel::Mono, i % 2 ? 28 : 228, 1.0f);
    tone.render_until(4'000'000'000);
    float peak = 0;
    // The last 441 stereo frames, 10 ms, come long after the coupling has settled.
    for (size_t k = tone.frames().size() - 2 * 441; k < tone.frames().size(); ++k)
        peak = std::max(peak, std::fabs(tone.frames()[k]));
    EXPECT_GT(peak, 0.98 * 100 / 128.0);
}

TEST_F(AudioFiles, WavRecordingHoldsWhatIsHeardWithAProperHeader)
{
    {
        // The inner block destroys the recording before the file is read back.
        host::WavRecording wav(path("out.wav"));
        wav.sample(0, AudioChannel::Mono, 200, 1.0f);
        wav.sample(500'000'000, AudioChannel::Left, 100, 1.0f);
        wav.sample(500'000'000, AudioChannel::Right, 140, 0.0f);  // speaker off
        wav.advance(1'000'000'000);
    }
    std::vector<uint8_t> bytes = bytes_of(path("out.wav"));
    // A 44-byte header and one second of 4-byte frames.
    ASSERT_EQ(bytes.size(), 44u + 44100 * 4);
    auto u32 = [&](size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(u32(40), 44100u * 4);
    host::WavSound sound = host::read_wav(path("out.wav"));
    ASSERT_EQ(sound.frames(), 44100u);
    EXPECT_NEAR(sound.samples[0], 200, 1);
    EXPECT_NEAR(sound.samples[1], 200, 1);
    // The 200 held for half a second has faded to 128 by frame 22000; at frame 22050 the left
    // channel drops by 100, so just after it reads 128 - 100 = 28.
    EXPECT_NEAR(sound.samples[2 * 22000], 128, 1) << "the held level has faded";
    EXPECT_NEAR(sound.samples[2 * 22051], 28, 1) << "the step down by 100";
    EXPECT_NEAR(sound.samples[2 * 44099], 128, 1);
    EXPECT_NEAR(sound.samples[2 * 44099 + 1], 128, 1);
}

// The header is put right every few seconds of sound, so the file can be
// played while the run goes on.
TEST_F(AudioFiles, WavHeaderFollowsTheDataWhileTheFileIsOpen)
{
    host::WavWriter writer(path("open.wav"), 44100, 2);
    // A tenth of a second of stereo frames at 44100 Hz; 25 writes make 2.5 s.
    const std::vector<float> tenth(4410 * 2, 0.5f);
    for (int k = 0; k < 25; ++k) writer.write(tenth.data(), tenth.size());
    const std::vector<uint8_t> bytes = bytes_of(path("open.wav"));
    // Bytes 40..43 are the data chunk's size in the 44-byte header; while the writer is still open
    // it must already cover 2 s and not claim more bytes than are on disk.
    const uint32_t claimed = bytes[40] | bytes[41] << 8 | bytes[42] << 16 | uint32_t(bytes[43]) << 24;
    EXPECT_GE(claimed, 44100u * 4 * 2) << "at least two seconds";
    EXPECT_LE(claimed, bytes.size() - 44);
    EXPECT_GE(host::read_wav(path("open.wav")).frames(), 2u * 44100);
}

TEST_F(AudioFiles, TraceHasOneLinePerSampleInMicroseconds)
{
    {
        host::AudioTrace trace(path("trace.txt"));
        // Times are written in whole microseconds, cut down: 1,999 ns becomes 1, and the channel
        // as M, L or R.
        trace.sample(1'999, AudioChannel::Mono, 127, 1.0f);
        trace.sample(23'000'000, AudioChannel::Left, 0, 0.0f);
        trace.sample(23'023'000, AudioChannel::Right, 255, 0.5f);
    }
    EXPECT_EQ(text_of(path("trace.txt")), "1 M 127\n23000 L 0\n23023 R 255\n");
    // A file that cannot be created throws when the trace is made.
    EXPECT_THROW(host::AudioTrace(path("no/such/folder/trace.txt")), std::runtime_error);
}

}  // namespace
