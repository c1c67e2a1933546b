// Clipboard text for the edit controls: the system's through SDL, or an
// in-memory one for tests and headless runs.
#pragma once

#include <memory>
#include <string>

namespace host {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Empty when the clipboard holds no text.
    virtual std::string GetText() = 0;
    virtual bool SetText(const std::string& text) = 0;
};

class SystemClipboard final : public Clipboard {
public:
    std::string GetText() override;
    bool SetText(const std::string& text) override;
};

class MemoryClipboard final : public Clipboard {
public:
    std::string GetText() override { return this->text; }
    bool SetText(const std::string& text_) override
    {
        this->text = text_;
        return true;
    }

private:
    std::string text;
};

// The system's clipboard unless one was set.
Clipboard& CurrentClipboard();
void SetClipboard(std::unique_ptr<Clipboard> clipboard);

} // namespace host
