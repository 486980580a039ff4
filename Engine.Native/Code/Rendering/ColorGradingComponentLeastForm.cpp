// Stand-ins of the colour grading until scene drawing builds its lookup table and blending: there
// is nothing to set up, step or reset. The set-up and the reset are reported without a recorder
// ("ColorGradingComponent Init", "ColorGradingComponent Reset"); the per-step update stays silent.
#include "Code/Rendering/ColorGradingComponent.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void ColorGradingComponent::Init()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "ColorGradingComponent Init");
}

void ColorGradingComponent::Update()
{
}

void ColorGradingComponent::Reset()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "ColorGradingComponent Reset");
}

}  // namespace vel
