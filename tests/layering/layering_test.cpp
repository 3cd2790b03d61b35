// The include graph of the source tree, read from the `#include` lines of
// every source file: the editor's folders point one way, each including only
// itself and the folders below it; the editor reaches the PC only through
// platform/; the machine includes neither the hosts nor SDL nor the editor
// above platform/. The order of the editor's folders is written here and
// nowhere else in the code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The editor's folders from the bottom up. A folder may include itself and
// the folders of lower levels; folders of one level stay apart.
struct Layer {
    const char* folder;
    int level;
};
constexpr Layer EditorOrder[] = {
    {"platform", 0},    // what the editor gets from the PC, below everything
    {"state", 1},       // the edit state and what every layer shares
    {"ui", 2},          // drawing and input; runs no command
    {"ui/dialogs", 3},  // the dialog widgets the commands open
    {"edit", 4},        // buffer operations and undo
    {"effects", 5},    {"files", 5},
    {"sound", 5},      {"core", 6},  // start-up, main loop, command table, key dispatch, menus
};

std::optional<int> LevelOf(const std::string& folder)
{
    for (const Layer& layer : EditorOrder) {
        if (folder == layer.folder) return layer.level;
    }
    return std::nullopt;
}

bool Within(const std::string& folder, const std::string& top)
{
    return folder == top || folder.starts_with(top + "/");
}

struct Include {
    std::string name;  // between the quotes or the angle brackets
    bool angled;
};

std::string FolderOf(const std::string& name)
{
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

bool IsSdl(const Include& include) { return include.name.starts_with("SDL"); }

std::optional<std::string> EditorRule(const std::string& folder, int level, const Include& include)
{
    if (IsSdl(include)) return "the editor never includes SDL";
    if (include.angled) return std::nullopt;
    const std::string target = FolderOf(include.name);
    if (Within(target, "machine") || Within(target, "host")) return "the editor reaches the PC only through platform/";
    if (target == folder) return std::nullopt;
    const std::optional<int> targetLevel = LevelOf(target);
    if (!targetLevel) return "'" + target + "' is none of the editor's folders";
    if (*targetLevel >= level) return "against the order: " + target + "/ is not below " + folder + "/";
    return std::nullopt;
}

std::optional<std::string> MachineRule(const Include& include)
{
    if (IsSdl(include)) return "the machine never includes SDL";
    if (include.angled) return std::nullopt;
    const std::string target = FolderOf(include.name);
    if (Within(target, "host")) return "the machine never includes the hosts";
    if (Within(target, "machine") || target == "platform") return std::nullopt;
    return "the machine includes only machine/ and platform/";
}

// Why a file in folder (relative to the source root) may not have the
// include; nothing when it may.
std::optional<std::string> Forbidden(const std::string& folder, const Include& include)
{
    if (Within(folder, "machine")) return MachineRule(include);
    if (Within(folder, "host") || Within(folder, "tools") || Within(folder, "tests")) return std::nullopt;
    const std::optional<int> level = LevelOf(folder);
    if (!level) return "the folder " + folder + "/ has no place in the editor's order";
    return EditorRule(folder, *level, include);
}

std::optional<Include> ParseInclude(const std::string& line)
{
    size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
    const bool angled = line[at] == '<';
    const size_t close = line.find(angled ? '>' : '"', at + 1);
    if (close == std::string::npos) return std::nullopt;
    return Include{line.substr(at + 1, close - at - 1), angled};
}

struct Violation {
    std::string file;
    int line;
    std::string text;
    std::string reason;
};

bool IsSource(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".cc" || ext == ".hpp";
}

// Build folders (any folder with a CMake cache) and hidden ones hold no
// sources of the tree.
bool Skipped(const fs::directory_entry& entry)
{
    const std::string name = entry.path().filename().string();
    return name.starts_with(".") || fs::exists(entry.path() / "CMakeCache.txt");
}

struct Scan {
    std::vector<Violation> violations;
    int editorFiles = 0;
    int machineFiles = 0;
};

Scan ScanTree(const fs::path& root)
{
    Scan scan;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory()) {
            if (Skipped(*it)) it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || !IsSource(it->path())) continue;
        const std::string file = fs::relative(it->path(), root).generic_string();
        const std::string folder = FolderOf(file);
        if (LevelOf(folder)) ++scan.editorFiles;
        if (Within(folder, "machine")) ++scan.machineFiles;
        std::ifstream in(it->path());
        std::string text;
        for (int line = 1; std::getline(in, text); ++line) {
            const std::optional<Include> include = ParseInclude(text);
            if (!include) continue;
            if (std::optional<std::string> reason = Forbidden(folder, *include))
                scan.violations.push_back({file, line, text, *reason});
        }
    }
    return scan;
}

