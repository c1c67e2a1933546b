// Style-sheet transformations for the data store's queries, on libxslt.
// A data file is loaded once as an XmlDocument and may then go through any
// number of sheets. Sheets are compiled once per path and kept for the
// run, each with its transformation context, which serves one document
// after another. Sheets and the files they include or read are parsed
// without DTD, entities or network, within the size limit of data files,
// and only from inside the data tree (the current folder) or the top
// sheet's folder.
// Transformations may not write files, create folders or reach the
// network. The parser's and the compiler's messages never reach the
// console; a sheet that fails is named once on stderr.
//
// Transformations offer the query sheets, in the namespace
// "urn:quellmark:store-query", the function escape(text), the queries'
// escape of "%", ";" and "|" as "%25", "%3B" and "%7C", and one extension
// element per query, which writes the query's whole text over the Table
// elements of the document's first Database (what
// "/Root/Database[1]/Table" selects): database-name, names, ids,
// structures and groups (every record's value of every field, fields in
// byte order of their Name, a missing attribute as the empty value). The
// sheets fall back to plain XSLT that gives the same text where these are
// missing.
#pragma once

#include "host/FileBytes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace host {

class XmlDocument;

// The stamps of the sheet files seen within one use of the sheets (the
// queries of one data file), each file asked once: the sheets share
// their includes.
class SheetCheck {
public:
    // The file's stamp (native or system path), asked once per path.
    FileStamp StampOf(const std::string& path);
    // The count of changes to sheet files that the system has told, asked
    // once; -1 when it tells none (the stamps are then always compared).
    int64_t Changes();

private:
    std::vector<std::pair<std::string, FileStamp>> seen;
    int64_t changes = -1;
    bool changes_read = false;
};

class XsltSheet {
public:
    ~XsltSheet();
    XsltSheet(const XsltSheet&) = delete;
    XsltSheet& operator=(const XsltSheet&) = delete;

    // The sheet at the path (system form), compiled on its first use and
    // kept until ForgetAll or until the sheet or a file it includes
    // changes on disk, when the next call compiles it again and earlier
    // results dangle; null when it cannot be read or compiled, in which
    // case the next call tries again. The cache owns the sheet.
    // With a check, a file it has seen is not asked again.
    static const XsltSheet* Get(const std::string& system_path, SheetCheck* check = nullptr);

    // Drops every compiled sheet; earlier results of Get dangle after it.
    static void ForgetAll();

    // Transforms the document. False when there is no document or the
    // transformation fails; otherwise out holds the text of the result in
    // UTF-8, whatever the sheet's output encoding (the empty text for an
    // empty output), so no character ever comes out as a reference.
    bool Apply(const XmlDocument& document, std::string& out) const;

    // One line per file the sheet was compiled from (its own, then its
    // includes and imports): "sheet", the size and modification time in
    // nanoseconds it had then, and its path; what a kept result of the
    // sheet is checked against.
    std::string SourceLines() const;

private:
    struct Handle;
    explicit XsltSheet(std::unique_ptr<Handle> x_handle);

    // False once a file the sheet was compiled from has changed on disk.
    bool IsCurrent(SheetCheck* check) const;

    std::unique_ptr<Handle> handle;
};

} // namespace host
