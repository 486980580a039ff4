#pragma once
// SubtitleDisplay: the in-game UI's two subtitle lines (A for the player character, B for every
// other speaker) and the lyric lines of music tracks. The text lookups read the game texts; the
// lines themselves come with the in-game UI's subtitle drawing, until then the show and hide calls
// are stand-ins (SubtitleDisplayLeastForm.cpp). Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Platform/AudioEngine/AudioStudio.h"

namespace vel
{

struct Color;
struct SoundCue;
struct SubtitleSettings;

class SubtitleDisplay
{
public:
    // The subtitle of the cue's name (a "/VO/" line's text is keyed by the name after "/VO/");
    // null when the cue has no name or no text.
    static const char* GetSubtitleText(const SoundCue& cue);
    // The lyric of a music marker, keyed by its name; null without one.
    static const char* GetLyricText(HashGuid markerName);
    // What the sound browser shows beside a cue name; null without a text.
    static const char* GetCueText(const char* name);

    static void ShowSubtitleA(const SoundCue& cue, const char* text, const Color& colour);
    static void ShowSubtitleB(const SoundCue& cue, const char* text, const Color& colour);
    static void ShowLyricA(const char* text, const SubtitleSettings& subtitle, AudioEngine::Studio::EventInstance event);
    static void ShowLyricB(const char* text, const SubtitleSettings& subtitle, AudioEngine::Studio::EventInstance event);
    static void HideLyricA();
    static void HideLyricB();
    static void HideLyrics();

    // Set by the script action that suppresses lyrics: markers then hide the lyric lines.
    static bool sLyricsSuppressed;
    // A lyric is shown on line A (B).
    static bool sLyricAActive;
    static bool sLyricBActive;

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
