// Reading the audio settings file.
#include "Code/Audio/AudioData.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Platform/PlatformFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "ThirdParty/ConfigData.h"
#include "ThirdParty/JsonParser.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace vel
{

// The one shared set of settings: Load fills it and Clear empties its lists and texts.
AudioData AudioData::Data;

namespace
{

constexpr uint32_t kAudioDataReadMode = 9;
// Each actor of the file takes three entries: itself, its "Field" form and its "Keepsake" form.
// The number serves both as reserve factor and as loop stride in AddDerivedActors, so it must
// change together with the number of inserts there.
constexpr size_t kDerivedActorsPerActor = 3;

// The file's root must be braced; every other relaxation of the data files applies, repeated keys
// included (the later one wins).
constexpr JsonParserSettings kAudioDataParserSettings = {
    .allow_bare_keys = 1,
    .allow_comments = 1,
    .allow_braceless_root = 0,
    .allow_missing_commas = 1,
    .allow_equals = 1,
    .allow_triple_quotes = 1,
    .keep_backslashes = 1,
    .allow_control_chars = 1,
    .allow_duplicate_keys = 1,
};

// The one memory hook given to the settings tree, covering growth and freeing alike. The old size,
// file and line are not used.
void* AudioDataRealloc(void* user, void* block, size_t oldSize, size_t newSize, const char* file, int line)
{
    // A size of zero means free. It is handled here because what a plain realloc does with zero
    // differs between C libraries.
    if (newSize == 0)
    {
        VEL_FREE(block);
        return nullptr;
    }
    return VEL_REALLOC(block, newSize);
}

// Texts the designers write as "null" mean none.
void ReadTextOrNull(const VBF_ReadContext& context, int32_t location, std::string& text)
{
    // The text is read first and compared afterwards. The match is exact, so "null" becomes empty
    // while "Null" stays as written.
    VBF_Deserialize(context, location, text);
    if (text == "null")
        text.clear();
}

// Scans the whole list and compares names with case, so "ann" does not match "Ann".
bool HasActorNamed(const std::vector<ActorData>& actors, const std::string& name)
{
    return std::any_of(actors.begin(), actors.end(), [&name](const ActorData& actor) { return actor.mName == name; });
}

// Inserts {actor + suffix, actor's GUID} at `at`; a name already in the list is reported and
// inserted all the same.
void InsertDerivedActor(std::vector<ActorData>& actors, size_t at, const std::string& name, const std::string& guid,
                        const char* expression)
{
    // The search covers the file's own actors too, also those not yet reached. With "Ann" and
    // "AnnField" in the file, deriving from "Ann" is reported here, and the list ends up with two
    // entries named "AnnField".
    VEL_CHECK(!HasActorNamed(actors, name), expression, nullptr);
    actors.insert(actors.begin() + static_cast<std::ptrdiff_t>(at), ActorData{name, guid});
}

// Turns each actor into a run of three entries with the same GUID. It must run once per list: a
// second pass would derive from the entries at 0, 3, 6 and so on again, and report every name it
// adds.
void AddDerivedActors(std::vector<ActorData>& actors)
{
    // Room for the final size up front, so the inserts shift entries but never reallocate the
    // list.
    actors.reserve(actors.size() * kDerivedActorsPerActor);
    // The size is read anew each round, since every round adds two entries. Two actors A and B go
    // from [A, B] to [A, AField, AKeepsake, B], so the stride of three lands on B; after its round
    // the size is 6 and the loop ends.
    for (size_t i = 0; i < actors.size(); i += kDerivedActorsPerActor)
    {
        // Copied out of the list, so the inserts below do not depend on references into storage
        // they are changing.
        const std::string name = actors[i].mName;
        const std::string guid = actors[i].mGuid;
        InsertDerivedActor(actors, i + 1, name + "Field", guid,
                           "eastl::find( AudioData::Data.mActors.cbegin(), AudioData::Data.mActors.cend(), "
                           "NameWithField, []( const auto& actorData, const eastl::string& ac ) { return "
                           "actorData.mName == ac; } ) == AudioData::Data.mActors.cend()");
        // Goes to i + 2 because the "Field" entry already sits at i + 1.
        InsertDerivedActor(actors, i + 2, name + "Keepsake", guid,
                           "eastl::find( AudioData::Data.mActors.cbegin(), AudioData::Data.mActors.cend(), "
                           "NameWithKeepsake, []( const auto& actorData, const eastl::string& ac ) { return "
                           "actorData.mName == ac; } ) == AudioData::Data.mActors.cend()");
    }
}

// Calls `read(key, value)` for each field of the object at `location`; a value of another kind
// has no fields to read.
template <typename Read>
void ForEachAudioDataField(ConfigData* tree, int32_t location, Read&& read)
{
    if (ConfigData::Type(tree, location) != ConfigDataType::Object)
        return;
    const int count = ConfigData::ObjectSize(tree, location);
    // Fields are visited by index, in the tree's order. The key is passed as a view that owns
    // nothing, so the callback may use it only during the call.
    for (int i = 0; i < count; ++i)
        read(std::string_view(ConfigData::ObjectKey(tree, location, i)), ConfigData::ObjectValue(tree, location, i));
}

}  // namespace

// The list readers reach these through the element type.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, ActorData& actor)
{
    AudioData::ReadActor(context.pData, location, actor);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, SubtitleSettings& subtitle)
{
    AudioData::ReadSubtitleSettings(context.pData, location, subtitle);
}

// Reads the whole file into memory, parses it into a tree, copies the known fields into Data and
// frees the tree. Every early return comes before ReadData, so a failed load leaves the settings
// as they were.
void AudioData::Load(uint32_t directory, const char* path)
{
    // A content tree without settings (a tool's, a test's) runs with none; retrying the open only
    // helps a file that another program is still writing.
    if (!PlatformFile::FileExists(directory, path))
    {
        VEL_LOG(kLogError, "Audio settings file missing: %s", path);
        return;
    }
    FileStream file;
    if (!PlatformFile::OpenWithRetry(directory, path, kAudioDataReadMode, file))
    {
        VEL_ASSERT_FAIL_MSG("Could not open %s", path);
        return;
    }
    // A negative size is taken as 0, since the cast to size_t would otherwise ask for an enormous
    // buffer.
    const int64_t size = std::max<int64_t>(file.GetSize(), 0);
    // The extra byte keeps the buffer non-empty even for an empty file.
    std::string text(static_cast<size_t>(size) + 1, '\0');
    const size_t read = file.Read(text.data(), static_cast<size_t>(size));
    // Cuts the text to what was really read: 80 bytes out of an expected 100 leave 80. The upper
    // bound keeps a count above the request from growing the text.
    text.resize(std::min(read, static_cast<size_t>(size)));
    file.Close();

    ConfigData* tree = ConfigData::Create(AudioDataRealloc, nullptr, 0, 0);
    if (tree == nullptr)
        return;
    VBF_SetCurrentFile(directory, path);
    // A text that does not parse leaves an empty root object, so nothing is read from it.
    JsonParse(text.c_str(), &tree, kAudioDataParserSettings);
    // JsonParse was given the address of the tree pointer, so the root is looked up only now, from
    // the pointer as the parser left it.
    const bool actorsRead = ReadData(tree, ConfigData::Root(tree), Data);
    // The tree can go here, because the step below works on the actor list in Data alone.
    ConfigData::Free(tree);
    // The list in memory already holds its derived actors; only a list the file just gave needs them.
    if (actorsRead)
        AddDerivedActors(Data.mActors);
}

// Copies the known fields of the root into data and tells whether an actor key was among them.
// Fields the file leaves out keep their current values, so a second load overlays the first, and
// unknown keys are ignored.
bool AudioData::ReadData(ConfigData* tree, int32_t root, AudioData& data)
{
    const VBF_ReadContext context{tree};
    bool actorsRead = false;
    ForEachAudioDataField(tree, root, [&](std::string_view key, int32_t value) {
        if (key == "DistantOcclusionLevel")
            VBF_Deserialize(context, value, data.mDistantOcclusionLevel);
        else if (key == "DistantOcclusionMinDist")
            VBF_Deserialize(context, value, data.mDistantOcclusionMinDist);
        else if (key == "DistantOcclusionMaxDist")
            VBF_Deserialize(context, value, data.mDistantOcclusionMaxDist);
        else if (key == "VoiceOutputVolumeScale")
            VBF_Deserialize(context, value, data.mVoiceOutputVolumeScale);
        else if (key == "ListenerHeight")
            VBF_Deserialize(context, value, data.mListenerHeight);
        else if (key == "DistantOcclusionLevelRangeInv")
            VBF_Deserialize(context, value, data.mDistantOcclusionLevelRangeInv);
        else if (key == "MasterVolumeSample")
            ReadTextOrNull(context, value, data.mMasterVolumeSample);
        else if (key == "MusicVolumeSample")
            ReadTextOrNull(context, value, data.mMusicVolumeSample);
        else if (key == "DialogueVolumeSample")
            ReadTextOrNull(context, value, data.mDialogueVolumeSample);
        else if (key == "SfxVolumeSample")
            ReadTextOrNull(context, value, data.mSfxVolumeSample);
        else if (key == "AmbienceVolumeSample")
            ReadTextOrNull(context, value, data.mAmbienceVolumeSample);
        else if (key == "Actors" || key == "Actor")
        {
            VBF_Deserialize(context, value, data.mActors);
            // Set by the presence of the key; Load uses it to decide whether to derive actors.
            actorsRead = true;
        }
        else if (key == "Subtitles" || key == "Subtitle")
            VBF_Deserialize(context, value, data.mSubtitles);
        else if (key == "OcclusionDisabledCues")
            VBF_Deserialize(context, value, data.mOcclusionDisabledCues);
        else if (key == "LoadSampleData")
            VBF_Deserialize(context, value, data.mLoadSampleData);
    });
    return actorsRead;
}

// Only the keys present are written, so a field without a key keeps what the actor already held.
void AudioData::ReadActor(ConfigData* tree, int32_t location, ActorData& actor)
{
    const VBF_ReadContext context{tree};
    ForEachAudioDataField(tree, location, [&](std::string_view key, int32_t value) {
        if (key == "Name")
            ReadTextOrNull(context, value, actor.mName);
        else if (key == "GUID")
            ReadTextOrNull(context, value, actor.mGuid);
    });
}

// Unlike an actor's name, the name here is read as it stands, so a text of "null" is kept.
void AudioData::ReadSubtitleSettings(ConfigData* tree, int32_t location, SubtitleSettings& subtitle)
{
    const VBF_ReadContext context{tree};
    ForEachAudioDataField(tree, location, [&](std::string_view key, int32_t value) {
        if (key == "Name")
            VBF_Deserialize(context, value, subtitle.mName);
        else if (key == "FontA")
            VBF_Deserialize(context, value, subtitle.mFontA);
        else if (key == "FontB")
            VBF_Deserialize(context, value, subtitle.mFontB);
        else if (key == "VolumeThreshold")
            VBF_Deserialize(context, value, subtitle.mVolumeThreshold);
        else if (key == "VocalsThreshold")
            VBF_Deserialize(context, value, subtitle.mVocalsThreshold);
        else if (key == "SubtitlesAColor")
            VBF_Deserialize(context, value, subtitle.mSubtitlesAColor);
        else if (key == "SubtitlesBColor")
            VBF_Deserialize(context, value, subtitle.mSubtitlesBColor);
        else if (key == "UseSubtitlesA")
            VBF_Deserialize(context, value, subtitle.mUseSubtitlesA);
        else if (key == "UseSubtitlesB")
            VBF_Deserialize(context, value, subtitle.mUseSubtitlesB);
    });
}

// Empties the lists and the sample names. The occlusion distances and levels, the voice scale and
// the listener height keep their values until a later load supplies new ones.
void AudioData::Clear()
{
    Data.mActors.clear();
    Data.mSubtitles.clear();
    Data.mOcclusionDisabledCues.clear();
    Data.mLoadSampleData.clear();
    Data.mMasterVolumeSample.clear();
    Data.mMusicVolumeSample.clear();
    Data.mDialogueVolumeSample.clear();
    Data.mSfxVolumeSample.clear();
    Data.mAmbienceVolumeSample.clear();
}

}  // namespace vel
