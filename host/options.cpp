/*
 * Parses the command line into HostOptions. Each option is found in a table of rules, each a name,
 * whether it takes a value and a function that checks and stores it, so a bad number, card, tone
 * or drive ends the run with ExitBadOption before the machine is built. After the last argument,
 * virtual time follows --headless and the drive for FILE is chosen.
 */
#include "host/options.h"

#include <array>
#include <charconv>
#include <filesystem>

#include "host/audio_inputs.h"
#include "host/host_failure.h"

namespace host {

namespace {

constexpr int MaxScale = 16;
constexpr int DmaChannels8Bit = 4;     // the first 8237 serves channels 0..3
constexpr unsigned SbPortSpan = 0x10;  // the card answers at base .. base + 0Fh
constexpr unsigned PortMax = 0xFFFF;

// Every option error leaves through here, so main prints the reason on one line and exits with 64.
[[noreturn]] void bad(const std::string& reason) { throw HostFailure(ExitBadOption, reason); }

// Unsigned number in the given base, at most max, with an optional 0x or 0X in base 16; empty
// text, a sign, a stray character, overflow or a value above max all fail, quoting the value as
// given.
unsigned parse_number(const std::string& option, const std::string& value, int base, unsigned max)
{
    std::string digits = value;
    if (base == 16 && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits = digits.substr(2);
    }
    unsigned result = 0;
    const char* end = digits.data() + digits.size();
    // from_chars reads what it can, so stop must reach the end: "22g" fails although "22" parses.
    // Example: --sb-base 0x220 gives digits 220 and result 544.
    const auto [stop, error] = std::from_chars(digits.data(), end, result, base);
    if (digits.empty() || error != std::errc() || stop != end || result > max) {
        bad(option + ": bad value '" + value + "'");
    }
    return result;
}

// Only these four exact lower-case names are known; bad never returns, so nothing follows it.
machine::CardModel parse_card(const std::string& value)
{
    if (value == "none") return machine::CardModel::None;
    if (value == "sb1") return machine::CardModel::Sb1;
    if (value == "sb2") return machine::CardModel::Sb2;
    if (value == "sbpro") return machine::CardModel::SbPro;
    bad("--card: expected none, sb1, sb2 or sbpro, not '" + value + "'");
}

// --audio-in SOURCE: a tone's rate is checked here; a file is read when the
// machine's sound is set up.
std::string parse_audio_in(const std::string& value)
{
    // A value without the tone prefix, such as a file name or silence, passes unchecked.
    if (value.rfind(TonePrefix, 0) != 0) return value;
    try {
        parse_tone_hz(value.substr(TonePrefix.size()));
    } catch (const std::runtime_error& e) {
        // The tone parser's runtime_error would reach main as a machine failure (70); rethrown
        // with its reason it becomes an option error (64).
        bad(e.what());
    }
    return value;
}

// --drive L=DIR: L one of A..H, DIR an existing directory.
void parse_drive(machine::Options& options, const std::string& value)
{
    // One character at least must follow '=', so "C=" fails; an unshaped value gets letter 0,
    // which the range check rejects. Lower case is accepted.
    const bool shaped = value.size() > 2 && value[1] == '=';
    const char letter = shaped ? static_cast<char>(std::toupper(static_cast<unsigned char>(value[0]))) : 0;
    if (letter < 'A' || letter > 'H') bad("--drive: expected L=DIR with L from A to H, not '" + value + "'");
    std::error_code error;
    // canonical fails on a missing path and yields an absolute path, so a relative DIR keeps
    // naming the same directory.
    const std::filesystem::path folder = std::filesystem::canonical(value.substr(2), error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        bad("--drive: no directory '" + value.substr(2) + "'");
    }
    // Index 0 is A:; a letter given twice keeps its last directory.
    options.drives[letter - 'A'] = folder.string();
}

using Apply = void (*)(HostOptions&, const std::string& option, const std::string& value);

struct Rule {
    const char* name;
    bool takes_value;
    Apply apply;
};

// Each apply is a captureless lambda, so it converts to the plain function pointer Apply; the
// option name is passed so number errors can quote it.
const Rule Rules[] = {
    {"--headless", false, [](HostOptions& o, const std::string&, const std::string&) { o.headless = true; }},
    {"--script", true, [](HostOptions& o, const std::string&, const std::string& v) { o.script = v; }},
    {"--audio-out", true, [](HostOptions& o, const std::string&, const std::string& v) { o.audio_out = v; }},
    {"--audio-trace", true, [](HostOptions& o, const std::string&, const std::string& v) { o.audio_trace = v; }},
    {"--audio-in", true,
     [](HostOptions& o, const std::string&, const std::string& v) { o.audio_in = parse_audio_in(v); }},
    {"--audio-stats", false, [](HostOptions& o, const std::string&, const std::string&) { o.audio_stats = true; }},
    {"--card", true, [](HostOptions& o, const std::string&, const std::string& v) { o.machine.card = parse_card(v); }},
    {"--sb-base", true,
     [](HostOptions& o, const std::string& n, const std::string& v) {
         // The base may be at most FFF0h, so base + 0Fh stays within FFFFh.
         o.machine.sb_base = static_cast<uint16_t>(parse_number(n, v, 16, PortMax + 1 - SbPortSpan));
     }},
    {"--sb-dma", true,
     [](HostOptions& o, const std::string& n, const std::string& v) {
         o.machine.sb_dma = static_cast<uint8_t>(parse_number(n, v, 10, DmaChannels8Bit - 1));
     }},
    {"--da-port", true,
     [](HostOptions& o, const std::string& n, const std::string& v) {
         o.machine.da_port = static_cast<uint16_t>(parse_number(n, v, 16, PortMax));
     }},
    {"--ad-port", true,
     [](HostOptions& o, const std::string& n, const std::string& v) {
         o.machine.ad_port = static_cast<uint16_t>(parse_number(n, v, 16, PortMax));
     }},
    {"--no-mouse", false, [](HostOptions& o, const std::string&, const std::string&) { o.machine.mouse = false; }},
    {"--no-vga", false, [](HostOptions& o, const std::string&, const std::string&) { o.machine.vga = false; }},
    {"--drive", true, [](HostOptions& o, const std::string&, const std::string& v) { parse_drive(o.machine, v); }},
    {"--scale", true,
     [](HostOptions& o, const std::string& n, const std::string& v) {
         // parse_number allows 0 to 16; 0 is refused, as in HostOptions it means fit the desktop.
         o.scale = static_cast<int>(parse_number(n, v, 10, MaxScale));
         if (o.scale == 0) bad(n + ": bad value '" + v + "'");
     }},
    {"--fullscreen", false, [](HostOptions& o, const std::string&, const std::string&) { o.fullscreen = true; }},
    // --help and --version end the parse early; they are listed for their names only.
    {"--help", false, nullptr},
    {"--version", false, nullptr},
};

const Rule& find_rule(const std::string& name)
{
    for (const Rule& rule : Rules) {
        if (name == rule.name) return rule;
    }
    // Unknown names throw, so a misspelled option is never taken for a FILE.
    bad("unknown option '" + name + "' (see --help)");
}

// D:, unless --drive gave it: then the first drive after it that none gave.
int free_file_drive(const machine::Options& options)
{
    constexpr int DriveD = 3;
    // Index 3 is D:. Example: --drive D=x --drive E=y leaves F: (5); with every drive from D: on
    // given, the result is -1.
    for (int drive = DriveD; drive < static_cast<int>(options.drives.size()); ++drive) {
        if (options.drives[drive].empty()) return drive;
    }
    return -1;
}

void take_file(HostOptions& options, const std::string& arg)
{
    if (!options.file.empty()) bad("unexpected argument '" + arg + "' (one FILE at most)");
    options.file = arg;
}

}  // namespace

// Arguments are read once, left to right; a later option overwrites an earlier one of the same
// name, --drive per letter.
ParsedCommandLine parse_options(const std::vector<std::string>& args)
{
    ParsedCommandLine parsed;
    parsed.options.machine.start_directory = ".";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help ends the parse at once; a bad argument before it has already thrown, one after it
        // is never read.
        if (arg == "-h") return {Action::Help, {}};
        if (arg == "--") {
            for (++i; i < args.size(); ++i) take_file(parsed.options, args[i]);
            break;
        }
        // Any argument not starting with --, such as a lone - or -x, is taken as FILE.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            take_file(parsed.options, arg);
            continue;
        }
        // The name runs to the first '=', so --drive=C=dir gives the value C=dir.
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        // The name is looked up before help or version is tested, so --helpx is an error.
        const Rule& rule = find_rule(name);
        if (name == "--help") return {Action::Help, {}};
        if (name == "--version") return {Action::Version, {}};
        std::string value;
        if (equals != std::string::npos) {
            if (!rule.takes_value) bad(name + " takes no value");
            value = arg.substr(equals + 1);
        } else if (rule.takes_value) {
            if (i + 1 == args.size()) bad(name + " needs a value");
            // The next argument is taken whatever it looks like: --script --headless names a
            // script called --headless.
            value = args[++i];
        }
        // An empty value, from --script= or an empty next argument, is refused.
        if (rule.takes_value && value.empty()) bad(name + " needs a value");
        rule.apply(parsed.options, name, value);
    }
    parsed.options.machine.virtual_time = parsed.options.headless;
    // Chosen after all --drive options, so their order against FILE does not matter.
    parsed.options.machine.file_drive = free_file_drive(parsed.options.machine);
    return parsed;
}

