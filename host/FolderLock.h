// An exclusive lock on a folder, held until released or until the process
// ends (however it ends). Other processes that ask for the same folder are
// refused while it is held.
#pragma once

#include <string>

namespace host {

class FolderLock {
public:
    enum class Result { Taken, HeldElsewhere, Unavailable };

    FolderLock() = default;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Locks the folder (a system path); a lock already held by this object
    // is released first. Unavailable when the folder cannot be opened or the
    // file system keeps no locks.
    Result Take(const std::string& system_path);
    void Release();
    bool IsHeld() const { return this->fd >= 0; }

private:
    int fd = -1;
};

} // namespace host
