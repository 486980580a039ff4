/*
 * Pages a sprite or movie through its frames, from start-up to drawing. Init picks the first
 * frame, stores it in the entity's AnimFrame and adds what advances it; Update turns the
 * fractional mFramePosition into mFrame, applies the end rules and leaves the outcome in
 * mUpdateResult. UpdateChain must follow Update, because it reads those bits to fire slide events
 * and to report the end. JumpToFrame and CopyFrame keep mFrame, mFramePosition and the component
 * in step. PrepareDraw fills a draw record whose index waits in mDrawable until Draw or
 * SubmitDrawable hands it on.
 */
#include "Code/Things/Animations/BookAnimation.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Helpers/Random.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/SpriteDrawRecord.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <cmath>

namespace vel
{

namespace
{

// One full turn in radians, divided by the record's angle count to get the width of one drawn
// angle.
constexpr float kBookTwoPi = 6.28318530718f;
// A book whose record gives neither play speed nor duration pages at this rate.
constexpr float kBookDefaultFramesPerSecond = 60.0f;
// The default eased-play values of DataPlaySpeed after the speed and the target.
constexpr DataPlaySpeed kBookDefaultPlaySpeed{kBookDefaultFramesPerSecond, 0.0f, -1.0f, -1.0f, 0.0f, 0.33f, 0.66f};
// Height rises on screen by the isometric cosine.
constexpr float kBookHeightToScreen = 0.8660254f;

// Gives null for an entity that is no longer alive, so callers test one pointer and skip the
// component work.
EntityManager* BookEntityManager(Entity entity)
{
    return EntityManager::IsAlive(entity) ? EntityManager::ForEntity(entity) : nullptr;
}

// The whole frame of the position, clamped into the record's range.
int32_t WholeFrameOf(float position, const AnimationData& data)
{
    // The cast drops the fraction, so a position of 7.9 is still frame 7.
    int32_t whole = static_cast<int32_t>(position);
    // A position can run past the range before the end rules see it: with frames 4 to 9, a
    // position of 10.3 gives 9 and one of 3.5 gives 4, so the result names a frame of the record.
    if (whole < data.mDef.mStartFrame)
        whole = data.mDef.mStartFrame;
    if (whole > data.mDef.mEndFrame)
        whole = data.mDef.mEndFrame;
    return whole;
}

// Deleter of the shared mMovie: when the last copy of the book lets go, the movie goes to
// DrawManager instead of through delete.
void ReleaseBookMovie(Bink::Movie* movie)
{
    DrawManager::DisposeMovie(movie);
}

}  // namespace

void BookAnimation::Defaults()
{
    Animation::Defaults();
    mMovie.reset();
    mLastDrawTexture = TextureHandle();
    // A flag left set would fire slide events for a frame of the previous use.
    mFrameChanged = false;
}

void BookAnimation::Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
                         Animation* spawner)
{
    BeginInit(data, location, owner);
    // A record without a frame range (one the load never finished) has no frame to start on: it
    // keeps frame 0 and gets neither a frame component nor a frame driver.
    const bool framed = data != nullptr && data->mDef.mEndFrame >= data->mDef.mStartFrame;
    // A range of 0 to -1 fails this test, while the single frame 5 to 5 passes.
    if (framed)
    {
        const auto& def = data->mDef;
        mPlayBackwards = def.mPlayBackwards;
        // A random start wins over the direction, but mPlayBackwards still holds, so the book
        // pages backwards from the random frame.
        if (def.mRandomStartFrame)
            mFrame = RandomIntRange(def.mStartFrame, def.mEndFrame);
        else
            mFrame = def.mPlayBackwards ? def.mEndFrame : def.mStartFrame;
        mFramePosition = static_cast<float>(mFrame);
        // Set by hand because Update only raises it when the whole frame moves; without it the
        // slide events of the starting frame would not fire.
        mFrameChanged = true;
        if (EntityManager* entities = BookEntityManager(mEntity))
        {
            const AnimFrame frame{def.mStartFrame, def.mEndFrame, mFramePosition};
            entities->AddComponent(mEntity, ComponentManager::AnimFrame, &frame);
        }
    }
    OpenMovie(data);
    mMuted = muted;
    mGroup = group;
    InitFromData(spawner, true);
    // The driver advances the AnimFrame added above, so a book without that component gets none.
    if (framed)
        SetUpFrameDriver();
}

