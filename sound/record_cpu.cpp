// Processor recording: one sample per timer period from the DSP's direct
// input or from the A/D port into the edit buffer, drawn as a running
// trace over the screen or in a small box.
#include <algorithm>

#include "platform/pc.h"
#include "sound/dsp_access.h"
#include "sound/engines.h"
#include "sound/record.h"

namespace {

constexpr uint16_t SweepEndColumn = 639;  // a sweep ends before this column
constexpr uint8_t RecordColour = 12;
constexpr uint8_t ConverterStart = 0xFF;  // written to the A/D port before the first read
constexpr uint16_t BytesPerRow = 80;

enum class CpuInput { SoundBlaster, Converter };

// Where a recorder draws: the columns of one sweep and the row of a sample.
struct Trace {
    uint16_t first_column;  // a sweep covers first_column .. 638
    uint16_t top_row;
    uint8_t row_shift;  // row = top_row + sample >> row_shift
    bool clear_box;     // the box of the sweep's columns is cleared at the end
};

constexpr Trace FullScreen = {1, 0, 0, false};
constexpr Trace SmallBox = {480, 260, 1, true};
constexpr uint16_t BoxLastRow = 419;

uint32_t SweepSamples(const Trace& trace) { return SweepEndColumn - trace.first_column; }
uint16_t Row(const Trace& trace, uint8_t s) { return static_cast<uint16_t>(trace.top_row + (s >> trace.row_shift)); }

// The DSP is asked before the old dot goes and answers after it.
uint8_t FetchSample(CpuInput input)
{
    if (input == CpuInput::SoundBlaster) return ReadDspByte();
    return platform::inb(static_cast<uint16_t>(ES.ADPort));
}

// Columns first_column .. 639, rows top_row .. 419, colour 0 in all planes.
void ClearBox(const Trace& trace)
{
    for (uint16_t y = trace.top_row; y <= BoxLastRow; ++y)
        for (uint16_t byte = trace.first_column / 8; byte < BytesPerRow; ++byte)
            platform::vram_write(static_cast<uint16_t>(y * BytesPerRow + byte), 0);
}

TimerPace BeginRecording(CpuInput input)
{
    if (input == CpuInput::Converter) platform::outb(static_cast<uint16_t>(ES.ADPort), ConverterStart);
    const TimerPace pace = StartTimerPacing();
    if (input == CpuInput::SoundBlaster) Send_SBComm(DspInputMono);
    BeginDots();
    return pace;
}

// Stores samples from start on until the left Ctrl key is held at a sweep
// start or `end` (or the end of the buffer) is reached.
uint32_t RecordByProcessor(CpuInput input, const Trace& trace, uint8_t* start, uint8_t* end, uint16_t period)
{
    const SampleRange range = RangeOf(start, end);
    const uint32_t stop_at = std::min(range.end, range.size);
    const uint32_t sweep = SweepSamples(trace);
    TimerPace pace = BeginRecording(input);
    uint32_t p = range.start;
    uint16_t x = SweepEndColumn - 1;  // the first sample begins a sweep
    while (p < stop_at) {
        if (++x == SweepEndColumn) {
            if (LeftCtrlHeld()) break;
            x = trace.first_column;
        }
        WaitForTimer(pace, period);
        if (input == CpuInput::SoundBlaster) Send_SBComm(DspDirectIn);
        DotColumn(x);
        if (p - range.start >= sweep) Dot(x, Row(trace, range.base[p - sweep]), EraseColour);
        const uint8_t s = FetchSample(input);
        range.base[p++] = s;
        Dot(x, Row(trace, s), RecordColour);
    }
    EndDots();
    platform::outb(PicMaskPort, PicAllEnabled);
    if (trace.clear_box) ClearBox(trace);
    return p - range.start;
}

}  // namespace

uint32_t SB_digi0(uint8_t* start, uint8_t* end, uint16_t period)
{
    return RecordByProcessor(CpuInput::SoundBlaster, FullScreen, start, end, period);
}

uint32_t AD_digi0(uint8_t* start, uint8_t* end, uint16_t period)
{
    return RecordByProcessor(CpuInput::Converter, FullScreen, start, end, period);
}

uint32_t AD_digi1(uint8_t* start, uint8_t* end, uint16_t period)
{
    return RecordByProcessor(CpuInput::Converter, SmallBox, start, end, period);
}
