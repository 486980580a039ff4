#pragma once
// VacuumSystem: pulls the targets of things with a vacuum component toward them and lets a target
// go once it is nearer than mReleaseDistance. Targets waiting to be let go sit in the system's
// static release list; destroying the system empties that list.
//
// Least form: the vacuum step is not built yet. A listed thing stays in the system; each step of it
// reports "UpdateThing <thing id>" through ThingSystem::sCallRecorder.
#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/ThingHandle.h"

#include <vector>

namespace vel
{

class VacuumSystem : public ThingSystem
{
public:
    static constexpr float kReleaseDistance = 80.0f;

    VacuumSystem() : ThingSystem(ThingComponentType::Vacuum, "VacuumSystem") {}
    ~VacuumSystem() override { sReleaseList.clear(); }

    bool UpdateThing(Thing* thing, float dt) override { return LeastFormStep(thing); }

    // World distance below which a vacuumed target is let go.
    float mReleaseDistance = kReleaseDistance;

    static std::vector<ThingHandle> sReleaseList;
};

}  // namespace vel
