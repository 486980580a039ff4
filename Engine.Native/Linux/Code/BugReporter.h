#pragma once
// The outside bug reporter: the program "Reportix" in resource directory 25, started in its
// "report-bug" mode for reports and in its "report-assert" mode for the error dialog. The game
// hands it everything in environment variables of the child alone (the game's own environment is
// never changed, since other threads read it); the reporter answers with its exit code and, for
// reports, with status bytes on descriptor kChildStatusFd (named to it by REPORTIX_STATUS_FD),
// which come back to the window procedure as the bug reporter's SDL status event.
#include <string>

namespace vel
{

struct BugReportInfo;
class ChildEnvironment;

constexpr const char* kBugReporterProgram = "Reportix";
constexpr const char* kReportBugMode = "report-bug";
constexpr const char* kReportAssertMode = "report-assert";
constexpr const char* kReporterStatusFdVariable = "REPORTIX_STATUS_FD";
// How long each wait for the reporter lasts before the game pumps its events again.
constexpr unsigned kReporterWaitSliceMs = 16;

// The reporter program's path and its working folder (resource directory 25).
std::string GetBugReporterFolder();
std::string GetBugReporterPath();

// Sets the report's variables, in the reporter's order, on the child's environment: the record's
// texts and flags, the options, the player's name, the language, the platform application's store
// and modification flags (only while it exists) and, unless the scripts have crashed, the game
// state read from the scripts ("ActiveScreens", "ActiveEnemies", "HeadlineSaveInfo"); after a
// script crash those three are absent. A null assignee leaves "DefaultAssignee" out.
void SetBugReportVariables(const BugReportInfo& report, ChildEnvironment& environment);

// Starts the reporter in "report-bug" mode for `report` and waits for it on the calling (main)
// thread: every 16 ms the pending window events are dispatched, each followed by one game frame of
// no elapsed time with the record's `pending` flag cleared, so the game keeps drawing. A status
// saying the report was filed ends the wait at once (the reporter may run on) and, with option
// SubmitBugsToJira, opens the thank-you dialog unless the launch screen is the top-most menu
// screen. A reporter that cannot start logs the system error and returns.
void LaunchBugReporter(BugReportInfo& report);

}  // namespace vel
