#pragma once
// The bug-report record: everything the outside reporter needs for one report, in one fixed-size
// block, so the crash handler can fill one on its own stack without allocating. Texts are
// zero-terminated 8-bit (UTF-8 where they hold user text); CopyReportText cuts a text that does
// not fit its field. The App holds the record of player-requested reports; the error dialog and
// the crash handler fill zeroed records of their own.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vel
{

struct BugReportInfo
{
    // A report was requested and waits for its launch; while set, assertions are only logged.
    bool pending;
    // From a failed assertion or a crash.
    bool isAssertionFailure;
    bool screenshotRequested;
    // Kept in the record; the reporter is not told.
    bool reportFlag;
    bool autoSubmit;
    bool submitToTracker;
    // The screenshot went to the clipboard instead of a file.
    bool attachScreenshotFromClipboard;
    bool attachDxDiag;
    // Tracker project, to-do list and assignee; the texts belong to options (or, for the
    // assignee, the assertion's owner) and outlive the report. A null assignee is none.
    const char* project;
    const char* todoList;
    const char* assignee;
    int32_t maxLogSize;
    char AppTitle[64];
    char LastLuaSeed[64];
    char LogFile[128];
    char BuildNumberString[128];
    char ActiveProfile[128];
    char RendererInfo[1024];
    char Message[2048];
    char StackTrace[4096];
    char ActiveSaveFilePath[2048];
    char PrevSaveFilePath[2048];
    char ScreenshotPath[2048];
    char UserDataPath[2048];
    char MiniDumpPath[2048];
    // No part of the game fills it; the reporter always gets it empty.
    char NvidiaAftermathPath[2048];
};

// Copies `text` (null as empty) into the field, cut to the field's size less its terminator.
// Safe in a signal handler.
template <size_t N>
void CopyReportText(char (&field)[N], const char* text)
{
    size_t length = text ? strnlen(text, N - 1) : 0;
    if (length)
        memcpy(field, text, length);
    field[length] = '\0';
}

}  // namespace vel
