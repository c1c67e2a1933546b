// The application's one options table ("\options.xml" in $Options): a
// holder object that start-up creates and shutdown deletes, and static
// operations that every reader and writer of an option uses. The shipped
// defaults are the data tree's "$Options\defaults.xml": a key that the
// options file lacks takes its value from there; a shipped key in neither
// takes its shipped value (platform/ShippedOptions.h), told once; any
// other key in neither reads as the empty text.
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

    // False without a table; otherwise the file is read and completed from
    // the defaults (a missing file gives the defaults, which the next save
    // writes). A file that does not read completely is kept aside as
    // "options.xml.damaged", and the player is told once. What the player
    // is told follows the options file's own state, whatever the defaults
    // are. A value the game cannot use (platform/OptionRules.h) reads as
    // the shipped one, told once a run.
    static bool Load(std::string path);
    // False without a table or when the file could not be written. A
    // failure is told to the player and on stderr; the options held keep
    // what was set, so they still take effect for the session.
    static bool Save();
    // The shipped defaults' file.
    static std::string DefaultsPath();
    // Sets the first row of the key or appends one; nothing without a table.
    static void SetOption(std::string key, std::string value);
    // The key's value; empty when missing or without a table.
    static std::string GetOption(std::string key);
    static bool Exists();
    // Grows whenever a value may have changed (a new or deleted table, a
    // load, a set), so readers can keep what they derive from the options.
    static unsigned Revision() { return revision; }

private:
    static XOptions* options; // owned by the live holder
    static std::string path;  // of the last Load, for the failure report
    static unsigned revision;
};
