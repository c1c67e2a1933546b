#include "host/Xslt.h"

#include "host/FileBytes.h"
#include "host/Paths.h"
#include "host/XmlDocument.h"
#include "host/XmlErrorCollector.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/uri.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpathInternals.h>
#include <libxslt/documents.h>
#include <libxslt/extensions.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/variables.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace host {
namespace {

struct FreeStylesheet {
    void operator()(xsltStylesheetPtr sheet) const { xsltFreeStylesheet(sheet); }
};
struct FreeTransform {
    void operator()(xsltTransformContextPtr context) const { xsltFreeTransformContext(context); }
};
using OwnedStylesheet = std::unique_ptr<xsltStylesheet, FreeStylesheet>;
using OwnedTransform = std::unique_ptr<xsltTransformContext, FreeTransform>;

void DropMessage(void*, const char*, ...) {}

// The query sheets' helper functions, in this namespace. Each sheet has a
// plain XSLT path for when they are missing, which gives the same text.
const xmlChar* const kQueryNamespace = reinterpret_cast<const xmlChar*>("urn:quellmark:store-query");

// The bytes an escape stops at: the end of the text and the three escaped.
constexpr std::array<bool, 256> kEscapeStops = [] {
    std::array<bool, 256> stops{};
    stops['\0'] = stops['%'] = stops[';'] = stops['|'] = true;
    return stops;
}();

// "%", ";" and "|" as "%25", "%3B" and "%7C": the query outputs' escape.
// Values are short: a look-up per byte costs less than a library scan.
void AppendEscaped(std::string& out, const char* text)
{
    const char* plain = text;
    for (const char* c = text;; ++c) {
        const char ch = *c;
        if (!kEscapeStops[static_cast<unsigned char>(ch)])
            continue;
        out.append(plain, static_cast<size_t>(c - plain));
        if (ch == '\0')
            return;
        out += ch == '%' ? "%25" : ch == ';' ? "%3B" : "%7C";
        plain = c + 1;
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

// True when the attribute's name as XPath's name() gives it is the name.
bool HasName(xmlAttrPtr attribute, std::string_view name)
{
    std::string_view local = reinterpret_cast<const char*>(attribute->name);
    if (attribute->ns == nullptr || attribute->ns->prefix == nullptr)
        return name == local;
    std::string_view prefix = reinterpret_cast<const char*>(attribute->ns->prefix);
    return name.size() == prefix.size() + 1 + local.size() && name.compare(0, prefix.size(), prefix) == 0 &&
           name[prefix.size()] == ':' && name.compare(prefix.size() + 1, local.size(), local) == 0;
}

// The attribute's value, escaped or as it stands; a value of one text
// node (all the parser gives) is read in place.
void AppendValue(std::string& out, xmlAttrPtr attribute, bool escaped = true)
{
    auto append = [&](const xmlChar* value) {
        if (escaped)
            AppendEscaped(out, reinterpret_cast<const char*>(value));
        else
            out += reinterpret_cast<const char*>(value);
    };
    xmlNodePtr text = attribute->children;
    if (text != nullptr && text->next == nullptr && text->type == XML_TEXT_NODE && text->content != nullptr) {
        append(text->content);
        return;
    }
    xmlChar* value = xmlNodeListGetString(attribute->doc, attribute->children, 1);
    if (value != nullptr)
        append(value);
    xmlFree(value);
}

// The attribute of the name in no namespace (what "@name" selects), or
// null.
xmlAttrPtr PlainAttribute(xmlNodePtr node, const char* name)
{
    return node->type == XML_ELEMENT_NODE ? xmlHasNsProp(node, reinterpret_cast<const xmlChar*>(name), nullptr)
                                          : nullptr;
}

// The attribute's value as "string(@name)" gives it, escaped.
void AppendAttribute(std::string& out, xmlNodePtr node, const char* name)
{
    if (xmlAttrPtr attribute = PlainAttribute(node, name))
        AppendValue(out, attribute);
}

// The first element child of the name in no namespace after the child
// (from the first child when it is null), or null.
xmlNodePtr NextChild(xmlNodePtr parent, xmlNodePtr after, const char* name)
{
    for (xmlNodePtr child = after != nullptr ? after->next : parent->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE && child->ns == nullptr &&
            std::strcmp(reinterpret_cast<const char*>(child->name), name) == 0)
            return child;
    return nullptr;
}

// The element children of the name in no namespace (what the step "name"
// selects), in document order.
std::vector<xmlNodePtr> Children(xmlNodePtr node, const char* name)
{
    std::vector<xmlNodePtr> children;
    for (xmlNodePtr child = NextChild(node, nullptr, name); child != nullptr; child = NextChild(node, child, name))
        children.push_back(child);
    return children;
}

// The Field elements of the table's first Structure.
std::vector<xmlNodePtr> StructureFields(xmlNodePtr table)
{
    xmlNodePtr structure = NextChild(table, nullptr, "Structure");
    return structure != nullptr ? Children(structure, "Field") : std::vector<xmlNodePtr>();
}

// The Name attributes of the fields (the empty name where there is none),
// each once, in byte order: views of the document's text, or of a text in
// kept for a value the parser left in several nodes.
std::vector<std::string_view> FieldNames(const std::vector<xmlNodePtr>& fields, std::list<std::string>& kept)
{
    std::vector<std::string_view> names;
    names.reserve(fields.size());
    for (xmlNodePtr field : fields) {
        std::string_view text;
        if (xmlAttrPtr name = PlainAttribute(field, "Name")) {
            xmlNodePtr node = name->children;
            if (node != nullptr && node->next == nullptr && node->type == XML_TEXT_NODE && node->content != nullptr) {
                text = reinterpret_cast<const char*>(node->content);
            } else {
                AppendValue(kept.emplace_back(), name, false);
                text = kept.back();
            }
        }
        if (std::find(names.begin(), names.end(), text) == names.end())
            names.push_back(text);
    }
    // Files list their fields in that order already.
    if (!std::is_sorted(names.begin(), names.end()))
        std::sort(names.begin(), names.end());
    return names;
}

// The table's structure group: the Name and the Type of each field,
// escaped and joined by ";".
void AppendStructure(std::string& out, xmlNodePtr table)
{
    bool first = true;
    for (xmlNodePtr field : StructureFields(table)) {
        if (!first)
            out += ';';
        first = false;
        // Both in one walk over the attributes, the first of each name in
        // no namespace, as "@Name" and "@Type" select (the documents have
        // no document type, so no default attributes).
        xmlAttrPtr name = nullptr;
        xmlAttrPtr type = nullptr;
        for (xmlAttrPtr attribute = field->properties; attribute != nullptr; attribute = attribute->next) {
            if (attribute->ns != nullptr)
                continue;
            const char* local = reinterpret_cast<const char*>(attribute->name);
            if (name == nullptr && std::strcmp(local, "Name") == 0)
                name = attribute;
            else if (type == nullptr && std::strcmp(local, "Type") == 0)
                type = attribute;
        }
        if (name != nullptr)
            AppendValue(out, name);
        out += ';';
        if (type != nullptr)
            AppendValue(out, type);
    }
}

// The table's data group: every record's value of every field, records in
// file order, fields in byte order of their names, each name once, escaped
// and joined by ";", a missing attribute as the empty value; "%" where
// that would print as nothing (one record of one field with the empty
// value, or one record without fields); one ";" between records without
// fields.
void AppendGroup(std::string& out, xmlNodePtr table)
{
    std::vector<xmlNodePtr> fields = StructureFields(table);
    std::vector<xmlNodePtr> records = Children(table, "Record");
    std::list<std::string> kept;
    std::vector<std::string_view> names = FieldNames(fields, kept);
    size_t counted = names.size();
    size_t start = out.size();
    if (counted == 0 && !records.empty())
        out.append(records.size() - 1, ';');
    bool first = true;
    for (xmlNodePtr record : records) {
        // Attributes mostly stand in the order of the names: each name is
        // first looked for after the attribute of the one before. Names
        // are unique within an element, so that finds the one there is.
        xmlAttrPtr next = record->properties;
        for (std::string_view name : names) {
            if (!first)
                out += ';';
            first = false;
            xmlAttrPtr found = next != nullptr && HasName(next, name) ? next : nullptr;
            for (xmlAttrPtr attribute = record->properties; found == nullptr && attribute != nullptr;
                 attribute = attribute->next)
                if (HasName(attribute, name))
                    found = attribute;
            if (found != nullptr) {
                AppendValue(out, found);
                next = found->next;
            }
        }
    }
    if (records.size() == 1 && counted <= 1 && out.size() == start)
        out += '%';
}

// The document's first Database (what "/Root/Database[1]" selects), or
// null.
xmlNodePtr FirstDatabase(xmlNodePtr node)
{
    if (node == nullptr || node->doc == nullptr)
        return nullptr;
    xmlNodePtr root = NextChild(reinterpret_cast<xmlNodePtr>(node->doc), nullptr, "Root");
    return root != nullptr ? NextChild(root, nullptr, "Database") : nullptr;
}

// Writes the text where the element stands, as xsl:value-of would.
void WriteText(xsltTransformContextPtr ctxt, const std::string& text)
{
    if (!text.empty())
        xsltCopyTextString(ctxt, ctxt->insert, reinterpret_cast<const xmlChar*>(text.c_str()), 0);
}

// An element of the query namespace that writes each table's text joined
// by the separator; "%" for a single table whose text is empty where the
// query writes so.
template <void (*append)(std::string&, xmlNodePtr), char separator, bool single_empty_as_percent>
void TablesElement(xsltTransformContextPtr ctxt, xmlNodePtr node, xmlNodePtr, xsltElemPreCompPtr)
{
    xmlNodePtr database = FirstDatabase(node);
    std::vector<xmlNodePtr> tables = database != nullptr ? Children(database, "Table") : std::vector<xmlNodePtr>();
    std::string out;
    for (size_t i = 0; i < tables.size(); ++i) {
        if (i > 0)
            out += separator;
        append(out, tables[i]);
    }
    if (single_empty_as_percent && tables.size() == 1 && out.empty())
        out = "%";
    WriteText(ctxt, out);
}

// The Name of the document's first Database, escaped.
void DatabaseNameElement(xsltTransformContextPtr ctxt, xmlNodePtr node, xmlNodePtr, xsltElemPreCompPtr)
{
    std::string out;
    if (xmlNodePtr database = FirstDatabase(node))
        AppendAttribute(out, database, "Name");
    WriteText(ctxt, out);
}

void AppendName(std::string& out, xmlNodePtr table)
{
    AppendAttribute(out, table, "Name");
}

void AppendId(std::string& out, xmlNodePtr table)
{
    AppendAttribute(out, table, "ID");
}

// "." and ".." segments folded away; false when ".." would climb above
// the root.
bool FoldPath(const std::string& native, std::string& folded)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        std::string part = native.substr(start, end - start);
        if (part == "..") {
            if (parts.empty())
                return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    folded.clear();
    for (const std::string& part : parts)
        folded += "/" + part;
    return true;
}

bool IsUnder(const std::string& folded, const std::string& root)
{
    std::string base;
    if (root.empty() || !FoldPath(root, base))
        return false;
    return folded.size() > base.size() && folded.compare(0, base.size(), base) == 0 && folded[base.size()] == '/';
}

// The local file a URI names ("file:" or no scheme), folded; empty for any
// other URI.
std::string LocalFile(const char* uri_text)
{
    if (uri_text == nullptr)
        return {};
    xmlURIPtr uri = xmlParseURI(uri_text);
    if (uri == nullptr)
        return {};
    std::string path;
    bool local = (uri->scheme == nullptr || std::string(uri->scheme) == "file") &&
                 (uri->server == nullptr || uri->server[0] == '\0' || std::string(uri->server) == "localhost") &&
                 uri->path != nullptr && uri->path[0] == '/';
    if (local && !FoldPath(uri->path, path))
        path.clear();
    xmlFreeURI(uri);
    return local ? path : std::string();
}

// The folder of the top sheet's file, where its includes and documents
// may also be read when it lies outside the current folder (tools, tests).
std::string SheetFolder(xsltStylesheetPtr style)
{
    while (style != nullptr && style->parent != nullptr)
        style = style->parent;
    if (style == nullptr || style->doc == nullptr)
        return {};
    std::string file = LocalFile(reinterpret_cast<const char*>(style->doc->URL));
    size_t slash = file.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string() : file.substr(0, slash);
}

// Reads stay inside the data tree (the current folder) or the top sheet's
// own folder.
bool MayRead(const std::string& file, xsltStylesheetPtr style)
{
    return !file.empty() && (IsUnder(file, NativePath(CurrentDirectory())) || IsUnder(file, SheetFolder(style)));
}

// Parses sheet and document files as the data store's files are parsed:
// no network, no DTD, no entity loading, the size limit; a document that
// declares a document type is refused.
// *why, when given, says what failed: the file's problem, or "does not
// load" for one that does not parse.
xmlDocPtr ParseFile(const std::string& native, xmlDictPtr dict, std::string* why = nullptr)
{
    std::string bytes;
    if (ReadProblem problem = ReadFileUpTo(BackslashPath(native), kDataFileLimit, bytes);
        problem != ReadProblem::None || bytes.size() > INT_MAX) {
        if (why != nullptr)
            *why = ProblemWords(problem == ReadProblem::None ? ReadProblem::TooLarge : problem, kDataFileLimit);
        return nullptr;
    }
    if (why != nullptr)
        *why = "does not load";
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (parser == nullptr)
        return nullptr;
    if (dict != nullptr) {
        xmlDictFree(parser->dict);
        parser->dict = dict;
        xmlDictReference(dict);
    }
    std::string uri = FileUri(BackslashPath(native));
    xmlDocPtr doc = xmlCtxtReadMemory(parser, bytes.data(), static_cast<int>(bytes.size()), uri.c_str(), nullptr,
                                      XML_PARSE_NONET | XML_PARSE_NOCDATA);
    xmlFreeParserCtxt(parser);
    if (doc != nullptr && (doc->intSubset != nullptr || doc->extSubset != nullptr)) {
        if (why != nullptr)
            *why = "declares a document type";
        xmlFreeDoc(doc);
        return nullptr;
    }
    if (doc != nullptr && why != nullptr)
        why->clear();
    return doc;
}

// The files a sheet being compiled is made of, each stamped before it is
// read, so a change while it compiles shows at the next use; null while
// none compiles.
std::vector<std::pair<std::string, FileStamp>>* compiling_sources = nullptr;
// The first file a sheet being compiled includes that did not load, and why.
std::pair<std::string, std::string>* failed_include = nullptr;

// Includes, imports and document(): local files inside the tree only.
xmlDocPtr LoadInsideTree(const xmlChar* uri, xmlDictPtr dict, int, void* context, xsltLoadType type)
{
    xsltStylesheetPtr style = nullptr;
    if (type == XSLT_LOAD_STYLESHEET)
        style = static_cast<xsltStylesheetPtr>(context);
    else if (type == XSLT_LOAD_DOCUMENT && context != nullptr)
        style = static_cast<xsltTransformContextPtr>(context)->style;
    std::string file = LocalFile(reinterpret_cast<const char*>(uri));
    if (!MayRead(file, style))
        return nullptr;
    if (type == XSLT_LOAD_STYLESHEET && compiling_sources != nullptr)
        compiling_sources->emplace_back(file, StampOf(BackslashPath(file)));
    std::string why;
    xmlDocPtr doc = ParseFile(file, dict, &why);
    if (doc == nullptr && type == XSLT_LOAD_STYLESHEET && failed_include != nullptr && failed_include->first.empty())
        *failed_include = {file, why};
    return doc;
}

// While a sheet compiles there is no context: its includes are checked by
// LoadInsideTree, which knows the including sheet.
int CheckRead(xsltSecurityPrefsPtr, xsltTransformContextPtr context, const char* value)
{
    if (context == nullptr)
        return 1;
    std::string file;
    if (value == nullptr || value[0] != '/' || !FoldPath(value, file))
        return 0;
    return MayRead(file, context != nullptr ? context->style : nullptr) ? 1 : 0;
}

// Forbids file writes, folder creation, network access and file reads
// outside the tree, loads every file without DTD or entities, and
// registers the query functions; kept for the life of the process, since
// libxslt holds the pointer as its default.
xsltSecurityPrefsPtr SecurityPrefs()
{
    static xsltSecurityPrefsPtr prefs = [] {
        EnsureXmlLibrary();
        xsltSetLoaderFunc(LoadInsideTree);
        xsltSecurityPrefsPtr p = xsltNewSecurityPrefs();
        if (p != nullptr) {
            xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_FILE, CheckRead);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
            xsltSetSecurityPrefs(p, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
            xsltSetDefaultSecurityPrefs(p);
        }
        // libxslt's own messages (compilation, transformation) never print.
        xsltSetGenericErrorFunc(nullptr, DropMessage);
        xsltRegisterExtModuleFunction(reinterpret_cast<const xmlChar*>("escape"), kQueryNamespace, EscapeFunction);
        auto element = [](const char* name, xsltTransformFunction transform) {
            xsltRegisterExtModuleElement(reinterpret_cast<const xmlChar*>(name), kQueryNamespace, nullptr, transform);
        };
        element("database-name", DatabaseNameElement);
        element("names", TablesElement<AppendName, ';', true>);
        element("ids", TablesElement<AppendId, ';', false>);
        element("structures", TablesElement<AppendStructure, '|', false>);
        element("groups", TablesElement<AppendGroup, '|', false>);
        return p;
    }();
    return prefs;
}

std::map<std::string, std::unique_ptr<XsltSheet>>& CompiledSheets()
{
    static std::map<std::string, std::unique_ptr<XsltSheet>> sheets;
    return sheets;
}

// One line on stderr per sheet and run, naming it.
void ReportSheet(const std::string& system_path, const char* what, const std::vector<std::string>& errors)
{
    static std::set<std::string> reported;
    if (!reported.insert(system_path).second)
        return;
    std::fprintf(stderr, "quellmark: the style sheet %s %s%s%s\n", NativePath(system_path).c_str(), what,
                 errors.empty() ? "" : ": ", errors.empty() ? "" : errors.front().c_str());
}

// The text of a text-method result: its text nodes in document order, in
// UTF-8, whatever the sheet's output encoding would escape.
void AppendText(xmlNodePtr node, std::string& out)
{
    for (; node != nullptr; node = node->next) {
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content != nullptr)
            out += reinterpret_cast<const char*>(node->content);
        else if (node->type == XML_ELEMENT_NODE)
            AppendText(node->children, out);
    }
}

// A sheet's transformation context outlives its documents: after each
// transformation everything it holds of the document goes (global
// variables, tree fragments, loaded documents, the text being built), and
// the next document is bound in its place, which spares the next
// transformation building the context's tables again.
void ReleaseDocument(xsltTransformContextPtr context)
{
    xsltFreeGlobalVariables(context);
    context->globalVars = nullptr;
    xsltFreeDocuments(context);
    context->docList = nullptr;
    context->styleList = nullptr;
    context->document = nullptr;
    xsltFreeRVTs(context);
    context->localRVT = nullptr;
    context->tmpRVT = nullptr;
    context->persistRVT = nullptr;
    context->xpathCtxt->doc = nullptr;
    context->xpathCtxt->node = nullptr;
    context->initialContextDoc = nullptr;
    context->initialContextNode = nullptr;
    context->node = nullptr;
    context->output = nullptr;
    context->insert = nullptr;
    context->lasttext = nullptr;
    context->lasttsize = 0;
    context->lasttuse = 0;
}

bool BindDocument(xsltTransformContextPtr context, xmlDocPtr doc)
{
    xsltDocumentPtr main = xsltNewDocument(context, doc);
    if (main == nullptr)
        return false;
    main->main = 1;
    context->document = main;
    context->xpathCtxt->doc = doc;
    // Once per document: ordering stamps every element, the root first.
    xmlNodePtr root = xmlDocGetRootElement(doc);
    if (root == nullptr || root->content == nullptr)
        xmlXPathOrderDocElems(doc);
    context->state = XSLT_STATE_OK;
    context->depth = 0;
    context->opCount = 0;
    return true;
}

OwnedTransform NewContext(xsltStylesheetPtr sheet, xmlDocPtr doc)
{
    OwnedTransform context(xsltNewTransformContext(sheet, doc));
    if (!context || xsltSetCtxtSecurityPrefs(SecurityPrefs(), context.get()) != 0)
        return nullptr;
    xsltSetTransformErrorFunc(context.get(), nullptr, DropMessage);
    return context;
}

} // namespace

namespace {

// What the kernel tells of changes to the sheets' files: while it has told
// nothing since a sheet's files were last compared with their stamps, they
// need not be compared again. Each file is watched, and each folder above
// it for its entry on the way to the file (created, deleted, moved,
// written, its attributes) and for itself; any such event, a watch that
// went away and a lost event count as a change of every sheet. After one,
// every path is watched again before the stamps are compared, so a file or
// folder put in the place of another is watched from then on. A watch that
// cannot be made (but for a path that is not there, which its folder's
// watch covers) makes every check compare the stamps from then on.
class SheetWatch {
public:
    static SheetWatch& Get()
    {
        static SheetWatch watch;
        return watch;
    }