void BookAnimation::OpenMovie(AnimationData* data)
{
    if (data == nullptr || data->mDef.mVideoTexture.empty())
        return;
    // The raw pointer is put under shared ownership at once, so each way out of this object's life
    // releases it through the deleter.
    if (Bink::Movie* movie = Bink::OpenMovie(data->mDef.mVideoTexture))
    {
        mMovie = std::shared_ptr<Bink::Movie>(movie, &ReleaseBookMovie);
        return;
    }
    // The record names a movie that did not open. The frames are built only when the option allows
    // it; otherwise mMovie stays empty and HasFrames depends on what the frame cache already
    // holds.
    if (ConfigOptions::LiveCreateTextures)
        data->BuildFrames();
}

void BookAnimation::SetUpFrameDriver()
{
    EntityManager* entities = BookEntityManager(mEntity);
    if (pData == nullptr || entities == nullptr)
        return;
    const auto& def = pData->mDef;
    // The cases are tried in order and the first match returns, so a record with both a camera
    // distance and a distance per frame is driven by the camera distance alone.
    if (def.mCameraDistancePerFrame > 0.0f)
    {
        entities->AddComponent(mEntity, ComponentManager::CameraDistancePerFrame, &def.mCameraDistancePerFrame);
        return;
    }
    if (def.mDistancePerFrame > 0.0f)
    {
        // The component holds the address of this very object beside the distance, not a copy of
        // the animation.
        const DistancePerFrame distance{def.mDistancePerFrame, 0.0f, 0.0f, this};
        entities->AddComponent(mEntity, ComponentManager::DistancePerFrame, &distance);
        return;
    }
    DataPlaySpeed speed = kBookDefaultPlaySpeed;
    if (pData->HasPlaySpeed())
    {
        // One bound other than zero is enough to make the speed random: 0 to 30 draws from that
        // range, and only 0 with 0 falls back to the fixed speed.
        if (def.mRandomPlaySpeedMin != 0.0f || def.mRandomPlaySpeedMax != 0.0f)
            speed.mPlaySpeed = RandomFloatRange(def.mRandomPlaySpeedMin, def.mRandomPlaySpeedMax);
        else
            speed.mPlaySpeed = def.mPlaySpeed;
        speed.mTargetFrame = def.mFrameTargetRequired ? FractionToFrame(0.0f) : 0.0f;
    }
    else if (pData->HasDuration())
    {
        return;
    }
    // Reached with a play speed, or with neither speed nor duration, when the default stays in
    // place. A record that has both a play speed and a duration is driven by the speed.
    const ComponentType types[] = {ComponentManager::DataPlaySpeed, ComponentManager::PlaySpeedMultiplier};
    entities->AddComponents(mEntity, types, 2);
    // A factor of 1 leaves the speed as the record gives it; GetTimeRemaining multiplies the two.
    const float multiplier = 1.0f;
    entities->SetComponent(mEntity, ComponentManager::DataPlaySpeed, &speed);
    entities->SetComponent(mEntity, ComponentManager::PlaySpeedMultiplier, &multiplier);
}

void BookAnimation::JumpToFrame(int32_t frame)
{
    // Leaving here keeps the fraction of the position and does not raise mFrameChanged, so the
    // slide events of the current frame are not fired a second time.
    if (frame == mFrame)
        return;
    mFrame = frame;
    mFramePosition = static_cast<float>(frame);
    EntityManager* entities = BookEntityManager(mEntity);
    if (pData != nullptr && entities != nullptr && entities->HasComponent(mEntity, ComponentManager::AnimFrame))
    {
        const AnimFrame value{pData->mDef.mStartFrame, pData->mDef.mEndFrame, mFramePosition};
        // Only the entity's copy is queued. mFrame and mFramePosition have already changed, so the
        // rest of the same Update works with the new frame.
        entities->mCommandBuffer.SetComponent(mEntity, ComponentManager::AnimFrame, &value);
    }
    mFrameChanged = true;
}

