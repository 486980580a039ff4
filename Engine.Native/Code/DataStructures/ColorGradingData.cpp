#include "Code/DataStructures/ColorGradingData.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ColorGradingData::sCallRecorder;

void ColorGradingData::ReadFile(std::vector<ColorGradingData>&, std::string_view fileName)
{
    ReportLeastFormCall(sCallRecorder, "The colour-grading settings", "ReadFile " + std::string(fileName));
}

}  // namespace vel
