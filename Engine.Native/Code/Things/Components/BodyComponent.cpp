/*
 * Holds how a thing looks in place (angle, scales, colours, skew, flips) and the transitions that
 * change these over time. Setters store a value and call MarkChanged, which makes the owner's
 * animations draw afresh. Transitions start through ApplyTransition and then take one of two
 * routes. Angle, scale and HSV are listed in mActiveTransitions and advanced by Update, while red,
 * green, blue and alpha write to their own channel values and are handed to an entity through a
 * BodyModifierComponent. The active list holds pointers to this object's own members, so it must
 * never be carried over to another body.
 */
#include "Code/Things/Components/BodyComponent.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/ECS/EntityTransaction.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LightOccluderComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <algorithm>

namespace vel
{
namespace
{

// Maps a colour byte to the range 0 to 1: 255 gives 1 and 51 gives 0.2.
constexpr float kByteToFraction = 1.0f / 255.0f;

float ChannelFraction(uint8_t channel)
{
    return static_cast<float>(channel) * kByteToFraction;
}

// Works on a copy, so one set of parameters can start several channels that differ only in their
// target.
BodyTransitionParams WithTarget(const BodyTransitionParams& params, float target)
{
    BodyTransitionParams result = params;
    result.mTarget = target;
    return result;
}

// An animation drawn at several angles may be flipped only when its data allows it.
bool IsAllowedToBeFlipped(const Animation* animation)
{
    if (animation == nullptr || animation->pData == nullptr)
        return true;
    return animation->pData->mDef.mNumAngles <= 1 || animation->pData->mDef.mFlipWithMap;
}

}  // namespace

BodyComponent::BodyComponent()
{
    SetDefaults();
}

// The base has stored the owner before SetDefaults runs, so the owner already gets a
// ForgetLightBounds call from inside this constructor and must be able to take it.
BodyComponent::BodyComponent(Thing* owner) : ThingComponent(owner)
{
    SetDefaults();
}

BodyComponent::BodyComponent(const BodyComponent& other)
    : ThingComponent(other),
      mAngleTransition(other.mAngleTransition),
      mScaleTransition(other.mScaleTransition),
      mScaleXTransition(other.mScaleXTransition),
      mScaleYTransition(other.mScaleYTransition),
      mRedTransition(other.mRedTransition),
      mGreenTransition(other.mGreenTransition),
      mBlueTransition(other.mBlueTransition),
      mAlphaTransition(other.mAlphaTransition)
{
    CopyScalars(other);
}

BodyComponent& BodyComponent::operator=(const BodyComponent& other)
{
    if (this == &other)
        return *this;
    // The active list points into this body's own transitions: a body reused by assignment
    // starts with none running, as a copy does.
    mActiveTransitions.clear();
    CopyScalars(other);
    mAngleTransition = other.mAngleTransition;
    mScaleTransition = other.mScaleTransition;
    mScaleXTransition = other.mScaleXTransition;
    mScaleYTransition = other.mScaleYTransition;
    return *this;
}

void BodyComponent::CopyScalars(const BodyComponent& other)
{
    // The owner goes along with the values, so after a copy both bodies report their changes to
    // the same thing.
    mOwner = other.mOwner;
    mAngle = other.mAngle;
    mScale = other.mScale;
    mScaleXY = other.mScaleXY;
    mColor = other.mColor;
    mSkewAngle = other.mSkewAngle;
    mSkewScale = other.mSkewScale;
    mFlipFlags = other.mFlipFlags;
    mAmbient = other.mAmbient;
    mMeshType = other.mMeshType;
    mHsv = other.mHsv;
    mIntensity = other.mIntensity;
    mAddColor = other.mAddColor;
}

void BodyComponent::SetDefaults()
{
    mActiveTransitions.clear();
    mScale = 1.0f;
    mSkewScale = 1.0f;
    mSkewAngle = 0.0f;
    mAngle = 0.0f;
    // The angle is written directly here and not through SetAngle, so the light bounds that depend
    // on it have to be dropped by hand.
    if (mOwner != nullptr)
        mOwner->ForgetLightBounds();
    mAmbient = -1.0f;
    mScaleXY = Vector2(1.0f, 1.0f);
    mMeshType = MeshType::Flat;
    mFlipFlags = 0;
    mColor = Color(0xFFFFFFFFu);
    mHsv = Vector4();
    mIntensity = 1.0f;
    mAddColor = Vector4();
    for (BodyTransition* transition :
         {&mAngleTransition, &mScaleTransition, &mScaleXTransition, &mScaleYTransition, &mRedTransition,
          &mGreenTransition, &mBlueTransition, &mAlphaTransition, &mHueTransition, &mSaturationTransition,
          &mValueTransition})
        *transition = BodyTransition();
    // Full channels make GetCurrentColor give opaque white until a colour transition runs.
    mRed = mGreen = mBlue = mAlpha = 1.0f;
    // Has to follow the loop above, which replaces every transition and would clear the flag. It
    // makes the angle turn the short way round.
    mAngleTransition.mShortestArc = true;
}

void BodyComponent::Reset()
{
    SetDefaults();
}

bool BodyComponent::Update(float dt)
{
    // Noted before the loop, because the step in which the last transition finishes empties the
    // list and its final value must still be drawn.
    const bool hadTransitions = !mActiveTransitions.empty();
    // The index moves on only when nothing was erased: erasing entry 1 brings the old entry 2 into
    // its place, and a plain increment would skip that one for this step.
    for (size_t i = 0; i < mActiveTransitions.size();)
    {
        mActiveTransitions[i]->Update(dt);
        if (mActiveTransitions[i]->IsFinished())
            mActiveTransitions.erase(mActiveTransitions.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    if (hadTransitions)
        MarkChanged();
    return true;
}

// Sets the progress of the listed transitions directly, without a time step. The colour channels
// are not in the list and are not reached.
void BodyComponent::SetTransitionProgress(float progress)
{
    for (BodyTransition* transition : mActiveTransitions)
        transition->mProgress = progress;
}

// Every visual setter ends here. A body without an owner has no animations to mark, so its values
// simply change.
void BodyComponent::MarkChanged()
{
    if (mOwner == nullptr)
        return;
    for (Animation* animation : mOwner->mSpawnedAnimations)
    {
        animation->mDrawDirty = true;
        Animation::MarkDirty(animation->pChildAnimation);
    }
}

void BodyComponent::SetAngle(float angle)
{
    VEL_ASSERT_VALID(angle);
    // The stored angle is always the wrapped one, so reading it back after SetAngle can give a
    // different number from the one passed in.
    mAngle = WrapAngle(angle);
    if (mOwner != nullptr)
        mOwner->ForgetLightBounds();
    MarkChanged();
}

void BodyComponent::AddAngle(float delta)
{
    // A zero delta is dropped, which saves marking every animation and forgetting the light bounds
    // for no change.
    if (delta != 0.0f)
        SetAngle(mAngle + delta);
}

void BodyComponent::SetScale(float scale)
{
    VEL_ASSERT_VALID(scale);
    mScale = scale;
    MarkChanged();
}

// Builds on the stored scale, so calls add up: from 1, factors of 2 and 1.5 leave 3.
void BodyComponent::MultiplyScale(float factor)
{
    SetScale(mScale * factor);
}

void BodyComponent::SetScaleXY(float x, float y)
{
    SetScaleVector(Vector2(x, y));
}

void BodyComponent::SetScaleVector(Vector2 scaleVector)
{
    VEL_ASSERT_VALID(scaleVector);
    mScaleXY = scaleVector;
    MarkChanged();
}

void BodyComponent::SetScaleX(float x)
{
    SetScaleXY(x, mScaleXY.y);
}

void BodyComponent::SetScaleY(float y)
{
    SetScaleXY(mScaleXY.x, y);
}

void BodyComponent::MultiplyScaleXY(Vector2 factors)
{
    SetScaleXY(mScaleXY.x * factors.x, mScaleXY.y * factors.y);
}

void BodyComponent::SetColor(Color color)
{
    mColor = color;
    MarkChanged();
}

void BodyComponent::MultiplyColor(Color color)
{
    SetColor(Color::Multiply(mColor, color));
}

// Changes the alpha inside mColor. The mAlpha channel that StartAlphaTransition drives is a
// separate value and stays as it is.
void BodyComponent::SetAlpha(float alpha)
{
    SetColor(Color::WithAlpha(mColor, alpha));
}

void BodyComponent::SetIntensity(float intensity)
{
    mIntensity = intensity;
    MarkChanged();
}

void BodyComponent::SetSkewAngle(float radians)
{
    mSkewAngle = radians;
    MarkChanged();
}

void BodyComponent::SetSkewScale(float scale)
{
    mSkewScale = scale;
    MarkChanged();
}

void BodyComponent::SetMeshType(MeshType type)
{
    mMeshType = type;
    MarkChanged();
}

void BodyComponent::SetHsv(Vector4 hsv)
{
    mHsv = hsv;
    MarkChanged();
}

// Replaces all flags at once and leaves the owner's shapes alone, whereas FlipHorizontal and
// FlipVertical toggle one bit and bring the geometry along.
void BodyComponent::SetFlipFlags(uint8_t flags)
{
    mFlipFlags = flags;
    if (mOwner != nullptr)
    {
        mOwner->AddToDrawSystems();
        CheckHorizontalFlip();
    }
    MarkChanged();
}

void BodyComponent::FlipHorizontal()
{
    mFlipFlags ^= kFlippedHorizontally;
    if (mOwner != nullptr)
    {
        mOwner->UpdateGeometry();
        CheckHorizontalFlip();
    }
    MarkChanged();
}

void BodyComponent::FlipVertical()
{
    mFlipFlags ^= kFlippedVertically;
    if (mOwner != nullptr)
    {
        // The geometry and the light occluder are mirrored in place about the same point, so they
        // stay aligned with each other. A second call mirrors them back, just as it clears the
        // flag.
        const Vector2 pivot = mOwner->GetLocation();
        if (mOwner->mGeometry.has_value())
            mOwner->mGeometry->FlipVertical(pivot);
        if (mOwner->mLightOccluder != nullptr && mOwner->mLightOccluder->mPolygon.has_value())
            mOwner->mLightOccluder->mPolygon->FlipVertical(pivot);
        mOwner->AddToDrawSystems();
    }
    MarkChanged();
}

void BodyComponent::CheckHorizontalFlip()
{
    // Uses mOwner without a test, so callers must have checked it, as both flip setters do. It
    // only reports: the flip stays in force.
    if (!IsFlippedHorizontally() || IsAllowedToBeFlipped(mOwner->mAnimation))
        return;
    VEL_REPORT("!IsFlippedHorizontally() || IsAllowedToBeFlipped( pOwner->Anim() )", nullptr,
               "Do not flip an object with 3D angles: %s", mOwner->GetDebugName());
}

// Starts a transition or redirects one already running. It returns false only when a running one
// refuses the new target, and in that case nothing is marked and no channel is written.
bool BodyComponent::ApplyTransition(BodyTransition& transition, const BodyTransitionParams& params, float* channelOut)
{
    if (transition.mActive)
    {
        // A running transition is given just the new target and duration; the start value and
        // phase in params are ignored, so it goes on without being started over.
        if (!transition.Retarget(params.mTarget, params.mDuration))
            return false;
    }
    else
    {
        transition.Start(params.mStart, params.mTarget, params.mDuration, params.mPhaseDegrees);
    }
    MarkChanged();
    const bool finished = transition.IsFinished();
    // A transition that is finished at once has no later step to deliver its result, so the
    // channel gets the target here. Otherwise it gets the start value, so that the first draw does
    // not show an old one.
    if (channelOut != nullptr)
        *channelOut = finished ? params.mTarget : transition.mStartValue;
    if (finished)
        return true;
    // Reached only by a transition that is still running. A redirected one takes over the new
    // easing too.
    transition.mSmoothStep = params.mSmoothStep;
    transition.mEaseIn = params.mEaseIn;
    transition.mEaseOut = params.mEaseOut;
    transition.mPingPong = params.mPingPong;
    if (mOwner != nullptr)
    {
        if (World* world = World::Instance())
            world->MarkComponentsChanged(mOwner);
    }
    return true;
}

void BodyComponent::TrackTransition(BodyTransition& transition)
{
    // A transition that finished at once has nothing left to advance and is kept out of the list.
    if (transition.IsFinished())
        return;
    // A redirected transition is usually listed already; a second entry would make Update advance
    // it twice per step.
    if (std::find(mActiveTransitions.begin(), mActiveTransitions.end(), &transition) == mActiveTransitions.end())
        mActiveTransitions.push_back(&transition);
}

// The component receives a plain pointer to this body, so the body must stay alive and at the same
// address for as long as the entity uses it.
void BodyComponent::AddBodyModifier(Entity entity)
{
    BodyComponent* body = this;
    EntityTransaction transaction(entity);
    transaction.Add<BodyModifierComponent>(body);
    transaction.Commit();
}

void BodyComponent::StartTracked(BodyTransition& transition, const BodyTransitionParams& params)
{
    // The result can be ignored, because TrackTransition judges by the transition's own state.
    ApplyTransition(transition, params, nullptr);
    TrackTransition(transition);
}

void BodyComponent::StartAngleTransition(const BodyTransitionParams& params)
{
    // The target is wrapped in the same way as in SetAngle, so both ends of the turn use one
    // range.
    StartTracked(mAngleTransition, WithTarget(params, WrapAngle(params.mTarget)));
}

void BodyComponent::StartScaleTransition(const BodyTransitionParams& params)
{
    StartTracked(mScaleTransition, params);
}

void BodyComponent::StartScaleXTransition(const BodyTransitionParams& params)
{
    StartTracked(mScaleXTransition, params);
}

void BodyComponent::StartScaleYTransition(const BodyTransitionParams& params)
{
    StartTracked(mScaleYTransition, params);
}

void BodyComponent::StartRedTransition(Entity entity, const BodyTransitionParams& params)
{
    // Not put in mActiveTransitions, so this body's Update does not advance it; the modifier on
    // the entity stands for it. The other three channels work alike.
    ApplyTransition(mRedTransition, params, &mRed);
    AddBodyModifier(entity);
}

void BodyComponent::StartGreenTransition(Entity entity, const BodyTransitionParams& params)
{
    ApplyTransition(mGreenTransition, params, &mGreen);
    AddBodyModifier(entity);
}

void BodyComponent::StartBlueTransition(Entity entity, const BodyTransitionParams& params)
{
    ApplyTransition(mBlueTransition, params, &mBlue);
    AddBodyModifier(entity);
}

void BodyComponent::StartAlphaTransition(Entity entity, const BodyTransitionParams& params)
{
    ApplyTransition(mAlphaTransition, params, &mAlpha);
    AddBodyModifier(entity);
}

// Leaves the colour's alpha out; StartColorTransition adds it. The channels share timing and start
// value and differ only in target: a red of 255 and a green of 51 head for 1 and 0.2.
void BodyComponent::ApplyRGB(Color color, const BodyTransitionParams& params)
{
    ApplyTransition(mRedTransition, WithTarget(params, ChannelFraction(color.Red())), &mRed);
    ApplyTransition(mGreenTransition, WithTarget(params, ChannelFraction(color.Green())), &mGreen);
    ApplyTransition(mBlueTransition, WithTarget(params, ChannelFraction(color.Blue())), &mBlue);
}

void BodyComponent::StartRGBTransition(Entity entity, Color color, const BodyTransitionParams& params)
{
    ApplyRGB(color, params);
    // One modifier serves all three channels, since it refers to the whole body.
    AddBodyModifier(entity);
}

void BodyComponent::StartColorTransition(Entity entity, Color color, const BodyTransitionParams& params)
{
    ApplyRGB(color, params);
    ApplyTransition(mAlphaTransition, WithTarget(params, ChannelFraction(color.Alpha())), &mAlpha);
    AddBodyModifier(entity);
}

// Unlike the RGB channels these need no entity: they are tracked here and advance with Update.
void BodyComponent::StartHSVTransition(Vector3 hsv, const BodyTransitionParams& params)
{
    StartTracked(mHueTransition, WithTarget(params, hsv.x));
    StartTracked(mSaturationTransition, WithTarget(params, hsv.y));
    StartTracked(mValueTransition, WithTarget(params, hsv.z));
}

// An idle angle transition gives 0 and the idle scale transitions below give 1, the values that
// change nothing when added or multiplied.
float BodyComponent::GetAngleTransitionValue() const
{
    return mAngleTransition.mActive ? mAngleTransition.GetValue() : 0.0f;
}

float BodyComponent::GetScaleTransitionValue() const
{
    return mScaleTransition.mActive ? mScaleTransition.GetValue() : 1.0f;
}

float BodyComponent::GetScaleXTransitionValue() const
{
    return mScaleXTransition.mActive ? mScaleXTransition.GetValue() : 1.0f;
}

float BodyComponent::GetScaleYTransitionValue() const
{
    return mScaleYTransition.mActive ? mScaleYTransition.GetValue() : 1.0f;
}

Color BodyComponent::GetCurrentColor() const
{
    // Clamped because a channel may be given a start or target outside 0 to 1: 1.2 counts as 1.
    // Mind the order of the arguments, alpha first and red last.
    return Color::FromFloats(std::clamp(mAlpha, 0.0f, 1.0f), std::clamp(mBlue, 0.0f, 1.0f),
                             std::clamp(mGreen, 0.0f, 1.0f), std::clamp(mRed, 0.0f, 1.0f));
}

Vector3 BodyComponent::GetHSVTransitionValues() const
{
    // Hue, saturation and value all fall back to 0 while idle, including value, so a result of 0
    // does not tell an idle transition from one that stands at 0.
    auto valueOf = [](const BodyTransition& transition) { return transition.mActive ? transition.GetValue() : 0.0f; };
    return Vector3(valueOf(mHueTransition), valueOf(mSaturationTransition), valueOf(mValueTransition));
}

}  // namespace vel
