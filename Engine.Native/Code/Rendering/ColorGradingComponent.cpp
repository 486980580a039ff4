#include "Code/Rendering/ColorGradingComponent.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

bool ColorGradingComponent::sColorGradingScreenshot = false;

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
