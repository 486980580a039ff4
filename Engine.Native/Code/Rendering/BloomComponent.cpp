#include "Code/Rendering/BloomComponent.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void BloomComponent::Init()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "BloomComponent Init");
}

void BloomComponent::Update(float dt)
{
}

void BloomComponent::Reset()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", "BloomComponent Reset");
}

}  // namespace vel
