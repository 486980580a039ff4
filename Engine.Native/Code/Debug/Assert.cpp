/*
 * Routes a failed check to one process-wide handler and brings the handler's answer back to the
 * call site. The entry points differ in whether they pass an owner and a message; the formatted
 * ones first print into a per-thread buffer, so threads reporting at once never share text. The
 * handler runs on the reporting thread.
 */
#include "Code/Debug/Assert.h"

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>

namespace vel
{
namespace
{
// Never null: it starts with the default and SetAssertHandler replaces null, so Report calls it
// without a test.
std::atomic<AssertHandler> sAssertHandler{&DefaultAssertHandler};

thread_local char tMessageBuffer[kAssertMessageBufferSize];
thread_local char tOwnerMessageBuffer[kAssertMessageBufferSize];

bool Report(const char* expression, const char* message, const char* file, uint32_t line, const char* owner)
{
    return sAssertHandler.load(std::memory_order_acquire)(expression, message, file, line, owner);
}

bool ReportFormatted(char* buffer, const char* file, uint32_t line, const char* owner, const char* expression,
                     const char* format, va_list args)
{
    // Text beyond 1023 characters is cut, and the result still ends in a terminator. The call uses
    // up args, so the callers only end the list afterwards.
    vsnprintf(buffer, kAssertMessageBufferSize, format, args);
    return Report(expression, buffer, file, line, owner);
}
}  // namespace

bool DefaultAssertHandler(const char*, const char*, const char*, uint32_t, const char*)
{
    return false;
}

void SetAssertHandler(AssertHandler handler)
{
    // The release pairs with the acquire loads: a thread that sees the new handler also sees
    // whatever was set up before it was installed.
    sAssertHandler.store(handler ? handler : &DefaultAssertHandler, std::memory_order_release);
}

AssertHandler GetAssertHandler()
{
    return sAssertHandler.load(std::memory_order_acquire);
}

bool AssertFailed(const char* file, uint32_t line, const char* expression)
{
    return Report(expression, nullptr, file, line, nullptr);
}

bool AssertFailedMessage(const char* file, uint32_t line, const char* expression, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool answer = ReportFormatted(tMessageBuffer, file, line, nullptr, expression, format, args);
    va_end(args);
    return answer;
}

bool AssertFailedOwner(const char* file, uint32_t line, const char* owner, const char* expression)
{
    return Report(expression, nullptr, file, line, owner);
}

bool AssertFailedOwnerMessage(const char* file, uint32_t line, const char* owner, const char* expression,
                              const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool answer = ReportFormatted(tOwnerMessageBuffer, file, line, owner, expression, format, args);
    va_end(args);
    return answer;
}

bool ReportFailure(const char* file, uint32_t line, const char* owner, const char* expression, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // The owner is tested at run time, so one call site can land in either buffer.
    char* buffer = owner ? tOwnerMessageBuffer : tMessageBuffer;
    const bool answer = ReportFormatted(buffer, file, line, owner, expression, format, args);
    va_end(args);
    return answer;
}

void DebugBreak()
{
    raise(SIGTRAP);
}

}  // namespace vel
