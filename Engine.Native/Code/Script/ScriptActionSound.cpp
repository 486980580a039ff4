// Script actions that control playing sounds, voice lines, the audio listener and ambient sounds.
#include "Code/Script/ScriptAction.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Audio/SpeechComponent.h"
#include "Code/Things/Components/PlayerNearbyComponent.h"
#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

enum class SpeechControl : uint8_t
{
    Pause,
    Resume,
    Stop,
};

// Only Stop uses the duration; Pause and Resume act at once whatever is passed.
void ControlSpeech(SpeechComponent& speech, SpeechControl control, float duration)
{
    switch (control)
    {
    case SpeechControl::Pause:
        speech.Pause();
        break;
    case SpeechControl::Resume:
        speech.Resume();
        break;
    case SpeechControl::Stop:
        speech.FadeOut(duration);
        break;
    }
}

// The targets' voices; without targets the player's voice, and for a pause or resume every
// speaking thing's as well.
void ControlTargetSpeech(ScriptActionArgs& args, SpeechControl control, float duration)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    // Once a target is found the call stays with the targets: if none of them has a speech
    // component, nothing happens and the player's voice is not used instead.
    if (!things.empty())
    {
        for (Thing* thing : things)
        {
            if (thing->mSpeech != nullptr)
                ControlSpeech(*thing->mSpeech, control, duration);
        }
        return;
    }
    if (SpeechComponent::sPlayerSpeech != nullptr)
        ControlSpeech(*SpeechComponent::sPlayerSpeech, control, duration);
    const World* world = World::Instance();
    const ThingSystem* speakers = world != nullptr ? world->GetSystem(ThingSystemType::Speech) : nullptr;
    // A stop without targets ends with the player's voice; other speakers go on talking.
    if (control == SpeechControl::Stop || speakers == nullptr)
        return;
    // A copy: resuming may start a queued line, whose start can change the system's list.
    const std::vector<Thing*> speaking = speakers->GetThings();
    for (Thing* thing : speaking)
    {
        if (thing != nullptr && thing->mSpeech != nullptr)
            ControlSpeech(*thing->mSpeech, control, duration);
    }
}

// A thing without a PlayerNearby component has no flag to set and is left as it is.
void SetAmbientFlag(Thing& thing, bool enabled)
{
    if (thing.mPlayerNearby != nullptr)
        thing.mPlayerNearby->mEnabled = enabled;
}

}  // namespace

void ScriptAction::SwapSound(ScriptActionArgs& args)
{
    // The result is not used, so the swap is still requested after a report, with a default
    // HashGuid for the name left out.
    LuaAssert(args, args.HasKey("Name") && args.HasKey("DestinationName"), "Unsupported SwapSound lookup");
    AudioManager::SwapSound(args.GetHashGuid("Name", HashGuid()), args.GetHashGuid("DestinationName", HashGuid()));
}

void ScriptAction::KeyOffSoundCue(ScriptActionArgs& args)
{
    // Works on ids alone; names given by the script are not looked at.
    for (const int32_t id : args.GetIds())
        AudioManager::KeyOffSound(id);
}

void ScriptAction::SetSoundCueValue(ScriptActionArgs& args)
{
    const std::vector<int32_t>& ids = args.GetIds();
    const std::vector<std::string>& names = args.GetNames();
    // Ids say which sounds and names say which parameters, so both are needed. Each name is
    // applied to each id: 2 ids and 3 names make 6 changes.
    if (ids.empty() || names.empty())
        return;
    const float duration = args.GetDuration();
    const float value = args.GetFloat("Value", 0.0f);
    for (const std::string& name : names)
    {
        for (const int32_t id : ids)
        {
            // With a duration the value is reached by a fade, and the direct write below must be
            // skipped, or it would jump to the end at once.
            if (duration > 0.0f)
            {
                AudioManager::FadeParameter(id, name.c_str(), value, duration);
                continue;
            }
            // A fade still running on this parameter is cancelled first, as it could otherwise
            // overwrite the value set next.
            AudioManager::CancelParameterFade(id, name.c_str());
            AudioManager::SetSoundCueValue(id, name.c_str(), value);
        }
    }
}

