// The event-name table read from the GUID list beside the banks, the list of playable names, and
// the check that a cue name denotes an event.
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerLock.h"
#include "Code/Audio/AudioZone.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <string_view>

namespace vel
{

using namespace AudioEngine;

namespace
{

constexpr const char* kEventNamesFile = "../GUIDs.txt";
constexpr std::string_view kEventPrefix = "event:";
constexpr const char* kLooseVoiceFolder = "Audio/VO";
constexpr size_t kSoundNamePathBytes = 127;  // "event:" and the name, 126 characters at most

// The loose recordings' names: "/VO/<file>" for every ".wav" in a sub-folder of the voice folder.
void AddLooseVoiceNames(std::vector<std::string>& names)
{
    const std::string root =
        FileSystem::ToSystemPath(FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceAssets), kLooseVoiceFolder));
    std::vector<FileSystem::DirectoryEntry> actors;
    if (!FileSystem::ListDirectory(root, actors))
        return;
    for (const FileSystem::DirectoryEntry& actor : actors)
    {
        if (!actor.mIsDirectory)
            continue;
        std::vector<FileSystem::DirectoryEntry> files;
        if (!FileSystem::ListDirectory(FileSystem::JoinPath(root, actor.mName), files))
            continue;
        for (const FileSystem::DirectoryEntry& file : files)
        {
            if (file.mIsRegularFile && PlatformFile::IsFileExtension(file.mName, ".wav"))
                names.push_back("/VO/" + PlatformFile::GetFileName(file.mName));
        }
    }
}

}  // namespace

void AudioManager::LoadEventNames()
{
    // Only the sound browser reads the table: a content tree without the list runs without it.
    if (!PlatformFile::FileExists(mAudioDirectory, kEventNamesFile))
    {
        VEL_LOG(kLogError, "No lines to read :%s", kEventNamesFile);
        return;
    }
    const uint64_t size = PlatformFile::GetFileSize(mAudioDirectory, kEventNamesFile);
    std::string buffer(static_cast<size_t>(size), '\0');
    const std::vector<std::string> lines =
        PlatformFile::ReadLines(mAudioDirectory, kEventNamesFile, buffer.data(), static_cast<uint32_t>(size));
    if (lines.empty())
    {
        VEL_LOG(kLogError, "No lines to read :%s", kEventNamesFile);
        return;
    }
    for (const std::string& line : lines)
    {
        const size_t at = line.find(kEventPrefix);
        if (at == std::string::npos)
            continue;
        // The separator before "event:" is dropped; with "event:" first the whole line stands as
        // the GUID text, which does not parse.
        const std::string guidText = at == 0 ? line : line.substr(0, at - 1);
        Guid guid;
        VEL_AUDIO_CHECK(Studio::ParseID(guidText.c_str(), &guid), "Error parsing GUID");
        mEventNames[line.substr(at + kEventPrefix.size())] = guid;
    }
}

std::vector<std::string> AudioManager::GetAllCueNames()
{
    std::vector<std::string> names;
    if (!HasStudioSystem())
        return names;
    names.reserve(mEventNames.size());
    for (const auto& [path, guid] : mEventNames)
        names.push_back(path);
    if (ConfigOptions::LoadAllAudio && !ConfigOptions::LoadAllVoice)
    {
        AddLooseVoiceNames(names);
        return names;
    }
    std::lock_guard<std::recursive_mutex> lock(AudioStartupMutex());
    for (const auto& [actor, bank] : mVoiceBanks)
    {
        for (const auto& [line, index] : bank.mLines)
            names.emplace_back(line.c_str());
    }
    return names;
}

bool AudioManager::IsValidSoundName(const char* name)
{
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::IsValidSoundName");
    if (!HasStudioSystem() || name == nullptr)
        return false;
    Guid guid;
    if (name[0] == '{')
    {
        const Result parsed = Studio::ParseID(name, &guid);
        VEL_AUDIO_CHECK(parsed, "Error parsing GUID");
        return parsed == kOk && mFmodStudioSystemPtr.lookupPath(&guid, nullptr, 0, nullptr) == kOk;
    }
    // A name too long for the path is not valid: cutting it could name another event.
    char path[kSoundNamePathBytes];
    const int length = std::snprintf(path, sizeof(path), "event:%s", name);
    if (length < 0 || static_cast<size_t>(length) >= sizeof(path))
        return false;
    return mFmodStudioSystemPtr.lookupID(path, &guid) == kOk;
}

}  // namespace vel
