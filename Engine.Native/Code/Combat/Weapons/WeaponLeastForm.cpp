// Stand-ins of the weapon's danger search and data reload until the projectiles' side and the
// weapon data changes are built: with no projectile flying there is no danger to find
// (FindNearbyDanger answers 0, silently: every fire with "CheckDanger" asks), and a changed data
// file leaves the weapon's copies as they are; HotLoad reports through Weapon::sCallRecorder
// ("HotLoad <path>").
#include "Code/Combat/Weapons/Weapon.h"

#include <string>

namespace vel
{

LeastFormCallRecorder Weapon::sCallRecorder;

int32_t Weapon::FindNearbyDanger() const
{
    return 0;
}

void Weapon::HotLoad(const char* path)
{
    ReportLeastFormCall(sCallRecorder, "The weapon data changes",
                        std::string("HotLoad ") + (path != nullptr ? path : ""));
}

}  // namespace vel
