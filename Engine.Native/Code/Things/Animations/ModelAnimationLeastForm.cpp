// Stand-ins of the model runtime until models are drawn: there are no posed bones to mark, so
// DrawBoneDebug reports through ModelAnimation::sCallRecorder ("DrawBoneDebug <animation name>");
// drawing and timing are the silent shared least behaviour of AnimationLeastForm.cpp.
#include "Code/Things/Animations/ModelAnimation.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ModelAnimation::sCallRecorder;

void ModelAnimation::PrepareDraw()
{
    PrepareLeastDrawable();
}

void ModelAnimation::Draw(float depth)
{
    SubmitLeastDrawable(mDrawable, depth);
}

void ModelAnimation::Update(float dt)
{
    RunLeastTime(dt);
}

int32_t ModelAnimation::UpdateChain(float dt)
{
    return FinishLeastTime(dt);
}

void ModelAnimation::SubmitDrawable(uint32_t index)
{
    SubmitLeastDrawable(index, mDrawDepth);
}

Rectangle ModelAnimation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    return LeastBoundsAt(location);
}

void ModelAnimation::DrawBoneDebug()
{
    ReportLeastFormCall(sCallRecorder, "The model runtime", std::string("DrawBoneDebug ") + mName.c_str());
}

}  // namespace vel
