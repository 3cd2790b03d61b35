// The edit state: every field that more than one part of the editor uses,
// with its width and its value before initialisation. One record, so that a
// test can put it back with ResetEditState().
#pragma once

#include <cstdint>

struct EditState {
    // --- sample memory ---
    uint8_t* VOCp = nullptr;  // edit buffer, VOClength bytes, fixed after start-up
    uint32_t VOClength = 0;   // capacity of the edit buffer (EditSize)
    uint32_t VOClast = 0;     // used length of the edit buffer
    uint8_t* BUFp = nullptr;  // clip buffer, BUFlength bytes
    uint32_t BUFlength = 0;   // capacity of the clip buffer (BufferSize)
    uint32_t BUFletzte = 0;   // bytes held in the clip buffer
    uint64_t UndoSize = 0;    // bytes the undo steps may keep (UndoSize=, default 4 x EditSize; 0: off)

    // --- marked area, stored marks and view ---
    uint32_t Auss0 = 0;  // marked area [Auss0, Auss1)
    uint32_t Auss1 = 0;
    uint8_t WhatsMarked = 1;
    uint32_t Auss[12][2] = {};  // stored marks (start, end)
    uint32_t Zoom[2][51] = {};  // row 0 view starts, row 1 view ends, levels 0..50
    uint8_t ZoomNr = 0;
    uint8_t ScrollDelta = 20;

    // --- work range and file dialog ---
    uint8_t Uses = 1;         // 1 Area, 2 All, 3 View
    uint32_t Ferste = 0;      // first offset of the next file command
    uint32_t Fletzte = 0;     // end offset of a save
    char FileName[13] = {};   // at most 12 characters
    char LastFile[13] = {};   // the file last loaded or saved (the window's title), empty before one
    char Drive[4] = {};       // at most 3 characters, "c:"
    char Paths[12][14] = {};  // directories below the root, at most 13 characters each
    int8_t maxPath = 0;
    uint8_t SaveHeader = 1;
    uint8_t Changed = 0;  // 1: the sound differs from its last load or save
    struct {
        uint8_t Filter = 1;
    } Fileliste;  // file browser filter: 1 *.VOC, 2 *.WAV, 4 *.SND, 8 *.V8, 16 *.*

    // --- playback and display settings ---
    uint32_t PlaySpeed = 12000;
    uint32_t defPlaySpeed = 12000;
    uint8_t Stereo = 0;
    uint8_t Repeat = 0;
    uint8_t Ton = 0;
    uint8_t Sek = 0;
    uint8_t DispCurrent = 1;
    uint8_t DispScope = 1;
    uint8_t FullOszi = 0;
    uint32_t Pal = 1;

    // --- mixer settings (SoundBlaster Pro), 0..15 ---
    uint32_t MasterVOLl = 15, MasterVOLr = 15;
    uint32_t VOCVOLl = 15, VOCVOLr = 15;
    uint32_t LineVOLl = 15, LineVOLr = 15;
    uint32_t CDVOL = 15;
    uint32_t MicVOL = 8;
    uint32_t ADC = 0x11;   // mixer input control (register 0x0C)
    uint32_t ADC1 = 0x11;  // mixer output control (register 0x0E)
    uint32_t SETVOL = 0;   // 1: read the mixer at start, 0: write it

    // --- sound devices and ports ---
    uint8_t INsound = 255;  // device codes: 0 none, 1 port converter, 2 SB V1, 3 SB Pro, 4 SB V2
    uint8_t OUTsound = 255;
    uint8_t InpDMA = 1;  // 0 processor, 1 DMA
    uint8_t OutDMA = 1;
    uint8_t SB_DMAChannel = 0;
    uint32_t SB_Port = 0;
    uint32_t SB_RESET_Port = 6;  // offsets until the card is found, absolute after
    uint32_t SB_READ_DATA_Port = 0x0A;
    uint32_t SB_WRITE_COMM_Port = 0x0C;
    uint32_t SB_DATA_AVAI_Port = 0x0E;
    uint32_t SB_MIX_REG_Port = 4;
    uint32_t SB_MIX_DATA_Port = 5;
    uint32_t SB_Version = 0;
    uint32_t DAPort = 0;
    uint32_t ADPort = 0;
    uint32_t DMA_PageReg = 0, DMA_AdrReg = 0, DMA_CountReg = 0;
    uint32_t DMA_disableVal = 0, DMA_enableVal = 0, DMA_rmodeVal = 0, DMA_wmodeVal = 0;

    // --- DMA block (conventional memory) ---
    uint32_t Segment = 0;  // real-mode paragraph of the block
    uint32_t Point = 0;    // the block's address in the low-memory window (LowMemoryWindowBase + Segment * 16)
    uint8_t DMA_Page = 0, DMA_BaseLSB = 0, DMA_BaseMSB = 0;
    uint8_t DMABlockValid = 0;  // 1 once SONDAX##.$$$ named a usable block

    // --- command settings, kept for the whole run (value dialogs edit them) ---
    struct {
        int16_t Vol = 0;
    } AendLaut;  // "Volume-delta", -300..300
    struct {
        uint16_t echo = 300, anzahl = 1;
    } Echo;  // delay ms, passes
    struct {
        uint16_t Recho = 300, Ranzahl = 1;
    } Robot;  // delay in 1/13 ms, passes - 9
    struct {
        int16_t diff = 5;
    } Hochpass;  // half-wave length threshold
    struct {
        int16_t diff = 0;
    } Tiefpass;
    struct {
        int16_t diff = 0;
    } EnhHigh;
    struct {
        int16_t Varia = 4;
    } Rauschfilter;  // noise band half-width

    // --- engine working fields ---
    uint8_t* DispAnf = nullptr;  // first byte of the visible range while an engine draws
    uint8_t* DispEnd = nullptr;
    uint32_t DispDelta = 0;     // bytes per screen column
    uint32_t DispAdd = 0;       // scope row offset, 0 or 256
    uint8_t* Aussx0 = nullptr;  // Scroll Lock marks; nullptr = no mark
    uint8_t* Aussx1 = nullptr;
    uint32_t ScrLock = 0;
    uint8_t HighSpeedVar = 0;  // DSP time constant
    uint8_t LowSpeed = 0;      // 1 normal-speed DSP commands, 0 high-speed
    uint32_t timelow = 0, timehigh = 0;
    uint8_t ColorCycleVal = 0;     // DAC entry the palette pulse animates
    uint8_t ColorDif = 0;          // its step
    uint8_t ColorCounter = 35;     // red component last written by the pulse
    uint8_t ColorCounterFlag = 2;  // 1 rising, 2 falling
    uint16_t Cha1color = 0x0F00;   // graphics controller word: set/reset = 15
    uint16_t dmahilf = 0;          // DMA count threshold of the next chunk
    uint8_t temphilf = 0;          // chunks handled in the current block
    uint16_t OldCDisp = 5000;      // column of the last position cursor, 5000 = none
};

extern EditState ES;

// Puts every field back to its value before initialisation.
void ResetEditState();
