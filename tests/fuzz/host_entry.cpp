/*
 * Fuzz checks for the headless script parser and the DOS file services. FuzzScript parses the
 * input and requires every step to point at a line that exists, with a bad-script failure as the
 * only way to reject it. FuzzDosPaths cuts the input at zero bytes and feeds a name, a pattern and
 * a list of host names to the services. These work over a folder tree built once under /tmp
 * through Tree() and removed when the program ends. Any broken rule aborts through Check.
 */
#include "tests/fuzz/host_entry.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_failure.h"
#include "host/script.h"
#include "machine/dos_files.h"
#include "machine/dos_names.h"

namespace {

namespace fs = std::filesystem;

void Check(bool rule)
{
    if (!rule) std::abort();
}

// Drives C:, D: and E: (a folder inside C:), H: mapped to a folder that is
// not there. Beside them lie a folder whose name starts like C:'s and one
// outside every drive; links in C: lead into C:, out of it and nowhere.
class DriveTree {
public:
    DriveTree()
    {
        char pattern[] = "/tmp/sondax-fuzz-XXXXXX";
        // Made canonical so the top folder holds no links itself, which lets inside_a_drive
        // compare it with the canonical paths it resolves.
        top_ = fs::canonical(::mkdtemp(pattern));
        for (const char* folder : {"c/SOUNDS/deep", "c2", "d", "outside"}) fs::create_directories(top_ / folder);
        for (const char* file : {"c/A.VOC", "c/long file name.wav", "c/Mixed.Case.Txt", "c/SOUNDS/B.WAV", "c/.hidden",
                                 "c2/SECRET.VOC", "d/D.VOC", "outside/secret.voc"})
            std::ofstream(top_ / file) << "RIFF";
        fs::create_directory_symlink("SOUNDS", top_ / "c/in");
        fs::create_directory_symlink(top_ / "outside", top_ / "c/out");
        fs::create_symlink(top_ / "outside/secret.voc", top_ / "c/escape.voc");
        fs::create_symlink(top_ / "nothing", top_ / "c/dangling");
        // Leads to c2, whose name begins with c, to catch a check that compares folder names as
        // plain prefixes.
        fs::create_directory_symlink("../c2", top_ / "c/prefix");
        // One entry per letter from A: to H:, an empty string where no folder is given.
        files_.emplace(
            std::array<std::string, 8>{"", "", top_ / "c", top_ / "d", top_ / "c/SOUNDS", "", "", top_ / "missing"});
    }
    ~DriveTree()
    {
        std::error_code ec;
        fs::remove_all(top_, ec);
    }

    machine::DosFiles& files() { return *files_; }

    // A host path may only lie inside C: or D: (E: is inside C:).
    bool inside_a_drive(const std::string& host) const
    {
        // weakly_canonical follows the links along the path, so a link out of C: is judged by
        // where it leads; a relative path starting with .. lies outside, as c2 gives ../c2 against
        // c.
        const fs::path path = fs::weakly_canonical(host);
        for (const char* drive : {"c", "d"}) {
            const fs::path relative = path.lexically_relative(top_ / drive);
            if (!relative.empty() && *relative.begin() != "..") return true;
        }
        return false;
    }

private:
    fs::path top_;
    std::optional<machine::DosFiles> files_;
};

DriveTree& Tree()
{
    static DriveTree tree;
    return tree;
}

std::vector<std::string> Split(std::string_view text, char mark)
{
    std::vector<std::string> parts;
    // Keeps empty parts, so n marks give n+1 parts, empty text gives one empty part and a text
    // ending in a mark gives an empty last part.
    for (size_t start = 0; start <= text.size();) {
        const size_t end = std::min(text.find(mark, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

void CheckShortNames(std::vector<std::string> host_names)
{
    // Sorted and deduplicated first, so short_names gets no repeats; then there must be one short
    // name per host name, all distinct, each already in DOS form.
    std::sort(host_names.begin(), host_names.end());
    host_names.erase(std::unique(host_names.begin(), host_names.end()), host_names.end());
    const std::vector<std::string> shorts = machine::short_names(host_names);
    Check(shorts.size() == host_names.size());
    Check(std::set<std::string>(shorts.begin(), shorts.end()).size() == shorts.size());
    for (const std::string& name : shorts) Check(machine::dos_form(name) == name);
}

void CheckSearch(const std::string& pattern)
{
    constexpr uint8_t Everything = platform::AttrHidden | platform::AttrSystem | platform::AttrDirectory;
    platform::DosFind found;
    int count = 0;
    for (bool more = Tree().files().find_first(pattern.c_str(), Everything, found); more;
         more = Tree().files().find_next(found)) {
        Check(std::memchr(found.name, '\0', sizeof found.name) != nullptr && found.name[0] != '\0');
        Check(++count <= 16);  // the tree holds no more
    }
}

}  // namespace

int FuzzScript(const uint8_t* data, size_t size)
{
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    // Newlines plus one: the last line counts even when no newline ends it.
    const int lines = static_cast<int>(std::count(script.begin(), script.end(), '\n')) + 1;
    try {
        for (const host::Step& step : host::parse_script(script)) Check(step.line >= 1 && step.line <= lines);
    } catch (const host::HostFailure& failure) {
        Check(failure.code == host::ExitBadScript);
    }
    return 0;
}

int FuzzDosPaths(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = Split(std::string_view(reinterpret_cast<const char*>(data), size), '\0');
    // Split returns at least one part, so parts[0] exists even for an empty input.
    const std::string& name = parts[0];
    if (const std::optional<std::string> host = Tree().files().resolve(name)) Check(Tree().inside_a_drive(*host));
    if (std::FILE* file = Tree().files().open(name.c_str(), "rb")) std::fclose(file);
    const std::optional<std::string> form = machine::dos_form(name);
    Check(!form || form->size() <= machine::DosNameChars);
    if (parts.size() > 1) {
        CheckSearch(parts[1]);
        machine::matches_pattern(parts[1], name);
    }
    if (parts.size() > 2) CheckShortNames(Split(parts[2], '/'));
    return 0;
}
