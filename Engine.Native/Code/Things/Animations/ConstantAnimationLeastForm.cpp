// Stand-ins of the constant kind's drawing and timing until the animation kinds are built: it draws
// one record of its texture and lets time run as every kind does for now (the silent shared least
// behaviour of AnimationLeastForm.cpp).
#include "Code/Things/Animations/ConstantAnimation.h"

namespace vel
{

void ConstantAnimation::PrepareDraw()
{
    PrepareLeastDrawable();
}

void ConstantAnimation::Draw(float depth)
{
    SubmitLeastDrawable(mDrawable, depth);
}

void ConstantAnimation::Update(float dt)
{
    RunLeastTime(dt);
}

int32_t ConstantAnimation::UpdateChain(float dt)
{
    return FinishLeastTime(dt);
}

void ConstantAnimation::SubmitDrawable(uint32_t index)
{
    SubmitLeastDrawable(index, mDrawDepth);
}

Rectangle ConstantAnimation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    return LeastBoundsAt(location);
}

}  // namespace vel
