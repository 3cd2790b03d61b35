// Input that the host posts from any thread (window events, script steps)
// for the program's thread to apply at its next poll, the host's request
// to quit and a file it hands over.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "machine/pc_keys.h"

namespace machine {

struct PostedInput {
    enum class Kind { Key, Text, MousePosition, MouseButtons };
    Kind kind = Kind::Text;
    PcKey key = PcKey::Esc;
    bool down = false;
    uint8_t value = 0;  // typed character or button bits
    int x = 0, y = 0;   // pointer position

    static PostedInput key_event(PcKey key, bool down) { return {Kind::Key, key, down, 0, 0, 0}; }
    static PostedInput text(uint8_t cp437) { return {Kind::Text, PcKey::Esc, false, cp437, 0, 0}; }
    static PostedInput mouse_position(int x, int y) { return {Kind::MousePosition, PcKey::Esc, false, 0, x, y}; }
    static PostedInput mouse_buttons(uint8_t bits) { return {Kind::MouseButtons, PcKey::Esc, false, bits, 0, 0}; }
};

class HostInput {
public:
    // Host side, any thread.
    void post(const PostedInput& input);
    void request_quit();
    // A host file for the program to load; a later one replaces one not yet taken.
    void request_file(const std::string& host_path);

    // Program side. take() is cheap when nothing was posted.
    bool pending() const { return pending_.load(std::memory_order_acquire); }
    std::vector<PostedInput> take();
    bool take_quit_request() { return quit_requested_.exchange(false); }
    std::optional<std::string> take_file_request();
    // Sleeps until input or a quit request arrives, at most `longest`.
    void wait(std::chrono::nanoseconds longest);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<PostedInput> queue_;
    std::atomic<bool> pending_{false};
    std::atomic<bool> quit_requested_{false};
    std::atomic<bool> file_requested_{false};
    std::string file_;
};

}  // namespace machine
