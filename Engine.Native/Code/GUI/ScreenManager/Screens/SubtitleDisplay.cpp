// Subtitle and lyric texts from the game texts.
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"

#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptions.h"

#include <cstring>

namespace vel
{

bool SubtitleDisplay::sLyricsSuppressed = false;
bool SubtitleDisplay::sLyricAActive = false;
bool SubtitleDisplay::sLyricBActive = false;

namespace
{

constexpr const char* kVoiceLinePrefix = "/VO/";
constexpr size_t kVoiceLinePrefixLength = 4;
constexpr const char* kZTestingText = "ZZZZZZ";

bool IsVoiceLineName(const char* name)
{
    return std::strncmp(name, kVoiceLinePrefix, kVoiceLinePrefixLength) == 0;
}

// The display name of a text record, null without a record.
const char* TextOf(const char* key)
{
    const TextData* text = GameDataManager::GetTextData(key);
    return text != nullptr ? text->DisplayName : nullptr;
}

}  // namespace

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
    return TextOf(markerName.c_str());
}

const char* SubtitleDisplay::GetCueText(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return nullptr;
    if (!IsVoiceLineName(name))
    {
        const char* display = GameDataManager::GetDisplayName(name);
        return display == nullptr || std::strcmp(display, name) == 0 ? nullptr : display;
    }
    if (ConfigOptions::ZTesting)
        return kZTestingText;
    const char* key = name + kVoiceLinePrefixLength;
    if (ConfigOptions::TextDebugShowIds)
        return key;
    return TextOf(key);
}

}  // namespace vel
