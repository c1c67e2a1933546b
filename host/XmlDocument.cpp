#include "host/XmlDocument.h"

#include "host/Paths.h"
#include "host/XmlErrorCollector.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <climits>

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

void FreeXmlDoc::operator()(_xmlDoc* doc) const
{
    xmlFreeDoc(doc);
}

void FreeXPathObject::operator()(_xmlXPathObject* object) const
{
    xmlXPathFreeObject(object);
}

XmlNodeSet::XmlNodeSet(OwnedXPathObject x_result) : result(std::move(x_result))
{
}

size_t XmlNodeSet::GetCount() const
{
    if (this->result == nullptr || this->result->type != XPATH_NODESET || this->result->nodesetval == nullptr)
        return 0;
    return static_cast<size_t>(this->result->nodesetval->nodeNr);
}

XmlNode XmlNodeSet::GetNode(size_t index) const
{
    if (index >= GetCount())
        return XmlNode();
    return XmlNode(this->result->nodesetval->nodeTab[index]);
}

bool XmlDocument::LoadFile(const std::string& system_path)
{
    Reset();
    XmlErrorCollector collector;
    xmlDoc* parsed = xmlReadFile(NativePath(system_path).c_str(), nullptr, kParseOptions);
    this->errors = collector.GetErrors();
    return Accept(parsed);
}

bool XmlDocument::LoadMemory(std::string_view text)
{
    Reset();
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        this->errors.push_back("document too large");
        return false;
    }
    XmlErrorCollector collector;
    xmlDoc* parsed = xmlReadMemory(text.data(), static_cast<int>(text.size()), "memory", nullptr, kParseOptions);
    this->errors = collector.GetErrors();
    return Accept(parsed);
}

bool XmlDocument::Accept(_xmlDoc* parsed)
{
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
    OwnedXPathObject result(xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), context.get()));
    this->errors = collector.GetErrors();
    if (result == nullptr || result->type != XPATH_NODESET) {
        if (this->errors.empty())
            this->errors.push_back("not a node selection: " + xpath);
        return std::nullopt;
    }
    return XmlNodeSet(std::move(result));
}

} // namespace host
