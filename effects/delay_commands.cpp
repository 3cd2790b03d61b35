/*
 * Wires echo, hall and robot into the effect frame. Each callback reads its settings from the edit
 * state when it is called, so the fits check, the undo range and the effect all see the values the
 * dialog left. The fits callbacks refuse a range whose delayed copy would pass the buffer's
 * capacity. The writes callbacks widen the undo range by the delay so that the tail the effect
 * adds is saved too.
 */
#include "effects/delay_commands.h"

#include "effects/echo.h"
#include "effects/effect_command.h"
#include "effects/hall.h"
#include "effects/robot.h"
#include "platform/translate.h"
#include "state/edit_state.h"
#include "ui/dialogs/dialogs.h"

namespace {

// Steps left / other and limits of the settings dialogs.
constexpr uint16_t EchoMsStep = 5, EchoMsStepOther = 50, EchoMsMin = 10, EchoMsMax = 950;
// The pass count stays between 1 and 15, so the echo always runs at least one pass.
constexpr uint16_t EchoPassStep = 1, EchoPassStepOther = 4, EchoPassMin = 1, EchoPassMax = 15;
constexpr uint16_t VoiceStep = 5, VoiceStepOther = 50, VoiceMin = 10, VoiceMax = 500;
constexpr uint16_t LengthStep = 1, LengthStepOther = 4, LengthMin = 1, LengthMax = 7;

// Stereo and play speed turn the millisecond setting into a delay in bytes.
effect::EchoParams EchoSettings() { return {ES.Echo.echo, ES.Echo.anzahl, ES.Stereo, ES.PlaySpeed}; }
effect::RobotParams RobotSettings() { return {ES.Robot.Recho, ES.Robot.Ranzahl, ES.Stereo, ES.PlaySpeed}; }

bool AskEcho()
{
    // Distance and pass count are edited together in one dialog, and a zero result means Cancel.
    return AskRangeBox1(ES.Echo.echo, ES.Echo.anzahl, "Echo-Distance", TR("Echo-Anzahl"), EchoMsStep, EchoMsStepOther,
                        EchoMsMin, EchoMsMax, EchoPassStep, EchoPassStepOther, EchoPassMin, EchoPassMax)
        != 0;
}

bool AskRobot()
{
    return AskRangeBox1(ES.Robot.Recho, ES.Robot.Ranzahl, "Robot-Voice", "Robot-Length", VoiceStep, VoiceStepOther,
                        VoiceMin, VoiceMax, LengthStep, LengthStepOther, LengthMin, LengthMax)
        != 0;
}

// Only the end matters here, because the delayed copy reaches end + delay.
bool EchoFits(const effect::Sound& sound, uint32_t, uint32_t end)
{
    return effect::EchoFits(sound, end, EchoSettings());
}
void ApplyEcho(effect::Sound& sound, uint32_t start, uint32_t end) { effect::Echo(sound, start, end, EchoSettings()); }

bool RobotFits(const effect::Sound& sound, uint32_t, uint32_t end)
{
    return effect::RobotFits(sound, end, RobotSettings());
}
void ApplyRobot(effect::Sound& sound, uint32_t start, uint32_t end)
{
    effect::Robot(sound, start, end, RobotSettings());
}

void ApplyHall(effect::Sound& sound, uint32_t start, uint32_t end)
{
    effect::Hall(sound, start, end, {ES.Stereo, ES.PlaySpeed});
}

// The delayed copy lands up to d bytes behind the range.
WrittenRange DelayedWrites(uint32_t start, uint32_t end, uint32_t d) { return {start, uint64_t{end} + d + 1}; }
// In mono at 22050 samples per second, 200 ms gives d = 22 * 200 = 4400, so the range [1000, 2000)
// saves [1000, 6401) for undo.
WrittenRange EchoWrites(const effect::Sound&, uint32_t start, uint32_t end)
{
    return DelayedWrites(start, end, effect::EchoDelay(EchoSettings()));
}
WrittenRange RobotWrites(const effect::Sound&, uint32_t start, uint32_t end)
{
    return DelayedWrites(start, end, effect::RobotDelay(RobotSettings()));
}
WrittenRange HallWrites(const effect::Sound&, uint32_t start, uint32_t end)
{
    return DelayedWrites(start, end, effect::HallDelay({ES.Stereo, ES.PlaySpeed}));
}

}  // namespace

void Echo(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Echo", AskEcho, EchoFits, ApplyEcho, EchoWrites}, start, end);
}

// Hall has no dialog and hands the frame no fits check, so the frame always runs it; its delay
// still widens the undo range.
void Hall(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Hall", nullptr, nullptr, ApplyHall, HallWrites}, start, end);
}

// Robot follows the same order as echo: the dialog, then the capacity check, then the undo range
// widened by the robot delay.
void Robot(uint32_t start, uint32_t end)
{
    RunEffectCommand({"Robotize", AskRobot, RobotFits, ApplyRobot, RobotWrites}, start, end);
}
