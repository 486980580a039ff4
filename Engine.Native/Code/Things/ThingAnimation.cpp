#include "Code/Things/Thing.h"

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

}  // namespace vel
