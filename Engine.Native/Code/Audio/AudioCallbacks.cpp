// Turning a cue into an event instance with its callback: voice lines hand their bank's sub-sound
// to the actor's programmer-sound event, ordinary events log the sounds they play, and music
// markers reach the scripts and the lyric lines. Also the subtitles of starting voice lines.
#include "Code/Audio/AudioChannel2D.h"
#include "Code/Audio/AudioData.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioZone.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Helpers/Color.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/AudioEngine/AudioResult.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <thread>

namespace vel
{

using namespace AudioEngine;

std::unordered_map<uint64_t, VOUserData> AudioManager::mVOUserData;

namespace
{

constexpr uint32_t kAudioCallbackDebugCategory = static_cast<uint32_t>(DebugDisplayCategory::Audio);
constexpr size_t kCuePathBytes = 256;  // "event:" and the name, 255 characters at most
constexpr int32_t kEventPathBytes = 512;
constexpr int32_t kSoundNameBytes = 256;
constexpr size_t kMissingSubtitleBytes = 64;
constexpr std::string_view kMusicPathPrefix = "event:/Music/";
constexpr auto kStreamReadyWait = std::chrono::milliseconds(100);
constexpr auto kStreamReadyPoll = std::chrono::milliseconds(1);

// Each streamed bank sound serves one line at a time: the instance that last took it, by sound.
std::unordered_map<uint64_t, Studio::EventInstance> sStreamUsers;

bool IsMusicName(HashGuid name)
{
    return name.StartsWith("/Music/");
}

}  // namespace

// Records wait for instances that may go before their callback comes (released before they asked
// for their sound, or destroyed with their channel before the destroy step was delivered): each new
// record drops those of gone instances, with a sound browser line's loose sound.
void AudioManager::SweepVOUserData()
{
    std::erase_if(AudioManager::mVOUserData, [](auto& entry) {
        if (entry.second.mInstance.isValid())
            return false;
        // A sound browser line's loose sound belongs to its record.
        if (entry.second.mVoIndex == VOUserData::kInvalidVOIndex && entry.second.mSoundPtr.isValid())
            entry.second.mSoundPtr.release();
        return true;
    });
}

namespace
{

// Hands the instance a record; the manager keeps it only when the instance took it.
void AttachVOUserData(const Studio::EventInstance& instance, const VOUserData& record, Studio::EventCallback callback,
                      uint32_t mask)
{
    AudioManager::SweepVOUserData();
    VEL_AUDIO_CHECK(instance.setCallback(callback, mask), "SetCallBack for VO");
    VOUserData& kept = AudioManager::mVOUserData[instance.GetRaw()];
    kept = record;
    kept.mInstance = instance;
    if (!VEL_AUDIO_CHECK(instance.setUserData(&kept), "setUserData"))
        AudioManager::mVOUserData.erase(instance.GetRaw());
}

// The instance's record; null when there is none or the instance carries another user data. A
// callback may arrive after its instance went (the destroy step of a line that ended with its
// channel): the record is then found by the instance's handle alone.
VOUserData* FindVOUserData(const Studio::EventInstance& instance)
{
    const auto found = AudioManager::mVOUserData.find(instance.GetRaw());
    if (found == AudioManager::mVOUserData.end())
        return nullptr;
    void* userData = nullptr;
    if (instance.isValid() &&
        (!VEL_AUDIO_CHECK(instance.getUserData(&userData), "getUserData") || userData != &found->second))
        return nullptr;
    return &found->second;
}

// Waits a bounded time for a stream to open; a stream that never does leaves its line silent.
bool WaitForStream(const Sound& sound)
{
    const auto deadline = std::chrono::steady_clock::now() + kStreamReadyWait;
    for (;;)
    {
        OpenState state = OpenState::Loading;
        if (sound.getOpenState(&state, nullptr, nullptr, nullptr) != kOk)
            state = OpenState::Loading;
        if (state == OpenState::Ready)
            return true;
        if (state == OpenState::Error || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kStreamReadyPoll);
    }
}

SubtitleSettings FindTrackSubtitle(std::string_view path)
{
    // Only music events have tracks; any other path matches no record.
    if (!path.starts_with(kMusicPathPrefix))
        return SubtitleSettings();
    const std::string_view track = path.substr(kMusicPathPrefix.size());
    for (const SubtitleSettings& subtitle : AudioData::Data.mSubtitles)
    {
        if (subtitle.mName == track)
            return subtitle;
    }
    return SubtitleSettings();
}

// A name part of a loose recording's path: nothing that leaves its folder.
bool IsPlainPathPart(std::string_view part)
{
    return !part.empty() && part.find_first_of("/\\") == std::string_view::npos &&
           part.find("..") == std::string_view::npos;
}

// "Assets/Audio/VO/<actor>/<file>.wav" of a line, or empty when its parts are not plain names.
std::string LooseVoicePath(HashGuid name)
{
    const std::string actor = AudioManager::GetActorFromCue(name).c_str();
    const std::string file = PlatformFile::GetFileName(name.c_str());
    if (!IsPlainPathPart(actor) || !IsPlainPathPart(file))
        return std::string();
    return FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceAssets),
                                "Audio/VO/" + actor + "/" + file + ".wav");
}

