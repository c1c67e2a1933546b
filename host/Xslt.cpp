#include "host/Xslt.h"

#include "host/Paths.h"
#include "host/XmlDocument.h"
#include "host/XmlErrorCollector.h"

#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <map>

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

// Forbids file writes, folder creation and network access; kept for the
// life of the process, since libxslt holds the pointer as its default.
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
