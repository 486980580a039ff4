#pragma once
// SIGINT and SIGTERM (Ctrl-C, a service manager's stop) become a quit request: the application
// loop sees it at its next frame and shuts the game down in order, exactly as when the window is
// closed. During start-up the waits read it too (file retries give up, a failed check asks no
// question, the reporters are no longer waited for), so the start ends soon and the run with it.
// The handlers only set a lock-free atomic flag, so a signal may arrive on any thread at any time
// and any thread may ask for the request. SDL is told not to install handlers of its own, so this
// is the one path.
namespace vel
{
namespace QuitSignals
{
// Installs the handlers. Main thread, once, before other threads start.
void Install();
// Puts the default handlers back and forgets a request: what a process that never installed them
// sees (a test's clean-up).
void Uninstall();
// Any thread.
bool IsQuitRequested();
// The signal that asked to quit, 0 when none did.
int GetQuitSignal();
}  // namespace QuitSignals
}  // namespace vel
