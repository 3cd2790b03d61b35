/*
 * Builds the starting inputs for the fuzz targets: PCX pictures, settings files, listings with
 * description text, scripts and DOS path triples. Each seed set aims at edge cases of its reader,
 * such as zero sizes, overflowing numbers, cut-off data and links out of the drive tree. The
 * shipped settings file and the docs/shots scripts are read from the source tree.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/seeds.h"

namespace {

namespace fs = std::filesystem;

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A planar PCX header: planes and bytes per plane line, the rest zero.
Bytes PcxHeader(uint8_t planes, uint16_t line_bytes)
{
    // Byte 0 is the PCX maker mark, then come version 5, run-length encoding and 1 bit per pixel;
    // the plane count sits at 65 and the bytes per plane line at 66 and 67, low byte first.
    Bytes out(128, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 1;
    out[65] = planes;
    out[66] = static_cast<uint8_t>(line_bytes);
    out[67] = static_cast<uint8_t>(line_bytes >> 8);
    return out;
}

Bytes Pcx(uint8_t planes, uint16_t line_bytes, const Bytes& data)
{
    Bytes out = PcxHeader(planes, line_bytes);
    Append(out, data);
    return out;
}

}  // namespace

std::vector<Bytes> PictureSeeds()
{
    Bytes runs;
    // Each pair is a run code, with the top two bits set and a count of 0 to 63, then the byte to
    // repeat; a count of 0 comes up every 64 pairs.
    for (int i = 0; i < 200; ++i) Append(runs, {static_cast<uint8_t>(0xC0 + i % 64), static_cast<uint8_t>(i)});
    // Zero planes and zero line bytes test the size arithmetic, and the header alone tests an
    // empty body.
    return {
        Pcx(4, 80, runs),     Pcx(4, 80, Ramp(600, 3)),  // literal bytes and run codes mixed
        Pcx(1, 1, Ramp(300)), Pcx(0, 7, runs),
        Pcx(4, 0, runs),      Pcx(4, 80, {0xC5}),  // a run code without its data byte
        PcxHeader(4, 80),     Bytes(57100, 0xC1),
    };
}

std::vector<Bytes> SettingsSeeds()
{
    const std::string shipped = SONDAX_SOURCE_DIR "/assets/SONDAX.INI";
    return {
        ReadFile(shipped),
        Text("EditSize=1000\nBufferSize=10\nDrive=a:\nINSoundCard=none\nOUTSoundCard=none\n"),
        Text("EditSize=4294967295\nBufferSize=-1\nDrive=\n"),
        Text("EditSize=99999999999999999999999\nBufferSize=0x10\n"),
        Text("EditSize=1\nBufferSize=1\nSampleRate=-5\nPalette=9999999999\nDrive=verylongdrive\n"
             "INSoundCard=A/D\nOUTSoundCard=D/A\nINPortAdress=zz\nSB-DMAChannel=300\nOUTPortAdress=ffffffffff\n"),
        Text("EditSize=5\nBufferSize=5\nDrive=c:\nINSoundCard=SoundBlasterProSoundBlasterProSoundBlasterPro\n"
             "OUTSoundCard=\nSB-DMAChannel=-1\n"),
        Text("EditSize="),
        Bytes(),
    };
}

std::vector<Bytes> DescriptionSeeds()
{
    Bytes listing;
    // Attribute bytes 0x10, 0x20 and 0x01 are the DOS directory, archive and read-only bits; the
    // literals split after \x20 because A and B are hex digits the escape would swallow.
    for (const char* entry : {"\x10SOUNDS", "\x10..",
                              "\x20"
                              "A.VOC",
                              "\x20"
                              "B.VOC",
                              "\x01READ.VOC", "\x20X._OC", "\x20NODOT", "\x20TOOLONGNAMEOFAFILE.VOC"}) {
        AppendText(listing, entry);
        listing.push_back('/');
    }
    // The last slash becomes the zero that ends the header, so this seed has no description
    // content.
    listing.back() = 0;
    Bytes with_controls = listing;
    Append(with_controls, {'a', 0, '\n', '\r', 0x1B, 0x07, 0x08, 0xFF, 0x81, 'z'});
    Bytes described = listing;
    AppendText(described, "Schlagzeug, gerade Achtel, 120 BPM und etwas mehr Text");
    return {described, with_controls, listing, Bytes(500, '/'),
            Text("\x20"
                 "A.VOC")};
}

std::vector<Bytes> ScriptSeeds()
{
    std::vector<Bytes> seeds = {
        Text("key x\nkey ctrl+alt+shift+F10 &\ntype  two  words \nmove 10 20\ndown right\nup middle &\n"
             "click 639 479 both # comment\nctrl down\nctrl up\nscroll-lock\nwait 250\nsync\n"
             "screenshot a.png\ndump s.txt\ndump-buffer b.bin\ndump-clip c.bin\r\n"),
        Text("type \xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\nkey \xc3\x84\nwait 86400000\nclick -1 99999\n"),
        Text("drop /tmp/my sounds/Take #2.wav\ndrop a.voc &\ndrop\n"),
    };
    for (const fs::directory_entry& file : fs::directory_iterator(SONDAX_SOURCE_DIR "/docs/shots"))
        if (file.path().extension() == ".script") seeds.push_back(ReadFile(file.path()));
    return seeds;
}

std::vector<Bytes> DosPathSeeds()
{
    using namespace std::string_literals;
    // The parts are a name, a pattern and a short-name list; the s suffix keeps the embedded zero
    // bytes in the strings.
    return {
        Text("C:\\SOUNDS\\B.WAV\0*.*\0long file name.wav/A.VOC/Mixed.Case.Txt"s),
        Text("c:\\in\\..\\..\\..\\c2\\SECRET.VOC\0C:\\IN\\*.WAV\0a/A/b.c.d/.hidden"s),
        Text("C:\\OUT\\secret.voc\0C:\\OUT\\*\0"s),
        Text("C:\\ESCAPE.VOC\0C:\\*.VOC\0escape.voc/dangling"s),
        Text("c:/prefix/SECRET.VOC\0c:prefix\\*.*\0"s),
        Text("E:\\..\\A.VOC\0E:*.*\0deep/DEEP"s),
        Text("D:D.VOC\0H:\\*.*\0"s),
        Text("c:\\LONGFI~1.WAV\0????????.???\0LONGFI~1.WAV/long file name.wav"s),
        Text("C:\\dangling\0C:\\SOUNDS\\deep\\..\\*\0"s),
        Text("Z:\\A.VOC\0A:\\*.*\0"s),
    };
}
