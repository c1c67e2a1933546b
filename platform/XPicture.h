// A picture object: one canvas of its own, loaded from a file. Picture
// buttons, images, list items, the cursor, animation frames and textured
// text hold their pictures as XPicture and draw its canvas into their own.
#pragma once

#include "core/XEntity.h"

#include <cstdint>
#include <memory>
#include <string>

class XCanvas;

class XPicture : public XEntity {
public:
    XPicture();
    ~XPicture() override;

    // False without a canvas or when the file cannot be read.
    bool LoadFromFile(std::string path);
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // Makes the canvas's release free the shared picture whatever its size.
    void SetReleaseOnUnload(bool release);
    XCanvas* GetCanvas() const { return this->canvas.get(); }

private:
    std::unique_ptr<XCanvas> canvas;
    [[maybe_unused]] int32_t reserved[4] = {};
};
