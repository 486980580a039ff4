#pragma once
// What the audio layer's fuzz targets share: one studio system on the manual output with deferred
// callbacks for the whole run, a short mix between two updates, the metadata of a bank the layer
// accepted read back, and the input written to a file whose name gives its kind. Any assertion is
// a finding: bad input must be answered with a result.
#include "FuzzSupport.h"

#include "Code/Debug/Assert.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/AudioEngine/AudioStudio.h"
#include "Platform/AudioEngine/BankContent.h"
#include "Platform/AudioEngine/BankReader.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace vel::fuzz
{

struct AudioFuzzSystem
{
    AudioEngine::Studio::System mStudio;
    AudioEngine::System mCore;
    // The run's own folder for the input files.
    std::string mFolder;
};

inline AudioFuzzSystem sAudio;

inline bool AbortOnAudioAssert(const char* expression, const char* message, const char* file, uint32_t line,
                               const char*)
{
    return AcceptReportsFrom({}, expression, message, file, line);
}

inline void StartAudioFuzzSystem(const char* folderPrefix)
{
    using namespace AudioEngine;
    SetAssertHandler(AbortOnAudioAssert);
    Log::SetConsoleLevels(0);
    sAudio.mFolder = MakeTemporaryFolder(folderPrefix);
    SetDefaultOutput(Output::Manual);
    Check(Studio::System::create(&sAudio.mStudio) == kOk && sAudio.mStudio.getCoreSystem(&sAudio.mCore) == kOk &&
              sAudio.mStudio.initialize(64, kStudioInitDeferredCallbacks, 0) == kOk,
          "the system starts");
    atexit([] { sAudio.mStudio.release(); });
}

inline void MixAudio(uint32_t frames)
{
    std::vector<float> out(size_t(frames) * 2);
    Check(sAudio.mStudio.update() == AudioEngine::kOk, "update");
    Check(sAudio.mCore.mixOutput(out.data(), frames) == AudioEngine::kOk, "mixOutput");
    Check(sAudio.mStudio.update() == AudioEngine::kOk, "update after the mix");
}

// The tables of a bank the layer loaded: they must read back whole.
inline AudioEngine::BankContent ReadLoadedBank(const uint8_t* data, size_t size)
{
    AudioEngine::BankContent content;
    AudioEngine::BankSampleLayout layout;
    std::string problem;
    MemoryStream stream;
    stream.Open(data, size);
    Check(AudioEngine::ReadBankMetadata(stream, content, layout, problem) == AudioEngine::kOk, "a loaded bank reads");
    return content;
}

// Writes the input after its first byte to the file named for the kind that byte picks (modulo the
// number of names) and answers the file's path and the kind.
inline std::string WriteAudioInput(const uint8_t* data, size_t size, std::initializer_list<const char*> names,
                                   size_t& kind)
{
    kind = data[0] % names.size();
    const std::string path = sAudio.mFolder + "/" + names.begin()[kind];
    WriteFile(path, data + 1, size - 1);
    return path;
}

}  // namespace vel::fuzz
