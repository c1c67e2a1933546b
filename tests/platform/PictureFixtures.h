// Test fixtures for pictures: host surfaces to and from picture files, and
// PNG snapshots of what was drawn.
#pragma once

#include "host/Paths.h"
#include "host/PictureFile.h"
#include "host/Surface.h"

#include <memory>
#include <string>

namespace qmtest {

inline host::PixelImage ToImage(const host::Surface& s)
{
    host::PixelImage image(s.Width(), s.Height());
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            image.Set(x, y, host::Surface::ToRaw([&] {
                          host::Color c = 0;
                          s.ReadPixel(x, y, &c);
                          return c;
                      }()));
    return image;
}

// Native paths ("/"); the writers take system paths.
inline bool WriteBmp(const std::string& native_path, const host::Surface& s)
{
    return host::WriteBmpFile(host::BackslashPath(native_path), ToImage(s));
}

inline bool WritePng(const std::string& native_path, const host::Surface& s)
{
    return host::WritePngFile(host::BackslashPath(native_path), ToImage(s));
}

inline bool WriteJpeg(const std::string& native_path, const host::Surface& s)
{
    return host::WriteJpegFile(host::BackslashPath(native_path), ToImage(s), 95);
}

// A solid picture file of that size and colour (COLORREF).
inline bool WriteSolidBmp(const std::string& native_path, int w, int h, host::Color color)
{
    auto s = host::Surface::Create(w, h);
    s->Fill(color);
    return WriteBmp(native_path, *s);
}

// Where snapshots go: the build folder's "snapshots", made on first use.
std::string SnapshotDir();

} // namespace qmtest