void HideShownLyrics()
{
    if (SubtitleDisplay::sLyricAActive)
        SubtitleDisplay::HideSubtitleA();
    if (SubtitleDisplay::sLyricBActive)
        SubtitleDisplay::HideSubtitleB();
}

}  // namespace

bool AudioManager::CheckCue(const SoundCue& cue)
{
    return cue.IsValid();
}

SoundCueInfo AudioManager::ResolveCue(HashGuid name, HashGuid actor)
{
    SoundCueInfo info;
    if (!HasStudioSystem() || !CheckCue(SoundCue(nullptr, name)))
        return info;
    if (StartsWithVO(name))
    {
        if (actor.empty())
            actor = GetActorFromCue(name);
        const Studio::EventDescription description = GetActorEvent(actor);
        const int32_t index = GetVoiceLineIndex(name, actor);
        if (index != -1)
        {
            info.mDescription = description;
            info.mType = SoundCueType::VoiceOver;
            info.mVoiceLineIndex = index;
            info.mActor = actor;
            info.mBankSound = mVoiceBanks[actor].mSound;
            return info;
        }
    }
    // A name too long for the path resolves to nothing: cutting it could name another event.
    char path[kCuePathBytes];
    const int length = std::snprintf(path, sizeof(path), "event:%s", name.c_str());
    Result result = kErrInvalidParam;
    if (length >= 0 && static_cast<size_t>(length) < sizeof(path))
        result = mFmodStudioSystemPtr.getEvent(path, &info.mDescription);
    VEL_CHECK(StartsWithVO(name) || result == kOk, "StartsWithVO( name ) || r == FMOD_OK", nullptr, "Missing sound: %s",
              name.c_str());
    if (result != kOk)
        info.mDescription = Studio::EventDescription();
    info.mType = SoundCueType::Event;
    return info;
}

Studio::EventInstance AudioManager::PrePlay(HashGuid name, HashGuid actor)
{
    VEL_AUDIO_ZONE(zone, "vel::PrePlay");
    Studio::EventInstance instance;
    if (!CheckCue(SoundCue(nullptr, name)) || !HasStudioSystem())
        return instance;
    const SoundCueInfo info = ResolveCue(name, actor);
    if (!info.IsValid())
        return instance;
    VEL_AUDIO_CHECK(info.mDescription.createInstance(&instance), name.c_str());
    if (instance == Studio::EventInstance())
        return instance;
    switch (info.mType)
    {
    case SoundCueType::Event:
        VEL_AUDIO_CHECK(instance.setCallback(&AudioManager::SoundCallback, kEventCallbackSoundPlayed),
                        "SetCallBack for Sound");
        // An instance has one callback: music events keep the marker callback only.
        if (IsMusicName(name))
            VEL_AUDIO_CHECK(instance.setCallback(&MarkerCallbackInternal, kEventCallbackTimelineMarker), "setCallback");
        break;
    case SoundCueType::VoiceOver:
    {
        VOUserData record;
        record.mSoundPtr = info.mBankSound;
        record.mName = name;
        record.mVoIndex = info.mVoiceLineIndex;
        AttachVOUserData(instance, record, &AudioManager::VOCallback, kEventCallbackCreateProgrammerSound);
        break;
    }
    default:
        VEL_REPORT("false", nullptr, "Invalid SoundCueType");
        break;
    }
    return instance;
}

