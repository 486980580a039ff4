// The unit's animation hooks: which of idle, start, move, stop and turn animations its main
// animation shows, chosen from its movement.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vel
{
namespace
{

// Advances the unit's main animation and picks the next one when it ends or when the unit starts,
// stops or turns. UpdateAnimationFrame moves the animation forward in time, while
// UpdateAnimationState decides what follows and hands over to StartMoveAnimation,
// StopMoveAnimation or PlayIdleAnimation. No separate state is stored: the unit counts as idle,
// stopping or moving by comparing the playing animation's name with the graphics its data names,
// so those names must differ. Turns compare the goal angle with the drawn angle, which the
// movement code keeps up to date.
constexpr const char* kUnitAnimationOwner = "Engine.Native/Code/Things/Units/Unit";
// Turn amounts ((1 - cos d) / 2 for the angle d between goal and drawn facing): above the first,
// about 59 degrees, a turn plays; above the second, just past 90 degrees, the about-turn.
constexpr float kQuarterTurnAmount = 0.24f;
constexpr float kAboutTurnAmount = 0.51f;
// The angle, degrees, a turn animation starts from relative to the goal it snaps to.
constexpr float kAboutTurnOffset = -180.0f;
constexpr float kLeftTurnOffset = 90.0f;
constexpr float kRightTurnOffset = -90.0f;

const char* DataNameOf(const Unit& unit)
{
    return unit.mUnitData != nullptr ? unit.mUnitData->mName.c_str() : unit.mName.c_str();
}

// Whether the playing animation is the hook, a swapped animation counting as the one it replaces.
bool IsPlaying(const Unit& unit, HashGuid hook)
{
    // An empty hook matches nothing; otherwise a graphic the data leaves out could match an empty
    // animation name.
    return !hook.empty() && unit.GetAnimationName() == AnimationManager::GetSwappedAnimation(hook);
}

HashGuid IdleGraphicOf(const Unit& unit)
{
    return unit.mData != nullptr ? unit.mData->mDef.mGraphic : HashGuid();
}

float TurnAmountOf(const Unit& unit)
{
    // The cosine makes wrapping needless: angles 0.1 and 6.2 differ by 6.1 radians, yet give about
    // 0.01, a tiny turn. Half a circle gives 1.
    return 1.0f - (std::cos(std::fabs(unit.mGoalAngle - unit.mCosmeticAngle)) * 0.5f + 0.5f);
}

// Not advanced at all: an invisible unit, or an animation that plays only on screen while off it.
bool IsAnimationHeld(Unit& unit, const AnimationData* data)
{
    if (unit.mData != nullptr && unit.mData->mDef.mInvisible)
        return true;
    return data != nullptr && data->mDef.mOnlyWhenVisible && !unit.IsOnScreen();
}

}  // namespace

// Returns false without an animation or when the animation is held off screen. An invisible unit
// returns true although nothing advances, so true does not mean that the frame changed.
bool Unit::UpdateAnimationFrame(float dt)
{
    Animation* animation = mAnimation;
    if (animation == nullptr)
    {
        VEL_REPORT("false", kUnitAnimationOwner, "Unit %s with pAnim = nullptr sent for update.", DataNameOf(*this));
        return false;
    }
    const AnimationData* data = animation->Data();
    if (data != nullptr && !data->mDef.mVideoTexture.empty())
        VEL_REPORT("pAnim->Data()->mDef.mVideoTexture.empty()", kUnitAnimationOwner, "Bink %s is being played on a Unit",
                   data->mName.c_str());
    // A frozen animation is still updated, with no time passing.
    if (mAnimFreeze)
        dt = 0.0f;
    // This must come before IsAnimationHeld, which also holds invisible units but would lead to
    // false here.
    if (mData != nullptr && mData->mDef.mInvisible)
        return true;
    if (IsAnimationHeld(*this, data))
        return false;
    animation->Update(dt);
    return true;
}

void Unit::UpdateAnimationState(float dt)
{
    Animation* animation = mAnimation;
    if (animation == nullptr)
    {
        VEL_REPORT("false", kUnitAnimationOwner, "Unit %s with pAnim = nullptr sent for update.", DataNameOf(*this));
        return;
    }
    if (mAnimFreeze)
        dt = 0.0f;
    const AnimationData* data = animation->Data();
    if (IsAnimationHeld(*this, data))
        return;
    const UnitData::Def* unitDef = mUnitData != nullptr ? &mUnitData->mDef : nullptr;
    // An empty stop graphic is a valid setting: the unit then goes back to idle or lets its move
    // animation run out.
    const HashGuid stopGraphic = unitDef != nullptr ? unitDef->mStopGraphic : HashGuid();
    if (animation->UpdateChain(dt) == Animation::kChainFinished)
    {
        animation->OnFinished();
        // An animation's own chain goes before movement, so a chained sequence plays on even while
        // the unit walks. The scale radius is read before SetAnimation replaces the animation and
        // is then carried over to the next one.
        if (data != nullptr && !data->mDef.mChainTo.empty())
        {
            const float scaleRadius = animation->GetScaleRadius();
            if (Animation* chained = SetAnimation(data->mDef.mChainTo))
                chained->SetScaleRadius(scaleRadius);
        }
        else if (mIsMoving && CanMove() && unitDef != nullptr && !unitDef->mMoveGraphic.empty())
            StartMoveAnimation(false);
        else if (IsPlayingMoveAnimation())
            SetAnimation(!stopGraphic.empty() ? stopGraphic : IdleGraphicOf(*this));
        else
            PlayIdleAnimation();
    }
    else if (unitDef != nullptr && unitDef->mCanMove && !mDead)
    {
        // While the animation still runs, a living unit that can move may cut it short: to start
        // moving, to stop, or to turn on the spot.
        const float speed = GetCurrentSpeed();
        const bool selfMoved = mPhysics == nullptr || mPhysics->mForced;
        // An animation marked to cancel on its owner's move gives way to real motion, but a unit
        // with a physics component also needs mForced set, so drifting without it leaves the
        // animation alone.
        if (data != nullptr && data->mDef.mCancelOnOwnerMove && mIsMoving && speed > 0.0f && CanMove() && selfMoved)
            StartMoveAnimation(false);
        else if (IsPlayingMoveAnimation())
        {
            // Both the flag and the speed are needed, since mIsMoving changes in UpdateLocomotion
            // and can outlast the velocity. On stopping, the playing animation's own stop
            // animation goes before the unit's stop graphic, though neither is used if the unit
            // has no stop graphic.
            if (mIsMoving && speed > 0.0f)
                StartMoveAnimation(false);
            else if (!stopGraphic.empty())
                SetAnimation(data != nullptr && !data->mDef.mStopAnimation.empty() ? data->mDef.mStopAnimation
                                                                                   : stopGraphic);
            else
                StopMoveAnimation();
        }
        else if (TurnAmountOf(*this) > kQuarterTurnAmount)
            StartMoveAnimation(true);
    }
    // Read again, since the branches above may have replaced the animation. A speed of 0 lifts the
    // override, and UpdateRotation then uses the unit data's rate.
    const AnimationData* playing = mAnimation != nullptr ? mAnimation->Data() : nullptr;
    SetCosmeticRotationSpeed(playing != nullptr ? playing->mDef.mModelCosmeticRotationSpeed : 0.0f);
}

// Tries a turn first and the move animation second. With turnOnly the unit stays in place, so it
// ends after the turn check even if no turn fits.
void Unit::StartMoveAnimation(bool turnOnly)
{
    bool turnStarted = false;
    if (!mGrannyModel.mModelFileName.empty() && CanRotate())
    {
        const float turnAmount = TurnAmountOf(*this);
        const bool left = std::sin(mGoalAngle - mCosmeticAngle) > 0.0f;
        const AnimationData* data = mAnimation != nullptr ? mAnimation->Data() : nullptr;
        HashGuid turn;
        float offset = 0.0f;
        // A goal 75 degrees away gives about 0.37 and a quarter turn; 120 degrees gives 0.75 and
        // the about-turn. If the animation names no about-turn, no quarter turn is tried in its
        // place.
        if (turnAmount > kAboutTurnAmount)
        {
            turn = data != nullptr ? data->mDef.mDirectionChange180 : HashGuid();
            offset = kAboutTurnOffset;
        }
        else if (turnAmount > kQuarterTurnAmount && data != nullptr)
        {
            turn = left ? data->mDef.mDirectionChange90L : data->mDef.mDirectionChange90R;
            offset = left ? kLeftTurnOffset : kRightTurnOffset;
        }
        // Body, goal and drawn angle all jump to the goal at once, and the offset lets the
        // animation show the turn. After the snap the turn amount is 0, so the same turn is not
        // started again in the next update.
        if (!turn.empty())
        {
            Animation* turning = SetAnimation(turn);
            if (turning != nullptr)
                turning->SetAngleOffset(offset);
            SnapToAngle(mGoalAngle);
            // A turn that is missing or already finished does not hold back the move animation,
            // which then starts in this same call.
            turnStarted = turning != nullptr && !turning->IsFinished();
        }
        // The model keeps its own copies of both angles, so they are refreshed even when no turn
        // was played.
        mGrannyModel.mCosmeticAngle = mCosmeticAngle;
        mGrannyModel.mGoalAngle = mGoalAngle;
    }
    if (turnStarted || turnOnly)
        return;
    // Fetched again because the turn may have replaced the animation. A move animation named by
    // the playing one goes before the unit's start and move graphics.
    const AnimationData* data = mAnimation != nullptr ? mAnimation->Data() : nullptr;
    if (data != nullptr && !data->mDef.mMoveAnimation.empty())
    {
        SetAnimation(data->mDef.mMoveAnimation);
        return;
    }
    if (mUnitData == nullptr)
        return;
    const HashGuid startGraphic = mUnitData->mDef.mStartGraphic;
    // The start graphic plays only out of idle or stop; from other animations, such as a cancelled
    // one, the unit goes straight to its move graphic.
    if (!startGraphic.empty() && IsIdleOrStopping())
    {
        SetAnimation(startGraphic);
        return;
    }
    // A playing start animation runs on: it reaches the move animation through its end or its
    // ChainTo.
    if (!IsPlaying(*this, startGraphic))
        SetAnimation(mUnitData->mDef.mMoveGraphic);
}

void Unit::StopMoveAnimation()
{
    if (mAnimation == nullptr)
    {
        VEL_REPORT("pAnim", kUnitAnimationOwner);
        return;
    }
    // Either cuts to idle at once or lets the current run play out; UpdateAnimationState then
    // picks what follows when the animation finishes.
    if (mUnitData != nullptr && !mUnitData->mDef.mFinishMoveAnimationOnIdle)
        PlayIdleAnimation();
    else
        mAnimation->FinishCurrentRun();
}

void Unit::PlayIdleAnimation()
{
    SetAnimation(IdleGraphicOf(*this));
}

bool Unit::IsIdle() const
{
    VEL_CHECK(mAnimation != nullptr, "pAnim", kUnitAnimationOwner, "%s has no animation", DataNameOf(*this));
    return IsPlaying(*this, IdleGraphicOf(*this));
}

bool Unit::IsIdleOrStopping() const
{
    return IsPlaying(*this, IdleGraphicOf(*this)) ||
           (mUnitData != nullptr && IsPlaying(*this, mUnitData->mDef.mStopGraphic));
}

// The start graphic counts as moving too, so a unit that halts during its start animation still
// goes through the stop handling.
bool Unit::IsPlayingMoveAnimation() const
{
    if (GetAnimationName().empty())
        return false;
    if (mUnitData != nullptr &&
        (IsPlaying(*this, mUnitData->mDef.mStartGraphic) || IsPlaying(*this, mUnitData->mDef.mMoveGraphic)))
        return true;
    const AnimationData* data = mAnimation != nullptr ? mAnimation->Data() : nullptr;
    return data != nullptr && IsPlaying(*this, data->mDef.mMoveAnimation);
}

void Unit::ValidateAnimationHooks() const
{
    std::vector<HashGuid> hooks;
    const HashGuid idle = IdleGraphicOf(*this);
    if (!idle.empty())
        hooks.push_back(idle);
    if (mUnitData != nullptr)
    {
        for (HashGuid hook : {mUnitData->mDef.mMoveGraphic, mUnitData->mDef.mStopGraphic, mUnitData->mDef.mStartGraphic})
        {
            if (!hook.empty())
                hooks.push_back(hook);
        }
    }
    // Sorting by id puts equal hooks side by side, where adjacent_find sees them. A graphic shared
    // by idle and move, for example, would make IsIdle and IsPlayingMoveAnimation true together.
    // Empty hooks were left out above, so several unset ones are no duplicates.
    std::sort(hooks.begin(), hooks.end(), [](HashGuid a, HashGuid b) { return a.GetId() < b.GetId(); });
    VEL_CHECK(std::adjacent_find(hooks.begin(), hooks.end()) == hooks.end(), "false", kUnitAnimationOwner,
              "%s has duplicated animation hooks", DataNameOf(*this));
}

void Unit::SetCosmeticRotationSpeed(float speed)
{
    mCosmeticRotationSpeedOverride = speed;
}

}  // namespace vel
