#pragma once
// What the audio benchmarks build their scenes from: generated samples and looping events, a bank
// written to a file of its own, and a studio system on the manual output that keeps the first
// failing call's text so a benchmark is skipped rather than timing a silent mix.
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/AudioEngine/AudioResult.h"
#include "Platform/AudioEngine/AudioStudio.h"
#include "Platform/AudioEngine/BankSource.h"
#include "Platform/AudioEngine/BankWriter.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace vel::bench
{

// A mono PCM16 sine at the mixing rate.
inline AudioEngine::BankSample SineSample(std::string name, uint32_t lengthMs, double frequency, double amplitude)
{
    AudioEngine::BankSample sample;
    sample.mName = std::move(name);
    sample.mFrames = lengthMs * AudioEngine::kFramesPerMillisecond;
    sample.mPcm.reserve(sample.mFrames);
    for (uint32_t n = 0; n < sample.mFrames; ++n)
        sample.mPcm.push_back(static_cast<int16_t>(
            std::lround(amplitude * std::sin(6.283185307179586 * frequency * n / AudioEngine::kMixRate))));
    return sample;
}

// An event that plays one sample of the bank in a loop of the sample's length.
inline AudioEngine::BankEvent LoopingEvent(std::string path, uint32_t sample, uint32_t lengthMs, AudioEngine::Guid bus)
{
    AudioEngine::BankEvent event;
    event.mPath = std::move(path);
    event.mId = AudioEngine::DeriveGuid(event.mPath);
    event.mBus = bus;
    event.mLengthMs = lengthMs;
    event.mHasLoop = true;
    event.mLoopEndMs = lengthMs;
    AudioEngine::BankInstrument instrument;
    instrument.mSample = sample;
    instrument.mLengthMs = lengthMs;
    instrument.mLoop = true;
    event.mInstruments = {instrument};
    return event;
}

// Writes a whole file; false when it cannot be written whole.
inline bool WriteWholeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    bool written = file != nullptr && fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file != nullptr)
        written = fclose(file) == 0 && written;
    return written;
}

// A studio system on the manual output with a folder of its own for its banks; both go with it.
class BenchStudio
{
public:
    explicit BenchStudio(const std::string& tag)
    {
        mFolder = std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(getpid()));
        std::error_code error;
        std::filesystem::create_directories(mFolder, error);
        AudioEngine::SetDefaultOutput(AudioEngine::Output::Manual);
    }

    ~BenchStudio()
    {
        mStudio.release();
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

    BenchStudio(const BenchStudio&) = delete;
    BenchStudio& operator=(const BenchStudio&) = delete;

    // The bank's file in the folder, or an empty path with the problem kept.
    std::string WriteBank(const char* fileName, const AudioEngine::BankContent& bank)
    {
        std::string path = (mFolder / fileName).string();
        if (WriteWholeFile(path, AudioEngine::WriteBankFile(bank)))
            return path;
        mProblem = "cannot write " + path;
        return {};
    }

    // True when the call succeeded; else its text is kept (the first failure only matters, as
    // callers stop at it).
    bool Check(AudioEngine::Result result, const char* call)
    {
        if (result != AudioEngine::kOk)
            mProblem =
                std::string(call) + " answered " + std::to_string(result) + " " + AudioEngine::ErrorString(result);
        return result == AudioEngine::kOk;
    }

    // Starts an instance of the event, placed when a position is given.
    bool StartEvent(const std::string& path, const AudioEngine::Attributes3D* where,
                    AudioEngine::Studio::EventInstance* started)
    {
        AudioEngine::Guid id = AudioEngine::DeriveGuid(path);
        AudioEngine::Studio::EventDescription description;
        AudioEngine::Studio::EventInstance instance;
        if (!Check(mStudio.getEventByID(&id, &description), "getEventByID") ||
            !Check(description.createInstance(&instance), "createInstance") ||
            (where != nullptr && !Check(instance.set3DAttributes(where), "set3DAttributes")) ||
            !Check(instance.start(), "start"))
            return false;
        if (started != nullptr)
            *started = instance;
        return true;
    }

    AudioEngine::Studio::System mStudio;
    AudioEngine::System mCore;
    // Empty while the scene plays; else what failed.
    std::string mProblem;

private:
    std::filesystem::path mFolder;
};

}  // namespace vel::bench
