// An animation's runtime state from its record: the set-up at initialisation (and, without
// children, at a hot load), the renewal of each new cycle, and turning the owner to the facing.
#include "Code/Things/Animations/Animation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTransaction.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/ShakeState.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{

constexpr float kSetUpFramesPerSecond = 60.0f;
constexpr float kSetUpTwoPi = 6.28318530718f;
constexpr float kSetUpDegreesToRadians = 0.0174532925f;
// The concurrency limit of a start sound played at a location.
constexpr int32_t kSetUpLocationSoundLimit = 52;
// The debug print category of animation sounds.
constexpr uint32_t kSetUpSoundPrintCategory = 8;
// Records may name themselves (or each other) as child or created animation; set-ups nested deeper
// than this are a loop: its children and created animations are left out.
constexpr int32_t kSetUpNestingLimit = 8;
// Depth of the creating part of SetUpFromData on this thread; being thread-local, it does not
// count set-ups that run on other threads. It is raised before the child animation and lowered
// after the created ones, so a return added between the two would leave it too high for the rest
// of the thread's life.
thread_local int32_t tSetUpNesting = 0;
// The play speed block a renewed cycle writes: no target frame, no easing, the curve's inner
// control values.
constexpr float kReplayEaseControl1 = 0.33f;
constexpr float kReplayEaseControl2 = 0.66f;

// A random range (min, max) overrides the value when either end is set.
float RangeOrValue(float value, float minimum, float maximum)
{
    // One end is enough: 0 to 2 draws a number although its minimum is zero. A range of 0 to 0
    // counts as not set and gives the plain value.
    return minimum != 0.0f || maximum != 0.0f ? RandomFloatRange(minimum, maximum) : value;
}

// Parameters shared by the scale, colour and angle transitions. A duration of FLT_MAX means no end
// in practice, so the transition lasts as long as the animation. Smoothing and easing are common
// to the whole record, while ping-pong and phase come from the caller for its group.
BodyTransitionParams EndlessTransition(const AnimationDef& def, float target, float start, bool pingPong, float phase)
{
    BodyTransitionParams params;
    params.mTarget = target;
    params.mStart = start;
    params.mDuration = FLT_MAX;
    params.mSmoothStep = def.mSmoothStep;
    params.mEaseIn = def.mEaseIn;
    params.mEaseOut = def.mEaseOut;
    params.mPingPong = pingPong;
    params.mPhaseDegrees = phase;
    return params;
}

// Decides between a timed and a frame-counted animation. A record with both a duration and frames
// is timed, because SetUpFromData looks at the frames only when this is false.
bool RecordHasDuration(const AnimationDef& def)
{
    return def.mDuration > 0.0f || def.mDurationFrames >= 1 || def.mRandomDurationMin > 0.0f ||
           def.mRandomDurationMax > 0.0f;
}

// Without a world the number is 0, so a start sound allowed only after a later frame stays silent,
// and Replay records 0 as the start update.
int32_t WorldUpdateNumber()
{
    const World* world = World::Instance();
    return world != nullptr ? world->mFrameCount : 0;
}

// Null for a null or dead entity. Replay then skips its component changes but still renews what
// lives on the animation object itself.
EntityManager* ManagerOfLiveEntity(Entity entity)
{
    return !entity.IsNull() && EntityManager::IsAlive(entity) ? EntityManager::ForEntity(entity) : nullptr;
}

// Where a sound without owner plays: the location, taken from the screen into the world when the
// animation is drawn in screen space.
Vector2 SoundLocationOf(const Animation& animation)
{
    const Vector2 location = animation.GetLocation();
    return animation.mScreenSpace ? Camera::Instance().ScreenToWorld(location) : location;
}

}  // namespace

