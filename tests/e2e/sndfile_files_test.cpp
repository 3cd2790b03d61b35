// The files libsndfile reads, made by SoX, loaded through the file browser
// as a user loads them (a long name by its DOS short name, at the marked
// area, undone); 8SVX and AIFF saved through the browser read in SoX, and
// an 8SVX save at a rate its header cannot hold is refused on the screen.
#include <cmath>

#include "machine/dos_files.h"
#include "tests/e2e/file_dialog_steps.h"
#include "tests/e2e/screen_text.h"
#include "tests/e2e/sox_fixture.h"

namespace e2e {
namespace {

class SndfileFiles : public SoxEditorTest {
protected:
    // The sounds are in C:\SND\, apart from the files a run writes (the
    // dumps, its output), which the browser's *.* would list among them:
    // the browser enters the folder, which it keeps for the loads after.
    static constexpr const char* Sounds = "SND";
    static std::string EnterSounds() { return OpenLoadDialog() + ClickEntry(0) + "key Esc\n"; }
    std::string load_sound(const std::string& host_name, RangeChoice range = RangeChoice::All) const
    {
        return LoadSteps(folder, short_name(host_name), range, std::string(Sounds) + "\\");
    }

    // SoX turns raw samples into `name` with the output options.
    void sox_make(const std::string& raw, const std::string& input, const std::string& options, const std::string& name)
    {
        write("in.raw", raw);
        const std::string command
            = "sox -t raw " + input + " " + path("in.raw") + " " + options + " " + path(name) + " 2>&1";
        ASSERT_EQ(output(command), "") << command;
    }

