// Stand-ins of the movie frame pipeline and plane textures until the movie frame decoding is
// built. A load creates no plane memory or textures, so the layer decodes into nothing and there
// is nothing to release; no decode is ever started (BeginGoto answers false). The owner's frame is
// stored and the frame count read from the handle. Calls that would do work report through
// Movie::sCallRecorder.
#include "Code/Helpers/Bink.h"

#include "Platform/Movie/BinkRuntime.h"

namespace vel
{

LeastFormCallRecorder Bink::Movie::sCallRecorder;

void Bink::Movie::CreatePlaneTextures(const TextureAtlasEntry& entry, const TextureAtlasEntry& maskEntry)
{
    static_cast<void>(entry);
    static_cast<void>(maskEntry);
    ReportLeastFormCall(sCallRecorder, "The movie frame decoding", "Movie CreatePlaneTextures");
}

void Bink::Movie::ReleasePlaneTextures()
{
    ReportLeastFormCall(sCallRecorder, "The movie frame decoding", "Movie ReleasePlaneTextures");
}

void Bink::Movie::SetFrame(int32_t frame)
{
    mRequestedFrame = frame;
}

int32_t Bink::Movie::GetTotalFrames() const
{
    return mHbink != nullptr ? static_cast<int32_t>(mHbink->Frames) : 0;
}

bool Bink::Movie::BeginGoto()
{
    ReportLeastFormCall(sCallRecorder, "The movie frame decoding", "Movie BeginGoto");
    return false;
}

}  // namespace vel
