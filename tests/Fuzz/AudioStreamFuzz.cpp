// Fuzzes the audio layer's Vorbis decoding and streams through the layer itself. The first byte
// picks what the rest is: 0 a voice bank (its lines usually Vorbis-coded), 1 a sound bank (its
// samples usually Vorbis-coded) and 2 a WAV file. Voice banks and WAV files are opened as
// compressed samples and as streams; every line that opens is played for 50 ms through a
// programmer event, the banks' events are started and mixed for 50 ms. Bad input must end in a
// result or the error state, never an assertion, and a stream never stays loading past an update.
#include "AudioFuzzSystem.h"

#include "Platform/AudioEngine/BankSource.h"
#include "Platform/AudioEngine/BankWriter.h"

#include <vector>

namespace
{
using namespace vel::AudioEngine;
using vel::fuzz::sAudio;

constexpr int32_t kMaxPlayedLines = 8;
constexpr size_t kMaxStartedEvents = 16;
constexpr uint32_t kMixFrames = 50 * kFramesPerMillisecond;

Studio::EventDescription sVoice;
Sound sGiven;
int32_t sGivenIndex = -1;

Result GiveLine(uint32_t type, Studio::EventInstance, void* parameters)
{
    if (type == kEventCallbackCreateProgrammerSound)
    {
        auto* properties = static_cast<Studio::ProgrammerSoundProperties*>(parameters);
        properties->mSound = sGiven;
        properties->mSubsoundIndex = sGivenIndex;
    }
    return kOk;
}

void Mix()
{
    vel::fuzz::MixAudio(kMixFrames);
}

// Plays line `index` of `sound` (-1: the whole sound) for 50 ms and lets its instance go.
void PlayLine(const Sound& sound, int32_t index)
{
    sGiven = sound;
    sGivenIndex = index;
    Studio::EventInstance instance;
    vel::fuzz::Check(sVoice.createInstance(&instance) == kOk, "createInstance");
    instance.setCallback(GiveLine, kEventCallbackCreateProgrammerSound);
    vel::fuzz::Check(instance.start() == kOk, "start");
    Mix();
    vel::fuzz::Check(instance.stop(StopMode::Immediate) == kOk && instance.release() == kOk, "release");
    Mix();
}

void FuzzSound(const std::string& path)
{
    for (uint32_t mode : {kMode2D | kModeCreateCompressedSample, kMode2D | kModeCreateStream})
    {
        Sound sound;
        if (sAudio.mCore.createSound(path.c_str(), mode, nullptr, &sound) != kOk)
            continue;
        vel::fuzz::Check(sAudio.mStudio.update() == kOk, "update");
        OpenState state = OpenState::Loading;
        int32_t count = -1;
        vel::fuzz::Check(sound.getOpenState(&state, nullptr, nullptr, nullptr) == kOk && state != OpenState::Loading,
                         "the sound opened");
        vel::fuzz::Check(sound.getNumSubSounds(&count) == kOk && count >= 0, "getNumSubSounds");
        vel::fuzz::Check(state == OpenState::Ready || count == 0, "a sound in error has no lines");
        if (count == 0)
            PlayLine(sound, -1);
        for (int32_t i = 0; i < count && i < kMaxPlayedLines; ++i)
            PlayLine(sound, i);
        vel::fuzz::Check(sound.release() == kOk && !sound.isValid(), "release");
    }
}

void FuzzBank(const std::string& path, const uint8_t* data, size_t size)
{
    Studio::Bank bank;
    if (sAudio.mStudio.loadBankFile(path.c_str(), 0, &bank) != kOk)
        return;
    vel::fuzz::Check(bank.loadSampleData() == kOk, "loadSampleData");
    vel::fuzz::Check(sAudio.mStudio.update() == kOk, "update");
    LoadingState state = LoadingState::Loading;
    vel::fuzz::Check(bank.getSampleLoadingState(&state) == kOk &&
                         (state == LoadingState::Loaded || state == LoadingState::Error),
                     "the sample data loaded or failed");
    const BankContent content = vel::fuzz::ReadLoadedBank(data, size);
    for (size_t i = 0; i < content.mEvents.size() && i < kMaxStartedEvents; ++i)
    {
        Studio::EventDescription description;
        Studio::EventInstance instance;
        if (sAudio.mStudio.getEventByID(&content.mEvents[i].mId, &description) == kOk &&
            description.createInstance(&instance) == kOk)
            instance.start();
    }
    Mix();
    vel::fuzz::Check(bank.unload() == kOk, "unload");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vel::fuzz::StartAudioFuzzSystem("audio-stream-fuzz");
    BankContent voice;
    voice.mId = DeriveGuid("bank:/FuzzVoice");
    BankBus master;
    master.mPath = "bus:/";
    master.mId = DeriveGuid(master.mPath);
    voice.mBuses = {master};
    BankEvent event;
    event.mPath = "event:/FuzzVoice";
    event.mId = DeriveGuid(event.mPath);
    event.mBus = master.mId;
    BankInstrument programmer;
    programmer.mKind = InstrumentKind::Programmer;
    event.mInstruments = {programmer};
    voice.mEvents = {event};
    std::vector<uint8_t> bytes = WriteBankFile(voice);
    std::string path = sAudio.mFolder + "/FuzzVoice.bank";
    vel::fuzz::WriteFile(path, bytes.data(), bytes.size());
    Studio::Bank bank;
    vel::fuzz::Check(sAudio.mStudio.loadBankFile(path.c_str(), 0, &bank) == kOk && bank.loadSampleData() == kOk &&
                         sAudio.mStudio.getEventByID(&event.mId, &sVoice) == kOk,
                     "the voice event loads");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t kind = 0;
    const std::string path = vel::fuzz::WriteAudioInput(data, size, {"Input.fsb", "Input.bank", "Input.wav"}, kind);
    if (kind == 1)
        FuzzBank(path, data + 1, size - 1);
    else
        FuzzSound(path);
    return 0;
}
