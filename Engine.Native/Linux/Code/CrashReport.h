#pragma once
// The crash report of a fatal signal: what the fault was (read from the signal and the processor
// state it interrupted), the report's texts, the faulting thread's frames, and the outside
// reporter started from the crashed thread. Everything here that the fault handler calls is
// async-signal-safe: no allocation, no lock, no symbols, nothing of the game updated. The texts
// that need any of those are taken ahead by PrepareCrashReport.
#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct BugReportInfo;
struct ErrorDialogInfo;

// A fault this close below the stack pointer hit the stack's guard: the stack overflowed.
constexpr uint64_t kStackGuardReach = 65536;

struct CrashSignal
{
    int mSignal = 0;
    int mCode = 0;
    // The faulting instruction and the stack pointer at the fault.
    uint64_t mInstruction = 0;
    uint64_t mStackPointer = 0;
    // The data address of an access fault, and whether the access wrote.
    uint64_t mFaultAddress = 0;
    bool mWrite = false;
};

enum class CrashKind
{
    Access,
    DivideByZero,
    StackOverflow,
    Other,
};

CrashSignal ReadCrashSignal(int signal, const siginfo_t* info, const void* context);
CrashKind GetCrashKind(const CrashSignal& crash);

// Takes the report texts a crashed thread cannot make (the GPU description, the build text, the
// folders, the player's name, the masked command line, the platform application's flags). Main
// thread; called at start-up and again whenever they may have changed.
void PrepareCrashReport();

// Zeroes the report and fills AppTitle, RendererInfo and Message: by fault, "FATAL EXCEPTION at
// 0x<instruction>\r\nViolation when writing address 0x<address>\r\nCode: 0x<signal>" (or
// "reading"), "DIVIDE-BY-ZERO EXCEPTION at 0x<instruction>\r\nCode: 0x<signal>",
// "STACK OVERFLOW EXCEPTION", or "FATAL EXCEPTION at 0x<instruction>\r\n<signal text>\r\nCode:
// 0x<signal>".
void BuildCrashReport(const CrashSignal& crash, BugReportInfo& report);
// Fills the rest of a crash report: log file, build, profile, save, user folder, seed, the
// assertion-context tracker fields, no assignee, an assertion failure.
void FillCrashReportContext(BugReportInfo& report);
// Appends the faulting thread's frames, the faulting instruction first, to the record (at most
// its capacity). Call on the faulting thread, inside its signal handler.
bool CaptureExceptionStack(const CrashSignal& crash, ErrorDialogInfo& info);
// The calling thread's frames by name (frames without a symbol are left out). Not for signal
// handlers.
void GetCurrentCallStack(std::vector<std::string>& frames);

// Writes the report's Message and " at 0x<address>\r\n" per frame to the descriptor.
void WriteCrashText(int fd, const char* message, const ErrorDialogInfo& info);
// The dialog of a crash: the reporter in "report-assert" mode with the message, the raw frames,
// the user folder and the masked command line; its exit code's low byte, or the ReportBug choice
// when it cannot run.
uint8_t RunCrashDialog(const BugReportInfo& report);
// Our own text dump of the crash ("OC_<n>.dmp" in the temporary folder): the message, the frames
// (with their raw symbol lines) and the signal; its path goes to MiniDumpPath. False when no file
// could be made.
bool WriteCrashDump(const CrashSignal& crash, const ErrorDialogInfo& info, BugReportInfo& report);
// The bug reporter in "report-bug" mode with the report's variables (no game state: the scripts
// are not read after a crash); waits for it.
void RunCrashBugReporter(const BugReportInfo& report);

}  // namespace vel
