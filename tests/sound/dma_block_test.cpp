// The DMA channel registers and the DMA block named by SONDAX##.$$$.
#include "sound/dma_block.h"
#include "tests/core/core_fixture.h"

namespace {

// Each test starts a fresh machine with no sound card; the loader's DMA block file in its start
// directory is what the last test reads.
class DmaBlockTest : public CoreTest {
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        StartMachine(machine::CardModel::None);
    }
};

TEST_F(DmaBlockTest, ChannelRegisters)
{
    struct {
        uint8_t channel;
        uint32_t page, address, count;
    } cases[] = {{0, 0x87, 0x00, 0x01}, {1, 0x83, 0x02, 0x03}, {3, 0x82, 0x06, 0x07}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.channel));
        ASSERT_TRUE(SetDmaChannel(c.channel));
        EXPECT_EQ(ES.DMA_PageReg, c.page);
        EXPECT_EQ(ES.DMA_AdrReg, c.address);
        EXPECT_EQ(ES.DMA_CountReg, c.count);
        EXPECT_EQ(ES.DMA_disableVal, c.channel + 4u);
        EXPECT_EQ(ES.DMA_enableVal, c.channel);
        EXPECT_EQ(ES.DMA_rmodeVal, c.channel + 0x48u);
        EXPECT_EQ(ES.DMA_wmodeVal, c.channel + 0x44u);
    }
    // Only channels 0, 1 and 3 are accepted.
    EXPECT_FALSE(SetDmaChannel(2));
    EXPECT_FALSE(SetDmaChannel(4));
}

TEST_F(DmaBlockTest, BlockFromTheLoadersFile)
{
    // The file holds a little-endian segment. For 0x1234 the address is 0x12340: page 0x01, base
    // 0x2340. A 64000-byte block from 0x10600 ends exactly at 0x20000, but one from 0x10610
    // crosses it.
    struct {
        std::string bytes;
        uint8_t valid;
        uint32_t segment;
        uint8_t page, msb, lsb;
    } cases[] = {
        {std::string("\x00\x90", 2), 1, 0x9000, 0x09, 0x00, 0x00},
        {"\x34\x12", 0, 0x1234, 0x01, 0x23, 0x40},  // would cross a 64 KB page
        {"\x60\x10", 1, 0x1060, 0x01, 0x06, 0x00},  // ends exactly at the page end
        {"\x61\x10", 0, 0x1061, 0x01, 0x06, 0x10},
        {std::string("\x00\x00", 2), 0, 0, 0, 0, 0},                    // over the BIOS data area
        {std::string("\x00\x90\x55", 3), 1, 0x9000, 0x09, 0x00, 0x00},  // extra bytes are ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        // Clears the previous case's fields so each case is checked on its own.
        ResetEditState();
        WriteFile(DmaBlockFileName, c.bytes);
        DMABlockinfo();
        EXPECT_EQ(ES.DMABlockValid, c.valid);
        EXPECT_EQ(ES.Segment, c.segment);
        EXPECT_EQ(ES.DMA_Page, c.page);
        EXPECT_EQ(ES.DMA_BaseMSB, c.msb);
        EXPECT_EQ(ES.DMA_BaseLSB, c.lsb);
        // Point is the segment's address inside the low-memory window.
        EXPECT_EQ(ES.Point, platform::LowMemoryWindowBase + c.segment * 16);
    }
}

TEST_F(DmaBlockTest, MissingOrShortFileGivesNoBlock)
{
    for (const char* bytes : {"", "\x12"}) {
        ResetEditState();
        WriteFile(DmaBlockFileName, bytes);
        DMABlockinfo();
        EXPECT_EQ(ES.DMABlockValid, 0);
        EXPECT_EQ(ES.Segment, 0u);
    }
    std::filesystem::remove(dir_ / DmaBlockFileName);
    // Set first so the test shows that a missing file clears the flag.
    ES.DMABlockValid = 1;
    DMABlockinfo();
    EXPECT_EQ(ES.DMABlockValid, 0);
}

TEST_F(DmaBlockTest, TheMachinesLoaderLeavesAUsableBlock)
{
    // No file is written here, so this reads the one the loader left.
    DMABlockinfo();
    EXPECT_EQ(ES.DMABlockValid, 1);
}

}  // namespace