    // The DOS name of a file in C:\SND\.
    std::string short_name(const std::string& name) const
    {
        std::array<std::string, 8> drives;
        drives[2] = folder.string();
        return machine::DosFiles(drives).short_name((folder / Sounds).string(), name);
    }
};

// 8-bit samples that differ from their neighbours, and 16-bit ones from a
// function of the sample's index with the 8-bit samples they round to.
std::string Pattern8(size_t count)
{
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<char>(i * 37 + i / 100);
    return out;
}
template <typename Value>
std::string Pattern16(size_t count, std::string& rounded, Value value_at)
{
    std::string out;
    rounded.clear();
    for (size_t i = 0; i < count; ++i) {
        const auto value = static_cast<int16_t>(std::lround(value_at(i)));
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>((value >> 8) & 0xFF);
        rounded += static_cast<char>(std::min(255, (value + 32768 + 128) >> 8));
    }
    return out;
}

double Correlation(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0, ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) ma += static_cast<uint8_t>(a[i]), mb += static_cast<uint8_t>(b[i]);
    ma /= n, mb /= n;
    for (size_t i = 0; i < n; ++i) {
        const double x = static_cast<uint8_t>(a[i]) - ma, y = static_cast<uint8_t>(b[i]) - mb;
        ab += x * y, aa += x * x, bb += y * y;
    }
    return ab / std::sqrt(aa * bb);
}

// The loaded sound against its source at the best of the delays a lossy
// decoder may put in front (an MP3 file without its encoder's gap
// information starts about 1600 frames late), in whole frames.
double DelayedCorrelation(const std::string& loaded, const std::string& source, int channels)
{
    double best = -1;
    for (size_t delay = 0; delay <= 2500u * channels && delay < loaded.size(); delay += channels)
        best = std::max(best, Correlation(loaded.substr(delay, 40000), source.substr(0, 40000)));
    return best;
}

struct Made {
    const char* name;  // host name; the browser lists its DOS short name
    const char* options;
    int rate;
    int channels;
    int bits;
    bool lossless;
};

TEST_F(SndfileFiles, FilesOfEveryFormatLoadThroughTheBrowser)
{
    const Made files[] = {
        {"take one.flac", "-t flac -b 16", 44100, 2, 16, true},
        {"M8.FLA", "-t flac -b 8", 8000, 1, 8, true},
        {"M8.AIF", "-t aiff -e signed -b 8", 11025, 1, 8, true},
        {"S16.AIC", "-t aifc -b 16", 22050, 2, 16, true},
        // clang-format off
        {"S8.IFF", "-t 8svx", 16000, 2, 8, true},                {"M16.AU", "-t au -b 16", 8000, 1, 16, true},
        {"S8.W64", "-t w64 -e unsigned -b 8", 32000, 2, 8, true}, {"S16.CAF", "-t caf -b 16", 48000, 2, 16, true},
        {"M.OGG", "-t vorbis", 44100, 1, 16, false},             {"S.MP3", "-t mp3", 44100, 2, 16, false},
        // clang-format on
    };
    std::filesystem::create_directories(folder / Sounds);
    std::vector<std::string> expected;
    for (const Made& made : files) {
        const size_t samples = (made.lossless ? 4000 : 88200) * made.channels;
        std::string rounded;
        // Lossy codecs get a slow tone, which they keep.
        const std::string raw = made.bits == 8 ? Pattern8(samples)
            : made.lossless
            ? Pattern16(samples, rounded, [](size_t i) { return 20000 * std::sin(i * 0.05) + i * 97 % 2000; })
            : Pattern16(samples, rounded, [&](size_t i) { return 16000 * std::sin(i / made.channels * 0.01); });
        expected.push_back(made.bits == 8 ? raw : rounded);
        const std::string input = "-r " + std::to_string(made.rate) + " -c " + std::to_string(made.channels)
            + (made.bits == 8 ? " -e unsigned -b 8" : " -e signed -b 16");
        sox_make(raw, input, made.options, std::string(Sounds) + "/" + made.name);
    }
    std::string script = EnterSounds();
    for (size_t i = 0; i < std::size(files); ++i) {
        const std::string n = std::to_string(i + 1);
        script += load_sound(files[i].name) + "dump " + n + ".txt\ndump-buffer " + n + ".bin\n";
    }
    // The last load undone gives back the one before.
    script += "key ctrl+z\ndump undone.txt\ndump-buffer undone.bin\n";
    const Outcome o = run_script(script);
    ASSERT_EQ(o.code, 0) << o.err;
    for (size_t i = 0; i < std::size(files); ++i) {
        const Made& made = files[i];
        SCOPED_TRACE(made.name);
        Dump d = dump(std::to_string(i + 1) + ".txt");
        const std::string loaded = read(std::to_string(i + 1) + ".bin");
        if (made.lossless) {
            EXPECT_EQ(loaded, expected[i]);
        } else {
            EXPECT_NEAR(loaded.size(), expected[i].size(), expected[i].size() * 0.02);
            EXPECT_GE(DelayedCorrelation(loaded, expected[i], made.channels), 0.9);
        }
        EXPECT_EQ(d["PlaySpeed"], std::to_string(made.rate));
        EXPECT_EQ(d["Stereo"], std::to_string(made.channels - 1));
        EXPECT_EQ(d["FileName"], short_name(made.name));
    }
    EXPECT_EQ(short_name("take one.flac"), "TAKEON~1.FLA");
    Dump undone = dump("undone.txt");
    EXPECT_EQ(read("undone.bin"), read("9.bin"));
    EXPECT_EQ(undone["PlaySpeed"], "44100");
    EXPECT_EQ(undone["Stereo"], "0");
}

// A FLAC file loaded at the marked area (Auss0 at start: 10) keeps the
// sound around it, as a WAV file does.
TEST_F(SndfileFiles, AnAreaLoadKeepsTheRest)
{
    const std::string first = Pattern8(3000), second = Pattern8(500).substr(0, 500);
    std::filesystem::create_directories(folder / Sounds);
    write(std::string(Sounds) + "/FIRST.SND", first);
    sox_make(std::string(second.rbegin(), second.rend()), "-r 8000 -c 1 -e unsigned -b 8", "-t flac -b 8",
             std::string(Sounds) + "/SECOND.FLA");
    const Outcome o = run_script(EnterSounds() + load_sound("FIRST.SND") + load_sound("SECOND.FLA", RangeChoice::Area)
                                 + "dump area.txt\ndump-buffer area.bin\n");
    ASSERT_EQ(o.code, 0) << o.err;
    std::string expected = first;
    expected.replace(10, 500, std::string(second.rbegin(), second.rend()));
    EXPECT_EQ(read("area.bin"), expected);
    Dump area = dump("area.txt");
    EXPECT_EQ(area["VOClast"], "3000");
    EXPECT_EQ(area["PlaySpeed"], "8000");
}

// Saves under new names with the header: 8SVX and AIFF that SoX reads with
// the same bytes and rate; at 96000 Hz the 8SVX save is refused on the
// screen and leaves no file, where AIFF takes the rate.
TEST_F(SndfileFiles, SvxAndAiffSavesThroughTheBrowser)
{
    const std::string samples = Pattern8(6000);
    sox_make(samples, "-r 22050 -c 1 -e unsigned -b 8", "-t wav", "IN.WAV");
    sox_make(samples, "-r 96000 -c 2 -e unsigned -b 8", "-t wav", "HIGH.WAV");
    const Outcome o
        = run_script(LoadSteps(folder, "IN.WAV") + SaveNewSteps("OUT.IFF", true) + SaveNewSteps("OUT.AIF", true)
                     + LoadSteps(folder, "HIGH.WAV") + SaveNewSteps("HIGH.AIF", true) + SaveNewSteps("HIGH.IFF", true)
                     + "screenshot refused.png\nkey F2\n");
    ASSERT_EQ(o.code, 0) << o.err;
    for (const char* name : {"OUT.IFF", "OUT.AIF"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(sox_samples(name), samples);
        EXPECT_EQ(output("soxi -r " + path(name)), "22050\n");
    }
    EXPECT_EQ(sox_samples("HIGH.AIF"), samples);
    EXPECT_EQ(output("soxi -r " + path("HIGH.AIF")), "96000\n");
    EXPECT_EQ(output("soxi -c " + path("HIGH.AIF")), "2\n");
    const std::string message = "Fehler: Datei kann nicht gespeichert werden !!";
    int width = 0, height = 0;
    const std::vector<uint32_t> pixels = screenshot("refused.png", width, height);
    EXPECT_EQ(ScreenText(pixels, 0, 6, static_cast<int>(message.size())), message);
    EXPECT_FALSE(exists("HIGH.IFF"));
    EXPECT_FALSE(exists("HIGH._FF"));
}

}  // namespace
}  // namespace e2e
