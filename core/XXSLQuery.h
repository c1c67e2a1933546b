// The style-sheet queries of one open of a data file, each run by RunXSL.
// The data file is parsed at most once, on the first query that is not
// answered by the cache, and dropped with the query object.
//
// In cache mode each output is kept in the cache folder as
// <data title>_<sheet title>.tmp, after lines naming the data file and
// every file of the sheet (the sheet and what it includes) with their
// sizes and modification times, and a later open reads it from there
// while those lines still match the files; otherwise the file is
// transformed again and the entry replaced. Only a successful
// transformation is kept: a missing or broken data file or sheet leaves
// no cache file behind.
#pragma once

#include "host/Xslt.h"

#include <memory>
#include <string>
#include <utility>

namespace host {
class XmlDocument;
}

class XXSLSession;

// Transforms the data file with the sheet (both full paths) and returns the
// output; the empty text when anything fails. A sheet that cannot be read
// or compiled fails before the data file is read.
std::string RunXSL(const std::string& data_path, const std::string& sheet_path);
// The same within a session, which keeps the parsed data file for the
// session's next call and tells how the call went.
std::string RunXSL(const std::string& data_path, const std::string& sheet_path, XXSLSession& session);

// The RunXSL calls of one open of a data file: the first call that gets
// past its sheet parses the data file, and later calls on the same path
// take that document over instead of reading the file again. It also
// tells what the text alone cannot: whether the last call transformed,
// and whether the data file was read and did not load.
class XXSLSession {
public:
    XXSLSession();
    ~XXSLSession();
    XXSLSession(const XXSLSession&) = delete;
    XXSLSession& operator=(const XXSLSession&) = delete;

    // True when the last call's transformation gave its output (which may
    // be empty).
    bool Ran() const { return this->ran; }
    // True once a call parsed the data file and it did not load.
    bool DocumentFailed() const;

    host::SheetCheck& GetSheetCheck() { return this->sheet_check; }
    // The bytes of the data file, read already: the first call parses them
    // instead of reading the file.
    void TakeFileBytes(std::string data_path, std::string bytes);

private:
    friend std::string RunXSL(const std::string& data_path, const std::string& sheet_path, XXSLSession& session);

    std::string document_path;
    std::unique_ptr<host::XmlDocument> document; // null until a call parses
    std::string file_bytes;                      // of document_path, until parsed
    host::SheetCheck sheet_check;                // the sheets' files, asked once
    bool ran = false;
};

class XXSLQuery {
public:
    XXSLQuery(std::string x_data_path, bool x_use_cache);
    ~XXSLQuery();
    XXSLQuery(const XXSLQuery&) = delete;
    XXSLQuery& operator=(const XXSLQuery&) = delete;

    // The output of the sheet named by its text ("\Default\get_table_names.xsl",
    // under the resolved $XXMLDatabase folder). False, with the empty
    // output, when the data file or the sheet cannot be read or the
    // transformation fails.
    bool Run(const std::string& sheet_text, std::string& output);

    // True once a query parsed the data file and it did not load.
    bool DocumentFailed() const { return this->session.DocumentFailed(); }
    // The data file's bytes, read by the caller, for the queries to parse.
    void TakeFileBytes(std::string bytes) { this->session.TakeFileBytes(this->data_path, std::move(bytes)); }

    // The cache file of a query: resolved $Cache folder, "\", the data
    // title, "_", the sheet title, ".tmp".
    static std::string CacheFilePath(const std::string& data_path, const std::string& sheet_text);
    // The first line of the data file's cache entries: "source", its size,
    // its modification time in nanoseconds and its path; empty when the
    // file is missing.
    static std::string SourceLine(const std::string& data_path);
    // The lines a cache entry of the data file and the sheet (by its text)
    // begins with: SourceLine, then the sheet's source lines; empty when
    // the data file is missing or the sheet does not compile.
    static std::string EntryKey(const std::string& data_path, const std::string& sheet_text,
                                host::SheetCheck* check = nullptr);
    // A whole cache entry: the key, a line "output" with the output's size
    // and hash, then the output. An entry whose output does not match that
    // line (cut short, changed by hand) is not served.
    static std::string Entry(const std::string& key, const std::string& output);
    // The full path of a sheet from its text.
    static std::string SheetPath(const std::string& sheet_text);

private:
    std::string data_path;
    bool use_cache;
    XXSLSession session; // the data file parsed once for all five queries
};
