/*
 * Handles copying and moving of animations, built around two things that need a single holder: the
 * owner body and the light. Copy and move share one memberwise step, CopyMembers, and then settle
 * who holds these two. A copy duplicates a body its source owned, shares a borrowed one and takes
 * no light; a move takes both and leaves the source without them. mOwnsOwnerBody decides whether
 * the destructor frees the body, so it must change together with mOwnerBody.
 */
#include "Code/Things/Animations/Animation.h"

#include "Platform/Os/Memory.h"

#include <new>
#include <utility>

namespace vel
{

// A private owner body lives in 16-aligned memory of the tagged allocator, so a report of what is
// still allocated names the line that made it.
BodyComponent* Animation::NewOwnerBodyCopy(const BodyComponent& source)
{
    static_assert(alignof(BodyComponent) <= 16);
    void* block = VEL_MEMALIGN(16, sizeof(BodyComponent));
    BodyComponent* body = new (block) BodyComponent();
    *body = source;
    return body;
}

void Animation::DeleteOwnerBody(BodyComponent* body)
{
    if (body == nullptr)
        return;
    // Placement new built the body, so its destructor runs by hand before the block goes back; a
    // plain delete would not match VEL_MEMALIGN.
    body->~BodyComponent();
    VEL_FREE(body);
}

Animation::Animation(uint32_t type) : IRenderComponent(type) {}

// Copies pointers as they are, mOwnerBody and pLight included, so right after it two objects name
// the same body and light. Each caller has to settle that before it returns, or an owned body is
// freed twice. A new member that should travel with a copy needs a line here.
void Animation::CopyMembers(const Animation& other)
{
    IRenderComponent::operator=(other);
    mId = other.mId;
    mPlayBackwards = other.mPlayBackwards;
    mHalted = other.mHalted;
    mMuted = other.mMuted;
    mStopped = other.mStopped;
    mScreenSpace = other.mScreenSpace;
    mStopLooping = other.mStopLooping;
    mDrawDirty = other.mDrawDirty;
    mUpdateResult = other.mUpdateResult;
    mLightMode = other.mLightMode;
    mFraction = other.mFraction;
    mDrawParam = other.mDrawParam;
    mTimeRemaining = other.mTimeRemaining;
    mFramePosition = other.mFramePosition;
    mSoundChannel = other.mSoundChannel;
    mFrame = other.mFrame;
    mPrepped = other.mPrepped;
    mOrigin = other.mOrigin;
    mDrawOffset = other.mDrawOffset;
    mLocation = other.mLocation;
    mOffset = other.mOffset;
    mOwnerBody = other.mOwnerBody;
    pData = other.pData;
    mOwner = other.mOwner;
    mOwnerUnitId = other.mOwnerUnitId;
    pChildAnimation = other.pChildAnimation;
    mDrawPosition = other.mDrawPosition;
    mDrawable = other.mDrawable;
    mTexture = other.mTexture;
    mGroup = other.mGroup;
    mBody = other.mBody;
    mTextureData = other.mTextureData;
    mAllowDrawCache = other.mAllowDrawCache;
    mCachedDrawable = other.mCachedDrawable;
    mCreatedAnims = other.mCreatedAnims;
    mInverted = other.mInverted;
    mIsDisposed = other.mIsDisposed;
    mVfxBlocked = other.mVfxBlocked;
    mStopHidden = other.mStopHidden;
    mStopChainLooping = other.mStopChainLooping;
    mOwnsOwnerBody = other.mOwnsOwnerBody;
    mDirectionChangeAngle = other.mDirectionChangeAngle;
    mParallax = other.mParallax;
    mScaleRadius = other.mScaleRadius;
    mVfxIntervalTimer = other.mVfxIntervalTimer;
    mVfxDistanceLeft = other.mVfxDistanceLeft;
    mVfxLastZ = other.mVfxLastZ;
    mVfxRadialAngle = other.mVfxRadialAngle;
    mOffsetZ = other.mOffsetZ;
    mZLocation = other.mZLocation;
    mWobbleZ = other.mWobbleZ;
    mShakeOffset = other.mShakeOffset;
    mVfxCap = other.mVfxCap;
    mScriptSoundId = other.mScriptSoundId;
    mVfxSpawnCount = other.mVfxSpawnCount;
    mStartUpdate = other.mStartUpdate;
    mVfxLastLocation = other.mVfxLastLocation;
    mParentAnimation = other.mParentAnimation;
    pLight = other.pLight;
    mChainedFrom = other.mChainedFrom;
    mModelPoseValue = other.mModelPoseValue;
    mModelPoseIndex = other.mModelPoseIndex;
    mName = other.mName;
    mOwnerEntity = other.mOwnerEntity;
    mFlashSync = other.mFlashSync;
    mDrawDepth = other.mDrawDepth;
    mDrawableExtIndex = other.mDrawableExtIndex;
    mEndAnimationCreated = other.mEndAnimationCreated;
    mFinishPending = other.mFinishPending;
}

Animation::Animation(const Animation& other) : IRenderComponent(other), mBody(other.mBody)
{
    CopyMembers(other);
    mOwnerBody = nullptr;
    mOwnsOwnerBody = false;
    // Three cases: an owned body is duplicated, a borrowed pointer is shared, and an owning flag
    // with a null body leaves the copy with neither body nor ownership.
    if (other.mOwnsOwnerBody && other.mOwnerBody != nullptr)
    {
        mOwnerBody = NewOwnerBodyCopy(*other.mOwnerBody);
        mOwnsOwnerBody = true;
    }
    else if (!other.mOwnsOwnerBody)
    {
        mOwnerBody = other.mOwnerBody;
    }
    pLight = nullptr;
}

Animation::Animation(Animation&& other) : IRenderComponent(other), mBody(other.mBody)
{
    TakeMembers(other);
}

Animation& Animation::operator=(const Animation& other)
{
    // Without this test the release below would free the body that is then read as the source.
    if (this == &other)
        return *this;
    // The light this object holds stays its own to give back; a copy never claims one.
    Light* const light = pLight;
    // Must come before CopyMembers, which overwrites the pointer and the flag needed to free the
    // old body.
    ReleaseOwnerBody();
    CopyMembers(other);
    mOwnerBody = nullptr;
    mOwnsOwnerBody = false;
    if (other.mOwnsOwnerBody && other.mOwnerBody != nullptr)
    {
        mOwnerBody = NewOwnerBodyCopy(*other.mOwnerBody);
        mOwnsOwnerBody = true;
    }
    else if (!other.mOwnsOwnerBody)
    {
        mOwnerBody = other.mOwnerBody;
    }
    pLight = light;
    return *this;
}

Animation& Animation::operator=(Animation&& other)
{
    if (this == &other)
        return *this;
    ReleaseOwnerBody();
    TakeMembers(other);
    return *this;
}

void Animation::TakeMembers(Animation& other)
{
    CopyMembers(other);
    // CopyMembers has duplicated the list; the move replaces that copy, and the clear makes the
    // source empty, which a move alone does not promise.
    mCreatedAnims = std::move(other.mCreatedAnims);
    other.mCreatedAnims.clear();
    // With pointer and flag reset, the source's destructor cannot free the body it gave away.
    other.mOwnerBody = nullptr;
    other.mOwnsOwnerBody = false;
    other.pLight = nullptr;
}

Animation::~Animation()
{
    if (mOwnsOwnerBody)
        DeleteOwnerBody(mOwnerBody);
}

void Animation::ReleaseOwnerBody()
{
    if (mOwnsOwnerBody)
        DeleteOwnerBody(mOwnerBody);
    mOwnerBody = nullptr;
    mOwnsOwnerBody = false;
}

}  // namespace vel
