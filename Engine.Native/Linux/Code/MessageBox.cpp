/*
 * Reports a message in text first and as a dialog second, so the text is out even where no dialog
 * can appear. The dialog is a child process in its own group, started with the kind, caption, text
 * and this process's id as arguments. The calling thread then alternates between reading the quit
 * flag and waiting a short slice for the child. That loop turns the child's exit code or a quit
 * request into one of three ends, which only affect what is logged.
 */
#include "Linux/Code/MessageBox.h"

#include "Linux/Code/QuitSignals.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Process.h"
#include "Platform/Os/ProgramPath.h"
#include "Platform/Os/Thread.h"

#include <SDL2/SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace vel
{
namespace
{
// How long each wait for the dialog lasts before the quit flag is read again.
constexpr uint32_t kMessageBoxWaitSliceMs = 16;
// A killed process is collected at once; the bound only keeps a process stuck in the kernel from
// holding the game for ever.
constexpr uint32_t kKilledBoxWaitMs = 10000;

bool IsHeadlessDriver(const char* driver)
{
    // The null test must come first: an unset variable arrives here as null, which strcmp cannot
    // take.
    return driver && (strcmp(driver, "offscreen") == 0 || strcmp(driver, "dummy") == 0);
}

uint32_t LevelOf(MessageBoxKind kind)
{
    switch (kind)
    {
        case MessageBoxKind::Information:
            return kLogInfo;
        case MessageBoxKind::Warning:
            return kLogWarning;
        case MessageBoxKind::Error:
            break;
    }
    // Reached by Error and by any value outside the enumeration, so an unknown kind is logged as
    // an error.
    return kLogError;
}

// The kind as the dialog program takes it (MessageBoxProgram.cpp).
const char* KindArgument(MessageBoxKind kind)
{
    switch (kind)
    {
        case MessageBoxKind::Information:
            return "information";
        case MessageBoxKind::Warning:
            return "warning";
        case MessageBoxKind::Error:
            break;
    }
    return "error";
}
}  // namespace

bool CanShowMessageBoxes()
{
    // Once video runs, the driver in use decides alone; the environment counts only before that.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && !IsHeadlessDriver(driver);
    }
    if (IsHeadlessDriver(getenv("SDL_VIDEODRIVER")))
        return false;
    return getenv("DISPLAY") != nullptr || getenv("WAYLAND_DISPLAY") != nullptr;
}

MessageBoxEnd WaitForMessageBox(pid_t box)
{
    int exitCode = 0;
    for (;;)
    {
        // Read before each wait, so a quit requested before the call ends the dialog without
        // waiting a slice.
        if (QuitSignals::IsQuitRequested())
        {
            // The dialog program's own children (SDL draws the dialog in one) are in its group.
            kill(-box, SIGKILL);
            Process::WaitForExit(box, kKilledBoxWaitMs, exitCode);
            return MessageBoxEnd::Quit;
        }
        if (Process::WaitForExit(box, kMessageBoxWaitSliceMs, exitCode))
            return exitCode == 0 ? MessageBoxEnd::Dismissed : MessageBoxEnd::Failed;
    }
}

void ShowMessageBox(const char* text, const char* caption, MessageBoxKind kind, SDL_Window* owner)
{
    text = text ? text : "";
    caption = caption ? caption : "";
    uint32_t level = LevelOf(kind);
    VEL_LOG(level, "%s: %s", caption, text);
    if ((Log::GetConsoleLevels() & level) == 0)
    {
        fprintf(stderr, "%s: %s\n", caption, text);
        fflush(stderr);
    }
    if (!CanShowMessageBoxes())
        return;
    const std::string program = FileSystem::JoinPath(ProgramPath::GetProgramFolder(), kMessageBoxProgram);
    const std::string game = std::to_string(getpid());
    // The order is the dialog program's argv[1] to argv[4]. It compares the last one with its
    // parent's id, to notice a game that ended before its watch began.
    const char* arguments[] = {KindArgument(kind), caption, text, game.c_str()};
    Process::StartOptions options;
    // WaitForMessageBox signals the group numbered `box`, which exists only if the child leads its
    // own group.
    options.mOwnProcessGroup = true;
    const pid_t box = Process::Start(program.c_str(), arguments, 4, options);
    if (box < 0)
    {
        VEL_LOG(kLogWarning, "Could not show the message box: %s: %s", program.c_str(), strerror(errno));
        return;
    }
    // SDL's windows are changed on the main thread only.
    const bool hideOwner = owner && Thread::IsMainThread();
    if (hideOwner)
        SDL_HideWindow(owner);
    // The window is shown again before the result is examined, so every end brings it back.
    const MessageBoxEnd end = WaitForMessageBox(box);
    if (hideOwner)
        SDL_ShowWindow(owner);
    switch (end)
    {
        case MessageBoxEnd::Quit:
            VEL_LOG(kLogInfo, "The message box is closed: the game is quitting");
            break;
        case MessageBoxEnd::Failed:
            VEL_LOG(kLogWarning, "Could not show the message box");
            break;
        case MessageBoxEnd::Dismissed:
            break;
    }
}

void ShowErrorMessageBox(const char* text, const char* caption)
{
    ShowMessageBox(text, caption, MessageBoxKind::Error, GetServiceWindow());
}

}  // namespace vel
