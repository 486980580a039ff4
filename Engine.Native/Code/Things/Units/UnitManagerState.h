#pragma once
// The unit manager's own bookkeeping beside UNITS (UnitManager.h), for the manager and its tests.
// ALL_UNITS maps the id of every active unit to it and always holds the units of UNITS;
// UNITS_TO_ADD holds the pending units by id (never active at the same time); UNITS_TO_REMOVE the
// units marked for removal; IGNORE_GRID_UNITS the live units whose map thing keeps them out of the
// grid. The hash containers iterate in no defined order: only UNITS has one.
#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

#include <cstdint>

namespace vel
{

class Unit;

extern tsl::robin_map<int32_t, Unit*> ALL_UNITS;
extern tsl::robin_map<int32_t, Unit*> UNITS_TO_ADD;
extern tsl::robin_set<Unit*> UNITS_TO_REMOVE;
extern tsl::robin_set<const Unit*> IGNORE_GRID_UNITS;

}  // namespace vel
