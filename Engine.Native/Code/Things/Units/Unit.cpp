#include "Code/Things/Units/Unit.h"

#include "Code/DataStructures/UnitData.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Platform/Os/Memory.h"

namespace vel
{

void Unit::Init(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location)
{
    mEntity = entity;
    Thing::Init(location, -1.0f, data != nullptr ? data->GetThingData() : nullptr, mapThing);
    if (data == nullptr)
        return;
    mUnitData = data;
    mName = data->mName;
    mPlayerControlled = data->mDef.mPlayerControlled;
    if (mLife == nullptr && data->GetLifeData() != nullptr)
    {
        mLife = VEL_NEW(LifeComponent, this);
        AddComponent(mLife);
    }
    if (mLife != nullptr && data->GetLifeData() != nullptr)
        mLife->Init(data->GetLifeData());
}

float Unit::GetMagnetismRadius() const
{
    return mUnitData != nullptr ? mUnitData->mDef.mMagnetism : 0.0f;
}

void Unit::PlayMagnetismFx(const Thing* thing) const
{
    AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (mUnitData == nullptr || mUnitData->mDef.mMagnetismFx.empty() || manager == nullptr || thing == nullptr)
        return;
    manager->CreateAnimationAtLocation(mUnitData->mDef.mMagnetismFx, thing->GetLocation());
}

}  // namespace vel
