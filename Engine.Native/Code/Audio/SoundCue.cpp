/*
 * Starts cues as 2D or 3D channels. The public play methods let ResolveMissing replace the cue,
 * and those given a location or thing then choose between 2D and 3D. The const helpers Play2D,
 * Play3DOnThing and Play3DAtPosition make the last checks, apply an override to a copy and pass
 * the created channel to AudioManager::StartChannel. A check that fails here gives 0 in place of a
 * channel id.
 */
#include "Code/Audio/SoundCue.h"

#include "Code/Audio/AudioChannel2D.h"
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Helpers/Color.h"
#include "Code/Things/Thing.h"

namespace vel
{

namespace
{
constexpr Color kSubtitleWhite = Color(0xFFFFFFFFu);

// One level only: a replacement is not looked up again.
void ApplyCueOverride(SoundCue& cue)
{
    // Replaces the whole cue, not only its name. Callers pass a copy, so the cue being played
    // keeps its own identity.
    if (const auto found = AudioManager::mCueOverrides.find(cue.mName); found != AudioManager::mCueOverrides.end())
        cue = found->second;
}
}  // namespace

bool SoundCueInfo::IsValid() const
{
    // An event needs only its description, while a voice line also needs its line index, actor and
    // bank sound.
    switch (mType)
    {
    case SoundCueType::Event:
        return mDescription.isValid();
    case SoundCueType::VoiceOver:
        return mDescription.isValid() && mVoiceLineIndex != -1 && !mActor.empty() && mBankSound.isValid();
    case SoundCueType::Invalid:
        return false;
    }
    VEL_ASSERT_FAIL_MSG("Unhandle SoundCueType type");
    return false;
}

bool SoundCue::IsVoiceLine() const
{
    return AudioManager::GetVoiceLineIndex(mName, HashGuid()) != -1;
}

// Changes this object itself, so a replacement also holds for later plays.
void SoundCue::ResolveMissing()
{
    // After a restart the cue is built anew, and only its name is carried over.
    if (AudioManager::mRestarted && !mName.empty())
        *this = SoundCue(nullptr, HashGuid::Intern(mName.c_str()));
    // Tests the cue as rebuilt above; the word may stand anywhere in the name.
    if (!ConfigOptions::MissingCue.empty() && !mName.empty() && mName.Contains("Leftovers"))
    {
        DebugPrintf(static_cast<uint32_t>(DebugDisplayCategory::Audio), "MISSING CUE: %s", mName.c_str());
        *this = SoundCue(nullptr, HashGuid::Intern(ConfigOptions::MissingCue.c_str()));
    }
}

int32_t SoundCue::Play(const FinishedCallbackList* callbacks)
{
    ResolveMissing();
    return SoundCue(*this).Play2D(callbacks, true, kSubtitleWhite);
}

int32_t SoundCue::PlayAtPosition(const Vector2& location, const FinishedCallbackList* callbacks)
{
    if (!AudioManager::IsRunning())
        return 0;
    ResolveMissing();
    const SoundCue copy = *this;
    // The exact origin counts as no position. There, and at the listener's own location, the cue
    // plays in 2D.
    if (location == Vector2(0.0f, 0.0f) || location == AudioManager::GetListenerLocation())
        return copy.Play2D(callbacks, true, kSubtitleWhite);
    return copy.Play3DAtPosition(location, callbacks, true, Color(), HashGuid(), 0);
}

int32_t SoundCue::PlayAtPositionLimited(const Vector2& location, const FinishedCallbackList* callbacks, int32_t cap)
{
    if (!AudioManager::IsRunning())
        return 0;
    ResolveMissing();
    const SoundCue copy = *this;
    // The 2D case does not use `cap` and shows subtitles; the 3D case below passes `cap` on and
    // turns subtitles off.
    if (location == Vector2(0.0f, 0.0f) || location == AudioManager::GetListenerLocation())
        return copy.Play2D(callbacks, true, kSubtitleWhite);
    return copy.Play3DAtPosition(location, callbacks, false, Color(), HashGuid(), cap);
}

int32_t SoundCue::PlayOn(Thing* thing, const FinishedCallbackList* callbacks, bool subtitles, const Color& colour,
                         HashGuid actor)
{
    if (!AudioManager::IsRunning())
        return 0;
    ResolveMissing();
    const SoundCue copy = *this;
    // The null test has to come first: Play3DOnThing reads the thing's fields without checking it.
    if (thing == nullptr || AudioManager::IsListener(thing))
        return copy.Play2D(callbacks, subtitles, colour);
    return copy.Play3DOnThing(thing, callbacks, subtitles, colour, actor, 0);
}

int32_t SoundCue::PlayOnThing(Thing* thing, const FinishedCallbackList* callbacks, int32_t cap)
{
    if (!AudioManager::IsRunning())
        return 0;
    ResolveMissing();
    const SoundCue copy = *this;
    if (thing == nullptr || AudioManager::IsListener(thing))
        return copy.Play2D(callbacks, true, kSubtitleWhite);
    return copy.Play3DOnThing(thing, callbacks, false, Color(), HashGuid(), cap);
}

int32_t SoundCue::Play2D(const FinishedCallbackList* callbacks, bool subtitles, const Color& colour) const
{
    if (mName.empty())
        return 0;
    SoundCue cue = *this;
    // Comes after the test for an empty name, so an override cannot give sound to an empty cue.
    ApplyCueOverride(cue);
    return AudioManager::StartChannel(AudioManager::Create2D(cue, subtitles, colour), callbacks);
}

int32_t SoundCue::Play3DOnThing(Thing* thing, const FinishedCallbackList* callbacks, bool subtitles,
                                const Color& colour, HashGuid actor, int32_t cap) const
{
    if (mName.empty())
        return 0;
    // Voice lines still pass on a thing that suppresses its sounds. The test uses this cue's name,
    // not that of an override.
    if (thing->mSuppressSounds && !IsVoiceLine())
        return 0;
    // Asked before the override is applied, so `cap` is judged for the original cue and not for
    // its replacement.
    if (!AudioManager::CanStartSound(*this, thing, cap))
        return 0;
    SoundCue cue = *this;
    ApplyCueOverride(cue);
    return AudioManager::StartChannel(
        AudioManager::Create3D(cue, thing, Vector2(0.0f, 0.0f), subtitles, colour, actor), callbacks);
}

int32_t SoundCue::Play3DAtPosition(const Vector2& location, const FinishedCallbackList* callbacks, bool subtitles,
                                   const Color& colour, HashGuid actor, int32_t cap) const
{
    if (mName.empty())
        return 0;
    // No thing is involved, so the limit is asked for with null; as above, it sees the original
    // cue.
    if (!AudioManager::CanStartSound(*this, nullptr, cap))
        return 0;
    SoundCue cue = *this;
    ApplyCueOverride(cue);
    return AudioManager::StartChannel(AudioManager::Create3D(cue, nullptr, location, subtitles, colour, actor),
                                      callbacks);
}

}  // namespace vel
