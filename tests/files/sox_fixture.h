// Files made and read by SoX for the tests of the file readers and writers.
// Skipped when SoX is not installed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "tests/files/files_fixture.h"
#include "tests/tools_needed.h"

inline std::string RunCommand(const std::string& command)
{
    std::string output;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return output;
    char chunk[256];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, got);
    ::pclose(pipe);
    return output;
}

class SoxFilesTest : public FilesTest {
protected:
    void SetUp() override
    {
        SONDAX_NEED_TOOLS("sox", "soxi");
        FilesTest::SetUp();
    }

    std::string Quoted(const std::string& name) const { return "'" + HostPath(name).string() + "'"; }

    // SoX turns raw samples of the given encoding into `name`, with the
    // output options `options` (a type, a sample size).
    void SoxWrite(const Bytes& raw, const std::string& encoding, int rate, int channels, const std::string& name,
                  const std::string& options = "")
    {
        WriteHostFile("in.raw", raw);
        const std::string command = "sox -t raw -r " + std::to_string(rate) + " " + encoding + " -c "
            + std::to_string(channels) + " " + Quoted("in.raw") + " " + options + " " + Quoted(name) + " 2>&1";
        ASSERT_EQ(RunCommand(command), "") << command;
    }

    // SoX's reading of a file: its samples as 8-bit unsigned.
    Bytes SoxRead(const std::string& name)
    {
        RunCommand("sox " + Quoted(name) + " -t raw -e unsigned -b 8 " + Quoted("out.raw") + " 2>&1");
        return ReadHostFile("out.raw");
    }

    long SoxInfo(const std::string& option, const std::string& name)
    {
        return std::lround(std::stod("0" + RunCommand("soxi " + option + " " + Quoted(name))));
    }
};

inline Bytes Signed16Ramp(size_t count)
{
    Bytes out;
    for (size_t i = 0; i < count; ++i) AppendLe(out, static_cast<uint16_t>(i * 1237 + 11), 2);
    return out;
}

// The 8-bit samples 16-bit ones round to.
inline Bytes Rounded(const Bytes& le16)
{
    Bytes out;
    for (size_t i = 0; i + 1 < le16.size(); i += 2) {
        const int value = static_cast<int16_t>(le16[i] | le16[i + 1] << 8);
        out.push_back(static_cast<uint8_t>(std::min(255, (value + 32768 + 128) >> 8)));
    }
    return out;
}
