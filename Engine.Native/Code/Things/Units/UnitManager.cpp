#include "Code/Things/Units/UnitManager.h"

#include <string>

namespace vel
{

std::vector<Unit*> UNITS;
LeastFormCallRecorder UnitManager::sCallRecorder;

void UnitManager::HotLoad(const char* path)
{
    ReportLeastFormCall(sCallRecorder, "The unit manager", std::string("HotLoad ") + (path != nullptr ? path : ""));
}

}  // namespace vel
