#include "Code/Things/Thing.h"

#include "Code/Helpers/FloatToInt.h"

#include <string>

namespace vel
{

Animation* Thing::SetAnimation(HashGuid name, bool silent, bool silentWhenInvisible, bool keepState, HashGuid model)
{
    static_cast<void>(silent);
    static_cast<void>(silentWhenInvisible);
    static_cast<void>(keepState);
    static_cast<void>(model);
    if (name.empty())
        return nullptr;
    ReportLeastFormCall(sCallRecorder, "The thing operation",
                        "SetAnimation " + std::to_string(mId) + " " + name.c_str());
    return nullptr;
}

void Thing::ResetToGraphic()
{
    LeastFormCall("ResetToGraphic");
}

bool Thing::IsAnimationMirrored() const
{
    LeastFormCall("IsAnimationMirrored");
    return false;
}

Rectangle Thing::GetVisibleRect(bool useMinZoom) const
{
    static_cast<void>(useMinZoom);
    LeastFormCall("GetVisibleRect");
    const Vector2 location = GetLocation();
    return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
}

}  // namespace vel
