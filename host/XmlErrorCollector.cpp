#include "host/XmlErrorCollector.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdarg>

namespace host {
namespace {

void CollectStructured(void* context, xmlErrorPtr error)
{
    if (context == nullptr || error == nullptr)
        return;
    std::string text;
    if (error->file != nullptr)
        text += std::string(error->file) + ":";
    if (error->line > 0)
        text += std::to_string(error->line) + ":";
    if (!text.empty())
        text += " ";
    text += error->message != nullptr ? error->message : "unknown XML error";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    static_cast<XmlErrorCollector*>(context)->Add(std::move(text));
}

// Messages that bypass the structured channel (a few old code paths) are
// dropped: the program shows and writes no error text.
void DropGeneric(void*, const char*, ...) {}

} // namespace

void EnsureXmlLibrary()
{
    static const bool initialised = [] {
        LIBXML_TEST_VERSION
        xmlInitParser();
        return true;
    }();
    (void)initialised;
}

XmlErrorCollector::XmlErrorCollector()
{
    EnsureXmlLibrary();
    this->previous_structured = reinterpret_cast<AnyFunction>(xmlStructuredError);
    this->previous_structured_context = xmlStructuredErrorContext;
    this->previous_generic = reinterpret_cast<AnyFunction>(xmlGenericError);
    this->previous_generic_context = xmlGenericErrorContext;
    xmlSetStructuredErrorFunc(this, &CollectStructured);
    xmlSetGenericErrorFunc(nullptr, &DropGeneric);
}

XmlErrorCollector::~XmlErrorCollector()
{
    xmlSetStructuredErrorFunc(this->previous_structured_context,
                              reinterpret_cast<xmlStructuredErrorFunc>(this->previous_structured));
    // xmlSetGenericErrorFunc would turn a null handler into the stderr
    // default, so the saved one is put back as it was.
    xmlGenericError = reinterpret_cast<xmlGenericErrorFunc>(this->previous_generic);
    xmlGenericErrorContext = this->previous_generic_context;
}

} // namespace host
