#include "Code/DataStructures/MapGroupData.h"

#include <algorithm>

namespace vel
{

LeastFormCallRecorder MapGroupData::sCallRecorder;

bool MapGroupData::HasMap(const std::string& name) const
{
    return std::find(Maps.begin(), Maps.end(), name) != Maps.end();
}

void MapGroupData::ReadFile(std::vector<MapGroupData>&, std::string_view fileName)
{
    ReportLeastFormCall(sCallRecorder, "The map groups", "ReadFile " + std::string(fileName));
}

}  // namespace vel
