// Stand-ins of the unit's animation hooks until they are built: the idle animation is not chosen
// ("PlayIdleAnimation <id>") and the hooks are not checked ("ValidateAnimationHooks <id>"); both
// are reported without a recorder.
#include "Code/Things/Units/Unit.h"

#include <string>

namespace vel
{

void Unit::PlayIdleAnimation()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The unit's animation hooks",
                        "PlayIdleAnimation " + std::to_string(mId));
}

void Unit::ValidateAnimationHooks() const
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The unit's animation hooks",
                        "ValidateAnimationHooks " + std::to_string(mId));
}

}  // namespace vel
