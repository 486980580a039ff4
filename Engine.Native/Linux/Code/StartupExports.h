#pragma once
// The three start-up stages of the game program, called in this order by the process entry
// (Main.cpp); a non-zero result of the first two ends the process with -1:
// - StartApp: names the main thread, opens the log, installs the fault and quit signal handlers,
//   parses the command line into the option set, maps the content and per-user folders to the
//   resource directories and creates the platform application. 0, or 1 on failure: a content
//   folder that is missing or holds no game data is one, shown in an error box that names it.
// - InitWindow: enforces a single running copy (a second one shows "Please close any other
//   instances of Orvane II.exe, then try again." and exits with -1 once it is dismissed or a quit
//   signal closes it), applies the command line, starts the platform service, checks the content,
//   migrates old settings files, loads the default profile and chooses the display and window
//   size. 0.
// - AppMain: runs the application loop and returns its result.
// All on the main thread, once each.
#include <cstdint>
#include <string>

namespace vel
{

struct StartupArguments;

constexpr const char* kDocumentsFolderName = "Orvane II";
constexpr const char* kComputerNameFallback = "Unknown_Host_Name";
constexpr const char* kDuplicateInstanceText = "Please close any other instances of Orvane II.exe, then try again.";
constexpr const char* kDuplicateInstanceCaption = "Orvane II Already Running";

int32_t StartApp(int32_t argc, const char* const* argv);
int32_t InitWindow();
int32_t AppMain(int32_t argc, const char* const* argv);

// The total physical memory in bytes, read once by InitWindow.
uint64_t GetCachedTotalPhysicalMemory();
// True when StartApp found another copy holding the per-user folder.
bool IsAnotherInstanceRunning();
// The start-up switches StartApp read.
const StartupArguments& GetStartupArguments();
// The command line StartApp parsed, every option value masked; empty before StartApp.
const std::string& GetMaskedCommandLine();

}  // namespace vel
