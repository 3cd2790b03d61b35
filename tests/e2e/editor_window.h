// The editor in a window under an X server of the test's own: the folder of
// an editor fixture (EditorTest or one made from it), a WindowDriver on it,
// and the editor started with its first screen waited for.
#pragma once

#include <string>

#include "tests/e2e/editor_fixture.h"
#include "tests/e2e/window_driver.h"
#include "tests/tools_needed.h"

namespace e2e {

// The first screen of the editor over the cleared buffer: the silence line
// of the waveform at row 128.
inline bool ShowsTheEditor(const Picture& p) { return p.width == 640 && p.height == 480 && p.at(0, 128) == 0x55FF55; }

template <class Fixture>
class InWindow : public Fixture {
protected:
    void SetUp() override
    {
        SONDAX_NEED_TOOLS("Xvfb", "xdotool", "import");
        Fixture::SetUp();
        ASSERT_TRUE(window.ready());
    }

    // Starts `command` (the editor, with `exec` when the test signals it)
    // and waits for its window to show `first`.
    bool start(const std::string& command, const std::function<bool(const Picture&)>& first = ShowsTheEditor)
    {
        window.start(command);
        if (window.find_window() && window.shot(".settled.png", first)) return true;
        ADD_FAILURE() << "the editor's start: " << this->read("stderr.txt");
        return false;
    }

    // The editor at scale 1 with `args`, its output in stdout.txt and stderr.txt.
    std::string editor(const std::string& args = "") const
    {
        return "exec '" + this->executable() + "' --scale 1 " + args + " >stdout.txt 2>stderr.txt";
    }

    WindowDriver window{this->folder};
};

using EditorWindowTest = InWindow<EditorTest>;

}  // namespace e2e
