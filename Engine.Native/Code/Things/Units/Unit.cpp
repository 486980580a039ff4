#include "Code/Things/Units/Unit.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Things/Animations/Animation.h"

#include <string>

namespace vel
{

bool Unit::CanInteract() const
{
    ReportLeastFormCall(sCallRecorder, "The unit", "CanInteract " + std::to_string(mId));
    return mAnimation == nullptr || mAnimation->mData == nullptr || !mAnimation->mData->mDisableOwnerInteract;
}

}  // namespace vel
