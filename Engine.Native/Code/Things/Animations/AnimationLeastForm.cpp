// Stand-ins of the animation runtime until it is built. Nothing plays an animation: it has no
// frames to show, so none needs updating; time still runs, so that an animation ends after its
// data's frames at 60 frames a second (see Update), and its end only halts it; a visual effect is
// known only by its data's name, its bounds have no size (the empty rectangle at the location);
// there are no models, so no animation is one, has bones or markers, or sets up or resets a
// model. These stay silent: the draw pass
// asks them for every animation. Outlines change nothing and report through
// Animation::sCallRecorder: "DrawOutline <name> <argb in hex> <thickness> <value> <noDepth>"
// (answering null). No animation is drawn at a screen location yet, so "ClearUseScreenLocation
// <name>" has no flag to clear.
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Helpers/FloatToInt.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder Animation::sCallRecorder;

namespace
{
constexpr float kAnimationFramesPerSecond = 60.0f;
}  // namespace

// Time runs without frames to show: an animation ends once its data's frames would have played
// at kAnimationFramesPerSecond, and a looping one starts its next run then unless asked to finish.
void Animation::Update(float dt)
{
    mTimeRun += dt;
    mAdvanced = true;
}

int32_t Animation::UpdateChain(float dt)
{
    if (!mAdvanced)
        mTimeRun += dt;
    mAdvanced = false;
    const int32_t frames = mData != nullptr ? mData->mDef.mNumFrames : 0;
    if (frames <= 0)
        return 0;
    const float duration = static_cast<float>(frames) / kAnimationFramesPerSecond;
    if (mTimeRun < duration)
        return 0;
    if (mData->mDef.mLoop && !mStopLooping)
    {
        mTimeRun = std::fmod(mTimeRun, duration);
        return 0;
    }
    return kChainFinished;
}

// The end of a run: the animation holds there; the data's end animation comes with the runtime.
void Animation::OnFinished()
{
    mHalted = true;
}

bool Animation::NeedsUpdate() const
{
    return false;
}

bool Animation::HasVisualFx() const
{
    return mData != nullptr && !mData->mDef.mVisualFx.empty();
}

bool Animation::IsModel() const
{
    return false;
}

void Animation::RenderModel(int32_t pass)
{
}

void Animation::ResetModelState()
{
}

bool Animation::GetMarkerLocation(HashGuid name, Vector2& location, bool& behind) const
{
    return false;
}

bool Animation::HasBone(HashGuid boneName) const
{
    return false;
}

Rectangle Animation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
}

Animation* Animation::DrawOutline(Color colour, float thickness, float value, int32_t noDepth)
{
    char text[160];
    std::snprintf(text, sizeof(text), "DrawOutline %s %08X %g %g %d", mName.c_str(), colour.ToArgb(),
                  static_cast<double>(thickness), static_cast<double>(value), noDepth);
    ReportLeastFormCall(sCallRecorder, "The animation runtime", text);
    return nullptr;
}

void Animation::ClearUseScreenLocation(Animation* animation)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("ClearUseScreenLocation ") + (animation != nullptr ? animation->mName.c_str() : ""));
}

}  // namespace vel