void BookAnimation::Replay(bool restart)
{
    // The direction is read here, so a caller that turns the book round must flip mPlayBackwards
    // first: with frames 0 to 9, a flip to backwards makes the replay begin at 9.
    if (pData != nullptr)
        JumpToFrame(mPlayBackwards ? pData->mDef.mEndFrame : pData->mDef.mStartFrame);
    Animation::Replay(restart);
}

void BookAnimation::Update(float dt)
{
    // The child advances first, even in a step where the owner's conditions end this book's own
    // update.
    if (pChildAnimation != nullptr)
        pChildAnimation->Update(dt);
    // Returns before this step sets kUpdateUpdated, the bit UpdateChain requires before it fires
    // slide events.
    if (CheckOwnerConditions())
        return;
    mUpdateResult |= kUpdateUpdated;
    if (pData == nullptr)
    {
        // Without a record there is nothing to page through; the cleared bit makes UpdateChain
        // return kChainFinished.
        mUpdateResult &= static_cast<uint8_t>(~kUpdateAlive);
        return;
    }
    const auto& def = pData->mDef;
    if (def.mFrameTargetRequired)
    {
        DataPlaySpeed speed;
        if (EntityManager* entities = BookEntityManager(mEntity))
        {
            if (const void* address = entities->GetComponent(mEntity, ComponentManager::DataPlaySpeed, nullptr))
                speed = LoadComponentValue<DataPlaySpeed>(address);
        }
        VEL_CHECK(speed.mTargetFrame > 0.0f, "speed.mTargetFrame > 0", nullptr, "Frame target for anim %s is %f",
                  pData->mName.c_str(), static_cast<double>(speed.mTargetFrame));
    }
    // Moving from 3.2 to 3.9 stays on frame 3 and raises nothing; reaching 4.1 changes to frame 4
    // and raises the flag.
    const int32_t whole = WholeFrameOf(mFramePosition, *pData);
    if (whole != mFrame)
    {
        mFrameChanged = true;
        mFrame = whole;
    }

    // True while the book runs in the record's own direction, the first leg of a ping-pong, and
    // false on the way back. Comparing the two flags makes this hold for records that play
    // backwards as well.
    const bool outward = mPlayBackwards == def.mPlayBackwards;
    if (mTimeRemaining < 0.0f)
    {
        // Time has run out. A ping-pong turns at the end of its first leg even without a loop; at
        // the end of the return leg it turns again only while looping. A book that matches neither
        // branch goes on to the finish test below.
        if (def.mPingPong && (outward || (def.mLoop && !mStopLooping)))
        {
            // Flipped before the replay, which picks its starting frame from this flag.
            mPlayBackwards = !mPlayBackwards;
            Replay(true);
            mUpdateResult |= kUpdateLooped;
        }
        else if (def.mLoop && !mStopLooping)
        {
            Replay(true);
            mUpdateResult |= kUpdateLooped;
        }
    }
    // A book that holds its last frame skips the position rules; the clamp in WholeFrameOf keeps
    // the end frame showing however far the position runs.
    if (!def.mHoldLastFrame)
    {
        const float start = static_cast<float>(def.mStartFrame);
        // The last frame gets its full length: with frames 0 to 9, playing forwards at 9.5 still
        // shows frame 9, and the range is left at 10. Playing backwards, it is left below 0.
        const float pastEnd = static_cast<float>(def.mEndFrame) + 1.0f;
        const bool pastRange = mPlayBackwards ? mFramePosition < start : mFramePosition >= pastEnd;
        if (def.mPingPong && (outward || IsLooping()))
        {
            // A ping-pong does not wait for that extra frame: with frames 0 to 9 it turns at 9.2,
            // where a plain loop goes on until 10.
            if (mFramePosition > static_cast<float>(def.mEndFrame) || mFramePosition < start)
            {
                mPlayBackwards = !mPlayBackwards;
                Replay(false);
                mUpdateResult |= kUpdateLooped;
            }
        }
        else if (IsLooping())
        {
            if (pastRange)
            {
                Replay(false);
                mUpdateResult |= kUpdateLooped;
            }
        }
        else if (pastRange)
        {
            // No loop and no return leg is left, so leaving the range ends the book.
            Stop(this, false, false);
        }
    }
    // Asked after the end rules, so a book that has just begun again is judged by its new state.
    if (IsFinished())
    {
        Stop(this, false, false);
        mUpdateResult &= static_cast<uint8_t>(~kUpdateAlive);
    }
    else
    {
        mUpdateResult |= kUpdateAlive;
    }
    // Comes last because a replay above may have changed mFrame.
    if (mMovie)
        mMovie->SetFrame(GetFrameIndex());
}

