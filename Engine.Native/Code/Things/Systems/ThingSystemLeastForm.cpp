// The shared stand-in step of the thing systems whose component kind is not built: a listed thing
// stays in its system, and each step of it reports "UpdateThing <thing id>" through
// ThingSystem::sCallRecorder under the system's name.
#include "Code/Things/Systems/ThingSystem.h"

#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ThingSystem::sCallRecorder;

bool ThingSystem::LeastFormStep(const Thing* thing) const
{
    ReportLeastFormCall(sCallRecorder, mName, "UpdateThing " + std::to_string(thing->mId));
    return true;
}

}  // namespace vel
