#include "Code/Things/Components/ShakeComponent.h"

#include "Code/Things/Thing.h"

#include <cstdio>

namespace vel
{

void ShakeComponent::Start(float speed, float amplitude, float duration, float axisAngle)
{
    char text[160];
    std::snprintf(text, sizeof(text), "ShakeComponent::Start %d %g %g %g %g", mOwner != nullptr ? mOwner->mId : -1,
                  static_cast<double>(speed), static_cast<double>(amplitude), static_cast<double>(duration),
                  static_cast<double>(axisAngle));
    ReportLeastFormCall(Thing::sCallRecorder, "The shake component", text);
}

}  // namespace vel
