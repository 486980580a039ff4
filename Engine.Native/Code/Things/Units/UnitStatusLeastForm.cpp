// Stand-in of the unit status's effect query until effects are applied with combat: no effect is
// ever active, so HasEffect answers false. Silent: collision queries ask it for every unit.
#include "Code/Things/Units/UnitStatus.h"

namespace vel
{

bool UnitStatus::HasEffect(HashGuid name) const
{
    return false;
}

}  // namespace vel