Result AudioManager::VOCallback(uint32_t type, Studio::EventInstance instance, void* parameters)
{
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::VOCallback");
    VOUserData* found = FindVOUserData(instance);
    if (found == nullptr || found->mVoIndex == VOUserData::kInvalidVOIndex || !found->mSoundPtr.isValid())
    {
        VEL_REPORT("false", nullptr, "Bad userdata passed to VOCallback");
        if (found != nullptr)
            mVOUserData.erase(instance.GetRaw());
        return kErrInvalidParam;
    }
    const VOUserData record = *found;
    // The record is consumed now, on every path: nothing may read it through the instance again.
    instance.setUserData(nullptr);
    mVOUserData.erase(instance.GetRaw());
    if (type != kEventCallbackCreateProgrammerSound || parameters == nullptr)
        return kOk;

    auto* properties = static_cast<Studio::ProgrammerSoundProperties*>(parameters);
    if (mStreamVoiceOver)
    {
        // One stream serves one line: the line that used it last is cut even when the stream is
        // already open again, or two lines would read the same stream at once.
        const auto previous = sStreamUsers.find(record.mSoundPtr.GetRaw());
        if (previous != sStreamUsers.end() && previous->second.isValid() && previous->second != instance)
            previous->second.stop(StopMode::Immediate);
        OpenState state = OpenState::Loading;
        if (record.mSoundPtr.getOpenState(&state, nullptr, nullptr, nullptr) != kOk)
            state = OpenState::Loading;
        if (state != OpenState::Ready)
        {
            if (!WaitForStream(record.mSoundPtr))
            {
                VEL_LOG(kLogWarning, "Voice line %s stays silent: its stream did not open", record.mName.c_str());
                return kOk;
            }
        }
        sStreamUsers[record.mSoundPtr.GetRaw()] = instance;
    }
    properties->mSound = record.mSoundPtr;
    properties->mSubsoundIndex = record.mVoIndex;
    return kOk;
}

Result AudioManager::SoundCallback(uint32_t type, Studio::EventInstance instance, void* parameters)
{
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::SoundCallback");
    if (type != kEventCallbackSoundPlayed || !ConfigOptions::DebugLogSounds || parameters == nullptr)
        return kOk;
    const Sound* sound = static_cast<const Sound*>(parameters);
    char name[kSoundNameBytes] = {};
    VEL_AUDIO_CHECK(sound->getName(name, kSoundNameBytes), "Error getting name");
    DebugPrintf(kAudioCallbackDebugCategory, "Sound Played: %s", name);
    return kOk;
}

Result AudioManager::VOCallbackSoundBrowser(uint32_t type, Studio::EventInstance instance, void* parameters)
{
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::VOCallbackSoundBrowser");
    VOUserData* record = FindVOUserData(instance);
    if (record == nullptr || parameters == nullptr)
        return kOk;
    auto* properties = static_cast<Studio::ProgrammerSoundProperties*>(parameters);
    if (type == kEventCallbackCreateProgrammerSound)
    {
        VEL_CHECK(!record->mSoundPtr.isValid() && record->mVoIndex == VOUserData::kInvalidVOIndex &&
                      !record->mName.empty(),
                  "userData->mSoundPtr == nullptr && userData->mVoIndex == kInvalidVOIndex && !userData->mName.empty()",
                  nullptr, "Bad userdata passed to VOCallbackSoundBrowser");
        const std::string path = LooseVoicePath(record->mName);
        if (path.empty())
        {
            VEL_REPORT("false", nullptr, "No loose recording can be named for %s", record->mName.c_str());
            return kOk;
        }
        const CreateSoundExInfo info;
        Sound sound;
        const Result result = mFmodCoreSystemPtr.createSound(path.c_str(), kMode2D | kModeCreateStream, &info, &sound);
        VEL_CHECK(result != kErrFileNotFound, "result != FMOD_ERR_FILE_NOTFOUND", nullptr, "File does not exist %s",
                  path.c_str());
        if (result == kOk)
        {
            properties->mSound = sound;
            properties->mSubsoundIndex = -1;
            record->mSoundPtr = sound;
        }
        return kOk;
    }
    if (type == kEventCallbackDestroyProgrammerSound)
    {
        // The record stayed with the instance until now, so this step never reads a freed one.
        if (record->mSoundPtr.isValid())
            record->mSoundPtr.release();
        if (instance.isValid())
            instance.setUserData(nullptr);
        mVOUserData.erase(instance.GetRaw());
    }
    return kOk;
}

