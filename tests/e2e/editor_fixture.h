// The real executable started into its main loop: a working directory with
// a settings file for a SoundBlaster Pro and the panel picture, scripts in,
// state dumps and screenshots out.
#pragma once

#include <map>
#include <sstream>
#include <vector>

#include "tests/e2e/e2e_fixture.h"
#include "tests/e2e/picture.h"

namespace e2e {

const std::string SoundBlasterIni = "EditSize=1000000\nBufferSize=100000\nDrive=c:\n"
                                    "INSoundCard=SoundBlasterPro\nOUTSoundCard=SoundBlasterPro\nSB-DMAChannel=1\n";

const std::string Farewell = "SONDAX V2.0 ordnungsgem\u00e4\u00df verlassen.\n";

using Dump = std::map<std::string, std::string>;

class EditorTest : public ExecutableTest {
protected:
    void SetUp() override
    {
        write("SONDAX.INI", SoundBlasterIni);
        std::filesystem::copy_file(SONDAX_BINARY_DIR "/sondax.000", folder / "sondax.000");
    }

    Outcome run_script(const std::string& script, const std::string& args = "")
    {
        write("script.txt", script);
        return run("--headless --script script.txt " + args);
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(folder / name); }

    // A state dump as name -> value.
    Dump dump(const std::string& name) const
    {
        Dump fields;
        std::istringstream lines(read(name));
        std::string line;
        while (std::getline(lines, line)) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
        }
        return fields;
    }

    // A screenshot as 0x00RRGGBB pixels, empty when unreadable.
    std::vector<uint32_t> screenshot(const std::string& name, int& width, int& height) const
    {
        Picture picture = Picture::read(folder / name);
        width = picture.width;
        height = picture.height;
        return std::move(picture.pixels);
    }
};

inline bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace e2e
