// Subtitle and lyric texts from the game texts, and the two subtitle lines of the in-game UI.
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"

#include "Code/App.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Things/Animations/Animation.h"

#include <cstring>

namespace vel
{

// Raised when a text is put on the line and lowered once its backing has been handled, which can
// take several updates.
bool SubtitleDisplay::sSubtitleANeedsResize = false;
bool SubtitleDisplay::sSubtitleBNeedsResize = false;
bool SubtitleDisplay::sLyricsSuppressed = false;
bool SubtitleDisplay::sLyricAActive = false;
bool SubtitleDisplay::sLyricBActive = false;
AudioEngine::Studio::EventInstance SubtitleDisplay::sLyricAEvent;
AudioEngine::Studio::EventInstance SubtitleDisplay::sLyricBEvent;
SubtitleSettings SubtitleDisplay::sLyricASubtitle;
SubtitleSettings SubtitleDisplay::sLyricBSubtitle;

namespace
{

constexpr const char* kVoiceLinePrefix = "/VO/";
// Must equal the length of the prefix, as it serves both to compare and to skip it: "/VO/Hero_01"
// gives the key "Hero_01".
constexpr size_t kVoiceLinePrefixLength = 4;
constexpr const char* kZTestingText = "ZZZZZZ";

bool IsVoiceLineName(const char* name)
{
    // The comparison stops at the end of a shorter name, which then does not match. The name must
    // not be null.
    return std::strncmp(name, kVoiceLinePrefix, kVoiceLinePrefixLength) == 0;
}

// The display name of a text record, null without a record.
const char* TextOf(const char* key)
{
    const TextData* text = GameDataManager::GetTextData(key);
    // A missing record and a record without a display name both give null.
    return text != nullptr ? text->DisplayName : nullptr;
}

InGameUI* FindInGameUI()
{
    // Instance is used only once the application is known to exist; callers treat null as having
    // no line to draw on.
    if (!App::Exists())
        return nullptr;
    ScreenManager* screens = App::Instance()->GetScreenManager();
    return screens != nullptr ? screens->GetInGameUI() : nullptr;
}

// One of the two lines with its state.
struct Line
{
    GUIComponentAnimation* mBacking;
    GUIComponentTextBox* mText;
    // References, so that writing through a const Line still changes the static state of
    // SubtitleDisplay. A Line is built for a single call and not kept.
    bool& mNeedsResize;
    bool& mLyricActive;
    AudioEngine::Studio::EventInstance& mEvent;
    SubtitleSettings& mSubtitle;
};

Line LineA(InGameUI& ui)
{
    // Filled by position, so the order must follow the members of Line; the two bool references
    // could be swapped without an error from the compiler.
    return {ui.mSubtitlesABacking,
            ui.mSubtitlesA,
            SubtitleDisplay::sSubtitleANeedsResize,
            SubtitleDisplay::sLyricAActive,
            SubtitleDisplay::sLyricAEvent,
            SubtitleDisplay::sLyricASubtitle};
}

Line LineB(InGameUI& ui)
{
    return {ui.mSubtitlesBBacking,
            ui.mSubtitlesB,
            SubtitleDisplay::sSubtitleBNeedsResize,
            SubtitleDisplay::sLyricBActive,
            SubtitleDisplay::sLyricBEvent,
            SubtitleDisplay::sLyricBSubtitle};
}

void ShowSubtitle(const Line& line, const SoundCue& cue, const char* text, const Color& colour)
{
    line.mBacking->mTargetOpacity = 1.0f;
    line.mText->mTargetOpacity = 1.0f;
    // An earlier lyric may have left its song's font on this text box.
    line.mText->RefreshFontForLanguage();
    line.mText->SetTextColor(colour);
    line.mText->ClearText();
    line.mText->SetText(text != nullptr ? text : "");
    // Without a valid cue the character limit stays as it was.
    if (cue.IsValid())
        line.mText->mLastCharacterLimit = static_cast<uint64_t>(cue.GetSubtitleMaxLength());
    line.mText->SetScrollFraction(0.0f);
    // The backing is fitted later by UpdateLine, once the new text has a laid-out size.
    line.mNeedsResize = true;
    // The subtitle takes the line over from a lyric. With the flag still set, UpdateLine would
    // hide the spoken text according to the levels of the music.
    line.mLyricActive = false;
}

void HideLine(const Line& line)
{
    // Only the delay and the target are set, so the text and the line's flags stay untouched. The
    // casts give the list a single element type.
    for (GUIComponent* component : {static_cast<GUIComponent*>(line.mBacking), static_cast<GUIComponent*>(line.mText)})
    {
        component->mFadeDelay = SubtitleDisplay::kHideDelay;
        component->mTargetOpacity = 0.0f;
    }
}

void ShowLyric(const Line& line, const char* text, const std::string& font, Color colour,
               const SubtitleSettings& subtitle, AudioEngine::Studio::EventInstance event)
{
    line.mBacking->mTargetOpacity = 1.0f;
    line.mText->mTargetOpacity = 1.0f;
    line.mText->SetFont(HashGuid::Intern(font.c_str()));
    line.mText->SetTextColor(colour);
    line.mText->ClearText();
    line.mText->SetText(text != nullptr ? text : "");
    line.mText->SetScrollFraction(0.0f);
    line.mNeedsResize = true;
    line.mLyricActive = true;
    // The event and the settings are kept because UpdateLine checks the song's levels against its
    // thresholds long after this call.
    line.mEvent = event;
    line.mSubtitle = subtitle;
}

// A parameter of the event, 0 when it cannot be read.
float ReadParameter(AudioEngine::Studio::EventInstance event, const char* name)
{
    float value = 0.0f;
    // The fallback acts differently on the two parameters: an unread "Vocals" hides the lyric if
    // its threshold is above 0, while an unread "LowPass" does not hide it.
    if (event.getParameterByName(name, &value, nullptr) != AudioEngine::kOk)
        return 0.0f;
    return value;
}

// The backing's animation is stretched over the laid-out text: its body scale is the text's width
// over the record's AttachedTextScalarX and its height over AttachedTextScalarY (an axis whose
// scalar is not above 0 keeps its scale). Until the text has been laid out and the backing plays an
// animation the flag stays, and the next update tries again.
void FitBackingToText(const Line& line)
{
    const Rectangle rect = line.mText->GetTextRect();
    Animation* animation = line.mBacking->GetAnimation();
    if (rect.width <= 0 || rect.height <= 0 || animation == nullptr)
        return;
    if (const AnimationData* data = animation->Data())
    {
        Vector2 scale = animation->mBody.GetScaleXY();
        // A text 300 wide with a scalar of 600 gives a horizontal scale of 0.5.
        if (data->mDef.mAttachedTextScalarX > 0.0f)
            scale.x = static_cast<float>(rect.width) / data->mDef.mAttachedTextScalarX;
        if (data->mDef.mAttachedTextScalarY > 0.0f)
            scale.y = static_cast<float>(rect.height) / data->mDef.mAttachedTextScalarY;
        animation->mBody.SetScaleXY(scale.x, scale.y);
    }
    line.mNeedsResize = false;
}

void UpdateLine(const Line& line)
{
    if (line.mNeedsResize)
        FitBackingToText(line);
    // Subtitles stop here; only lyrics follow the music.
    if (!line.mLyricActive)
        return;
    const float vocals = ReadParameter(line.mEvent, "Vocals");
    const float lowPass = ReadParameter(line.mEvent, "LowPass");
    float volume = 0.0f;
    const bool volumeRead = line.mEvent.getVolume(&volume, nullptr) == AudioEngine::kOk;
    // Values equal to a limit keep the lyric: with a vocals threshold of 0.5, 0.5 stays and 0.49
    // hides. A volume that cannot be read hides it too, so a lyric does not outlast an event that
    // no longer answers.
    if (SubtitleDisplay::sLyricsSuppressed || !ConfigOptions::MusicSubtitles ||
        vocals < line.mSubtitle.mVocalsThreshold || lowPass > SubtitleDisplay::kLowPassLimit || !volumeRead ||
        volume < line.mSubtitle.mVolumeThreshold)
    {
        HideLine(line);
        // Lowering the flag makes this happen once; otherwise the fade delay would be set again on
        // every update.
        line.mLyricActive = false;
    }
}

}  // namespace

void SubtitleDisplay::ShowSubtitleA(const SoundCue& cue, const char* text, const Color& colour)
{
    if (InGameUI* ui = FindInGameUI())
        ShowSubtitle(LineA(*ui), cue, text, colour);
}

void SubtitleDisplay::ShowSubtitleB(const SoundCue& cue, const char* text, const Color& colour)
{
    if (InGameUI* ui = FindInGameUI())
        ShowSubtitle(LineB(*ui), cue, text, colour);
}

void SubtitleDisplay::HideSubtitleA()
{
    if (InGameUI* ui = FindInGameUI())
        HideLine(LineA(*ui));
}

void SubtitleDisplay::HideSubtitleB()
{
    if (InGameUI* ui = FindInGameUI())
        HideLine(LineB(*ui));
}

void SubtitleDisplay::ShowLyricA(const char* text, const SubtitleSettings& subtitle,
                                 AudioEngine::Studio::EventInstance event)
{
    // Subtitles is checked when a lyric arrives, MusicSubtitles only in UpdateLine, so turning the
    // latter off hides a lyric at the next update.
    if (!ConfigOptions::Subtitles)
    {
        HideLyrics();
        return;
    }
    if (InGameUI* ui = FindInGameUI())
        ShowLyric(LineA(*ui), text, subtitle.mFontA, subtitle.mSubtitlesAColor, subtitle, event);
}

void SubtitleDisplay::ShowLyricB(const char* text, const SubtitleSettings& subtitle,
                                 AudioEngine::Studio::EventInstance event)
{
    // Hides the lyrics of both lines, not just this one.
    if (!ConfigOptions::Subtitles)
    {
        HideLyrics();
        return;
    }
    if (InGameUI* ui = FindInGameUI())
        ShowLyric(LineB(*ui), text, subtitle.mFontB, subtitle.mSubtitlesBColor, subtitle, event);
}

void SubtitleDisplay::HideLyrics()
{
    // A line with its flag down may be showing spoken text, which must stay.
    if (sLyricAActive)
        HideSubtitleA();
    if (sLyricBActive)
        HideSubtitleB();
}

void SubtitleDisplay::UpdateLines(InGameUI& ui)
{
    UpdateLine(LineA(ui));
    UpdateLine(LineB(ui));
}

int64_t SoundCue::GetSubtitleMaxLength() const
{
    if (mName.empty())
        return 0;
    const char* name = mName.c_str();
    // A voice line's limit is returned even if its record has no display name; other names need
    // one. 0 stands for no name or no record.
    if (IsVoiceLineName(name))
    {
        const TextData* text = GameDataManager::GetTextData(name + kVoiceLinePrefixLength);
        return text != nullptr ? text->DisplayNameMaxLength : 0;
    }
    const TextData* text = GameDataManager::GetTextData(name);
    return text != nullptr && text->DisplayName != nullptr ? text->DisplayNameMaxLength : 0;
}

const char* SubtitleDisplay::GetSubtitleText(const SoundCue& cue)
{
    if (cue.mName.empty())
        return nullptr;
    return GetCueText(cue.mName.c_str());
}

const char* SubtitleDisplay::GetLyricText(HashGuid markerName)
{
    if (markerName.empty())
        return nullptr;
    // The marker's name is the whole key; no prefix is removed.
    return TextOf(markerName.c_str());
}

const char* SubtitleDisplay::GetCueText(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    if (!IsVoiceLineName(name))
    {
        const char* display = GameDataManager::GetDisplayName(name);
        // A display name equal to the cue name counts as having no text, so the raw name is not
        // shown as a subtitle.
        return display == nullptr || std::strcmp(display, name) == 0 ? nullptr : display;
    }
    // Both debug options come before the lookup, so they also answer for voice lines without a
    // record; this one wins if both are on.
    if (ConfigOptions::ZTesting)
        return kZTestingText;
    const char* key = name + kVoiceLinePrefixLength;
    // The result points into the caller's name and is valid only as long as that string is.
    if (ConfigOptions::TextDebugShowIds)
        return key;
    return TextOf(key);
}

}  // namespace vel
