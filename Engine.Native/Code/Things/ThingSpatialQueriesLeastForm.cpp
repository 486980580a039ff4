// Stand-in of the strict sweep until units are built: which movement settings of a unit make its
// sweeps stop at the units its pathfinders prefer to avoid belongs to the units, so no sweep is
// strict yet. A unit's question reports "IsSweepStrict <id>" through Thing::sCallRecorder; other
// things are never strict and ask nothing.
#include "Code/Things/Thing.h"

#include "Code/Things/Units/Unit.h"

#include <string>

namespace vel
{

bool Thing::IsSweepStrict() const
{
    if (cast<Unit>() != nullptr)
        ReportLeastFormCall(sCallRecorder, "The unit's movement", "IsSweepStrict " + std::to_string(mId));
    return false;
}

}  // namespace vel
