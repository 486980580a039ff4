#include "Code/Things/Units/Unit.h"

#include "Code/DataStructures/UnitData.h"

namespace vel
{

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
