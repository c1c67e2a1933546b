// Opens a web address in the desktop's browser. Only http and https
// addresses without blanks or control characters are accepted; the system
// opener starts `xdg-open` with the address as its one argument, without
// a shell, and does not wait for it. The recording opener is for tests.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host {

// "http://" or "https://" (any letter case) followed by at least one
// character, none of them blank or a control character.
bool IsOpenableUrl(const std::string& url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False for an address IsOpenableUrl refuses or when no opener starts.
    virtual bool Open(const std::string& url) = 0;
};

class SystemUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override;
    // The addresses accepted, in order.
    const std::vector<std::string>& Opened() const { return this->opened; }

private:
    std::vector<std::string> opened;
};

UrlOpener& CurrentUrlOpener();
void SetUrlOpener(std::unique_ptr<UrlOpener> opener);

} // namespace host
