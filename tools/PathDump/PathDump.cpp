// Searches one path in a headless world built from a scene file and prints what the search and
// the player's smoothing make of it:
//
//   PathDump SCENE
//
// prints "result <name>", one "node X Y" per returned node (goal end first), then one "smooth X Y"
// per node of the smoothed path (start first). Scene lines, "#" starting a comment:
//
//   bounds X Y W H      the map area (default 0 0 4000 3000)
//   wall X Y W H        an obstacle that stops units, covering that rectangle
//   unit X Y SIZE       the walker, a square of side SIZE centred there
//   goal X Y
//   success D           the success distance (default: the settings' SuccessDistance)
//   set KEY VALUE       a move-AI setting by its data key
//
// A scene it cannot read gives status 1 and a message naming the file and line.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

struct PathDumpWall
{
    float x, y, width, height;
};

struct PathDumpScene
{
    Rectangle mBounds{0, 0, 4000, 3000};
    std::vector<PathDumpWall> mWalls;
    std::optional<Vector2> mUnit;
    float mUnitSize = 32.0f;
    std::optional<Vector2> mGoal;
    std::optional<float> mSuccess;
    MoveAIData mData;
};

bool ReadFloats(std::istringstream& line, float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (!(line >> values[i]) || !std::isfinite(values[i]))
            return false;
    }
    std::string rest;
    return !(line >> rest);
}

// The value text as the field's type wants it; None for a text that does not fit.
Value ParseSettingValue(const PropertyInfo& info, const std::string& text)
{
    std::istringstream in(text);
    switch (info.mType)
    {
    case TypeId::Bool:
        if (text == "true" || text == "1")
            return Value(true);
        if (text == "false" || text == "0")
            return Value(false);
        return Value();
    case TypeId::Int32:
    {
        int32_t number = 0;
        return in >> number && in.eof() ? Value(number) : Value();
    }
    case TypeId::Float:
    {
        float number = 0.0f;
        return in >> number && in.eof() ? Value(number) : Value();
    }
    default:
        return Value(text);
    }
}

// Reads the scene; false with `error` set for a file or line it cannot read.
bool ReadScene(const char* path, PathDumpScene& scene, std::string& error)
{
    std::ifstream file(path);
    if (!file)
    {
        error = std::string("cannot open ") + path;
        return false;
    }
    std::string text;
    int lineNumber = 0;
    while (std::getline(file, text))
    {
        ++lineNumber;
        std::istringstream line(text);
        std::string word;
        if (!(line >> word) || word[0] == '#')
            continue;
        float v[4] = {};
        bool ok = false;
        if (word == "bounds" && (ok = ReadFloats(line, v, 4)))
            scene.mBounds = Rectangle(static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                                      static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3]));
        else if (word == "wall" && (ok = ReadFloats(line, v, 4) && v[2] > 0.0f && v[3] > 0.0f))
            scene.mWalls.push_back({v[0], v[1], v[2], v[3]});
        else if (word == "unit" && (ok = ReadFloats(line, v, 3) && v[2] > 0.0f))
        {
            scene.mUnit = Vector2(v[0], v[1]);
            scene.mUnitSize = v[2];
        }
        else if (word == "goal" && (ok = ReadFloats(line, v, 2)))
            scene.mGoal = Vector2(v[0], v[1]);
        else if (word == "success" && (ok = ReadFloats(line, v, 1)))
            scene.mSuccess = v[0];
        else if (word == "set")
        {
            std::string key;
            std::string value;
            std::string rest;
            if (line >> key >> value && !(line >> rest))
            {
                const Value parsed = ParseSettingValue(scene.mData.GetFieldByName(key.c_str()), value);
                ok = parsed.GetType() != TypeId::None &&
                     ReflectionHelper::SetPropertyByName(&scene.mData, key.c_str(), parsed, ValueChangeType::Absolute,
                                                         false);
            }
        }
        if (!ok)
        {
            error = std::string(path) + ":" + std::to_string(lineNumber) + ": cannot read \"" + text + "\"";
            return false;
        }
    }
    if (!scene.mUnit || !scene.mGoal)
    {
        error = std::string(path) + ": a scene needs a unit and a goal";
        return false;
    }
    return true;
}

