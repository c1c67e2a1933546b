#include "core/XXSLQuery.h"

#include "core/PathLog.h"
#include "core/PathNames.h"
#include "core/XFileStream.h"
#include "core/XPathResolver.h"

#include "host/FileBytes.h"
#include "host/Paths.h"
#include "host/XmlDocument.h"
#include "host/Xslt.h"

#include <utility>

namespace {

const char* const kSheetFolder = "$CurrentDir\\$XXMLDatabase";

// Twice the largest data file: more than any query's output and its key.
constexpr uint32_t kLargestEntry = 2 * host::kDataFileLimit;

// The file's name without its folder and its last extension.
std::string Title(const std::string& path)
{
    return RemoveFileExtension(ExtractFileName(path));
}

// FNV-1a, 64 bits: enough to tell a cut or edited output from its entry.
uint64_t OutputHash(const std::string& output)
{
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : output)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

std::string OutputLine(const std::string& output)
{
    return "output " + std::to_string(output.size()) + " " + std::to_string(OutputHash(output)) + "\n";
}

} // namespace

std::string XXSLQuery::Entry(const std::string& key, const std::string& output)
{
    return key + OutputLine(output) + output;
}

std::string XXSLQuery::SourceLine(const std::string& data_path)
{
    host::FileStamp stamp = host::StampOf(data_path);
    if (stamp.size < 0)
        return {};
    return "source " + std::to_string(stamp.size) + " " + std::to_string(stamp.modified_ns) + " " + data_path + "\n";
}

std::string XXSLQuery::EntryKey(const std::string& data_path, const std::string& sheet_text, host::SheetCheck* check)
{
    std::string source = SourceLine(data_path);
    const host::XsltSheet* sheet = source.empty() ? nullptr : host::XsltSheet::Get(SheetPath(sheet_text), check);
    return sheet != nullptr ? source + sheet->SourceLines() : std::string();
}

XXSLQuery::XXSLQuery(std::string x_data_path, bool x_use_cache)
    : data_path(std::move(x_data_path)), use_cache(x_use_cache)
{}

XXSLQuery::~XXSLQuery() = default;

std::string XXSLQuery::SheetPath(const std::string& sheet_text)
{
    return XPathResolver().ResolvePath(kSheetFolder) + sheet_text;
}

std::string XXSLQuery::CacheFilePath(const std::string& data_path, const std::string& sheet_text)
{
    return XPathResolver().ResolvePath("$CurrentDir\\$Cache") + "\\" + Title(data_path) + "_" + Title(sheet_text) +
           ".tmp";
}

bool XXSLQuery::Run(const std::string& sheet_text, std::string& output)
{
    output.clear();
    std::string sheet_path = SheetPath(sheet_text);
    LogPath(sheet_path);
    if (!this->use_cache) {
        output = RunXSL(this->data_path, sheet_path, this->session);
        return this->session.Ran();
    }
    std::string cache_path = CacheFilePath(this->data_path, sheet_text);
    LogPath(cache_path.substr(0, cache_path.size() - 4));
    std::string key = EntryKey(this->data_path, sheet_text, &this->session.GetSheetCheck());
    XFileStream cache;
    cache.SetPath(cache_path);
    // Entries are the program's own files: a link or an entry far larger
    // than any output is not read, and the next write replaces it.
    bool link = host::IsSymbolicLink(cache_path);
    if (!key.empty() && !link && cache.Open(fsd_read, fsb_handle, 6) && cache.GetSize() <= kLargestEntry) {
        std::string entry = cache.ReadAll();
        if (entry.compare(0, key.size(), key) == 0) {
            size_t end = entry.find('\n', key.size());
            if (end != std::string::npos) {
                output = entry.substr(end + 1);
                if (entry.compare(key.size(), end + 1 - key.size(), OutputLine(output)) == 0)
                    return true;
            }
            output.clear();
            host::TellOnce(cache_path, "the cache entry " + host::NativePath(cache_path) +
                                           " does not read whole; it is made again");
        }
    } else if (!link && host::StampOf(cache_path).size >= 0 && !host::FileExists(cache_path)) {
        // A FIFO or a device node is only a name, which the write below
        // replaces; a folder stays.
        const bool removed = host::RemoveDisposableFile(cache_path);
        host::TellOnce(cache_path, "the cache entry " + host::NativePath(cache_path) + " is not a regular file; " +
                                       (removed ? "it is made again" : "it is not used"));
    }
    output = RunXSL(this->data_path, sheet_path, this->session);
    if (!this->session.Ran())
        return false;
    // Written whole or not at all, so a torn entry is never served. One
    // that cannot be written only costs the next open a transformation;
    // the cache leaves the last free space to the player's saves.
    if (!key.empty()) {
        const std::string entry = Entry(key, output);
        if (host::HasRoomToSpare(cache_path, entry.size()))
            host::WriteFileReplacing(cache_path, entry, host::Links::Never);
    }
    return true;
}

XXSLSession::XXSLSession() = default;
XXSLSession::~XXSLSession() = default;

void XXSLSession::TakeFileBytes(std::string data_path, std::string bytes)
{
    this->document.reset();
    this->document_path = std::move(data_path);
    this->file_bytes = std::move(bytes);
}

bool XXSLSession::DocumentFailed() const
{
    return this->document && !this->document->IsLoaded();
}

std::string RunXSL(const std::string& data_path, const std::string& sheet_path)
{
    XXSLSession session;
    return RunXSL(data_path, sheet_path, session);
}

std::string RunXSL(const std::string& data_path, const std::string& sheet_path, XXSLSession& session)
{
    session.ran = false;
    const host::XsltSheet* sheet = host::XsltSheet::Get(sheet_path, &session.sheet_check);
    if (sheet == nullptr)
        return {};
    if (!session.document || session.document_path != data_path) {
        const bool read = session.document_path == data_path && !session.file_bytes.empty();
        session.document_path = data_path;
        session.document = std::make_unique<host::XmlDocument>();
        if (read)
            session.document->LoadFileBytes(session.file_bytes, data_path);
        else
            session.document->LoadFile(data_path);
        session.file_bytes = std::string();
    }
    std::string output;
    session.ran = session.document->IsLoaded() && sheet->Apply(*session.document, output);
    return output;
}
