// A file opened for reading through the operating system, by system path
// ("\" separators). Only existing regular files open; a FIFO, a device or
// a folder is refused at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace host {

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    bool Open(const std::string& system_path);
    void Close();
    bool IsOpen() const { return this->fd >= 0; }

    // The file's size in bytes; none when closed or unknown.
    std::optional<uint64_t> GetSize() const;
    // Reads from the start until count bytes or the end of the file; the
    // number of bytes read, or none on a read error.
    std::optional<size_t> ReadFromStart(void* buffer, size_t count);

private:
    int fd = -1; // owned
};

} // namespace host
