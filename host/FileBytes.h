// Whole-file reads and crash-safe whole-file writes, for the data store's
// files and its query cache. Paths are in system form.
#pragma once

#include <string>

namespace host {

// The whole content of an existing regular file, byte for byte. False
// (and out empty) when it does not exist or cannot be read.
bool ReadFileBytes(const std::string& system_path, std::string& out);

// True when the file exists and this process may read it.
bool CanReadFile(const std::string& system_path);

// Replaces the file's content with the bytes, or creates it: the bytes go
// into a new file in the same folder, which is flushed to the disk and
// then renamed over the target, so a crash or a full disk leaves either
// the old file or the new one, whole. False, with the old file untouched,
// when the folder is missing or not writable, the target is a read-only
// file, or any write fails.
bool WriteFileReplacing(const std::string& system_path, const std::string& bytes);

} // namespace host
