// Stand-in of the weapon's data reload until the weapon data changes are built: a changed data
// file leaves the weapon's copies as they are; HotLoad reports through Weapon::sCallRecorder
// ("HotLoad <path>").
#include "Code/Combat/Weapons/Weapon.h"

#include <string>

namespace vel
{

LeastFormCallRecorder Weapon::sCallRecorder;

void Weapon::HotLoad(const char* path)
{
    ReportLeastFormCall(sCallRecorder, "The weapon data changes",
                        std::string("HotLoad ") + (path != nullptr ? path : ""));
}

}  // namespace vel
