/*
 * Checks a file named from outside before the editor opens it: a missing path, a non-file or one
 * that cannot be opened each yield a reason, and readable_file turns a reason into a failure.
 */
#include "host/file_to_open.h"

#include <cstdio>
#include <filesystem>

#include "host/host_failure.h"

namespace host {

std::optional<std::string> unreadable_reason(const std::string& path)
{
    std::error_code error;
    // With the error_code form a failed lookup does not throw; its status then reads as not
    // existing.
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "no file '" + path + "'";
    if (!std::filesystem::is_regular_file(status)) return "'" + path + "' is not a file";
    // Opening for reading is the only permission test; the handle is closed at once.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return "cannot read '" + path + "'";
    std::fclose(file);
    return std::nullopt;
}

std::string readable_file(const std::string& path)
{
    if (const auto reason = unreadable_reason(path)) throw HostFailure(ExitUnreadableFile, *reason);
    return path;
}

}  // namespace host
