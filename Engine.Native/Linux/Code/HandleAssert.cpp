#include "Linux/Code/HandleAssert.h"

#include "Platform/Os/Log.h"

namespace vel
{

bool HandleAssert(const char* expression, const char* message, const char* file, uint32_t line, const char* owner)
{
    Log::Write(kLogError, file ? file : "", line, "Assertion failed: %s%s%s%s%s", expression ? expression : "",
               message ? " - " : "", message ? message : "", owner ? " owner: " : "", owner ? owner : "");
    return true;
}

}  // namespace vel
