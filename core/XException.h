// Framework errors. A raised error leaves its message and location in the
// process-wide error list and throws an XException that carries nothing;
// handlers catch everything alike and decide by where they stand.
#pragma once

#include <string>
#include <vector>

class XErrorRecord {
public:
    XErrorRecord(std::string x_message, std::string x_location);

    const std::string& GetMessage() const { return this->message; }
    const std::string& GetLocation() const { return this->location; }

private:
    std::string message;
    std::string location;
};

class XException {
public:
    // Appends a copy of the record to the error list. Copies made while the
    // exception is thrown and caught append nothing.
    explicit XException(XErrorRecord record);
    XException(const XException&) = default;
    XException& operator=(const XException&) = default;
    virtual ~XException() = default;
};

// Append-only for the life of the process; nothing in the program reads it.
// A reference to a record stays valid only until the next raise.
const std::vector<XErrorRecord>& GetErrorList();
