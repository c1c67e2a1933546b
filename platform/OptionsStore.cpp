#include "platform/OptionsStore.h"

#include "core/XOptions.h"
#include "core/XPathResolver.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "platform/BoxTexts.h"
#include "platform/PlayerNotices.h"
#include "platform/ShippedOptions.h"

#include <cstdio>
#include <set>
#include <vector>

namespace {

// Rows of the defaults file that the options lack, appended in the
// defaults' order; the number of rows the defaults file held. *whole is
// false when the defaults are there and did not read whole.
size_t CompleteFromDefaults(XOptions& options, const std::string& defaults_path, bool* whole)
{
    XOptions defaults;
    defaults.Open(defaults_path, false);
    // A file read in part has a broken style sheet to blame, which is
    // named where it is read.
    if (defaults.IsDamagedFileKept())
        std::fprintf(stderr, "quellmark: the default options %s do not read; only the options file's keys are used\n",
                     host::NativePath(defaults_path).c_str());
    *whole = !defaults.IsDamagedFileKept() && !defaults.IsPartlyRead() && !defaults.IsUnreadable();
    std::vector<std::pair<std::string, std::string>> rows;
    for (defaults.First(); !defaults.Eof(); defaults.Next())
        rows.emplace_back(defaults.GetName(), defaults.GetValue());
    std::set<std::string> present;
    for (options.First(); !options.Eof(); options.Next())
        present.insert(options.GetName());
    for (const auto& [name, value] : rows)
        if (!name.empty() && present.insert(name).second)
            options.Set(name, value, true);
    return rows.size();
}

bool HasRows(XOptions& options)
{
    options.First();
    return !options.Eof();
}

std::string WhyNoRows(const std::string& path)
{
    return host::NativePath(path) + " " + host::ProblemWords(host::ProblemOf(path), 0);
}

// Appends each shipped option that the options lack; the names appended.
std::vector<std::string> FillFromShipped(XOptions& options)
{
    std::set<std::string> present;
    for (options.First(); !options.Eof(); options.Next())
        present.insert(options.GetName());
    std::vector<std::string> filled;
    for (size_t i = 0; i < kShippedOptionCount; ++i)
        if (present.insert(kShippedOptions[i].name).second) {
            options.Set(kShippedOptions[i].name, kShippedOptions[i].value, true);
            filled.emplace_back(kShippedOptions[i].name);
        }
    return filled;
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
    const bool read_some = HasRows(*OptionsStore::options);
    const std::string defaults_path = DefaultsPath();
    bool defaults_whole = true;
    const bool read_none =
        CompleteFromDefaults(*OptionsStore::options, defaults_path, &defaults_whole) == 0 && !read_some;
    // Told once a run: a failed save reads the file again.
    static std::set<std::string> told_none;
    const std::vector<std::string> filled = FillFromShipped(*OptionsStore::options);
    if (read_none) {
        // Files that are there and read as files but give no row have a
        // broken style sheet to blame, which is named where it is read.
        const std::string& copy = OptionsStore::options->GetDamagedCopy();
        const bool not_there = (!copy.empty() || host::ProblemOf(x_path) != host::ReadProblem::None) &&
                               host::ProblemOf(defaults_path) != host::ReadProblem::None;
        if (not_there && (!copy.empty() || told_none.insert(x_path).second))
            PostNotice(box_text::kNoOptions,
                       "no options can be read: the options file " +
                           (copy.empty() ? WhyNoRows(x_path)
                                         : host::NativePath(x_path) + " does not read (it is kept as " +
                                               host::NativePath(copy) + ")") +
                           " and the default options " + WhyNoRows(defaults_path) +
                           "; the game starts with the shipped options");
        return opened;
    }
    // Rows the game needs that neither file gives: told once a run. A file
    // that did not read whole is named where it is read.
    const XOptions& read = *OptionsStore::options;
    const bool whole = defaults_whole && !read.IsDamagedFileKept() && !read.IsPartlyRead() && !read.IsUnreadable();
    static std::set<std::string> told_filled;
    if (!filled.empty() && whole && told_filled.insert(x_path).second) {
        std::string names;
        for (const std::string& name : filled)
            names += (names.empty() ? "" : ", ") + name;
        PostNotice(box_text::kOptionsCompleted,
                   "the options file " + host::NativePath(x_path) + " and the default options " +
                       host::NativePath(defaults_path) + " lack " + std::to_string(filled.size()) +
                       " options the game needs (" + names + "); they take their shipped values");
    }
    if (OptionsStore::options->IsDamagedFileKept()) {
        // Each copy kept aside is told once; a file that could not be moved
        // is told once a run.
        static std::set<std::string> told;
        const std::string& copy = OptionsStore::options->GetDamagedCopy();
        if (!copy.empty() || told.insert(x_path).second) {
            const std::string shown = host::NativePath(x_path);
            PostNotice(box_text::kOptionsDamaged,
                       copy.empty() ? "the options file " + shown +
                                          " does not read; it is left as it is and the defaults are used"
                                    : "the options file " + shown + " does not read; it is kept as " +
                                          host::NativePath(copy) + " and the defaults are used");
        }
    }
    static std::set<std::string> told_unreadable;
    if (OptionsStore::options->IsUnreadable() && told_unreadable.insert(x_path).second)
        PostNotice(box_text::kOptionsUnreadable, "the options file " + host::NativePath(x_path) +
                                                     " cannot be read; it is left as it is and the defaults are used");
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
        PostNotice(box_text::kOptionsNotSaved,
                   host::NotSavedWords("the options", OptionsStore::path, OptionsStore::options->GetSaveRefusal()));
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
