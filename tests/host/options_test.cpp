/*
 * Checks parse_options, which turns a command-line argument list into a ParsedCommandLine holding
 * an Action and HostOptions, with the machine's settings nested in HostOptions. The tests pin the
 * defaults and show each option reaching its field, in both the separate-value and the '=' form.
 * They also show that help and version stop the parse before later bad arguments are looked at,
 * and work out which drive letter the folder of a file to open receives. Every bad option or value
 * must throw a HostFailure with ExitBadOption and a one-line reason.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/host_failure.h"
#include "host/options.h"

namespace host {
namespace {

TEST(Options, DefaultsRunTheWindowWithTheProCard)
{
    // With no arguments the action is Run and every field keeps its default value.
    const ParsedCommandLine parsed = parse_options({});
    EXPECT_EQ(parsed.action, Action::Run);
    const HostOptions& o = parsed.options;
    EXPECT_FALSE(o.headless);
    EXPECT_FALSE(o.machine.virtual_time);
    EXPECT_EQ(o.machine.card, machine::CardModel::SbPro);
    EXPECT_EQ(o.machine.sb_base, 0x220);
    EXPECT_EQ(o.machine.sb_dma, 1);
    EXPECT_EQ(o.machine.da_port, 0x378);
    EXPECT_EQ(o.machine.ad_port, 0x300);
    EXPECT_TRUE(o.machine.mouse);
    EXPECT_TRUE(o.machine.vga);
    EXPECT_EQ(o.machine.start_directory, ".");
    // Every drive mapping starts empty, so a letter only gets a folder through --drive.
    for (const auto& drive : o.machine.drives) EXPECT_TRUE(drive.empty());
    EXPECT_EQ(o.scale, 0);
}

TEST(Options, EveryOptionSetsItsField)
{
    // The temporary folder is a real, existing directory for --drive, which is needed because a
    // folder that does not exist is refused, as a bad-value case below shows.
    const auto folder = std::filesystem::temp_directory_path();
    const ParsedCommandLine parsed = parse_options({
        "--headless",
        "--script",
        "s.txt",
        "--audio-out",
        "o.wav",
        "--audio-trace=t.txt",
        "--audio-in",
        "tone:440",
        "--audio-stats",
        "--card",
        "sb2",
        "--sb-base",
        "240",
        "--sb-dma",
        "3",
        "--da-port",
        "0x3bc",
        "--ad-port=301",
        "--no-mouse",
        "--no-vga",
        "--drive",
        "d=" + folder.string(),
        "--drive",
        "A=.",
        "--scale",
        "3",
        "--fullscreen",
    });
    const HostOptions& o = parsed.options;
    EXPECT_TRUE(o.headless);
    // No option here asks for virtual time, so --headless turns it on by itself.
    EXPECT_TRUE(o.machine.virtual_time);
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.audio_out, "o.wav");
    EXPECT_EQ(o.audio_trace, "t.txt");
    EXPECT_EQ(o.audio_in, "tone:440");
    EXPECT_TRUE(o.audio_stats);
    EXPECT_EQ(o.machine.card, machine::CardModel::Sb2);
    // Port values are read as hexadecimal with or without 0x: '240' gives 0x240 and '0x3bc' gives
    // 0x3BC.
    EXPECT_EQ(o.machine.sb_base, 0x240);
    EXPECT_EQ(o.machine.sb_dma, 3);
    EXPECT_EQ(o.machine.da_port, 0x3BC);
    EXPECT_EQ(o.machine.ad_port, 0x301);
    EXPECT_FALSE(o.machine.mouse);
    EXPECT_FALSE(o.machine.vga);
    // Letters index drives from A=0 regardless of case, so 'd' lands in drives[3]. The folder is
    // stored canonicalised, so '.' becomes the absolute current path in drives[0].
    EXPECT_EQ(o.machine.drives[3], std::filesystem::canonical(folder).string());
    EXPECT_EQ(o.machine.drives[0], std::filesystem::current_path().string());
    // C: (index 2) stays empty because no --drive named it.
    EXPECT_TRUE(o.machine.drives[2].empty());
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.fullscreen);
}

TEST(Options, HelpAndVersionEndTheParse)
{
    // Once --help or -h is seen, the unknown option after it is never examined, although it would
    // otherwise be refused.
    EXPECT_EQ(parse_options({"--headless", "--help", "--bogus"}).action, Action::Help);
    EXPECT_EQ(parse_options({"-h", "--bogus"}).action, Action::Help);
    EXPECT_EQ(parse_options({"--version"}).action, Action::Version);
    // The usage text must document the --drive form.
    EXPECT_NE(usage_text().find("--drive L=DIR"), std::string::npos);
}

// One FILE, before or after the options ("--" lets it start with '-'); a
// file outside drive C: is reached through D:, or the first drive after D:
// that no --drive gave.
TEST(Options, AFileToOpenAndTheDriveOfItsFolder)
{
    const std::string here = std::filesystem::current_path().string();
    const struct {
        std::vector<std::string> args;
        std::string file;
        int file_drive;
    } cases[] = {
        {{}, "", 3},
        {{"Take 1.wav", "--headless"}, "Take 1.wav", 3},
        {{"--headless", "--", "-x.voc"}, "-x.voc", 3},
        {{"--drive", "D=" + here, "a.voc"}, "a.voc", 4},
        {{"--drive", "D=" + here, "--drive", "E=" + here, "--drive", "G=" + here}, "", 5},
        {{"--drive=D=" + here, "--drive=E=" + here, "--drive=F=" + here, "--drive=G=" + here, "--drive=H=" + here},
         "",
         -1},
    };
    // file_drive counts from A=0, so 3 is D:. A file may come before the options, and '--' lets
    // '-x.voc' be the file. With D: given, the file's folder gets E: (4). With D:, E: and G:
    // given, F: (5) is the first free letter after D:. With D: through H: all given, the answer is
    // -1.
    for (const auto& c : cases) {
        const HostOptions o = parse_options(c.args).options;
        EXPECT_EQ(o.file, c.file) << c.file;
        EXPECT_EQ(o.machine.file_drive, c.file_drive) << c.file;
    }
}

TEST(Options, BadOptionsAndValuesGiveOneLine)
{
    // Refusals include an unknown option and a second file, even when '--' turns '-x' into one.
    // Also refused: out-of-range or malformed values such as DMA 4 or -1, port 10000, scale 0 or
    // 17, drive Z and tone 0. So are a missing value, '=' on a flag that takes none, and empty
    // paths.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"a.voc", "b.voc"},
        {"--", "a.voc", "-x"},
        {"--card", "sb16"},
        {"--card"},
        {"--sb-base", "xyz"},
        {"--sb-base", "fff1"},
        {"--sb-base", ""},
        {"--sb-dma", "4"},
        {"--sb-dma", "-1"},
        {"--sb-dma"},
        {"--da-port", "10000"},
        {"--ad-port", "0x"},
        {"--scale", "0"},
        {"--scale", "17"},
        {"--scale", "2x"},
        {"--drive", "C"},
        {"--drive", "Z=/tmp"},
        {"--drive", "C=/no/such/folder"},
        {"--drive", "C="},
        {"--headless=1"},
        {"--no-mouse=yes"},
        {"--script", ""},
        {"--audio-out="},
        {"--audio-in", "tone:abc"},
        {"--audio-in=tone:0"},
        {"--audio-in", "tone:440Hz"},
        {"--audio-in", "tone:"},
    };
    for (const auto& args : cases) {
        try {
            parse_options(args);
            // Reached only when parse_options returns normally, which counts as a failure for that
            // case.
            ADD_FAILURE() << "accepted: " << args[0];
        } catch (const HostFailure& failure) {
            // A refusal must carry ExitBadOption and a non-empty reason without a line break.
            EXPECT_EQ(failure.code, ExitBadOption) << args[0];
            const std::string reason = failure.what();
            EXPECT_FALSE(reason.empty());
            EXPECT_EQ(reason.find('\n'), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace host
