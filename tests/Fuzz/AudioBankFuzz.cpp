// Fuzzes the audio layer's file readers through the layer itself. The first byte picks what the
// rest is: 0 a sound bank (loaded, its sample data loaded, every event started and 20 ms mixed,
// then unloaded), 1 a voice bank and 2 a WAV file (each opened as a compressed sample and as a
// stream, every sub-sound named). Bad input must be refused with a result, never reach an
// assertion; after an unload or release no handle of it may still answer.
#include "AudioFuzzSystem.h"

#include "Platform/AudioEngine/BankWriter.h"

#include <vector>

namespace
{
using namespace vel::AudioEngine;
using vel::fuzz::sAudio;

// Events started per bank at most, so that one input stays quick.
constexpr size_t kMaxStartedEvents = 64;
constexpr uint32_t kMixFrames = 20 * kFramesPerMillisecond;

Sound sLines;

// Programmer instruments get the first line of a small voice bank.
Result GiveLine(uint32_t type, Studio::EventInstance, void* parameters)
{
    if (type == kEventCallbackCreateProgrammerSound)
    {
        auto* properties = static_cast<Studio::ProgrammerSoundProperties*>(parameters);
        properties->mSound = sLines;
        properties->mSubsoundIndex = 0;
    }
    return kOk;
}

void Mix()
{
    vel::fuzz::MixAudio(kMixFrames);
}

void FuzzBank(const std::string& path, const uint8_t* data, size_t size)
{
    Studio::Bank bank;
    if (sAudio.mStudio.loadBankFile(path.c_str(), 0, &bank) != kOk)
        return;
    vel::fuzz::Check(bank.loadSampleData() == kOk, "loadSampleData");
    const BankContent content = vel::fuzz::ReadLoadedBank(data, size);
    std::vector<Studio::EventInstance> instances;
    for (size_t i = 0; i < content.mEvents.size() && i < kMaxStartedEvents; ++i)
    {
        Studio::EventDescription description;
        Studio::EventInstance instance;
        if (sAudio.mStudio.getEventByID(&content.mEvents[i].mId, &description) != kOk ||
            description.createInstance(&instance) != kOk)
            continue;
        instance.setCallback(GiveLine, kEventCallbackAll);
        instance.start();
        instances.push_back(instance);
    }
    Mix();
    vel::fuzz::Check(bank.unload() == kOk, "unload");
    for (const Studio::EventInstance& instance : instances)
        vel::fuzz::Check(!instance.isValid(), "no instance outlives its bank");
    Mix();
}

void FuzzSound(const std::string& path)
{
    for (uint32_t mode : {kMode2D | kModeCreateCompressedSample, kMode2D | kModeCreateStream})
    {
        Sound sound;
        if (sAudio.mCore.createSound(path.c_str(), mode, nullptr, &sound) != kOk)
            continue;
        // A stream opens at the update, ready or in error, never still loading.
        OpenState state = OpenState::Loading;
        vel::fuzz::Check(sAudio.mStudio.update() == kOk, "update");
        vel::fuzz::Check(sound.getOpenState(&state, nullptr, nullptr, nullptr) == kOk && state != OpenState::Loading,
                         "the sound opened");
        int32_t count = -1;
        char name[256];
        vel::fuzz::Check(sound.getNumSubSounds(&count) == kOk && count >= 0, "getNumSubSounds");
        vel::fuzz::Check(sound.getName(name, sizeof(name)) == kOk, "getName");
        vel::fuzz::Check(sound.release() == kOk && !sound.isValid(), "release");
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::fuzz::StartAudioFuzzSystem("audio-bank-fuzz");
    BankSample line;
    line.mName = "LINE_0001";
    line.mFrames = 480;
    line.mPcm.assign(480, 1000);
    std::vector<uint8_t> lines = WriteVoiceBankFile(VoiceBankContent{{line}});
    std::string linesPath = sAudio.mFolder + "/Lines.fsb";
    vel::fuzz::WriteFile(linesPath, lines.data(), lines.size());
    vel::fuzz::Check(sAudio.mCore.createSound(linesPath.c_str(), kMode2D, nullptr, &sLines) == kOk, "the lines open");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t kind = 0;
    const std::string path = vel::fuzz::WriteAudioInput(data, size, {"Input.bank", "Input.fsb", "Input.wav"}, kind);
    if (kind == 0)
        FuzzBank(path, data + 1, size - 1);
    else
        FuzzSound(path);
    return 0;
}
