// Fuzzes the record-file readers through the registry's load steps. Byte 0 picks the kind (0 units);
// the rest holds the text of one data file, or of two separated by a NUL byte, which are read in
// that order as the files "A.sjson" and "B.sjson" of the kind's folder (a temporary folder), so
// that inheritance and duplicates reach across files. Every record is then copied and checked.
//
// Data reports (the readers' assertions) are the expected answer to bad input and are counted, not
// findings; an assertion from anywhere else, a sanitizer report or a broken invariant aborts.
#include "FuzzSupport.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Extents.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
using namespace vel;

std::string sFolder;
using fuzz::Check;

// The data readers report bad input through assertions and go on; anything else is a finding.
bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"Code/DataStructures/", "Code/Helpers/Serialization/FieldReaders"}, expression,
                                   message, file, line);
}

void WriteFile(const char* name, const char* text, size_t length)
{
    fuzz::WriteFile(FileSystem::JoinPath(sFolder, name), text, length);
}

void CheckThing(const ThingData& thing)
{
    Check(thing.mDef.mPoints.size() <= Extents::kMaxPoints, "at most the points users take");
    ThingData copy(thing);
    Check((copy.mDef.mInteract == nullptr) == (thing.mDef.mInteract == nullptr), "a copy has an interaction block");
    Check(copy.mDef.mInteract == nullptr || copy.mDef.mInteract != thing.mDef.mInteract, "copies share nothing");
    Check(copy.mDef.mPoints.size() == thing.mDef.mPoints.size(), "a copy has every point");
}

void CheckUnits()
{
    for (const auto& entry : GameDataManager::sUnitDataMap)
    {
        const UnitData& unit = *entry.second;
        Check(entry.first == unit.mName, "a record is stored under its name");
        Check(unit.mDef.mThing && unit.mDef.mLife && unit.mDef.mMoveAI, "a read record has its sub-records");
        CheckThing(*unit.mDef.mThing);
        UnitData copy;
        copy.Release();
        copy.CopyFrom(unit);
        Check(copy.mDef.mThing != unit.mDef.mThing && copy.mDef.mLife != unit.mDef.mLife &&
                  copy.mDef.mMoveAI != unit.mDef.mMoveAI,
              "a copy has sub-records of its own");
        Check(copy.mDef.mThing->mDef.mGraphic == unit.mDef.mThing->mDef.mGraphic, "a copy has the same graphic");
    }
}

// The load step of a kind and the check of what it read, by the input's first byte.
struct Kind
{
    void (*mRead)();
    void (*mCheck)();
};

constexpr Kind kKinds[] = {
    {GameDataManager::ReadAllUnitData, CheckUnits},
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(OnAssert);
    Log::SetConsoleLevels(0);
    sFolder = fuzz::MakeTemporaryFolder("orvane-gamedata-fuzz");
    FileSystem::SetResourceDirectory(kResourceUnits, sFolder);
    PlatformFile::SetRetrySleepHook([](uint32_t) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const char* text = reinterpret_cast<const char*>(data) + 1;
    size_t length = size - 1;
    const char* split = static_cast<const char*>(memchr(text, '\0', length));
    size_t first = split ? static_cast<size_t>(split - text) : length;
    WriteFile("A.sjson", text, first);
    std::string second = FileSystem::JoinPath(sFolder, "B.sjson");
    if (split != nullptr)
        WriteFile("B.sjson", split + 1, length - first - 1);
    else
        std::remove(second.c_str());

    const Kind& kind = kKinds[data[0] % std::size(kKinds)];
    kind.mRead();
    kind.mCheck();
    GameDataManager::Release();
    ScriptManager::HasCrashed = false;
    ConfigOptions::InvalidData = false;
    return 0;
}