    // Watches the file (native path, folded) and the folders above it.
    void Watch(const std::string& file)
    {
        if (this->fd < 0)
            return;
        this->wanted[file].file = true;
        Add(file);
        for (std::string path = file; path.size() > 1 && this->fd >= 0;) {
            std::string folder = FolderOf(path);
            this->wanted[folder].entries.insert(path.substr(path.rfind('/') + 1));
            Add(folder);
            path = folder;
        }
    }

    // The count of changes told so far, after taking in those waiting; -1
    // while watching does not work.
    int64_t Changes()
    {
        if (this->fd < 0)
            return -1;
        alignas(inotify_event) char buffer[4096];
        bool changed = false;
        for (ssize_t n; (n = ::read(this->fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                changed = Take(*event) || changed;
            }
        }
        if (changed)
            WatchAgain();
        return this->fd < 0 ? -1 : this->changes;
    }

private:
    // What a path is watched for: as a sheet's file, and as the folder of
    // the entries on the way to one.
    struct Wanted {
        bool file = false;
        std::set<std::string> entries;
    };

    static constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;
    static constexpr uint32_t kFolderEvents = IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                              IN_MODIFY | IN_CLOSE_WRITE | IN_MOVE_SELF | IN_DELETE_SELF;

    SheetWatch() : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
    ~SheetWatch()
    {
        if (this->fd >= 0)
            ::close(this->fd);
    }

    // Watches what is at the path now; false when watching stopped.
    bool Add(const std::string& path)
    {
        const Wanted& want = this->wanted[path];
        const uint32_t mask = (want.file ? kFileEvents : 0) | (want.entries.empty() ? 0 : kFolderEvents);
        const int wd = ::inotify_add_watch(this->fd, path.c_str(), mask | IN_MASK_ADD);
        // What changed before the watch stood shows in the stamps.
        ++this->changes;
        if (wd >= 0) {
            std::vector<std::string>& paths = this->watches[wd];
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(path);
            return true;
        }
        // Not there (or not to be entered): the folder above tells when it is.
        if (errno == ENOENT || errno == ENOTDIR || errno == EACCES)
            return true;
        Stop();
        return false;
    }

    // True when the event counts as a change.
    bool Take(const inotify_event& event)
    {
        if (event.mask & IN_Q_OVERFLOW) {
            ++this->changes;
            return true;
        }
        auto found = this->watches.find(event.wd);
        if (found == this->watches.end())
            return false;
        // The watch went with its file or folder.
        if (event.mask & IN_IGNORED) {
            this->watches.erase(found);
            ++this->changes;
            return true;
        }
        bool counts = event.len == 0;
        for (const std::string& path : found->second)
            counts = counts || this->wanted[path].entries.count(event.name) != 0;
        if (counts)
            ++this->changes;
        return counts;
    }

    // Every path watched anew, the watches of what left its place dropped.
    void WatchAgain()
    {
        std::map<int, std::vector<std::string>> old;
        old.swap(this->watches);
        for (const auto& entry : this->wanted) {
            if (!Add(entry.first))
                return;
        }
        for (const auto& [wd, paths] : old) {
            if (this->watches.count(wd) == 0)
                ::inotify_rm_watch(this->fd, wd);
        }
    }

    void Stop()
    {
        if (this->fd >= 0)
            ::close(this->fd);
        this->fd = -1;
        this->watches.clear();
        this->wanted.clear();
    }

    int fd;
    int64_t changes = 0;
    std::map<std::string, Wanted> wanted;
    std::map<int, std::vector<std::string>> watches;
};

} // namespace

int64_t SheetCheck::Changes()
{
    if (!this->changes_read) {
        this->changes = SheetWatch::Get().Changes();
        this->changes_read = true;
    }
    return this->changes;
}

struct XsltSheet::Handle {
    OwnedStylesheet sheet;
    // Of the last transformation that ended well, without its document;
    // freed before the sheet.
    OwnedTransform context;
    // Each file the sheet was compiled from (native path) with its stamp
    // at that time.
    std::vector<std::pair<std::string, FileStamp>> sources;
    // The count of changes told when the stamps last matched; -1 before.
    int64_t checked_at_changes = -1;
};

XsltSheet::XsltSheet(std::unique_ptr<Handle> x_handle) : handle(std::move(x_handle)) {}
XsltSheet::~XsltSheet() = default;

FileStamp SheetCheck::StampOf(const std::string& path)
{
    for (const auto& [seen_path, stamp] : this->seen)
        if (seen_path == path)
            return stamp;
    FileStamp stamp = host::StampOf(path);
    this->seen.emplace_back(path, stamp);
    return stamp;
}

bool XsltSheet::IsCurrent(SheetCheck* check) const
{
    int64_t changes = check != nullptr ? check->Changes() : SheetWatch::Get().Changes();
    if (changes >= 0 && changes == this->handle->checked_at_changes)
        return true;
    // A native path is its own system form to StampOf.
    for (const auto& [file, stamp] : this->handle->sources)
        if (!((check != nullptr ? check->StampOf(file) : StampOf(file)) == stamp))
            return false;
    this->handle->checked_at_changes = changes;
    return true;
}

const XsltSheet* XsltSheet::Get(const std::string& system_path, SheetCheck* check)
{
    auto& sheets = CompiledSheets();
    auto found = sheets.find(system_path);
    if (found != sheets.end()) {
        if (found->second->IsCurrent(check))
            return found->second.get();
        // A sheet or an include changed on disk: compiled again.
        sheets.erase(found);
    }
    if (SecurityPrefs() == nullptr)
        return nullptr;
    XmlErrorCollector collector;
    std::string native = NativePath(system_path);
    if (!native.empty() && native[0] != '/')
        native = NativePath(CurrentDirectory()) + "/" + native;
    std::string folded;
    std::vector<std::pair<std::string, FileStamp>> sources;
    if (FoldPath(native, folded))
        sources.emplace_back(folded, StampOf(BackslashPath(folded)));
    std::string why = "does not load";
    xmlDocPtr doc = sources.empty() ? nullptr : ParseFile(folded, nullptr, &why);
    if (doc == nullptr) {
        ReportSheet(system_path, why.c_str(),
                    why == "does not load" ? collector.GetErrors() : std::vector<std::string>{});
        return nullptr;
    }
    // The compiled sheet owns the document, also when compiling fails.
    compiling_sources = &sources;
    std::pair<std::string, std::string> include;
    failed_include = &include;
    OwnedStylesheet sheet(xsltParseStylesheetDoc(doc));
    compiling_sources = nullptr;
    failed_include = nullptr;
    if (!sheet || sheet->errors != 0) {
        if (!sheet)
            xmlFreeDoc(doc);
        // An include that did not load is the cause, named as itself.
        if (!include.first.empty())
            ReportSheet(BackslashPath(include.first),
                        (include.second + " (included by " + NativePath(system_path) + ")").c_str(), {});
        else
            ReportSheet(system_path, "does not compile", collector.GetErrors());
        return nullptr;
    }
    for (const auto& [file, stamp] : sources)
        SheetWatch::Get().Watch(file);
    auto compiled = std::unique_ptr<XsltSheet>(
        new XsltSheet(std::make_unique<Handle>(Handle{std::move(sheet), nullptr, std::move(sources)})));
    return sheets.emplace(system_path, std::move(compiled)).first->second.get();
}

std::string XsltSheet::SourceLines() const
{
    std::string lines;
    for (const auto& [file, stamp] : this->handle->sources)
        lines += "sheet " + std::to_string(stamp.size) + " " + std::to_string(stamp.modified_ns) + " " + file + "\n";
    return lines;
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
    // Taken while it works, so a transformation within one of the same
    // sheet would make its own.
    OwnedTransform context = std::move(this->handle->context);
    if (context && !BindDocument(context.get(), doc))
        context.reset();
    if (!context)
        context = NewContext(sheet, doc);
    if (!context)
        return false;
    XmlDocument result(OwnedXmlDoc(xsltApplyStylesheetUser(sheet, doc, nullptr, nullptr, nullptr, context.get())));
    bool kept = context->state == XSLT_STATE_OK;
    if (kept) {
        ReleaseDocument(context.get());
        this->handle->context = std::move(context);
    }
    if (!result.IsLoaded() || !kept) {
        std::string file = sheet->doc != nullptr ? LocalFile(reinterpret_cast<const char*>(sheet->doc->URL)) : "";
        ReportSheet(file.empty() ? std::string("(unnamed)") : BackslashPath(file), "failed in a transformation",
                    collector.GetErrors());
        return false;
    }
    AppendText(result.GetNative()->children, out);
    return true;
}

} // namespace host
