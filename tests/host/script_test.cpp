/*
 * Checks parse_script, which turns script text into a vector of steps, and load_script, which
 * reads that text from a file. Each step carries a kind, its source line, its arguments and a
 * sync_after flag. The tests cover every step form, comments and blank lines, the rest-of-line
 * arguments of type and drop, key names with modifiers, and a trailing '&' clearing sync_after.
 * Every malformed line must throw a HostFailure with ExitBadScript whose one-line message starts
 * with 'script line N: '.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "host/host_failure.h"
#include "host/script.h"

namespace host {
namespace {

using machine::PcKey;

TEST(ScriptParse, ReadsEveryStepForm)
{
    const auto steps = parse_script("# a comment line\n"
                                    "\n"
                                    "   key x\n"
                                    "type Gr\xC3\xBC\xC3\x9F"
                                    "e #1 &\n"
                                    "move 10 20\n"
                                    "down right\n"
                                    "up middle &\n"
                                    "click 639 479\n"
                                    "click 1 2 both # trailing comment\n"
                                    "ctrl down\n"
                                    "ctrl up &\n"
                                    "scrolllock\n"
                                    "wait 250\n"
                                    "sync\n"
                                    "screenshot shot.png\n"
                                    "dump state.txt\n"
                                    "dump-buffer buffer.bin\n"
                                    "dump-clip clip.bin\r\n");
    ASSERT_EQ(steps.size(), 16u);
    const StepKind kinds[] = {StepKind::Key,        StepKind::Type,       StepKind::Move,       StepKind::Down,
                              StepKind::Up,         StepKind::Click,      StepKind::Click,      StepKind::CtrlDown,
                              StepKind::CtrlUp,     StepKind::ScrollLock, StepKind::Wait,       StepKind::Sync,
                              StepKind::Screenshot, StepKind::Dump,       StepKind::DumpBuffer, StepKind::DumpClip};
    // sync_after is true for input steps without '&' and false for those with it. Wait, sync,
    // screenshot and the three dump steps never set it.
    const bool syncs[]
        = {true, false, true, true, false, true, true, true, false, true, false, false, false, false, false, false};
    for (size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(steps[i].kind, kinds[i]) << i;
        EXPECT_EQ(steps[i].line, static_cast<int>(i) + 3) << i;
        EXPECT_EQ(steps[i].sync_after, syncs[i]) << i;
    }
    EXPECT_EQ(steps[0].stroke.text, 'x');
    // ü (C3 BC) and ß (C3 9F) each become a single byte, 0x81 and 0xE1.
    EXPECT_EQ(steps[1].text,
              "Gr\x81\xE1"
              "e #1");  // code page 437, no comment inside text
    EXPECT_EQ(std::pair(steps[2].x, steps[2].y), std::pair(10, 20));
    EXPECT_EQ(steps[3].buttons, ButtonRight);
    EXPECT_EQ(steps[4].buttons, ButtonMiddle);
    EXPECT_EQ(std::pair(steps[5].x, steps[5].y), std::pair(639, 479));
    // A click that names no button uses the left one.
    EXPECT_EQ(steps[5].buttons, ButtonLeft);
    EXPECT_EQ(steps[6].buttons, ButtonLeft | ButtonRight);
    EXPECT_EQ(steps[10].ms, 250);
    EXPECT_EQ(steps[12].text, "shot.png");
    EXPECT_EQ(steps[15].text, "clip.bin");
}

TEST(ScriptParse, HoldTakesMillisecondsOfHostTime)
{
    // hold does not set sync_after. 60000 ms is accepted here, while 60001 is refused below.
    const auto steps = parse_script("hold 200\nhold 60000\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, StepKind::Hold);
    EXPECT_EQ(steps[0].ms, 200);
    EXPECT_FALSE(steps[0].sync_after);
    EXPECT_EQ(steps[1].ms, 60000);
}

TEST(ScriptParse, TypeTakesTheRestOfTheLine)
{
    // A single space separates 'type' from its text, so further leading blanks stay and trailing
    // ones are trimmed. 'type &' keeps '&' as its text, while 'type a &' treats '&' as the no-sync
    // mark.
    const auto steps = parse_script("type  two  words \ntype &\ntype a &\n");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].text, " two  words");
    EXPECT_TRUE(steps[0].sync_after);
    EXPECT_EQ(steps[1].text, "&");
    EXPECT_EQ(steps[2].text, "a");
    EXPECT_FALSE(steps[2].sync_after);
}

// A dropped file's path is the rest of the line, blanks and '#' included.
TEST(ScriptParse, DropTakesTheRestOfTheLineAsItsPath)
{
    // '#' does not start a comment in a path, and a trailing ' &' still marks no sync.
    const auto steps = parse_script("drop /tmp/my sounds/Take #2.wav\ndrop a b.voc &\n");
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].kind, StepKind::Drop);
    EXPECT_EQ(steps[0].text, "/tmp/my sounds/Take #2.wav");
    EXPECT_TRUE(steps[0].sync_after);
    EXPECT_EQ(steps[1].text, "a b.voc");
    EXPECT_FALSE(steps[1].sync_after);
}

// The expected parse of one 'key' line. key is compared only when has_key is true; the Esc value
// in text-only cases is never checked.
struct KeyCase {
    const char* name;
    std::vector<PcKey> modifiers;
    bool has_key;
    PcKey key;
    uint8_t text;
};

TEST(ScriptParse, KeyNamesAndModifiers)
{
    // A single printable character or Space becomes text with no key. Named keys and anything with
    // a modifier become a key with text 0. A character that needs Shift, such as '!' or '+', adds
    // LeftShift and maps to the key that carries it: '!' to Digit1 and '+' to Equals. Modifiers
    // are always listed shift before ctrl.
    const KeyCase cases[] = {
        {"x", {}, false, PcKey::Esc, 'x'},
        {"X", {}, false, PcKey::Esc, 'X'},
        {"!", {}, false, PcKey::Esc, '!'},
        {"\"", {}, false, PcKey::Esc, '"'},
        {"#", {}, false, PcKey::Esc, '#'},
        {"&", {}, false, PcKey::Esc, '&'},
        {"\xC3\xBC", {}, false, PcKey::Esc, 0x81},
        {"Space", {}, false, PcKey::Esc, ' '},
        {"Enter", {}, true, PcKey::Enter, 0},
        {"Esc", {}, true, PcKey::Esc, 0},
        {"Backspace", {}, true, PcKey::Backspace, 0},
        {"Home", {}, true, PcKey::Home, 0},
        {"F12", {}, true, PcKey::F12, 0},
        {"shift+Tab", {PcKey::LeftShift}, true, PcKey::Tab, 0},
        {"shift+F6", {PcKey::LeftShift}, true, PcKey::F6, 0},
        {"ctrl+Left", {PcKey::LeftCtrl}, true, PcKey::Left, 0},
        {"ctrl+x", {PcKey::LeftCtrl}, true, PcKey::X, 0},
        {"alt+F1", {PcKey::LeftAlt}, true, PcKey::F1, 0},
        {"alt+Space", {PcKey::LeftAlt}, true, PcKey::Space, 0},
        {"ctrl+shift+F7", {PcKey::LeftShift, PcKey::LeftCtrl}, true, PcKey::F7, 0},
        {"ctrl+!", {PcKey::LeftShift, PcKey::LeftCtrl}, true, PcKey::Digit1, 0},
        {"ctrl++", {PcKey::LeftShift, PcKey::LeftCtrl}, true, PcKey::Equals, 0},
        {"alt+/", {PcKey::LeftAlt}, true, PcKey::Slash, 0},
    };
    for (const KeyCase& c : cases) {
        const auto steps = parse_script(std::string("key ") + c.name + "\n");
        ASSERT_EQ(steps.size(), 1u) << c.name;
        const KeyStroke& stroke = steps[0].stroke;
        EXPECT_EQ(stroke.modifiers, c.modifiers) << c.name;
        EXPECT_EQ(stroke.has_key, c.has_key) << c.name;
        if (c.has_key) {
            EXPECT_EQ(stroke.key, c.key) << c.name;
        }
        EXPECT_EQ(stroke.text, c.text) << c.name;
        EXPECT_TRUE(steps[0].sync_after) << c.name;
    }
    // Of the two '&', the first is the key and the second the no-sync mark.
    const auto no_sync = parse_script("key & &\n");
    ASSERT_EQ(no_sync.size(), 1u);
    EXPECT_EQ(no_sync[0].stroke.text, '&');
    EXPECT_FALSE(no_sync[0].sync_after);
}

TEST(ScriptParse, BadLinesNameTheirLine)
{
    const std::pair<const char*, int> cases[] = {
        {"key", 1},
        {"sync\n# fine\n\nkey Foo", 4},
        {"key shift+a", 1},
        {"key ctrl+\xC3\xBC", 1},
        {"key ctrl+ctrl+x", 1},
        {"key x y", 1},
        {"move 640 0", 1},
        {"move 0 480", 1},
        {"move -1 0", 1},
        {"move 10", 1},
        {"move 1 2 3", 1},
        {"down both", 1},
        {"up", 1},
        {"click 1 2 sideways", 1},
        {"ctrl sideways", 1},
        {"wait -5", 1},
        {"wait 1.5", 1},
        {"wait", 1},
        {"wait 100000000000", 1},
        {"hold 60001", 1},
        {"hold", 1},
        {"hold 5 &", 1},
        {"sync &", 1},
        {"sync now", 1},
        {"dump x.txt &", 1},
        {"screenshot", 1},
        {"jump 3", 1},
        {"Key x", 1},
        {"type", 1},
        {"drop", 1},
        {"type \xFF", 1},
        {"type \xE6\x97\xA5", 1},
        {"scrolllock\nscrolllock twice", 2},
    };
    for (const auto& [script, line] : cases) {
        try {
            parse_script(script);
            ADD_FAILURE() << "accepted: " << script;
        } catch (const HostFailure& failure) {
            EXPECT_EQ(failure.code, ExitBadScript) << script;
            const std::string prefix = "script line " + std::to_string(line) + ": ";
            // rfind at position 0 can only match at the start, so this checks that the message
            // begins with the prefix.
            EXPECT_EQ(std::string(failure.what()).rfind(prefix, 0), 0u) << script << " -> " << failure.what();
            EXPECT_EQ(std::string(failure.what()).find('\n'), std::string::npos) << script;
        }
    }
}

TEST(ScriptLoad, MissingFileOrFolderIsItsOwnFailure)
{
    const auto folder = std::filesystem::temp_directory_path();
    // A missing file and a folder must both fail with ExitMissingScript, a code apart from
    // ExitBadScript.
    for (const std::string& path : {(folder / "sondax-no-such-script.txt").string(), folder.string()}) {
        try {
            load_script(path);
            ADD_FAILURE() << path;
        } catch (const HostFailure& failure) {
            EXPECT_EQ(failure.code, ExitMissingScript);
        }
    }
    const auto file = folder / ("sondax-script-" + std::to_string(::getpid()));
    // The last line has no newline and still counts as a step.
    std::ofstream(file) << "key x\nwait 5";
    EXPECT_EQ(load_script(file.string()).size(), 2u);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace host
