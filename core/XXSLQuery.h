// The style-sheet queries of one open of a data file. The data file is
// parsed at most once, on the first query that is not answered by the
// cache, and dropped with the query object.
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

#include <memory>
#include <string>

namespace host {
class XmlDocument;
}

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
    bool DocumentFailed() const;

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
    static std::string EntryKey(const std::string& data_path, const std::string& sheet_text);
    // The full path of a sheet from its text.
    static std::string SheetPath(const std::string& sheet_text);

private:
    bool Transform(const std::string& sheet_path, std::string& output);

    std::string data_path;
    bool use_cache;
    bool parse_tried = false;
    std::unique_ptr<host::XmlDocument> document; // parsed on the first transformation
};

// Transforms the data file with the sheet (both full paths) and returns the
// output; the empty text when anything fails.
std::string RunXSL(const std::string& data_path, const std::string& sheet_path);
