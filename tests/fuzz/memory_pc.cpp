#include "tests/fuzz/memory_pc.h"

#include <stdio_ext.h>

#include <algorithm>
#include <cstring>

// A file open for reading: a position in the bytes under test and the
// stream's buffer.
struct MemoryPc::OpenFile {
    static constexpr size_t BufferBytes = 4096;

    MemoryPc* pc = nullptr;
    int64_t position = 0;
    char buffer[BufferBytes];

    static ssize_t read(void* cookie, char* to, size_t size)
    {
        OpenFile& file = *static_cast<OpenFile*>(cookie);
        const std::vector<uint8_t>& bytes = file.pc->file_;
        const size_t count = std::min(size, bytes.size() - static_cast<size_t>(file.position));
        if (count > 0) std::memcpy(to, bytes.data() + file.position, count);
        file.position += static_cast<int64_t>(count);
        return static_cast<ssize_t>(count);
    }

    static int seek(void* cookie, off64_t* offset, int whence)
    {
        OpenFile& file = *static_cast<OpenFile*>(cookie);
        const int64_t size = static_cast<int64_t>(file.pc->file_.size());
        const int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file.position : size;
        int64_t to = 0;  // an offset read from a damaged header may be anything
        if (__builtin_add_overflow(from, static_cast<int64_t>(*offset), &to) || to < 0 || to > size) return -1;
        file.position = *offset = to;
        return 0;
    }

    static int close(void* cookie)
    {
        OpenFile* file = static_cast<OpenFile*>(cookie);
        file->pc->closed_.emplace_back(file);
        return 0;
    }
};

MemoryPc::MemoryPc() = default;
MemoryPc::~MemoryPc() = default;

// The stream takes its buffer from the open file and no locks: the readers
// run on one thread.
std::FILE* MemoryPc::dos_open(const char*, const char* mode)
{
    if (std::strchr(mode, 'r') == nullptr) return nullptr;
    std::unique_ptr<OpenFile> file;
    if (closed_.empty()) {
        file = std::make_unique<OpenFile>();
    } else {
        file = std::move(closed_.back());
        closed_.pop_back();
    }
    file->pc = this;
    file->position = 0;
    OpenFile* open = file.get();
    std::FILE* stream = ::fopencookie(open, "rb", {OpenFile::read, nullptr, OpenFile::seek, OpenFile::close});
    if (stream == nullptr) return nullptr;
    file.release();  // the stream's close hands it back
    ::setvbuf(stream, open->buffer, _IOFBF, OpenFile::BufferBytes);
    ::__fsetlocking(stream, FSETLOCKING_BYCALLER);
    return stream;
}

bool MemoryPc::dos_find_first(const char*, uint8_t, platform::DosFind& found)
{
    found.search = 0;
    return dos_find_next(found);
}

// The search handle counts the entries handed out.
bool MemoryPc::dos_find_next(platform::DosFind& found)
{
    const uint32_t next = found.search;
    if (next >= found_.size()) return false;
    found = found_[next];
    found.search = next + 1;
    return true;
}
