/*
 * Plays a record's slides as a timed show. Init builds mSlideInfos with one entry per slide of the
 * record, so mFrame - 1 indexes both lists, and then begins the first slide. From then on Update
 * takes time off mSlideTimeLeft, and UpdateChain moves to another slide once that time is used up.
 * Both next and previous steps go through moveSlides, which decides about loops, turns, holding
 * and ending, and beginSlide then adds the new slide's time and runs its events. The end is
 * signalled through mHalted, which IsFinished reads. Restart and Cleanup both drop the slide list
 * through cleanupSlideInfos.
 */
#include "Code/Things/Animations/SlideAnimation.h"

#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/Random.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <algorithm>

namespace vel
{

namespace
{

// Slide lengths are whole frames at this rate, so 30 frames stay for 0.5 seconds whatever the real
// step length is.
constexpr float kSlideFramesPerSecond = 60.0f;
// A countdown this close to zero counts as over, so a rounding remainder such as 0.00005 does not
// hold a slide for one more step.
constexpr float kSlideTimeEpsilon = 0.0001f;
constexpr float kSlideTwoPi = 6.2831855f;
// A slide's rumble lasts one step at 60 a second; it is asked for again every step it is shown.
constexpr float kSlideRumbleSeconds = 0.01667f;

// Gives nullptr for an entity that is no longer alive, so each caller tests the result before it
// touches a component.
EntityManager* SlideEntityManager(Entity entity)
{
    return EntityManager::IsAlive(entity) ? EntityManager::ForEntity(entity) : nullptr;
}

// The entity's countdown starts again from its duration (runs at command playback).
void ResetSlideTimeRemaining(Entity entity)
{
    // The entity can die or lose a component between queueing and playback, so everything is
    // looked up and tested again here.
    EntityManager* entities = SlideEntityManager(entity);
    if (entities == nullptr)
        return;
    const void* duration = entities->GetComponent(entity, ComponentManager::Duration, nullptr);
    void* remaining = entities->GetComponent(entity, ComponentManager::TimeRemaining, nullptr);
    if (duration != nullptr && remaining != nullptr)
        StoreComponentValue<TimeRemaining>(remaining, LoadComponentValue<Duration>(duration));
}

// An entity that is gone or has no multiplier plays at normal speed, 1.
float SlidePlaySpeedMultiplier(Entity entity)
{
    float multiplier = 1.0f;
    if (EntityManager* entities = SlideEntityManager(entity))
    {
        if (const void* address = entities->GetComponent(entity, ComponentManager::PlaySpeedMultiplier, nullptr))
            multiplier = LoadComponentValue<PlaySpeedMultiplier>(address);
    }
    return multiplier;
}

}  // namespace

void SlideAnimation::Defaults()
{
    BookAnimation::Defaults();
    mSlideTimeLeft = 0.0f;
    mFrame = 1;
    mSlideInfos.clear();
}

// setupSlideIndex comes last because it begins the first slide and runs its events, which need the
// mute flag and the group already in place.
void SlideAnimation::Init(AnimationData* data, HashGuid group, Vector2 location, Thing* owner, bool muted,
                          Animation* spawner)
{
    BeginInit(data, location, owner);
    OpenMovie(data);
    mMuted = muted;
    mGroup = group;
    InitFromData(spawner, true);
    setupSlideIndex();
}

// Expects an empty list, since it appends: a second call without cleanupSlideInfos would leave two
// entries for each slide and break the match with the record.
void SlideAnimation::setupSlideIndex()
{
    VEL_CHECK(mSlideInfos.empty(), "mSlideInfos.empty()", nullptr,
              "call cleanupSlideInfos before calling setupSlideIndex");
    if (pData == nullptr)
        return;
    const auto& def = pData->mDef;
    // The frames are copied so that a random length drawn in beginSlide changes this show's entry
    // and leaves the record as it is.
    for (const SlideData& slide : def.mSlides)
        mSlideInfos.push_back(SlideInfo{slide.mDurationFrames, 0});
    VEL_CHECK(!mSlideInfos.empty(), "!mSlideInfos.empty()", nullptr, "no slides!");
    if (mSlideInfos.empty())
        return;
    if (def.mRandomStartFrame)
    {
        // The draw reaches one below the start frame because nextSlide adds one before it shows
        // anything: with a start frame of 1, a draw of 0 shows slide 1.
        mFrame = RandomIntRange(def.mStartFrame - 1, def.mEndFrame);
        nextSlide();
    }
    else if (mPlayBackwards)
    {
        // Starts one past the end so that the step back lands on it: with an end frame of 5,
        // mFrame goes to 6 and previousSlide shows 5. Going through the step also skips slides
        // without frames.
        mFrame = def.mEndFrame + 1;
        previousSlide();
    }
    else
    {
        mFrame = def.mStartFrame - 1;
        nextSlide();
    }
    if (EntityManager* entities = SlideEntityManager(mEntity))
    {
        // Taken after the first move, so the component holds the slide really begun and not the
        // position just outside the range.
        const SlideFrame frame{def.mStartFrame, def.mEndFrame, mFrame};
        entities->AddComponent(mEntity, ComponentManager::SlideFrame, &frame);
    }
}

void SlideAnimation::cleanupSlideInfos()
{
    // The sound channels are known only from mSlideInfos, so the fade has to come before the
    // clear. With a fade time of 0 no fade is asked for and the sounds are left alone.
    const float fade = pData != nullptr ? pData->mDef.mStopSoundOnFinishFade : 0.0f;
    if (fade > 0.0f)
    {
        for (const SlideInfo& info : mSlideInfos)
            AudioManager::FadeOutSound(static_cast<int32_t>(info.mSoundChannel), fade);
    }
    mSlideInfos.clear();
}

bool SlideAnimation::mayLoop() const
{
    return !mStopLooping && pData != nullptr && (pData->mDef.mLoop || pData->mDef.mLoopFramesOnly);
}

void SlideAnimation::queueDurationRestart()
{
    // An entity without a Duration has no countdown to restart, and nothing is queued for it.
    EntityManager* entities = SlideEntityManager(mEntity);
    if (entities != nullptr && entities->HasComponent(mEntity, ComponentManager::Duration))
        entities->mCommandBuffer.AddCallback(mEntity, &ResetSlideTimeRemaining);
}

void SlideAnimation::beginSlide()
{
    if (pData == nullptr || mFrame < 1 || mFrame > slideCount())
        return;
    const SlideData& slide = pData->mDef.mSlides[static_cast<size_t>(mFrame - 1)];
    SlideInfo& info = mSlideInfos[static_cast<size_t>(mFrame - 1)];
    // A minimum of 0 or less means that the slide has no random range and keeps its stored frames.
    if (slide.mRandomDurationFramesMin > 0)
        info.mDurationFrames = RandomIntRange(slide.mRandomDurationFramesMin, slide.mRandomDurationFramesMax);
    // Added and not assigned, so that the overshoot carries over: with -0.005 seconds left, a
    // slide of 6 frames (0.1 seconds) starts at 0.095 and the show keeps its overall pace.
    mSlideTimeLeft += static_cast<float>(info.mDurationFrames) / kSlideFramesPerSecond;
    // The event code gets the address of this entry's channel, which is where cleanupSlideInfos
    // later finds the sound to fade.
    ProcessSlideEvents(slide, &info.mSoundChannel, true);
}

void SlideAnimation::nextSlide()
{
    moveSlides(true);
}

void SlideAnimation::previousSlide()
{
    moveSlides(false);
}

// Steps over slides without frames, at most one pass over the list. A ping-pong turn lands on the
// slide before the end one and goes on skipping in the new direction, so the end slide is never
// shown twice. A show that ends going backwards begins its first slide once more; one that ends
// going forwards begins nothing.
void SlideAnimation::moveSlides(bool forwards)
{
    const auto& def = pData->mDef;
    // The bound matters when every slide has 0 frames: the loop then gives up after one pass, with
    // no slide begun, and does not run forever.
    for (int32_t step = 0; step < slideCount(); ++step)
    {
        bool endedBackwards = false;
        if (forwards)
        {
            ++mFrame;
            if (mFrame > slideCount())
            {
                // While the direction still equals the record's, the first leg is running and one
                // turn is granted even without looping; later turns need mayLoop. Four slides
                // without a loop therefore show 1 2 3 4 3 2 1 and end.
                if (def.mPingPong && (mPlayBackwards == def.mPlayBackwards || mayLoop()))
                {
                    // A loop of the frames only brings the slides round again and leaves the
                    // entity's countdown running.
                    if (!def.mLoopFramesOnly)
                        queueDurationRestart();
                    // The member keeps the new direction for later steps, while the local flag
                    // turns the rest of this pass.
                    mPlayBackwards = !mPlayBackwards;
                    forwards = false;
                    mFrame = def.mEndFrame - 1;
                }
                else if (mayLoop())
                {
                    if (!def.mLoopFramesOnly)
                        queueDurationRestart();
                    mFrame = def.mStartFrame;
                }
                else if (def.mHoldLastFrame)
                {
                    // The show is not halted here, so the held slide reaches beginSlide below, and
                    // its time and events start again each time it runs out.
                    mFrame = def.mEndFrame;
                }
                else
                {
                    onSlidesEnded();
                }
            }
        }
        else
        {
            --mFrame;
            if (mFrame < 1)
            {
                if (def.mPingPong && (mPlayBackwards == def.mPlayBackwards || mayLoop()))
                {
                    queueDurationRestart();
                    mPlayBackwards = !mPlayBackwards;
                    forwards = true;
                    mFrame = def.mStartFrame + 1;
                }
                else if (mayLoop())
                {
                    queueDurationRestart();
                    mFrame = def.mEndFrame;
                }
                else if (def.mHoldLastFrame)
                {
                    mFrame = def.mStartFrame;
                }
                else
                {
                    onSlidesEnded();
                    endedBackwards = true;
                }
            }
        }
        VEL_CHECK(mFrame > 0 && mFrame <= slideCount(), "mFrame > 0 && mFrame <= (int)pData->mDef.mSlides.size()",
                  nullptr);
        // A record whose frame range does not match its slides must not index past them.
        clampSlideIndex();
        if (mHalted)
        {
            if (endedBackwards)
                beginSlide();
            return;
        }
        // Tests the frames stored so far; a random length is drawn only afterwards, in beginSlide.
        if (mSlideInfos[static_cast<size_t>(mFrame - 1)].mDurationFrames != 0)
        {
            beginSlide();
            return;
        }
    }
}

void SlideAnimation::stepSlide()
{
    if (mPlayBackwards)
        previousSlide();
    else
        nextSlide();
}

bool SlideAnimation::isSlideTimeUp() const
{
    VEL_CHECK(mFrame > 0, "mFrame > 0", nullptr);
    return mSlideTimeLeft < kSlideTimeEpsilon;
}

void SlideAnimation::onSlidesEnded()
{
    // IsFinished is true from here on, so an UpdateChain whose step ends the slides also stops the
    // show in the same call.
    mHalted = true;
    clampSlideIndex();
    // A record that takes input away from the owner has to give it back when the slides end, or
    // the unit would stay without control.
    if (pData != nullptr && pData->mDef.mDisableOwnerInput)
    {
        if (Unit* unit = GetOwnerUnit())
            unit->EnableInput();
    }
}

void SlideAnimation::clampSlideIndex()
{
    // The upper bound is at least 1, so an empty list gives frame 1 and not 0. Callers that index
    // mSlideInfos still need it to be filled.
    mFrame = std::min(std::max(mFrame, 1), std::max(slideCount(), 1));
}

void SlideAnimation::Update(float dt)
{
    if (pChildAnimation != nullptr)
        pChildAnimation->Update(dt);
    // Returns before the updated flag is set and before any time is taken off.
    if (CheckOwnerConditions())
        return;
    if (EntityManager* entities = SlideEntityManager(mEntity))
    {
        // An entity with its own ModifiedTime runs on that and the passed dt is dropped. The play
        // speed multiplier still applies on top: at 2, a slide of 60 frames is over in half a
        // second.
        if (const void* address = entities->GetComponent(mEntity, ComponentManager::ModifiedTime, nullptr))
            dt = LoadComponentValue<ModifiedTime>(address);
    }
    mUpdateResult |= kUpdateUpdated;
    if (!MadeThisWorldStep())
        mSlideTimeLeft -= dt * SlidePlaySpeedMultiplier(mEntity);
    if (pData != nullptr && mFraction >= 1.0f && pData->mDef.mLoop && pData->mDef.mLoopFramesOnly)
        queueDurationRestart();
    mBody.SetTransitionProgress(mFraction);
    if (IsFinished())
    {
        Stop(this, false, false);
        // UpdateChain turns the cleared alive bit into kChainFinished.
        mUpdateResult &= static_cast<uint8_t>(~kUpdateAlive);
    }
    else
    {
        mUpdateResult |= kUpdateAlive;
    }
}

// Works on the flags and the countdown left by Update, so it has to run after it. The child goes
// first, so that a finished one is replaced before this animation's own state is looked at.
int32_t SlideAnimation::UpdateChain(float dt)
{
    if (pChildAnimation != nullptr && pChildAnimation->UpdateChain(dt) == kChainFinished)
        ReplaceFinishedChild();
    if ((mUpdateResult & kUpdateUpdated) != 0 && pData != nullptr && mFrame >= 1 && mFrame <= slideCount())
    {
        const SlideData& slide = pData->mDef.mSlides[static_cast<size_t>(mFrame - 1)];
        Player* player = PlayerManager::Instance().GetFirstPlayer();
        // A slide's mRumble drives both sides with equal strength and takes precedence; the
        // separate left and right values count only when it is not above 0.
        if (player != nullptr && slide.mRumble > 0.0f)
            player->TryRumble(slide.mRumble, slide.mRumble, kSlideRumbleSeconds);
        else if (player != nullptr && (slide.mLeftRumble > 0.0f || slide.mRightRumble > 0.0f))
            player->TryRumble(slide.mLeftRumble, slide.mRightRumble, kSlideRumbleSeconds);
        // Moves once per call even when the time is far below zero; the debt shortens the
        // following slides until the show has caught up.
        if (isSlideTimeUp())
            stepSlide();
    }
    // Tested again although Update did so, because stepSlide may just have ended the show.
    if (IsFinished())
    {
        Stop(this, false, false);
        mUpdateResult &= static_cast<uint8_t>(~kUpdateAlive);
        OnFinished();
    }
    return (mUpdateResult & kUpdateAlive) != 0 ? 0 : kChainFinished;
}

// A world step runs the entity systems, which drive every other animation clock, before the things
// and their animations: a show made during the step counts its first slide from the next step, as
// a book made then shows its first frame for a whole step. Only the world's layers step with the
// world's update number; the others count from their first update.
bool SlideAnimation::MadeThisWorldStep() const
{
    const World* world = World::Instance();
    return world != nullptr && mEntity.mManager == static_cast<uint32_t>(ManagerId::World) &&
           world->mFrameCount == mStartUpdate;
}

bool SlideAnimation::IsFinished() const
{
    return mStopped || mHalted;
}

void SlideAnimation::CopyFrame(const Animation* other)
{
    // All bits of kType must be set in the other's type, so a kind built on the slide animation
    // passes as well.
    if (other == nullptr || (other->GetType() & kType) != kType)
        return;
    mFrame = other->mFrame;
    VEL_CHECK(other->mEntity.mManager == mEntity.mManager, "anim->mEntity.mManager == mEntity.mManager", nullptr,
              "Entity manager mismatch: %s %s", GetName(), other->GetName());
    // The other show may have more slides: frame 7 copied into a show of 5 becomes 5. The
    // countdown is not copied and runs on.
    clampSlideIndex();
}

void SlideAnimation::Restart()
{
    BookAnimation::Restart();
    if (pData == nullptr || !pData->mDef.mAllowRestart)
        return;
    // A ping-pong turn may have flipped the direction, so the record's own is put back before the
    // slides are set up.
    mPlayBackwards = pData->mDef.mPlayBackwards;
    cleanupSlideInfos();
    // Must be zero before setupSlideIndex, because beginSlide adds to it and would lengthen or
    // shorten the first slide by what was left.
    mSlideTimeLeft = 0.0f;
    setupSlideIndex();
}

TextureHandle SlideAnimation::GetBaseTexture() const
{
    // An open movie with textures takes precedence over the slide's own picture.
    if (mMovie && !mMovie->mHandles.empty())
        return mMovie->mHandles.front();
    if (pData == nullptr || mFrame < 1 || mFrame > static_cast<int32_t>(pData->mDef.mSlides.size()))
        return TextureHandle();
    // A slide with its own file is looked up directly by its 0-based index. Other slides go
    // through the angle lookup, which takes the 1-based frame.
    if (!pData->mDef.mSlides[static_cast<size_t>(mFrame - 1)].mFilePath.empty())
        return GetFrameTexture(mFrame - 1);
    return GetFrameTexture(pData->GetAngleFrameIndex(GetAngleIndex(), mFrame));
}

float SlideAnimation::GetDrawScale() const
{
    const float scale = BookAnimation::GetDrawScale();
    if (pData == nullptr || mFrame < 1 || mFrame > static_cast<int32_t>(pData->mDef.mSlides.size()))
        return scale;
    return scale * pData->mDef.mSlides[static_cast<size_t>(mFrame - 1)].mScale;
}

void SlideAnimation::ReloadTexture()
{
    if (pData == nullptr)
        return;
    // Samples four times per drawn angle, so that rounding cannot miss one: 8 angles give steps of
    // about 0.196 radians. The lower bound of 1 keeps a record with 0 angles from dividing by
    // zero.
    const float step = kSlideTwoPi / static_cast<float>(std::max(pData->mDef.mNumAngles, 1)) * 0.25f;
    for (float angle = 0.0f; angle < kSlideTwoPi; angle += step)
    {
        mBody.SetAngle(angle);
        for (mFrame = pData->mDef.mStartFrame; mFrame <= slideCount(); ++mFrame)
        {
            // The texture is asked for only so that it is fetched, and the result is dropped.
            // Slides with 0 frames are skipped, as the show passes over them.
            if (mSlideInfos[static_cast<size_t>(mFrame - 1)].mDurationFrames != 0)
                static_cast<void>(GetBaseTexture());
        }
    }
}

void SlideAnimation::Cleanup(bool disposing)
{
    // Runs before the book's cleanup because it still needs the fade time from pData.
    cleanupSlideInfos();
    BookAnimation::Cleanup(disposing);
}

float SlideAnimation::GetTimeRemaining() const
{
    float remaining = mSlideTimeLeft;
    if (pData == nullptr)
        return remaining;
    const float perSecond = kSlideFramesPerSecond * SlidePlaySpeedMultiplier(mEntity);
    const auto& slides = pData->mDef.mSlides;
    // Used as a 0-based index, the 1-based mFrame already points at the slide after the current
    // one: at frame 2 of 4 the loop adds slides 3 and 4.
    for (size_t i = static_cast<size_t>(std::max(mFrame, 0)); i < slides.size(); ++i)
        remaining += static_cast<float>(slides[i].mDurationFrames) / perSecond;
    return remaining;
}

}  // namespace vel
