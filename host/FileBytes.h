// Whole-file reads and crash-safe whole-file writes, for the data store's
// files and its query cache. Paths are in system form.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// The largest data file the store reads: many times the largest real one.
constexpr uint64_t kDataFileLimit = 4u << 20;

// The size and modification time of a file, for telling a changed file
// from the one a cache entry was made from.
struct FileStamp {
    int64_t size = -1; // -1 when the file is missing
    int64_t modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const std::string& system_path);
// The folder of a native path: "/" for a file at the root, "." for a
// bare name.
std::string FolderOf(const std::string& native_path);

// Why a file was not read.
enum class ReadProblem { None, Missing, NotAFile, TooLarge, Unreadable, LinkLoop };

// The whole content of an existing regular file, byte for byte. False
// (and out empty) when it does not exist or cannot be read.
bool ReadFileBytes(const std::string& system_path, std::string& out);

// As ReadFileBytes, up to a limit. The file is opened without waiting, so
// a FIFO, a device or a folder is refused at once (NotAFile), and one
// larger than the limit is refused by its size before a byte is read.
ReadProblem ReadFileUpTo(const std::string& system_path, uint64_t limit, std::string& out);

// The first bytes of a regular file, at most limit of them, opened as
// ReadFileUpTo opens it; anything else gives its problem and out empty.
ReadProblem ReadFileHead(const std::string& system_path, uint64_t limit, std::string& out);

// What stands in the way of reading the file, without reading it: None
// for a regular file this process may read.
ReadProblem ProblemOf(const std::string& system_path);

// True when the file is missing because its folder is there but is no
// folder (a file, a FIFO): nothing can be read or saved there.
bool FolderIsNoFolder(const std::string& system_path);

// The words for a problem, after a file's name: "is not a regular file",
// "is larger than 4 MB", ...
std::string ProblemWords(ReadProblem problem, uint64_t limit);

// One line "quellmark: <text>" on stderr, the first time in a run that a
// line is asked for about this file.
void TellOnce(const std::string& system_path, const std::string& text);

// True when the path itself is a symbolic link.
bool IsSymbolicLink(const std::string& system_path);

// True when the file exists and this process may read it.
bool CanReadFile(const std::string& system_path);

// Replaces the file's content with the bytes, or creates it: the bytes go
// into a new file in the same folder, which is flushed to the disk and
// then renamed over the target, so a crash or a full disk leaves either
// the old file or the new one, whole. Not written, with the old file
// untouched, when the folder is missing or not writable, the target is a
// read-only file, or any write fails. Temporary files that earlier saves
// of the same file left behind (killed before their rename) are removed
// first.
// Links: with Links::InsideTree a symbolic link whose file lies inside the
// data tree (the current folder) stays, and that file is the one replaced
// (also one not there yet); a link that leads out of the tree, or a loop
// of links that leads nowhere, is replaced by the file itself, with a line
// on stderr, so a save never writes outside the tree. With Links::Never
// every link is replaced.
// A file named inside the tree is written only into a folder that lies
// inside it: a folder on its path that is a link out of the tree is
// refused, with one line naming it.
enum class Links { InsideTree, Never };
// Whether a write took place, and if not why, for the player's notice: its
// own refusal or the system's reason for the call that failed ("the file
// could not be written whole (No space left on device)").
struct WriteResult {
    bool written = false;
    std::string refusal; // empty when written
    explicit operator bool() const { return written; }
};
WriteResult WriteFileReplacing(const std::string& system_path, const std::string& bytes,
                               Links links = Links::InsideTree);
// The player's sentence for a save that did not take place: "<what> could
// not be saved to <path>: <refusal>" (without the colon when no reason is
// known).
std::string NotSavedWords(const std::string& what, const std::string& system_path, const std::string& refusal);

// Removes a file the program can make again (a cache file), also one it
// may not read or write, or a FIFO, device node or link in its place, in a
// folder a save may write to. True when it is gone; false for a folder.
bool RemoveDisposableFile(const std::string& system_path);

// The space a cache leaves free on a file system, for the player's saves.
constexpr uint64_t kSpareForSaves = 8u << 20;
// True when the bytes can be written into the file's folder and still leave
// kSpareForSaves free (also when the free space cannot be asked).
bool HasRoomToSpare(const std::string& system_path, uint64_t bytes);

// Moves the file aside to the first free name of "<path>.damaged",
// "<path>.damaged-2", ...; the name used, or empty when nothing was moved.
// The folder is checked as a save checks it: one that leads out of the
// tree through a link is refused with one line. When nothing was moved,
// *refusal (when given) tells why, if a reason is known.
std::string KeepAside(const std::string& system_path, std::string* refusal = nullptr);

} // namespace host
