#include "platform/OptionsStore.h"

#include "core/XOptions.h"
#include "core/XPathResolver.h"
#include "host/FileBytes.h"
#include "host/Paths.h"
#include "platform/BoxTexts.h"
#include "platform/OptionRules.h"
#include "platform/PlayerNotices.h"
#include "platform/ShippedOptions.h"

#include <cstdio>
#include <set>
#include <vector>

namespace {

// What the defaults file gave: its rows, and the words for a file that
// did not give them ("is missing", "does not read", "holds no options");
// empty when it read whole with rows.
struct DefaultsRead {
    std::vector<std::pair<std::string, std::string>> rows;
    std::string trouble;
    bool partly_read = false;
};

// The folder part of a system path.
std::string FolderPart(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The words after a file's name for a file that gives no rows.
std::string WhyNoRows(const std::string& path)
{
    if (host::FolderIsNoFolder(path))
        return "cannot be there: " + host::NativePath(FolderPart(path)) + " is not a folder";
    const host::ReadProblem problem = host::ProblemOf(path);
    return problem == host::ReadProblem::None ? "holds no options" : host::ProblemWords(problem, 0);
}

DefaultsRead ReadDefaults(const std::string& defaults_path)
{
    XOptions defaults;
    defaults.Open(defaults_path, false);
    DefaultsRead read;
    for (defaults.First(); !defaults.Eof(); defaults.Next())
        read.rows.emplace_back(defaults.GetName(), defaults.GetValue());
    // A file read in part has a broken style sheet to blame, which is
    // named where it is read.
    if (defaults.IsDamagedFileKept()) {
        read.trouble = "do not read";
        std::fprintf(stderr, "quellmark: the default options %s do not read; only the options file's keys are used\n",
                     host::NativePath(defaults_path).c_str());
    } else if (defaults.IsPartlyRead()) {
        read.trouble = "did not read whole";
        read.partly_read = true;
    } else if (defaults.IsUnreadable() || host::ProblemOf(defaults_path) != host::ReadProblem::None) {
        read.trouble = WhyNoRows(defaults_path);
    } else if (read.rows.empty()) {
        read.trouble = "hold no options";
    }
    return read;
}

// Appends the defaults' rows that the options lack, in the defaults' order.
void CompleteFromDefaults(XOptions& options, const DefaultsRead& defaults)
{
    std::set<std::string> present;
    for (options.First(); !options.Eof(); options.Next())
        present.insert(options.GetName());
    for (const auto& [name, value] : defaults.rows)
        if (!name.empty() && present.insert(name).second)
            options.Set(name, value, true);
}

bool HasRows(XOptions& options)
{
    options.First();
    return !options.Eof();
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

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

// The options whose values the game cannot use take their shipped values.
std::vector<OddOption> CorrectOddValues(XOptions& options)
{
    auto shipped_of = [](const std::string& name) {
        for (size_t i = 0; i < kShippedOptionCount; ++i)
            if (name == kShippedOptions[i].name)
                return std::string(kShippedOptions[i].value);
        return std::string();
    };
    std::vector<OddOption> odd =
        FindOddOptions([&options](const std::string& name) { return options.Get(name); }, shipped_of);
    for (const OddOption& option : odd)
        options.Set(option.name, option.replacement, false);
    return odd;
}

// What serves in place of an options file that gives nothing.
std::string WhatServes(const std::string& defaults_path, const DefaultsRead& defaults)
{
    if (defaults.trouble.empty())
        return "the defaults are used";
    return "the default options " + host::NativePath(defaults_path) + " " + defaults.trouble +
           ", so the shipped options are used";
}

// Each copy kept aside is told once; a file that could not be moved is
// told once a run.
void TellDamaged(const std::string& path, const std::string& copy, const std::string& defaults_path,
                 const DefaultsRead& defaults)
{
    static std::set<std::string> told;
    if (copy.empty() && !told.insert(path).second)
        return;
    PostNotice(box_text::kOptionsDamaged,
               "the options file " + host::NativePath(path) + " does not read; " +
                   (copy.empty() ? std::string("it is left as it is") : "it is kept as " + host::NativePath(copy)) +
                   " and " + WhatServes(defaults_path, defaults));
}

void TellUnreadable(const std::string& path, const std::string& defaults_path, const DefaultsRead& defaults)
{
    static std::set<std::string> told;
    if (told.insert(path).second)
        PostNotice(box_text::kOptionsUnreadable, "the options file " + host::NativePath(path) +
                                                     " cannot be read; it is left as it is and " +
                                                     WhatServes(defaults_path, defaults));
}

// Told once a run: a failed save reads the file again.
void TellNoOptions(const std::string& path, const std::string& defaults_path, const DefaultsRead& defaults)
{
    static std::set<std::string> told;
    if (!told.insert(path).second)
        return;
    // Both files in a folder that is none: said once.
    const bool one_folder = FolderPart(path) == FolderPart(defaults_path) && host::FolderIsNoFolder(path);
    PostNotice(box_text::kNoOptions,
               "no options can be read: " +
                   (one_folder
                        ? "the options folder " + host::NativePath(FolderPart(path)) + " is not a folder"
                        : "the options file " + host::NativePath(path) + " " + WhyNoRows(path) +
                              " and the default options " + host::NativePath(defaults_path) + " " + defaults.trouble) +
                   "; the game starts with the shipped options");
}

// Rows the game needs that neither file gives: told once a run.
void TellCompleted(const std::string& path, const std::string& defaults_path, const DefaultsRead& defaults,
                   const std::vector<std::string>& filled, bool read_some)
{
    static std::set<std::string> told;
    if (!told.insert(path).second)
        return;
    // A defaults file that is there and does not read is named again here.
    const bool named =
        !defaults.trouble.empty() && defaults.trouble != "is missing" && defaults.trouble != "hold no options";
    PostNotice(box_text::kOptionsCompleted, "the options file " + host::NativePath(path) +
                                                (read_some ? " and" : " " + WhyNoRows(path) + " and") +
                                                " the default options " + host::NativePath(defaults_path) +
                                                (named ? " (which " + defaults.trouble + ")" : std::string()) +
                                                " lack " + std::to_string(filled.size()) + " options the game needs (" +
                                                JoinNames(filled) + "); they take their shipped values");
}

// Values the game cannot use: told once a run.
void TellCorrected(const std::string& path, const std::vector<OddOption>& odd)
{
    static std::set<std::string> told;
    if (!told.insert(path).second)
        return;
    std::string list;
    for (const OddOption& option : odd)
        list += (list.empty() ? "" : ", ") + option.name + " \"" + ShownValue(option.value) + "\" (" + option.why +
                "; now \"" + option.replacement + "\")";
    PostNotice(box_text::kOptionsCorrected, "the options " + host::NativePath(path) + " hold " +
                                                std::to_string(odd.size()) + (odd.size() == 1 ? " value" : " values") +
                                                " the game cannot use: " + list);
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
    XOptions& read = *OptionsStore::options;
    bool opened = read.Open(x_path);
    const bool read_some = HasRows(read);
    const std::string defaults_path = DefaultsPath();
    const DefaultsRead defaults = ReadDefaults(defaults_path);
    CompleteFromDefaults(read, defaults);
    const std::vector<std::string> filled = FillFromShipped(read);
    const std::vector<OddOption> odd = CorrectOddValues(read);
    // The options file's own state decides what the player is told; one
    // that cannot be read, beside defaults that give nothing, is no options.
    // Files read in part have a broken style sheet to blame, named where
    // it is read.
    if (read.IsDamagedFileKept())
        TellDamaged(x_path, read.GetDamagedCopy(), defaults_path, defaults);
    else if (!read_some && !read.IsPartlyRead() && defaults.rows.empty())
        TellNoOptions(x_path, defaults_path, defaults);
    else if (read.IsUnreadable())
        TellUnreadable(x_path, defaults_path, defaults);
    else if (!filled.empty() && !read.IsPartlyRead() && !defaults.partly_read)
        TellCompleted(x_path, defaults_path, defaults, filled, read_some);
    if (!odd.empty() && !read.IsPartlyRead() && !defaults.partly_read)
        TellCorrected(x_path, odd);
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
