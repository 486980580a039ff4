// Voice-over banks and their actors, and the audio package version.
#include "Code/Audio/AudioData.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerLock.h"
#include "Code/Audio/AudioZone.h"
#include "Code/Audio/VoiceHeader.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Perforce.h"
#include "Code/Platform/PlatformFile.h"
#include "Linux/Code/WindowsFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vel
{

using namespace AudioEngine;

namespace
{

// Registers each voice actor's event and loads the sound banks that hold the spoken lines. Actors
// and their event ids come from the settings in AudioData, and a bank opens only for a name found
// there. LoadVoiceActors fills the event maps first, then passes names to LoadVoiceBank, which
// opens the sound, parses the text header beside it and files both under the actor's name in
// mVoiceBanks. Loading and unloading run under the startup mutex. The package version is gathered
// separately and kept as a string of digits.
constexpr const char* kVoiceFolder = "VO";
constexpr const char* kVoiceBankExtension = ".fsb";
constexpr const char* kDefaultActorName = "Default";
constexpr uint32_t kVoiceStreamMode = kMode2D | kModeCreateStream;
constexpr uint32_t kVoiceInMemoryMode = kMode2D | kModeCreateCompressedSample;
constexpr uint64_t kMaxVersionFileBytes = 1024;
constexpr uint32_t kVersionOutputBytes = 16;    // 15 characters of the client's answer
constexpr size_t kVoiceFolderPrefixLength = 3;  // "VO" and the separator
// Length of kVoiceBankExtension. LoadVoiceBanksMatching cuts this many characters off the end of a
// file name, so the two have to change together.
constexpr size_t kVoiceBankExtensionLength = 4;

bool IsSettingsActor(const char* name)
{
    const std::vector<ActorData>& actors = AudioData::Data.mActors;
    return std::any_of(actors.begin(), actors.end(), [name](const ActorData& actor) { return actor.mName == name; });
}

// Compares the stored names rather than looking up the map key, so a name that has not been
// interned can be tested as it is.
bool IsVoiceBankLoaded(const char* name)
{
    return std::any_of(AudioManager::mVoiceBanks.begin(), AudioManager::mVoiceBanks.end(),
                       [name](const auto& entry) { return entry.second.mName.Equals(name); });
}

// The header's bytes (after any byte-order mark); empty for a missing or empty file.
std::string ReadVoiceHeader(uint32_t directory, const std::string& path)
{
    const uint64_t size = PlatformFile::GetFileSize(directory, path);
    std::string bytes(static_cast<size_t>(size), '\0');
    const uint32_t read = PlatformFile::ReadIntoBuffer(directory, path, bytes.data(), static_cast<uint32_t>(size));
    // A read that returns fewer bytes than the reported size would otherwise leave zero characters
    // at the end for the parser to see.
    bytes.resize(read);
    return bytes;
}

}  // namespace

bool StartsWithVO(HashGuid name)
{
    return name.StartsWith("/VO/");
}

void AudioManager::LoadVoiceActors()
{
    // LoadVoiceBank takes the same mutex again on this thread, which works only because the mutex
    // is recursive; a plain one would deadlock here.
    std::lock_guard<std::recursive_mutex> lock(AudioStartupMutex());
    for (const ActorData& actor : AudioData::Data.mActors)
    {
        const Studio::EventDescription description = RegisterActorEvent(actor.mGuid.c_str(), actor.mName.c_str());
        if (actor.mName != kDefaultActorName)
            continue;
        mDefaultVODesc = description;
        // The entry under the empty name carries the default event for lines of unknown actors.
        VoiceBank& fallback = mVoiceBanks[HashGuid()];
        fallback.mEvent = description;
    }
    LoadVoiceBank("Tessaly", PackageGroup::Base);
    LoadVoiceBank("Storyteller", PackageGroup::Base);
    // With the option set, every bank file in the voice folder is tried. The two banks loaded
    // above come round again and are turned away by the duplicate test in LoadVoiceBank.
    if (!ConfigOptions::LoadAllVoice)
        return;
    for (const std::string& file : WindowsFile::DirectoryGetFiles(mAudioDirectory, kVoiceFolder, kVoiceBankExtension))
    {
        const std::string name = PlatformFile::GetFileName(file);
        LoadVoiceBank(name.c_str(), PackageGroup::Base);
    }
}

Studio::EventDescription AudioManager::RegisterActorEvent(const char* guid, const char* actor)
{
    Studio::EventDescription description;
    VEL_AUDIO_CHECK(mFmodStudioSystemPtr.getEvent(guid, &description), "Error getting Event ID ");
    VEL_CHECK(description.isValid(), "desc->isValid()", nullptr,
              "VO Actor: %s has an invalid event description! Please try PullFreshSounds!", actor);
    mProgrammerVODescs[HashGuid::Intern(actor)] = description;
    // Several actors can share one event. The map gets an entry for each actor, while this list
    // holds each description once.
    if (std::find(mVoiceOverDescriptions.begin(), mVoiceOverDescriptions.end(), description) ==
        mVoiceOverDescriptions.end())
        mVoiceOverDescriptions.push_back(description);
    return description;
}

// Actors without an event of their own get the default one, which is set once LoadVoiceActors has
// met the default actor.
Studio::EventDescription AudioManager::GetActorEvent(HashGuid actor)
{
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::GetActorEvent");
    if (const auto found = mProgrammerVODescs.find(actor); found != mProgrammerVODescs.end())
        return found->second;
    return mDefaultVODesc;
}

void AudioManager::LoadVoiceBank(const char* name, PackageGroup group)
{
    std::lock_guard<std::recursive_mutex> lock(AudioStartupMutex());
    if (mState.load() == AudioManagerState::Disabled)
    {
        VEL_LOG(kLogInfo, "Audio output is disabled. Skipping bank: %s", name != nullptr ? name : "");
        return;
    }
    if (name == nullptr || name[0] == '\0' || !HasStudioSystem())
        return;
    if (IsVoiceBankLoaded(name))
    {
        VEL_LOG(kLogInfo, "Voice bank already loaded: %s", name);
        return;
    }
    // A bank file whose name is not an actor in the settings is passed over without a log line.
    if (!IsSettingsActor(name))
        return;

    const std::string relativePath = FileSystem::JoinPath(kVoiceFolder, std::string(name) + kVoiceBankExtension);
    const std::string fullPath = FileSystem::JoinPath(FileSystem::GetResourceDirectory(mAudioDirectory), relativePath);
    VoiceBank bank;
    bank.mName = HashGuid::Intern(name);
    bank.mGroup = group;
    const CreateSoundExInfo info;
    Result result = mFmodCoreSystemPtr.createSound(
        fullPath.c_str(), mStreamVoiceOver ? kVoiceStreamMode : kVoiceInMemoryMode, &info, &bank.mSound);
    // An actor may have no bank on disk. Returning before the check below keeps that from being
    // reported as an error, and nothing is added to mVoiceBanks.
    if (result == kErrFileNotFound)
        return;
    char context[512];
    std::snprintf(context, sizeof(context), "Failed to open VO sound bank: %s", fullPath.c_str());
    VEL_AUDIO_CHECK(result, context);
    if (!mStreamVoiceOver && result == kErrMemory)
    {
        // Streaming from now on: every later bank would run out of memory the same way.
        mStreamVoiceOver = true;
        mFmodCoreSystemPtr.createSound(fullPath.c_str(), kVoiceStreamMode, &info, &bank.mSound);
    }

    // The header is read into a heap buffer of its own size, so a large one never overruns scratch
    // memory.
    const std::string headerPath = PlatformFile::ChangeExtension(relativePath, ".txt");
    const std::string bytes = ReadVoiceHeader(mAudioDirectory, headerPath);
    VoiceHeader header = ParseVoiceHeader(bytes, headerPath.c_str());
    bank.mLines = std::move(header.mLines);
    bank.mVariations = std::move(header.mVariations);
    VEL_LOG(kLogInfo, "Voice bank loaded successfully: %s (%zu lines)", name, bank.mLines.size());
    // std::move is only a cast, so the key is still read from bank.mName before the assignment
    // empties bank. The line count is logged above for the same reason: afterwards bank no longer
    // holds its lines.
    mVoiceBanks[bank.mName] = std::move(bank);
}

// Loads the banks whose file name fits the pattern, and tags them with the group that later
// decides whether UnloadVoiceBanks drops them.
void AudioManager::LoadVoiceBanksMatching(const char* pattern, PackageGroup group)
{
    if (pattern == nullptr)
        return;
    const std::string filePattern = std::string(pattern) + kVoiceBankExtension;
    for (const std::string& file : WindowsFile::DirectoryGetFiles(mAudioDirectory, kVoiceFolder, filePattern))
    {
        // Seven characters or fewer leave no room for a name between prefix and extension, and the
        // unsigned subtraction below would wrap for a shorter one.
        if (file.size() <= kVoiceFolderPrefixLength + kVoiceBankExtensionLength)
            continue;
        // "VO/Tessaly.fsb" has 14 characters: skipping 3 and dropping 4 at the end leaves the 7 of
        // "Tessaly".
        const std::string name =
            file.substr(kVoiceFolderPrefixLength, file.size() - kVoiceFolderPrefixLength - kVoiceBankExtensionLength);
        LoadVoiceBank(name.c_str(), group);
    }
}

// Drops every bank outside the Base group; Base banks stay loaded.
void AudioManager::UnloadVoiceBanks()
{
    std::lock_guard<std::recursive_mutex> lock(AudioStartupMutex());
    for (auto entry = mVoiceBanks.begin(); entry != mVoiceBanks.end();)
    {
        if (entry->second.mGroup == PackageGroup::Base)
        {
            ++entry;
            continue;
        }
        VEL_LOG(kLogInfo, "Unloading Voice bank: %s", entry->second.mName.c_str());
        // The sound is released before its entry goes, since the entry holds the handle. The
        // handle can be invalid, because a bank is also stored when its sound failed to open for a
        // reason other than a missing file.
        if (entry->second.mSound.isValid())
            entry->second.mSound.release();
        // erase returns the following entry, so the loop steps forward by itself only for banks it
        // keeps.
        entry = mVoiceBanks.erase(entry);
    }
}

void AudioManager::ReadAudioPackageVersion(uint32_t dataDirectory, uint32_t audioDirectory)
{
    std::string version;
    if (PlatformFile::FileExists(dataDirectory, "audiover") &&
        PlatformFile::GetFileSize(dataDirectory, "audiover") < kMaxVersionFileBytes)
        version = PlatformFile::ReadAllText(dataDirectory, "audiover");

    // The client's number of the last change the audio folder holds; each part is one argument.
    const std::string folder = FileSystem::GetResourceDirectory(audioDirectory) + "...#have";
    const char* arguments[] = {"-ztag", "-F", "%change%", "changes", "-m1", folder.c_str()};
    char output[kVersionOutputBytes] = {};
    // The zeroed buffer is appended only when the command reports a positive result; without a
    // working client the version rests on the file alone.
    if (RunP4Command(arguments, static_cast<uint32_t>(std::size(arguments)), output, sizeof(output)) > 0)
        version += output;

    // Line ends and other non-digits are dropped, so "4711\n" becomes "4711". The cast is needed
    // because isdigit is undefined for negative char values.
    version.erase(std::remove_if(version.begin(), version.end(),
                                 [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); }),
                  version.end());
    mAudioVersion = version;
    VEL_LOG(kLogInfo, "Audio package version: %s", mAudioVersion.c_str());
}

}  // namespace vel
