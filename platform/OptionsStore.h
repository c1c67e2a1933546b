// The application's one options table ("\options.xml" in $Options): a
// holder object that start-up creates and shutdown deletes, and static
// operations that every reader and writer of an option uses. There are no
// built-in defaults: a missing key reads as the empty text.
#pragma once

#include "core/XObject.h"

#include <string>

class XOptions;

class OptionsStore : public XObject {
public:
    // Replaces the class-wide table by a new, empty one.
    OptionsStore();
    // Deletes the class-wide table.
    ~OptionsStore() override;

    // False without a table; otherwise the file is read (a missing or
    // unreadable file gives an empty table that the next save creates).
    static bool Load(std::string path);
    // False without a table or when the file could not be written; a
    // failure is reported on stderr with the path.
    static bool Save();
    // Sets the first row of the key or appends one; nothing without a table.
    static void SetOption(std::string key, std::string value);
    // The key's value; empty when missing or without a table.
    static std::string GetOption(std::string key);
    static bool Exists();

private:
    static XOptions* options; // owned by the live holder
    static std::string path;  // of the last Load, for the failure report
};
