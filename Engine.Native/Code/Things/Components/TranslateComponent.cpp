#include "Code/Things/Components/TranslateComponent.h"

#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

LeastFormCallRecorder TranslateComponent::sCallRecorder;

bool TranslateComponent::Step(float dt)
{
    if (mSpeed == 0.0f)
        return false;
    const int32_t ownerId = mOwner != nullptr ? mOwner->mId : -1;
    ReportLeastFormCall(sCallRecorder, "The translate component", "Step " + std::to_string(ownerId));
    return true;
}

}  // namespace vel
