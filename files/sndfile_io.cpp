/*
 * Forwards libsndfile's virtual I/O to the stdio stream handed over as user data, using ftello and
 * fseeko for the offsets.
 */
#include "files/sndfile_io.h"

namespace {

std::FILE* Stream(void* user) { return static_cast<std::FILE*>(user); }

sf_count_t Length(void* user)
{
    std::FILE* file = Stream(user);
    // Measures the length at the end of the stream and puts the position back, so asking for it
    // moves no read or write.
    const off_t at = ::ftello(file);
    ::fseeko(file, 0, SEEK_END);
    const off_t length = ::ftello(file);
    ::fseeko(file, at, SEEK_SET);
    return length;
}

sf_count_t Seek(sf_count_t offset, int whence, void* user)
{
    std::FILE* file = Stream(user);
    if (::fseeko(file, offset, whence) != 0) return -1;
    // Returns the new position, as libsndfile's seek expects, or -1 when fseeko fails.
    return ::ftello(file);
}

sf_count_t Read(void* into, sf_count_t count, void* user)
{
    return static_cast<sf_count_t>(std::fread(into, 1, static_cast<size_t>(count), Stream(user)));
}

sf_count_t Write(const void* from, sf_count_t count, void* user)
{
    return static_cast<sf_count_t>(std::fwrite(from, 1, static_cast<size_t>(count), Stream(user)));
}

sf_count_t Tell(void* user) { return ::ftello(Stream(user)); }

SF_VIRTUAL_IO StreamIo = {Length, Seek, Read, Write, Tell};

}  // namespace

SNDFILE* OpenSndfile(std::FILE* file, int mode, SF_INFO& info) { return sf_open_virtual(&StreamIo, mode, &info, file); }
