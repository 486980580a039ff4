// Stand-in of the physical-properties window's frame until the editor window framework is built:
// drawing reports "Draw" through ImPhysicalProperties::sCallRecorder and shows nothing.
#include "Code/Debug/ImPhysicalProperties.h"

namespace vel
{

LeastFormCallRecorder ImPhysicalProperties::sCallRecorder;

void ImPhysicalProperties::Draw()
{
    ReportLeastFormCall(sCallRecorder, "The physical-properties window", "Draw");
}

}  // namespace vel
