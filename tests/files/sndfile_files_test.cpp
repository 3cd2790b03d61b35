// The files libsndfile reads load with the bytes, rate and channels the WAV
// import would give the same samples; 8SVX and AIFF saves read in SoX.
#include <sndfile.h>

#include <cmath>
#include <filesystem>

#include "files/file_error.h"
#include "files/sound_files.h"
#include "tests/files/sox_fixture.h"

namespace {

using SndfileFiles = SoxFilesTest;

// A file made by SoX from 8-bit or 16-bit samples: its name, SoX's output
// options, channels and sample size.
struct Made {
    const char* name;
    // SoX's output options, given after the source's own encoding options in SoxWrite.
    const char* options;
    int channels;
    int bits;
};

// Lossless formats give exactly the bytes of their samples.
constexpr Made Lossless[] = {
    // clang-format off
    {"M8.FLA", "-t flac -b 8", 1, 8},            {"S8.FLA", "-t flac -b 8", 2, 8},
    {"M16.FLA", "-t flac -b 16", 1, 16},         {"S16.FLA", "-t flac -b 16", 2, 16},
    {"M8.AIF", "-t aiff -e signed -b 8", 1, 8},  {"S16.AIF", "-t aiff -b 16", 2, 16},
    {"S8.AIC", "-t aifc -e signed -b 8", 2, 8},  {"M16.AIC", "-t aifc -b 16", 1, 16},
    {"M8.IFF", "-t 8svx", 1, 8},                 {"S8.IFF", "-t 8svx", 2, 8},
    {"M8.AU", "-t au -e signed -b 8", 1, 8},     {"S16.AU", "-t au -b 16", 2, 16},
    {"S8.W64", "-t w64 -e unsigned -b 8", 2, 8}, {"M16.W64", "-t w64 -b 16", 1, 16},
    {"M8.CAF", "-t caf -e signed -b 8", 1, 8},   {"S16.CAF", "-t caf -b 16", 2, 16},
    // clang-format on
};

// Lossy ones follow their source.
constexpr Made Lossy[] = {
    {"M.OGG", "-t vorbis", 1, 16},
    {"S.OGG", "-t vorbis", 2, 16},
    {"M.MP3", "-t mp3", 1, 16},
    {"S.MP3", "-t mp3", 2, 16},
};

// Two tones, 16-bit, a different pair in each channel.
Bytes Tones(int frames, int channels, int rate)
{
    Bytes out;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            const double t = static_cast<double>(i) / rate;
            // Channel c gets a 220 + 110c Hz tone plus a 1250 Hz tone shared by all channels. The
            // peak is at most 0.8, so value × 32767 fits in int16. Samples are interleaved frame
            // by frame.
            const double value = 0.5 * std::sin(2 * M_PI * (220 + 110 * c) * t) + 0.3 * std::sin(2 * M_PI * 1250 * t);
            AppendLe(out, static_cast<uint16_t>(static_cast<int16_t>(value * 32767)), 2);
        }
    return out;
}

