// Fuzzes the game-pad model table: the input is the whole of a "GamePadModels.sjson" file, byte-order
// mark and all. Bad input must leave a table within its room with every row named; any assertion
// is a finding, since bad rows are only logged.
#include "Code/Debug/Assert.h"
#include "Code/Helpers/HashGuid.h"
#include "Linux/Code/SDL2_GamePad.h"
#include "Platform/Os/Log.h"

#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace
{
using namespace vel;

HashGuid::InternMark sNames;

bool AbortOnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    fprintf(stderr, "assertion %s (%s) at %s:%u\n", expression ? expression : "", message ? message : "", file, line);
    abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(AbortOnAssert);
    Log::SetConsoleLevels(0);
    // Every input starts from the same name table, so a long run cannot fill it.
    sNames = HashGuid::MarkInternTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ReadGamePadModels(reinterpret_cast<const char*>(data), size);
    fuzz::Check(sGamePadModelCount >= 0 && sGamePadModelCount <= kMaxGamePadModels, "the table keeps its room");
    for (int32_t i = 0; i < sGamePadModelCount; ++i)
        fuzz::Check(sGamePadModels[i].mName.IsValid(), "a row's name is a valid id");
    HashGuid::RollBackInternTable(sNames);
    return 0;
}
