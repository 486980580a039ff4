#include "Code/Things/Units/UnitManager.h"

#include "Code/Debug/Assert.h"

#include <string>

namespace vel
{

std::vector<Unit*> UNITS;
EntityManager* ENTITY_MANAGER = nullptr;
int32_t COMBAT_UNIT_COUNT = 0;
LeastFormCallRecorder UnitManager::sCallRecorder;

namespace
{
constexpr const char* kOwner = "Engine.Native/Code/Things/Units/UnitManager";

void Report(const std::string& call)
{
    ReportLeastFormCall(UnitManager::sCallRecorder, "The unit manager", call);
}
}  // namespace

UnitManager::UnitManager(EntityManager& entityManager)
{
    VEL_CHECK(ENTITY_MANAGER == nullptr, "!ENTITY_MANAGER", kOwner, "UnitManager already initialized");
    ENTITY_MANAGER = &entityManager;
    mName = "UnitManager";
    COMBAT_UNIT_COUNT = 0;
}

UnitManager::~UnitManager()
{
    ENTITY_MANAGER = nullptr;
}

void UnitManager::Update(float dt)
{
    Report("Update");
}

void UnitManager::Clear()
{
    Report("Clear");
}

void UnitManager::GatherDrawables(GroupDrawMap* groupLists, GroupDrawMap* textLists, GroupDrawMap* modelLists)
{
    Report("GatherDrawables");
}

void UnitManager::HotLoad(const char* path)
{
    Report(std::string("HotLoad ") + (path != nullptr ? path : ""));
}

}  // namespace vel