// Pearson correlation of the bytes read as unsigned values; the result is between −1 and 1.
// Callers only pass n above zero.
double Correlation(const uint8_t* a, const uint8_t* b, size_t n)
{
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

// The loaded sound against its source, at the best of the delays a lossy
// decoder may put in front (an MP3 file without its encoder's gap
// information starts about 1600 frames late), in whole frames, over the
// first second or so.
double DelayedCorrelation(const Bytes& loaded, const Bytes& source, int channels)
{
    constexpr size_t MaxDelayFrames = 2500, Compared = 40000;
    double best = -1;
    // The delay counts bytes and steps one frame at a time, because the loaded buffer holds one
    // byte per sample. For stereo, a step of 2 skips one frame.
    for (size_t delay = 0; delay <= MaxDelayFrames * channels; delay += channels) {
        // The bytes left after the delay, capped by the source length and by Compared. Once the
        // delay passes the loaded length, n is zero and that delay is skipped.
        const size_t n = std::min(loaded.size() - std::min(delay, loaded.size()), std::min(source.size(), Compared));
        // best starts at −1, so the first real correlation always replaces it.
        if (n > 0) best = std::max(best, Correlation(loaded.data() + delay, source.data(), n));
    }
    return best;
}

// A sound made by libsndfile from 16-bit samples, for the formats SoX
// cannot write.
void SndfileWrite(const std::filesystem::path& path, const Bytes& le16, int rate, int channels, int format)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = sf_open(path.c_str(), SFM_WRITE, &info);
    // A fatal assertion inside a helper only returns from the helper; the calling test then goes
    // on to its own checks.
    ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
    std::vector<short> samples(le16.size() / 2);
    // Rebuilds each short from a little-endian byte pair.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<short>(le16[2 * i] | le16[2 * i + 1] << 8);
    sf_write_short(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(sound);
}

TEST_F(SndfileFiles, LosslessFilesGiveTheirSamplesRateAndChannels)
{
    constexpr int Frames = 3000;
    for (const Made& made : Lossless) {
        SCOPED_TRACE(made.name);
        // Mono files use 11025 Hz and stereo files 44100 Hz, so both rates are covered.
        const int rate = made.channels == 1 ? 11025 : 44100;
        const Bytes source = made.bits == 8 ? Ramp(Frames * made.channels, 5) : Signed16Ramp(Frames * made.channels);
        SoxWrite(source, made.bits == 8 ? "-e unsigned -b 8" : "-e signed -b 16", rate, made.channels, made.name,
                 made.options);
        // Loads at offset 0 of the edit buffer.
        ES.Ferste = 0;
        ASSERT_TRUE(LoadSound((std::string("C:\\") + made.name).c_str()));
        // 8-bit files must load byte for byte. 16-bit files are compared with Rounded(source)
        // because the buffer holds one byte per sample, so 3000 stereo frames give 6000 bytes.
        const Bytes expected = made.bits == 8 ? source : Rounded(source);
        EXPECT_EQ(ES.VOClast, expected.size());
        EXPECT_EQ(Buffer(0, static_cast<uint32_t>(expected.size())), expected);
        EXPECT_EQ(ES.PlaySpeed, static_cast<uint32_t>(rate));
        // ES.Stereo is 0 for mono and 1 for stereo.
        EXPECT_EQ(ES.Stereo, made.channels - 1);
    }
}

TEST_F(SndfileFiles, LossyFilesFollowTheirSource)
{
    constexpr int Rate = 44100, Frames = 3 * 44100;
    for (const Made& made : Lossy) {
        SCOPED_TRACE(made.name);
        const Bytes source = Tones(Frames, made.channels, Rate);
        SoxWrite(source, "-e signed -b 16", Rate, made.channels, made.name, made.options);
        // Three seconds of stereo at 44100 Hz is 264600 bytes, more than the fixture's 100000-byte
        // buffer can hold.
        MakeEditBuffer(1000000);
        ASSERT_TRUE(LoadSound((std::string("C:\\") + made.name).c_str()));
        const Bytes expected = Rounded(source);
        // Lossy decoders may add or drop frames, so the length may be off by up to 2%.
        EXPECT_NEAR(ES.VOClast, expected.size(), expected.size() * 0.02);
        EXPECT_GE(DelayedCorrelation(Buffer(0, ES.VOClast), expected, made.channels), 0.9);
        EXPECT_EQ(ES.PlaySpeed, static_cast<uint32_t>(Rate));
        EXPECT_EQ(ES.Stereo, made.channels - 1);
    }
}

// Formats SoX cannot write, made by libsndfile: Ogg Opus (lossy, always at
// 48000 Hz) and RF64.
TEST_F(SndfileFiles, OpusAndRf64FilesLoad)
{
    const Bytes source = Tones(48000, 2, 48000);
    for (const int format : {SF_FORMAT_RF64 | SF_FORMAT_PCM_16, SF_FORMAT_OGG | SF_FORMAT_OPUS}) {
        SCOPED_TRACE(format);
        SndfileWrite(HostPath("T.SND"), source, 48000, 2, format);
        // One second of stereo at 48000 Hz is 96000 bytes.
        MakeEditBuffer(400000);
        ASSERT_TRUE(LoadSound("C:\\T.SND"));
        const Bytes expected = Rounded(source);
        // RF64 with PCM_16 samples is lossless and must match exactly; Opus is judged by
        // correlation.
        if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_PCM_16) {
            EXPECT_EQ(Buffer(0, ES.VOClast), expected);
        } else {
            EXPECT_NEAR(ES.VOClast, expected.size(), expected.size() * 0.02);
            EXPECT_GE(DelayedCorrelation(Buffer(0, ES.VOClast), expected, 2), 0.9);
        }
        EXPECT_EQ(ES.PlaySpeed, 48000u);
        EXPECT_EQ(ES.Stereo, 1);
    }
}

TEST_F(SndfileFiles, MoreThanTwoChannelsKeepTheFirstTwo)
{
    const Bytes source = Signed16Ramp(4 * 1000);
    SoxWrite(source, "-e signed -b 16", 22050, 4, "Q.FLA", "-t flac");
    ASSERT_TRUE(LoadSound("C:\\Q.FLA"));
    const Bytes all = Rounded(source);
    Bytes first_two;
    // Keeps bytes 0 and 1 of each 4-byte frame in the rounded data, so 4000 bytes become 2000.
    for (size_t i = 0; i < all.size(); i += 4) first_two.insert(first_two.end(), &all[i], &all[i + 2]);
    EXPECT_EQ(ES.VOClast, first_two.size());
    EXPECT_EQ(Buffer(0, ES.VOClast), first_two);
    EXPECT_EQ(ES.Stereo, 1);
}

