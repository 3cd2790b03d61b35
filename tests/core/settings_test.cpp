// The key finder and the value readers on small settings files.
#include <cstdio>
#include <string>

#include "core/settings.h"
#include "tests/core/core_fixture.h"

namespace {

// Each test runs on a machine started without a sound card; stream_ is the one stream shared by
// search and the readers, and search may open it, reuse it or set it to null.
class SettingsTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        StartMachine(machine::CardModel::None);
    }
    void TearDown() override
    {
        // The stream is only closed if one is still open, because search leaves it null once the
        // file is gone.
        if (stream_) std::fclose(stream_);
        CoreTest::TearDown();
    }
    std::FILE* stream_ = nullptr;
};

struct WordCase {
    const char* file;
    const char* key;
    int found;
    const char* word;  // the word read after the key
    // The size goes to ReadWord as the whole buffer: 4 leaves room for 3 characters and the
    // terminator, so "abcdefgh" comes back as "abc".
    size_t size = 80;  // buffer size for the word
};

TEST_F(SettingsTest, KeyMatchingQuirks)
{
    // The key may sit anywhere in the file, even inside a comment line: in "; the Drive letter"
    // the blank after Drive stands in for "=" and "letter" is read.
    const WordCase cases[] = {
        {"Repeat=yes\n", "Repeat", 1, "yes"},
        {"; the Drive letter\nDrive=d:\n", "Drive", 1, "letter"},
        {"RepeaX=yes\n", "Repeat", 1, "=yes"},  // n - 1 characters are enough
        {"Repeat = yes\n", "Repeat", 1, "="},   // the blank took the place of "="
        {"RRepeat=yes\n", "Repeat", 0, ""},     // the second R ended a run and is not looked at again
        {"xRepeat=yes\n", "Repeat", 1, "yes"},
        {"Sample=1\nSampleRate=8000\n", "SampleRate", 1, "8000"},
        {"Rec-Filter=on\nRec-Freq=high\n", "Rec-Freq", 1, "high"},
        {"Drive=abcdefgh more\n", "Drive", 1, "abc", 4},  // truncated to the field, rest of the word skipped
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile("SONDAX.INI", c.file);
        ASSERT_EQ(search(stream_, c.key), c.found);
        // A missing key leaves no place to read from, so only found keys go on to ReadWord.
        if (!c.found) continue;
        // The word starts as "?" so that a read storing nothing would show up in the comparison.
        char word[80] = "?";
        ASSERT_TRUE(ReadWord(stream_, word, c.size));
        EXPECT_STREQ(word, c.word);
    }
}

// A number is read from the character right after the one that follows the key, so any blank or
// stray character there makes the read fail and leaves value at 0.
TEST_F(SettingsTest, NumbersStartRightAfterTheKey)
{
    struct NumberCase {
        const char* file;
        bool hex;
        bool read;
        int64_t value;
    } cases[] = {
        {"SampleRate=8000\n", false, true, 8000}, {"SampleRate=-5\n", false, true, -5},
        {"SampleRatX=8000\n", false, false, 0},  // the number would start at "="
        {"SampleRate = 8000\n", false, false, 0}, {"SampleRate=\n", false, false, 0},
        {"SampleRate=378\n", true, true, 0x378},  {"SampleRate=3F8\n", true, true, 0x3F8},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile("SONDAX.INI", c.file);
        ASSERT_EQ(search(stream_, "SampleRate"), 1);
        int64_t value = 0;
        EXPECT_EQ(c.hex ? ReadHex(stream_, value) : ReadDecimal(stream_, value), c.read);
        EXPECT_EQ(value, c.value);
    }
}

// Beta is read before Alpha, so finding Alpha proves that search does not go on from where the
// last read stopped.
TEST_F(SettingsTest, EverySearchStartsAtTheTopOfTheFile)
{
    WriteFile("SONDAX.INI", "Alpha=1\nBeta=2\n");
    int64_t value = 0;
    ASSERT_EQ(search(stream_, "Beta"), 1);
    ASSERT_TRUE(ReadDecimal(stream_, value));
    EXPECT_EQ(value, 2);
    ASSERT_EQ(search(stream_, "Alpha"), 1);
    ASSERT_TRUE(ReadDecimal(stream_, value));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(search(stream_, "Gamma"), 0);
}

// A failed read leaves the buffer as it was, here still "c:".
TEST_F(SettingsTest, KeyAtTheEndOfTheFileHasNoValue)
{
    WriteFile("SONDAX.INI", "Drive=");
    ASSERT_EQ(search(stream_, "Drive"), 1);
    char word[8] = "c:";
    EXPECT_FALSE(ReadWord(stream_, word, sizeof word));
    EXPECT_STREQ(word, "c:");
}

// Once the file is removed, search gives 0 and sets the shared stream to null, and both readers
// then return false on that null stream.
TEST_F(SettingsTest, VanishedFileIsNotFoundAndNotRead)
{
    WriteFile("SONDAX.INI", "Drive=d:\n");
    ASSERT_EQ(search(stream_, "Drive"), 1);
    std::filesystem::remove(dir_ / "SONDAX.INI");
    EXPECT_EQ(search(stream_, "Drive"), 0);
    EXPECT_EQ(stream_, nullptr);
    char word[8] = "";
    int64_t value = 0;
    EXPECT_FALSE(ReadWord(stream_, word, sizeof word));
    EXPECT_FALSE(ReadDecimal(stream_, value));
}

}  // namespace
