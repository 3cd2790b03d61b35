/*
 * Asks the sound server, over the PulseAudio protocol, how much latency this process's own
 * playback or capture streams carry. pulse() opens the client library once and fills a table with
 * every function used, or gives null. server_latency_ns builds a main loop and context and
 * connects. It turns the loop until the context is ready, sends one info-list request, then keeps
 * turning until the take callback reaches the list's end or a second has passed. take writes into
 * an Answer on the caller's stack.
 */
#include "host/audio_server.h"

#include <dlfcn.h>
#include <unistd.h>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <type_traits>

namespace host {

namespace {

// The client library of the PulseAudio protocol, by its Debian package's
// shared object name. Only its headers are built in.
constexpr const char* PulseLibraryName = "libpulse.so.0";
// The whole exchange, from connecting to the list's end, must finish within this time.
constexpr auto AnswerWithin = std::chrono::seconds(1);
// The poll timeout handed to mainloop_prepare, 10 ms, so each turn of the loop returns to check
// the deadline even when the server is silent.
constexpr int PollUs = 10'000;

// Each member has the exact type of the header's declaration, so the calls below are checked
// against the headers while the symbols come from dlsym.
struct PulseFunctions {
    decltype(&pa_mainloop_new) mainloop_new;
    decltype(&pa_mainloop_get_api) mainloop_get_api;
    decltype(&pa_mainloop_prepare) mainloop_prepare;
    decltype(&pa_mainloop_poll) mainloop_poll;
    decltype(&pa_mainloop_dispatch) mainloop_dispatch;
    decltype(&pa_mainloop_free) mainloop_free;
    decltype(&pa_context_new) context_new;
    decltype(&pa_context_connect) context_connect;
    decltype(&pa_context_get_state) context_get_state;
    decltype(&pa_context_get_sink_input_info_list) context_get_sink_input_info_list;
    decltype(&pa_context_get_source_output_info_list) context_get_source_output_info_list;
    decltype(&pa_context_disconnect) context_disconnect;
    decltype(&pa_context_unref) context_unref;
    decltype(&pa_operation_cancel) operation_cancel;
    decltype(&pa_operation_unref) operation_unref;
    decltype(&pa_proplist_gets) proplist_gets;
};

// Loaded at the first question and kept; null without the library.
const PulseFunctions* pulse()
{
    // A function-local static is set up once, even with several threads asking, and every later
    // call gets the same result.
    static const PulseFunctions* const loaded = []() -> const PulseFunctions* {
        void* library = dlopen(PulseLibraryName, RTLD_LAZY | RTLD_LOCAL);
        if (!library) return nullptr;
        // Static, so the pointer returned stays valid after the lambda ends.
        static PulseFunctions f{};
        bool all = true;
        const auto resolve = [&](auto& into, const char* name) {
            into = reinterpret_cast<std::remove_reference_t<decltype(into)>>(dlsym(library, name));
            // all stays true only while every symbol so far was found.
            all = all && into;
        };
        resolve(f.mainloop_new, "pa_mainloop_new");
        resolve(f.mainloop_get_api, "pa_mainloop_get_api");
        resolve(f.mainloop_prepare, "pa_mainloop_prepare");
        resolve(f.mainloop_poll, "pa_mainloop_poll");
        resolve(f.mainloop_dispatch, "pa_mainloop_dispatch");
        resolve(f.mainloop_free, "pa_mainloop_free");
        resolve(f.context_new, "pa_context_new");
        resolve(f.context_connect, "pa_context_connect");
        resolve(f.context_get_state, "pa_context_get_state");
        resolve(f.context_get_sink_input_info_list, "pa_context_get_sink_input_info_list");
        resolve(f.context_get_source_output_info_list, "pa_context_get_source_output_info_list");
        resolve(f.context_disconnect, "pa_context_disconnect");
        resolve(f.context_unref, "pa_context_unref");
        resolve(f.operation_cancel, "pa_operation_cancel");
        resolve(f.operation_unref, "pa_operation_unref");
        resolve(f.proplist_gets, "pa_proplist_gets");
        // One missing symbol makes the whole library count as absent.
        return all ? &f : nullptr;
    }();
    return loaded;
}

// pid is kept as text to compare with the proplist's string value; latency_us stays -1 until a
// matching stream is seen.
struct Answer {
    std::string pid = std::to_string(::getpid());
    int64_t latency_us = -1;
    bool done = false;
};

// The stream's own buffer and its device's latency, as `pactl list` shows them.
pa_usec_t device_us(const pa_sink_input_info& info) { return info.sink_usec; }
// Overloads picked by take's Info type, so one template serves sink inputs and source outputs.
pa_usec_t device_us(const pa_source_output_info& info) { return info.source_usec; }

template <class Info>
void take(pa_context*, const Info* info, int end, void* answer_data)
{
    auto& answer = *static_cast<Answer*>(answer_data);
    // A nonzero end marks either the list's end or an error; both finish the wait.
    if (end != 0 || !info) {
        answer.done = true;
        return;
    }
    // Streams without a process id property are skipped.
    const char* pid = pulse()->proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
    // The largest total among matching streams wins; for example, a 12000 us buffer on a 25000 us
    // sink gives 37000.
    if (pid && answer.pid == pid)
        answer.latency_us = std::max(answer.latency_us, static_cast<int64_t>(info->buffer_usec + device_us(*info)));
}

}  // namespace

std::optional<int64_t> server_latency_ns(ServerStream kind)
{
    const PulseFunctions* pa = pulse();
    if (!pa) return std::nullopt;
    pa_mainloop* loop = pa->mainloop_new();
    pa_context* context = pa->context_new(pa->mainloop_get_api(loop), "sondax");
    Answer answer;
    // PA_CONTEXT_NOAUTOSPAWN keeps libpulse from starting a server when none runs; a negative
    // result means no connection was begun.
    if (pa->context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        pa_operation* asked = nullptr;
        const auto deadline = std::chrono::steady_clock::now() + AnswerWithin;
        while (!answer.done && std::chrono::steady_clock::now() < deadline) {
            const pa_context_state_t state = pa->context_get_state(context);
            // A failed or terminated context can never become ready.
            if (!PA_CONTEXT_IS_GOOD(state)) break;
            // The request is sent once, on the first turn that finds the context ready.
            if (state == PA_CONTEXT_READY && !asked) {
                asked = kind == ServerStream::Playback
                    ? pa->context_get_sink_input_info_list(context, take<pa_sink_input_info>, &answer)
                    : pa->context_get_source_output_info_list(context, take<pa_source_output_info>, &answer);
                // A null operation means the request could not be sent.
                if (!asked) break;
            }
            if (pa->mainloop_prepare(loop, PollUs) < 0 || pa->mainloop_poll(loop) < 0
                || pa->mainloop_dispatch(loop) < 0)
                break;
        }
        if (asked) {
            // Cancelling stops a late reply from reaching take after answer has gone out of scope.
            if (!answer.done) pa->operation_cancel(asked);
            pa->operation_unref(asked);
        }
        pa->context_disconnect(context);
    }
    // The context and loop are released whether or not the connection started.
    pa->context_unref(context);
    pa->mainloop_free(loop);
    // 0 tells nothing: PipeWire's server answers it for the latency it does
    // not know, and a device's own is never 0.
    if (answer.latency_us <= 0) return std::nullopt;
    // Microseconds to nanoseconds: 37000 us gives 37,000,000 ns.
    return answer.latency_us * 1000;
}

}  // namespace host
