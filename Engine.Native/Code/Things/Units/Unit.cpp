#include "Code/Things/Units/Unit.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Things/Animations/Animation.h"

#include <string>

namespace vel
{

bool Unit::CanInteract() const
{
    ReportLeastFormCall(sCallRecorder, "The unit", "CanInteract " + std::to_string(mId));
    return mAnimation == nullptr || mAnimation->mData == nullptr || !mAnimation->mData->mDisableOwnerInteract;
}

void Unit::Init(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location)
{
    mEntity = entity;
    Thing::Init(location, -1.0f, data != nullptr ? data->GetThingData() : nullptr, mapThing);
    if (data == nullptr)
        return;
    mName = data->mName;
    mPlayerControlled = data->mDef.mPlayerControlled;
}

}  // namespace vel
