#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Thing.h"

namespace vel
{

Rectangle Thing::GetDrawRect() const
{
    LeastFormCall("GetDrawRect");
    return Rectangle();
}

Rectangle Thing::GetVisibleRect(bool useMinZoom) const
{
    return GetDrawRect();
}

bool Thing::IsVisible() const
{
    if (!mVisible || (mData != nullptr && mData->mDef.mInvisible))
        return false;
    return mAnimation != nullptr || mText != nullptr;
}

bool Thing::IsDrawGridVisible() const
{
    return !mUseScreenLocation && IsVisible();
}

void Thing::UpdateDrawGrid()
{
    if (!is<Projectile>())
        DrawGridManager::QueueRefile(ThingHandle(this));
}

}  // namespace vel
