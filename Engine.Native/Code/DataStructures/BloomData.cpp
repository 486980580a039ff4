#include "Code/DataStructures/BloomData.h"

#include <string>

namespace vel
{

LeastFormCallRecorder BloomData::sCallRecorder;

void BloomData::ReadFile(std::vector<BloomData>&, std::string_view fileName)
{
    ReportLeastFormCall(sCallRecorder, "The bloom settings", "ReadFile " + std::string(fileName));
}

}  // namespace vel
