/*
 * Builds the text dump of the edit state from a fixed table. Each entry pairs a name with a
 * function that appends that field's line or lines, and DumpEditState walks the table in order.
 * Numbers go out in decimal through PutField overloads chosen by type. Arrays of marks, zoom
 * levels and paths are written one indexed line an element, and buffer addresses become offsets
 * from the start of the edit buffer.
 */
#include "core/state_dump.h"

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "edit/undo.h"
#include "files/current_dir.h"
#include "state/edit_state.h"

namespace {

// Every line is written here: the name, "=", the value and a newline, with no escaping of either
// part.
void Put(std::string& out, const std::string& name, const std::string& value)
{
    out += name;
    out += '=';
    out += value;
    out += '\n';
}

void Put(std::string& out, const std::string& name, uint64_t value) { Put(out, name, std::to_string(value)); }

// Writes two values as "first,second", for example "Auss[2]=100,250".
void PutPair(std::string& out, const std::string& name, uint32_t first, uint32_t second)
{
    Put(out, name, std::to_string(first) + "," + std::to_string(second));
}

// A number in decimal, signed where its field is.
template <std::integral Number>
void PutField(std::string& out, const char* name, Number value)
{
    // Signed fields widen to int64_t so negatives print with their sign; the braces allow only
    // widening conversions, so a field wider than 64 bits would not compile.
    if constexpr (std::is_signed_v<Number>) {
        Put(out, name, std::to_string(int64_t{value}));
    } else {
        Put(out, name, uint64_t{value});
    }
}

// A text field that need not be zero-ended within its array.
template <size_t N>
void PutField(std::string& out, const std::string& name, const char (&text)[N])
{
    // A full char[8] with no zero gives all 8 characters; a shorter text stops at its first zero.
    Put(out, name, std::string(text, strnlen(text, N)));
}

// An address into the edit buffer as its offset, or "none".
void PutField(std::string& out, const char* name, const uint8_t* address)
{
    if (!address || !ES.VOCp) {
        Put(out, name, "none");
        return;
    }
    // With the address 1000 bytes past VOCp, the line reads 1000.
    auto offset = static_cast<int64_t>(reinterpret_cast<uintptr_t>(address) - reinterpret_cast<uintptr_t>(ES.VOCp));
    Put(out, name, std::to_string(offset));
}

// Indexed("Auss", 3) gives "Auss[3]".
std::string Indexed(const char* name, int index) { return std::string(name) + "[" + std::to_string(index) + "]"; }

// One entry of the dump: its name and how it writes its line or lines.
struct Field {
    // The name is passed back to put, so every entry shares one function shape and the macro's
    // lambdas need no capture. ES_FIELD builds the name from the member's spelling, dots included,
    // for example "Echo.echo".
    const char* name;
    void (*put)(std::string& out, const char* name);
};

// A field of the edit state, dumped under the member's own name.
#define ES_FIELD(member)                                                                                               \
    Field                                                                                                              \
    {                                                                                                                  \
#member, [](std::string & out, const char* name) { PutField(out, name, ES.member); }                           \
    }

// Table order is output order; one entry can write several lines or none.
constexpr Field Fields[] = {
    // sample memory
    ES_FIELD(VOClength),
    ES_FIELD(VOClast),
    ES_FIELD(BUFlength),
    ES_FIELD(BUFletzte),
    ES_FIELD(UndoSize),
    {"Undo.steps", [](std::string& out, const char* name) { Put(out, name, UndoStepCount()); }},
    {"Redo.steps", [](std::string& out, const char* name) { Put(out, name, RedoStepCount()); }},
    // marks and view: the zoom levels up to the current one
    ES_FIELD(Auss0),
    ES_FIELD(Auss1),
    ES_FIELD(WhatsMarked),
    {"Auss",
     [](std::string& out, const char* name) {
         // Writes all 12 stored marks, whether used or not.
         for (int i = 0; i < 12; ++i) PutPair(out, Indexed(name, i), ES.Auss[i][0], ES.Auss[i][1]);
     }},
    {"Zoom",
     [](std::string& out, const char* name) {
         // Writes levels 0 up to ZoomNr, capped at 50: ZoomNr 3 gives four lines, Zoom[0] to
         // Zoom[3].
         const int top = std::min<int>(ES.ZoomNr, 50);
         for (int level = 0; level <= top; ++level) {
             PutPair(out, Indexed(name, level), ES.Zoom[0][level], ES.Zoom[1][level]);
         }
     }},
    ES_FIELD(ZoomNr),
    ES_FIELD(ScrollDelta),
    // file dialog: the stored paths, then the directory the host is in
    ES_FIELD(Uses),
    ES_FIELD(Ferste),
    ES_FIELD(Fletzte),
    ES_FIELD(FileName),
    ES_FIELD(LastFile),
    ES_FIELD(Drive),
    {"Paths",
     [](std::string& out, const char* name) {
         // Writes only the first maxPath paths, with the count clamped to 0..12, so a negative
         // count writes none.
         const int paths = std::clamp<int>(ES.maxPath, 0, 12);
         for (int i = 0; i < paths; ++i) PutField(out, Indexed(name, i), ES.Paths[i]);
     }},
    ES_FIELD(maxPath),
    ES_FIELD(SaveHeader),
    ES_FIELD(Changed),
    {"Paths", [](std::string& out, const char* name) { Put(out, name, CurrentDirectory()); }},
    ES_FIELD(Fileliste.Filter),
    // settings
    ES_FIELD(PlaySpeed),
    ES_FIELD(defPlaySpeed),
    ES_FIELD(Stereo),
    ES_FIELD(Repeat),
    ES_FIELD(Ton),
    ES_FIELD(Sek),
    ES_FIELD(DispCurrent),
    ES_FIELD(DispScope),
    ES_FIELD(FullOszi),
    ES_FIELD(Pal),
    // settings of the editing commands, as owner and name
    ES_FIELD(AendLaut.Vol),
    ES_FIELD(Echo.echo),
    ES_FIELD(Echo.anzahl),
    ES_FIELD(Robot.Recho),
    ES_FIELD(Robot.Ranzahl),
    ES_FIELD(Hochpass.diff),
    ES_FIELD(Tiefpass.diff),
    ES_FIELD(EnhHigh.diff),
    ES_FIELD(Rauschfilter.Varia),
    // mixer
    ES_FIELD(MasterVOLl),
    ES_FIELD(MasterVOLr),
    ES_FIELD(VOCVOLl),
    ES_FIELD(VOCVOLr),
    ES_FIELD(LineVOLl),
    ES_FIELD(LineVOLr),
    ES_FIELD(CDVOL),
    ES_FIELD(MicVOL),
    ES_FIELD(ADC),
    ES_FIELD(ADC1),
    ES_FIELD(SETVOL),
    // devices and their ports
    ES_FIELD(INsound),
    ES_FIELD(OUTsound),
    ES_FIELD(InpDMA),
    ES_FIELD(OutDMA),
    ES_FIELD(SB_DMAChannel),
    ES_FIELD(SB_Port),
    ES_FIELD(SB_RESET_Port),
    ES_FIELD(SB_READ_DATA_Port),
    ES_FIELD(SB_WRITE_COMM_Port),
    ES_FIELD(SB_DATA_AVAI_Port),
    ES_FIELD(SB_MIX_REG_Port),
    ES_FIELD(SB_MIX_DATA_Port),
    ES_FIELD(SB_Version),
    ES_FIELD(DAPort),
    ES_FIELD(ADPort),
    ES_FIELD(DMA_PageReg),
    ES_FIELD(DMA_AdrReg),
    ES_FIELD(DMA_CountReg),
    ES_FIELD(DMA_disableVal),
    ES_FIELD(DMA_enableVal),
    ES_FIELD(DMA_rmodeVal),
    ES_FIELD(DMA_wmodeVal),
    // DMA block
    ES_FIELD(Segment),
    ES_FIELD(Point),
    ES_FIELD(DMA_Page),
    ES_FIELD(DMA_BaseLSB),
    ES_FIELD(DMA_BaseMSB),
    ES_FIELD(DMABlockValid),
    // engine fields
    ES_FIELD(DispAnf),
    ES_FIELD(DispEnd),
    ES_FIELD(DispDelta),
    ES_FIELD(DispAdd),
    ES_FIELD(Aussx0),
    ES_FIELD(Aussx1),
    ES_FIELD(ScrLock),
    ES_FIELD(HighSpeedVar),
    ES_FIELD(LowSpeed),
    ES_FIELD(timelow),
    ES_FIELD(timehigh),
    ES_FIELD(ColorCycleVal),
    ES_FIELD(ColorDif),
    ES_FIELD(ColorCounter),
    ES_FIELD(ColorCounterFlag),
    ES_FIELD(Cha1color),
    ES_FIELD(dmahilf),
    ES_FIELD(temphilf),
    ES_FIELD(OldCDisp),
};

#undef ES_FIELD

}  // namespace

void DumpEditState(std::string& out)
{
    // Appends to out without clearing it first.
    for (const Field& field : Fields) field.put(out, field.name);
}
