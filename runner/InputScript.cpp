/*
 * Turns script text into events and hands them out by frame. Parse gives each line to ParseLine
 * and adds the events to the list only once the whole text has proved good, while LoadFile and
 * AddShot feed the same list from a file and from single calls. EventsOf searches the whole list,
 * so a script need not be in frame order.
 */
#include "runner/InputScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

bool ToInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The number must fill the whole word: "12x" is refused, though out may already hold 12. A
    // minus sign is accepted, a plus sign is not.
    return ec == std::errc() && ptr == end && !text.empty();
}

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> words;
    std::string word;
    while (in >> word) {
        words.push_back(word);
    }
    return words;
}

// One line into an event; an empty text when it is good.
std::string ParseLine(const std::string& line, ScriptEvent& event)
{
    std::vector<std::string> w = Words(line);
    if (w.size() < 2) {
        return "wants FRAME VERB";
    }
    if (!ToInt(w[0], event.frame) || event.frame < 1) {
        return "bad frame \"" + w[0] + "\"";
    }
    const std::string& verb = w[1];
    // Counts the words after frame and verb: "5 move 10 20" has four, so want(2) holds. It is
    // tested first in each condition, which keeps w[2] and w[3] from being read when they are
    // missing.
    auto want = [&](std::size_t count) { return w.size() == count + 2; };
    if (verb == "move") {
        event.verb = ScriptVerb::Move;
        if (!want(2) || !ToInt(w[2], event.x) || !ToInt(w[3], event.y)) {
            return "move wants X Y";
        }
    } else if (verb == "press" || verb == "release") {
        event.verb = verb == "press" ? ScriptVerb::Press : ScriptVerb::Release;
        if (!want(1) || (w[2] != "left" && w[2] != "right")) {
            return verb + " wants left or right";
        }
        event.right = w[2] == "right";
    } else if (verb == "keydown" || verb == "keyup") {
        event.verb = verb == "keydown" ? ScriptVerb::KeyDown : ScriptVerb::KeyUp;
        if (!want(1) || !ToInt(w[2], event.x) || event.x < 0 || event.x > 255) {
            return verb + " wants a scan code 0..255";
        }
    } else if (verb == "close" || verb == "minimize" || verb == "restore") {
        event.verb = verb == "close"      ? ScriptVerb::Close
                     : verb == "minimize" ? ScriptVerb::Minimize
                                          : ScriptVerb::Restore;
        if (!want(0)) {
            return verb + " takes no arguments";
        }
    } else if (verb == "shot") {
        event.verb = ScriptVerb::Shot;
        // Words are split at white space, so a path with a space in it is refused here.
        if (!want(1)) {
            return "shot wants one PATH";
        }
        event.path = w[2];
    } else {
        return "unknown verb \"" + verb + "\"";
    }
    return "";
}

} // namespace

bool InputScript::Parse(const std::string& text, std::string& error)
{
    // Collected apart, so a bad line leaves the events of earlier calls untouched.
    std::vector<ScriptEvent> parsed;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The carriage return counts as blank, so empty lines with Windows endings are skipped
        // too.
        std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        ScriptEvent event;
        std::string reason = ParseLine(line, event);
        if (!reason.empty()) {
            error = "line " + std::to_string(number) + ": " + reason;
            return false;
        }
        parsed.push_back(event);
    }
    this->events.insert(this->events.end(), parsed.begin(), parsed.end());
    return true;
}

bool InputScript::LoadFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read \"" + path + "\"";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!this->Parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void InputScript::AddShot(int frame, const std::string& path)
{
    ScriptEvent event;
    event.frame = frame;
    event.verb = ScriptVerb::Shot;
    event.path = path;
    this->events.push_back(event);
}

std::vector<ScriptEvent> InputScript::EventsOf(int frame) const
{
    std::vector<ScriptEvent> out;
    for (const ScriptEvent& event : this->events) {
        if (event.frame == frame) {
            out.push_back(event);
        }
    }
    // Moves shots behind the input events and keeps the script's order within both groups.
    std::stable_partition(out.begin(), out.end(), [](const ScriptEvent& e) { return e.verb != ScriptVerb::Shot; });
    return out;
}
