// What a Machine is made of: its devices, the parts that pace the program's
// thread and publish its frames, the driver's deadline, and the bookkeeping
// every access of the program does (time moves on, the deadline fires, a
// frame falls due). Only the machine's own files include this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>

#include "machine/bios_video.h"
#include "machine/dos_files.h"
#include "machine/frame_publisher.h"
#include "machine/host_input.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/mouse_driver.h"
#include "machine/pacing.h"
#include "machine/pic.h"
#include "machine/pit.h"
#include "machine/sound/sound_hardware.h"
#include "machine/steady_poll_skip.h"
#include "machine/vga.h"

namespace machine {

class MachineState {
public:
    static constexpr int64_t NoDeadline = std::numeric_limits<int64_t>::max();

    MachineState(const Options& options, AudioOut* audio_out, AudioIn* audio_in);

    // Devices.
    Options options;
    Clock clock;
    PortBus bus;
    Memory memory;
    Vga vga;
    BiosVideo video;
    Keyboard keyboard;
    MouseDriver mouse;
    Pit pit;
    Pic pic;
    DosFiles dos;
    SoundHardware sound;

    // Who feeds the program (headless script) and when it wants the clock.
    Driver* driver = nullptr;
    int64_t deadline_ns = NoDeadline;
    void (*quit_handler)() = nullptr;
    // The host file handed out as the place of a changed sound, and its
    // time of last writing then (none when it was not there).
    std::optional<std::string> unsaved_path;
    std::optional<std::filesystem::file_time_type> unsaved_written_before;

    // Virtual time: loops that only poll the sound hardware pass in steps.
    SteadyPollSkip polls;
    // Input posted by the host, applied on the program's thread.
    HostInput host_input;
    // Frames for the window host.
    FramePublisher frames;
    // Window mode: rests and the program's lag.
    Pacing pacing;

    void apply_posted_input()
    {
        if (!host_input.pending()) return;
        for (const PostedInput& input : host_input.take()) apply(input);
        pacing.input_arrived();
    }

    // Tells the timer about everything a program does besides using it.
    void note_port(uint16_t port)
    {
        polls.other();
        if (static_cast<uint16_t>(port - Pit::FirstPort) >= Pit::PortCount) pit.other_activity();
    }

    // Tells the timer and the poll skip about everything a program does
    // besides polling them.
    void other_activity()
    {
        pit.other_activity();
        polls.other();
    }

    // One ISA bus cycle or BIOS call: time moves on, a deadline may fire.
    void spend_bus_cycle()
    {
        other_activity();
        spend_ns(Clock::PortAccessNs);
    }

    void spend_ns(int64_t ns)
    {
        clock.advance_ns(ns);
        after_time_moved();
    }

    // Runs after every access, so the rare work is kept out of line.
    void after_time_moved()
    {
        if (deadline_ns != NoDeadline && clock.now_ns() >= deadline_ns) [[unlikely]]
            reach_deadline();
        if (!clock.is_virtual()) frames.after_access();
    }

    [[gnu::noinline]] void reach_deadline();

private:
    void apply(const PostedInput& input)
    {
        switch (input.kind) {
        case PostedInput::Kind::Key: keyboard.key(input.key, input.down); break;
        case PostedInput::Kind::Text: keyboard.text(input.value); break;
        case PostedInput::Kind::MousePosition: mouse.move_to(input.x, input.y); break;
        case PostedInput::Kind::MouseButtons: mouse.set_buttons(input.value); break;
        }
    }
};

}  // namespace machine
