#include "Code/Rendering/BlurComponent.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void BlurComponent::Init()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "BlurComponent Init");
}

void BlurComponent::Update(float dt)
{
}

void BlurComponent::Reset()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "BlurComponent Reset");
}

}  // namespace vel