int32_t BookAnimation::UpdateChain(float dt)
{
    // The child's chain runs first, so a finished child is replaced before this book's own events
    // fire.
    if (pChildAnimation != nullptr && pChildAnimation->UpdateChain(dt) == kChainFinished)
        ReplaceFinishedChild();
    // The events of a frame fire once, in the step that reaches it.
    if ((mUpdateResult & kUpdateUpdated) != 0 && mFrameChanged)
    {
        // Cleared before the events run, so a frame change made while they are processed stays
        // marked for the next step.
        mFrameChanged = false;
        if (pData != nullptr)
        {
            for (const SlideData& entry : pData->mDef.mSlides)
            {
                // Only the first entry for the frame fires. Frames passed over within one step
                // fire nothing: going from 3 to 6 processes the entry of 6 alone.
                if (entry.mFrame == mFrame)
                {
                    ProcessSlideEvents(entry, nullptr, false);
                    break;
                }
            }
        }
    }
    const bool alive = (mUpdateResult & kUpdateAlive) != 0;
    VEL_CHECK(!alive || pData == nullptr || mFrame <= pData->mDef.mEndFrame || !IsFinished(),
              "IsNotSet( mUpdateResult, UpdateFlags::Alive ) || mFrame <= pData->mDef.mEndFrame || !IsFinished()",
              nullptr);
    return alive ? 0 : kChainFinished;
}

void BookAnimation::CopyFrame(const Animation* other)
{
    if (other == nullptr)
        return;
    VEL_CHECK(other->mEntity.mManager == mEntity.mManager, "anim->mEntity.mManager == mEntity.mManager", nullptr,
              "Entity manager mismatch: %s %s", GetName(), other->GetName());
    // Taken even without a record, but then there is no range to turn it into a whole frame, so
    // mFrame stays.
    mFramePosition = other->mFramePosition;
    if (pData == nullptr)
        return;
    if (EntityManager* entities = BookEntityManager(mEntity))
    {
        // The range is this book's own. A position of 12.4 copied into a book of frames 0 to 9 is
        // stored as 12.4 and shown as frame 9.
        const AnimFrame value{pData->mDef.mStartFrame, pData->mDef.mEndFrame, mFramePosition};
        // The component can be missing, since Init adds none for a record without a frame range.
        if (entities->HasComponent(mEntity, ComponentManager::AnimFrame))
            entities->SetComponent(mEntity, ComponentManager::AnimFrame, &value);
        else
            entities->AddComponent(mEntity, ComponentManager::AnimFrame, &value);
    }
    const int32_t whole = WholeFrameOf(mFramePosition, *pData);
    if (whole != mFrame)
    {
        mFrame = whole;
        mFrameChanged = true;
    }
}

int32_t BookAnimation::GetAngleIndex() const
{
    if (pData == nullptr)
        return 0;
    float angle = mBody.GetAngle();
    // The owner's share includes its transition value, so the chosen angle follows an owner that
    // is still turning.
    if (pData->mDef.mAngleFromOwner == OwnerInheritMode::Maintain && mOwnerBody != nullptr)
        angle += mOwnerBody->GetAngle() + mOwnerBody->GetAngleTransitionValue();
    return pData->GetAngleIndex(angle);
}

int32_t BookAnimation::GetFrameIndex() const
{
    const int32_t frames = pData != nullptr ? pData->mDef.mNumFrames : 0;
    // Angles lie one after another, each with its full set of frames: with 10 frames per angle,
    // angle index 3 and frame 4 give 34. Without a record this is mFrame alone.
    return GetAngleIndex() * frames + mFrame;
}

