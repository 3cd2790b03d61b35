#include "tools/make_panel_pcx.h"

namespace {

constexpr int BytesPerPlaneLine = machine::Vga::BytesPerRow;

void put16(std::vector<uint8_t>& out, size_t at, int value)
{
    out[at] = static_cast<uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

// The 128-byte header: version 5, RLE, 1 bit per pixel, 4 planes of 80 bytes,
// and the 16 colours as the mode set leaves them.
std::vector<uint8_t> pcx_header(const machine::Vga& vga)
{
    std::vector<uint8_t> h(128, 0);
    h[0] = 0x0A;  // ZSoft
    h[1] = 5;     // version 3.0 with palette
    h[2] = 1;     // run-length coding
    h[3] = 1;     // bits per pixel a plane
    put16(h, 8, machine::ScreenWidth - 1);
    put16(h, 10, machine::ScreenHeight - 1);
    put16(h, 12, 96);
    put16(h, 14, 96);
    for (int c = 0; c < 16; ++c) {
        const auto rgb = vga.dac(vga.attribute(static_cast<uint8_t>(c)));
        for (int k = 0; k < 3; ++k) h[16 + 3 * c + k] = static_cast<uint8_t>((rgb[k] * 255 + 31) / 63);
    }
    h[65] = 4;
    put16(h, 66, BytesPerPlaneLine);
    put16(h, 68, 1);  // colour palette
    put16(h, 70, machine::ScreenWidth);
    put16(h, 72, machine::ScreenHeight);
    return h;
}

// One plane line: runs of up to 63 equal bytes, and a lone byte below C0h as
// itself. Runs never cross plane lines, as readers expect.
void encode_plane_line(const uint8_t* line_bytes, std::vector<uint8_t>& out)
{
    int i = 0;
    while (i < BytesPerPlaneLine) {
        int run = 1;
        while (i + run < BytesPerPlaneLine && run < 63 && line_bytes[i + run] == line_bytes[i]) ++run;
        if (run > 1 || line_bytes[i] >= 0xC0) out.push_back(static_cast<uint8_t>(0xC0 | run));
        out.push_back(line_bytes[i]);
        i += run;
    }
}

}  // namespace

std::vector<uint8_t> encode_pcx(const machine::Vga& vga)
{
    std::vector<uint8_t> out = pcx_header(vga);
    for (int y = 0; y < machine::ScreenHeight; ++y) {
        for (int k = 0; k < 4; ++k) encode_plane_line(vga.plane(k) + y * BytesPerPlaneLine, out);
    }
    return out;
}
