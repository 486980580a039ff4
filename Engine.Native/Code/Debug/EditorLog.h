#pragma once
// The live editor's own plain-text log of what the designer did ("StartLiveEditing", undo and redo
// of transactions, replacements, pasted groups), kept apart from the game's log so that a run of
// edits can be traced afterwards. The file "Orvane2-Editor.log" in the save root is created anew
// by the first line of each run and stays open until the process ends. One line per call:
//
//   "YYYY-MM-DD HH:MM:SS " (local time), "[<thread name, 15 wide>]" ("NoName" for a thread
//   without one), " <source base name, right-aligned in 22, at most 23>:<line, left in 5> ",
//   the message, "\r\n"
//
// A line that does not fit the 4 MiB buffer is reported and dropped. A file that cannot be made
// (or a process without a save root) drops the lines without a word. Main thread only: the one
// buffer is not locked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace vel
{

// One line of the editor log, from `file` at `line`.
void EDITOR_LOGF(const char* file, int32_t line, const char* format, ...) __attribute__((format(printf, 3, 4)));

namespace LiveEditor
{
constexpr size_t kLogBufferSize = 4194304;
constexpr const char* kLogFileName = "Orvane2-Editor.log";

// The file has been made (or found impossible to make) in this run.
extern bool sLogOpen;
// Its descriptor; -1 when it could not be made.
extern int sLogFile;
// One line is put together here.
extern char sLogBuffer[kLogBufferSize];

// While set, sees the message of every line logged (without its time and source), on the
// calling thread: tools and tests read the editor's actions through it.
using LogRecorder = std::function<void(const std::string& message)>;
extern LogRecorder sLogRecorder;

// Closes the file; the next line starts a new one, as a new run does.
void CloseLog();
}  // namespace LiveEditor

}  // namespace vel

// An editor log line from the calling source position.
#define VEL_EDITOR_LOG(...) ::vel::EDITOR_LOGF(__FILE__, __LINE__, __VA_ARGS__)
