#pragma once
// AudioData: the audio settings of "Game/Audio.sjson" (listener height, volume-slider samples,
// voice-over actors, lyric display per music track), one static record filled when the audio
// manager starts, read again on a data reload and cleared when it cleans up.
//
// A load reads over the record without clearing it: scalars and texts take the keys present, lists
// are resized to the file's counts and overwritten element by element, sets only grow. A file that
// does not open or parse leaves the record as it was. Every actor of the file is followed by two
// derived actors, its name + "Field" and + "Keepsake", with its GUID; a file without an actor list
// leaves the list in memory, derived actors and all, as it was. No lock: the readers run
// during start-up or on the main thread.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{

struct ConfigData;

// One voice-over actor: its name is also its voice bank's name; the GUID text names its
// programmer-sound event.
struct ActorData
{
    std::string mName;
    std::string mGuid;
};

// Lyric display of one music track (its event path below "/Music/").
struct SubtitleSettings
{
    std::string mName;
    std::string mFontA;
    std::string mFontB;
    float mVolumeThreshold = 0.0f;
    float mVocalsThreshold = 0.0f;  // 0: lyrics show whatever "Vocals" is
    Color mSubtitlesAColor;
    Color mSubtitlesBColor;
    bool mUseSubtitlesA = false;
    bool mUseSubtitlesB = false;
};

class AudioData
{
public:
    static AudioData Data;

    static void Load(uint32_t directory, const char* path);
    // The root object's keys into `data`; unknown keys are ignored, a later duplicate wins. True
    // when the root held an actor list.
    static bool ReadData(ConfigData* tree, int32_t root, AudioData& data);
    static void ReadActor(ConfigData* tree, int32_t location, ActorData& actor);
    static void ReadSubtitleSettings(ConfigData* tree, int32_t location, SubtitleSettings& subtitle);
    // Empties the lists, the sets and the sample texts; the floats stay.
    static void Clear();

    float mDistantOcclusionLevel = 0.0f;
    float mDistantOcclusionMinDist = 0.0f;
    float mDistantOcclusionMaxDist = 0.0f;
    float mVoiceOutputVolumeScale = 0.0f;
    float mListenerHeight = 0.0f;
    float mDistantOcclusionLevelRangeInv = 0.0f;
    std::string mMasterVolumeSample;
    std::string mMusicVolumeSample;
    std::string mDialogueVolumeSample;
    std::string mSfxVolumeSample;
    std::string mAmbienceVolumeSample;
    std::vector<ActorData> mActors;
    std::vector<SubtitleSettings> mSubtitles;
    std::unordered_set<HashGuid, HashGuidHash> mOcclusionDisabledCues;
    std::unordered_set<std::string> mLoadSampleData;
};

}  // namespace vel
