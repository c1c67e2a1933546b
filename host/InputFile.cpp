/*
 * Wraps one read-only file descriptor that is either -1 or owned by the object. Opening first
 * closes whatever was open, so a failed open leaves the object closed, and the size and read calls
 * then return nothing.
 */
#include "host/InputFile.h"

#include "host/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace host {

InputFile::~InputFile()
{
    Close();
}

bool InputFile::Open(const std::string& system_path)
{
    Close();
    // Not blocking: opening a FIFO for reading would wait for a writer.
    int opened = ::open(NativePath(system_path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (opened < 0)
        return false;
    struct stat st {};
    // Checked on the open descriptor rather than the path, so the file tested is the one later
    // read.
    if (::fstat(opened, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(opened);
        return false;
    }
    this->fd = opened;
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(this->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return true;
}

void InputFile::Close()
{
    if (this->fd >= 0)
        ::close(this->fd);
    this->fd = -1;
}

std::optional<uint64_t> InputFile::GetSize() const
{
    struct stat st {};
    if (this->fd < 0 || ::fstat(this->fd, &st) != 0 || st.st_size < 0)
        return std::nullopt;
    return static_cast<uint64_t>(st.st_size);
}

std::optional<size_t> InputFile::ReadFromStart(void* buffer, size_t count)
{
    if (this->fd < 0)
        return std::nullopt;
    size_t done = 0;
    char* out = static_cast<char*>(buffer);
    while (done < count) {
        // pread may return fewer bytes than asked, so each pass continues at offset done; the
        // descriptor's own position never moves, and a later call starts at byte 0 again.
        ssize_t got = ::pread(this->fd, out + done, count - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        done += static_cast<size_t>(got);
    }
    return done;
}

} // namespace host
