#include "Code/Debug/ConfigOptionsCommandLine.h"

#include "Code/Debug/ConfigOptionRegistry.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace vel
{

OptionSet ConfigOptions::sCommandLineOptions;
std::vector<const char*> ConfigOptions::sCommandLineArguments;

namespace
{
struct CommandLineChange
{
    std::string mName;
    ConfigOptionValue mWithout;
    ConfigOptionValue mGiven;
};

std::mutex sChangesMutex;
std::vector<CommandLineChange> sChanges;
// Under sChangesMutex too.
std::vector<std::string> sPlayerChoices;

std::vector<CommandLineChange>::iterator FindChange(const std::string& name)
{
    return std::find_if(sChanges.begin(), sChanges.end(),
                        [&name](const CommandLineChange& change) { return change.mName == name; });
}
}  // namespace

void ConfigOptions::RecordCommandLineChanges(const std::function<void()>& apply)
{
    // Applying finds rows by name and never adds one, so both walks meet the rows in one order.
    std::vector<ConfigOptionValue> before;
    before.reserve(sOptions.size());
    for (const auto& [name, option] : sOptions)
        before.push_back(CopyOptionValue(option));
    apply();
    std::lock_guard<std::mutex> lock(sChangesMutex);
    size_t index = 0;
    for (const auto& [name, option] : sOptions)
    {
        ConfigOptionValue& earlier = before[index++];
        ConfigOptionValue now = CopyOptionValue(option);
        if (now == earlier)
            continue;
        const auto found = FindChange(name);
        if (found == sChanges.end())
            sChanges.push_back({name, std::move(earlier), std::move(now)});
        else
            found->mGiven = std::move(now);
    }
}

void ConfigOptions::ForgetCommandLineChanges()
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    sChanges.clear();
}

bool ConfigOptions::FindValueWithoutCommandLine(const std::string& name, const ConfigOption& option,
                                                ConfigOptionValue& value)
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    const auto found = FindChange(name);
    if (found == sChanges.end())
        return false;
    if (CopyOptionValue(option) != found->mGiven)
    {
        sChanges.erase(found);
        return false;
    }
    value = found->mWithout;
    return true;
}

void ConfigOptions::NotePlayerChoice(const std::string& name)
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    const auto found = FindChange(name);
    if (found != sChanges.end())
        sChanges.erase(found);
    if (std::find(sPlayerChoices.begin(), sPlayerChoices.end(), name) == sPlayerChoices.end())
        sPlayerChoices.push_back(name);
}

std::vector<std::string> ConfigOptions::GetPlayerChoices()
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    return sPlayerChoices;
}

void ConfigOptions::ForgetPlayerChoices()
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    std::vector<std::string>().swap(sPlayerChoices);
}

}  // namespace vel
