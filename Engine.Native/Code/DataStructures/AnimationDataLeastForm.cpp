// Stand-ins of the animation records' reader and frame cache until they are built: reading a file
// reads nothing and reports through AnimationData::sCallRecorder ("ReadFile <directory> <path>"),
// a refill of a record without video reports ("RefreshFramesCache <name>") and finds no frames,
// and the frame cache is never complete, so the cached flag stays as it is.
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
