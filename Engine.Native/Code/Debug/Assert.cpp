#include "Code/Debug/Assert.h"

#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>

namespace vel
{
namespace
{
std::atomic<AssertHandler> sAssertHandler{&DefaultAssertHandler};

thread_local char tMessageBuffer[kAssertMessageBufferSize];
thread_local char tOwnerMessageBuffer[kAssertMessageBufferSize];

bool Report(const char* expression, const char* message, const char* file, uint32_t line, const char* owner)
{
    return sAssertHandler.load(std::memory_order_acquire)(expression, message, file, line, owner);
}
}  // namespace

bool DefaultAssertHandler(const char*, const char*, const char*, uint32_t, const char*)
{
    return false;
}

void SetAssertHandler(AssertHandler handler)
{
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
    vsnprintf(tMessageBuffer, sizeof(tMessageBuffer), format, args);
    va_end(args);
    return Report(expression, tMessageBuffer, file, line, nullptr);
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
    vsnprintf(tOwnerMessageBuffer, sizeof(tOwnerMessageBuffer), format, args);
    va_end(args);
    return Report(expression, tOwnerMessageBuffer, file, line, owner);
}

void DebugBreak()
{
    raise(SIGTRAP);
}

}  // namespace vel
