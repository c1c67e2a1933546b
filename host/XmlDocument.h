// An XML document loaded with libxml2 for reading: from a file or from
// memory, never from the network, without DTD or entity loading; a
// document that declares a document type is refused (our formats have
// none). Parser messages are collected per load, never printed.
#pragma once

#include "host/XmlNode.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct _xmlDoc;
struct _xmlXPathObject;

namespace host {

struct FreeXmlDoc {
    void operator()(_xmlDoc* doc) const;
};
using OwnedXmlDoc = std::unique_ptr<_xmlDoc, FreeXmlDoc>;

struct FreeXPathObject {
    void operator()(_xmlXPathObject* object) const;
};
using OwnedXPathObject = std::unique_ptr<_xmlXPathObject, FreeXPathObject>;

// The nodes an XPath selection found, in document order. Must not outlive
// the document it was selected from.
class XmlNodeSet {
public:
    explicit XmlNodeSet(OwnedXPathObject x_result);

    size_t GetCount() const;
    // Null node for an index out of range.
    XmlNode GetNode(size_t index) const;

private:
    OwnedXPathObject result;
};

// The "file:" URI of a path (system form; a relative one is taken from
// the current folder), as libxml2 and libxslt need it.
std::string FileUri(const std::string& system_path);

class XmlDocument {
public:
    XmlDocument() = default;
    // Takes a document built elsewhere in host/ (a transformation result).
    explicit XmlDocument(OwnedXmlDoc x_doc) : doc(std::move(x_doc)) {}

    // Replaces the document; false (and no document) when the file is
    // missing, larger than the data-file limit (said on stderr), not
    // well-formed or declares a document type. The path is in system form
    // ("\" separators); the document's URI is the file's "file:" URI, so
    // any folder name works.
    bool LoadFile(const std::string& system_path);
    // The same for the bytes of the file, read by the caller.
    bool LoadFileBytes(std::string_view bytes, const std::string& system_path);
    bool LoadMemory(std::string_view text);
    void Reset();
    bool IsLoaded() const { return this->doc != nullptr; }

    // The messages of the last load or selection.
    const std::vector<std::string>& GetErrors() const { return this->errors; }

    // The root element; a null node without a document.
    XmlNode GetRoot() const;

    // Nodes matching an XPath expression; none when there is no document or
    // the expression is invalid (the message is in GetErrors).
    std::optional<XmlNodeSet> SelectNodes(const std::string& xpath);

    // For other host pieces (style sheets). The document keeps ownership.
    _xmlDoc* GetNative() const { return this->doc.get(); }

private:
    bool Parse(std::string_view text, const std::string& uri);
    bool Accept(_xmlDoc* parsed);

    OwnedXmlDoc doc;
    std::vector<std::string> errors;
};

} // namespace host
