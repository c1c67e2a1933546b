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

// The whole content of an existing regular file, byte for byte. False
// (and out empty) when it does not exist or cannot be read.
bool ReadFileBytes(const std::string& system_path, std::string& out);

// As ReadFileBytes, but a file larger than the limit is not read: false,
// with too_large set.
bool ReadFileBytesUpTo(const std::string& system_path, uint64_t limit, std::string& out, bool& too_large);

// True when the file exists and this process may read it.
bool CanReadFile(const std::string& system_path);

// Replaces the file's content with the bytes, or creates it: the bytes go
// into a new file in the same folder, which is flushed to the disk and
// then renamed over the target, so a crash or a full disk leaves either
// the old file or the new one, whole. False, with the old file untouched,
// when the folder is missing or not writable, the target is a read-only
// file, or any write fails. Temporary files that earlier saves of the same
// file left behind (killed before their rename) are removed first.
// A symbolic link stays: the file it leads to is the one replaced, in that
// file's folder, and a link to a file not there yet creates it.
bool WriteFileReplacing(const std::string& system_path, const std::string& bytes);

// Moves the file aside to the first free name of "<path>.damaged",
// "<path>.damaged-2", ...; the name used, or empty when nothing was moved.
std::string KeepAside(const std::string& system_path);

} // namespace host
