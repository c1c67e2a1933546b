// Keeps libxml2's messages off the console: while one lives, every parser,
// XPath (and, through the style-sheet code, XSLT) message goes into its
// list instead of stderr. Scopes nest; the previous handlers come back when
// the collector goes.
#pragma once

#include <string>
#include <vector>

namespace host {

class XmlErrorCollector {
public:
    XmlErrorCollector();
    XmlErrorCollector(const XmlErrorCollector&) = delete;
    XmlErrorCollector& operator=(const XmlErrorCollector&) = delete;
    ~XmlErrorCollector();

    // One line per message: "file:line: text" (file and line when known).
    const std::vector<std::string>& GetErrors() const { return this->errors; }
    void Add(std::string message) { this->errors.push_back(std::move(message)); }

private:
    std::vector<std::string> errors;
    using AnyFunction = void (*)();
    AnyFunction previous_structured = nullptr;
    void* previous_structured_context = nullptr;
    AnyFunction previous_generic = nullptr;
    void* previous_generic_context = nullptr;
};

// Initialises libxml2 once per process; every host XML entry calls it.
void EnsureXmlLibrary();

} // namespace host
