/*
 * Writes what a script asks for: raw bytes, a PNG of the screen and a text dump of editor and
 * machine state; every failure ends the run through cannot_write.
 */
#include "host/output_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "host/host_failure.h"
#include "host/png_writer.h"
#include "machine/frame.h"

namespace host {

namespace {

[[noreturn]] void cannot_write(const std::string& path, const char* why)
{
    throw HostFailure(ExitOutputFailure, "cannot write '" + path + "': " + why);
}

}  // namespace

void write_file(const std::string& path, std::string_view bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) cannot_write(path, std::strerror(errno));
    // An empty view needs no fwrite; fopen has already created the file empty.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs even after a failed write, so the handle is never left open, and a failed flush
    // on close is also reported.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) cannot_write(path, std::strerror(errno));
}

void write_screenshot(const machine::Machine& machine, const std::string& path)
{
    auto frame = std::make_unique<machine::Frame>();
    machine.capture_frame(*frame);
    std::vector<uint32_t> pixels(machine::ScreenWidth * machine::ScreenHeight);
    machine::frame_to_rgb(*frame, pixels.data());
    if (!write_png(path, pixels.data(), machine::ScreenWidth, machine::ScreenHeight)) {
        cannot_write(path, "PNG output failed");
    }
}

void write_state_dump(const machine::Machine& machine, const EditorHooks& hooks, const std::string& path)
{
    std::string text;
    // Without a dump_state hook the file holds only the machine's facts.
    if (hooks.dump_state) hooks.dump_state(text);
    machine::Facts facts;
    machine.hardware_facts(facts);
    for (const auto& [name, value] : facts) text += name + "=" + value + "\n";
    // write_file throws on failure, so a partial dump is reported, not kept silently.
    write_file(path, text);
}

}  // namespace host
