#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/MathHelpers.h"

#include <algorithm>

namespace vel
{

namespace
{

// A record's frame range; an animation without record has the single frame 0.
struct AnimationFrameRange
{
    int32_t mStart = 0;
    int32_t mEnd = 0;
};

AnimationFrameRange FrameRangeOf(const AnimationData* data)
{
    if (data == nullptr)
        return {};
    return {data->mDef.mStartFrame, data->mDef.mEndFrame};
}

float ShiftOf(const Animation& animation, float start, float end)
{
    const AnimationData* data = animation.Data();
    if (data == nullptr || start == end)
        return 0.0f;
    const float t = WrapFloat(animation.mFraction + data->mDef.mPhaseOffsetShiftOverDuration / 360.0f, 0.0f, 1.0f);
    return animation.EvaluateShift(start, end, data->mDef.mPingPongShiftOverDuration, t);
}

}  // namespace

void Animation::SetFrame(float framePosition)
{
    const AnimationFrameRange range = FrameRangeOf(mData);
    mFramePosition = WrapFloat(framePosition, static_cast<float>(range.mStart), static_cast<float>(range.mEnd));
    mFrame = static_cast<int32_t>(mFramePosition);
    EntityManager* entities = EntityManager::IsAlive(mEntity) ? EntityManager::ForEntity(mEntity) : nullptr;
    if (entities == nullptr || !entities->HasComponent(mEntity, ComponentManager::AnimFrame))
        return;
    const AnimFrame value{range.mStart, range.mEnd, mFramePosition};
    entities->mCommandBuffer.SetComponent(mEntity, ComponentManager::AnimFrame, &value);
}

void Animation::AddFrames(int32_t frames)
{
    for (Animation* animation = this; animation != nullptr; animation = animation->mChild)
    {
        const int32_t count = animation->mData != nullptr ? animation->mData->mDef.mNumFrames : 0;
        const int32_t step = count != 0 ? frames % count : frames;
        animation->SetFrame(animation->mFramePosition + static_cast<float>(step));
    }
}

float Animation::FractionToFrame(float fraction) const
{
    if (mData == nullptr)
        return 0.0f;
    const AnimationFrameRange range = FrameRangeOf(mData);
    const int32_t count = range.mEnd > 0 ? range.mEnd - range.mStart + 1 : mData->mDef.mNumFrames;
    const float frame = static_cast<float>(range.mStart) + fraction * static_cast<float>(count);
    return std::min(std::max(frame, static_cast<float>(range.mStart)), static_cast<float>(range.mEnd));
}

float Animation::EvaluateShift(float start, float end, bool pingPong, float t) const
{
    if (pingPong)
    {
        if (t >= 0.5f)
        {
            t = (t - 0.5f) * 2.0f;
            std::swap(start, end);
        }
        else
        {
            t *= 2.0f;
        }
    }
    const bool smoothStep = mData != nullptr && mData->mDef.mSmoothStep;
    const float easeIn = mData != nullptr ? mData->mDef.mEaseIn : 0.0f;
    const float easeOut = mData != nullptr ? mData->mDef.mEaseOut : 0.0f;
    return Interpolate(start, end, t, false, smoothStep, easeIn, easeOut);
}

float Animation::GetShiftOffsetX() const
{
    if (mData == nullptr)
        return 0.0f;
    float offset = ShiftOf(*this, mData->mDef.mStartOffsetX, mData->mDef.mEndOffsetX);
    if (mData->mDef.mUseParentOffset && mParentAnimation != nullptr)
        offset += mParentAnimation->GetShiftOffsetX();
    return offset;
}

float Animation::GetShiftOffsetY() const
{
    if (mData == nullptr)
        return 0.0f;
    float offset = ShiftOf(*this, mData->mDef.mStartOffsetY, mData->mDef.mEndOffsetY);
    if (mData->mDef.mUseParentOffset && mParentAnimation != nullptr)
        offset += mParentAnimation->GetShiftOffsetY();
    return offset;
}

float Animation::GetShiftOffsetZ() const
{
    return mData != nullptr ? ShiftOf(*this, mData->mDef.mStartOffsetZ, mData->mDef.mEndOffsetZ) : 0.0f;
}

float Animation::GetLastChildWobble() const
{
    if (mChild == nullptr)
        return 0.0f;
    const Animation* last = mChild;
    while (last->mChild != nullptr)
        last = last->mChild;
    return last->mWobbleZ;
}

}  // namespace vel
