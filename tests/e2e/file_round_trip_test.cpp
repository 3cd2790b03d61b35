// Sounds through the file browser and back, checked with SoX: files SoX
// writes load with their bytes, rate and mode; files saved here (VOC with
// header, raw without, WAV) read in SoX with the same bytes and rate.
#include <cmath>

#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/sox_fixture.h"

namespace e2e {
namespace {

using FileRoundTrip = SoxEditorTest;

struct Format {
    int rate;
    int channels;
};

TEST_F(FileRoundTrip, SoxFilesLoadAndSavedFilesReadInSox)
{
    std::string samples(6000, '\0');
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<char>((i * 37 + i / 100) & 0xFF);
    write("in.raw", samples);
    for (const Format f : {Format{8000, 1}, Format{8000, 2}, Format{11025, 1}, Format{11025, 2}, Format{22050, 1},
                           Format{22050, 2}, Format{44100, 1}, Format{44100, 2}}) {
        SCOPED_TRACE(std::to_string(f.rate) + " Hz, " + std::to_string(f.channels) + " channels");
        for (const std::string name :
             {"IN.WAV", "IN.VOC", "IN.SND", "H.VOC", "H._OC", "R.SND", "R._ND", "W.WAV", "W._AV"})
            std::filesystem::remove(folder / name);
        const std::string raw_in = "-t raw -r " + std::to_string(f.rate) + " -e unsigned -b 8 -c "
            + std::to_string(f.channels) + " " + path("in.raw");
        ASSERT_EQ(output("sox " + raw_in + " " + path("IN.WAV") + " 2>&1"), "");
        ASSERT_EQ(output("sox " + raw_in + " " + path("IN.VOC") + " 2>&1"), "");
        write("IN.SND", samples);
        // The WAV sets the rate and mode; the raw file then holds exactly
        // the samples, with neither changed.
        const std::string script = LoadSteps(folder, "IN.VOC") + "dump voc.txt\ndump-buffer voc.bin\n"
            + LoadSteps(folder, "IN.WAV") + "dump wav.txt\ndump-buffer wav.bin\n" + LoadSteps(folder, "IN.SND")
            + SaveNewSteps("H.VOC", true) + SaveNewSteps("R.SND", false) + SaveNewSteps("W.WAV", true)
            + "dump end.txt\n";
        const Outcome o = run_script(script);
        ASSERT_EQ(o.code, 0) << o.err;

        Dump voc = dump("voc.txt");
        EXPECT_EQ(read("voc.bin").substr(0, samples.size()), samples);
        EXPECT_NEAR(std::stod(voc["PlaySpeed"]), sox_rate("IN.VOC"), sox_rate("IN.VOC") * 0.002);
        EXPECT_EQ(voc["Stereo"], std::to_string(f.channels - 1));
        Dump wav = dump("wav.txt");
        EXPECT_EQ(read("wav.bin").substr(0, samples.size()), samples);
        EXPECT_EQ(wav["PlaySpeed"], std::to_string(f.rate));
        EXPECT_EQ(wav["Stereo"], std::to_string(f.channels - 1));
        Dump end = dump("end.txt");
        EXPECT_EQ(end["PlaySpeed"], std::to_string(f.rate));
        EXPECT_EQ(end["VOClast"], std::to_string(samples.size()));

        EXPECT_EQ(sox_samples("H.VOC"), samples);
        // A mono rate up to 13000 Hz goes in a type 1 block, whose time
        // constant holds 1000000 / whole microseconds a sample.
        const double held = (f.channels == 2 || f.rate > 13000) ? f.rate : 1e6 / (1000000 / f.rate);
        EXPECT_NEAR(sox_rate("H.VOC"), held, held * 0.002);
        EXPECT_EQ(output("soxi -c " + path("H.VOC")), std::to_string(f.channels) + "\n");
        EXPECT_EQ(read("R.SND"), samples);
        EXPECT_EQ(sox_samples("W.WAV"), samples);
        EXPECT_EQ(sox_rate("W.WAV"), f.rate);
        EXPECT_EQ(output("soxi -c " + path("W.WAV")), std::to_string(f.channels) + "\n");
    }
}

}  // namespace
}  // namespace e2e
