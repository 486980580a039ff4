#pragma once
// Message boxes for the few things the player must read before the game can show anything
// itself (a second copy running, a start-up failure). The text always goes to the log and to
// standard error; a dialog is shown only on a real display, never under SDL's offscreen or dummy
// driver, so nothing headless ever waits for a click.
//
// The dialog is drawn by a small program of its own beside the game, kMessageBoxProgram, in a
// process group of its own: SDL's dialog waits for its click inside a process of its own that
// takes no signal, so a dialog inside the game could neither be closed nor let a quit signal
// through. Showing one blocks the calling thread until it is dismissed or a quit signal
// (QuitSignals.h) comes: the dialog's processes are then stopped and the call returns, so a quit
// ends a start that waits on a dialog. The program ends its group itself when the game ends
// however it ends (killed, crashed): the kernel tells it when the thread that started it is gone,
// and that thread waits for it. Any thread; SDL need not be initialised.
#include <sys/types.h>

struct SDL_Window;

namespace vel
{

constexpr const char* kMessageBoxProgram = "Orvane2MessageBox";

enum class MessageBoxKind
{
    Information,
    Warning,
    Error,
};

// How a dialog's wait ended.
enum class MessageBoxEnd
{
    Dismissed,
    // A quit signal closed it.
    Quit,
    // The dialog program could not show it (or died).
    Failed,
};

// True when a dialog would be shown: SDL's video driver (or, before SDL runs, the requested one
// and the display variables) is a real display.
bool CanShowMessageBoxes();

// Logs "<caption>: <text>" at the kind's level, echoes it to standard error unless the log's
// console echo already did, then shows the dialog when CanShowMessageBoxes and waits for it. The
// dialog belongs to another process, so the game window `owner` (may be null) is hidden while it
// shows when the call is on the main thread: a full-screen window never covers it.
void ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind, SDL_Window* owner = nullptr);

// An error box over the game window: the text logged at error level, then the dialog.
void ShowErrorMessageBox(const char* text, const char* caption);

// The one wait for a dialog's process `box` (started as the leader of its own process group):
// until it ends, or until a quit is requested, which stops the whole group and collects `box`.
MessageBoxEnd WaitForMessageBox(pid_t box);

}  // namespace vel