int32_t SoundCue::PlayForSoundBrowser()
{
    ResolveMissing();
    if (const int32_t id = Play2D(nullptr, true, Color(0xFFFFFFFFu)); id != 0)
        return id;
    const HashGuid actor = AudioManager::GetActorFromCue(mName);
    if (!StartsWithVO(mName) || actor.empty() || !AudioManager::HasStudioSystem())
        return 0;
    Studio::EventInstance instance;
    VEL_AUDIO_CHECK(AudioManager::GetActorEvent(actor).createInstance(&instance), mName.c_str());
    if (instance == Studio::EventInstance())
        return 0;
    VOUserData record;
    record.mName = mName;
    AttachVOUserData(instance, record, &AudioManager::VOCallbackSoundBrowser,
                     kEventCallbackCreateProgrammerSound | kEventCallbackDestroyProgrammerSound);
    AudioChannel2D* channel = AudioManager::AllocateChannel2D();
    if (channel == nullptr)
    {
        instance.release();
        return 0;
    }
    SoundCue cue = *this;
    AudioManager::LogPlay(cue, nullptr, Vector2(0.0f, 0.0f));
    channel->Init(&cue, instance, AudioManager::NextChannelId());
    AudioManager::mChannels.push_back(channel);
    if (cue.IsVoiceLine())
    {
        channel->mCallbacks.emplace_back(
            [](const SoundCue& finished) { ScriptManager::NotifyExistingWaiters(finished); });
        AudioManager::ShowSubtitle(cue, channel, nullptr, Color(0xFFFFFFFFu));
        AssetRecorder::RecordUse(AssetCategory::VO, cue.mName);
    }
    else
    {
        AssetRecorder::RecordUse(AssetCategory::Audio, cue.mName);
    }
    return AudioManager::StartChannel(channel, nullptr);
}

Result MarkerCallbackInternal(uint32_t type, Studio::EventInstance instance, void* parameters)
{
    if (type != kEventCallbackTimelineMarker || parameters == nullptr)
        return kOk;
    const auto* marker = static_cast<const Studio::TimelineMarkerProperties*>(parameters);
    const char* markerName = marker->mName != nullptr ? marker->mName : "";
    ScriptManager::OnMusicMarker(markerName, marker->mPosition);

    Studio::EventDescription description;
    VEL_AUDIO_CHECK(instance.getDescription(&description), "MarkerCallbackInternal: couldn't get event description");
    char path[kEventPathBytes] = {};
    int32_t retrieved = 0;
    VEL_AUDIO_CHECK(description.getPath(path, kEventPathBytes, &retrieved),
                    "MarkerCallbackInternal: couldn't get event path");
    const size_t pathLength = strnlen(path, sizeof(path));

    if (SubtitleDisplay::sLyricsSuppressed || !ConfigOptions::MusicSubtitles ||
        std::strstr(markerName, "HideLyrics") != nullptr)
    {
        SubtitleDisplay::HideLyrics();
        return kOk;
    }
    const char* text = SubtitleDisplay::GetLyricText(HashGuid::Intern(markerName));
    const SubtitleSettings subtitle = FindTrackSubtitle(std::string_view(path, pathLength));
    float vocals = -1.0f;
    float finalVocals = -1.0f;
    const Result result = instance.getParameterByName("Vocals", &vocals, &finalVocals);
    if (subtitle.mVocalsThreshold != 0.0f && result != kOk)
    {
        VEL_LOG(kLogInfo, "Found valid lyric for marker '%s', but getParameterByName returned: %s", markerName,
                ErrorString(result));
        return kOk;
    }
    if (subtitle.mVocalsThreshold == 0.0f || vocals >= subtitle.mVocalsThreshold)
    {
        DebugPrintf(kAudioCallbackDebugCategory, "Music Marker: %s", markerName);
        if (text == nullptr)
        {
            HideShownLyrics();
            return kOk;
        }
        if (subtitle.mUseSubtitlesA)
            SubtitleDisplay::ShowLyricA(text, subtitle, instance);
        if (subtitle.mUseSubtitlesB)
            SubtitleDisplay::ShowLyricB(text, subtitle, instance);
        return kOk;
    }
    HideShownLyrics();
    return kOk;
}

void AudioManager::ShowSubtitle(const SoundCue& cue, AudioChannel* channel, Thing* thing, const Color& colour)
{
    if (!ConfigOptions::Subtitles)
        return;
    const char* text = SubtitleDisplay::GetSubtitleText(cue);
    char missing[kMissingSubtitleBytes];
    if (text == nullptr)
    {
        if (!ConfigOptions::ShowMissingSubtitles)
            return;
        std::snprintf(missing, sizeof(missing), "Missing subtitle for: %s", cue.mName.c_str());
        text = missing;
    }
    // The player character's lines go to line A.
    if (cue.mName.Contains("Tes"))
    {
        SubtitleDisplay::ShowSubtitleA(cue, text, colour);
        channel->mCallbacks.emplace_back([](const SoundCue&) { SubtitleDisplay::HideSubtitleA(); });
        return;
    }
    SubtitleDisplay::ShowSubtitleB(cue, text, colour);
    channel->mCallbacks.emplace_back([](const SoundCue&) { SubtitleDisplay::HideSubtitleB(); });
}

}  // namespace vel
