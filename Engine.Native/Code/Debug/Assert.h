#pragma once
// Assertion reporting. Every consistency check reports through one of four entry points, which
// forward to the one installed AssertHandler; call sites use the report macros at the end of this
// file rather than the entry points and DebugBreak by hand. The handler's answer tells the call
// site whether to break into the debugger (false) or carry on silently (true); either way the call
// site then continues with its own fallback. The message texts live in per-thread 1024-byte buffers, one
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

// What the report macros below call: without a format the report has no message; with one it
// goes through the message entry point of AssertFailedMessage (no owner) or of
// AssertFailedOwnerMessage (an owner), and so into that entry point's buffer.
inline bool ReportFailure(const char* file, uint32_t line, const char* owner, const char* expression)
{
    return AssertFailedOwner(file, line, owner, expression);
}
bool ReportFailure(const char* file, uint32_t line, const char* owner, const char* expression, const char* format,
                   ...) __attribute__((format(printf, 5, 6)));

// Raises the breakpoint signal. With a debugger attached it stops there; without one the signal
// reaches the process's crash handling.
void DebugBreak();

}  // namespace vel

// The one family of report macros. Each reports a fixed text as the expression (the condition as
// written, or a text the call site names when the report must read differently from the code),
// an owner (nullptr for none) and, when format arguments follow, a printf-style message; when the
// handler answers false it breaks. The expression, owner and message arguments are evaluated only
// when the report is made.
//
//   VEL_REPORT_AT(file, line, expression, owner, ...)  reports at the given place, unconditionally
//   VEL_REPORT(expression, owner, ...)                 reports here, unconditionally
//   VEL_REPORT_NO_BREAK(expression, owner, ...)        reports here and never breaks, whatever the
//                                                      handler answers (a report the code copes with)
//   VEL_CHECK(condition, expression, owner, ...)       reports here when `condition` is false
//   VEL_ASSERT...                                      VEL_CHECK with the condition's own text
#define VEL_REPORT_AT(file, line, expression, owner, ...)                                                   \
    do                                                                                                      \
    {                                                                                                       \
        if (!::vel::ReportFailure((file), (line), (owner), (expression) __VA_OPT__(, ) __VA_ARGS__))       \
            ::vel::DebugBreak();                                                                            \
    } while (0)

#define VEL_REPORT(expression, owner, ...) \
    VEL_REPORT_AT(__FILE__, __LINE__, expression, owner __VA_OPT__(, ) __VA_ARGS__)

#define VEL_REPORT_NO_BREAK(expression, owner, ...) \
    static_cast<void>(::vel::ReportFailure(__FILE__, __LINE__, (owner), (expression) __VA_OPT__(, ) __VA_ARGS__))

#define VEL_CHECK(condition, expression, owner, ...)                                                        \
    do                                                                                                      \
    {                                                                                                       \
        if (!(condition))                                                                                   \
            VEL_REPORT_AT(__FILE__, __LINE__, expression, owner __VA_OPT__(, ) __VA_ARGS__);                \
    } while (0)

#define VEL_ASSERT(condition) VEL_CHECK(condition, #condition, nullptr)
#define VEL_ASSERT_MSG(condition, ...) VEL_CHECK(condition, #condition, nullptr, __VA_ARGS__)
#define VEL_ASSERT_OWNER(condition, owner) VEL_CHECK(condition, #condition, owner)
#define VEL_ASSERT_OWNER_MSG(condition, owner, ...) VEL_CHECK(condition, #condition, owner, __VA_ARGS__)
// Reports unconditionally (a branch that must not be reached, a failed lookup): expression "false".
#define VEL_ASSERT_FAIL_MSG(...) VEL_REPORT("false", nullptr, __VA_ARGS__)
