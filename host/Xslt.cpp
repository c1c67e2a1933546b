#include "host/Xslt.h"

#include "host/Paths.h"
#include "host/XmlDocument.h"
#include "host/XmlErrorCollector.h"

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace host {
namespace {

struct FreeStylesheet {
    void operator()(xsltStylesheetPtr sheet) const { xsltFreeStylesheet(sheet); }
};
struct FreeTransform {
    void operator()(xsltTransformContextPtr context) const { xsltFreeTransformContext(context); }
};
struct FreeXmlBytes {
    void operator()(xmlChar* bytes) const { xmlFree(bytes); }
};
using OwnedStylesheet = std::unique_ptr<xsltStylesheet, FreeStylesheet>;
using OwnedTransform = std::unique_ptr<xsltTransformContext, FreeTransform>;
using OwnedXmlBytes = std::unique_ptr<xmlChar, FreeXmlBytes>;

void DropMessage(void*, const char*, ...) {}

// The query sheets' helper functions, in this namespace. Each sheet has a
// plain XSLT path for when they are missing, which gives the same text.
const xmlChar* const kQueryNamespace = reinterpret_cast<const xmlChar*>("urn:quellmark:store-query");

// "%", ";" and "|" as "%25", "%3B" and "%7C": the query outputs' escape.
void AppendEscaped(std::string& out, const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        switch (*c) {
        case '%': out += "%25"; break;
        case ';': out += "%3B"; break;
        case '|': out += "%7C"; break;
        default: out += *c; break;
        }
    }
}

void ReturnText(xmlXPathParserContextPtr ctxt, const std::string& text)
{
    valuePush(ctxt, xmlXPathNewString(reinterpret_cast<const xmlChar*>(text.c_str())));
}

// escape(string)
void EscapeFunction(xmlXPathParserContextPtr ctxt, int nargs)
{
    if (nargs != 1) {
        xmlXPathSetArityError(ctxt);
        return;
    }
    xmlChar* text = xmlXPathPopString(ctxt);
    if (xmlXPathCheckError(ctxt) || text == nullptr) {
        xmlFree(text);
        return;
    }
    std::string out;
    AppendEscaped(out, reinterpret_cast<const char*>(text));
    xmlFree(text);
    ReturnText(ctxt, out);
}

// The attribute's name as XPath's name() gives it.
std::string QualifiedName(xmlAttrPtr attribute)
{
    std::string name = reinterpret_cast<const char*>(attribute->name);
    if (attribute->ns != nullptr && attribute->ns->prefix != nullptr)
        name = reinterpret_cast<const char*>(attribute->ns->prefix) + (":" + name);
    return name;
}

// The Name attributes of the fields, each once (the first wins), in byte
// order.
std::vector<std::string> FieldNames(xmlNodeSetPtr fields)
{
    std::vector<std::string> names;
    for (int i = 0; fields != nullptr && i < fields->nodeNr; ++i) {
        xmlChar* name = xmlGetProp(fields->nodeTab[i], reinterpret_cast<const xmlChar*>("Name"));
        std::string text = name != nullptr ? reinterpret_cast<const char*>(name) : "";
        xmlFree(name);
        if (std::find(names.begin(), names.end(), text) == names.end())
            names.push_back(std::move(text));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// values(records, fields): every record's value of every field, records in
// the order given, fields in byte order of their names, escaped and joined
// by ";". A record without an attribute of a field gives the empty value.
void ValuesFunction(xmlXPathParserContextPtr ctxt, int nargs)
{
    if (nargs != 2) {
        xmlXPathSetArityError(ctxt);
        return;
    }
    xmlNodeSetPtr fields = xmlXPathPopNodeSet(ctxt);
    if (xmlXPathCheckError(ctxt))
        return;
    xmlNodeSetPtr records = xmlXPathPopNodeSet(ctxt);
    if (xmlXPathCheckError(ctxt)) {
        xmlXPathFreeNodeSet(fields);
        return;
    }
    std::vector<std::string> names = FieldNames(fields);
    std::string out;
    bool first = true;
    for (int r = 0; records != nullptr && r < records->nodeNr; ++r) {
        xmlNodePtr record = records->nodeTab[r];
        for (const std::string& name : names) {
            if (!first)
                out += ';';
            first = false;
            if (record->type != XML_ELEMENT_NODE)
                continue;
            for (xmlAttrPtr attribute = record->properties; attribute != nullptr; attribute = attribute->next) {
                if (QualifiedName(attribute) != name)
                    continue;
                xmlChar* value = xmlNodeListGetString(record->doc, attribute->children, 1);
                if (value != nullptr)
                    AppendEscaped(out, reinterpret_cast<const char*>(value));
                xmlFree(value);
                break;
            }
        }
    }
    xmlXPathFreeNodeSet(fields);
    xmlXPathFreeNodeSet(records);
    ReturnText(ctxt, out);
}

// Forbids file writes, folder creation and network access, and registers
// the query functions; kept for the life of the process, since libxslt
// holds the pointer as its default.
xsltSecurityPrefsPtr SecurityPrefs()
{
    static xsltSecurityPrefsPtr prefs = [] {
        EnsureXmlLibrary();
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        if (p != nullptr) {
            xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
            xsltSetDefaultSecurityPrefs(p);
        }
        // libxslt's own messages (compilation, transformation) never print.
        xsltSetGenericErrorFunc(nullptr, DropMessage);
        xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("escape"), kQueryNamespace, EscapeFunction);
        xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("values"), kQueryNamespace, ValuesFunction);
        return p;
    }();
    return prefs;
}

std::map<std::string, std::unique_ptr<XsltSheet>>& CompiledSheets()
{
    static std::map<std::string, std::unique_ptr<XsltSheet>> sheets;
    return sheets;
}

} // namespace

