// Stand-ins of the animation runtime until it is built: a plain draw record of mTexture and its
// submission (PrepareLeastDrawable, SubmitLeastDrawable), and time that runs so that an animation
// ends after its data's frames at 60 frames a second (RunLeastTime, FinishLeastTime); its end only
// halts it. Its bounds have no size (the empty rectangle at the location); there are no bones.
// These stay silent: the draw pass asks them for every animation. The chain's tip is not known yet:
// GetTipLocation answers (0,0), silently too.
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Rendering/DrawManager.h"

#include <cmath>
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
    const float scale = GetDrawScale();
    const Vector2 at = GetDrawLocation(GetLocation(), scale);
    drawable->mPosition = Vector4{at.x, at.y, GetZLocation(), 0.0f};
    drawable->mColor = GetDrawColor();
    drawable->mAddColor = GetDrawAddColor();
    drawable->mScale = GetDrawScaleVector() * scale;
    drawable->mRotation = GetAngle();
    drawable->mFlip = GetSpriteEffects();
    drawable->mParallax = mScreenSpace ? 1.0f : GetParallax();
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

Rectangle Animation::LeastBoundsAt(Vector2 location) const
{
    return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
}

// The end of a run: the animation holds there; the data's end animation comes with the runtime.
void Animation::OnFinished()
{
    mHalted = true;
}

bool Animation::HasBone(HashGuid boneName) const
{
    return false;
}

Vector2 Animation::GetTipLocation() const
{
    return Vector2();
}

}  // namespace vel