// A record whose frames were never built (one made in code) has no frame to show: the empty handle,
// which the draw preparation reports, rather than a report for every lookup.
TextureHandle BookAnimation::GetFrameTexture(int32_t atlasFrameIndex) const
{
    if (pData == nullptr || pData->mFramesCache.empty())
        return TextureHandle();
    return pData->GetFrameTexture(atlasFrameIndex);
}

bool BookAnimation::HasFrames() const
{
    // Tells a missing texture that is an error from one that is expected: PrepareDraw and
    // GetLocalBounds report only when this is true.
    return mMovie != nullptr || (pData != nullptr && !pData->mFramesCache.empty());
}

TextureHandle BookAnimation::GetTexture() const
{
    if (mMovie && !mMovie->mHandles.empty())
        return mMovie->mHandles.front();
    // Stays on the start frame whatever the book shows now; GetBaseTexture is the one that follows
    // the angle and frame.
    return pData != nullptr ? GetFrameTexture(pData->mDef.mStartFrame) : mTexture;
}

TextureHandle BookAnimation::GetBaseTexture() const
{
    if (mMovie && !mMovie->mHandles.empty())
        return mMovie->mHandles.front();
    if (pData == nullptr)
        return mTexture;
    return GetFrameTexture(pData->GetAngleFrameIndex(GetAngleIndex(), mFrame));
}

void BookAnimation::ReloadTexture()
{
    if (pData == nullptr)
        return;
    const auto& def = pData->mDef;
    // A quarter of one angle's width, so that no angle index is stepped over: 8 angles give about
    // 0.196 radians, or some four samples for each. The lower limit of 1 keeps an angle count of 0
    // from dividing by zero.
    const float step = kBookTwoPi / static_cast<float>(std::max(def.mNumAngles, 1)) / 4.0f;
    for (float angle = 0.0f; angle < kBookTwoPi; angle += step)
    {
        mBody.SetAngle(angle);
        // The handle is dropped, because the lookup itself is what is wanted. GetBaseTexture reads
        // mFrame and the body angle, which is why the loops drive those members directly.
        for (mFrame = def.mStartFrame; mFrame <= def.mEndFrame; ++mFrame)
            static_cast<void>(GetBaseTexture());
    }
}

void BookAnimation::Restart()
{
    Animation::Restart();
    // The base restart has run by now; only the return to the first frame depends on the record.
    if (pData == nullptr || !pData->mDef.mAllowRestart)
        return;
    JumpToFrame(pData->mDef.mStartFrame);
    const World* world = World::Instance();
    mStartUpdate = world != nullptr ? world->mFrameCount : 0;
    EntityManager* entities = BookEntityManager(mEntity);
    // The duration is set to its own current value, and only where the entity already has one, so
    // a book paged by speed is left without.
    if (entities != nullptr && entities->HasComponent(mEntity, ComponentManager::Duration))
        SetDuration(GetDuration());
}

float BookAnimation::GetFacingAngle() const
{
    const int32_t angles = pData != nullptr ? std::max(pData->mDef.mNumAngles, 1) : 1;
    // The body's angle snapped to the angle being drawn: with 8 angles, index 3 gives 2.36
    // radians, whatever the exact body angle within that step.
    return kBookTwoPi / static_cast<float>(angles) * static_cast<float>(GetAngleIndex());
}

void BookAnimation::Cleanup(bool disposing)
{
    mMovie.reset();
    mTexture = TextureHandle();
    // Dropped together with the handle, so nothing reads the data of a texture this book has let
    // go.
    mTextureData = nullptr;
    Animation::Cleanup(disposing);
}

Vector2 BookAnimation::GetTipLocation() const
{
    // A book without a record but with a child only carries the child, so the tip is the child's.
    // The call repeats down the chain until a link has a record or no child.
    if (pData != nullptr || pChildAnimation == nullptr)
        return GetLocation();
    return pChildAnimation->GetTipLocation();
}

Vector2 BookAnimation::GetPointLocation(HashGuid pointName) const
{
    // A book has no named points, so the name is ignored and its own location is the answer.
    return GetLocation();
}

