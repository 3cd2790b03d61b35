// A minute of playback through the real executable.
//
// Headless (virtual time): speed_ratio is seconds of sound per second of
// wall time (goal: 50 or more), cpu_speed_ratio the same per second of the
// process's CPU time, which a busy host does not disturb.
//
// Window host under Xvfb with SDL's dummy audio driver (real time): a DMA
// pass of one minute at 22050 Hz. cpu_percent is the CPU the sondax process
// used, in percent of one core (goal: under 15); drift_percent how much
// longer the card took for the minute than its rate says (goal: within
// 0.1); late and resyncs are the audio device's underrun figures printed by
// --audio-stats (goal: 0).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// The full view of a 2,000,000-byte buffer shows 3125 bytes a column:
// columns 0 to 424 mark [0, 1325000), a minute at the card's 22222 Hz.
const std::string MarkMinute = "move 0 100\ndown left\nmove 424 100\nup left\n";
constexpr double MinuteSeconds = 1325000 * 45e-6;  // time constant 211: 45 us a byte
constexpr double CardPeriodUs = 45;

const std::string Settings = "EditSize=2000000\nBufferSize=100000\nDrive=c:\nINSoundCard=SoundBlasterPro\n"
                             "OUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\nSampleRate=22050\n";

// A working directory with the settings and the panel picture.
class Folder {
public:
    explicit Folder(const std::string& extra_settings)
    {
        path_ = std::filesystem::temp_directory_path() / ("sondax-playback-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
        write("SONDAX.INI", Settings + extra_settings);
        std::filesystem::copy_file(SONDAX_BINARY_DIR "/sondax.000", path_ / "sondax.000",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ~Folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(path_ / name, std::ios::binary) << text;
    }
    std::string read(const std::string& name) const
    {
        std::ifstream file(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

double children_cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool have(const char* program)
{
    return std::system(("command -v " + std::string(program) + " >/dev/null").c_str()) == 0;
}

void Headless(benchmark::State& state, const std::string& transfer)
{
    Folder folder("OutputTransfer=" + transfer + "\n");
    folder.write("minute.txt", MarkMinute + "key Enter\n");
    const std::string command
        = "cd '" + folder.path() + "' && '" SONDAX_BINARY_DIR "/sondax' --headless --script minute.txt >/dev/null 2>&1";
    for (auto _ : state) {
        const double cpu_before = children_cpu_seconds();
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) state.SkipWithError("sondax failed");
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(wall.count());
        state.counters["speed_ratio"] = MinuteSeconds / wall.count();
        state.counters["cpu_speed_ratio"] = MinuteSeconds / (children_cpu_seconds() - cpu_before);
    }
}

void BM_HeadlessMinuteDma(benchmark::State& state) { Headless(state, "DMA"); }
void BM_HeadlessMinuteProcessor(benchmark::State& state) { Headless(state, "CPU"); }

// How much longer than its rate says the card took for what it played.
double DriftPercent(const std::string& trace)
{
    std::istringstream in(trace);
    int64_t us, first = -1, last = 0, samples = 0;
    char channel;
    int value;
    while (in >> us >> channel >> value) {
        if (first < 0) first = us;
        last = us;
        ++samples;
    }
    if (samples < 2) return 100;
    const double ideal = (samples - 1) * CardPeriodUs;
    return ((last - first) - ideal) / ideal * 100;
}

double Figure(const std::string& text, const std::string& after)
{
    const size_t at = text.find(after);
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + after.size());
}

void BM_WindowMinuteDma(benchmark::State& state)
{
    if (!have("xvfb-run") || !have("/usr/bin/time")) {
        state.SkipWithError("needs xvfb-run and /usr/bin/time");
        return;
    }
    Folder folder("");
    folder.write("minute.txt", MarkMinute + "key Enter &\nwait 62000\n");
    folder.write("run.sh",
                 "/usr/bin/time -f '%e %U %S' -o cpu.txt '" SONDAX_BINARY_DIR
                 "/sondax' --scale 1 --script minute.txt --audio-stats --audio-trace trace.txt "
                 ">/dev/null 2>stderr.txt\n");
    const std::string command
        = "cd '" + folder.path() + "' && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1024x768x24' sh run.sh";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("the window host failed");
        double wall = 0, user = 0, system = 0;
        std::istringstream(folder.read("cpu.txt")) >> wall >> user >> system;
        state.SetIterationTime(wall);
        state.counters["cpu_percent"] = wall > 0 ? (user + system) / wall * 100 : -1;
        state.counters["drift_percent"] = DriftPercent(folder.read("trace.txt"));
        const std::string stats = folder.read("stderr.txt");
        state.counters["late"] = Figure(stats, "device: ");
        state.counters["resyncs"] = Figure(stats, " late, ");
    }
}

}  // namespace

BENCHMARK(BM_HeadlessMinuteDma)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_HeadlessMinuteProcessor)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_WindowMinuteDma)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
