#include "Code/Things/Thing.h"

#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"

namespace vel
{

void Thing::ResetToGraphic()
{
    LeastFormCall("ResetToGraphic");
}

bool Thing::IsAnimationMirrored() const
{
    LeastFormCall("IsAnimationMirrored");
    return false;
}

bool Thing::IsBodyVisible() const
{
    return mBody != nullptr && mBody->GetColor().Alpha() > 0 && mBody->GetScale() > 0.0f;
}

bool Thing::HasVisibleColor() const
{
    // The drawn alpha is the animation's own alpha times the body's, so both must be above 0.
    return IsBodyVisible() && mAnimation != nullptr && mAnimation->mScale > 0.0f && mAnimation->mColor.Alpha() > 0;
}

}  // namespace vel