float BookAnimation::GetTimeRemaining() const
{
    DataPlaySpeed speed;
    float multiplier = 1.0f;
    if (EntityManager* entities = BookEntityManager(mEntity))
    {
        if (const void* address = entities->GetComponent(mEntity, ComponentManager::DataPlaySpeed, nullptr))
            speed = LoadComponentValue<DataPlaySpeed>(address);
        if (const void* address = entities->GetComponent(mEntity, ComponentManager::PlaySpeedMultiplier, nullptr))
            multiplier = LoadComponentValue<PlaySpeedMultiplier>(address);
    }
    const int32_t end = pData != nullptr ? pData->mDef.mEndFrame : mFrame;
    // With end frame 29, current frame 9, speed 30 and multiplier 2, this is 20 / 60, a third of a
    // second. Without a record the end is the current frame, so no frames are left.
    return static_cast<float>(end - mFrame) / (speed.mPlaySpeed * multiplier);
}

void BookAnimation::PrepareDraw()
{
    // Counts one preparation, which ConsumePrepared in Draw or SubmitDrawable takes back. The
    // counter is atomic, so the count holds across threads.
    mPrepped.fetch_add(1, std::memory_order_acq_rel);
    const float z = GetZLocation();
    const Vector2 axes = GetDrawScaleVector();
    const float drawScale = GetDrawScale();
    VEL_CHECK(!std::isnan(drawScale), "!isnan(drawScale)", nullptr);
    Vector2 at;
    // Screen space bypasses GetDrawLocation, so the draw offset and the shift are added by hand;
    // mOffset joins them only when there is no owner.
    if (mScreenSpace)
        at = mDrawOffset + (mOwner == nullptr ? mOffset : Vector2()) + GetLocation() +
             Vector2(GetShiftOffsetX(), GetShiftOffsetY());
    else
        at = GetDrawLocation(GetLocation(), 1.0f);
    const float rotation = GetDrawRotation();
    const TextureHandle texture = GetBaseTexture();
    VEL_CHECK(!HasFrames() || (texture.IsValid() && texture.GetTexture() != nullptr),
              "drawTexture.IsValid() && drawTexture.GetTexture() != nullptr", nullptr, "null texture for %s",
              GetName());
    // Kept for GetDrawRect, which measures by the texture last prepared.
    mLastDrawTexture = texture;
    // Set again although Update did so, because the index also depends on the body angle, which
    // can change in between.
    if (mMovie)
        mMovie->SetFrame(GetFrameIndex());
    // Leaves the record's index in mDrawable. The record is first reset to the default, so a field
    // not set below holds no leftover from earlier use.
    Drawable* drawable = DrawManager::AllocDrawable(mDrawable);
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mTexture = texture;
    drawable->mPosition = Vector4{at.x, at.y, z, 0.0f};
    drawable->mScale = Vector2(axes.x * drawScale, axes.y * drawScale);
    FillSpriteDrawRecord(*this, *drawable, rotation);
    // Things in screen space do not shift against the camera, so they take the neutral factor.
    drawable->mParallax = mScreenSpace ? 1.0f : GetParallax();
    drawable->mDrawableExtIndex = mDrawableExtIndex;
    ApplySpriteFlash(*this, *drawable);
    if (pChildAnimation != nullptr)
        pChildAnimation->PrepareDraw();
}

void BookAnimation::Draw(float depth)
{
    ConsumePrepared();
    mDrawDepth = depth;
    // An index of 0 means no record is waiting. A book without a movie passes null here and takes
    // the same path.
    if (mDrawable != 0)
        DrawManager::SubmitMovieDrawable(mDrawable, depth, mMovie.get());
    // Forgotten once submitted, so a second Draw without a new preparation submits nothing.
    mDrawable = 0;
    if (pChildAnimation != nullptr)
        pChildAnimation->Draw(depth);
}

void BookAnimation::SubmitDrawable(uint32_t index)
{
    ConsumePrepared();
    if (index != 0)
        DrawManager::SubmitMovieDrawable(index, 0.0f, mMovie.get());
    // The index may belong to another record than the waiting one; mDrawable is cleared only on a
    // match, so a waiting record is not lost.
    if (index == mDrawable)
        mDrawable = 0;
}

