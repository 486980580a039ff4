#pragma once
// The game's assertion hook, installed at window start-up: a failed check is logged at error level
// with its expression, message, place and owner, and the game goes on with the caller's
// fallback. The error dialog, its ignore set and the bug reporter come with bug reports. Any
// thread.
//
// Reports are serialised by the assertion lock (named "gAssertLock"), which InitWindow creates
// and AppMain destroys once every other thread has ended; outside that span a report takes no
// lock (only the main thread runs then).
#include <cstdint>

namespace vel
{

bool HandleAssert(const char* expression, const char* message, const char* file, uint32_t line, const char* owner);

void CreateAssertLock();
void DestroyAssertLock();

}  // namespace vel
