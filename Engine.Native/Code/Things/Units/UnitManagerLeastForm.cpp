// Stand-ins of the unit manager's steps until units are built. Nothing updates the units: the
// update only plays the footsteps their animations queued meanwhile, the gather step has nothing
// to do and a hot load reloads nothing; units are not removed before Clear, so marking one for
// removal does nothing. These steps and the units' share of Clear report through
// UnitManager::sCallRecorder: "Update", "GatherDrawables", "HotLoad <path>", "Clear",
// "MarkForRemoval <id>".
#include "Code/Things/Units/UnitManagerLeastForm.h"

#include "Code/Things/Systems/FootstepFxSystem.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"

#include <string>

namespace vel
{

LeastFormCallRecorder UnitManager::sCallRecorder;

namespace
{
void Report(const std::string& call)
{
    ReportLeastFormCall(UnitManager::sCallRecorder, "The unit manager", call);
}
}  // namespace

void UnitManagerLeastForm::Clear()
{
    Report("Clear");
}

void UnitManager::Update(float dt)
{
    Report("Update");
    // The footsteps the units' animations queued during this update.
    FootstepFxSystem::Update();
}

void UnitManager::GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists)
{
    Report("GatherDrawables");
}

void UnitManager::MarkForRemoval(Unit* unit)
{
    Report("MarkForRemoval " + std::to_string(unit != nullptr ? unit->mId : -1));
}

void UnitManager::HotLoad(const char* path)
{
    Report(std::string("HotLoad ") + (path != nullptr ? path : ""));
}

}  // namespace vel
