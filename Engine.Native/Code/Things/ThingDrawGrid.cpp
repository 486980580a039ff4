#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/IsoBox.h"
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
    return UsesBoundsForSortDrawArea() ? ToRectangle(IsoBox::GetScreenBounds(mIsoBox)) : GetExtentsAtUnion(false);
}

bool Thing::IsVisibleOrDebugVisible() const
{
    if (IsVisible())
        return true;
    if (!ConfigOptions::DrawExtents || mAnimation == nullptr || !mVisible || LiveEditor::sHideExtentThings)
        return false;
    return mData == nullptr || mData->mDef.mLight.empty() || ConfigOptions::DrawLightsWithExtents;
}

bool Thing::IsDrawGridVisible() const
{
    return !mUseScreenLocation && IsVisibleOrDebugVisible();
}

bool Thing::CanBeOccluded() const
{
    VEL_CHECK(mData != nullptr, "mData", nullptr, "CanBeOccluded needs thing data: %s", GetDebugName());
    return mData != nullptr && mData->mDef.mCanBeOccluded;
}

}  // namespace vel
