/*
 * Starts speech lines on audio channels and chains them through their finished callbacks. The
 * three play methods differ in when they let a line through to StartLine, which swaps the current
 * channel, takes a reference and records the cue in mPlayingCues. OnLineFinished undoes that
 * bookkeeping, pulls the next line from mQueue and may end the component's life. mPaused gates
 * both StartLine and PlayNextQueued, so lines queued during a pause wait for Resume.
 */
#include "Code/Audio/SpeechComponent.h"

#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>

namespace vel
{

namespace
{
SpeechComponent sPlayerSpeechComponent(nullptr);
}  // namespace

// The address of a static object is a constant, so this pointer is set before any dynamic
// initialisation runs.
SpeechComponent* SpeechComponent::sPlayerSpeech = &sPlayerSpeechComponent;

SpeechComponent* SpeechComponent::Create(Thing* owner)
{
    return VEL_NEW(SpeechComponent, owner);
}

// mUseCount and mSpeaking stay as they are: lines still sounding report back later and drop their
// references then.
void SpeechComponent::Reset()
{
    mPlayingCues.clear();
    mQueue.clear();
    mCurrentChannelId = 0;
    mPaused = false;
}

int32_t SpeechComponent::StartLine(const SoundCue& cue, int32_t thingId, const Color& subtitleColor,
                                   const std::string& actor, bool subtitles, const FinishedCallbackList& callbacks)
{
    if (mPaused)
        return 0;
    if (mCurrentChannelId != 0)
    {
        AudioManager::StopSound(mCurrentChannelId, false);
        // Zeroed before the new start; the stopped line's cue stays in mPlayingCues until its own
        // callback removes it.
        mCurrentChannelId = 0;
    }
    FinishedCallbackList lineCallbacks;
    lineCallbacks.reserve(callbacks.size() + 1);
    // The callback captures this, so the reference counted below must last until it has run.
    lineCallbacks.emplace_back([this](const SoundCue& finished) { OnLineFinished(finished); });
    lineCallbacks.insert(lineCallbacks.end(), callbacks.begin(), callbacks.end());
    VEL_LOG(kLogInfo, "Playing Now :%s", cue.mName.c_str());
    World* world = World::Instance();
    Thing* speaker = thingId != -1 && world != nullptr ? world->GetThing(thingId) : nullptr;
    // PlayOn may rewrite the cue it is called on, so it gets a copy and mPlayingCues keeps the
    // caller's cue.
    SoundCue line = cue;
    mCurrentChannelId = line.PlayOn(speaker, &lineCallbacks, subtitles, subtitleColor, HashGuid::InternString(actor));
    if (mCurrentChannelId != 0)
    {
        ++mUseCount;
        mSpeaking = true;
        mPlayingCues.push_back(cue);
    }
    return mCurrentChannelId;
}

int32_t SpeechComponent::PlayQueued(const SoundCue& cue, bool subtitles, int32_t thingId, const Color& subtitleColor,
                                    const std::string& actor)
{
    // mPlayingCues, not the channel id, decides whether something plays: an interrupted line
    // counts until its callback arrives.
    if (mPlayingCues.empty() && !mPaused)
        return StartLine(cue, thingId, subtitleColor, actor, subtitles, {});
    mQueue.push_back(QueuedSpeechLine{cue, thingId, subtitleColor, actor});
    return 0;
}

int32_t SpeechComponent::PlayIfIdle(const SoundCue& cue, int32_t thingId, bool subtitles,
                                    FinishedCallbackList callbacks, const Color& subtitleColor,
                                    const std::string& actor)
{
    // Written so that a cooldown that is not a number refuses as well.
    if (!mQueue.empty() || !mPlayingCues.empty() || mPaused || !(mCooldown <= 0.0f))
        return 0;
    return StartLine(cue, thingId, subtitleColor, actor, subtitles, callbacks);
}

int32_t SpeechComponent::PlayInterrupting(const SoundCue& cue, int32_t thingId, const Color& subtitleColor,
                                          bool subtitles, const std::string& actor)
{
    if (!subtitles)
        SubtitleDisplay::HideLyrics();
    if (mPaused)
        return 0;
    mQueue.clear();
    return StartLine(cue, thingId, subtitleColor, actor, subtitles, {});
}

void SpeechComponent::PlayNextQueued()
{
    if (mPaused)
        return;
    // A line that fails to start is dropped and the next is tried, so one bad cue does not block
    // the queue.
    while (!mQueue.empty())
    {
        const QueuedSpeechLine line = std::move(mQueue.front());
        mQueue.pop_front();
        if (StartLine(line.mCue, line.mThingId, line.mSubtitleColor, line.mActor, true, {}) > 0)
            return;
    }
}

void SpeechComponent::OnLineFinished(const SoundCue& cue)
{
    VEL_CHECK(sPlayerSpeech != nullptr, "sPlayerSpeech != nullptr", nullptr);
    // Example: line A on channel 5 is cut off by B on channel 6. A's callback then finds channel 6
    // with B's name and leaves the id at 6.
    const AudioChannel* current = AudioManager::FindChannel(mCurrentChannelId);
    // A newer line that interrupted this one keeps its id.
    if (current == nullptr || current->mCue.mName == cue.mName)
        mCurrentChannelId = 0;
    if (const auto found = std::find(mPlayingCues.begin(), mPlayingCues.end(), cue); found != mPlayingCues.end())
        mPlayingCues.erase(found);
    PlayNextQueued();
    mSpeaking = false;
    if (this == sPlayerSpeech)
    {
        mCooldown = kPlayerCooldownSeconds;
        return;
    }
    // Drops the reference that StartLine took for this line.
    DecrementUseCount();
    // May delete this component: nothing may follow.
    Release();
}

void SpeechComponent::Pause()
{
    if (mPaused)
        return;
    mPaused = true;
    if (mCurrentChannelId != 0)
        AudioManager::PauseSound(mCurrentChannelId);
}

void SpeechComponent::Resume()
{
    if (!mPaused)
        return;
    // Must come before PlayNextQueued, which does nothing while mPaused is set.
    mPaused = false;
    if (mCurrentChannelId != 0)
        AudioManager::ResumeSound(mCurrentChannelId);
    else
        PlayNextQueued();
}

void SpeechComponent::FadeOut(float duration)
{
    if (mCurrentChannelId != 0)
        AudioManager::FadeOutSound(mCurrentChannelId, duration);
}

void SpeechComponent::Release()
{
    if (mUseCount > 0 || mSpeaking)
        return;
    // The player speech is static storage and never goes.
    if (this == sPlayerSpeech)
        return;
    SpeechComponent* self = this;
    VEL_DELETE(self);
}

void SpeechComponent::ClearForShutdown()
{
    mSpeaking = false;
    // The owner's later decrement makes this -1, which still passes the "> 0" test in Release.
    mUseCount = 0;
}

void SpeechComponent::CleanUpPlayerSpeech()
{
    if (sPlayerSpeech == nullptr)
        return;
    // Swapping with an empty temporary frees the buffer at once, where clear() may keep the
    // capacity.
    std::vector<SoundCue>().swap(sPlayerSpeech->mPlayingCues);
    std::deque<QueuedSpeechLine>().swap(sPlayerSpeech->mQueue);
}

}  // namespace vel
