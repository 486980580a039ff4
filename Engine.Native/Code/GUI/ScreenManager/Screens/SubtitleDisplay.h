#pragma once
// SubtitleDisplay: the in-game UI's two subtitle lines (A for the player character, B for every
// other speaker) and the lyric lines of music tracks. The text lookups read the game texts; the
// show and hide operations put a text on a line of the in-game UI (and do nothing without one),
// and the per-update step fits each line's backing to its text and hides a lyric once its song
// stops singing. Main thread only.
#include "Code/Audio/AudioData.h"
#include "Code/Helpers/HashGuid.h"
#include "Platform/AudioEngine/AudioStudio.h"

namespace vel
{

struct Color;
struct SoundCue;
class InGameUI;

class SubtitleDisplay
{
public:
    // A hidden line waits this long before it fades out.
    static constexpr float kHideDelay = 0.5f;
    // A lyric hides while its music is muffled beyond this "LowPass".
    static constexpr float kLowPassLimit = 0.9f;

    // The subtitle of the cue's name (a "/VO/" line's text is keyed by the name after "/VO/");
    // null when the cue has no name or no text.
    static const char* GetSubtitleText(const SoundCue& cue);
    // The lyric of a music marker, keyed by its name; null without one.
    static const char* GetLyricText(HashGuid markerName);
    // What the sound browser shows beside a cue name; null without a text.
    static const char* GetCueText(const char* name);

    // The text on the line with the colour, the line fading in; the cue's character limit.
    static void ShowSubtitleA(const SoundCue& cue, const char* text, const Color& colour);
    static void ShowSubtitleB(const SoundCue& cue, const char* text, const Color& colour);
    // A song's lyric with the song's font and colour for the line (nothing but HideLyrics with
    // subtitles off); the line follows the event until UpdateLines hides it.
    static void ShowLyricA(const char* text, const SubtitleSettings& subtitle,
                           AudioEngine::Studio::EventInstance event);
    static void ShowLyricB(const char* text, const SubtitleSettings& subtitle,
                           AudioEngine::Studio::EventInstance event);
    // The line fades out after kHideDelay; its lyric flag stays.
    static void HideSubtitleA();
    static void HideSubtitleB();
    // Hides the lines that show lyrics.
    static void HideLyrics();
    // Once per in-game UI update: the backings fitted to their texts, the lyrics followed.
    static void UpdateLines(InGameUI& ui);

    static bool sSubtitleANeedsResize;
    static bool sSubtitleBNeedsResize;
    // Set by the script action that suppresses lyrics: markers then hide the lyric lines.
    static bool sLyricsSuppressed;
    // A lyric is shown on line A (B).
    static bool sLyricAActive;
    static bool sLyricBActive;
    static AudioEngine::Studio::EventInstance sLyricAEvent;
    static AudioEngine::Studio::EventInstance sLyricBEvent;
    static SubtitleSettings sLyricASubtitle;
    static SubtitleSettings sLyricBSubtitle;
};

}  // namespace vel
