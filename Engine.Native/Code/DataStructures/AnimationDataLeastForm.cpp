#include "Code/DataStructures/AnimationData.h"

namespace vel
{

LeastFormCallRecorder AnimationData::sCallRecorder;

namespace
{
constexpr const char* kOwner = "The animation records";
}  // namespace

void AnimationData::ReadFile(GameDataMap<AnimationData>&, uint32_t directory, std::string_view path)
{
    ReportLeastFormCall(sCallRecorder, kOwner, "ReadFile " + std::to_string(directory) + " " + std::string(path));
}

void AnimationData::RefreshFramesCache()
{
    if (!mDef.mVideoTexture.empty())
        return;
    ReportLeastFormCall(sCallRecorder, kOwner, std::string("RefreshFramesCache ") + mName.c_str());
}

bool AnimationData::UpdateFramesCached()
{
    return mFramesCached;
}

}  // namespace vel
