// Stand-in of a thing's animation points until the animation runtime builds them: the named point
// of a main animation is the thing's own location, and the call reports through
// Thing::sCallRecorder ("GetPointLocation <id>").
#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

LeastFormCallRecorder Thing::sCallRecorder;

Vector2 Thing::GetPointLocation(uint32_t pointName) const
{
    if (mAnimation != nullptr && pointName != 0)
        ReportLeastFormCall(sCallRecorder, "The thing operation", "GetPointLocation " + std::to_string(mId));
    return GetLocation();
}

}  // namespace vel
