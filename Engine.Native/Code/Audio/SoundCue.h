#pragma once
// SoundCue: a sound to play, plain data copied by value everywhere. mName is the interned event
// path or voice-over line name (0 = no cue); mChannel is set only in a channel's own copy of its
// cue, where it points back to that channel. The empty cue {null, "/EmptyCue"} stands for no sound.
// A cue is valid when its name is neither 0 nor "/EmptyCue"; two cues are equal when both are
// valid and their names are equal, so invalid cues equal nothing, not even themselves (maps keyed
// by cue rely on this).
//
// The play functions start a channel and answer its id (int32, from 1 after every audio start-up;
// 0 = nothing plays). They run on the main thread and may rewrite the cue they are called on (a
// restart re-interns its name, a missing cue is replaced): callers holding a cue in shared data
// call them on a copy.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/IntegerMix.h"
#include "Platform/AudioEngine/AudioStudio.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace vel
{

class AudioChannel;
class Thing;
struct Color;
struct SoundCue;
struct Vector2;

// Runs once on the main thread after the channel it was attached to has finished and been
// released, with that channel's cue. Captures of up to two pointers stay in the callable's own
// buffer, so attaching one does not allocate.
using FinishedCallback = std::function<void(const SoundCue& cue)>;
using FinishedCallbackList = std::vector<FinishedCallback>;

// The kind of a resolved cue.
enum class SoundCueType : uint8_t
{
    Event = 0,      // the event "event:" + name
    VoiceOver = 1,  // a line of an actor's voice-over bank, through the actor's event
    Invalid = 2,
};

// What a cue resolves to.
struct SoundCueInfo
{
    AudioEngine::Studio::EventDescription mDescription;
    SoundCueType mType = SoundCueType::Invalid;
    int32_t mVoiceLineIndex = 0;
    HashGuid mActor;
    AudioEngine::Sound mBankSound;

    // Reports an out-of-range type and answers false for it.
    bool IsValid() const;
};

struct SoundCue
{
    AudioChannel* mChannel = nullptr;
    HashGuid mName;

    // Interned during static initialisation.
    static const HashGuid kEmptyCueName;
    static const SoundCue kEmptyCue;

    constexpr SoundCue() = default;
    constexpr SoundCue(AudioChannel* channel, HashGuid name) : mChannel(channel), mName(name) {}

    bool IsValid() const { return !mName.empty() && mName != kEmptyCueName; }
    // The character limit of the cue's subtitle text (its record's DisplayNameMaxLength); 0 for
    // none (SubtitleDisplay.cpp, beside the subtitle lookups).
    int64_t GetSubtitleMaxLength() const;
    // A "/VO/" line that the voice-over bank of the actor the name gives holds.
    bool IsVoiceLine() const;
    bool operator==(const SoundCue& other) const { return IsValid() && other.IsValid() && mName == other.mName; }
    // 0 for an invalid cue; otherwise a mix of the name id alone.
    uint32_t Hash() const
    {
        if (!IsValid())
            return 0;
        return MixBits32(mName.GetId());
    }

    // --- Play functions (null callbacks = none) ---
    // 2D, with subtitles in white. Plays while audio is starting up too.
    int32_t Play(const FinishedCallbackList* callbacks = nullptr);
    // 2D at (0, 0) or at the listener's location, else 3D there; subtitles requested.
    int32_t PlayAtPosition(const Vector2& location, const FinishedCallbackList* callbacks = nullptr);
    // As PlayAtPosition; the 3D channel shows no subtitles and is refused once `cap` (0 = none)
    // channels are live.
    int32_t PlayAtPositionLimited(const Vector2& location, const FinishedCallbackList* callbacks, int32_t cap);
    // 2D without a thing or on the listener, else 3D on the thing for `actor`; no cap.
    int32_t PlayOn(Thing* thing, const FinishedCallbackList* callbacks, bool subtitles, const Color& colour,
                   HashGuid actor);
    // 2D (subtitles, white) without a thing or on the listener, else 3D on the thing, without
    // subtitles, refused once `cap` (0 = none) channels are live.
    int32_t PlayOnThing(Thing* thing, const FinishedCallbackList* callbacks = nullptr, int32_t cap = 0);

    // The sound browser: as Play, else a "/VO/" line of an actor from its loose recording.
    int32_t PlayForSoundBrowser();

    // After an audio restart the name is interned again (dropping any channel pointer); with the
    // option MissingCue set, a name containing "Leftovers" becomes that cue.
    void ResolveMissing();

private:
    // The mixing control starts through the plain 2D play, without the cue's missing-name handling.
    friend class AudioManager;

    int32_t Play2D(const FinishedCallbackList* callbacks, bool subtitles, const Color& colour) const;
    int32_t Play3DOnThing(Thing* thing, const FinishedCallbackList* callbacks, bool subtitles, const Color& colour,
                          HashGuid actor, int32_t cap) const;
    int32_t Play3DAtPosition(const Vector2& location, const FinishedCallbackList* callbacks, bool subtitles,
                             const Color& colour, HashGuid actor, int32_t cap) const;
};

inline const HashGuid SoundCue::kEmptyCueName = HashGuid::Intern("/EmptyCue");
inline const SoundCue SoundCue::kEmptyCue = SoundCue(nullptr, SoundCue::kEmptyCueName);

// Hash functor for containers keyed by cue.
struct SoundCueHash
{
    size_t operator()(const SoundCue& cue) const { return cue.Hash(); }
};

}  // namespace vel
