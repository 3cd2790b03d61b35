#include "core/state_dump.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "edit/undo.h"
#include "files/current_dir.h"
#include "state/edit_state.h"

namespace {

void Put(std::string& out, const std::string& name, const std::string& value)
{
    out += name;
    out += '=';
    out += value;
    out += '\n';
}

void Put(std::string& out, const std::string& name, uint64_t value) { Put(out, name, std::to_string(value)); }

void PutPair(std::string& out, const std::string& name, uint32_t first, uint32_t second)
{
    Put(out, name, std::to_string(first) + "," + std::to_string(second));
}

// A text field that need not be zero-ended within its array.
template <size_t N>
void PutText(std::string& out, const std::string& name, const char (&text)[N])
{
    Put(out, name, std::string(text, strnlen(text, N)));
}

// An address into the edit buffer as its offset, or "none".
void PutAddress(std::string& out, const char* name, const uint8_t* address)
{
    if (!address || !ES.VOCp) {
        Put(out, name, "none");
        return;
    }
    auto offset = static_cast<int64_t>(reinterpret_cast<uintptr_t>(address) -
                                       reinterpret_cast<uintptr_t>(ES.VOCp));
    Put(out, name, std::to_string(offset));
}

std::string Indexed(const char* name, int index) { return std::string(name) + "[" + std::to_string(index) + "]"; }

void DumpSampleMemory(std::string& out)
{
    Put(out, "VOClength", ES.VOClength);
    Put(out, "VOClast", ES.VOClast);
    Put(out, "BUFlength", ES.BUFlength);
    Put(out, "BUFletzte", ES.BUFletzte);
    Put(out, "UndoSize", ES.UndoSize);
    Put(out, "Undo.steps", UndoStepCount());
    Put(out, "Redo.steps", RedoStepCount());
}

void DumpMarksAndView(std::string& out)
{
    Put(out, "Auss0", ES.Auss0);
    Put(out, "Auss1", ES.Auss1);
    Put(out, "WhatsMarked", ES.WhatsMarked);
    for (int i = 0; i < 12; ++i) PutPair(out, Indexed("Auss", i), ES.Auss[i][0], ES.Auss[i][1]);
    const int top = std::min<int>(ES.ZoomNr, 50);
    for (int level = 0; level <= top; ++level) {
        PutPair(out, Indexed("Zoom", level), ES.Zoom[0][level], ES.Zoom[1][level]);
    }
    Put(out, "ZoomNr", ES.ZoomNr);
    Put(out, "ScrollDelta", ES.ScrollDelta);
}

void DumpFileDialog(std::string& out)
{
    Put(out, "Uses", ES.Uses);
    Put(out, "Ferste", ES.Ferste);
    Put(out, "Fletzte", ES.Fletzte);
    PutText(out, "FileName", ES.FileName);
    PutText(out, "LastFile", ES.LastFile);
    PutText(out, "Drive", ES.Drive);
    const int paths = std::clamp<int>(ES.maxPath, 0, 12);
    for (int i = 0; i < paths; ++i) PutText(out, Indexed("Paths", i), ES.Paths[i]);
    Put(out, "maxPath", std::to_string(ES.maxPath));
    Put(out, "SaveHeader", ES.SaveHeader);
    Put(out, "Paths", CurrentDirectory());
    Put(out, "Fileliste.Filter", ES.Fileliste.Filter);
}

void DumpSettings(std::string& out)
{
    Put(out, "PlaySpeed", ES.PlaySpeed);
    Put(out, "defPlaySpeed", ES.defPlaySpeed);
    Put(out, "Stereo", ES.Stereo);
    Put(out, "Repeat", ES.Repeat);
    Put(out, "Ton", ES.Ton);
    Put(out, "Sek", ES.Sek);
    Put(out, "DispCurrent", ES.DispCurrent);
    Put(out, "DispScope", ES.DispScope);
    Put(out, "FullOszi", ES.FullOszi);
    Put(out, "Pal", ES.Pal);
}

// Settings of the editing commands, as owner and name; some are signed.
void DumpCommandSettings(std::string& out)
{
    const auto put = [&out](const char* name, int value) { Put(out, name, std::to_string(value)); };
    put("AendLaut.Vol", ES.AendLaut.Vol);
    put("Echo.echo", ES.Echo.echo);
    put("Echo.anzahl", ES.Echo.anzahl);
    put("Robot.Recho", ES.Robot.Recho);
    put("Robot.Ranzahl", ES.Robot.Ranzahl);
    put("Hochpass.diff", ES.Hochpass.diff);
    put("Tiefpass.diff", ES.Tiefpass.diff);
    put("EnhHigh.diff", ES.EnhHigh.diff);
    put("Rauschfilter.Varia", ES.Rauschfilter.Varia);
}

void DumpMixer(std::string& out)
{
    Put(out, "MasterVOLl", ES.MasterVOLl);
    Put(out, "MasterVOLr", ES.MasterVOLr);
    Put(out, "VOCVOLl", ES.VOCVOLl);
    Put(out, "VOCVOLr", ES.VOCVOLr);
    Put(out, "LineVOLl", ES.LineVOLl);
    Put(out, "LineVOLr", ES.LineVOLr);
    Put(out, "CDVOL", ES.CDVOL);
    Put(out, "MicVOL", ES.MicVOL);
    Put(out, "ADC", ES.ADC);
    Put(out, "ADC1", ES.ADC1);
    Put(out, "SETVOL", ES.SETVOL);
}

void DumpDevices(std::string& out)
{
    Put(out, "INsound", ES.INsound);
    Put(out, "OUTsound", ES.OUTsound);
    Put(out, "InpDMA", ES.InpDMA);
    Put(out, "OutDMA", ES.OutDMA);
    Put(out, "SB_DMAChannel", ES.SB_DMAChannel);
    Put(out, "SB_Port", ES.SB_Port);
    Put(out, "SB_RESET_Port", ES.SB_RESET_Port);
    Put(out, "SB_READ_DATA_Port", ES.SB_READ_DATA_Port);
    Put(out, "SB_WRITE_COMM_Port", ES.SB_WRITE_COMM_Port);
    Put(out, "SB_DATA_AVAI_Port", ES.SB_DATA_AVAI_Port);
    Put(out, "SB_MIX_REG_Port", ES.SB_MIX_REG_Port);
    Put(out, "SB_MIX_DATA_Port", ES.SB_MIX_DATA_Port);
    Put(out, "SB_Version", ES.SB_Version);
    Put(out, "DAPort", ES.DAPort);
    Put(out, "ADPort", ES.ADPort);
    Put(out, "DMA_PageReg", ES.DMA_PageReg);
    Put(out, "DMA_AdrReg", ES.DMA_AdrReg);
    Put(out, "DMA_CountReg", ES.DMA_CountReg);
    Put(out, "DMA_disableVal", ES.DMA_disableVal);
    Put(out, "DMA_enableVal", ES.DMA_enableVal);
    Put(out, "DMA_rmodeVal", ES.DMA_rmodeVal);
    Put(out, "DMA_wmodeVal", ES.DMA_wmodeVal);
}

void DumpDmaBlock(std::string& out)
{
    Put(out, "Segment", ES.Segment);
    Put(out, "Point", ES.Point);
    Put(out, "DMA_Page", ES.DMA_Page);
    Put(out, "DMA_BaseLSB", ES.DMA_BaseLSB);
    Put(out, "DMA_BaseMSB", ES.DMA_BaseMSB);
    Put(out, "DMABlockValid", ES.DMABlockValid);
}

void DumpEngineFields(std::string& out)
{
    PutAddress(out, "DispAnf", ES.DispAnf);
    PutAddress(out, "DispEnd", ES.DispEnd);
    Put(out, "DispDelta", ES.DispDelta);
    Put(out, "DispAdd", ES.DispAdd);
    PutAddress(out, "Aussx0", ES.Aussx0);
    PutAddress(out, "Aussx1", ES.Aussx1);
    Put(out, "ScrLock", ES.ScrLock);
    Put(out, "HighSpeedVar", ES.HighSpeedVar);
    Put(out, "LowSpeed", ES.LowSpeed);
    Put(out, "timelow", ES.timelow);
    Put(out, "timehigh", ES.timehigh);
    Put(out, "ColorCycleVal", ES.ColorCycleVal);
    Put(out, "ColorDif", ES.ColorDif);
    Put(out, "ColorCounter", ES.ColorCounter);
    Put(out, "ColorCounterFlag", ES.ColorCounterFlag);
    Put(out, "Cha1color", ES.Cha1color);
    Put(out, "dmahilf", ES.dmahilf);
    Put(out, "temphilf", ES.temphilf);
    Put(out, "OldCDisp", ES.OldCDisp);
}

}  // namespace

void DumpEditState(std::string& out)
{
    DumpSampleMemory(out);
    DumpMarksAndView(out);
    DumpFileDialog(out);
    DumpSettings(out);
    DumpCommandSettings(out);
    DumpMixer(out);
    DumpDevices(out);
    DumpDmaBlock(out);
    DumpEngineFields(out);
}
