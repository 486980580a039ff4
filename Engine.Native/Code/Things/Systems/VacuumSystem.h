#pragma once
// VacuumSystem: pulls the captured targets of things with a vacuum component toward them, lets a
// target go once it is nearer than mReleaseDistance, unmovable or dead, and pulls the units within
// the component's distance. A thing stays in the system while it has the component. Targets waiting
// to be let go sit in the system's static release list for the length of one step; destroying the
// system empties that list.
#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/ThingHandle.h"

#include <vector>

namespace vel
{

class VacuumComponent;

class VacuumSystem : public ThingSystem
{
public:
    static constexpr float kReleaseDistance = 80.0f;

    VacuumSystem() : ThingSystem(ThingComponentType::Vacuum, "VacuumSystem") {}
    ~VacuumSystem() override { sReleaseList.clear(); }

    bool UpdateThing(Thing* thing, float dt) override;

    // World distance below which a vacuumed target is let go.
    float mReleaseDistance = kReleaseDistance;

    static std::vector<ThingHandle> sReleaseList;

private:
    void PullTargets(Thing* owner, VacuumComponent& vacuum, float dt);
    void ReleaseTargets(VacuumComponent& vacuum);
    void PullUnitsInRange(Thing* owner, const VacuumComponent& vacuum, float dt);
};

}  // namespace vel
