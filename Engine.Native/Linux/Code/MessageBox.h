#pragma once
// Message boxes for the few things the player must read before the game can show anything
// itself (a second copy running, a start-up failure). The text always goes to the log and to
// standard error; a dialog is shown only on a real display, never under SDL's offscreen or dummy
// driver, so nothing headless ever waits for a click. Showing a dialog blocks the calling thread
// until it is dismissed. Any thread; SDL need not be initialised.
struct SDL_Window;

namespace vel
{

enum class MessageBoxKind
{
    Information,
    Warning,
    Error,
};

// True when a dialog would be shown: SDL's video driver (or, before SDL runs, the requested one
// and the display variables) is a real display.
bool CanShowMessageBoxes();

// Logs "<caption>: <text>" at the kind's level, echoes it to standard error unless the log's
// console echo already did, then shows the dialog when CanShowMessageBoxes. `owner` may be null.
void ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind, SDL_Window* owner = nullptr);

// An error box over the game window: the text logged at error level, then the dialog.
void ShowErrorMessageBox(const char* text, const char* caption);

}  // namespace vel