struct XsltSheet::Handle {
    OwnedStylesheet sheet;
};

XsltSheet::XsltSheet(std::unique_ptr<Handle> x_handle) : handle(std::move(x_handle)) {}
XsltSheet::~XsltSheet() = default;

const XsltSheet* XsltSheet::Get(const std::string& system_path)
{
    auto& sheets = CompiledSheets();
    auto found = sheets.find(system_path);
    if (found != sheets.end())
        return found->second.get();
    if (SecurityPrefs() == nullptr)
        return nullptr;
    XmlErrorCollector collector;
    OwnedStylesheet sheet(xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(NativePath(system_path).c_str())));
    if (!sheet || sheet->errors != 0)
        return nullptr;
    auto compiled = std::unique_ptr<XsltSheet>(new XsltSheet(std::make_unique<Handle>(Handle{std::move(sheet)})));
    return sheets.emplace(system_path, std::move(compiled)).first->second.get();
}

void XsltSheet::ForgetAll()
{
    CompiledSheets().clear();
}

bool XsltSheet::Apply(const XmlDocument& document, std::string& out) const
{
    out.clear();
    xmlDocPtr doc = document.GetNative();
    if (doc == nullptr)
        return false;
    xsltStylesheetPtr sheet = this->handle->sheet.get();
    XmlErrorCollector collector;
    OwnedTransform context(xsltNewTransformContext(sheet, doc));
    if (!context || xsltSetCtxtSecurityPrefs(SecurityPrefs(), context.get()) != 0)
        return false;
    xsltSetTransformErrorFunc(context.get(), nullptr, DropMessage);
    XmlDocument result(OwnedXmlDoc(xsltApplyStylesheetUser(sheet, doc, nullptr, nullptr, nullptr, context.get())));
    if (!result.IsLoaded() || context->state != XSLT_STATE_OK)
        return false;
    xmlChar* raw = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&raw, &length, result.GetNative(), sheet) != 0)
        return false;
    OwnedXmlBytes bytes(raw);
    if (bytes && length > 0)
        out.assign(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(length));
    return true;
}

} // namespace host
