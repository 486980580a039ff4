#pragma once
// The game's assertion hook, installed at window start-up. While a bug report waits for its launch
// every failed check is only logged as suppressed; a check whose key is in the ignore set is only
// logged as ignored; any other pauses the game's sound and shows the error dialog (ErrorDialog.h)
// with the calling thread's stack, then acts on the choice: IgnoreAlways adds the key to the
// ignore set, Break answers false (the caller breaks into the debugger, the sound stays paused),
// ReportBug asks the App for a bug report with a screenshot, Quit asks the platform application's
// loop to end; the others go on. Any thread.
//
// The key of a check with a message is the XXH3-64 of its first 2048 characters with every digit
// left out, so checks that differ only in numbers share it; without a message it mixes the address
// of the file-name text with the line.
//
// Dialogs are serialised by the assertion lock (named "gAssertLock"), which InitWindow creates and
// AppMain destroys once every other thread has ended; outside that span no lock is taken (only the
// main thread runs then). The ignore set has a lock of its own.
#include <cstdint>

namespace vel
{

bool HandleAssert(const char* expression, const char* message, const char* file, uint32_t line, const char* owner);

uint64_t GetAssertKey(const char* message, const char* file, uint32_t line);
bool IsAssertIgnored(uint64_t key);
void IgnoreAssert(uint64_t key);
// Empties the ignore set (tests; the game's set only grows).
void ClearIgnoredAsserts();

void CreateAssertLock();
void DestroyAssertLock();

// Holds the assertion lock, when it exists, for a scope.
class AssertLockScope
{
public:
    AssertLockScope();
    ~AssertLockScope();
    AssertLockScope(const AssertLockScope&) = delete;
    AssertLockScope& operator=(const AssertLockScope&) = delete;

private:
    bool mLocked;
};

}  // namespace vel
