// Stand-ins of the animation runtime until it is built. The model kind does not play yet, nor does
// a book or constant animation the creation steps handed out without its kind's set-up
// (RunTimeBeforeSetUp, FinishTimeBeforeSetUp): the model kind draws one record of its texture
// (PrepareLeastDrawable, SubmitLeastDrawable), and both let time run,
// so that an animation ends after its data's frames at 60 frames a second (RunLeastTime,
// FinishLeastTime); its end only halts it. A visual effect is known only by its data's name, its
// bounds have no size (the empty rectangle at the location); there are no bones. These stay
// silent: the draw pass asks them for every animation. The texture's rectangle and the chain's tip
// are not known yet: GetDrawRect answers the empty rectangle at the location and GetTipLocation
// (0,0), silently too. Outlines, the record's set-up, replays, grafts, the effect spawners and the
// created animations' release change nothing and report through Animation::sCallRecorder:
// "DrawOutline <name> <argb in hex> <thickness> <value> <noDepth>" (answering null),
// "SetUpFromData <this name> <record name>", "Replay <name> <0 or 1>", "UpdateTimeSpawner <dt>",
// "UpdateDistanceSpawner", "StopCreatedAnims <name> <count>" (only with entries; the list is
// emptied), "CreateAnimationOnEnd <name> <end record name>" (only when the record names one). No
// animation is drawn at a screen location yet, so "ClearUseScreenLocation <name>" has no flag to
// clear.
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Rendering/DrawManager.h"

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

void Animation::PrepareLeastDrawable()
{
    mPrepped.fetch_add(1, std::memory_order_relaxed);
    mDrawableExtIndex = 0;
    Drawable* drawable = DrawManager::AllocDrawable(mDrawable);
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mTexture = mTexture;
    const Vector2 at = mLocation + mOffset + mDrawOffset;
    drawable->mPosition = Vector4{at.x, at.y, mZLocation, 0.0f};
    drawable->mColor = mBody.GetColor();
    const Vector2 scale = GetScale2D();
    drawable->mScale = Vector2(scale.x * GetScale(), scale.y * GetScale());
    drawable->mRotation = GetAngle();
    drawable->mParallax = mParallax;
}

void Animation::SubmitLeastDrawable(uint32_t index, float depth)
{
    ConsumePrepared();
    mDrawDepth = depth;
    if (index != 0)
        DrawManager::SubmitDrawableWithDepth(index, depth);
    if (index == mDrawable)
        mDrawable = 0;
}

// Time runs without frames to show: an animation ends once its data's frames would have played
// at kAnimationFramesPerSecond, and a looping one starts its next run then unless asked to finish.
void Animation::RunLeastTime(float dt)
{
    mTimeRun += dt;
    mAdvanced = true;
}

int32_t Animation::FinishLeastTime(float dt)
{
    if (!mAdvanced)
        mTimeRun += dt;
    mAdvanced = false;
    const int32_t frames = pData != nullptr ? pData->mDef.mNumFrames : 0;
    if (frames <= 0)
        return 0;
    const float duration = static_cast<float>(frames) / kAnimationFramesPerSecond;
    if (mTimeRun < duration)
        return 0;
    if (pData->mDef.mLoop && !mStopLooping)
    {
        mTimeRun = std::fmod(mTimeRun, duration);
        return 0;
    }
    return kChainFinished;
}

bool Animation::RunTimeBeforeSetUp(float dt)
{
    if (mKindSetUp)
        return false;
    RunLeastTime(dt);
    return true;
}

bool Animation::FinishTimeBeforeSetUp(float dt, int32_t& result)
{
    if (mKindSetUp)
        return false;
    result = mStopped ? kChainFinished : FinishLeastTime(dt);
    return true;
}

Rectangle Animation::LeastBoundsAt(Vector2 location) const
{
    return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
}

// The end of a run: the animation holds there; the data's end animation comes with the runtime.
void Animation::OnFinished()
{
    mHalted = true;
}

bool Animation::HasVisualFx() const
{
    return pData != nullptr && !pData->mDef.mVisualFx.empty();
}

bool Animation::HasBone(HashGuid boneName) const
{
    return false;
}

Rectangle Animation::GetDrawRect() const
{
    return LeastBoundsAt(mLocation);
}

Vector2 Animation::GetTipLocation() const
{
    return Vector2();
}

Animation* Animation::DrawOutline(Color colour, float thickness, float value, int32_t noDepth)
{
    char text[160];
    std::snprintf(text, sizeof(text), "DrawOutline %s %08X %g %g %d", mName.c_str(), colour.ToArgb(),
                  static_cast<double>(thickness), static_cast<double>(value), noDepth);
    ReportLeastFormCall(sCallRecorder, "The animation runtime", text);
    return nullptr;
}

void Animation::SetUpFromData(AnimationData* data, Animation* spawner, bool spawnChildren)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("SetUpFromData ") + mName.c_str() + " " +
                            (data != nullptr ? data->mName.c_str() : ""));
}

void Animation::Replay(bool restart)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("Replay ") + mName.c_str() + (restart ? " 1" : " 0"));
}

void Animation::StopCreatedAnims()
{
    if (mCreatedAnims.empty())
        return;
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("StopCreatedAnims ") + mName.c_str() + " " + std::to_string(mCreatedAnims.size()));
    mCreatedAnims.clear();
}

void Animation::CreateAnimationOnEnd()
{
    if (pData == nullptr || pData->mDef.mCreateAnimationOnEnd.empty())
        return;
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("CreateAnimationOnEnd ") + mName.c_str() + " " +
                            pData->mDef.mCreateAnimationOnEnd.c_str());
}

void Animation::UpdateTimeSpawner(float dt)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", "UpdateTimeSpawner " + std::to_string(dt));
}

void Animation::UpdateDistanceSpawner()
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", "UpdateDistanceSpawner");
}

void Animation::ClearUseScreenLocation(Animation* animation)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string("ClearUseScreenLocation ") + (animation != nullptr ? animation->mName.c_str() : ""));
}

}  // namespace vel
