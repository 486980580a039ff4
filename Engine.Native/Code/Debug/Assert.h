#pragma once
// Assertion reporting. Every consistency check reports through one of four entry points, which
// forward to the one installed AssertHandler. The handler's answer tells the call site whether to
// break into the debugger (false) or carry on silently (true); either way the call site then
// continues with its own fallback. The message texts live in per-thread 1024-byte buffers, one
// per message entry point, valid until the same thread reports through the same entry again:
// a handler that keeps a message copies it.
#include <cstdint>

namespace vel
{

using AssertHandler = bool (*)(const char* expression, const char* message, const char* file, uint32_t line,
                               const char* owner);

constexpr uint32_t kAssertMessageBufferSize = 1024;

// Returns false: every failed check breaks into the debugger.
bool DefaultAssertHandler(const char* expression, const char* message, const char* file, uint32_t line,
                          const char* owner);
// A null handler restores DefaultAssertHandler. Any thread may report while this is called.
void SetAssertHandler(AssertHandler handler);
AssertHandler GetAssertHandler();

bool AssertFailed(const char* file, uint32_t line, const char* expression);
bool AssertFailedMessage(const char* file, uint32_t line, const char* expression, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
bool AssertFailedOwner(const char* file, uint32_t line, const char* owner, const char* expression);
bool AssertFailedOwnerMessage(const char* file, uint32_t line, const char* owner, const char* expression,
                              const char* format, ...) __attribute__((format(printf, 5, 6)));

// Raises the breakpoint signal. With a debugger attached it stops there; without one the signal
// reaches the process's crash handling.
void DebugBreak();

}  // namespace vel

#define VEL_ASSERT(condition)                                                  \
    do                                                                         \
    {                                                                          \
        if (!(condition) && !::vel::AssertFailed(__FILE__, __LINE__, #condition)) \
            ::vel::DebugBreak();                                               \
    } while (0)

#define VEL_ASSERT_MSG(condition, ...)                                                          \
    do                                                                                          \
    {                                                                                           \
        if (!(condition) && !::vel::AssertFailedMessage(__FILE__, __LINE__, #condition, __VA_ARGS__)) \
            ::vel::DebugBreak();                                                                \
    } while (0)

#define VEL_ASSERT_OWNER(condition, owner)                                                  \
    do                                                                                      \
    {                                                                                       \
        if (!(condition) && !::vel::AssertFailedOwner(__FILE__, __LINE__, (owner), #condition)) \
            ::vel::DebugBreak();                                                            \
    } while (0)

#define VEL_ASSERT_OWNER_MSG(condition, owner, ...)                                                         \
    do                                                                                                      \
    {                                                                                                       \
        if (!(condition) && !::vel::AssertFailedOwnerMessage(__FILE__, __LINE__, (owner), #condition, __VA_ARGS__)) \
            ::vel::DebugBreak();                                                                            \
    } while (0)

// Reports unconditionally (a branch that must not be reached, a failed lookup): expression "false".
#define VEL_ASSERT_FAIL_MSG(...) VEL_ASSERT_MSG(false, __VA_ARGS__)
