// Test fixtures for pictures: writing small BMP files and PNG snapshots of
// host surfaces, without any image library.
#pragma once

#include "host/Surface.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qmtest {

inline void PutLe(std::string& out, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 24-bit bottom-up BMP of the surface.
inline std::string EncodeBmp(const host::Surface& s)
{
    const int w = s.Width(), h = s.Height();
    const int row = (w * 3 + 3) & ~3;
    std::string out = "BM";
    PutLe(out, 54 + row * h, 4);
    PutLe(out, 0, 4);
    PutLe(out, 54, 4);
    PutLe(out, 40, 4);
    PutLe(out, w, 4);
    PutLe(out, h, 4);
    PutLe(out, 1, 2);
    PutLe(out, 24, 2);
    PutLe(out, 0, 4);
    PutLe(out, row * h, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            host::Color c = 0;
            s.ReadPixel(x, y, &c);
            out.push_back(static_cast<char>((c >> 16) & 0xFF));
            out.push_back(static_cast<char>((c >> 8) & 0xFF));
            out.push_back(static_cast<char>(c & 0xFF));
        }
        for (int p = w * 3; p < row; ++p)
            out.push_back(0);
    }
    return out;
}

inline bool WriteFile(const std::string& native_path, const std::string& bytes)
{
    std::FILE* f = std::fopen(native_path.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

inline bool WriteBmp(const std::string& native_path, const host::Surface& s)
{
    return WriteFile(native_path, EncodeBmp(s));
}

inline std::uint32_t Crc32(const std::string& data, std::size_t from)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < data.size(); ++i) {
        crc ^= static_cast<unsigned char>(data[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

inline void PutBe(std::string& out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

inline void PngChunk(std::string& out, const char* type, const std::string& data)
{
    PutBe(out, static_cast<std::uint32_t>(data.size()));
    std::string body = type;
    body += data;
    out += body;
    PutBe(out, Crc32(body, 0));
}

// An RGB PNG of the surface, zlib "stored" blocks (no compression).
inline std::string EncodePng(const host::Surface& s)
{
    const int w = s.Width(), h = s.Height();
    std::string raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            host::Color c = 0;
            s.ReadPixel(x, y, &c);
            raw.push_back(static_cast<char>(c & 0xFF));
            raw.push_back(static_cast<char>((c >> 8) & 0xFF));
            raw.push_back(static_cast<char>((c >> 16) & 0xFF));
        }
    }
    std::string z = "\x78\x01";
    std::uint32_t a = 1, b = 0;
    for (unsigned char ch : raw) {
        a = (a + ch) % 65521;
        b = (b + a) % 65521;
    }
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - pos);
        z.push_back(pos + n == raw.size() ? 1 : 0);
        PutLe(z, static_cast<std::uint32_t>(n), 2);
        PutLe(z, static_cast<std::uint32_t>(~n & 0xFFFF), 2);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    PutBe(z, (b << 16) | a);
    std::string out = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    PutBe(ihdr, w);
    PutBe(ihdr, h);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    PngChunk(out, "IHDR", ihdr);
    PngChunk(out, "IDAT", z);
    PngChunk(out, "IEND", "");
    return out;
}

inline bool WritePng(const std::string& native_path, const host::Surface& s)
{
    return WriteFile(native_path, EncodePng(s));
}

} // namespace qmtest