// At the area's start, and cut at the end of the buffer with the message,
// as a WAV file loads.
TEST_F(SndfileFiles, AreaLoadAndLongerThanTheBuffer)
{
    const Bytes source = Ramp(5000, 3);
    SoxWrite(source, "-e unsigned -b 8", 8000, 1, "A.AIF", "-t aiff");
    // The load at offset 1000 writes 5000 bytes and ends at 6000, inside the 8000-byte sound.
    // VOClast therefore stays 8000, and the first 1000 bytes stay Untouched.
    MakeEditBuffer(10000, 8000);
    ES.Ferste = 1000;
    ASSERT_TRUE(LoadSound("C:\\A.AIF"));
    EXPECT_EQ(Buffer(1000, 5000), source);
    EXPECT_EQ(Buffer(0, 1000), Bytes(1000, Untouched));
    EXPECT_EQ(ES.VOClast, 8000u);
    EXPECT_TRUE(console.empty()) << console;

    // From offset 7000 there is room for only 3000 of the 5000 bytes, and VOClast becomes the
    // buffer length of 10000. The key typed ahead ends the message's wait.
    ES.Ferste = 7000;
    TypeKeyAhead();
    ASSERT_TRUE(LoadSound("C:\\A.AIF"));
    EXPECT_EQ(Buffer(7000, 3000), Bytes(source.begin(), source.begin() + 3000));
    EXPECT_EQ(ES.VOClast, 10000u);
    EXPECT_NE(console.find("gekürzt"), std::string::npos) << console;
}

TEST_F(SndfileFiles, UnknownFilesStayRaw)
{
    Bytes text;
    // Text with no recognised header loads unchanged as raw bytes, even under a .FLA name.
    AppendText(text, "fLaX is no header, nor is FORM in the middle");
    WriteHostFile("T.FLA", text);
    ASSERT_TRUE(LoadSound("C:\\T.FLA"));
    EXPECT_EQ(ES.VOClast, text.size());
    EXPECT_EQ(Buffer(0, static_cast<uint32_t>(text.size())), text);
}

TEST_F(SndfileFiles, SvxAndAiffSavesReadInSox)
{
    const Bytes samples = Ramp(6000, 11);
    std::memcpy(ES.VOCp, samples.data(), samples.size());
    struct Save {
        const char* name;
        uint32_t rate;
        uint8_t stereo;
    };
    // 65535 Hz saves as 8SVX under the .8SV name. The .AIF cases cover mono and stereo up to 96000
    // Hz.
    for (const Save save : {Save{"OUT.IFF", 8000, 0}, Save{"OUT.8SV", 65535, 0}, Save{"OUT.AIF", 22050, 0},
                            Save{"OUT.AIF", 44100, 1}, Save{"OUT.AIF", 96000, 1}}) {
        SCOPED_TRACE(std::string(save.name) + " " + std::to_string(save.rate));
        ES.Stereo = save.stereo;
        ASSERT_EQ(SaveSound((std::string("C:\\") + save.name).c_str(), 0, 6000, save.rate), 0);
        const std::string type = std::string(save.name).ends_with("AIF") ? "FORM....AIFF" : "FORM....8SVX";
        const Bytes file = ReadHostFile(save.name);
        // Bytes 8 to 11 of the file must hold the form type; substr(8) takes the last four
        // characters of the pattern.
        EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 12), type.substr(8));
        EXPECT_EQ(SoxRead(save.name), samples);
        EXPECT_EQ(SoxInfo("-r", save.name), static_cast<long>(save.rate));
        EXPECT_EQ(SoxInfo("-c", save.name), save.stereo + 1);
    }
    // Without the header the same names hold raw samples.
    ES.SaveHeader = 0;
    // With SaveHeader cleared, the .IFF name still gets only the raw samples.
    ASSERT_EQ(SaveSound("C:\\RAW.IFF", 0, 6000, 8000), 0);
    EXPECT_EQ(ReadHostFile("RAW.IFF"), samples);
}

TEST_F(SndfileFiles, SvxSavesThatItsHeaderCannotHoldAreRefused)
{
    // 96000 Hz and 65536 Hz are refused although 65535 Hz saved above, and stereo is refused at
    // any rate. Each refusal must return −1, show the save error, and leave neither the file nor
    // the temporary file behind.
    for (const auto& [rate, stereo] : {std::pair{96000u, 0}, std::pair{65536u, 0}, std::pair{22050u, 1}}) {
        SCOPED_TRACE(rate);
        console.clear();
        ES.Stereo = static_cast<uint8_t>(stereo);
        TypeKeyAhead();
        EXPECT_EQ(SaveSound("C:\\HIGH.IFF", 0, 6000, rate), -1);
        EXPECT_NE(console.find("Fehler: Datei kann nicht gespeichert werden !!"), std::string::npos) << console;
        EXPECT_FALSE(std::filesystem::exists(HostPath("HIGH.IFF")));
        EXPECT_FALSE(std::filesystem::exists(HostPath("SONDAX$$.TMP")));
    }
}

}  // namespace
