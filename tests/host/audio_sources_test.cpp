// What the card hears from the host, up to a DMA recording of a WAV file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/audio_inputs.h"
#include "host/audio_setup.h"
#include "machine/machine.h"
#include "machine/sound/sound_hardware.h"

using machine::AudioChannel;

namespace {

std::filesystem::path temp_folder()
{
    // The counter plus the process id keeps each call's folder apart from any other.
    static int count = 0;
    auto folder = std::filesystem::temp_directory_path()
        / ("sondax-sources-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::create_directories(folder);
    return folder;
}

// An 8-bit mono WAV file.
void write_wav(const std::string& path, uint32_t rate, const std::vector<uint8_t>& samples)
{
    std::vector<uint8_t> b;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> 8 * i));
    };
    auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
    auto id = [&](const char* s) { b.insert(b.end(), s, s + 4); };
    // The RIFF size is 36 plus the data: 4 for WAVE, 24 for the fmt chunk, 8 for the data chunk's
    // header.
    id("RIFF"), u32(36 + static_cast<uint32_t>(samples.size())), id("WAVE");
    // At one byte a frame the byte rate equals the sample rate and the block align is 1.
    id("fmt "), u32(16), u16(1), u16(1), u32(rate), u32(rate), u16(1), u16(8);
    id("data"), u32(static_cast<uint32_t>(samples.size()));
    b.insert(b.end(), samples.begin(), samples.end());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), b.size());
}

TEST(AudioSources, SilenceAndToneAndTheirErrors)
{
    EXPECT_EQ(host::make_input("silence")->sample(123456, AudioChannel::Mono), 127);
    auto tone = host::make_input("tone:1000");
    // A 1 kHz tone has a 1 ms period: 128 at its start, 255 a quarter period on, 0 at three
    // quarters.
    EXPECT_EQ(tone->sample(0, AudioChannel::Mono), 128);
    EXPECT_EQ(tone->sample(250'000, AudioChannel::Left), 255);
    EXPECT_EQ(tone->sample(750'000, AudioChannel::Right), 0);
    EXPECT_EQ(tone->sample(3600'000'250'000, AudioChannel::Mono), 255) << "exact after an hour";
    // Rejected in turn: no frequency, zero, trailing characters, a negative one, one too high.
    for (const char* bad : {"tone:", "tone:0", "tone:12x", "tone:-5", "tone:999999"})
        EXPECT_THROW(host::make_input(bad), std::runtime_error) << bad;
    EXPECT_THROW(host::make_input("/no/such/file.wav"), std::runtime_error);
}

TEST(AudioSources, WavInputFollowsMachineTimeAndEndsInSilence)
{
    host::WavSound stereo{1000, 2, {10, 30, 200, 100}};
    host::WavIn in(stereo);
    // With 1000 frames a second each frame lasts 1 ms: at 999,999 ns frame 0 holds, Mono is the
    // mean (10 + 30) / 2 = 20, at 1 ms frame 1 gives (200 + 100) / 2 = 150, and past the last
    // frame comes silence, 127.
    EXPECT_EQ(in.sample(999'999, AudioChannel::Left), 10);
    EXPECT_EQ(in.sample(999'999, AudioChannel::Right), 30);
    EXPECT_EQ(in.sample(999'999, AudioChannel::Mono), 20);
    EXPECT_EQ(in.sample(1'000'000, AudioChannel::Mono), 150);
    EXPECT_EQ(in.sample(2'000'000, AudioChannel::Left), 127);
}

TEST(AudioSetup, HeadlessDefaultsAndBadOutputs)
{
    // Default options give a headless host whose input is silence.
    host::Audio audio = host::make_audio({});
    ASSERT_TRUE(audio.out && audio.in);
    EXPECT_EQ(audio.in->sample(0, AudioChannel::Mono), 127);
    audio.out->sample(0, AudioChannel::Mono, 1, 1.0f);
    host::AudioOptions bad_wav;
    bad_wav.out_wav = "/no/such/folder/out.wav";
    EXPECT_THROW(host::make_audio(bad_wav), std::runtime_error);
    host::AudioOptions bad_in;
    bad_in.in_source = "tone:nothing";
    EXPECT_THROW(host::make_audio(bad_in), std::runtime_error);
}

// A whole 64,000-byte DMA recording block from a WAV file, through the
// machine's ports as the recording engine drives them.
TEST(AudioSources, DmaRecordingOfAWavFileStoresItsSamples)
{
    auto folder = temp_folder();
    // 64000 samples 91 µs apart span 5.824 s, which is 64209.6 source samples at 11025 Hz, so
    // 70000 covers the whole block.
    std::vector<uint8_t> wav(70000);
    for (size_t i = 0; i < wav.size(); ++i) wav[i] = static_cast<uint8_t>(i * 13 + i / 300);
    write_wav((folder / "in.wav").string(), 11025, wav);
    host::AudioOptions audio_options;
    audio_options.in_source = (folder / "in.wav").string();
    host::Audio audio = host::make_audio(audio_options);

    machine::Options options;
    options.virtual_time = true;
    options.card = machine::CardModel::Sb2;
    options.start_directory = folder.string();
    options.console = [](const std::string&) {};
    machine::Machine m(options, audio.out.get(), audio.in.get());
    // The DSP is reset by writing 1 then 0 to its reset port and waiting for 0xAA on its read data
    // port.
    m.out8(0x226, 1);
    m.out8(0x226, 0);
    while (m.in8(0x22A) != 0xAA) {
    }
    auto dsp_write = [&](uint8_t v) {
        // Bit 7 of the write status port is set while the DSP cannot take a byte.
        while (m.in8(0x22C) & 0x80) {
        }
        m.out8(0x22C, v);
    };
    // Channel 1, write transfer (card to memory), block at 0x90000, 64,000 bytes.
    for (auto [port, value] : std::vector<std::pair<uint16_t, uint8_t>>{{0x0A, 5},
                                                                        {0x0C, 0},
                                                                        {0x0B, 0x45},
                                                                        {0x02, 0x00},
                                                                        {0x02, 0x00},
                                                                        {0x83, 0x09},
                                                                        {0x03, 0xFF},
                                                                        {0x03, 0xF9},
                                                                        {0x0A, 1}})
        m.out8(port, value);
    // A time constant of 165 gives 256 - 165 = 91 µs a sample.
    dsp_write(0x40);
    dsp_write(165);  // 1,000,000 / 91 Hz
    // Command 0x24 is 8-bit single-cycle DMA input; the length that follows, 0xF9FF, is one less
    // than 64000, as is the DMA count above.
    dsp_write(0x24);
    dsp_write(0xFF);
    dsp_write(0xF9);
    // The moment recording is taken to start: sample i is then expected from the file at t0 + i *
    // 91 µs.
    int64_t t0 = m.clock().now_ns() - machine::Clock::PortAccessNs;
    uint16_t count = 0, last = 0;
    do {
        count = m.in8(0x03);
        count = static_cast<uint16_t>(count | m.in8(0x03) << 8);
        // Virtual time only moves when asked to, so while the count stands still the clock jumps
        // to the sound hardware's next change.
        if (count == last) m.clock().advance_to_ns(m.sound().next_change_ns());
        last = count;
    } while (count <= 0xFF9F);
    for (uint32_t i = 0; i < 64000; ++i) {
        int64_t t = t0 + int64_t{i} * 91'000;
        // The source index is the time scaled to 11025 Hz and cut down; for the last byte that is
        // 64209.
        ASSERT_EQ(m.memory().read(0x90000 + i), wav[static_cast<size_t>(t * 11025 / 1'000'000'000)]) << i;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
