// The command table: its menu rows, and the keys the main loop runs through it.
#include <set>

#include "core/command_keys.h"
#include "core/command_table.h"
#include "core/main_loop.h"
#include "core/state_dump.h"
#include "tests/edit/dialog_fixture.h"

namespace edit_test {
namespace {

TEST(CommandTable, MenuRowsAreNumberedFromOneWithoutGapsAndKeysAreUnique)
{
    std::set<uint32_t> keys;
    int effects = 0, tools = 0;
    for (const Command& c : CommandTable()) {
        SCOPED_TRACE(c.label);
        if (c.menu == Menu::Effects) {
            EXPECT_EQ(c.row, ++effects);
        }
        if (c.menu == Menu::Tools) {
            EXPECT_EQ(c.row, ++tools);
        }
        for (const auto* list : {&c.areaKeys, &c.allKeys}) {
            for (uint32_t k : *list) {
                if (k) {
                    EXPECT_TRUE(keys.insert(k).second) << k;
                }
            }
        }
    }
    EXPECT_EQ(effects, 14);
    EXPECT_EQ(tools, 13);
}

using CommandKeyTest = DialogFixture;

TEST_F(CommandKeyTest, KeysOfCommandsStillToComeChangeNothing)
{
    std::string before;
    DumpEditState(before);
    for (const Command& c : CommandTable()) {
        if (c.run) continue;
        for (const auto* keys : {&c.areaKeys, &c.allKeys}) {
            for (uint32_t k : *keys) {
                if (!k) continue;
                SCOPED_TRACE(std::string(c.label) + " key " + std::to_string(k));
                EXPECT_TRUE(RunCommandKey(k));
                RunKey(k);
                std::string after;
                DumpEditState(after);
                EXPECT_EQ(after, before);
            }
        }
    }
}

// In stereo F11, F12 and their shifted keys belong to greyed commands: they
// are taken as command keys and change nothing, as the greyed rows.
TEST_F(CommandKeyTest, KeysOfGreyedCommandsChangeNothing)
{
    Done();  // a scope dialog would fail the test
    for (const uint8_t stereo : {0, 1}) {
        ES.Stereo = stereo;
        std::string before;
        DumpEditState(before);
        for (const Command& c : CommandTable()) {
            if (Available(c)) continue;
            for (const auto* keys : {&c.areaKeys, &c.allKeys}) {
                for (uint32_t k : *keys) {
                    if (!k) continue;
                    SCOPED_TRACE(std::string(c.label) + " key " + std::to_string(k));
                    EXPECT_TRUE(RunCommandKey(k));
                    std::string after;
                    DumpEditState(after);
                    EXPECT_EQ(after, before);
                }
            }
        }
    }
}

TEST_F(CommandKeyTest, OtherKeysAreLeftToTheMainLoop)
{
    for (uint32_t k : {uint32_t{'s'}, uint32_t{'x'}, uint32_t{' '}, uint32_t{0x0D}, uint32_t{0x14B}, uint32_t{0}})
        EXPECT_FALSE(RunCommandKey(k)) << k;
}

}  // namespace
}  // namespace edit_test
