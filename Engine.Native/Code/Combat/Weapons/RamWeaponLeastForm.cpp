// Stand-in of the ram's ending until the ram is built: no ram runs yet, so there are no ram
// projectiles or completion trigger to handle; EndRam only clears the ramming state and reports
// through RamWeapon::sCallRecorder ("EndRam <0|1>").
#include "Code/Combat/Weapons/RamWeapon.h"

#include <string>

namespace vel
{

LeastFormCallRecorder RamWeapon::sCallRecorder;

void RamWeapon::EndRam(bool interrupted)
{
    ReportLeastFormCall(sCallRecorder, "The ram weapon", std::string("EndRam ") + (interrupted ? "1" : "0"));
    if (!mRamming)
        return;
    mRamming = false;
    mReloadPaused = false;
}

}  // namespace vel
