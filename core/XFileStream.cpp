/*
 * Reads or writes one file, with Open choosing among an input stream, an output stream and a host
 * handle. The direction, back-end and mode stored there steer GetSize and ReadAll later, and the
 * open flag guards them all. Reading takes the size first, then fetches the bytes by the chosen
 * mode.
 */
#include "core/XFileStream.h"

#include "core/XByteBuffer.h"
#include "host/Paths.h"

#include <iterator>
#include <limits>
#include <new>

namespace {

// Shared by every mode-6 read; only grows, lives until the program ends.
XByteBuffer& SharedBuffer()
{
    static XByteBuffer buffer(0);
    return buffer;
}

uint32_t ClampSize(uint64_t size)
{
    // A plain cast would wrap: 4294967300 would become 4, where this gives 4294967295.
    return size > std::numeric_limits<uint32_t>::max() ? std::numeric_limits<uint32_t>::max()
                                                       : static_cast<uint32_t>(size);
}

} // namespace

XFileStream::~XFileStream()
{
    // The result of the flush is lost here, so a caller who must know that the bytes were written
    // calls Close itself.
    Close();
}

bool XFileStream::Open(int32_t x_direction, int32_t x_back_end, int32_t x_read_mode)
{
    Close();
    this->direction = x_direction;
    this->back_end = x_back_end;
    this->read_mode = x_read_mode;
    bool opened = false;
    const std::string native = host::NativePath(this->path);
    if (x_direction == fsd_read && x_back_end == fsb_stream) {
        if (x_read_mode >= 0 && x_read_mode <= 4 && host::FileExists(this->path)) {
            this->input.open(native, std::ios::in | std::ios::binary);
            opened = this->input.good();
        }
    } else if (x_direction == fsd_read && x_back_end == fsb_handle) {
        if (x_read_mode == 5 || x_read_mode == 6)
            opened = this->handle.Open(this->path);
    } else if (x_direction == fsd_write) {
        this->output.open(native, std::ios::out | std::ios::binary | std::ios::trunc);
        opened = this->output.good();
    }
    // Closing a stream that is not open sets its fail bit; the Close at the start of the next Open
    // clears that again.
    if (!opened) {
        this->input.close();
        this->output.close();
        this->handle.Close();
    }
    this->open = opened ? 1 : 0;
    return opened;
}

bool XFileStream::Close()
{
    bool flushed = true;
    if (this->output.is_open()) {
        this->output.close();
        // The fail state also covers earlier writes, so a WriteText that failed shows up here
        // although it reported nothing itself.
        flushed = !this->output.fail();
    }
    this->output.clear();
    this->input.close();
    this->input.clear();
    this->handle.Close();
    this->open = 0;
    return flushed;
}

uint32_t XFileStream::GetSize()
{
    if (!this->open)
        return 0;
    if (this->direction == fsd_write) {
        // The write position serves as the size, since Open truncated the file and writing only
        // appends. A failed tellp gives -1, which reads as 0.
        std::streamoff end = this->output.tellp();
        return end > 0 ? ClampSize(static_cast<uint64_t>(end)) : 0;
    }
    if (this->back_end == fsb_handle)
        return ClampSize(this->handle.GetSize().value_or(0));
    // An earlier read may have left the end-of-file or fail bit set, and a seek on a failed stream
    // does nothing. The position stays at the end afterwards, so a reader must seek back.
    this->input.clear();
    this->input.seekg(0, std::ios::end);
    std::streamoff end = this->input.tellg();
    return end > 0 ? ClampSize(static_cast<uint64_t>(end)) : 0;
}

void XFileStream::WriteText(const std::string& text)
{
    if (text.empty() || !this->open || this->direction != fsd_write)
        return;
    this->output.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string XFileStream::ReadAll()
{
    if (!this->open || this->direction != fsd_read)
        return {};
    try {
        // Running out of memory ends as an empty text, which the caller cannot tell from an empty
        // file.
        return this->back_end == fsb_stream ? ReadThroughStream() : ReadThroughHandle();
    } catch (const std::bad_alloc&) {
        return {};
    } catch (const std::length_error&) {
        return {};
    }
}

std::string XFileStream::ReadThroughStream()
{
    uint32_t size = GetSize();
    std::string content;
    if (size == 0)
        return content;
    this->input.clear();
    this->input.seekg(0, std::ios::beg);
    switch (this->read_mode) {
    case 0:
    case 2:
        content.resize(size);
        this->input.read(content.data(), size);
        // Cuts the text to the bytes that really arrived, in case the file shrank after its size
        // was taken; otherwise zero bytes would trail it.
        content.resize(static_cast<size_t>(this->input.gcount()));
        break;
    case 1: {
        XByteBuffer buffer(size);
        this->input.read(reinterpret_cast<char*>(buffer.GetData()), size);
        content.assign(reinterpret_cast<const char*>(buffer.GetData()), static_cast<size_t>(this->input.gcount()));
        break;
    }
    case 3:
        // Here and in mode 4 the size only reserves memory; reading goes on to the end of the
        // file.
        content.reserve(size);
        content.assign(std::istreambuf_iterator<char>(this->input), std::istreambuf_iterator<char>());
        break;
    case 4:
        content.reserve(size);
        for (int ch = this->input.get(); ch != std::char_traits<char>::eof(); ch = this->input.get())
            content.push_back(static_cast<char>(ch));
        break;
    default: break;
    }
    this->input.clear();
    return content;
}

std::string XFileStream::ReadThroughHandle()
{
    uint32_t size = GetSize();
    if (size == 0 || (this->read_mode != 5 && this->read_mode != 6))
        return {};
    // Mode 5 allocates a buffer for this call alone; in mode 6 this one stays at size 0 and the
    // shared buffer is used.
    XByteBuffer own(this->read_mode == 5 ? size : 0);
    XByteBuffer& buffer = this->read_mode == 5 ? own : SharedBuffer();
    buffer.Reserve(size);
    std::optional<size_t> got = this->handle.ReadFromStart(buffer.GetData(), size);
    if (!got)
        return {};
    // The bytes are copied out, so the result stays intact when the next mode-6 read overwrites
    // the shared buffer.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), *got);
}
