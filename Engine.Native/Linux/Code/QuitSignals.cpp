#include "Linux/Code/QuitSignals.h"

#include <SDL2/SDL_hints.h>
#include <atomic>
#include <csignal>

namespace vel
{
namespace
{
// Written by the handler, read by the main, loading and render threads: a lock-free atomic is
// both safe in a signal handler and free of data races between the threads.
std::atomic<int> sQuitSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the quit flag is set inside a signal handler");

void OnQuitSignal(int signal)
{
    sQuitSignal.store(signal);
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
    sQuitSignal.store(0);
}

bool QuitSignals::IsQuitRequested()
{
    return sQuitSignal.load() != 0;
}

int QuitSignals::GetQuitSignal()
{
    return sQuitSignal.load();
}

}  // namespace vel
