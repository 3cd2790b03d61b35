// End-to-end runs with files made and read by SoX: its output, rates and
// 8-bit readings of the files in the test's folder. Skipped when SoX is not
// installed.
#pragma once

#include <cstdio>
#include <string>

#include "tests/e2e/editor_fixture.h"
#include "tests/tools_needed.h"

namespace e2e {

class SoxEditorTest : public EditorTest {
protected:
    void SetUp() override
    {
        SONDAX_NEED_TOOLS("sox", "soxi");
        EditorTest::SetUp();
    }

    std::string path(const std::string& name) const { return "'" + (folder / name).string() + "'"; }

    std::string output(const std::string& command) const
    {
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char chunk[256];
            size_t got;
            while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) out.append(chunk, got);
            ::pclose(pipe);
        }
        return out;
    }

    // SoX's rate of a file, in Hz.
    double sox_rate(const std::string& name) const { return std::stod("0" + output("soxi -r " + path(name))); }
    // SoX's reading of a file as 8-bit unsigned samples.
    std::string sox_samples(const std::string& name) const
    {
        output("sox " + path(name) + " -t raw -e unsigned -b 8 " + path("sox.raw") + " 2>&1");
        return read("sox.raw");
    }
};

}  // namespace e2e
