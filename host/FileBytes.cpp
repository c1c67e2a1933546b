#include "host/FileBytes.h"

#include "host/Paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <memory>
#include <vector>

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

struct CloseFolder {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

// The process id in a temporary's name "<file>.new-PID-N", or 0 when the
// name is not one of the file's temporaries.
long TemporaryOwner(const std::string& entry, const std::string& prefix)
{
    if (entry.compare(0, prefix.size(), prefix) != 0)
        return 0;
    const char* rest = entry.c_str() + prefix.size();
    char* end = nullptr;
    long pid = std::strtol(rest, &end, 10);
    if (end == rest || *end != '-' || pid <= 0)
        return 0;
    const char* counter = end + 1;
    std::strtoul(counter, &end, 10);
    if (end == counter || *end != '\0')
        return 0;
    return pid;
}

// Removes "<file>.new-PID-N" files of this process or of processes that
// are gone from the open folder: saves that were cut off before their
// rename.
void RemoveStrayTemporaries(int folder_fd, const std::string& name)
{
    const std::string prefix = name + ".new-";
    int listing_fd = ::dup(folder_fd);
    if (listing_fd < 0)
        return;
    std::unique_ptr<DIR, CloseFolder> listing(::fdopendir(listing_fd));
    if (!listing) {
        ::close(listing_fd);
        return;
    }
    std::vector<std::string> stray;
    while (dirent* entry = ::readdir(listing.get())) {
        long pid = TemporaryOwner(entry->d_name, prefix);
        if (pid == 0)
            continue;
        bool gone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (pid == ::getpid() || gone)
            stray.push_back(entry->d_name);
    }
    for (const std::string& entry : stray)
        ::unlinkat(folder_fd, entry.c_str(), 0);
}

// Where the path leads once the links of its last segment are followed,
// also a link whose file does not exist yet; the path itself when it is
// no link, and empty for a loop.
std::string FollowLinks(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return path;
        std::vector<char> buffer(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (n <= 0 || static_cast<size_t>(n) >= buffer.size())
            return {};
        std::string link(buffer.data(), static_cast<size_t>(n));
        path = link[0] == '/' ? link : FolderOf(path) + "/" + link;
    }
    return {};
}

bool IsLink(const std::string& native_path)
{
    struct stat st {};
    return ::lstat(native_path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// What failed, with the system's words for the call that just failed:
// "no file can be made in the folder /x (Read-only file system)".
std::string SystemReason(const std::string& what)
{
    return what + " (" + std::strerror(errno) + ")";
}

// The data tree's root (the current folder) with its links resolved.
std::string TreeRoot()
{
    char tree[PATH_MAX];
    return ::realpath(".", tree) != nullptr ? std::string(tree) : std::string();
}

bool IsUnder(const std::string& path, const std::string& root)
{
    if (root == "/")
        return true;
    return path == root ||
           (path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/');
}

// Whether the file's folder, all its links followed, lies in the current
// folder's tree. A folder that does not exist lies nowhere.
bool IsInsideTree(const std::string& native_path)
{
    char folder[PATH_MAX];
    std::string root = TreeRoot();
    if (root.empty() || ::realpath(FolderOf(native_path).c_str(), folder) == nullptr)
        return false;
    return IsUnder(folder, root);
}

// Whether the path, as written, names a file inside the data tree.
bool NamesInsideTree(const std::string& native_path, const std::string& root)
{
    std::string absolute = native_path;
    if (absolute.empty() || absolute[0] != '/') {
        char here[PATH_MAX];
        if (::getcwd(here, sizeof here) == nullptr)
            return false;
        absolute = std::string(here) + "/" + native_path;
    }
    return IsUnder(std::filesystem::path(absolute).lexically_normal().string(), root);
}

// The last segment of a native path: the name within its folder.
std::string NameInFolder(const std::string& native_path)
{
    const size_t slash = native_path.rfind('/');
    return slash == std::string::npos ? native_path : native_path.substr(slash + 1);
}

// Opens the folder a save writes into. A file named inside the data tree
// is written only into a folder that lies inside it: the folder is
// resolved, and opened from the root one segment at a time without
// following a link, so no segment can be swapped for a link meanwhile.
// -1, with the reason in *why, when it is refused or cannot be opened.
int OpenSaveFolder(const std::string& target, std::string* why)
{
    const std::string folder = FolderOf(target);
    const std::string root = TreeRoot();
    if (root.empty() || !NamesInsideTree(target, root))
        return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved) == nullptr)
        return -1;
    if (!IsUnder(resolved, root)) {
        *why = "the folder " + folder + " leads out of the data tree through a link (to " + resolved + ")";
        return -1;
    }
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string below = std::string(resolved).substr(root == "/" ? 1 : root.size());
    size_t start = 0;
    while (fd >= 0 && start < below.size()) {
        size_t end = below.find('/', start);
        if (end == std::string::npos)
            end = below.size();
        const std::string segment = below.substr(start, end - start);
        start = end + 1;
        if (segment.empty())
            continue;
        int next = ::openat(fd, segment.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int failure = errno;
        // A link that took a folder's place, or a file or FIFO standing
        // where the folder should be.
        struct stat st {};
        if (next < 0 && (failure == ELOOP || failure == ENOTDIR) &&
            ::fstatat(fd, segment.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            *why = S_ISLNK(st.st_mode)
                       ? "the folder " + folder + " became a link during the save"
                       : std::string(resolved, (root == "/" ? 1 : root.size()) + end) + " is not a folder";
        ::close(fd);
        fd = next;
        errno = failure;
    }
    return fd;
}

} // namespace

std::string FolderOf(const std::string& native_path)
{
    size_t slash = native_path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : native_path.substr(0, slash);
}

FileStamp StampOf(const std::string& system_path)
{
    struct stat st {};
    if (::stat(NativePath(system_path).c_str(), &st) != 0)
        return {};
    return {static_cast<int64_t>(st.st_size),
            static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

bool ReadFileBytes(const std::string& system_path, std::string& out)
{
    return ReadFileUpTo(system_path, UINT64_MAX, out) == ReadProblem::None;
}

namespace {

// Reads a regular file up to limit bytes; with whole, a file larger than
// the limit is refused, else its head is read.
ReadProblem ReadRegularFile(const std::string& system_path, uint64_t limit, bool whole, std::string& out)
{
    out.clear();
    // Not blocking: opening a FIFO for reading would wait for a writer.
    FileDescriptor file(::open(NativePath(system_path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.Get() < 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadProblem::Missing
               : errno == ELOOP                    ? ReadProblem::LinkLoop
                                                   : ReadProblem::Unreadable;
    struct stat st {};
    if (::fstat(file.Get(), &st) != 0)
        return ReadProblem::Unreadable;
    if (!S_ISREG(st.st_mode))
        return ReadProblem::NotAFile;
    if (whole && static_cast<uint64_t>(st.st_size) > limit)
        return ReadProblem::TooLarge;
    std::string bytes;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    bytes.reserve(static_cast<size_t>(size < limit ? size : limit));
    char buffer[65536];
    for (;;) {
        const uint64_t left = limit - bytes.size();
        const size_t room = left >= sizeof buffer ? sizeof buffer : static_cast<size_t>(left) + 1;
        ssize_t n = ::read(file.Get(), buffer, room);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return ReadProblem::Unreadable;
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > limit) {
            // A file that grows while it is read.
            if (whole)
                return ReadProblem::TooLarge;
            bytes.resize(static_cast<size_t>(limit));
            break;
        }
    }
    out = std::move(bytes);
    return ReadProblem::None;
}

} // namespace

ReadProblem ReadFileUpTo(const std::string& system_path, uint64_t limit, std::string& out)
{
    return ReadRegularFile(system_path, limit, true, out);
}

ReadProblem ReadFileHead(const std::string& system_path, uint64_t limit, std::string& out)
{
    return ReadRegularFile(system_path, limit, false, out);
}

ReadProblem ProblemOf(const std::string& system_path)
{
    const std::string native = NativePath(system_path);
    struct stat st {};
    if (::stat(native.c_str(), &st) != 0)
        return errno == ELOOP                        ? ReadProblem::LinkLoop
               : errno == ENOENT || errno == ENOTDIR ? ReadProblem::Missing
                                                     : ReadProblem::Unreadable;
    if (!S_ISREG(st.st_mode))
        return ReadProblem::NotAFile;
    return ::access(native.c_str(), R_OK) == 0 ? ReadProblem::None : ReadProblem::Unreadable;
}

bool FolderIsNoFolder(const std::string& system_path)
{
    const std::string native = NativePath(system_path);
    struct stat st {};
    if (::stat(native.c_str(), &st) == 0 || errno != ENOTDIR)
        return false;
    // The first segment that is there and is no folder.
    for (std::string folder = FolderOf(native); !folder.empty() && folder != "/" && folder != ".";
         folder = FolderOf(folder))
        if (::stat(folder.c_str(), &st) == 0)
            return !S_ISDIR(st.st_mode);
    return false;
}

std::string ProblemWords(ReadProblem problem, uint64_t limit)
{
    switch (problem) {
    case ReadProblem::None: return "reads";
    case ReadProblem::Missing: return "is missing";
    case ReadProblem::NotAFile: return "is not a regular file";
    case ReadProblem::LinkLoop: return "is a loop of symbolic links";
    case ReadProblem::TooLarge: return "is larger than " + std::to_string(limit >> 20) + " MB";
    case ReadProblem::Unreadable: break;
    }
    return "cannot be read";
}

void TellOnce(const std::string& system_path, const std::string& text)
{
    static std::set<std::string> told;
    if (told.insert(NativePath(system_path)).second)
        std::fprintf(stderr, "quellmark: %s\n", text.c_str());
}

bool IsSymbolicLink(const std::string& system_path)
{
    return IsLink(NativePath(system_path));
}

bool CanReadFile(const std::string& system_path)
{
    std::string native = NativePath(system_path);
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(native.c_str(), R_OK) == 0;
}

WriteResult WriteFileReplacing(const std::string& system_path, const std::string& bytes, Links links)
{
    auto refuse = [](std::string reason) { return WriteResult{false, std::move(reason)}; };
    std::string native = NativePath(system_path);
    std::string target = native;
    if (IsLink(native)) {
        std::string end = links == Links::Never ? std::string() : FollowLinks(native);
        if (links == Links::InsideTree && end.empty()) {
            // Links that lead nowhere (a loop): the file takes their place.
            std::fprintf(stderr, "quellmark: %s is a loop of symbolic links; the file takes its place\n",
                         native.c_str());
        } else if (links == Links::Never || !IsInsideTree(end)) {
            // The new file takes the link's place.
            std::fprintf(stderr, "quellmark: %s is a symbolic link%s; the file takes its place\n", native.c_str(),
                         links == Links::Never ? "" : (" to " + end + ", outside the data tree").c_str());
        } else {
            target = end;
        }
    }
    if (target.empty() || target.back() == '/')
        return refuse("it names no file");
    std::string why;
    FileDescriptor folder(OpenSaveFolder(target, &why));
    if (folder.Get() < 0) {
        if (why.empty())
            return refuse(SystemReason("the folder " + FolderOf(target) + " cannot be opened"));
        TellOnce(FolderOf(target), why + "; nothing is saved there");
        return refuse(why);
    }
    const std::string name = NameInFolder(target);
    // Renaming would replace a file that its owner made read-only.
    struct stat st {};
    bool exists = ::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISLNK(st.st_mode);
    if (exists && !S_ISREG(st.st_mode))
        return refuse("it is not a regular file");
    if (exists && ::faccessat(folder.Get(), name.c_str(), W_OK, 0) != 0)
        return refuse(SystemReason("the file may not be written"));
    RemoveStrayTemporaries(folder.Get(), name);

    static unsigned counter = 0;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        fd = ::openat(folder.Get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno != EEXIST)
            return refuse(SystemReason("no file can be made in the folder " + FolderOf(target)));
    }
    if (fd < 0)
        return refuse("no free name for a new file is left in the folder " + FolderOf(target));
    FileDescriptor file(fd);
    std::string refusal;
    bool written = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    if (!written)
        refusal = SystemReason("the file could not be written whole");
    if (written && exists)
        ::fchmod(file.Get(), st.st_mode & 07777);
    if (!file.Close() && written) {
        written = false;
        refusal = SystemReason("the file could not be written whole");
    }
    if (!written || ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        if (written)
            refusal = SystemReason("the new file could not take the old one's place");
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
        return refuse(refusal);
    }
    // The rename itself reaches the disk with the folder.
    ::fsync(folder.Get());
    return {true, {}};
}

std::string NotSavedWords(const std::string& what, const std::string& system_path, const std::string& refusal)
{
    return what + " could not be saved to " + NativePath(system_path) + (refusal.empty() ? "" : ": " + refusal);
}

bool RemoveDisposableFile(const std::string& system_path)
{
    const std::string native = NativePath(system_path);
    if (native.empty() || native.back() == '/')
        return false;
    std::string why;
    FileDescriptor folder(OpenSaveFolder(native, &why));
    if (folder.Get() < 0) {
        if (!why.empty())
            TellOnce(FolderOf(native), why + "; nothing is saved there");
        return false;
    }
    const std::string name = native.substr(native.rfind('/') == std::string::npos ? 0 : native.rfind('/') + 1);
    struct stat st {};
    if (::fstatat(folder.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // A FIFO, a device node or a link is only a name: removing it touches
    // nothing it leads to. A folder may hold what is no cache's.
    if (S_ISDIR(st.st_mode))
        return false;
    return ::unlinkat(folder.Get(), name.c_str(), 0) == 0;
}

bool HasRoomToSpare(const std::string& system_path, uint64_t bytes)
{
    struct statvfs fs {};
    if (::statvfs(FolderOf(NativePath(system_path)).c_str(), &fs) != 0)
        return true;
    return static_cast<uint64_t>(fs.f_bavail) * fs.f_frsize >= bytes + kSpareForSaves;
}

std::string KeepAside(const std::string& system_path, std::string* refusal)
{
    const std::string native = NativePath(system_path);
    // The same folder check as a save: nothing is moved outside the tree.
    std::string why;
    FileDescriptor folder(OpenSaveFolder(native, &why));
    if (folder.Get() < 0) {
        if (!why.empty()) {
            TellOnce(native, why + "; the damaged file there is left as it is");
            if (refusal != nullptr)
                *refusal = why;
        }
        return {};
    }
    const std::string name = NameInFolder(native);
    for (int n = 1; n < 100; ++n) {
        std::string suffix = ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        // A link never replaces an older copy kept aside.
        if (::linkat(folder.Get(), name.c_str(), folder.Get(), (name + suffix).c_str(), 0) != 0) {
            if (errno == EEXIST)
                continue;
            if (refusal != nullptr)
                *refusal = SystemReason("the damaged file could not be kept aside");
            return {};
        }
        ::unlinkat(folder.Get(), name.c_str(), 0);
        return BackslashPath(native + suffix);
    }
    return {};
}

} // namespace host
