// Stand-ins of the post effects' entry points until scene drawing draws the effects: there is
// nothing to set up, step or reset. The set-up and the reset are reported without a recorder under
// the effect's class name ("BloomComponent Init", "BlurComponent Reset"); the per-step update stays
// silent.
#include "Code/Rendering/PostEffectComponent.h"

#include "Code/Debug/LeastForm.h"

#include <string>

namespace vel
{

void PostEffectComponent::Init()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", std::string(mName) + " Init");
}

void PostEffectComponent::Update(float dt)
{
}

void PostEffectComponent::Reset()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "Scene drawing", std::string(mName) + " Reset");
}

}  // namespace vel
