/*
 * Checks stored option texts against the rules of their kind and lists those that break them, with
 * the shipped text to use instead. Nothing is changed here: the caller applies the replacements.
 * Switches, volumes and the resolution are judged one by one, while the five controller keys are
 * judged together, because replacing one can make it equal to another. value_of must give the same
 * text throughout a call, since the keys may be read twice.
 */
#include "platform/OptionRules.h"

#include "platform/StartupOptions.h"

#include <algorithm>
#include <cctype>

namespace {

// The order decides who keeps a shared code: the earlier key does, and the later one is reported.
const char* const kControllerKeys[] = {"Main\\Options\\Controller\\Left", "Main\\Options\\Controller\\Right",
                                       "Main\\Options\\Controller\\Up", "Main\\Options\\Controller\\Down",
                                       "Main\\Options\\Controller\\Select"};
const char* const kVolumes[] = {"Main\\Options\\Audio\\SoundVolume", "Main\\Options\\Audio\\MusicVolume"};
const char* const kSwitches[] = {"Main\\Options\\Audio\\Sound", "Main\\Options\\Audio\\Music",
                                 "Main\\Options\\Display\\Screen", "Main\\Load\\AutoSave"};
const char* const kResolution = "Main\\Options\\Display\\Resolution";

// Plain decimal digits (no sign, no space) of a number from low to high;
// -1 otherwise.
int NumberIn(const std::string& text, int low, int high)
{
    // Three digits hold the largest limit in use, 255, and keep std::stoi from overflowing. "007"
    // passes as 7, while "0255" is refused for its length.
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; }))
        return -1;
    const int number = std::stoi(text);
    return number >= low && number <= high ? number : -1;
}

std::string LastPart(const std::string& name)
{
    // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole name comes back.
    return name.substr(name.rfind('\\') + 1);
}

// Key codes: each in range and unlike the ones before it.
void CheckControllerKeys(const std::function<std::string(const std::string&)>& value_of,
                         const std::function<std::string(const std::string&)>& shipped_of, std::vector<OddOption>& odd)
{
    // The list already holds switches and volumes. This mark lets the resize below drop the key
    // entries alone.
    const size_t first = odd.size();
    std::vector<int> kept; // the codes the keys have once the odd ones are replaced
    std::vector<std::string> holder;
    for (const char* name : kControllerKeys) {
        const std::string value = value_of(name);
        const int code = NumberIn(value, 1, 255);
        const auto same = std::find(kept.begin(), kept.end(), code);
        if (code < 0)
            odd.push_back({name, value, shipped_of(name), "not a key code 1..255"});
        else if (same != kept.end())
            odd.push_back({name, value, shipped_of(name), "the key of " + holder[same - kept.begin()] + " already"});
        // True when this key was added just now. The size test comes first because back() needs a
        // non-empty list.
        const bool replaced = odd.size() > first && odd.back().name == name;
        // Later keys are compared with the replacement, not with the refused value.
        kept.push_back(replaced ? NumberIn(shipped_of(name), 1, 255) : code);
        holder.push_back(LastPart(name));
    }
    std::vector<int> sorted = kept;
    std::sort(sorted.begin(), sorted.end());
    // Example: the first key is 39 and the second is 300 with shipped code 39. Both end as 39, so
    // the single replacements are dropped.
    if (std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end())
        return;
    // The shipped keys collide with ones the player chose: all five go back.
    odd.resize(first);
    for (const char* name : kControllerKeys)
        if (value_of(name) != shipped_of(name))
            odd.push_back({name, value_of(name), shipped_of(name), "one of five keys that are not all different"});
}

} // namespace

std::vector<OddOption> FindOddOptions(const std::function<std::string(const std::string&)>& value_of,
                                      const std::function<std::string(const std::string&)>& shipped_of)
{
    std::vector<OddOption> odd;
    for (const char* name : kSwitches) {
        const std::string value = value_of(name);
        if (value != "true" && value != "false")
            odd.push_back({name, value, shipped_of(name), "neither true nor false"});
    }
    for (const char* name : kVolumes) {
        const std::string value = value_of(name);
        // 0 is a valid volume, so the test is for the -1 of a refused text.
        if (NumberIn(value, 0, 100) < 0)
            odd.push_back({name, value, shipped_of(name), "not a volume 0..100"});
    }
    CheckControllerKeys(value_of, shipped_of, odd);
    if (const std::string value = value_of(kResolution); !IsUsableResolution(value))
        odd.push_back({kResolution, value, shipped_of(kResolution), "not a resolution the game offers"});
    return odd;
}

std::string ShownValue(const std::string& value)
{
    constexpr size_t kShown = 40;
    if (value.size() <= kShown)
        return value;
    // A value of 41 letters becomes its first 40 and "... (41 letters)".
    return value.substr(0, kShown) + "... (" + std::to_string(value.size()) + " letters)";
}
