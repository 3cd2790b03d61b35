#include "files/safe_write.h"

#include "platform/pc.h"

namespace {

// In the target's folder, so that the final rename stays on one drive.
constexpr const char* TemporaryName = "SONDAX$$.TMP";

std::string FolderOf(const std::string& name)
{
    const size_t end = name.find_last_of("\\/:");
    return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

// DOS rename does not replace an existing file: the old target goes only
// when the first attempt fails, right before the second.
bool PutInPlace(const SafeFile& safe)
{
    platform::Pc& pc = platform::pc();
    if (pc.dos_rename(safe.temporary.c_str(), safe.target.c_str())) return true;
    pc.dos_remove(safe.target.c_str());
    return pc.dos_rename(safe.temporary.c_str(), safe.target.c_str());
}

}  // namespace

bool SafeOpen(SafeFile& safe, const char* name)
{
    safe.target = name;
    safe.temporary = FolderOf(safe.target) + TemporaryName;
    safe.file = platform::pc().dos_open(safe.temporary.c_str(), "wb");
    safe.failed = safe.file == nullptr;
    return !safe.failed;
}

void SafeWrite(SafeFile& safe, const void* bytes, size_t count)
{
    if (safe.failed || count == 0) return;
    safe.failed = std::fwrite(bytes, 1, count, safe.file) != count;
}

bool SafeCommit(SafeFile& safe)
{
    if (safe.file) {
        const bool closed = std::fclose(safe.file) == 0;
        safe.file = nullptr;
        safe.failed = safe.failed || !closed;
    }
    if (safe.failed) {
        platform::pc().dos_remove(safe.temporary.c_str());
        return false;
    }
    return PutInPlace(safe);
}
