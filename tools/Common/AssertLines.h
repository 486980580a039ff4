#pragma once
// How the tools report an assertion: one line with the assertion's message, or its expression
// when it has no message. The line is flushed at once so it stays in order with what the tool
// prints after it, and with a crash that may follow.
#include <cstdint>
#include <cstdio>

namespace vel
{

inline const char* AssertLineText(const char* expression, const char* message)
{
    return message != nullptr && message[0] != '\0' ? message : expression;
}

// "ASSERT <text>" on standard output; the run goes on.
inline bool PrintAssertLine(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    std::printf("ASSERT %s\n", AssertLineText(expression, message));
    std::fflush(stdout);
    return true;
}

// The same line in lower case, for the tools whose output reads "assert <text>".
inline bool PrintLowerAssertLine(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    std::printf("assert %s\n", AssertLineText(expression, message));
    std::fflush(stdout);
    return true;
}

}  // namespace vel