std::string usage_text()
{
    return "usage: sondax [options] [FILE]\n"
           "Runs the SONDAX sound-sample editor on its emulated PC; FILE is loaded\n"
           "at start (a file outside drive C: through drive D: of its folder).\n"
           "\n"
           "  --headless             no window and no audio device; virtual time\n"
           "  --script FILE          feed input from a script file (both modes)\n"
           "  --audio-out FILE.wav   also write what is heard to a WAV file\n"
           "  --audio-trace FILE     write every sample played, with its machine time\n"
           "  --audio-in SOURCE      input: FILE.wav, tone:HZ, silence (default headless)\n"
           "                         or the capture device (default in a window)\n"
           "  --audio-stats          print playback underrun figures at exit\n"
           "  --card none|sb1|sb2|sbpro   the sound card (default sbpro)\n"
           "  --sb-base HEX          its base port (default 220)\n"
           "  --sb-dma N             its 8-bit DMA channel, 0..3 (default 1)\n"
           "  --da-port HEX          the D/A converter port (default 378)\n"
           "  --ad-port HEX          the A/D converter port (default 300)\n"
           "  --no-mouse             run without a mouse driver\n"
           "  --no-vga               run without a VGA card\n"
           "  --drive L=DIR          map drive L: (A..H) to DIR; repeatable\n"
           "                         (default: C: is the current directory)\n"
           "  --scale N              window scale 1..16 (default: fits the desktop)\n"
           "  --fullscreen           start full screen (Alt+Enter toggles)\n"
           "  -h, --help, --version  this text, the version\n"
           "\n"
           "Exit codes: the editor's own (0..7); 64 bad option; 66 FILE cannot be\n"
           "read; 70 machine or audio failure; 71 bad script line; 72 script file\n"
           "missing; 73 sync timeout; 74 an output file cannot be written.\n";
}

}  // namespace host
