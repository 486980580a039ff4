// The dialog program of the game's message boxes (MessageBox.h): started beside the game as
// "Orvane2MessageBox KIND CAPTION TEXT GAME" (KIND "information", "warning" or "error", GAME the
// process id of the game that starts it), it shows one dialog with an OK button on the display of
// its environment and ends when it is dismissed, or when the game ends, however it ends: killed
// too, the game takes the dialog with it. Exit code 0 once dismissed, 1 when the dialog could not
// be shown, 2 for a wrong command line, 3 when the game ended first.
#include <SDL2/SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
constexpr int kArguments = 5;
constexpr int kExitGameEnded = 3;

// Whether this program leads its process group, which then holds the process SDL draws the dialog
// in as well (the game starts it so).
volatile sig_atomic_t sLeadsGroup = 0;

uint32_t FlagsOf(const char* kind)
{
    if (strcmp(kind, "information") == 0)
        return SDL_MESSAGEBOX_INFORMATION;
    if (strcmp(kind, "warning") == 0)
        return SDL_MESSAGEBOX_WARNING;
    return SDL_MESSAGEBOX_ERROR;
}

// The game ended (the kernel's signal for a parent's end) or the box was asked to end: the whole
// group goes, the dialog's process with it. Only async-signal-safe calls.
void EndWithTheGame(int)
{
    if (sLeadsGroup != 0)
        kill(0, SIGKILL);
    _exit(kExitGameEnded);
}

// The game that started this program, from the command line; 0 for a text that is no process id.
pid_t ParseGame(const char* text)
{
    char* end = nullptr;
    const long id = strtol(text, &end, 10);
    return end != text && *end == '\0' && id > 1 ? static_cast<pid_t>(id) : 0;
}

// SIGTERM comes when the game ends, from then on. False when the game had already ended before
// the watch began: this program is then another process's child.
bool WatchTheGame(pid_t game)
{
    sLeadsGroup = getpgrp() == getpid() ? 1 : 0;
    struct sigaction action = {};
    action.sa_handler = EndWithTheGame;
    sigemptyset(&action.sa_mask);
    if (sigaction(SIGTERM, &action, nullptr) != 0 || prctl(PR_SET_PDEATHSIG, SIGTERM) != 0)
        return false;
    return getppid() == game;
}
}  // namespace

int main(int argc, char** argv)
{
    const pid_t game = argc == kArguments ? ParseGame(argv[4]) : 0;
    if (game == 0)
    {
        fprintf(stderr, "usage: Orvane2MessageBox information|warning|error CAPTION TEXT GAME_PROCESS_ID\n");
        return 2;
    }
    if (!WatchTheGame(game))
        return kExitGameEnded;
    if (SDL_ShowSimpleMessageBox(FlagsOf(argv[1]), argv[2], argv[3], nullptr) != 0)
    {
        fprintf(stderr, "Orvane2MessageBox: %s\n", SDL_GetError());
        return 1;
    }
    return 0;
}
