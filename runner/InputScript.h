// Scripted input of the headless runner: one event per line,
// "FRAME VERB ARGS", applied at the start of that frame (frames count
// from 1). Verbs: move X Y, press left|right, release left|right,
// keydown CODE, keyup CODE (scan codes in decimal), close, minimize,
// restore, shot PATH. Empty lines and lines starting with '#' are skipped.
#pragma once

#include <string>
#include <vector>

enum class ScriptVerb { Move, Press, Release, KeyDown, KeyUp, Close, Minimize, Restore, Shot };

struct ScriptEvent {
    int frame = 0;
    ScriptVerb verb = ScriptVerb::Move;
    int x = 0;          // move; for keys the scan code
    int y = 0;          // move
    bool right = false; // press, release
    std::string path;   // shot
};

class InputScript {
public:
    // Adds the lines of a text; false with "line N: reason" on the first bad
    // line, adding nothing of that text.
    bool Parse(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);
    void AddShot(int frame, const std::string& path);

    // The events of one frame in the order given (shots last, in order).
    std::vector<ScriptEvent> EventsOf(int frame) const;
    bool Empty() const { return this->events.empty(); }

private:
    std::vector<ScriptEvent> events;
};
