// Fuzzes the writes of values by name into a thing, its data block, its map record and its
// interaction. The input is text, one write per line:
//   <route><change> <kind> <name> <value>
// route: t the thing's reflected fields (SetPropertyByName), m the map record's (SetPropertyByName),
//        d a data value (SetDataValue), i an interaction value (SetInteractProperty), e the elapsed
//        time multiplier (multiplied by the value as a float);
// change: a digit, the ValueChangeType (3 and above are no known change);
// kind: b bool ("1" true), i integer, f float (strtof: "nan", "inf" and hex floats included),
//       s text, h interned text, n no value;
// name: the property name up to the next space ("-" for the empty name), value: the rest of line.
// Each input starts from a fresh unit of a registered record, with a data block and a map record
// of its own, all three between guard words. Reports of the reflection, value conversion, data and
// thing code are the expected answer to bad input; any other report, a sanitizer report or a
// changed guard word is a finding.
#include "FuzzSupport.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
using namespace vel;
using fuzz::Check;

constexpr const char* kFuzzRecordName = "FuzzGuard";
constexpr uint64_t kGuardWord = 0x5AFEC0DE5AFEC0DEull;
constexpr size_t kGuardWords = 4;
// Longer inputs only repeat what shorter ones reach.
constexpr size_t kMaxWrites = 64;

// A write of "GrannyModel" loads the named model and sets the thing's model instance up on it: a
// name with no model file is reported by the model loader ("Granny file not found"), and the
// instance then reports the model it cannot find (Code/Helpers/Granny3D*, GrannyModel*,
// GrannyAnimationSlot).
bool AcceptPropertyReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"Code/Helpers/ReflectionHelper", "Code/Helpers/Value", "Code/Helpers/HashGuid",
                                    "Code/Helpers/Granny", "Code/DataStructures/", "Code/Things/"},
                                   expression, message, file, line);
}

template <typename T>
struct Guarded
{
    uint64_t mBefore[kGuardWords] = {kGuardWord, kGuardWord, kGuardWord, kGuardWord};
    T mRecord;
    uint64_t mAfter[kGuardWords] = {kGuardWord, kGuardWord, kGuardWord, kGuardWord};

    bool Intact() const
    {
        for (size_t i = 0; i < kGuardWords; ++i)
        {
            if (mBefore[i] != kGuardWord || mAfter[i] != kGuardWord)
                return false;
        }
        return true;
    }
};

// The value of a line's kind and text; `text` must outlive it.
Value ParseValue(char kind, const std::string& text)
{
    switch (kind)
    {
    case 'b': return Value(text == "1");
    case 'i': return Value(static_cast<int32_t>(strtol(text.c_str(), nullptr, 0)));
    case 'f': return Value(strtof(text.c_str(), nullptr));
    case 's': return Value(text.c_str());
    case 'h': return Value(HashGuid(text.c_str()));
    default: return Value();
    }
}

void ApplyLine(Unit& unit, MapThing& mapThing, const std::string& line)
{
    if (line.size() < 4 || line[2] != ' ')
        return;
    const char route = line[0];
    const auto change = static_cast<ValueChangeType>(line[1] >= '0' && line[1] <= '9' ? line[1] - '0' : 0);
    const char kind = line[3];
    const size_t nameStart = line.size() > 5 ? 5 : line.size();
    const size_t nameEnd = std::min(line.find(' ', nameStart), line.size());
    std::string name = line.substr(nameStart, nameEnd - nameStart);
    if (name == "-")
        name.clear();
    const std::string text = nameEnd < line.size() ? line.substr(nameEnd + 1) : std::string();
    const Value value = ParseValue(kind, text);
    switch (route)
    {
    case 't': ReflectionHelper::SetPropertyByName(static_cast<Thing*>(&unit), name.c_str(), value, change, true); break;
    case 'm': ReflectionHelper::SetPropertyByName(&mapThing, name.c_str(), value, change, true); break;
    case 'd': unit.SetDataValue(name.c_str(), value, change); break;
    case 'i': unit.SetInteractProperty(name.c_str(), value, change); break;
    case 'e': unit.MultiplyElapsedTimeMultiplier(value.ToFloat()); break;
    default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Log::SetConsoleLevels(0);
    SetAssertHandler(&AcceptPropertyReports);
    World::Init();
    AnimationManager::Init();
    UnitData* record = VEL_NEW(UnitData);
    record->mName = HashGuid(kFuzzRecordName);
    record->GetThingData()->mDef.mGraphic = HashGuid("FuzzGraphic");
    record->GetThingData()->mDef.mGrannyModel = HashGuid("FuzzModel");
    GameDataManager::sUnitDataMap[record->mName] = record;
    atexit(
        []
        {
            GameDataManager::Release();
            AnimationManager::Exit();
            World::Exit();
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EntityManager& entities = EntityManager::GetManager(ManagerId::World);
    const auto dataBlock = std::make_unique<Guarded<ThingData>>();
    const auto mapThing = std::make_unique<Guarded<MapThing>>();
    const auto unit = std::make_unique<Guarded<Unit>>();
    dataBlock->mRecord = *GameDataManager::sUnitDataMap[HashGuid(kFuzzRecordName)]->GetThingData();
    Unit& thing = unit->mRecord;
    thing.mDisposed = false;
    thing.mId = 7;
    thing.mName = HashGuid(kFuzzRecordName);
    thing.mData = &dataBlock->mRecord;
    thing.mMapThing = &mapThing->mRecord;
    thing.mEntity = entities.CreateEntity();
    thing.EnsureBody();
    thing.EnsurePhysics();

    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (size_t writes = 0; start < input.size() && writes < kMaxWrites; ++writes)
    {
        const size_t end = std::min(input.find('\n', start), input.size());
        ApplyLine(thing, mapThing->mRecord, input.substr(start, end - start));
        start = end + 1;
        Check(dataBlock->Intact() && mapThing->Intact() && unit->Intact(), "writes stay inside the records");
    }

    // Disposal lets go of the entity without destroying it; the thing's manager does that.
    const Entity entity = thing.mEntity;
    thing.Dispose();
    entities.DestroyEntity(entity);
    entities.mCommandBuffer.Clear();
    entities.Update(0.0f);
    Check(AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]->GetAnimationCount() == 0,
          "no animation outlives its thing");
    DrawGridManager::Clear();
    UseableManager::Clear();
    ThingEntityMap::Clear();
    return 0;
}