// The headless world the scene's things live in, put back in reverse at the end.
class PathDumpWorld
{
public:
    explicit PathDumpWorld(const Rectangle& bounds)
    {
        JobSystem::Initialize(1, 3);
        mEntities.GetSystemsManager()->Initialize();
        AnimationManager::Init();
        World::Init();
        mWorld = World::Instance();
        mWorld->Init(mEntities);
        mWorld->Clear(true);
        GridManager::Init(bounds);
        // The walker has no script tables.
        LiveEditor::INITIALIZED = true;
        mWorld->GetGroupManager()->GetOrCreateGroup(kPathDumpGroup);
    }

    ~PathDumpWorld()
    {
        World::Exit();
        AnimationManager::Exit();
        mEntities.GetSystemsManager()->CleanUp();
        mEntities.mCommandBuffer.Clear();
        mEntities.Update(0.0f);
        GameDataManager::Release();
        JobSystem::Cleanup();
    }

    PathDumpWorld(const PathDumpWorld&) = delete;
    PathDumpWorld& operator=(const PathDumpWorld&) = delete;

    void AddWall(const PathDumpWall& wall, size_t index)
    {
        ObstacleData* record = VEL_NEW(ObstacleData);
        record->mName = HashGuid(("PathDumpWall" + std::to_string(index)).c_str());
        ThingData::Def& thing = record->GetThingData()->mDef;
        thing.mSize = Vector2(wall.width, wall.height);
        thing.mStopsUnits = true;
        GameDataManager::sObstacleDataMap[record->mName] = record;
        uint32_t handle = 0;
        const Vector2 centre(wall.x + wall.width / 2.0f, wall.y + wall.height / 2.0f);
        ObstacleManager::Instance()->Create(handle, record->mName, centre, {kPathDumpGroup}, HashGuid(), false);
    }

    Unit* AddUnit(Vector2 location, float size)
    {
        UnitData* record = VEL_NEW(UnitData);
        record->mName = HashGuid("PathDumpWalker");
        record->GetThingData()->mDef.mSize = Vector2(size, size);
        GameDataManager::sUnitDataMap[record->mName] = record;
        mMapThing.emplace(GameDataType::Unit, record->mName, location, kPathDumpGroup, 101);
        Thing* unit = UnitManager::CreateEnemyUnit(record, location, &*mMapThing, {}, HashGuid(), false, nullptr);
        GridManager::Update();
        return static_cast<Unit*>(unit);
    }

private:
    inline static const HashGuid kPathDumpGroup = HashGuid("Things");
    EntityManager& mEntities = EntityManager::GetManager(ManagerId::World);
    World* mWorld = nullptr;
    std::optional<MapThing> mMapThing;  // outlives the unit it places
};

}  // namespace

int main(int argc, char** argv)
{
    Log::SetConsoleLevels(kLogError);
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: PathDump SCENE\n");
        return 1;
    }
    PathDumpScene scene;
    std::string error;
    if (!ReadScene(argv[1], scene, error))
    {
        std::fprintf(stderr, "PathDump: %s\n", error.c_str());
        return 1;
    }
    PathDumpWorld world(scene.mBounds);
    for (size_t i = 0; i < scene.mWalls.size(); ++i)
        world.AddWall(scene.mWalls[i], i);
    Unit* unit = world.AddUnit(*scene.mUnit, scene.mUnitSize);
    if (unit == nullptr)
    {
        std::fprintf(stderr, "PathDump: the unit could not be placed\n");
        return 1;
    }
    const float success = scene.mSuccess.value_or(scene.mData.mDef.mSuccessDistance);
    std::vector<PathNode> path;
    const PathResult result = Pathfinder::CalcPath(*unit, *scene.mGoal, nullptr, success, 1.0f, scene.mData, path);
    std::printf("result %s\n", GetPathResultName(result));
    for (const PathNode& node : path)
        std::printf("node %d %d\n", node.x, node.y);
    std::vector<PathNode> smoothed;
    const UnitData::Def& def = unit->mUnitData->mDef;
    BuildSmoothedPath(*unit, unit->GetLocation(), path, smoothed, nullptr, def.mCollideWithUnits,
                      def.mCollideWithObstacles);
    for (const PathNode& node : smoothed)
        std::printf("smooth %d %d\n", node.x, node.y);
    return 0;
}
