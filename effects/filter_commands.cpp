/*
 * Binds four in-place effects to commands, each giving RunEffectCommand a title, a dialog step and
 * an apply step. The dialog step edits a setting held in ES, and the apply step reads that same
 * field back, so the effect uses the value chosen in the dialog. Only the silence trimmer passes a
 * fifth entry, the range it writes.
 */
#include "effects/filter_commands.h"

#include <algorithm>

#include "effects/effect_command.h"
#include "effects/enhance_high.h"
#include "effects/half_wave_high_pass.h"
#include "effects/half_wave_low_pass.h"
#include "effects/trim_silence.h"
#include "state/edit_state.h"
#include "ui/dialogs/dialogs.h"

namespace {

// Steps left / other and limits of the settings dialogs.
constexpr int16_t LengthStep = 1, LengthStepOther = 5, LengthMin = 5, LengthMax = 35;
constexpr int16_t NoiseStep = 1, NoiseStepOther = 4, NoiseMin = 1, NoiseMax = 20;

// True when AskRangeBox returns non-zero; diff is edited in place within LengthMin..LengthMax,
// stepping by 1 or 5.
bool AskLength(int16_t& diff, const char* title)
{
    return AskRangeBox(diff, title, LengthStep, LengthStepOther, LengthMin, LengthMax) != 0;
}

bool AskHighPass() { return AskLength(ES.Hochpass.diff, "Highpass-Range"); }
bool AskLowPass() { return AskLength(ES.Tiefpass.diff, "Lowpass-Range"); }
bool AskEnhance() { return AskLength(ES.EnhHigh.diff, "Enhance-Freq."); }
bool AskNoise()
{
    return AskRangeBox(ES.Rauschfilter.Varia, "Noise-delta", NoiseStep, NoiseStepOther, NoiseMin, NoiseMax) != 0;
}

void ApplyHighPass(effect::Sound& sound, uint32_t start, uint32_t end)
{
    effect::HighPass(sound, start, end, ES.Hochpass.diff);
}
void ApplyLowPass(effect::Sound& sound, uint32_t start, uint32_t end)
{
    effect::LowPass(sound, start, end, ES.Tiefpass.diff);
}
void ApplyEnhance(effect::Sound& sound, uint32_t start, uint32_t end)
{
    effect::EnhanceHigh(sound, start, end, ES.EnhHigh.diff);
}
void ApplyTrimmer(effect::Sound& sound, uint32_t start, uint32_t end)
{
    effect::TrimSilence(sound, start, end, ES.Rauschfilter.Varia);
}

// A short range is widened before the trimmer looks at it.
WrittenRange TrimmerWrites(const effect::Sound&, uint32_t start, uint32_t end)
{
    // Taken in 64 bits so that start + WidenedRange cannot wrap; start 100 and end 110 give an end
    // of 100 + WidenedRange whenever that lies past 110.
    return {start, std::max(uint64_t{end}, uint64_t{start} + effect::WidenedRange)};
}

}  // namespace

void Hochpass(uint32_t start, uint32_t end)
{
    RunEffectCommand({"High-Band-pass", AskHighPass, nullptr, ApplyHighPass}, start, end);
}

void Tiefpass(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Low-Band-pass", AskLowPass, nullptr, ApplyLowPass}, start, end);
}

void EnhHigh(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Enhance High", AskEnhance, nullptr, ApplyEnhance}, start, end);
}

void Rauschfilter(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Silence-Trimmer", AskNoise, nullptr, ApplyTrimmer, TrimmerWrites}, start, end);
}
