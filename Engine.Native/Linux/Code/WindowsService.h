#pragma once
// The shell's service layer over the operating system: the window and store recorded at start-up,
// a seconds-since-start clock, the trimmed log copy for reports, memory and processor figures,
// readable error texts, full paths, and the platform hooks that other platforms fill and that do
// nothing here. InitWindowsService runs once on the main thread; everything else may be called
// from any thread, CopyLogFileAndTrim from the main thread only.
#include "Linux/Code/LaunchPlatform.h"

#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Window;

namespace vel
{
constexpr uint32_t kLogResourceDirectory = 9;
constexpr const char* kLogFileName = "Orvane II.log";
// The logs of the last runs kept beside it at each start: "Orvane II.1.log", "Orvane II.2.log".
constexpr uint32_t kPreviousLogsKept = 2;
constexpr const char* kTrimmedLogFileName = "Orvane II.trimmed.log";
constexpr const char* kTrimmedLogHeader = "====== Trimmed ======\r\n";
constexpr uint32_t kTrimmedLogTailBytes = 4194304;  // at most this much of the log's end is kept

// Records the game window, the launch store and the start time, and binds the debug key F9 (no
// modifier, "Open and Trim DebugLog") to CopyLogFileAndTrim.
void InitWindowsService(SDL_Window* window, LaunchPlatform launchPlatform);
SDL_Window* GetServiceWindow();
LaunchPlatform GetStoreKind();

// Seconds on the microsecond clock since InitWindowsService (since the clock's zero before it).
float GetSecondsSinceStart();

// Writes "Orvane II.trimmed.log" beside the log: the header line, then the log's last 4 MiB from
// after their first line break (all of it when there is none), and opens the folder in the file
// manager. A log that cannot be read is logged and reported; the folder still opens.
void CopyLogFileAndTrim();

// Total physical memory in bytes; 0 when the system does not say.
uint64_t GetTotalPhysicalMemory();
// The process's peak resident memory in MiB.
uint64_t GetProcessPeakCommitMB();
uint32_t GetProcessorCount();

// Logs "Win32 GetLastError code: 0x%08x, message: %s" with the calling thread's last system error
// (errno) and its text.
void LogLastWin32Error();
// The absolute, normalised form of `path` ('\' read as '/'; "." and ".." folded away); the path
// unchanged when it is empty or the result would not fit a system path.
std::string GetFullPath(std::string_view path);

// SDL windows are sized in pixels already; nothing to switch on here.
void SetDpiAwareness();
// Called once per update; nothing needs a regular turn here.
void UpdateWindowsService();

// Hooks for other platforms' store and controller features; they do nothing here.
void NotifyPlatformEvent(int32_t first, int32_t second);
void NotifyPlatformGameState(int32_t state);
void NotifyLaunchIntroStarted();
void NotifyLanguageChanged();
void SetPlatformRumble(float lowFrequency, float highFrequency, uint32_t durationMs);
void SetPlatformTriggerEffect(int32_t controller, int32_t trigger, float strength, int32_t effect);
}  // namespace vel
