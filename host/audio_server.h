// What the desktop's sound server says about this process's own streams:
// how long a frame spends in it, from the program's write to the sink's
// output (playback) or from the source's input to the program's read
// (capture). Asked over the PulseAudio protocol, which PipeWire's server
// speaks too, with libpulse loaded at run time; nothing when the library is
// missing, no server answers within a second, it answers 0, or SDL plays
// elsewhere.
#pragma once

#include <cstdint>
#include <optional>

namespace host {

enum class ServerStream { Playback, Capture };

// The longest latency among this process's streams of that kind.
std::optional<int64_t> server_latency_ns(ServerStream kind);

}  // namespace host
