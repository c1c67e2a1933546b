#include "host/FolderLock.h"

#include "host/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace host {

FolderLock::~FolderLock()
{
    this->Release();
}

FolderLock::Result FolderLock::Take(const std::string& system_path)
{
    this->Release();
    // The folder itself is locked: nothing is created in it, and a folder
    // that cannot be written is locked as well. Programs this one starts
    // do not inherit the lock.
    int folder = open(NativePath(system_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return Result::Unavailable;
    }
    if (flock(folder, LOCK_EX | LOCK_NB) != 0) {
        const bool busy = errno == EWOULDBLOCK;
        close(folder);
        return busy ? Result::HeldElsewhere : Result::Unavailable;
    }
    this->fd = folder;
    return Result::Taken;
}

void FolderLock::Release()
{
    if (this->fd >= 0) {
        close(this->fd);
        this->fd = -1;
    }
}

} // namespace host
