#pragma once
// The command line as the configuration options keep it: a copy of the start-up option set (with
// its aliases) and the arguments its parse did not consume. The start-up function fills both once
// on the main thread; they are then only read (every profile load applies the arguments again)
// until ConfigOptions::CleanUp empties them. The argument texts point into the process's argv.
//
// A value given on the command line lasts for the run that was given it and is never a setting:
// each application of the command line records, for every option it changes, the value the option
// held before (what the settings files or the defaults gave it) and the value it was given. The
// settings writers write the earlier value for as long as the option keeps the given one; once
// the player sets it in a settings screen (NotePlayerChoice), or a write finds it changed, the
// record of that option is dropped and every write takes the option's value, even one equal to what
// the command line gave. The reset before every profile load empties the record, so each load
// records afresh. The record has its own lock: loads and writes may run on any thread.
//
// The options the player chose in the run (NotePlayerChoice: a settings row, a debug key's switch,
// a window's close button) are kept by name for the game's reset, which reads the settings files
// again: what the player chose since they were last written stays (App::Reset). The same record
// tells which of them no settings write has carried yet: a write takes those with its texts
// (TakeUnwrittenPlayerChoices), and a settings file written with one holds settings of the
// player's own, which ends the hold of its backup (IPlatformSaveDevice::HoldBackup). A write that
// fails gives its choices back, as does the reset for the values it puts back after the reload; a
// profile load otherwise replaces the values chosen, so it takes them unwritten (they are gone).
// Only the options' clean-up forgets the record.
#include "Code/Debug/ConfigOption.h"
#include "Code/Debug/OptionSet.h"

#include <functional>
#include <string>
#include <vector>

namespace vel
{

namespace ConfigOptions
{
extern OptionSet sCommandLineOptions;
extern std::vector<const char*> sCommandLineArguments;

// Runs `apply`, which sets options from the command line, and records what it changed. An option
// already recorded keeps the value it held before its first change.
void RecordCommandLineChanges(const std::function<void()>& apply);
// Empties the record: after a reset no option holds a value from the command line.
void ForgetCommandLineChanges();
// True, with `value` the value the option would hold without the command line, while the option
// named `name` (its registered name) still holds the value the command line gave it. An option
// changed since is dropped from the record and gives false, as does one never recorded.
bool FindValueWithoutCommandLine(const std::string& name, const ConfigOption& option, ConfigOptionValue& value);
// The player chose the value of the option named `name`: it is the one written from now on, and
// the game's reset keeps it.
void NotePlayerChoice(const std::string& name);
// The names of the options the player chose in this run, each once, in the order first chosen.
std::vector<std::string> GetPlayerChoices();
// Forgets them (the options' clean-up, a test's).
void ForgetPlayerChoices();
// The names of the player's choices no settings write has carried since they were chosen, each
// once, in the order first chosen; from now on they count as carried.
std::vector<std::string> TakeUnwrittenPlayerChoices();
// The choices named are unwritten again (a write that did not land, a value put back after a
// reload); a name the record does not hold (forgotten since) is left out.
void ReturnUnwrittenPlayerChoices(const std::vector<std::string>& names);
}  // namespace ConfigOptions

}  // namespace vel
