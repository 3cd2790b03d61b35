// The picture loader: PCX run-length data decoded plane line by plane line
// into display memory, and the files it refuses or reads only in part.
#include <fstream>

#include "tests/ui/screen_fixture.h"
#include "ui/pcx.h"

namespace {

// Each picture file is a 128-byte header followed by the encoded data, written into the test's
// folder so that xload finds it there.
class PcxTest : public ScreenTest {
protected:
    // Writes sondax.00n with the given planes, line length and encoded data.
    void write_picture(const std::vector<uint8_t>& data, uint8_t planes = 4, uint8_t line_bytes = 80, int n = 0)
    {
        // The header is zero apart from three bytes, so the data starts at offset 128. The line
        // length is a single byte, which limits a plane line to 255 bytes.
        std::vector<uint8_t> file(128, 0);
        file[0] = 0x0A;
        file[65] = planes;
        file[66] = line_bytes;
        file.insert(file.end(), data.begin(), data.end());
        write_raw(file, n);
    }
    void write_raw(const std::vector<uint8_t>& bytes, int n = 0)
    {
        // The name is "sondax.00" followed by n, so n = 1 writes sondax.001. A two-digit n would
        // not fit this name.
        std::ofstream out(folder / ("sondax.00" + std::to_string(n)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Encodes count copies of value as run codes: the top two bits are set and the low six bits
    // hold the count, at most 63. For example, 240 becomes 63, 63, 63 and 51, which is four
    // code/value pairs.
    static void run(std::vector<uint8_t>& data, int count, uint8_t value)
    {
        while (count > 0) {
            const int now = std::min(count, 63);
            data.push_back(static_cast<uint8_t>(0xC0 | now));
            data.push_back(value);
            count -= now;
        }
    }
};

TEST_F(PcxTest, ARunFromPlaneThreeContinuesWithPlaneZeroOfTheNextLine)
{
    std::vector<uint8_t> data;
    run(data, 3 * 80, 0x00);  // planes 0-2 of scan line 0
    run(data, 40, 0x00);      // first half of plane 3
    data.push_back(0xC0 | 60);
    data.push_back(0xFF);  // 40 bytes to the end of plane 3, 20 into the next line
    write_picture(data);

    EXPECT_EQ(xload(0), 1);
    EXPECT_EQ(count(0, 0, 319, 0, 0), 320);
    EXPECT_EQ(count(320, 0, 639, 0, 8), 320);
    EXPECT_EQ(count(0, 1, 159, 1, 1), 160);
    EXPECT_EQ(count(160, 1, 639, 1, 0), 480);
    // The loader must put the map mask back to all four planes.
    EXPECT_EQ(vga().map_mask(), 0x0F);
}

TEST_F(PcxTest, FullLinesLandOnTheirScreenRows)
{
    std::vector<uint8_t> data;
    for (int row = 0; row < 3; ++row) {
        // Plane p of row r gets 0xFF when bit p of r+1 is set, so row 0 has colour 1 and row 2 has
        // colour 3 (planes 0 and 1).
        for (int plane = 0; plane < 4; ++plane) run(data, 80, (row + 1) >> plane & 1 ? 0xFF : 0x00);
    }
    write_picture(data);
    ASSERT_EQ(xload(0), 1);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(count(0, row, 639, row, static_cast<uint8_t>(row + 1)), 640);
    EXPECT_EQ(count(0, 3, 639, 479, 0), 640 * 477);
}

TEST_F(PcxTest, AZeroCountRunConsumesItsDataByteAndWritesNothing)
{
    // 0xC0 is a run of zero length, and its value 0x55 is skipped. 0xC2 0xFF then fills plane 0
    // bytes 0 and 1, which gives pixels 0-15 colour 1.
    write_picture({0xC0, 0x55, 0xC2, 0xFF});
    EXPECT_EQ(xload(0), 1);
    EXPECT_EQ(count(0, 0, 15, 0, 1), 16);
    EXPECT_EQ(count_screen(0), 640 * 480 - 16);
}

TEST_F(PcxTest, ARunCodeInTheLastByteWritesNothing)
{
    // 0x0F is below 0xC0, so it is a literal byte that lights pixels 4-7 in plane 0. 0xC5 has no
    // value byte after it.
    write_picture({0x0F, 0xC5});
    EXPECT_EQ(xload(0), 1);
    EXPECT_EQ(count(4, 0, 7, 0, 1), 4);
    EXPECT_EQ(count_screen(0), 640 * 480 - 4);
}

TEST_F(PcxTest, ZeroLineLengthIsUnloadableAndDrawsNothing)
{
    paint(0, 0, 639, 479, 7);
    write_picture({0xC5, 0xFF, 0x00, 0x12}, 4, 0);
    EXPECT_EQ(xload(0), 0);
    EXPECT_EQ(count_screen(7), 640 * 480);
    expect_rest_state();
}

TEST_F(PcxTest, MissingOrShortFiles)
{
    paint(0, 0, 639, 479, 7);
    // A missing file returns 0, but the short files below return 1. The screen stays unchanged in
    // every case.
    EXPECT_EQ(xload(0), 0) << "no file";
    write_raw(std::vector<uint8_t>(100, 0xFF));
    EXPECT_EQ(xload(0), 1) << "shorter than the header";
    write_raw(std::vector<uint8_t>(128, 0xFF));
    EXPECT_EQ(xload(0), 1) << "header only";
    EXPECT_EQ(count_screen(7), 640 * 480);
}

TEST_F(PcxTest, SelectorNamesTheFile)
{
    write_picture({0xC1, 0xFF}, 4, 80, 1);
    // Only sondax.001 exists, so selector 0 finds no file.
    EXPECT_EQ(xload(0), 0);
    EXPECT_EQ(xload(1), 1);
    EXPECT_EQ(count(0, 0, 7, 0, 1), 8);
}

TEST_F(PcxTest, OnlyTheFirst57000BytesAreDrawn)
{
    paint(0, 0, 639, 479, 15);
    // Zero bytes are below 0xC0, so each one is a literal. That is 57000 - 128 = 56872 data bytes.
    write_picture(std::vector<uint8_t>(60000, 0x00));  // literal zero bytes
    EXPECT_EQ(xload(0), 1);
    // 56,872 data bytes: 177 scan lines of 320 bytes, then planes 0 and 1
    // and 72 bytes of plane 2 of line 177.
    EXPECT_EQ(count(0, 0, 639, 176, 0), 640 * 177);
    // Row 177 has planes 0 and 1 cleared over the whole line and plane 2 cleared over 72 bytes
    // (576 pixels). Colour 15 therefore becomes 8 there and 12 in pixels 576-639.
    EXPECT_EQ(count(0, 177, 575, 177, 8), 576);
    EXPECT_EQ(count(576, 177, 639, 177, 12), 64);
    EXPECT_EQ(count(0, 178, 639, 479, 15), 640 * 302);
}

TEST_F(PcxTest, OnePlanePictureDrawsPlaneZeroOnly)
{
    std::vector<uint8_t> data;
    run(data, 80, 0xFF);
    run(data, 80, 0x0F);
    // With one plane, each 80-byte line is plane 0 only. The 0x0F bytes light 4 of every 8 pixels,
    // which gives 320 pixels on row 1.
    write_picture(data, 1);
    ASSERT_EQ(xload(0), 1);
    EXPECT_EQ(count(0, 0, 639, 0, 1), 640);
    EXPECT_EQ(count(0, 1, 639, 1, 1), 320);
}

}  // namespace