void ScriptAction::PauseSound(ScriptActionArgs& args)
{
    const float duration = args.GetFloat("Duration", 0.0f);
    for (const int32_t id : args.GetIds())
    {
        // A sound already at volume 0 has nothing to fade, so it is paused directly even when a
        // duration is given.
        if (duration > 0.0f && AudioManager::GetVolume(id) != 0.0f)
            AudioManager::FadeSound(id, 0.0f, duration, false, true);
        else
            AudioManager::PauseSound(id);
    }
    for (const std::string& name : args.GetNames())
    {
        // Only reports; the pause by name is still attempted afterwards, without the duration.
        LuaAssert(args, duration <= 0.0f, "ERROR: PauseSound called with name and duration.  Not supported.");
        // A cue made from a name holds no channel: the pause reaches no sound.
        AudioManager::PauseSound(SoundCue(nullptr, HashGuid::Intern(name.c_str())));
    }
}

void ScriptAction::ResumeSound(ScriptActionArgs& args)
{
    const float duration = args.GetFloat("Duration", 0.0f);
    for (const int32_t id : args.GetIds())
    {
        // Read before resuming, so that the test below sees the volume the sound was left at.
        const float volume = AudioManager::GetVolume(id);
        AudioManager::ResumeSound(id);
        // Fades up only from below full volume: with duration 2, a sound at 0.25 rises to 1, while
        // one already at 1 simply resumes. Without a duration the volume is left alone, even at 0.
        if (duration > 0.0f && volume < 1.0f)
            AudioManager::FadeSound(id, 1.0f, duration, false, false);
    }
    for (const std::string& name : args.GetNames())
    {
        LuaAssert(args, duration <= 0.0f, "ERROR: ResumeSound called with name and duration.  Not supported.");
        AudioManager::ResumeSound(SoundCue(nullptr, HashGuid::Intern(name.c_str())));
    }
}

void ScriptAction::PauseSpeech(ScriptActionArgs& args)
{
    ControlTargetSpeech(args, SpeechControl::Pause, 0.0f);
}

void ScriptAction::ResumeSpeech(ScriptActionArgs& args)
{
    ControlTargetSpeech(args, SpeechControl::Resume, 0.0f);
}

void ScriptAction::StopSpeech(ScriptActionArgs& args)
{
    // The only one of the three speech actions that reads a duration from the script.
    ControlTargetSpeech(args, SpeechControl::Stop, args.GetDuration());
}

void ScriptAction::SetAudioListener(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    // There is a single listener, and the set has no order, so with several targets it is
    // unspecified which one is taken. With no target the present listener stays; removing it is
    // left to ClearAudioListener.
    if (!things.empty())
        AudioManager::SetListener(*things.begin());
}

void ScriptAction::ClearAudioListener(ScriptActionArgs&)
{
    AudioManager::ClearListener();
}

void ScriptAction::StopAmbientSound(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    // "All" takes precedence over ids and covers the things of the PlayerNearby system; without a
    // world or that system nothing is stopped.
    if (args.GetBool("All", false))
    {
        const World* world = World::Instance();
        if (const ThingSystem* nearby = world != nullptr ? world->GetSystem(ThingSystemType::PlayerNearby) : nullptr)
            things.insert(nearby->GetThings().begin(), nearby->GetThings().end());
    }
    else
        args.GetThingIds(things);
    // Walks the local set and not the system's own list, so a change to that list while sounds
    // stop cannot disturb the loop.
    for (Thing* thing : things)
    {
        // Entries taken from a system's list are tested for null, as in ControlTargetSpeech.
        if (thing == nullptr)
            continue;
        thing->StopAmbientSound();
        // Sound and flag are changed together here and in PlayAmbientSound; a change to one of the
        // two methods needs its counterpart in the other.
        SetAmbientFlag(*thing, false);
    }
}

void ScriptAction::PlayAmbientSound(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    // There is no "All" here: after a StopAmbientSound for everything, things have to be named to
    // be started again.
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        thing->StartAmbientSound(Thing::kAmbientSoundLimit);
        SetAmbientFlag(*thing, true);
    }
}

}  // namespace vel
