#include "host/FileBytes.h"

#include "host/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace host {
namespace {

// Closes the descriptor on every path out.
class FileDescriptor {
public:
    explicit FileDescriptor(int x_fd) : fd(x_fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (this->fd >= 0)
            ::close(this->fd);
    }
    int Get() const { return this->fd; }
    // Closes now and reports whether the close succeeded.
    bool Close()
    {
        int result = ::close(this->fd);
        this->fd = -1;
        return result == 0;
    }

private:
    int fd;
};

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& native_path)
{
    size_t slash = native_path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : native_path.substr(0, slash);
}

} // namespace

bool ReadFileBytes(const std::string& system_path, std::string& out)
{
    out.clear();
    FileDescriptor file(::open(NativePath(system_path).c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0)
        return false;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::string bytes;
    bytes.reserve(static_cast<size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    out = std::move(bytes);
    return true;
}

bool CanReadFile(const std::string& system_path)
{
    std::string native = NativePath(system_path);
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.c_str(), R_OK) == 0;
}

bool WriteFileReplacing(const std::string& system_path, const std::string& bytes)
{
    std::string target = NativePath(system_path);
    if (target.empty() || target.back() == '/')
        return false;
    // Renaming would replace a file that its owner made read-only.
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || ::access(target.c_str(), W_OK) != 0))
        return false;

    static unsigned counter = 0;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    FileDescriptor file(fd);
    bool written = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    if (written && exists)
        ::fchmod(file.Get(), st.st_mode & 07777);
    written = file.Close() && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the folder.
    FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() >= 0)
        ::fsync(folder.Get());
    return true;
}

} // namespace host