Rectangle BookAnimation::GetDrawRect() const
{
    // An owned book reports its owner's rectangle, whatever its own texture measures.
    if (mOwner != nullptr)
        return mOwner->GetDrawRect();
    const Vector2 location = GetLocation();
    // Needs an earlier PrepareDraw; until then the result is one pixel at the location. Location
    // and origin are truncated separately: 100.2 and 16.9 give 100 - 16 = 84, not 83.
    if (mLastDrawTexture.IsValid())
        return Rectangle(TruncateToInt32(location.x) - TruncateToInt32(mOrigin.x),
                         TruncateToInt32(location.y) - TruncateToInt32(mOrigin.y), mLastDrawTexture.GetWidth(),
                         mLastDrawTexture.GetHeight());
    return Rectangle(TruncateToInt32(mLocation.x), TruncateToInt32(mLocation.y), 1, 1);
}

// The movie's pixels are scaled by its own factor; without a movie, or with a factor of 0 (which
// would divide by zero), the frame counts at its own size.
float BookAnimation::GetMovieScale() const
{
    return mMovie && mMovie->mScale != 0.0f ? mMovie->mScale : 1.0f;
}

Rectangle BookAnimation::GetLocalBounds(Vector2 location, float zLocation, float scale) const
{
    Vector2 at = GetDrawLocation(location, scale);
    // Screen y grows downwards, so height is subtracted: a height of 10 at scale 1 raises the
    // rectangle by 8.66.
    at.y -= zLocation * kBookHeightToScreen * scale;
    const TextureData* data = GetTextureData();
    if (data == nullptr)
    {
        // A record whose frames were never built (one made in code) measures as nothing, silently.
        // It is empty at the location, not at the world's origin, so it never counts as on screen there.
        VEL_CHECK(!HasFrames(), "false", nullptr, "Invalid texture for animation %s", GetName());
        return Rectangle(TruncateToInt32(location.x), TruncateToInt32(location.y), 0, 0);
    }
    const float drawScale = GetDrawScale();
    const Vector2 axes = GetDrawScaleVector();
    float sx = axes.x * drawScale;
    float sy = axes.y * drawScale;
    const TextureAtlasEntry& entry = data->mAtlasEntry;
    Rectangle bounds;
    if (entry.mNameSuffix == AtlasNameSuffix::Bink)
    {
        // Movie frames are measured by the visible part of their atlas entry, with the origin
        // converted to match; other textures use the source size.
        const Rectangle visible = entry.Clip(nullptr);
        const Vector2 origin = entry.ToAtlasSpace(mOrigin, GetSpriteEffects(), visible);
        const float bodyScale = mBody.GetScale() * GetMovieScale();
        // The body scale and the movie's own scale are divided out. A body scale of 0 would divide
        // by zero, so 1 takes its place.
        const float divisor = bodyScale != 0.0f ? bodyScale : 1.0f;
        sx *= entry.mScale.x / divisor;
        sy *= entry.mScale.y / divisor;
        bounds = Rectangle(TruncateToInt32(at.x - origin.x * sx), TruncateToInt32(at.y - origin.y * sy),
                           TruncateToInt32(static_cast<float>(visible.width) * sx),
                           TruncateToInt32(static_cast<float>(visible.height) * sy));
    }
    else
    {
        // With the draw location at x 200, an origin of 32, a scale of 2 and a width of 64, the
        // left edge is 200 - 64 = 136 and the width 128.
        bounds = Rectangle(TruncateToInt32(at.x - mOrigin.x * sx), TruncateToInt32(at.y - mOrigin.y * sy),
                           TruncateToInt32(static_cast<float>(entry.mSourceWidth) * sx),
                           TruncateToInt32(static_cast<float>(entry.mSourceHeight) * sy));
    }
    // Stretched before the rotation, while the rectangle is still upright. The qualified
    // GetDrawScale call uses the base version, even where a derived kind overrides it.
    const float skewScale = GetOwnerSkewScale();
    if (skewScale > 1.0f)
        bounds = GetScaledRectangleBounds(skewScale, GetOwnerSkewAngle(),
                                          -(mDrawOffset.y * Animation::GetDrawScale()), bounds);
    // Turned last and about the draw location, not the rectangle's centre, so the origin stays in
    // place.
    const float rotation = GetDrawRotation();
    if (rotation != 0.0f)
        bounds = RotatedRectangleBounds(bounds, at, rotation);
    return bounds;
}

}  // namespace vel
