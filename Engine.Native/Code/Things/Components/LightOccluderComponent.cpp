#include "Code/Things/Components/LightOccluderComponent.h"

#include "Code/Debug/Assert.h"
#include "Code/Things/Thing.h"

namespace vel
{

Polygon LightOccluderComponent::CopyOwnerGeometry(const Thing& thing)
{
    VEL_CHECK(thing.GetData() != nullptr, "thingData", nullptr);
    return thing.mGeometry.has_value() ? *thing.mGeometry : Polygon();
}

}  // namespace vel
