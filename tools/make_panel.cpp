// Draws the control panel picture sondax.000 with the editor's own drawing
// layer and BIOS font on an emulated VGA, and writes it as a PCX file
// (make_panel_pcx.h).
//
//   make_panel OUTPUT [--preview FILE.ppm]
//
// --preview also loads OUTPUT the way the editor does, draws the parameter
// box and the sliders over it and writes the screen as a PPM picture; the
// documentation's docs/panel.png is that preview converted to PNG
// (convert FILE.ppm -strip docs/panel.png).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "machine/frame.h"
#include "machine/machine.h"
#include "machine/vga.h"
#include "state/edit_state.h"
#include "tools/make_panel_pcx.h"
#include "ui/panel.h"
#include "ui/pcx.h"
#include "ui/text.h"
#include "ui/vga_draw.h"
#include "ui/widgets.h"

namespace {

namespace fs = std::filesystem;

// Panel colours. 2 and 6 are set to white at start-up and pulse red while
// sound plays (2) or records (6).
constexpr uint8_t Black = 0;
constexpr uint8_t PlayLamp = 2;
constexpr uint8_t RecordLamp = 6;
constexpr uint8_t Face = 7;
constexpr uint8_t Shadow = 8;
constexpr uint8_t Light = 15;

using machine::ScreenHeight;
using machine::ScreenWidth;
constexpr int PanelTop = 256;  // rows above belong to the waveform view

// ---------------------------------------------------------------- machine

// A headless machine in graphics mode, installed as the editor's PC.
struct Screen {
    fs::path scratch;
    machine::Machine machine;

    static machine::Options options_for(const fs::path& scratch, const fs::path& drive_c)
    {
        machine::Options options;
        options.virtual_time = true;
        options.card = machine::CardModel::None;
        options.start_directory = scratch.string();
        options.drives[2] = drive_c.string();
        options.console = [](const std::string&) {};
        return options;
    }

    Screen(const fs::path& scratch_dir, const fs::path& drive_c)
        : scratch(scratch_dir),
          machine(options_for(scratch_dir, drive_c), nullptr, nullptr)
    {
        platform::install(&machine);
        GraphMode(0x12);
    }
    ~Screen() { platform::install(nullptr); }
};

fs::path make_scratch_directory()
{
    fs::path dir = fs::temp_directory_path() / ("make_panel." + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

// ---------------------------------------------------------------- shapes

void fill_rect(int x1, int y1, int x2, int y2, uint8_t c)
{
    for (int y = y1; y <= y2; ++y) line(x1, y, x2, y, c);
}

// A raised button whose face is exactly [x1, x2] x [y1, y2]: two rows of
// light on the top and left, shadow inside a black line on the bottom and
// right, so that neighbouring faces stay apart.
void raised_frame(int x1, int y1, int x2, int y2, int bevel)
{
    for (int k = 0; k < bevel; ++k) {
        line(x1, y1 + k, x2 - 1 - k, y1 + k, Light);
        line(x1 + k, y1, x1 + k, y2 - 1 - k, Light);
    }
    for (int k = 1; k < bevel; ++k) {
        line(x1 + k, y2 - k, x2 - k, y2 - k, Shadow);
        line(x2 - k, y1 + k, x2 - k, y2 - k, Shadow);
    }
    line(x1, y2, x2, y2, Black);
    line(x2, y1, x2, y2, Black);
}

// A sunken well around a slider: shadow above and left, light below and right.
void sunken_frame(int x1, int y1, int x2, int y2)
{
    line(x1, y1, x2, y1, Shadow);
    line(x1, y1, x1, y2, Shadow);
    line(x1 + 1, y2, x2, y2, Light);
    line(x2, y1 + 1, x2, y2, Light);
}

// ---------------------------------------------------------------- lettering

// Ink pixels of a text: x from its leftmost ink, y from the top of its cell.
struct Ink {
    std::vector<std::pair<int, int>> points;
    int width = 0;
    int height = 0;

    // Moves the ink to the left edge; rows keep their place in the cell, so
    // that labels of one row share a baseline.
    void align_left()
    {
        int min_x = 1 << 20, max_x = -1;
        for (auto [x, y] : points) min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        for (auto& point : points) point.first -= min_x;
        width = max_x - min_x + 1;
    }
};

// The BIOS 8 x 16 font: the text is written with teletype into text row 0,
// which belongs to the waveform area and is cleared at the end, and its ink
// is read back from the screen.
Ink bios_ink(machine::Machine& machine, const std::string& text)
{
    constexpr uint8_t Marker = 15;
    teletype(text.c_str(), 0, 0, Marker);
    Ink ink;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8 * static_cast<int>(text.size()); ++x) {
            if (machine.vga().pixel(x, y) == Marker) ink.points.emplace_back(x, y);
        }
    }
    ink.align_left();
    ink.height = 16;
    return ink;
}

// A 5 x 7 face for the slider labels, which have only eleven rows between
// the button row and the slider tops and 36 pixels from slider to slider.
struct SmallGlyph {
    char ch;
    uint8_t rows[7];  // bit 4 leftmost
};
constexpr SmallGlyph SmallFont[] = {
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}}, {'a', {0x00, 0x00, 0x0E, 0x01, 0x0F, 0x11, 0x0F}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}}, {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}},
    {'i', {0x04, 0x00, 0x0C, 0x04, 0x04, 0x04, 0x0E}}, {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}}, {'t', {0x08, 0x08, 0x1C, 0x08, 0x08, 0x09, 0x06}},
};

