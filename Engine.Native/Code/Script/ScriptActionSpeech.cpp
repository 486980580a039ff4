// Script actions that speak voice-over lines and switch the lyric subtitles.
#include "Code/Script/ScriptAction.h"

#include "Code/Audio/SoundCue.h"
#include "Code/Audio/SpeechComponent.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <string>

namespace vel
{

namespace
{

// Turns a script's cue name and argument table into a call on one speech component. A positive
// "Id" selects that thing's component, otherwise the shared player one is used, and the queue mode
// then picks which play call receives the cue. Two fallbacks play the cue directly and skip the
// queue mode. The lyric switch is separate and only sets a static flag on the subtitle display.
constexpr Color kDefaultSubtitleColor = Color(0xFFFFFFFFu);

}  // namespace

int32_t ScriptAction::PlaySpeech(const std::string& cueName, ScriptActionArgs& args)
{
    if (!ConfigOptions::AllowPlaySpeech)
        return 0;
    const int32_t id = args.GetInt("Id", -1);
    const char* actorText = args.GetString("Actor", nullptr);
    const HashGuid actor = actorText != nullptr ? HashGuid::Intern(actorText) : HashGuid();
    SoundCue cue(nullptr, HashGuid::Intern(cueName.c_str()));
    SpeechComponent* speaker = SpeechComponent::sPlayerSpeech;
    // A missing "Id" reads as -1, so it, 0 and negative ids all keep the player's component.
    if (id > 0)
    {
        World* world = World::Instance();
        Thing* thing = world != nullptr ? world->GetThing(id) : nullptr;
        if (thing == nullptr)
        {
            VEL_LOG(kLogInfo, "PlaySpeech called with missing entity. Cue: %s Id: %d", cueName.c_str(), id);
            return cue.Play(nullptr);
        }
        if (thing->mSpeech == nullptr)
        {
            VEL_REPORT_NO_BREAK("false", nullptr, "PlaySpeech called with missing SpeechCapable on %s. Cue: %s Id: %d",
                                thing->GetName().c_str(), cueName.c_str(), id);
            // Returns before "UseSubtitles", "SubtitleColor" and the queue mode are read, so those
            // arguments have no effect here.
            return cue.PlayOn(thing, nullptr, true, Color(0u), actor);
        }
        speaker = thing->mSpeech;
    }
    if (speaker == nullptr)
        return 0;

    const bool subtitles = args.GetBool("UseSubtitles", true);
    const SpeechQueueMode mode = args.GetQueueMode();
    const Color colour = args.GetColorByName("SubtitleColor", kDefaultSubtitleColor);
    // A null pointer must not reach the std::string constructor, so an absent "Actor" becomes
    // empty text.
    const std::string actorName = actorText != nullptr ? actorText : "";
    // The three calls take id, subtitles and colour in different orders. Bool and int convert
    // silently, so a swapped pair could still compile.
    switch (mode)
    {
    case SpeechQueueMode::Always:
        return speaker->PlayQueued(cue, subtitles, id, colour, actorName);
    case SpeechQueueMode::NeverQueue:
        return speaker->PlayIfIdle(cue, id, subtitles, FinishedCallbackList(), colour, actorName);
    case SpeechQueueMode::Interrupt:
        return speaker->PlayInterrupting(cue, id, colour, subtitles, actorName);
    default:
        VEL_REPORT_NO_BREAK("false", nullptr);
        return 0;
    }
}

void ScriptAction::ModifySubtitles(ScriptActionArgs& args)
{
    // Leaving out "SuppressLyrics" writes false, so a call without arguments turns lyrics back on.
    SubtitleDisplay::sLyricsSuppressed = args.GetBool("SuppressLyrics", false);
}

}  // namespace vel
