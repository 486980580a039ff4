// Stand-ins of the book kind's drawing and timing until the animation kinds are built: it draws
// one record of its texture and lets time run as every kind does for now (the silent shared least
// behaviour of AnimationLeastForm.cpp).
#include "Code/Things/Animations/BookAnimation.h"

namespace vel
{

void BookAnimation::PrepareDraw()
{
    PrepareLeastDrawable();
}

void BookAnimation::Draw(float depth)
{
    SubmitLeastDrawable(mDrawable, depth);
}

void BookAnimation::Update(float dt)
{
    RunLeastTime(dt);
}

int32_t BookAnimation::UpdateChain(float dt)
{
    return FinishLeastTime(dt);
}

void BookAnimation::SubmitDrawable(uint32_t index)
{
    SubmitLeastDrawable(index, mDrawDepth);
}

Rectangle BookAnimation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    return LeastBoundsAt(location);
}

}  // namespace vel
