#include "platform/OptionsStore.h"

#include "core/XOptions.h"
#include "core/XPathResolver.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "platform/PlayerNotices.h"

#include <cstdio>
#include <set>
#include <vector>

namespace {

// Rows of the defaults file that the options lack, appended in the
// defaults' order.
void CompleteFromDefaults(XOptions& options, const std::string& defaults_path)
{
    XOptions defaults;
    defaults.Open(defaults_path, false);
    // A file read in part has a broken style sheet to blame, which is
    // named where it is read.
    if (defaults.IsDamagedFileKept())
        std::fprintf(stderr, "quellmark: the default options %s do not read; only the options file's keys are used\n",
                     host::NativePath(defaults_path).c_str());
    std::vector<std::pair<std::string, std::string>> rows;
    for (defaults.First(); !defaults.Eof(); defaults.Next())
        rows.emplace_back(defaults.GetName(), defaults.GetValue());
    std::set<std::string> present;
    for (options.First(); !options.Eof(); options.Next())
        present.insert(options.GetName());
    for (const auto& [name, value] : rows)
        if (!name.empty() && present.insert(name).second)
            options.Set(name, value, true);
}

} // namespace

XOptions* OptionsStore::options = nullptr;
std::string OptionsStore::path;
unsigned OptionsStore::revision = 0;

OptionsStore::OptionsStore()
{
    delete OptionsStore::options;
    OptionsStore::options = new XOptions();
    ++OptionsStore::revision;
}

OptionsStore::~OptionsStore()
{
    delete OptionsStore::options;
    OptionsStore::options = nullptr;
    ++OptionsStore::revision;
}

bool OptionsStore::Load(std::string x_path)
{
    if (OptionsStore::options == nullptr) {
        return false;
    }
    OptionsStore::path = x_path;
    ++OptionsStore::revision;
    bool opened = OptionsStore::options->Open(x_path);
    if (OptionsStore::options->IsDamagedFileKept()) {
        // Each copy kept aside is told once; a file that could not be moved
        // is told once a run.
        static std::set<std::string> told;
        const std::string& copy = OptionsStore::options->GetDamagedCopy();
        if (!copy.empty() || told.insert(x_path).second) {
            const std::string shown = host::NativePath(x_path);
            PostNotice("OPTIONS FILE DAMAGED", copy.empty()
                                                   ? "the options file " + shown +
                                                         " does not read; it is left as it is and the defaults are used"
                                                   : "the options file " + shown + " does not read; it is kept as " +
                                                         host::NativePath(copy) + " and the defaults are used");
        }
    }
    // Told once a run: a failed save reads the file again.
    static std::set<std::string> told_unreadable;
    if (OptionsStore::options->IsUnreadable() && told_unreadable.insert(x_path).second)
        PostNotice("OPTIONS FILE CANNOT BE READ", "the options file " + host::NativePath(x_path) +
                                                      " cannot be read; it is left as it is and the defaults are used");
    CompleteFromDefaults(*OptionsStore::options, DefaultsPath());
    return opened;
}

std::string OptionsStore::DefaultsPath()
{
    return XPathResolver().ResolvePath("$CurrentDir\\$Options") + "\\defaults.xml";
}

bool OptionsStore::Save()
{
    if (OptionsStore::options == nullptr) {
        return false;
    }
    if (!OptionsStore::options->Save()) {
        PostNotice("OPTIONS NOT SAVED",
                   "the options could not be saved to " + host::NativePath(OptionsStore::path) +
                       (OptionsStore::options->IsPartlyRead()   ? ": it did not read whole, so it is left as it is"
                        : OptionsStore::options->IsUnreadable() ? ": it cannot be read, so it is left as it is"
                        : !host::LastRefusal().empty()          ? ": " + host::LastRefusal()
                                                                : ""));
        // The options held stay as the player set them for this session.
        return false;
    }
    return true;
}

void OptionsStore::SetOption(std::string key, std::string value)
{
    if (OptionsStore::options != nullptr) {
        OptionsStore::options->Set(key, value, false);
        ++OptionsStore::revision;
    }
}

std::string OptionsStore::GetOption(std::string key)
{
    return OptionsStore::options == nullptr ? std::string() : OptionsStore::options->Get(key);
}

bool OptionsStore::Exists()
{
    return OptionsStore::options != nullptr;
}
