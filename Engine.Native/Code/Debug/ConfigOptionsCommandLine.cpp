/*
 * Keeps two records under one mutex: what the command line changed, and what the player chose in
 * this run. Applying the arguments compares the registry before and after and stores a pair of
 * values for each option that differs. A settings write asks for the earlier value of an option,
 * and that question also drops a record that no longer holds. Noting a player's choice removes the
 * command-line record of the same option, so the two never compete over what is written.
 */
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
// mWithout stays as first recorded, while mGiven follows the latest application; the record counts
// only while the option still equals mGiven.
struct CommandLineChange
{
    std::string mName;
    ConfigOptionValue mWithout;
    ConfigOptionValue mGiven;
};

std::mutex sChangesMutex;
std::vector<CommandLineChange> sChanges;
// An option the player chose in the run; unwritten while no settings write has carried the value
// chosen since it was chosen.
struct PlayerChoice
{
    std::string mName;
    bool mUnwritten = true;
};

// Under sChangesMutex too, in the order first chosen.
std::vector<PlayerChoice> sPlayerChoices;

// The caller holds sChangesMutex, and for as long as it uses the iterator: an insertion or erasure
// by another thread would invalidate it. The same holds for FindChoice.
std::vector<CommandLineChange>::iterator FindChange(const std::string& name)
{
    return std::find_if(sChanges.begin(), sChanges.end(),
                        [&name](const CommandLineChange& change) { return change.mName == name; });
}

std::vector<PlayerChoice>::iterator FindChoice(const std::string& name)
{
    return std::find_if(sPlayerChoices.begin(), sPlayerChoices.end(),
                        [&name](const PlayerChoice& choice) { return choice.mName == name; });
}
}  // namespace

void ConfigOptions::RecordCommandLineChanges(const std::function<void()>& apply)
{
    // Applying finds rows by name and never adds one, so both walks meet the rows in one order.
    std::vector<ConfigOptionValue> before;
    before.reserve(sOptions.size());
    for (const auto& [name, option] : sOptions)
        before.push_back(CopyOptionValue(option));
    // Runs before the lock is taken, so the callback may itself call functions that take this
    // mutex, which is not recursive.
    apply();
    std::lock_guard<std::mutex> lock(sChangesMutex);
    size_t index = 0;
    for (const auto& [name, option] : sOptions)
    {
        ConfigOptionValue& earlier = before[index++];
        ConfigOptionValue now = CopyOptionValue(option);
        // An argument equal to the value already held leaves no record. Otherwise, with 5 from the
        // files and 7 given, the record is (5, 7); a second application giving 9 without a reset
        // between makes it (5, 9), since the 7 it found was never a setting.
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
    // With 0 from the files and 1 given, the answer is 0 while the option reads 1. Once it is
    // found at 2 the record goes for good: setting it back to 1 later still gives false, and 1 is
    // written.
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
    // Dropped even when the player picks the very value the command line gave; comparing values
    // could not tell that choice from an untouched option.
    const auto found = FindChange(name);
    if (found != sChanges.end())
        sChanges.erase(found);
    const auto chosen = FindChoice(name);
    // Choosing an option again keeps its place in the order and only marks it unwritten.
    if (chosen == sPlayerChoices.end())
        sPlayerChoices.push_back({name, true});
    else
        chosen->mUnwritten = true;
}

std::vector<std::string> ConfigOptions::GetPlayerChoices()
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    std::vector<std::string> names;
    names.reserve(sPlayerChoices.size());
    for (const PlayerChoice& choice : sPlayerChoices)
        names.push_back(choice.mName);
    return names;
}

void ConfigOptions::ForgetPlayerChoices()
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    // Swapping with an empty temporary also releases the storage, which clear() would keep.
    std::vector<PlayerChoice>().swap(sPlayerChoices);
}

std::vector<std::string> ConfigOptions::TakeUnwrittenPlayerChoices()
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    std::vector<std::string> names;
    for (PlayerChoice& choice : sPlayerChoices)
    {
        if (!choice.mUnwritten)
            continue;
        // Marked under the same lock that collects the name, so a choice made just after this call
        // is unwritten again and goes to the next write.
        choice.mUnwritten = false;
        names.push_back(choice.mName);
    }
    return names;
}

void ConfigOptions::ReturnUnwrittenPlayerChoices(const std::vector<std::string>& names)
{
    std::lock_guard<std::mutex> lock(sChangesMutex);
    for (const std::string& name : names)
    {
        const auto found = FindChoice(name);
        // A forgotten name is not added back, so a write that fails after the clean-up cannot
        // revive the record.
        if (found != sPlayerChoices.end())
            found->mUnwritten = true;
    }
}

}  // namespace vel
