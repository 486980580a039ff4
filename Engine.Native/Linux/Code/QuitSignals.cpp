#include "Linux/Code/QuitSignals.h"

#include <SDL2/SDL_hints.h>
#include <csignal>

namespace vel
{
namespace
{
volatile sig_atomic_t sQuitSignal = 0;

void OnQuitSignal(int signal)
{
    sQuitSignal = signal;
}
}  // namespace

void QuitSignals::Install()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume, so a signal never turns into a failed read or wait.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void QuitSignals::Uninstall()
{
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    sQuitSignal = 0;
}

bool QuitSignals::IsQuitRequested()
{
    return sQuitSignal != 0;
}

int QuitSignals::GetQuitSignal()
{
    return sQuitSignal;
}

}  // namespace vel
