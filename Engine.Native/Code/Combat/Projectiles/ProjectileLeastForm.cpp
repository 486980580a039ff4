// Stand-in of the projectile's reflected fields until projectiles are built: no name is known, so
// a projectile answers only through the thing's own fields. Reports through Thing::sCallRecorder
// ("GetFieldByName <id> <name>").
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Helpers/ReflectionHelper.h"

#include <string>

namespace vel
{

PropertyInfo Projectile::GetFieldByName(const char* name)
{
    ReportLeastFormCall(sCallRecorder, "The projectile",
                        "GetFieldByName " + std::to_string(mId) + " " + (name != nullptr ? name : ""));
    return PropertyInfo();
}

}  // namespace vel
