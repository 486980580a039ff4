#include "Code/DataStructures/ProjectileData.h"

#include "Code/DataStructures/ThingData.h"
#include "Platform/Os/Memory.h"

namespace vel
{

ProjectileData::~ProjectileData()
{
    VEL_DELETE(mThingData);
}

HashGuid ProjectileData::GetGraphic() const
{
    return mThingData ? mThingData->mDef.mGraphic : HashGuid();
}

std::string ProjectileData::GetDebugName() const
{
    return std::string(mName.c_str()) + "ProjectileData";
}

}  // namespace vel
