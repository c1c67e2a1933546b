// Style-sheet transformations for the data store's queries, on libxslt.
// A data file is parsed once into an XsltInput and may then go through any
// number of sheets. Sheets are compiled once per path and kept for the
// run. Transformations may not write files, create folders or reach the
// network, and nothing the parser, the compiler or a transformation
// reports reaches the console.
#pragma once

#include <memory>
#include <string>

namespace host {

// A data file parsed for transformations. Outside files are parsed without
// network access, entity expansion or DTD loading; a file that carries a
// DTD is refused.
class XsltInput {
public:
    ~XsltInput();
    XsltInput(const XsltInput&) = delete;
    XsltInput& operator=(const XsltInput&) = delete;

    // The parsed file at the path (system form); null when it is missing,
    // unreadable, not well-formed or carries a DTD.
    static std::unique_ptr<XsltInput> Load(const std::string& system_path);

    // The same from bytes in memory.
    static std::unique_ptr<XsltInput> Parse(const std::string& bytes);

private:
    friend class XsltSheet;
    struct Handle;
    explicit XsltInput(std::unique_ptr<Handle> x_handle);

    std::unique_ptr<Handle> handle;
};

class XsltSheet {
public:
    ~XsltSheet();
    XsltSheet(const XsltSheet&) = delete;
    XsltSheet& operator=(const XsltSheet&) = delete;

    // The sheet at the path (system form), compiled on its first use and
    // kept until ForgetAll; null when it cannot be read or compiled, in
    // which case the next call tries again. The cache owns the sheet.
    static const XsltSheet* Get(const std::string& system_path);

    // Drops every compiled sheet; earlier results of Get dangle after it.
    static void ForgetAll();

    // Transforms the input. False when the transformation fails; otherwise
    // out holds the output bytes in the sheet's output encoding (the empty
    // text for an empty output).
    bool Apply(const XsltInput& input, std::string& out) const;

private:
    struct Handle;
    explicit XsltSheet(std::unique_ptr<Handle> x_handle);

    std::unique_ptr<Handle> handle;
};

// Parses the file the way XsltInput::Load does and drops it; false when
// it does not parse. The reference that the data store's reading cost is
// measured against.
bool BareParse(const std::string& system_path);

} // namespace host