Ink small_ink(const std::string& text)
{
    Ink ink;
    int left = 0;
    for (char ch : text) {
        for (const SmallGlyph& glyph : SmallFont) {
            if (glyph.ch != ch) continue;
            for (int y = 0; y < 7; ++y) {
                for (int x = 0; x < 5; ++x) {
                    if (glyph.rows[y] & (0x10 >> x)) ink.points.emplace_back(left + x, y);
                }
            }
        }
        left += 6;
    }
    ink.width = left - 1;
    ink.height = 7;
    return ink;
}

void put_ink(const Ink& ink, int left, int top, uint8_t c)
{
    for (auto [x, y] : ink.points) draw(left + x, top + y, c);
}

void put_ink_centred(const Ink& ink, int centre_x, int centre_y, uint8_t c)
{
    put_ink(ink, centre_x - ink.width / 2, centre_y - ink.height / 2, c);
}

// ---------------------------------------------------------------- the panel

struct Button {
    int x1, y1, x2, y2;
    const char* label;
};

// The click regions of the main loop, bounds inclusive.
constexpr Button Buttons[] = {
    // clang-format off
    {0, 259, 119, 310, "Setup"},     {120, 259, 181, 310, "Help"},
    {182, 259, 231, 310, "<<"},      {232, 259, 343, 310, "Zoom In"},
    {344, 259, 456, 310, "Zoom Out"}, {457, 259, 509, 310, ">>"},
    {510, 259, 639, 310, "Sound"},
    {0, 311, 119, 360, "Load"},      {120, 311, 231, 360, "Effects"},
    {232, 311, 343, 360, "Speed +"}, {344, 311, 457, 360, "Speed -"},
    {458, 311, 547, 360, "Tools"},   {548, 311, 639, 360, "Monitor"},
    // clang-format on
    {0, 361, 119, 405, "Save"},
    {0, 406, 119, 450, "Quit"},
};
constexpr Button PlayButton = {120, 361, 289, 405, "Play"};
constexpr Button RecordButton = {120, 406, 289, 450, "Record"};
constexpr int ButtonBevel = 2;

// Stored-mark slots: rows 461-479, slot k from x = 12 + 38 k; the last one
// ends where the slider region begins.
constexpr int MarkTop = 461, MarkBottom = 479, MarkLeft = 12, MarkPitch = 38, MarkCount = 12;
constexpr int LastMarkRight = 455;

struct Slider {
    int x;
    int width;
    const char* label;
};
constexpr Slider Sliders[] = {
    {MasterSliderX, StereoSliderWidth, "Master"}, {LineSliderX, StereoSliderWidth, "Line"},
    {VoiceSliderX, StereoSliderWidth, "Voice"},   {CdSliderX, MonoSliderWidth, "CD"},
    {MicSliderX, MonoSliderWidth, "Mic"},
};

void labelled_button(machine::Machine& m, const Button& b)
{
    raised_frame(b.x1, b.y1, b.x2, b.y2, ButtonBevel);
    put_ink_centred(bios_ink(m, b.label), (b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2, Black);
}

// A lamp: a filled shape in colour c inside a black rim, drawn row by row
// from a half-width function of the row offset.
template <typename HalfWidth>
void lamp(int left, int centre_y, int radius, uint8_t c, HalfWidth half_width)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        const auto [from, to] = half_width(dy, radius);
        if (from <= to) line(left + from, centre_y + dy, left + to, centre_y + dy, Black);
    }
    for (int dy = -radius + 2; dy <= radius - 2; ++dy) {
        const auto [from, to] = half_width(dy, radius - 2);
        if (from <= to) line(left + 2 + from, centre_y + dy, left + 2 + to, centre_y + dy, c);
    }
}

std::pair<int, int> triangle_row(int dy, int radius)
{
    return {0, (radius - std::abs(dy)) * 2 * radius / (radius + 1)};
}

std::pair<int, int> disc_row(int dy, int radius)
{
    const int half = static_cast<int>(std::sqrt(radius * radius + radius - dy * dy));
    return {radius - half, radius + half};
}

