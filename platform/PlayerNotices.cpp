/*
 * Keeps a first-in, first-out queue of screen texts in one function-local static: posting appends
 * at the back, taking removes from the front.
 */
#include "platform/PlayerNotices.h"

#include <cstdio>
#include <deque>

namespace {

std::deque<std::string>& Waiting()
{
    static std::deque<std::string> notices;
    return notices;
}

} // namespace

void PostNotice(const std::string& screen_text, const std::string& log_line)
{
    // The log line is written even when its screen text is dropped below as a repeat.
    std::fprintf(stderr, "quellmark: %s\n", log_line.c_str());
    // The same text twice in a row is shown once.
    if (Waiting().empty() || Waiting().back() != screen_text)
        Waiting().push_back(screen_text);
}

bool HasNotice()
{
    return !Waiting().empty();
}

std::string TakeNotice()
{
    if (Waiting().empty())
        return {};
    std::string text = std::move(Waiting().front());
    Waiting().pop_front();
    return text;
}

void ClearNotices()
{
    Waiting().clear();
}
