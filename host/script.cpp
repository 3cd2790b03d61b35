/*
 * Turns script text into a list of Step values before anything runs. parse_script cuts the text
 * into lines, trims them, skips blank and '#' lines, and passes each remaining line to parse_line.
 * type and drop take the raw rest of their line. Every other step word is looked up in Shapes,
 * whose argument counts take_arguments enforces before fill_arguments converts the words. Every
 * error goes through bad_line, so the first bad line ends the parse with a HostFailure carrying
 * its line number.
 */
#include "host/script.h"

#include <charconv>
#include <cstdio>
#include <filesystem>

#include "host/cp437.h"
#include "host/host_failure.h"
#include "host/key_names.h"
#include "machine/frame.h"

namespace host {

using machine::PcKey;

namespace {

// The runner turns milliseconds into nanoseconds, and a full day (86,400,000 ms times 1,000,000 =
// 8.64e13 ns) still fits in int64_t.
constexpr int64_t MaxWaitMs = 24LL * 3600 * 1000;  // a day of machine time
constexpr int64_t MaxHoldMs = 60 * 1000;           // a minute of host time

// Never returns, so parse_button and find_shape can end on it without a return.
[[noreturn]] void bad_line(int line, const std::string& reason)
{
    throw HostFailure(ExitBadScript, "script line " + std::to_string(line) + ": " + reason);
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Trailing '\r' goes too, so a file with CRLF line ends parses like one with LF.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && (is_blank(text.front()))) text.remove_prefix(1);
    while (!text.empty() && (is_blank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// Runs of blanks give no empty words, so every word has a first character and words[i][0] can be
// read.
std::vector<std::string_view> split_words(std::string_view text)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// The whole word must be digits. from_chars takes no '+', a '-' gives a negative value that is
// refused, and text such as '10ms' leaves stop short of the end.
int64_t parse_count(int line, std::string_view word, int64_t max, const char* what)
{
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || stop != word.data() + word.size() || value < 0 || value > max) {
        bad_line(line,
                 std::string(what) + " must be a number from 0 to " + std::to_string(max) + ", not '"
                     + std::string(word) + "'");
    }
    return value;
}

// 'both' (left and right, 0x03) is allowed only for click; down and up take a single button.
uint8_t parse_button(int line, std::string_view word, bool both_allowed)
{
    if (word == "left") return ButtonLeft;
    if (word == "right") return ButtonRight;
    if (word == "middle") return ButtonMiddle;
    if (both_allowed && word == "both") return ButtonLeft | ButtonRight;
    bad_line(line,
             "unknown button '" + std::string(word) + "'"
                 + (both_allowed ? " (left, right, middle, both)" : " (left, right, middle)"));
}

// A key name: optional shift+ ctrl+ alt+ prefixes, then a named key or one
// printable character.
KeyStroke parse_key(int line, std::string_view name)
{
    KeyStroke stroke;
    bool shift = false, ctrl = false, alt = false;
    // The outer loop repeats until a pass strips nothing, so prefixes may come in any order. The
    // size test leaves at least one character after a prefix, so 'ctrl++' strips to '+', but a
    // bare 'shift+' stays whole and later fails as an unknown key.
    const std::pair<std::string_view, bool*> prefixes[] = {{"shift+", &shift}, {"ctrl+", &ctrl}, {"alt+", &alt}};
    for (bool found = true; found;) {
        found = false;
        for (const auto& [prefix, flag] : prefixes) {
            if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix) {
                if (*flag) bad_line(line, "'" + std::string(prefix) + "' given twice");
                *flag = found = true;
                name.remove_prefix(prefix.size());
            }
        }
    }
    if (shift) stroke.modifiers.push_back(PcKey::LeftShift);
    if (ctrl) stroke.modifiers.push_back(PcKey::LeftCtrl);
    if (alt) stroke.modifiers.push_back(PcKey::LeftAlt);

    if (const auto key = named_key(name)) {
        stroke.has_key = true;
        stroke.key = *key;
        return stroke;
    }
    // 'Space' is the only name that becomes a character; any other name must convert to exactly
    // one code page 437 byte.
    const std::string character = name == "Space" ? std::string(" ") : std::string(name);
    const auto cp437 = utf8_to_cp437(character);
    if (!cp437 || cp437->size() != 1) {
        bad_line(line,
                 "unknown key '" + std::string(name)
                     + "' (one character, or Enter Esc Tab Backspace Space Home End Left Right Up Down "
                       "PageUp PageDown Insert Delete F1..F12)");
    }
    // A plain character is sent as text with no physical key; shift+ is refused because the
    // character itself shows whether it is shifted.
    if (!ctrl && !alt) {
        if (shift) bad_line(line, "shift+ goes with named keys; write the shifted character itself");
        stroke.text = static_cast<uint8_t>((*cp437)[0]);
        return stroke;
    }
    // With Ctrl or Alt the BIOS makes the code from the physical key.
    const auto us = us_key_for(character[0]);
    // character.size() counts UTF-8 bytes, so only single-byte characters can reach a US key.
    if (character.size() != 1 || !us) bad_line(line, "no key of a US keyboard types '" + character + "'");
    // LeftShift goes first, so it is pressed before the other modifiers and released after them.
    if (us->shifted && !shift) stroke.modifiers.insert(stroke.modifiers.begin(), PcKey::LeftShift);
    stroke.has_key = true;
    stroke.key = us->key;
    return stroke;
}

// `type TEXT` and `drop PATH`: the rest of the line after one blank (for
// type as code page 437), then an optional " &".
Step parse_rest_of_line(int line, StepKind kind, std::string_view rest)
{
    Step step;
    step.kind = kind;
    step.line = line;
    step.sync_after = true;
    // The ' &' must end the trimmed line: 'type hi &' types 'hi' with no sync, while 'type hi&'
    // types 'hi&'.
    if (rest.size() >= 2 && rest.substr(rest.size() - 2) == " &") {
        rest.remove_suffix(2);
        step.sync_after = false;
    }
    if (kind == StepKind::Drop) {
        if (rest.empty()) bad_line(line, "drop needs a file");
        step.text = std::string(rest);
        return step;
    }
    if (rest.empty()) bad_line(line, "type needs text");
    const auto cp437 = utf8_to_cp437(rest);
    if (!cp437) bad_line(line, "text with a character that code page 437 cannot type");
    step.text = *cp437;
    return step;
}

struct Shape {
    std::string_view word;
    StepKind kind;
    size_t min_args;
    size_t max_args;
};

// type and drop are not listed because parse_line handles them before this table is searched.
constexpr Shape Shapes[] = {
    // clang-format off
    {"key", StepKind::Key, 1, 1},          {"move", StepKind::Move, 2, 2},
    {"down", StepKind::Down, 1, 1},        {"up", StepKind::Up, 1, 1},
    {"click", StepKind::Click, 2, 3},      {"ctrl", StepKind::CtrlDown, 1, 1},
    {"scrolllock", StepKind::ScrollLock, 0, 0}, {"wait", StepKind::Wait, 1, 1},
    {"sync", StepKind::Sync, 0, 0},        {"hold", StepKind::Hold, 1, 1},
    {"screenshot", StepKind::Screenshot, 1, 1},
    {"dump", StepKind::Dump, 1, 1},        {"dump-buffer", StepKind::DumpBuffer, 1, 1},
    // clang-format on
    {"dump-clip", StepKind::DumpClip, 1, 1},
};

const Shape& find_shape(int line, std::string_view word)
{
    for (const Shape& shape : Shapes) {
        if (shape.word == word) return shape;
    }
    bad_line(line, "unknown step '" + std::string(word) + "'");
}

// The arguments of a step, then an optional "&", then an optional comment.
std::vector<std::string_view> take_arguments(int line, const Shape& shape, const std::vector<std::string_view>& words,
                                             bool& ampersand)
{
    std::vector<std::string_view> args;
    size_t i = 1;
    // Required arguments are taken as they come, even '&' or '#', so 'wait #' fails as a bad
    // number.
    for (; i < words.size() && args.size() < shape.min_args; ++i) args.push_back(words[i]);
    // Optional arguments stop at '&' or a comment word: 'click 5 7 & # go' gives args 5 and 7,
    // with ampersand set.
    for (; i < words.size() && args.size() < shape.max_args && words[i] != "&" && words[i][0] != '#'; ++i) {
        args.push_back(words[i]);
    }
    if (args.size() < shape.min_args) bad_line(line, std::string(shape.word) + " needs more arguments");
    ampersand = i < words.size() && words[i] == "&";
    if (ampersand) ++i;
    // Only a comment may follow, and '#' counts only at the start of a word.
    if (i < words.size() && words[i][0] != '#') bad_line(line, "unexpected '" + std::string(words[i]) + "'");
    if (ampersand && !is_input(shape.kind)) bad_line(line, "'&' follows only input steps");
    return args;
}

void fill_arguments(Step& step, const std::vector<std::string_view>& args)
{
    const int line = step.line;
    switch (step.kind) {
    case StepKind::Key: step.stroke = parse_key(line, args[0]); break;
    case StepKind::Move:
    case StepKind::Click:
        step.x = static_cast<int>(parse_count(line, args[0], machine::ScreenWidth - 1, "x"));
        step.y = static_cast<int>(parse_count(line, args[1], machine::ScreenHeight - 1, "y"));
        if (step.kind == StepKind::Click)
            step.buttons = args.size() == 3 ? parse_button(line, args[2], true) : ButtonLeft;
        break;
    case StepKind::Down:
    case StepKind::Up: step.buttons = parse_button(line, args[0], false); break;
    case StepKind::CtrlDown:
        if (args[0] != "down" && args[0] != "up") bad_line(line, "ctrl takes down or up");
        if (args[0] == "up") step.kind = StepKind::CtrlUp;
        break;
    case StepKind::Wait: step.ms = parse_count(line, args[0], MaxWaitMs, "wait"); break;
    case StepKind::Hold: step.ms = parse_count(line, args[0], MaxHoldMs, "hold"); break;
    case StepKind::Screenshot:
    case StepKind::Dump:
    case StepKind::DumpBuffer:
    case StepKind::DumpClip: step.text = std::string(args[0]); break;
    default: break;
    }
}

Step parse_line(int line, std::string_view text)
{
    const std::vector<std::string_view> words = split_words(text);
    // The substr skips 'type ' or 'drop '. For a bare 'type', the min gives an empty rest, which
    // parse_rest_of_line refuses.
    if (words[0] == "type")
        return parse_rest_of_line(line, StepKind::Type, text.substr(std::min(text.size(), size_t{5})));
    if (words[0] == "drop")
        return parse_rest_of_line(line, StepKind::Drop, text.substr(std::min(text.size(), size_t{5})));
    const Shape& shape = find_shape(line, words[0]);
    bool ampersand = false;
    const auto args = take_arguments(line, shape, words, ampersand);
    Step step;
    step.kind = shape.kind;
    step.line = line;
    step.sync_after = is_input(shape.kind) && !ampersand;
    fill_arguments(step, args);
    return step;
}

}  // namespace

bool is_input(StepKind kind)
{
    switch (kind) {
    case StepKind::Key:
    case StepKind::Type:
    case StepKind::Move:
    case StepKind::Down:
    case StepKind::Up:
    case StepKind::Click:
    case StepKind::CtrlDown:
    case StepKind::CtrlUp:
    case StepKind::ScrollLock:
    case StepKind::Drop: return true;
    default: return false;
    }
}

// Every line is counted, blank and comment lines too, so error numbers match the file; a last line
// without '\n' is still read.
std::vector<Step> parse_script(std::string_view script)
{
    std::vector<Step> steps;
    int line = 0;
    while (!script.empty()) {
        ++line;
        const size_t end = script.find('\n');
        const std::string_view text = trim(script.substr(0, end));
        script.remove_prefix(end == std::string_view::npos ? script.size() : end + 1);
        if (text.empty() || text[0] == '#') continue;
        steps.push_back(parse_line(line, text));
    }
    return steps;
}

// Read with stdio: a file stream would set up the C++ locales, a cost at
// every start that nothing else in a run needs.
std::vector<Step> load_script(const std::string& path)
{
    std::error_code error;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // The error_code overload keeps is_regular_file from throwing, so every failure here becomes
    // ExitMissingScript.
    if (!file || !std::filesystem::is_regular_file(path, error)) {
        if (file) std::fclose(file);
        throw HostFailure(ExitMissingScript, "cannot read script file '" + path + "'");
    }
    std::string text;
    char block[4096];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) text.append(block, got);
    std::fclose(file);
    return parse_script(text);
}

}  // namespace host