// Play and Record carry a lamp in the pulsing colour beside their label.
template <typename HalfWidth>
void lamp_button(machine::Machine& m, const Button& b, uint8_t c, HalfWidth shape)
{
    constexpr int Radius = 8, Gap = 10;
    raised_frame(b.x1, b.y1, b.x2, b.y2, ButtonBevel);
    const Ink text = bios_ink(m, b.label);
    const int total = 2 * Radius + 1 + Gap + text.width;
    const int left = (b.x1 + b.x2) / 2 - total / 2;
    const int centre_y = (b.y1 + b.y2) / 2;
    lamp(left, centre_y, Radius, c, shape);
    put_ink(text, left + 2 * Radius + 1 + Gap, centre_y - text.height / 2, Black);
}

void mark_slots(machine::Machine& m)
{
    for (int k = 0; k < MarkCount; ++k) {
        const int x1 = MarkLeft + MarkPitch * k;
        const int x2 = k == MarkCount - 1 ? LastMarkRight : x1 + MarkPitch - 1;
        raised_frame(x1, MarkTop, x2, MarkBottom, 1);
        const Ink number = bios_ink(m, std::to_string(k + 1));
        put_ink_centred(number, (x1 + x2) / 2, (MarkTop + MarkBottom) / 2, Black);
    }
}

// Dark slider wells under the frames the program draws (their interior must
// be colour 0: erasing a knob paints 0), each with its label above it.
void slider_wells()
{
    constexpr int LabelTop = 363;
    for (const Slider& s : Sliders) {
        fill_rect(s.x, SliderTop - 1, s.x + s.width - 1, SliderTop + SliderHeight, Black);
        sunken_frame(s.x - 1, SliderTop - 2, s.x + s.width, SliderTop + SliderHeight + 1);
        const Ink text = small_ink(s.label);
        put_ink(text, s.x + s.width / 2 - text.width / 2, LabelTop, Black);
    }
}

void draw_panel(machine::Machine& m)
{
    fill_rect(0, PanelTop, ScreenWidth - 1, ScreenHeight - 1, Face);
    fill_rect(0, PanelTop, ScreenWidth - 1, 258, Shadow);  // ledge under the waveform
    for (const Button& b : Buttons) labelled_button(m, b);
    lamp_button(m, PlayButton, PlayLamp, triangle_row);
    lamp_button(m, RecordButton, RecordLamp, disc_row);
    mark_slots(m);
    // The parameter box is painted by the program: its interior fill adds
    // colour bits, so the picture leaves it black.
    fill_rect(ParaBoxX1, ParaBoxY1 + 1, ParaBoxX2, ParaBoxY2, Black);
    slider_wells();
    GraphLoesch(0);
}

// ---------------------------------------------------------------- files

bool write_file(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

// ---------------------------------------------------------------- preview

// The first screen as the program builds it: the picture, the parameter box
// and sliders with a few values, colours 2 and 6 white.
bool write_preview(machine::Machine& m, const fs::path& path)
{
    if (!xload(0)) return false;
    std::snprintf(ES.FileName, sizeof ES.FileName, "%s", "DEMO.VOC");
    ES.PlaySpeed = 22050;
    ES.Auss0 = 44100;
    ES.Auss1 = 154350;
    ES.LineVOLl = ES.LineVOLr = 9;
    ES.CDVOL = 0;
    PARAdisp();
    SetColor(2, 255, 255, 255);
    SetColor(20, 255, 255, 255);
    machine::Frame frame;
    m.capture_frame(frame);
    std::vector<uint32_t> rgb(ScreenWidth * ScreenHeight);
    machine::frame_to_rgb(frame, rgb.data());
    std::vector<uint8_t> ppm;
    const std::string head = "P6\n640 480\n255\n";
    ppm.assign(head.begin(), head.end());
    for (uint32_t p : rgb) {
        ppm.push_back(static_cast<uint8_t>(p >> 16));
        ppm.push_back(static_cast<uint8_t>(p >> 8));
        ppm.push_back(static_cast<uint8_t>(p));
    }
    return write_file(path, ppm);
}

int run(const fs::path& output, const fs::path& preview)
{
    const fs::path scratch = make_scratch_directory();
    int status = 0;
    {
        Screen screen(scratch, scratch);
        draw_panel(screen.machine);
        const std::vector<uint8_t> pcx = encode_pcx(screen.machine.vga());
        if (!write_file(output, pcx)) {
            std::fprintf(stderr, "make_panel: cannot write %s\n", output.string().c_str());
            status = 1;
        }
    }
    if (status == 0 && !preview.empty()) {
        const fs::path picture = scratch / "sondax.000";
        fs::copy_file(output, picture, fs::copy_options::overwrite_existing);
        Screen screen(scratch, scratch);
        if (!write_preview(screen.machine, preview)) {
            std::fprintf(stderr, "make_panel: cannot write the preview %s\n", preview.string().c_str());
            status = 1;
        }
    }
    fs::remove_all(scratch);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
        std::fprintf(stderr, "usage: make_panel OUTPUT [--preview FILE.ppm]\n");
        return 2;
    }
    try {
        return run(argv[1], argc == 4 ? argv[3] : "");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_panel: %s\n", e.what());
        return 1;
    }
}