// Applies the record in one pass. Components are gathered in the transaction and committed at the
// end, while the body, location and member fields change at once. The spawner may be null and
// serves only to scale the offsets by its radius. With spawnChildren false, the child, the created
// animations and the cancelling are all left out. A null record changes nothing.
void Animation::SetUpFromData(AnimationData* data, Animation* spawner, bool spawnChildren)
{
    if (data == nullptr)
        return;
    const AnimationDef& def = data->mDef;
    EntityTransaction transaction(mEntity);

    if (RecordHasDuration(def))
    {
        // Takes the longer of the duration in seconds and the one in frames: 0.5 seconds and 90
        // frames give 90 / 60 = 1.5 seconds. A random range replaces both.
        const float duration = RangeOrValue(std::max(def.mDuration, static_cast<float>(def.mDurationFrames) /
                                                                        kSetUpFramesPerSecond),
                                            def.mRandomDurationMin, def.mRandomDurationMax);
        // A start fraction shortens the time left but not the Duration component: 2 seconds with a
        // fraction of 0.25 leave 1.5 seconds, and Duration stays at 2.
        mTimeRemaining = def.mStartFraction > 0.0f ? (1.0f - def.mStartFraction) * duration : duration;
        VEL_CHECK(std::isfinite(mTimeRemaining), "IsValid( mTimeRemaining )", nullptr, "invalid value at %s:%d",
                  __FILE__, __LINE__);
        transaction.Add<Duration>(duration);
        transaction.Add<TimeRemaining>(mTimeRemaining);
        transaction.Add<AnimFraction>(0.0f);
    }
    else if (def.mNumFrames > 0)
    {
        // A slide animation counts its slides, not frames.
        if (def.mType != AnimationType::Slide)
            transaction.Add<AnimFrame>(AnimFrame{def.mStartFrame, def.mEndFrame, static_cast<float>(mFrame)});
        transaction.Add<AnimFraction>(0.0f);
    }

    if (!def.mVisualFx.empty())
    {
        // An interval wins over a distance: with both set, only the time spawner is added,
        // although the first value of each is drawn further down.
        if (def.mVisualFxIntervalMin != 0.0f || def.mVisualFxIntervalMax != 0.0f)
            transaction.Add<VfxTimeSpawner>(this);
        else if (def.mVisualFxDistanceMin != 0.0f || def.mVisualFxDistanceMax != 0.0f)
            transaction.Add<VfxDistanceSpawner>(this);
    }

    if (def.mScale != 1.0f || def.mScaleMin > 0.0f)
    {
        // A drawn scale multiplies the fixed one: a scale of 2 with a range of 0.5 to 1.5 ends
        // between 1 and 3.
        const bool drawn = def.mScaleMin != 0.0f || def.mScaleMax != 0.0f;
        mBody.SetScale(def.mScale * (drawn ? RandomFloatRange(def.mScaleMin, def.mScaleMax) : 1.0f));
    }
    // The transitions below start only where the two ends differ; equal ends leave the scale set
    // above in place.
    if (def.mEndScale != def.mStartScale)
        mBody.StartScaleTransition(
            EndlessTransition(def, def.mEndScale, def.mStartScale, def.mPingPongScale, def.mPhaseOffsetScale));
    if (def.mEndScaleX != def.mStartScaleX)
        mBody.StartScaleXTransition(
            EndlessTransition(def, def.mEndScaleX, def.mStartScaleX, def.mPingPongScale, def.mPhaseOffsetScale));
    if (def.mEndScaleY != def.mStartScaleY)
        mBody.StartScaleYTransition(
            EndlessTransition(def, def.mEndScaleY, def.mStartScaleY, def.mPingPongScale, def.mPhaseOffsetScale));
    if (def.mScaleX != 1.0f || def.mScaleY != 1.0f)
        mBody.SetScaleXY(def.mScaleX, def.mScaleY);

    mOrigin = Vector2(def.mOriginX, def.mOriginY);
    // An origin of exactly (0, 0) counts as not set and becomes the middle of the texture, (32,
    // 16) for one of 64 by 32. Without a valid texture it stays zero.
    if (mOrigin.x == 0.0f && mOrigin.y == 0.0f && mTexture.IsValid())
    {
        mTextureData = TextureHandleManager::Get(mTexture);
        mOrigin = Vector2(static_cast<float>(mTexture.GetWidth()) * 0.5f, static_cast<float>(mTexture.GetHeight()) * 0.5f);
    }

    mDrawOffset = Vector2(def.mOffsetX, def.mOffsetY);
    if (def.mFlipOffset && mOwner != nullptr)
    {
        const BodyComponent* ownerBody = mOwner->mBody;
        // An owner flipped on both axes does not count here. The two reasons are joined by "or",
        // so the offset is mirrored once even when both hold.
        const bool flippedOnlyHorizontally =
            ownerBody != nullptr && ownerBody->GetFlipFlags() == BodyComponent::kFlippedHorizontally;
        if (flippedOnlyHorizontally || IsMirrored())
            mDrawOffset.x = -mDrawOffset.x;
    }
    mOffsetZ = def.mOffsetZ;

    const float alpha = RangeOrValue(def.mAlpha, def.mAlphaMin, def.mAlphaMax);
    // Scales the colour's alpha byte by the record's alpha. The clamp is needed because alpha may
    // exceed 1: a byte of 200 at 1.5 gives about 300, which would wrap in the cast to uint8_t, and
    // is held at 255.
    const float alphaByte = static_cast<float>(def.mColor.Alpha()) / 255.0f * alpha * 255.0f;
    const int32_t clampedAlpha = std::clamp(static_cast<int32_t>(alphaByte), 0, 255);
    mBody.MultiplyColor(Color::WithAlphaByte(def.mColor, static_cast<uint8_t>(clampedAlpha)));
    const Vector4 addColor = mBody.GetHsv();
    mBody.SetHsv(Vector4{addColor.x + def.mHue, addColor.y + def.mSaturation, addColor.z + def.mValue, addColor.w});
    if (def.mEndRed != def.mStartRed)
        mBody.StartRedTransition(
            mEntity, EndlessTransition(def, def.mEndRed, def.mStartRed, def.mPingPongColor, def.mPhaseOffsetColor));
    if (def.mEndGreen != def.mStartGreen)
        mBody.StartGreenTransition(mEntity, EndlessTransition(def, def.mEndGreen, def.mStartGreen, def.mPingPongColor,
                                                              def.mPhaseOffsetColor));
    if (def.mEndBlue != def.mStartBlue)
        mBody.StartBlueTransition(
            mEntity, EndlessTransition(def, def.mEndBlue, def.mStartBlue, def.mPingPongColor, def.mPhaseOffsetColor));
    if (def.mEndAlpha != def.mStartAlpha)
        mBody.StartAlphaTransition(mEntity, EndlessTransition(def, def.mEndAlpha, def.mStartAlpha, def.mPingPongColor,
                                                              def.mPhaseOffsetColor));
    // Uses the body's colour with the record's colour already multiplied in, so it has to stay
    // after MultiplyColor.
    if (def.mFlashSpeed > 0.0f)
        Flash(mBody.GetColor(), def.mFlashSpeed, def.mFlashMin, def.mFlashMax, FLT_MAX, false);

    mPlayBackwards = def.mPlayBackwards;
    transaction.Add<PlayBackwards>(mPlayBackwards ? 1.0f : 0.0f);
    // Zero is a real fraction here; a negative value is what leaves both components off.
    if (def.mTimeModifierFraction >= 0.0f)
    {
        transaction.Add<ModifiedTime>(0.0f);
        transaction.Add<TimeModifierFraction>(def.mTimeModifierFraction);
    }

    // Added to the angle the body already has. The radial offset further down reads the sum
    // through GetAngle, so this must come first.
    mBody.AddAngle(RangeOrValue(def.mAngle, def.mAngleMin, def.mAngleMax));
    if (def.mEndAngle != def.mStartAngle)
        mBody.StartAngleTransition(
            EndlessTransition(def, def.mEndAngle, def.mStartAngle, def.mPingPongAngle, def.mPhaseOffsetAngle));

    const float speed = RangeOrValue(def.mVelocity, def.mVelocityMin, def.mVelocityMax);
    if (speed != 0.0f)
        transaction.Add<Speed>(speed);
    const float acceleration =
        RangeOrValue(def.mAcceleration, def.mRandomAccelerationMin, def.mRandomAccelerationMax);
    if (acceleration != 0.0f)
        transaction.Add<Acceleration>(acceleration);
    const float upwardVelocity = RangeOrValue(def.mUpwardVelocity, def.mUpwardVelocityMin, def.mUpwardVelocityMax);
    // Without gravity an upward velocity would climb for ever.
    if (def.mGravity != 0.0f)
    {
        transaction.Add<UpwardVelocity>(upwardVelocity);
        transaction.Add<Gravity>(def.mGravity);
    }
    const float rotationSpeed =
        RangeOrValue(def.mRotationSpeed, def.mRandomRotationSpeedMin, def.mRandomRotationSpeedMax);
    if (rotationSpeed != 0.0f)
    {
        transaction.Add<Rotation>(0.0f);
        transaction.Add<RotationSpeed>(rotationSpeed);
    }
    const float turnSpeed = RangeOrValue(def.mAngleChangeSpeed, def.mAngleChangeSpeedMin, def.mAngleChangeSpeedMax);
    if (turnSpeed != 0.0f)
        transaction.Add<HeadingChange>(HeadingChange{turnSpeed, def.mAngleChangeAcceleration});
    if (def.mRandomRotation)
        transaction.Add<Rotation>(RandomFloat(kSetUpTwoPi));
    if (def.mRotateWithGravity)
    {
        transaction.Add<Rotation>(0.0f);
        transaction.Add<RotateWithGravity>(uint8_t{0});
    }

    // A fixed flip skips the coin toss. The map flip is a separate step, so a record with both
    // calls FlipHorizontal twice.
    if (def.mFlipHorizontal || (def.mRandomFlipHorizontal && RandomChance(0.5)))
        mBody.FlipHorizontal();
    if (def.mFlipWithMap && ConfigOptions::FlipMapThings)
        mBody.FlipHorizontal();
    if (def.mFlipVertical || (def.mRandomFlipVertical && RandomChance(0.5)))
        mBody.FlipVertical();

    Vector2 offset;
    if (def.mRandomOffsetX != 0.0f || def.mRandomOffsetY != 0.0f)
    {
        if (def.mRandomOffsetX != 0.0f)
            offset.x = RandomFloatRange(-def.mRandomOffsetX, def.mRandomOffsetX);
        if (def.mRandomOffsetY != 0.0f)
            offset.y = RandomFloatRange(-def.mRandomOffsetY, def.mRandomOffsetY);
        // Fits the offset to the size of the spawner: a radius of 30 against a record radius of 20
        // stretches it by 1.5. Without a spawner or a record radius it stays as drawn.
        if (def.mRandomOffsetScaleRadius > 0.0f && spawner != nullptr)
            offset = offset * (spawner->mScaleRadius / def.mRandomOffsetScaleRadius);
    }
    if (def.mRadialOffsetMin != 0.0f || def.mRadialOffsetMax != 0.0f)
    {
        // The minus on the sine sends positive angles towards negative y, and the Y scale flattens
        // the circle to an ellipse. At a quarter turn with a Y scale of 0.5, a length of 40 gives
        // an offset of (0, -20).
        const float angle = mBody.GetAngle();
        const Vector2 direction(std::cos(angle), -std::sin(angle) * def.mRadialOffsetScaleY);
        float length = RandomFloatRange(def.mRadialOffsetMin, def.mRadialOffsetMax);
        if (def.mRadialOffsetScaleRadius > 0.0f && spawner != nullptr)
            length *= spawner->mScaleRadius / def.mRadialOffsetScaleRadius;
        offset += direction * length;
    }
    // The location takes the offset at once and mOffset remembers it. Both are added to, so what
    // they held before is kept; Replay later assigns to mOffset and does not touch mLocation.
    mLocation += offset;
    mOffset += offset;
    mVfxRadialAngle = def.mVisualFxRadialOffsetStartAngle * kSetUpDegreesToRadians;

    ShakeState shake;
    shake.Reset();
    float shakeSpeed = def.mShakeSpeed;
    if (def.mRandomShakeSpeedMin != 0.0f || def.mRandomShakeSpeedMax != 0.0f)
        shakeSpeed = RandomFloatRange(def.mRandomShakeSpeedMin, def.mRandomShakeSpeedMax);
    // A speed of zero still starts the shake when there is an acceleration, since it can then
    // build up from rest. The remaining time is overwritten only by a positive duration.
    if (shakeSpeed > 0.0f || def.mShakeSpeedAcceleration > 0.0f)
    {
        shake.Start(def.mShakeDistance, shakeSpeed);
        shake.mSpeedRate = def.mShakeSpeedAcceleration;
        shake.mAmplitudeRate = def.mShakeDistanceAcceleration;
        shake.mEndRate = def.mShakeFalloffSpeed;
        if (def.mShakeDuration > 0.0f)
            shake.mRemaining = def.mShakeDuration;
        transaction.Add<ShakeOffset>(shake);
    }

    if (def.mZWobbleDistance > 0.0f)
    {
        // The coin toss picks the side the wobble starts on: a distance of 3 gives an amplitude of
        // 3 or -3.
        const float amplitude = RandomChance(0.5) ? -std::fabs(def.mZWobbleDistance) : std::fabs(def.mZWobbleDistance);
        transaction.Add<WobbleOffsetZ>(WobbleOffsetZ{0.0f, amplitude, def.mZWobbleSpeed, amplitude});
    }
    // The pool has already given its entity a ZLocation along with the handle, so a height of zero
    // needs nothing here.
    if (mZLocation != 0.0f)
        transaction.Add<ZLocation>(mZLocation);

    AnimationManager* manager = GetManager();
    // The first set-up of a chain sees a depth of 0 and the ninth sees 8, so eight levels may
    // create and the ninth is reported. Clearing spawnChildren also drops that level's
    // mCancelAnimation.
    if (spawnChildren && tSetUpNesting >= kSetUpNestingLimit)
    {
        VEL_REPORT("tSetUpNesting < kSetUpNestingLimit", nullptr, "Animation creation loop at %s", data->mName.c_str());
        spawnChildren = false;
    }
    if (spawnChildren)
    {
        ++tSetUpNesting;
        AddChildAnimation(def.mChildAnimation);
        const float managerCap = static_cast<float>(def.mVisualFxManagerCap) * ConfigOptions::VfxManagerCapMultiplier;
        // A cap of 200 with a multiplier of 0.5 blocks creation from 100 animations on. A cap of
        // zero or less sets no limit, and a missing manager counts as over the cap because nothing
        // could create the animations. The child animation above is added regardless.
        const bool overCap = manager == nullptr || (def.mVisualFxManagerCap > 0 &&
                                                    static_cast<float>(manager->GetAnimationCount()) >= managerCap);
        if (!overCap)
        {
            auto create = [&](HashGuid name) {
                if (name.empty())
                    return;
                // The entity is kept beside the pointer because the pool reuses slots: after a
                // free and a later Allocate the same address holds another animation, and
                // comparing entities tells the two apart.
                if (Animation* created = manager->CreateAnimation(name, mOwner, GetLocation(), nullptr))
                    mCreatedAnims.push_back(CreatedAnimation{created, created->mEntity});
            };
            create(def.mCreateAnimation);
            for (const HashGuid name : def.mCreateAnimations)
                create(name);
        }
        --tSetUpNesting;
        // Not bound by the cap: a record over it still cancels, provided there is an owner and a
        // manager.
        if (!def.mCancelAnimation.empty() && mOwner != nullptr && manager != nullptr)
            manager->StopAnimations(def.mCancelAnimation, mOwner, false);
    }

    if (def.mVisualFxIntervalMin != 0.0f || def.mVisualFxIntervalMax != 0.0f)
        mVfxIntervalTimer = RandomFloatRange(def.mVisualFxIntervalMin, def.mVisualFxIntervalMax);
    if (def.mVisualFxDistanceMin != 0.0f || def.mVisualFxDistanceMax != 0.0f)
        mVfxDistanceLeft = RandomFloatRange(def.mVisualFxDistanceMin, def.mVisualFxDistanceMax);
    mVfxCap = def.mVisualFxCapMin != 0 || def.mVisualFxCapMax != 0
                  ? RandomIntRange(def.mVisualFxCapMin, def.mVisualFxCapMax)
                  : def.mVisualFxCap;

    SoundCue& sound = data->mDef.mSound;
    // Replay asks for neither the first allowed frame nor the location limit; both apply to the
    // start sound alone. A channel of 0 is treated as nothing playing.
    if (sound.IsValid() && WorldUpdateNumber() >= def.mSoundAllowedAfterFrame && !mMuted)
    {
        mSoundChannel = mOwner != nullptr
                            ? static_cast<uint32_t>(sound.PlayOnThing(mOwner, nullptr, def.mSoundManagerCap))
                            : static_cast<uint32_t>(
                                  sound.PlayAtPositionLimited(SoundLocationOf(*this), nullptr, kSetUpLocationSoundLimit));
        if (mSoundChannel != 0)
            DebugPrintf(kSetUpSoundPrintCategory, "   |---> from Animation %s", data->mName.c_str());
    }

    SnapOwnerToAvailableAngle();
    // The gathered components are handed over here, so a return added anywhere after the
    // transaction is opened would skip this commit.
    transaction.Commit();
}

