/*
 * Defines the one release list that all vacuum systems share.
 */
#include "Code/Things/Systems/VacuumSystem.h"

namespace vel
{

std::vector<ThingHandle> VacuumSystem::sReleaseList;

}  // namespace vel
