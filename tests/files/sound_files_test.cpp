// Reading and writing one sound file: which reader a file goes to, which
// writer a name goes to, and the WAV writer read back by SoX.
#include <cctype>
#include <cstdio>

#include "files/sound_files.h"
#include "files/voc.h"
#include "tests/files/files_fixture.h"
#include "tests/tools_needed.h"

namespace {

class SoundFiles : public FilesTest {
protected:
    // A canonical WAV header of 8-bit samples.
    static Bytes WavFile(const Bytes& samples, uint32_t rate, uint16_t channels)
    {
        Bytes out;
        AppendText(out, "RIFF");
        AppendLe(out, 36 + samples.size(), 4);
        AppendText(out, "WAVEfmt ");
        AppendLe(out, 16, 4);
        AppendLe(out, 1, 2);
        AppendLe(out, channels, 2);
        AppendLe(out, rate, 4);
        AppendLe(out, rate * channels, 4);
        AppendLe(out, channels, 2);
        AppendLe(out, 8, 2);
        AppendText(out, "data");
        AppendLe(out, samples.size(), 4);
        Append(out, samples);
        return out;
    }
};

TEST_F(SoundFiles, RiffFilesGoToTheWavReaderEveryOtherToTheVocReader)
{
    const Bytes samples = Ramp(300);
    // Named .VOC, but a WAV file: its rate and channels count.
    WriteHostFile("ODD.VOC", WavFile(samples, 11025, 2));
    ASSERT_TRUE(LoadSound("C:\\ODD.VOC"));
    EXPECT_EQ(Buffer(0, 300), samples);
    EXPECT_EQ(ES.PlaySpeed, 11025u);
    EXPECT_EQ(ES.Stereo, 1);
    // Named .WAV, but raw: loaded byte for byte, header bytes included.
    Bytes raw = samples;
    raw.insert(raw.begin(), {'R', 'I', 'F'});
    WriteHostFile("RAW.WAV", raw);
    ASSERT_TRUE(LoadSound("C:\\RAW.WAV"));
    EXPECT_EQ(Buffer(0, 303), raw);
    EXPECT_EQ(ES.VOClast, 303u);
    EXPECT_EQ(ES.PlaySpeed, 11025u);
}

TEST_F(SoundFiles, AFileThatCannotBeOpenedSaysSo)
{
    ES.VOClast = 777;
    TypeKeyAhead();  // ends the message's wait
    EXPECT_FALSE(LoadSound("C:\\GONE.VOC"));
    EXPECT_TRUE(TakeWaitingKey());
    EXPECT_EQ(ES.VOClast, 777u);
    EXPECT_EQ(Buffer(0, 10), Bytes(10, Untouched));
}

TEST_F(SoundFiles, TheNameAndHeaderOptionChooseTheWriter)
{
    std::memcpy(ES.VOCp, Ramp(1000).data(), 1000);
    ES.PlaySpeed = 8000;
    struct Case {
        const char* name;
        uint8_t header;
        const char* starts;  // "" for raw samples
    };
    const Case cases[] = {
        {"C:\\A.WAV", 1, "RIFF"}, {"C:\\B.wav", 1, "RIFF"}, {"C:\\C.WAV", 0, ""},
        {"C:\\D.VOC", 1, "Crea"}, {"C:\\E.SND", 1, "Crea"}, {"C:\\F.VOC", 0, ""},
    };
    for (const Case& c : cases) {
        ES.SaveHeader = c.header;
        ASSERT_EQ(SaveSound(c.name, 100, 300, ES.PlaySpeed), 0) << c.name;
        std::string host = c.name + 3;  // DOS creates names in upper case
        for (char& ch : host) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const Bytes file = ReadHostFile(host);
        ASSERT_GE(file.size(), 200u) << c.name;
        if (*c.starts) EXPECT_EQ(std::string(file.begin(), file.begin() + 4), c.starts) << c.name;
        else EXPECT_EQ(file, Buffer(100, 200)) << c.name;
    }
}

std::string Output(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
        char chunk[256];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
        ::pclose(pipe);
    }
    return out;
}

TEST_F(SoundFiles, SavedWavFilesReadInSox)
{
    SONDAX_NEED_TOOLS("sox", "soxi");
    const Bytes samples = Ramp(5001, 5);
    std::memcpy(ES.VOCp, samples.data(), samples.size());
    for (uint32_t rate : {8000u, 11025u, 22050u, 44100u}) {
        for (uint8_t stereo : {0, 1}) {
            SCOPED_TRACE(std::to_string(rate) + (stereo ? " stereo" : " mono"));
            ES.Stereo = stereo;
            ASSERT_EQ(SaveSound("C:\\OUT.WAV", 0, 5001, rate), 0);
            const std::string path = "'" + HostPath("OUT.WAV").string() + "'";
            // A stereo range of an odd length leaves its last half frame out.
            const size_t kept = stereo ? 5000 : 5001;
            Output("sox " + path + " -t raw '" + HostPath("out.raw").string() + "' 2>&1");
            EXPECT_EQ(ReadHostFile("out.raw"), Bytes(samples.begin(), samples.begin() + kept));
            EXPECT_EQ(Output("soxi -r " + path), std::to_string(rate) + "\n");
            EXPECT_EQ(Output("soxi -c " + path), std::to_string(stereo + 1) + "\n");
            EXPECT_EQ(Output("soxi -b " + path), "8\n");
            EXPECT_EQ(Output("soxi -e " + path), "Unsigned Integer PCM\n");
            EXPECT_EQ(ReadHostFile("OUT.WAV").size() % 2, 0u);  // chunks padded to even lengths
        }
    }
}

}  // namespace
