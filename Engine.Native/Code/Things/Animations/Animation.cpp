#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Things/Thing.h"

namespace vel
{

void Animation::SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren)
{
    (void)includeChildren;  // no child chain in this form
    if (!nameFilter.empty() && !(nameFilter == mName))
        return;
    mColor = keepAlpha ? Color::WithAlphaByte(colour, mColor.Alpha()) : colour;
}

void Animation::Stop(Animation* animation, bool chainFlagA, bool chainFlagB)
{
    if (animation != nullptr)
        animation->mStopped = true;
}

void Animation::MarkDirty(Animation* animation)
{
    for (; animation != nullptr; animation = animation->mChild)
        animation->mRenderParamsDirty = true;
}

bool Animation::DiesWithOwner() const
{
    return mData != nullptr && mData->mDieWithOwner;
}

float Animation::GetAngle() const
{
    if (mOwner != nullptr && mOwner->mBody != nullptr)
        return mOwner->mBody->GetAngle();
    return mAngle;
}

void Animation::OffsetLocation(Vector2 offset)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->mChild)
        animation->mLocation += offset;
}

void Animation::OnAttachedToPreDispose(Animation* animation)
{
    if (animation == nullptr)
        return;
    if (animation->DiesWithOwner())
        Stop(animation, false, false);
    else
        animation->mOwner = nullptr;
}

}  // namespace vel
