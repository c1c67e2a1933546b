// Reads a whole file into a string or writes a text to a file. Reading
// goes through a standard stream (read modes 0 to 4) or the host's file
// handle (modes 5 and 6); every mode yields the file's bytes unchanged.
// Writing truncates and writes the bytes as given: there is no line-end
// translation, so callers that want CR LF write it.
#pragma once

#include "core/XObject.h"
#include "host/InputFile.h"

#include <cstdint>
#include <fstream>
#include <string>

enum FileStreamDirection : int32_t {
    fsd_read = 0,
    fsd_write = 1,
};

enum FileStreamBackEnd : int32_t {
    fsb_stream = 0,
    fsb_handle = 1, // reading only
};

class XFileStream : public XObject {
public:
    XFileStream() = default;
    ~XFileStream() override;

    void SetPath(const std::string& x_path) { this->path = x_path; }

    // Closes first. Reading: back-end 0 with read modes 0 to 4, back-end 1
    // with modes 5 and 6; any other pairing fails. Writing creates or
    // truncates the file; back-end and mode are ignored.
    bool Open(int32_t x_direction, int32_t x_back_end, int32_t x_read_mode);
    // Always closes what is open and clears the open flag; false only when
    // written bytes could not be flushed.
    bool Close();
    bool IsOpen() const { return this->open != 0; }

    // The file's size while open, else 0; sizes beyond 32 bits read as the
    // largest 32-bit value.
    uint32_t GetSize();
    // Nothing for an empty text or a stream not open for writing.
    void WriteText(const std::string& text);
    // The whole content while open for reading; empty otherwise, for an
    // empty file, or when the file cannot be read. Mode 6 reads through one
    // buffer shared by every stream of the process.
    std::string ReadAll();

private:
    std::string ReadThroughStream();
    std::string ReadThroughHandle();

    std::string path;
    std::ifstream input;
    std::ofstream output;
    host::InputFile handle;
    int32_t direction = fsd_read;
    int32_t back_end = fsb_stream;
    int32_t read_mode = 0;
    uint8_t open = 0;
};
