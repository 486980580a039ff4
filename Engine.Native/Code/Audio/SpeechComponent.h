#pragma once
// SpeechComponent: a thing's voice, playing voice-over lines one at a time. Per request a line
// waits in a queue (PlayQueued), is dropped while the speaker is busy (PlayIfIdle) or cuts off the
// line that speaks (PlayInterrupting). Every line started carries OnLineFinished as its first
// finished callback, which starts the next queued line.
//
// References: mUseCount is 1 for the owner plus 1 for every line started and not yet finished.
// The owner drops its reference with DecrementUseCount and then calls Release, which deletes the
// component (through the tagged allocator that Create used) once no reference remains and no line
// is speaking; a line still playing keeps it alive, and the Release after that line's finished
// callback deletes it. The player speech (sPlayerSpeech) has no owner and is never deleted: instead
// of dropping a reference, each of its finished lines starts a 0.25 s cooldown.
//
// Main thread only: scripts, the owner's destruction and the audio update's callbacks run there.
#include "Code/Audio/SoundCue.h"
#include "Code/Helpers/Color.h"
#include "Code/Things/Components/ThingComponent.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vel
{

struct QueuedSpeechLine
{
    SoundCue mCue;
    int32_t mThingId = -1;  // -1: spoken without a thing (2D)
    Color mSubtitleColor;
    std::string mActor;
};

class SpeechComponent : public ThingComponent
{
public:
    // The pause a player line leaves before the next idle-only player line may speak.
    static constexpr float kPlayerCooldownSeconds = 0.25f;

    // A component owned by `owner` with one reference (the owner's).
    static SpeechComponent* Create(Thing* owner);

    explicit SpeechComponent(Thing* owner) : ThingComponent(owner) {}

    // Forgets the queue, the playing lines and the current id and unpauses; no channel is stopped.
    void Reset() override;
    ThingComponentType GetType() const override { return ThingComponentType::Speech; }
    void OnOwnerEvent() override {}

    // Speaks now when nothing plays and speech is not paused; otherwise queues the line (which is
    // then spoken with subtitles) and answers 0.
    int32_t PlayQueued(const SoundCue& cue, bool subtitles, int32_t thingId, const Color& subtitleColor,
                       const std::string& actor);
    // Speaks only when idle: nothing queued or playing, not paused, no cooldown left; else 0.
    int32_t PlayIfIdle(const SoundCue& cue, int32_t thingId, bool subtitles, FinishedCallbackList callbacks,
                       const Color& subtitleColor, const std::string& actor);
    // Empties the queue and replaces the current line (which fades out); 0 while paused. Without
    // subtitles the lyric lines on screen are hidden, paused or not.
    int32_t PlayInterrupting(const SoundCue& cue, int32_t thingId, const Color& subtitleColor, bool subtitles,
                             const std::string& actor);
    void Pause();
    // Continues the current line, or starts the queue when there is none.
    void Resume();
    // Fades the current line out; the queue stays and goes on once the line has finished.
    void FadeOut(float duration);
    void UpdateCooldown(float dt) { mCooldown -= dt; }
    // The new use count.
    int32_t DecrementUseCount() { return --mUseCount; }
    // Deletes the component when no reference remains and no line is speaking; else nothing.
    void Release();
    // At audio clean-up: the lines will never report finishing, so the owner's release must delete.
    void ClearForShutdown();
    // Empties the player speech's queue and playing list and frees their storage.
    static void CleanUpPlayerSpeech();

    int32_t GetUseCount() const { return mUseCount; }

    static SpeechComponent* sPlayerSpeech;

    bool mPaused = false;
    float mCooldown = 0.0f;  // seconds; PlayIfIdle refuses while above 0
    bool mSpeaking = false;
    int32_t mUseCount = 1;
    int32_t mCurrentChannelId = 0;
    std::vector<SoundCue> mPlayingCues;
    std::deque<QueuedSpeechLine> mQueue;

private:
    int32_t StartLine(const SoundCue& cue, int32_t thingId, const Color& subtitleColor, const std::string& actor,
                      bool subtitles, const FinishedCallbackList& callbacks);
    void PlayNextQueued();
    void OnLineFinished(const SoundCue& cue);
};

}  // namespace vel
