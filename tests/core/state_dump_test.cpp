// The edit state as name=value lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/state_dump.h"
#include "state/edit_state.h"

namespace {

// ES is global, so it is reset both before and after each test to keep one test's values from
// reaching the next.
class StateDumpTest : public ::testing::Test {
protected:
    void SetUp() override { ResetEditState(); }
    void TearDown() override { ResetEditState(); }

    // The dump's lines in order; every line must be name=value.
    std::vector<std::pair<std::string, std::string>> Lines()
    {
        std::string text;
        DumpEditState(text);
        std::vector<std::pair<std::string, std::string>> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            size_t equals = line.find('=');
            // A line without '=' fails the test, but it is still split: substr(0, npos) and
            // substr(npos + 1) both give the whole line.
            EXPECT_NE(equals, std::string::npos) << line;
            lines.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
        EXPECT_EQ(text.back(), '\n');
        return lines;
    }

    // Maps each name to its value; a name seen twice fails the test, and emplace keeps the first
    // value.
    std::map<std::string, std::string> Fields()
    {
        std::map<std::string, std::string> fields;
        for (auto& [name, value] : Lines()) EXPECT_TRUE(fields.emplace(name, value).second) << "twice: " << name;
        return fields;
    }
};

// Zoom lines run up to ZoomNr (2 gives Zoom[0] to Zoom[2]) and path lines stop before maxPath (2
// gives Paths[0] and Paths[1]), while all twelve Auss lines are always written; PlaySpeed and
// Fileliste.Filter hold their values from ResetEditState.
TEST_F(StateDumpTest, FieldsUnderTheirOwnNames)
{
    ES.VOClast = 1234;
    ES.Auss0 = 10;
    ES.Auss[3][0] = 0;
    ES.Auss[3][1] = 10;
    ES.Auss[11][0] = 7;
    ES.Auss[11][1] = 4000000000u;
    ES.ZoomNr = 2;
    ES.Zoom[0][0] = 0, ES.Zoom[1][0] = 1000000;
    ES.Zoom[0][2] = 50, ES.Zoom[1][2] = 700;
    std::strcpy(ES.FileName, "NoName");
    std::strcpy(ES.Drive, "c:");
    ES.maxPath = 2;
    std::strcpy(ES.Paths[0], "SOUNDS");
    std::strcpy(ES.Paths[1], "DRUMS");
    std::strcpy(ES.Paths[2], "UNUSED");
    ES.Stereo = 1;
    ES.INsound = 255;
    ES.Cha1color = 0x0F00;

    auto fields = Fields();
    EXPECT_EQ(fields["VOClast"], "1234");
    EXPECT_EQ(fields["Auss0"], "10");
    EXPECT_EQ(fields["Auss[3]"], "0,10");
    EXPECT_EQ(fields["Auss[11]"], "7,4000000000");
    EXPECT_EQ(fields["Zoom[0]"], "0,1000000");
    EXPECT_EQ(fields["Zoom[2]"], "50,700");
    EXPECT_EQ(fields.count("Zoom[3]"), 0u);
    EXPECT_EQ(fields["FileName"], "NoName");
    EXPECT_EQ(fields["Drive"], "c:");
    EXPECT_EQ(fields["Paths[0]"], "SOUNDS");
    EXPECT_EQ(fields["Paths[1]"], "DRUMS");
    EXPECT_EQ(fields.count("Paths[2]"), 0u);
    EXPECT_EQ(fields["maxPath"], "2");
    EXPECT_EQ(fields["Paths"], "c:\\SOUNDS\\DRUMS\\");  // the browser's directory: UNUSED lies past maxPath
    EXPECT_EQ(fields["Fileliste.Filter"], "1");
    EXPECT_EQ(fields["Stereo"], "1");  // a number, not a character
    EXPECT_EQ(fields["INsound"], "255");
    // 0x0F00 is written in decimal as 3840.
    EXPECT_EQ(fields["Cha1color"], "3840");
    EXPECT_EQ(fields["PlaySpeed"], "12000");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(fields.count("Auss[" + std::to_string(i) + "]"), 1u);
    EXPECT_EQ(fields.count("VOCp"), 0u);
    EXPECT_EQ(fields.count("BUFp"), 0u);
}

// Pointers are written as offsets from VOCp, and a null pointer as "none"; DispEnd one past the
// 1000 bytes still gives 1000. TearDown's ResetEditState frees the malloc'd buffer.
TEST_F(StateDumpTest, AddressesAsOffsetsIntoTheEditBuffer)
{
    auto fields = Fields();
    EXPECT_EQ(fields["DispAnf"], "none");
    EXPECT_EQ(fields["Aussx1"], "none");

    ES.VOCp = static_cast<uint8_t*>(std::malloc(1000));
    ES.DispAnf = ES.VOCp + 100;
    ES.DispEnd = ES.VOCp + 1000;
    ES.Aussx0 = ES.VOCp;
    fields = Fields();
    EXPECT_EQ(fields["DispAnf"], "100");
    EXPECT_EQ(fields["DispEnd"], "1000");
    EXPECT_EQ(fields["Aussx0"], "0");
    EXPECT_EQ(fields["Aussx1"], "none");
}

// Changing values does not move any line; only raising ZoomNr from its reset value to 1 adds the
// Zoom[1] line, and VOClength always comes first.
TEST_F(StateDumpTest, StableOrder)
{
    auto first = Lines();
    ES.VOClast = 99;
    ES.ZoomNr = 1;
    auto second = Lines();
    // One zoom line more; otherwise the same names in the same order.
    ASSERT_EQ(second.size(), first.size() + 1);
    std::vector<std::string> names_first, names_second;
    for (auto& line : first) names_first.push_back(line.first);
    for (auto& line : second) {
        if (line.first != "Zoom[1]") names_second.push_back(line.first);
    }
    EXPECT_EQ(names_first, names_second);
    EXPECT_EQ(first.front().first, "VOClength");
}

// The text fields are filled with no terminator, so the dump must stop at each array's size: 13
// for FileName, 4 for Drive, 14 for each path; maxPath 12 puts all twelve paths into the joined
// Paths line.
TEST_F(StateDumpTest, FullTextFieldsStayInsideTheirArrays)
{
    std::memset(ES.FileName, 'A', sizeof ES.FileName);
    std::memset(ES.Drive, 'B', sizeof ES.Drive);
    ES.maxPath = 12;
    for (auto& path : ES.Paths) std::memset(path, 'C', sizeof path);
    auto fields = Fields();
    EXPECT_EQ(fields["FileName"], std::string(13, 'A'));
    EXPECT_EQ(fields["Drive"], std::string(4, 'B'));
    EXPECT_EQ(fields["Paths[11]"], std::string(14, 'C'));
    std::string directory = std::string(4, 'B') + "\\";
    for (int level = 0; level < 12; ++level) directory += std::string(14, 'C') + "\\";
    EXPECT_EQ(fields["Paths"], directory);
}

// The initial values come from ResetEditState; a negative setting is written with its minus sign,
// and 65000 is expected back unchanged.
TEST_F(StateDumpTest, CommandSettingsAsOwnerAndNameWithTheirSign)
{
    auto fields = Fields();
    const std::pair<const char*, const char*> initial[] = {
        // clang-format off
        {"AendLaut.Vol", "0"},    {"Echo.echo", "300"},     {"Echo.anzahl", "1"},
        {"Robot.Recho", "300"},   {"Robot.Ranzahl", "1"},   {"Hochpass.diff", "5"},
        {"Tiefpass.diff", "0"},   {"EnhHigh.diff", "0"},    {"Rauschfilter.Varia", "4"},
        // clang-format on
    };
    for (const auto& [name, value] : initial) EXPECT_EQ(fields[name], value) << name;
    ES.AendLaut.Vol = -300;
    ES.Echo.echo = 65000;
    fields = Fields();
    EXPECT_EQ(fields["AendLaut.Vol"], "-300");
    EXPECT_EQ(fields["Echo.echo"], "65000");
}

}  // namespace
