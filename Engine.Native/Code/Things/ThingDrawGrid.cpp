/*
 * Decides whether a thing is visible, which needs an animation or text to show, and which
 * rectangle it is sorted by.
 */
#include "Code/DataStructures/ThingData.h"
#include "Code/Things/Thing.h"

namespace vel
{

bool Thing::IsVisible() const
{
    if (!mVisible || (mData != nullptr && mData->mDef.mInvisible))
        return false;
    return mAnimation != nullptr || mText != nullptr;
}

Rectangle Thing::GetSortDrawArea() const
{
    return UsesBoundsForSortDrawArea() ? mBounds : GetExtentsAtUnion(false);
}

bool Thing::IsDrawGridVisible() const
{
    return !mUseScreenLocation && IsVisible();
}

}  // namespace vel
