/*
 * Loads XML through libxml2 into an owned tree and runs XPath selections on it. The file and
 * memory loaders end in Parse, which drops the old document, collects the parser's messages and
 * passes the tree to Accept; only a tree that Accept passes becomes the document. Nodes and node
 * sets point into that tree, so they are usable only until the next load or Reset. Loads and
 * selections share one error list, and each starts by clearing it.
 */
#include "host/XmlDocument.h"

#include "host/FileBytes.h"
#include "host/Paths.h"
#include "host/XmlErrorCollector.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>

#include <climits>
#include <cstdio>

namespace host {
namespace {

// No network, no DTD loading, no entity substitution; huge-document limits
// stay on.
constexpr int kParseOptions = XML_PARSE_NONET;

struct FreeXPathContext {
    void operator()(xmlXPathContext* context) const { xmlXPathFreeContext(context); }
};
using OwnedXPathContext = std::unique_ptr<xmlXPathContext, FreeXPathContext>;

} // namespace

// Defined here because the header only forward-declares the libxml2 types.
void FreeXmlDoc::operator()(_xmlDoc* doc) const
{
    xmlFreeDoc(doc);
}

void FreeXPathObject::operator()(_xmlXPathObject* object) const
{
    xmlXPathFreeObject(object);
}

XmlNodeSet::XmlNodeSet(OwnedXPathObject x_result) : result(std::move(x_result)) {}

size_t XmlNodeSet::GetCount() const
{
    // An XPath result can be a number, string or boolean, and an empty selection may carry no node
    // table at all; both count as 0 nodes.
    if (this->result == nullptr || this->result->type != XPATH_NODESET || this->result->nodesetval == nullptr)
        return 0;
    return static_cast<size_t>(this->result->nodesetval->nodeNr);
}

XmlNode XmlNodeSet::GetNode(size_t index) const
{
    // GetCount is 0 whenever there is no table, so this check also guards the nodeTab access
    // below.
    if (index >= GetCount())
        return XmlNode();
    return XmlNode(this->result->nodesetval->nodeTab[index]);
}

std::string FileUri(const std::string& system_path)
{
    std::string native = NativePath(system_path);
    if (!native.empty() && native[0] != '/') {
        std::string here = NativePath(CurrentDirectory());
        // If the current folder is unknown, "." stands in, so "a.xml" becomes "./a.xml".
        native = (here.empty() ? std::string(".") : here) + "/" + native;
    }
    // xmlPathToURI leaves a path alone that already parses as a URI, so
    // "?", "#" and "%" would keep their URI meaning: every byte but the
    // unreserved ones and "/" is escaped here instead.
    static const char hex[] = "0123456789ABCDEF";
    std::string uri;
    // An escape adds two bytes, so 16 spare bytes cover eight escapes before the string has to
    // grow.
    uri.reserve(native.size() + 16);
    for (char c : native) {
        // Unsigned, because a negative char would give a negative index into hex below.
        auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/') {
            uri += c;
        } else {
            uri += '%';
            // High half first, then low: a space is 0x20, giving digits 2 and 0, so "a b" becomes
            // "a%20b".
            uri += hex[byte >> 4];
            uri += hex[byte & 15];
        }
    }
    return uri;
}

bool XmlDocument::LoadFile(const std::string& system_path)
{
    // Done before the read, so a file that can't be read leaves no earlier document behind.
    Reset();
    std::string bytes;
    ReadProblem problem = ReadFileUpTo(system_path, kDataFileLimit, bytes);
    if (problem != ReadProblem::None) {
        // A missing file is not announced on stderr, but it still gets an entry in the error list
        // below.
        if (problem != ReadProblem::Missing)
            TellOnce(system_path,
                     NativePath(system_path) + " " + ProblemWords(problem, kDataFileLimit) + "; it is not read");
        this->errors.push_back(problem == ReadProblem::TooLarge ? "file larger than the limit for data files"
                                                                : "file does not open");
        return false;
    }
    return LoadFileBytes(bytes, system_path);
}

bool XmlDocument::LoadFileBytes(std::string_view bytes, const std::string& system_path)
{
    return Parse(bytes, FileUri(system_path));
}

bool XmlDocument::LoadMemory(std::string_view text)
{
    return Parse(text, "memory");
}

bool XmlDocument::Parse(std::string_view text, const std::string& uri)
{
    Reset();
    // xmlReadMemory takes the length as an int; a larger size would not survive the cast.
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        this->errors.push_back("document too large");
        return false;
    }
    // Must exist before the parser runs, since it catches messages only while it lives.
    XmlErrorCollector collector;
    xmlDoc* parsed = xmlReadMemory(text.data(), static_cast<int>(text.size()), uri.c_str(), nullptr, kParseOptions);
    // Copied before Accept, which adds its general message only when the parser gave none.
    // Warnings may remain after a successful load, so the return value tells success, not an empty
    // list.
    this->errors = collector.GetErrors();
    return Accept(parsed);
}

bool XmlDocument::Accept(_xmlDoc* parsed)
{
    // Owned from the start, so a refused tree is freed on return.
    OwnedXmlDoc owned(parsed);
    if (owned == nullptr) {
        if (this->errors.empty())
            this->errors.push_back("document did not load");
        return false;
    }
    if (owned->intSubset != nullptr || owned->extSubset != nullptr) {
        this->errors.push_back("document type declarations are not accepted");
        return false;
    }
    this->doc = std::move(owned);
    return true;
}

void XmlDocument::Reset()
{
    this->doc.reset();
    this->errors.clear();
}

XmlNode XmlDocument::GetRoot() const
{
    return XmlNode(this->doc != nullptr ? xmlDocGetRootElement(this->doc.get()) : nullptr);
}

std::optional<XmlNodeSet> XmlDocument::SelectNodes(const std::string& xpath)
{
    this->errors.clear();
    if (this->doc == nullptr)
        return std::nullopt;
    XmlErrorCollector collector;
    OwnedXPathContext context(xmlXPathNewContext(this->doc.get()));
    if (context == nullptr)
        return std::nullopt;
    // The result does not need the context once evaluated, so it may outlive it in the returned
    // set; it does need the document.
    OwnedXPathObject result(xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()));
    this->errors = collector.GetErrors();
    // A valid expression such as "count(//a)" yields a number and is refused here, while a path
    // that matches nothing is a node set with count 0.
    if (result == nullptr || result->type != XPATH_NODESET) {
        if (this->errors.empty())
            this->errors.push_back("not a node selection: " + xpath);
        return std::nullopt;
    }
    return XmlNodeSet(std::move(result));
}

} // namespace host
