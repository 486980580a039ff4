// Script actions that stop, fade, move and re-source the sounds scripts started, pause and resume
// the world, and speak one line at once.
#include "Code/Script/ScriptAction.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Debug/Assert.h"
#include "Code/Script/LuaTableExtentions.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <string>
#include <unordered_set>

namespace vel
{

namespace
{

// The fade that replaces a running one before a volume is set at once: one frame.
constexpr float kOneFrameFade = 0.016666668f;
// The source point starts at the smallest normal float, not at 0.
constexpr float kSourceStart = 1.1754944e-38f;

// Reads the table directly instead of through args.GetFloat. Invalid args and a missing key both
// give 0, which the callers take as "act at once".
float GetPlainFloat(const ScriptActionArgs& args, const char* key)
{
    return args.IsValid() ? LuaTableExtentions::GetFloat(args.mTable, key, 0.0f) : 0.0f;
}

// A cue built from a name holds no channel: the by-name operations reach no sound.
SoundCue CueOfName(const std::string& name)
{
    return SoundCue(nullptr, HashGuid::Intern(name.c_str()));
}

}  // namespace

void ScriptAction::PauseGame(ScriptActionArgs&)
{
    // Without a world there is nothing to pause, and the action does nothing.
    if (World* world = World::Instance())
        world->Stop();
}

void ScriptAction::ResumeGame(ScriptActionArgs&)
{
    if (World* world = World::Instance())
        world->Start();
}

void ScriptAction::StopSound(ScriptActionArgs& args)
{
    const float duration = GetPlainFloat(args, "Duration");
    // A missing, zero or negative Duration takes the immediate path below. The fading path works
    // on ids alone and returns before the names are looked at.
    if (duration > 0.0f)
    {
        for (const int32_t id : args.GetIds())
        {
            // A sound already at volume 0 has nothing left to fade, so it skips FadeSound and is
            // stopped directly, after being resumed if it was paused.
            if (AudioManager::GetVolume(id) > 0.0f)
            {
                AudioManager::FadeSound(id, 0.0f, duration, true, false);
                continue;
            }
            if (AudioManager::IsSoundPaused(id))
                AudioManager::ResumeSound(id);
            AudioManager::StopSound(id, false);
        }
        return;
    }
    for (const int32_t id : args.GetIds())
        AudioManager::StopSound(id, false);
    for (const std::string& name : args.GetNames())
        AudioManager::StopSound(CueOfName(name));
}

void ScriptAction::SetVolume(ScriptActionArgs& args)
{
    // A missing Value counts as 0, so the call then silences the sounds rather than leaving them
    // alone.
    const float value = args.GetFloat("Value", 0.0f);
    const float duration = GetPlainFloat(args, "Duration");
    if (duration > 0.0f)
    {
        for (const int32_t id : args.GetIds())
            AudioManager::FadeSound(id, value, duration, false, false);
        return;
    }
    for (const int32_t id : args.GetIds())
    {
        // The fade has to come before SetVolume. It aims at the same value, so a longer fade still
        // heading elsewhere cannot pull the volume away afterwards.
        AudioManager::FadeSound(id, value, kOneFrameFade, false, false);
        AudioManager::SetVolume(id, value);
    }
    for (const std::string& name : args.GetNames())
        AudioManager::SetVolume(CueOfName(name), value);
}

void ScriptAction::SetPitch(ScriptActionArgs& args)
{
    const float value = args.GetFloat("Value", 0.0f);
    if (GetPlainFloat(args, "Duration") > 0.0f)
        return;
    for (const std::string& name : args.GetNames())
        AudioManager::SetPitch(CueOfName(name), value);
}

void ScriptAction::SetSoundPosition(ScriptActionArgs& args)
{
    // Position is in seconds and the cast drops what is left below a millisecond: 1.5 becomes
    // 1500, 0.0005 becomes 0.
    const int32_t milliseconds = static_cast<int32_t>(args.GetFloat("Position", 0.0f) * 1000.0f);
    for (const int32_t id : args.GetIds())
        AudioManager::SetTimelinePosition(id, milliseconds);
}

// Gives each sound one source thing and one point, the mean location of the destinations. With
// several destinations the source is whichever the unordered set yields first, so scripts cannot
// rely on which one it is.
void ScriptAction::SetSoundSource(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    // This seeds the sum. Beside ordinary coordinates it vanishes in rounding, and without
    // destinations it is the point handed on, together with a null source.
    Vector2 point(kSourceStart, kSourceStart);
    Thing* source = nullptr;
    for (Thing* thing : destinations)
    {
        if (source == nullptr)
            source = thing;
        point = point + thing->GetLocation();
    }
    // An empty set would divide by zero, so the seed is left as it is.
    if (!destinations.empty())
        point = point / static_cast<float>(destinations.size());
    if (!IsFinite(point))
        VEL_REPORT_NO_BREAK("IsValid( sourceLocation )", nullptr, "invalid value at %s:%d", __FILE__, __LINE__);
    for (const int32_t id : args.GetIds())
        AudioManager::SetSoundSource(id, source, point);
}

int32_t ScriptAction::PlaySpeechNow(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    // The first name alone is spoken and further names are ignored. Without a name the answer is 0
    // and PlaySpeech is not called.
    return names.empty() ? 0 : PlaySpeech(names.front(), args);
}

}  // namespace vel
