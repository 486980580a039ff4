// Stand-ins of the model's own draw until it is built: Draw hands the prepared record to the draw
// manager as every kind does for now and lets the next frame prepare again; DrawBoneDebug reports
// through ModelAnimation::sCallRecorder ("DrawBoneDebug <animation name>").
#include "Code/Things/Animations/ModelAnimation.h"

#include "Code/Things/Thing.h"

#include <string>

namespace vel
{

LeastFormCallRecorder ModelAnimation::sCallRecorder;

void ModelAnimation::Draw(float depth)
{
    const bool prepared = mDrawable != 0;
    if (prepared)
        SubmitLeastDrawable(mDrawable, depth);
    mWorldPoseBuilt = false;
    if (mOwner != nullptr)
        mOwner->mGrannyModel.mDrawableIndex = prepared ? 0 : -1;
}

void ModelAnimation::SubmitDrawable(uint32_t index)
{
    SubmitLeastDrawable(index, mDrawDepth);
}

void ModelAnimation::DrawBoneDebug()
{
    ReportLeastFormCall(sCallRecorder, "The model runtime", std::string("DrawBoneDebug ") + mName.c_str());
}

}  // namespace vel