// Begins a new cycle on the same animation without repeating the set-up: it renews the clock,
// then, as the record asks, the random values and the sound. With restart true the clock is
// renewed even for a record that loops its frames only.
void Animation::Replay(bool restart)
{
    if (pData == nullptr)
        return;
    AnimationDef& def = pData->mDef;
    // Replay may run on an update job: components change only through the command buffer.
    EntityManager* entities = ManagerOfLiveEntity(mEntity);
    // For such a loop the clock runs on through the cycle: the start update, the time left and the
    // duration are neither reset nor drawn again.
    const bool framesOnlyLoop = def.mLoopFramesOnly && !restart;
    if (!framesOnlyLoop)
    {
        mStartUpdate = WorldUpdateNumber();
        mTimeRemaining = 0.0f;
        // Queued ahead of the redrawn duration below, which is a later entry in the same buffer.
        // An entity without Duration is counted by frames and has no time to reset.
        if (entities != nullptr && entities->HasComponent(mEntity, ComponentManager::Duration))
            entities->mCommandBuffer.AddCallback(mEntity, &Animation::ResetTimeRemaining);
    }
    if (def.mReRandomizeOnLoop)
    {
        if (def.mRandomDurationMin > 0.0f && !framesOnlyLoop && entities != nullptr)
        {
            // One draw goes into both components, so the new cycle starts with its full time; the
            // record's start fraction plays no part here.
            const float duration = RandomFloatRange(def.mRandomDurationMin, def.mRandomDurationMax);
            entities->mCommandBuffer.SetComponent(mEntity, ComponentManager::Duration, &duration);
            entities->mCommandBuffer.SetComponent(mEntity, ComponentManager::TimeRemaining, &duration);
        }
        // When the fixed speed and the range are all zero, nothing is written and the entity keeps
        // the play speed it has.
        if ((def.mPlaySpeed != 0.0f || def.mRandomPlaySpeedMin != 0.0f || def.mRandomPlaySpeedMax != 0.0f) &&
            entities != nullptr)
        {
            const DataPlaySpeed playSpeed{RangeOrValue(def.mPlaySpeed, def.mRandomPlaySpeedMin, def.mRandomPlaySpeedMax),
                                          0.0f,
                                          -1.0f,
                                          -1.0f,
                                          0.0f,
                                          kReplayEaseControl1,
                                          kReplayEaseControl2};
            entities->mCommandBuffer.SetComponent(mEntity, ComponentManager::DataPlaySpeed, &playSpeed);
        }
        // Here the drawn scale replaces the record's; the first set-up multiplies the two.
        mBody.SetScale(RangeOrValue(def.mScale, def.mScaleMin, def.mScaleMax));
        // Assigned, not added, so offsets do not pile up from cycle to cycle. An axis without a
        // range keeps its value, and no spawner radius is applied as in the set-up.
        if (def.mRandomOffsetX > 0.0f)
            mOffset.x = RandomFloatRange(-def.mRandomOffsetX, def.mRandomOffsetX);
        if (def.mRandomOffsetY > 0.0f)
            mOffset.y = RandomFloatRange(-def.mRandomOffsetY, def.mRandomOffsetY);
        if (def.mRandomStartFrame)
            SetFrame(static_cast<float>(RandomIntRange(def.mStartFrame, def.mEndFrame)));
    }
    if (def.mReplaySoundOnLoop && def.mSound.IsValid() && !mMuted)
    {
        mSoundChannel = mOwner != nullptr
                            ? static_cast<uint32_t>(def.mSound.PlayOnThing(mOwner, nullptr, def.mSoundManagerCap))
                            : static_cast<uint32_t>(def.mSound.PlayAtPosition(SoundLocationOf(*this)));
        if (mSoundChannel != 0)
            DebugPrintf(kSetUpSoundPrintCategory, "   |---> from Animation %s", pData->mName.c_str());
    }
}

