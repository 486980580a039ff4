#pragma once
// The error dialog for failed assertions and crashes. The game does not draw it: the outside
// reporter (BugReporter.h) shows it in its "report-assert" mode and answers with its exit code.
// HandleErrorDialog logs the error, composes the report's Message and StackTrace (the stack
// symbolised through DbgHelp.h), hands them to the reporter and returns the user's choice.
//
// One dialog at a time: the assertion lock (HandleAssert.h) is held throughout, so another thread
// that fails meanwhile waits. The main thread keeps its window events flowing while it waits for
// the reporter; other threads only wait.
#include <cstdint>

namespace vel
{

struct BugReportInfo;

constexpr uint32_t kErrorDialogMaxFrames = 64;

struct ErrorDialogInfo
{
    // The assertion's message or the crash text; may be null.
    const char* message = nullptr;
    // The failed condition; null for crashes.
    const char* expression = nullptr;
    // Never null; empty for crashes.
    const char* file = "";
    int32_t line = 0;
    // Code addresses of the stack, innermost first.
    uint64_t frames[kErrorDialogMaxFrames] = {};
    uint64_t frameCount = 0;
    // The first frame is the faulting instruction itself, not a return address.
    bool firstFrameIsFault = false;
};

// The low byte of the reporter's exit code.
enum ErrorDialogResult : uint8_t
{
    kErrorDialogContinue = 0,
    kErrorDialogIgnoreAlways = 1,
    kErrorDialogBreak = 2,
    kErrorDialogReportBug = 3,
    kErrorDialogQuit = 4,
};

// Fills the report's RendererInfo, Message and StackTrace, shows the dialog (unless option
// AutoReportAsserts answers kErrorDialogReportBug at once) and returns the choice; a reporter that
// cannot start or be waited for also answers kErrorDialogReportBug. A message that names
// "Main.lua", or an expression that names it or "Script Error", is a script crash: the scripts are
// marked crashed and the checkpoint valid.
ErrorDialogResult HandleErrorDialog(const ErrorDialogInfo& info, BugReportInfo& report);

}  // namespace vel
