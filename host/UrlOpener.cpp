/*
 * Checks web addresses and hands accepted ones to the desktop's xdg-open, or merely records them,
 * depending on which opener is installed. Both openers apply the same check, so they refuse the
 * same strings. One process-wide slot holds the current opener and is filled with the system one
 * on first need.
 */
#include "host/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

extern char** environ;

namespace host {
namespace {

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size())
            return false;
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

} // namespace

bool IsOpenableUrl(const std::string& url)
{
    std::size_t scheme = 0;
    if (StartsWithNoCase(url, "http://"))
        scheme = 7;
    else if (StartsWithNoCase(url, "https://"))
        scheme = 8;
    else
        return false;
    if (url.size() <= scheme)
        return false;
    // Refuses spaces and control characters; bytes from 0x80 up pass, as c is unsigned.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool SystemUrlOpener::Open(const std::string& url)
{
    if (!IsOpenableUrl(url))
        return false;
    std::string program = "xdg-open";
    std::string argument = url;
    // The address travels as one argument, with no shell to interpret it.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Success means the process was started, not that a page opened.
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0)
        return false;
    // Reaped aside, so the opener never waits for the browser.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool RecordingUrlOpener::Open(const std::string& url)
{
    if (!IsOpenableUrl(url))
        return false;
    this->opened.push_back(url);
    return true;
}

namespace {

std::unique_ptr<UrlOpener>& OpenerSlot()
{
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}

} // namespace

// The reference lasts only until SetUrlOpener replaces the opener.
UrlOpener& CurrentUrlOpener()
{
    auto& slot = OpenerSlot();
    if (!slot)
        slot = std::make_unique<SystemUrlOpener>();
    return *slot;
}

// Passing null brings the system opener back at the next CurrentUrlOpener call.
void SetUrlOpener(std::unique_ptr<UrlOpener> opener)
{
    OpenerSlot() = std::move(opener);
}

} // namespace host
