// Fuzzes the audio system's readers of text files. The first byte picks the reader, the rest is the
// file: 0 the audio settings ("Game/Audio.sjson" through AudioData::Load), 1 a voice bank header
// (the header parse), 2 the event GUID list ("GUIDs.txt" through AudioManager::LoadEventNames).
// Reports of the readers on bad input are expected; a crash, a sanitizer finding or a report from
// anywhere else is a finding.
#include "Code/Audio/AudioData.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/VoiceHeader.h"
#include "Code/Platform/ResourceDirectories.h"
#include "FuzzSupport.h"
#include "Platform/Os/Log.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace
{

constexpr uint8_t kAudioTextReaders = 3;
constexpr uint32_t kFuzzAudioDirectory = vel::kResourceAudio;
constexpr uint32_t kFuzzContentDirectory = vel::kResourceContent;

std::string sFuzzFolder;

bool AcceptReaderReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return vel::fuzz::AcceptReportsFrom({"Code/Audio/", "Serialization/", "PlatformFile", "HashGuid"}, expression,
                                        message, file, line);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::SetAssertHandler(AcceptReaderReports);
    vel::Log::SetConsoleLevels(0);
    sFuzzFolder = vel::fuzz::MakeTemporaryFolder("AudioTextFuzz");
    std::filesystem::create_directories(sFuzzFolder + "/Game");
    std::filesystem::create_directories(sFuzzFolder + "/Audio/Desktop");
    vel::FileSystem::SetResourceDirectory(kFuzzContentDirectory, sFuzzFolder);
    vel::FileSystem::SetResourceDirectory(kFuzzAudioDirectory, sFuzzFolder + "/Audio/Desktop");
    vel::AudioManager::mAudioDirectory = kFuzzAudioDirectory;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t reader = data[0] % kAudioTextReaders;
    const uint8_t* body = data + 1;
    const size_t length = size - 1;
    if (reader == 0)
    {
        vel::fuzz::WriteFile(sFuzzFolder + "/Game/Audio.sjson", body, length);
        vel::AudioData::Load(kFuzzContentDirectory, "Game/Audio.sjson");
        vel::AudioData::Clear();
    }
    else if (reader == 1)
    {
        // Exactly the input's bytes, so that a read past them is seen.
        const vel::VoiceHeader header =
            vel::ParseVoiceHeader(std::string_view(reinterpret_cast<const char*>(body), length), "VO/Fuzz.txt");
        for (const auto& [base, bag] : header.mVariations)
            vel::fuzz::Check(!bag.mIndices.empty(), "a variation bag holds at least its variation");
    }
    else
    {
        vel::fuzz::WriteFile(sFuzzFolder + "/Audio/GUIDs.txt", body, length);
        vel::AudioManager::LoadEventNames();
        vel::AudioManager::mEventNames.clear();
    }
    return 0;
}
