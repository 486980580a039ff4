#pragma once
// The engine's log writer. A line is built on the calling thread in one 1024-byte thread-local
// buffer: optional prefixes (time stamp, thread name, source position, level tag), then the
// message, then a newline; longer lines are cut at the buffer's end. Every line goes to each
// installed sink under one lock, so lines from different threads never interleave.
// Levels are bit values so that a sink or the console can take any subset of them. A line the log
// file does not take (a full disk) is told once, on the console and to the sinks, until the file
// takes one again.
#include <cstddef>
#include <cstdint>
#include <string>

namespace vel
{

enum LogLevel : uint32_t
{
    kLogDebug = 2,
    kLogInfo = 4,
    kLogWarning = 8,
    kLogError = 16,
    kLogAllLevels = kLogDebug | kLogInfo | kLogWarning | kLogError,
};

enum LogPrefix : uint32_t
{
    kLogPrefixTime = 1,    // "%04d-%02d-%02d %02d:%02d:%02d "
    kLogPrefixThread = 2,  // "[%-16s]"
    kLogPrefixSource = 4,  // " %22.*s:%-5u "
    kLogPrefixLevel = 8,   // " DBG| ", "INFO| ", "WARN| ", " ERR| "
    kLogPrefixAll = 15,
};

constexpr size_t kLogLineBufferSize = 1024;

namespace Log
{
// Receives each finished line (with its newline). Called under the log lock: a sink must not log.
using Sink = void (*)(void* user, uint32_t level, const char* line, size_t length);

// Opens `filePath` as the file sink, truncated or with `append` after what it holds; null leaves
// only the console and other sinks. Returns false when the file cannot be opened; logging then
// goes on without it.
bool Init(const char* filePath, uint32_t prefixFlags = kLogPrefixAll, bool append = false);
// Before a run opens its log at `filePath` ("Name.log"), keeps the logs of the last `keep` runs
// beside it: the log at `filePath` becomes "Name.1.log", the one that was "Name.1.log" becomes
// "Name.2.log", and so on; the one past `keep` goes. Nothing moves when there is no log at
// `filePath`, or an empty one (a run that could write none of it). Each move is a rename, so a crash leaves every log
// whole under one of the names. False when a move failed: the moves stop there, nothing is replaced, and the log at
// `filePath` is still there, so the run appends to it rather than empty it.
bool KeepPreviousLogs(const std::string& filePath, uint32_t keep);
// The name KeepPreviousLogs gives the log of the run `age` starts back (1: the last one).
std::string PreviousLogPath(const std::string& filePath, uint32_t age);
void Shutdown();
bool IsFileOpen();
// The open log file's path, empty without one: a copy, since Init and Shutdown may replace it on
// another thread.
std::string GetFilePath();

// A sink slot is handed back for RemoveSink; -1 when all slots are taken.
int AddSink(Sink sink, void* user);
void RemoveSink(int slot);

void SetPrefixFlags(uint32_t prefixFlags);
uint32_t GetPrefixFlags();
// Levels echoed to standard error (default: warnings and errors).
void SetConsoleLevels(uint32_t levelMask);
uint32_t GetConsoleLevels();

void Write(uint32_t level, const char* file, uint32_t line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// A line without prefixes (dumps and tables).
void WriteRaw(uint32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Flush();
}  // namespace Log

}  // namespace vel

#define VEL_LOG(level, ...) ::vel::Log::Write((level), __FILE__, __LINE__, __VA_ARGS__)
#define VEL_RAWLOG(level, ...) ::vel::Log::WriteRaw((level), __VA_ARGS__)
