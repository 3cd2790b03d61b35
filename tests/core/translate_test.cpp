// The translation of the editor's texts: without a language every text comes
// back as it is, the very same pointer; with one, a code page 437 original
// is looked up by its UTF-8 form and its translation comes back in code page
// 437; a text without a translation, or a language without a catalog, gives
// the text itself.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/translate.h"

namespace {

namespace fs = std::filesystem;

class Translate : public ::testing::Test {
protected:
    // A catalog of the language "xx" with one translation that needs letters
    // beyond ASCII, built by msgfmt as the build does.
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("sondax-translate-" + std::to_string(::getpid()));
        fs::create_directories(folder / "xx/LC_MESSAGES");
        std::ofstream(folder / "xx.po") << "msgid \"\"\n"
                                           "msgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                           "msgid \"Schritt zu groß für Undo !\"\n"
                                           "msgstr \"Étape trop grande, à refaire !\"\n";
        const std::string command = "msgfmt -o '" + (folder / "xx/LC_MESSAGES/sondax.mo").string() + "' '"
            + (folder / "xx.po").string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        platform::set_catalog_folder(folder.string());
    }
    void TearDown() override
    {
        platform::set_language("");
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
};

constexpr const char* Original = "Schritt zu gro\xE1 f\x81r Undo !";  // code page 437
constexpr const char* Untranslated = "Taste oder Mausklick f\x81r weiter.";

TEST_F(Translate, WithoutALanguageEveryTextIsItself)
{
    platform::set_language("");
    EXPECT_EQ(platform::translate(Original), Original);
    EXPECT_EQ(TR(Untranslated), Untranslated);
}

TEST_F(Translate, AnOriginalGetsItsTranslationInCodePage437)
{
    platform::set_language("xx");
    const char* translated = TR(Original);
    EXPECT_STREQ(translated, "\x90tape trop grande, \x85 refaire !");
    EXPECT_EQ(TR(Original), translated) << "the translation is kept";
    EXPECT_EQ(TR(Untranslated), Untranslated);

    platform::set_language("zz");  // no catalog
    EXPECT_STREQ(TR(Original), Original);
    platform::set_language("");
    EXPECT_EQ(TR(Original), Original);
}

}  // namespace
