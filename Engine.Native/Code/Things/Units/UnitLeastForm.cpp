// Stand-ins of a unit's interaction and collision checks until units are built. CanInteract
// applies only the main animation's DisableOwnerInteract (the height limit comes with the unit's
// own data). ShouldCollideWithUnits applies the data's CollideWithUnits and the main animation's
// OwnerHasNoCollision; effects that switch collision off come with combat. Both report through
// Thing::sCallRecorder ("CanInteract <id>", "ShouldCollideWithUnits <id> <0|1>"). Allegiances
// come with players: every uncharmed unit is of one allegiance (silent; collision queries ask it
// for every unit they meet).
#include "Code/Things/Units/Unit.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Things/Animations/Animation.h"

#include <string>

namespace vel
{

bool Unit::CanInteract() const
{
    ReportLeastFormCall(sCallRecorder, "The unit", "CanInteract " + std::to_string(mId));
    return mAnimation == nullptr || mAnimation->mData == nullptr || !mAnimation->mData->mDef.mDisableOwnerInteract;
}

bool Unit::ShouldCollideWithUnits(bool checkAnimation) const
{
    ReportLeastFormCall(sCallRecorder, "The unit",
                        "ShouldCollideWithUnits " + std::to_string(mId) + (checkAnimation ? " 1" : " 0"));
    if (mUnitData != nullptr && !mUnitData->mDef.mCollideWithUnits)
        return false;
    return !(checkAnimation && IsAnimationFlagSet());
}

bool Unit::IsSameAllegiance(const Unit* other) const
{
    return other != nullptr && !mStatus.mCharmed && !other->mStatus.mCharmed;
}

}  // namespace vel
