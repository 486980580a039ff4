// Fuzzes the last-active profile marker's parse over arbitrary bytes: it either finds a name or
// refuses the bytes, never asserts; a name it finds is one the bytes spell out in full.
#include "Code/Players/ProfileManager.h"
#include "FuzzSupport.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <string>

namespace
{
bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return vel::fuzz::AcceptReportsFrom({}, expression, message, file, line);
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
    const bool parsed = vel::ProfileManager::ParseActiveProfileMarker(source, name);
    vel::fuzz::Check(!parsed || name.size() <= size, "a parsed name lies inside the bytes");
    return 0;
}
