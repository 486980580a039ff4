#include "Code/Things/Systems/LightSystem.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void LightSystem::Update(float dt)
{
}

void LightSystem::Reset()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The light system", "Reset");
}

}  // namespace vel