// Turns the owner to the animation's facing at set-up. A unit is first snapped to its goal angle,
// and the facing is read after that, so the order matters wherever the facing depends on the
// owner's own angle. An owner that is not a unit just gets SetAngle.
void Animation::SnapOwnerToAvailableAngle()
{
    if (pData == nullptr || !pData->mDef.mSnapOwnerToAvailableAngle || mOwner == nullptr)
        return;
    Unit* unit = GetOwnerUnit();
    if (unit != nullptr)
        unit->SnapToAngle(unit->mGoalAngle);
    const float facing = IsoProjectAngle(GetFacingAngle());
    mOwner->SetAngle(facing);
    if (unit != nullptr)
        unit->SnapToAngle(facing);
}

// Does the same turn under its own record flag, but without the first snap to the goal angle. The
// owner and its unit receive one and the same projected angle, so the two agree afterwards.
void Animation::ApplyOwnerEndAngle()
{
    if (pData == nullptr || !pData->mDef.mSetOwnerEndAngle || mOwner == nullptr)
        return;
    const float facing = IsoProjectAngle(GetFacingAngle());
    mOwner->SetAngle(facing);
    if (Unit* unit = GetOwnerUnit())
        unit->SnapToAngle(facing);
}

// Looked up from the entity on each call, not stored. The result can be null, and callers have to
// allow for that, as SetUpFromData does before creating or stopping animations.
AnimationManager* Animation::GetManager() const
{
    return mEntity.IsNull() ? nullptr : AnimationManager::ForEntity(mEntity);
}

}  // namespace vel
