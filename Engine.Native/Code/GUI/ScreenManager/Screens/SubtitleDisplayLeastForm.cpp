// Stand-in of the subtitle lines until the in-game UI draws them: every show and hide call reports
// itself through SubtitleDisplay::sCallRecorder ("ShowSubtitleA <cue> <text>", "ShowLyricB <text>",
// "HideLyricA", ...) and shows nothing; it keeps only which lyric lines would be shown.
#include "Code/Audio/AudioData.h"
#include "Code/Audio/SoundCue.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"

#include <string>

namespace vel
{

LeastFormCallRecorder SubtitleDisplay::sCallRecorder;

namespace
{
void ReportSubtitleCall(const std::string& call)
{
    ReportLeastFormCall(SubtitleDisplay::sCallRecorder, "The subtitle display", call);
}

std::string TextArgument(const char* text)
{
    return text != nullptr ? text : "";
}
}  // namespace

void SubtitleDisplay::ShowSubtitleA(const SoundCue& cue, const char* text, const Color& colour)
{
    ReportSubtitleCall(std::string("ShowSubtitleA ") + cue.mName.c_str() + " " + TextArgument(text));
}

void SubtitleDisplay::ShowSubtitleB(const SoundCue& cue, const char* text, const Color& colour)
{
    ReportSubtitleCall(std::string("ShowSubtitleB ") + cue.mName.c_str() + " " + TextArgument(text));
}

void SubtitleDisplay::ShowLyricA(const char* text, const SubtitleSettings& subtitle,
                                 AudioEngine::Studio::EventInstance event)
{
    sLyricAActive = true;
    ReportSubtitleCall("ShowLyricA " + TextArgument(text));
}

void SubtitleDisplay::ShowLyricB(const char* text, const SubtitleSettings& subtitle,
                                 AudioEngine::Studio::EventInstance event)
{
    sLyricBActive = true;
    ReportSubtitleCall("ShowLyricB " + TextArgument(text));
}

void SubtitleDisplay::HideLyricA()
{
    sLyricAActive = false;
    ReportSubtitleCall("HideLyricA");
}

void SubtitleDisplay::HideLyricB()
{
    sLyricBActive = false;
    ReportSubtitleCall("HideLyricB");
}

void SubtitleDisplay::HideLyrics()
{
    sLyricAActive = false;
    sLyricBActive = false;
    ReportSubtitleCall("HideLyrics");
}

}  // namespace vel
