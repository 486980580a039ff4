// Stand-ins of the dataless kind's drawing and timing until the animation kinds are built: it draws
// one record of its texture and lets time run as every kind does for now (the silent shared least
// behaviour of AnimationLeastForm.cpp).
#include "Code/Things/Animations/DatalessAnimation.h"

namespace vel
{

void DatalessAnimation::PrepareDraw()
{
    PrepareLeastDrawable();
}

void DatalessAnimation::Draw(float depth)
{
    SubmitLeastDrawable(mDrawable, depth);
}

void DatalessAnimation::Update(float dt)
{
    RunLeastTime(dt);
}

int32_t DatalessAnimation::UpdateChain(float dt)
{
    return FinishLeastTime(dt);
}

void DatalessAnimation::SubmitDrawable(uint32_t index)
{
    SubmitLeastDrawable(index, mDrawDepth);
}

Rectangle DatalessAnimation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    return LeastBoundsAt(location);
}

}  // namespace vel
