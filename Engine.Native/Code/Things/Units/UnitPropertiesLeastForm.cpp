// Stand-in of the unit's reflected fields until units are built: no name is known, so a unit
// answers only through the thing's own fields. Reports through Thing::sCallRecorder
// ("GetPropertyInfo <id> <name>").
#include "Code/Things/Units/Unit.h"

#include "Code/Helpers/ReflectionHelper.h"

#include <string>

namespace vel
{

PropertyInfo Unit::GetPropertyInfo(const char* name)
{
    ReportLeastFormCall(sCallRecorder, "The unit",
                        "GetPropertyInfo " + std::to_string(mId) + " " + (name != nullptr ? name : ""));
    return PropertyInfo();
}

}  // namespace vel
