// The guide (docs/guide.md) shows the program as it is: its script runs
// as tools/make_screenshots.sh runs it, and every picture it makes is the
// one in docs/ that the guide shows.
#include <regex>
#include <set>

#include "tests/e2e/editor_fixture.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path Docs = fs::path(SONDAX_SOURCE_DIR) / "docs";

std::string file_text(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The names matched by the first group of pattern in text.
std::set<std::string> matches(const std::string& text, const std::string& pattern)
{
    std::set<std::string> names;
    const std::regex expression(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), expression); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

using Guide = EditorTest;

TEST_F(Guide, ItsScriptMakesThePicturesItShows)
{
    const std::string script = file_text(Docs / "shots/guide.script");
    const std::set<std::string> made = matches(script, R"(\nscreenshot (\S+\.png))");
    const std::set<std::string> shown = matches(file_text(Docs / "guide.md"), R"(\]\((?:docs/)?(guide-\S+\.png)\))");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(shown, made) << "docs/guide.md shows other pictures than docs/shots/guide.script makes";

    // As tools/make_screenshots.sh runs it: in a copy of the demo working
    // directory, with the options its "# sondax-options:" line names.
    fs::copy(SONDAX_BINARY_DIR "/work", folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::smatch options;
    std::regex_search(script, options, std::regex("# sondax-options: ([^\n]*)"));
    const Outcome outcome
        = run("--headless " + options[1].str() + " --script '" + (Docs / "shots/guide.script").string() + "'");
    ASSERT_EQ(outcome.code, 0) << outcome.err;
    int width = 0, height = 0;
    for (const std::string& name : made) {
        const std::vector<uint32_t> now = screenshot(name, width, height);
        ASSERT_EQ(now.size(), 640u * 480u) << name;
        EXPECT_EQ(now, screenshot((Docs / name).string(), width, height))
            << "docs/" << name << " is not what the program shows now: BUILD_DIR=$PWD/build bash "
            << "tools/make_screenshots.sh makes it again";
    }
}

}  // namespace
}  // namespace e2e
