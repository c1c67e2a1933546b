#include "host/Xslt.h"

#include "host/Paths.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <climits>
#include <map>
#include <mutex>

namespace host {
namespace {

struct FreeXmlDoc {
    void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
struct FreeParser {
    void operator()(xmlParserCtxtPtr parser) const { xmlFreeParserCtxt(parser); }
};
struct FreeStylesheet {
    void operator()(xsltStylesheetPtr sheet) const { xsltFreeStylesheet(sheet); }
};
struct FreeTransform {
    void operator()(xsltTransformContextPtr context) const { xsltFreeTransformContext(context); }
};
struct FreeXmlBytes {
    void operator()(xmlChar* bytes) const { xmlFree(bytes); }
};
using OwnedXmlDoc = std::unique_ptr<xmlDoc, FreeXmlDoc>;
using OwnedParser = std::unique_ptr<xmlParserCtxt, FreeParser>;
using OwnedStylesheet = std::unique_ptr<xsltStylesheet, FreeStylesheet>;
using OwnedTransform = std::unique_ptr<xsltTransformContext, FreeTransform>;
using OwnedXmlBytes = std::unique_ptr<xmlChar, FreeXmlBytes>;

constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

void SilentGeneric(void*, const char*, ...) {}
// The error record's constness differs between libxml2 versions.
template <typename Error>
void SilentStructured(void*, Error) {}

// Kept for the life of the process: libxslt holds the pointer.
xsltSecurityPrefsPtr SecurityPrefs()
{
    static xsltSecurityPrefsPtr prefs = [] {
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        if (p != nullptr) {
            xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        }
        return p;
    }();
    return prefs;
}

void EnsureLibraries()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetGenericErrorFunc(nullptr, SilentGeneric);
        xmlSetStructuredErrorFunc(nullptr, SilentStructured);
        xsltSetGenericErrorFunc(nullptr, SilentGeneric);
        xsltSetDefaultSecurityPrefs(SecurityPrefs());
    });
}

// Our format never carries a DTD; one in an outside file is refused.
OwnedXmlDoc Accepted(OwnedParser& parser, xmlDocPtr raw)
{
    OwnedXmlDoc doc(raw);
    if (!doc || !parser->wellFormed || doc->intSubset != nullptr || doc->extSubset != nullptr)
        doc.reset();
    return doc;
}

OwnedXmlDoc ReadFile(const std::string& system_path)
{
    EnsureLibraries();
    OwnedParser parser(xmlNewParserCtxt());
    if (!parser)
        return nullptr;
    return Accepted(parser, xmlCtxtReadFile(parser.get(), NativePath(system_path).c_str(), nullptr, kParseOptions));
}

std::map<std::string, std::unique_ptr<XsltSheet>>& SheetWrappers()
{
    static std::map<std::string, std::unique_ptr<XsltSheet>> wrappers;
    return wrappers;
}

} // namespace

struct XsltInput::Handle {
    OwnedXmlDoc doc;
};

struct XsltSheet::Handle {
    OwnedStylesheet sheet;
};

XsltInput::XsltInput(std::unique_ptr<Handle> x_handle) : handle(std::move(x_handle)) {}
XsltInput::~XsltInput() = default;

std::unique_ptr<XsltInput> XsltInput::Load(const std::string& system_path)
{
    OwnedXmlDoc doc = ReadFile(system_path);
    if (!doc)
        return nullptr;
    return std::unique_ptr<XsltInput>(new XsltInput(std::make_unique<Handle>(Handle{std::move(doc)})));
}

std::unique_ptr<XsltInput> XsltInput::Parse(const std::string& bytes)
{
    EnsureLibraries();
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return nullptr;
    OwnedParser parser(xmlNewParserCtxt());
    if (!parser)
        return nullptr;
    OwnedXmlDoc doc = Accepted(parser, xmlCtxtReadMemory(parser.get(), bytes.data(), static_cast<int>(bytes.size()),
                                                          nullptr, nullptr, kParseOptions));
    if (!doc)
        return nullptr;
    return std::unique_ptr<XsltInput>(new XsltInput(std::make_unique<Handle>(Handle{std::move(doc)})));
}

XsltSheet::XsltSheet(std::unique_ptr<Handle> x_handle) : handle(std::move(x_handle)) {}
XsltSheet::~XsltSheet() = default;

const XsltSheet* XsltSheet::Get(const std::string& system_path)
{
    auto& wrappers = SheetWrappers();
    auto found = wrappers.find(system_path);
    if (found != wrappers.end())
        return found->second.get();
    EnsureLibraries();
    OwnedStylesheet sheet(xsltParseStylesheetFile(reinterpret_cast<const xmlChar*>(NativePath(system_path).c_str())));
    if (!sheet || sheet->errors != 0)
        return nullptr;
    auto wrapper = std::unique_ptr<XsltSheet>(new XsltSheet(std::make_unique<Handle>(Handle{std::move(sheet)})));
    return wrappers.emplace(system_path, std::move(wrapper)).first->second.get();
}

void XsltSheet::ForgetAll()
{
    SheetWrappers().clear();
}

bool XsltSheet::Apply(const XsltInput& input, std::string& out) const
{
    out.clear();
    xsltStylesheetPtr sheet = this->handle->sheet.get();
    xmlDocPtr doc = input.handle->doc.get();
    OwnedTransform context(xsltNewTransformContext(sheet, doc));
    if (!context)
        return false;
    if (xsltSetCtxtSecurityPrefs(SecurityPrefs(), context.get()) != 0)
        return false;
    xsltSetTransformErrorFunc(context.get(), nullptr, SilentGeneric);
    OwnedXmlDoc result(xsltApplyStylesheetUser(sheet, doc, nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK)
        return false;
    xmlChar* raw = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&raw, &length, result.get(), sheet) != 0)
        return false;
    OwnedXmlBytes bytes(raw);
    if (bytes && length > 0)
        out.assign(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(length));
    return true;
}

bool BareParse(const std::string& system_path)
{
    return ReadFile(system_path) != nullptr;
}

} // namespace host
