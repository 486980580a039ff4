// Stand-in of the world's notify-distance overlay until the events' target readers, the players'
// units and the draw manager's circles are built: with the option DrawExtents on, the call is only
// reported ("DrawNotifyDistances").
#include "Code/World/World.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LeastForm.h"

namespace vel
{

void World::DrawNotifyDistances()
{
    if (!ConfigOptions::DrawExtents)
        return;
    ReportLeastFormCall(LeastFormCallRecorder(), "The world's notify-distance overlay", "DrawNotifyDistances");
}

}  // namespace vel
