#include "Code/DataStructures/ObstacleData.h"

#include "Code/DataStructures/ThingData.h"
#include "Platform/Os/Memory.h"

namespace vel
{

ObstacleData::~ObstacleData()
{
    VEL_DELETE(mThingData);
}

HashGuid ObstacleData::GetGraphic() const
{
    return mThingData ? mThingData->mDef.mGraphic : HashGuid();
}

std::string ObstacleData::GetDebugName() const
{
    return std::string(mName.c_str()) + "ObstacleData";
}

}  // namespace vel
