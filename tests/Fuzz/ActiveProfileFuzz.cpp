// Fuzzes the last-active profile marker's parse over arbitrary bytes: it either finds a name or
// refuses the bytes, never asserts; a name it finds is one the bytes spell out in full.
#include "Code/Debug/Assert.h"
#include "Code/Players/ProfileManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AbortOnAssert);
    vel::Log::SetConsoleLevels(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vel::MemoryStream source;
    source.Open(data, size);
    std::string name;
    if (vel::ProfileManager::ParseActiveProfileMarker(source, name) && name.size() > size)
        abort();
    return 0;
}
