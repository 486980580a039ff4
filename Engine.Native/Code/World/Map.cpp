/*
 * Owns the current map's data record and sets up the spatial managers to fit its bounds. Load
 * frees the old record with its things, takes the new one through SetData and OnDataSet, and only
 * then reads the bounds, which OnDataSet may have corrected. Replace exchanges the record without
 * setting up the grids again.
 */
#include "Code/World/Map.h"

#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/World/Camera.h"
#include "Code/World/GridManager.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <unordered_set>

namespace vel
{

Map::Map() : Map(nullptr)
{
}

// The record is stored directly, without the checks of SetData or the steps of OnDataSet.
Map::Map(MapData* data) : mData(data)
{
    ResetWorldSpatial();
}

Map::~Map()
{
    CleanUp();
}

void Map::ResetWorldSpatial()
{
    GridManager::Clear();
    DrawGridManager::Clear();
    Camera::Instance().Reset();
}

void Map::Load(MapData* data)
{
    // The name lives in the record, so it must be read before CleanUp deletes it.
    mPreviousName = GetName();
    CleanUp();
    SetData(data);
    const Rectangle* bounds = GetBounds();
    // Loading null ends here, with the old map freed and no grid initialised.
    if (bounds == nullptr)
        return;
    GridManager::Init(*bounds);
    DrawGridManager::Init(*bounds);
    UseableManager::Init(*bounds);
    if (LightSystem* lights = World::GetLightSystem())
        lights->InitForMap(*bounds);
}

void Map::SetData(MapData* data)
{
    VEL_CHECK(mData == nullptr, "mData == nullptr", nullptr, "Call CleanUp() first or use Replace()");
    mData = data;
    if (mData == nullptr)
        return;
    VEL_CHECK(!mData->mName.empty(), "!mData->mName.empty()", nullptr, "Missing map name!");
    OnDataSet();
}

void Map::OnDataSet()
{
    if (mData == nullptr)
        return;
    mAmbientLightColor = mData->mDef.mAmbientLightColor;
    if (LightSystem* lights = World::GetLightSystem())
        lights->SetBrightness(mData->GetBrightness());
    // This is a reference, so the correction is written into the record. One zero side is enough
    // to replace both.
    Rectangle& bounds = mData->GetBounds();
    if (bounds.width == 0 || bounds.height == 0)
    {
        bounds.width = kDegenerateMapSize;
        bounds.height = kDegenerateMapSize;
    }
}

void Map::Replace(MapData* data)
{
    // Replacing the record with itself would delete what is kept.
    if (data == mData)
        return;
    // The old name is carried over before its record is deleted, because SetData requires one.
    if (data != nullptr && data->mName.empty() && mData != nullptr)
        data->SetName(mData->mName);
    // Only the record is deleted here; unlike CleanUp, this does not delete the map things.
    if (mData != nullptr)
        VEL_DELETE(mData);
    mData = nullptr;
    SetData(data);
}

void Map::CleanUp()
{
    if (mData == nullptr)
        return;
    // A map thing sits in every group of its primary group's name, and a header may repeat a
    // name: each thing is freed once.
    std::unordered_set<MapThing*> freed;
    for (MapThingGroup& group : mData->mDef.mThingGroups)
    {
        for (const auto& [id, thing] : group.mDef.mThings)
        {
            if (thing != nullptr && freed.insert(thing).second)
                DeleteMapThing(thing);
        }
        group.mDef.mThings.clear();
    }
    VEL_DELETE(mData);
    mData = nullptr;
}

std::string Map::GetName() const
{
    return mData != nullptr ? mData->mName : std::string();
}

Rectangle* Map::GetBounds()
{
    return mData != nullptr ? &mData->GetBounds() : nullptr;
}

bool Map::RefreshAfterLoadTriggers()
{
    if (!ScriptManager::OnAnyLoad(GetName()))
        return false;
    // Read again after the scripts have run, so a colour they changed in the record takes effect.
    if (mData != nullptr)
        mAmbientLightColor = mData->mDef.mAmbientLightColor;
    return true;
}

}  // namespace vel
