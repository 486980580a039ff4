// Stand-in of a unit's interaction check until units are built: only the main animation's
// DisableOwnerInteract is applied (the height limit comes with the unit's own data), and the call
// reports through Thing::sCallRecorder ("CanInteract <id>").
#include "Code/Things/Units/Unit.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Things/Animations/Animation.h"

#include <string>

namespace vel
{

bool Unit::CanInteract() const
{
    ReportLeastFormCall(sCallRecorder, "The unit", "CanInteract " + std::to_string(mId));
    return mAnimation == nullptr || mAnimation->mData == nullptr || !mAnimation->mData->mDef.mDisableOwnerInteract;
}

}  // namespace vel