struct RuleCase {
    const char* folder;
    const char* line;
    bool allowed;
};

TEST(Layering, RulesOfTheOrder)
{
    const RuleCase cases[] = {
        {"state", "#include <cstdint>", true},
        {"state", "#include \"state/fill.h\"", true},
        {"state", "#include \"ui/view.h\"", false},  // upwards
        {"ui", "#include \"state/edit_state.h\"", true},
        {"ui", "#include \"platform/keys.h\"", true},
        {"ui", "#include \"ui/dialogs/dialogs.h\"", false},  // a subfolder sits above its parent
        {"ui", "#include \"sound/transport.h\"", false},     // the screen runs no command
        {"ui/dialogs", "#include \"ui/text.h\"", true},
        {"edit", "#include \"ui/dialogs/dialog_frame.h\"", true},
        {"edit", "#include \"files/file_error.h\"", false},
        {"files", "#include \"edit/undo.h\"", true},
        {"files", "#include \"sound/transport.h\"", false},  // one level, kept apart
        {"sound", "#include \"effects/echo.h\"", false},
        {"core", "#include \"effects/echo.h\"", true},
        {"core", "#include \"machine/vga.h\"", false},  // past the boundary
        {"sound", "#include \"host/window.h\"", false},
        {"ui", "#include <SDL2/SDL.h>", false},
        {"platform", "#include \"state/edit_state.h\"", false},  // the boundary is below the editor
        {"core", "#include \"tests/ui/view_fixture.h\"", false},
        {"core", "#include \"sondax.h\"", false},               // a name without its folder
        {"widgets", "#include \"state/edit_state.h\"", false},  // a folder not in the order
        {"machine", "#include \"platform/pc.h\"", true},
        {"machine/sound", "#include \"machine/machine.h\"", true},
        {"machine/sound", "#include \"host/audio_sdl.h\"", false},
        {"machine", "#include <SDL.h>", false},
        {"machine", "  #  include   \"ui/vga_draw.h\"", false},
        {"host", "#include \"core/sondax.h\"", true},
        {"host", "#include <SDL.h>", true},
        {"tools", "#include \"ui/pcx.h\"", true},
        {"tests/ui", "#include \"machine/frame.h\"", true},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + ": " + c.line);
        const std::optional<Include> include = ParseInclude(c.line);
        ASSERT_TRUE(include);
        EXPECT_EQ(!Forbidden(c.folder, *include), c.allowed);
    }
    EXPECT_FALSE(ParseInclude("// #include \"machine/vga.h\""));
    EXPECT_FALSE(ParseInclude("#pragma once"));
}

TEST(Layering, EveryIncludeOfTheTreeKeepsTheOrder)
{
    const Scan scan = ScanTree(SONDAX_SOURCE_DIR);
    for (const Violation& v : scan.violations)
        ADD_FAILURE() << v.file << ":" << v.line << ": " << v.text << " -- " << v.reason;
    // The scan saw the tree: the editor's and the machine's files.
    EXPECT_GT(scan.editorFiles, 100);
    EXPECT_GT(scan.machineFiles, 20);
}

}  // namespace
