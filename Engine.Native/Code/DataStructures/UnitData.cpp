#include "Code/DataStructures/UnitData.h"

#include "Code/DataStructures/ThingData.h"
#include "Platform/Os/Memory.h"

namespace vel
{

UnitData::~UnitData()
{
    VEL_DELETE(mThingData);
}

HashGuid UnitData::GetGraphic() const
{
    return mThingData ? mThingData->Graphic : HashGuid();
}

std::string UnitData::GetDebugName() const
{
    return std::string(mName.c_str()) + "UnitData";
}

}  // namespace vel
