#pragma once
// The window procedure: every SDL event the application loop pumps passes through it first. It
// hands each event to the debug GUI and to the input system (WindowMessages.h: keys, mouse, the
// loss of focus and the controller device events), then keeps the App's focus flag (with the live editor's focus
// notices, the cursor clip, the screen saver held off while focused, and a full-screen window
// minimised when it loses the focus), answers the close request (refused unless hard quitting is
// allowed or the game may be left now; otherwise the profile is saved and the game quits), turns
// Alt+Enter into the full-screen wish, follows display changes and window moves in the options,
// takes a user's resize of the window as a resolution change, hands the first file of each drop
// to HandleDropFile, and reads the outside bug reporter's status event. Closing the window never
// quits by itself: SDL is told not to send its quit event for the last window
// (InstallAppWindowProc). Main thread only.
#include <cstdint>

union SDL_Event;

namespace vel
{

// The bug reporter's results, sent as the code of its status event.
enum BugReporterStatus : int32_t
{
    kBugReportSubmitted = 0,
    kBugReportCreateIssueFailed = 1,
    kBugReportWorkerFailed = 2,
};

// Set when the reporter's status event says a report was submitted; the bug-report launch clears
// and reads it.
extern bool sBugReportSubmitted;

// Makes AppWindowProc the application loop's event handler, keeps SDL from quitting on a window
// close and accepts dropped files.
void InstallAppWindowProc();
void AppWindowProc(const SDL_Event& event);
// The SDL event type of the bug reporter's status (registered on first use).
uint32_t GetBugReporterEventType();
// A drop's files arrive one event each between a begin and a complete event; only the first file
// of a drop is handed on (a file dropped without the bracketing events counts as a drop of its own).
void HandleDropFileProc(const SDL_Event& event);

}  // namespace vel
