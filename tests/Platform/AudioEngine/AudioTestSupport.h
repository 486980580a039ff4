#pragma once
// Test support of the audio layer: samples and banks written with BankWriter into a temporary
// folder, a Studio system on the manual output that releases itself, a recorder of event
// callbacks, and measures of mixed signals.
#include "Support/TempDir.h"

#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/AudioEngine/AudioStudio.h"
#include "Platform/AudioEngine/BankSource.h"
#include "Platform/AudioEngine/BankWriter.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <vector>

namespace vel::test::audio
{

using namespace vel::AudioEngine;

// A sine from 0 at `amplitude` (0 to 1) of full scale, the same in every channel.
inline BankSample Tone(const char* name, double frequency, uint32_t milliseconds, double amplitude,
                       uint32_t channels = 1, uint32_t rate = kMixRate)
{
    BankSample sample;
    sample.mName = name;
    sample.mRate = rate;
    sample.mChannels = channels;
    sample.mFrames = milliseconds * rate / 1000;
    for (uint32_t n = 0; n < sample.mFrames; ++n)
    {
        auto value =
            static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(6.283185307179586 * frequency * n / rate)));
        for (uint32_t c = 0; c < channels; ++c)
            sample.mPcm.push_back(value);
    }
    return sample;
}

// Every frame `value` (a level that mixes to value / 32768).
inline BankSample Level(const char* name, int16_t value, uint32_t milliseconds, uint32_t channels = 1)
{
    BankSample sample;
    sample.mName = name;
    sample.mChannels = channels;
    sample.mFrames = milliseconds * kFramesPerMillisecond;
    sample.mPcm.assign(size_t(sample.mFrames) * channels, value);
    return sample;
}

inline BankBus Bus(const char* path, const char* parent, float volume = 1.0f)
{
    BankBus bus;
    bus.mPath = path;
    bus.mId = DeriveGuid(path);
    bus.mParent = parent ? DeriveGuid(parent) : Guid{};
    bus.mVolume = volume;
    return bus;
}

// The "{guid}" text of the GUID a path gets (DeriveGuid).
inline std::string IdText(const char* path)
{
    char text[kGuidTextLength + 1];
    FormatGuid(DeriveGuid(path), text);
    return text;
}

inline BankEvent Event(const char* path, const char* bus = "bus:/")
{
    BankEvent event;
    event.mPath = path;
    event.mId = DeriveGuid(path);
    event.mBus = DeriveGuid(bus);
    return event;
}

inline BankInstrument SampleInstrument(uint32_t sample, uint32_t startMs = 0, uint32_t lengthMs = 0, bool loop = false)
{
    BankInstrument instrument;
    instrument.mSample = sample;
    instrument.mStartMs = startMs;
    instrument.mLengthMs = lengthMs;
    instrument.mLoop = loop;
    return instrument;
}

inline BankInstrument ProgrammerInstrument(uint32_t startMs = 0, uint32_t lengthMs = 0)
{
    BankInstrument instrument;
    instrument.mKind = InstrumentKind::Programmer;
    instrument.mStartMs = startMs;
    instrument.mLengthMs = lengthMs;
    return instrument;
}

inline BankContent Bank(const char* name)
{
    BankContent bank;
    bank.mId = DeriveGuid(std::string("bank:/") + name);
    return bank;
}

// A strings bank listing the buses and events of `banks`.
inline BankContent StringsBank(const std::vector<const BankContent*>& banks)
{
    BankContent strings = Bank("Master.strings");
    strings.mIsStrings = true;
    for (const BankContent* bank : banks)
    {
        for (const BankBus& bus : bank->mBuses)
            strings.mPaths.push_back(BankPath{bus.mId, bus.mPath});
        for (const BankEvent& event : bank->mEvents)
            strings.mPaths.push_back(BankPath{event.mId, event.mPath});
    }
    return strings;
}

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The folder the build packs tests/data/audio/Fixture.sjson into (tests run in the build folder).
inline std::string FixtureBankDir()
{
    return "tests/data/audio/Desktop";
}

// A Studio system on the manual output, initialised, released at the end of the scope.
class ManualSystem
{
public:
    // `coreFlags`, the software channels and the virtual level go to initialize and the core
    // settings before it.
    explicit ManualSystem(SpeakerMode speakers = SpeakerMode::Stereo, uint32_t coreFlags = 0,
                          int32_t softwareChannels = 64, float virtualVolume = 0.0f)
    {
        SetDefaultOutput(Output::Manual);
        EXPECT_EQ(Studio::System::create(&mStudio), kOk);
        EXPECT_EQ(mStudio.getCoreSystem(&mCore), kOk);
        EXPECT_EQ(mCore.setSoftwareFormat(kMixRate, speakers, 0), kOk);
        EXPECT_EQ(mCore.setSoftwareChannels(softwareChannels), kOk);
        AdvancedSettings advanced;
        advanced.mVirtualVolume = virtualVolume;
        EXPECT_EQ(mCore.setAdvancedSettings(&advanced), kOk);
        EXPECT_EQ(mStudio.initialize(64, kStudioInitDeferredCallbacks, coreFlags), kOk);
    }
    ~ManualSystem()
    {
        mStudio.release();
        SetDefaultOutput(Output::Null);
    }
    ManualSystem(const ManualSystem&) = delete;
    ManualSystem& operator=(const ManualSystem&) = delete;

    // Writes the bank into the folder and loads it with its sample data, which the next update reads.
    Studio::Bank Load(const BankContent& content, const char* fileName)
    {
        std::string path = mFolder.File(fileName);
        WriteBytes(path, WriteBankFile(content));
        Studio::Bank bank;
        EXPECT_EQ(mStudio.loadBankFile(path.c_str(), 0, &bank), kOk) << fileName;
        EXPECT_EQ(bank.loadSampleData(), kOk);
        return bank;
    }

    Studio::EventInstance Start(const char* path)
    {
        Studio::EventDescription description;
        Studio::EventInstance instance;
        EXPECT_EQ(mStudio.getEvent(path, &description), kOk) << path;
        EXPECT_EQ(description.createInstance(&instance), kOk);
        EXPECT_EQ(instance.start(), kOk);
        return instance;
    }

    void Update() { EXPECT_EQ(mStudio.update(), kOk); }
    // Mixes `milliseconds` (interleaved as the software format says).
    std::vector<float> Mix(uint32_t milliseconds)
    {
        uint32_t frames = milliseconds * kFramesPerMillisecond;
        std::vector<float> out(size_t(frames) * mChannels);
        EXPECT_EQ(mCore.mixOutput(out.data(), frames), kOk);
        return out;
    }
    void Advance(uint32_t milliseconds) { EXPECT_EQ(mCore.advanceClock(milliseconds), kOk); }
    void SetChannels(uint32_t channels) { mChannels = channels; }

    const TempDir& Folder() const { return mFolder; }

    Studio::System mStudio;
    System mCore;

private:
    TempDir mFolder;
    uint32_t mChannels = 2;
};

inline PlaybackState StateOf(const Studio::EventInstance& instance)
{
    PlaybackState state = PlaybackState::Stopped;
    EXPECT_EQ(instance.getPlaybackState(&state), kOk);
    return state;
}

inline int32_t PositionOf(const Studio::EventInstance& instance)
{
    int32_t position = -1;
    EXPECT_EQ(instance.getTimelinePosition(&position), kOk);
    return position;
}

// Event callbacks as they arrive: the test owns one recorder at a time and installs Callback.
struct RecordedCallback
{
    uint32_t mType = 0;
    std::string mName;      // marker or sound name
    int32_t mPosition = 0;  // marker position
    Studio::EventInstance mInstance;
};

class EventRecorder
{
public:
    EventRecorder() { sCurrent = this; }
    ~EventRecorder() { sCurrent = nullptr; }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    static Result Callback(uint32_t type, Studio::EventInstance instance, void* parameters)
    {
        RecordedCallback record;
        record.mType = type;
        record.mInstance = instance;
        if (type == kEventCallbackTimelineMarker)
        {
            auto* marker = static_cast<Studio::TimelineMarkerProperties*>(parameters);
            record.mName = marker->mName;
            record.mPosition = marker->mPosition;
        }
        else if (type == kEventCallbackSoundPlayed)
        {
            char name[256] = {};
            static_cast<Sound*>(parameters)->getName(name, sizeof(name));
            record.mName = name;
        }
        else if (type == kEventCallbackCreateProgrammerSound && sCurrent->mGiveSound)
        {
            auto* properties = static_cast<Studio::ProgrammerSoundProperties*>(parameters);
            properties->mSound = sCurrent->mSound;
            properties->mSubsoundIndex = sCurrent->mSubsoundIndex;
        }
        std::lock_guard<std::mutex> lock(sCurrent->mMutex);
        sCurrent->mRecords.push_back(record);
        return kOk;
    }

    std::vector<RecordedCallback> Take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<RecordedCallback> taken;
        taken.swap(mRecords);
        return taken;
    }

    // What the create-programmer-sound callback hands over, when asked to.
    bool mGiveSound = false;
    Sound mSound;
    int32_t mSubsoundIndex = -1;

private:
    static inline EventRecorder* sCurrent = nullptr;
    std::mutex mMutex;
    std::vector<RecordedCallback> mRecords;
};

// One channel (0 left, 1 right) of an interleaved stereo mix.
inline std::vector<float> StereoChannel(const std::vector<float>& stereo, size_t channel)
{
    std::vector<float> one;
    for (size_t i = channel; i < stereo.size(); i += 2)
        one.push_back(stereo[i]);
    return one;
}

inline std::vector<float> LeftChannel(const std::vector<float>& stereo)
{
    return StereoChannel(stereo, 0);
}

inline std::vector<float> RightChannel(const std::vector<float>& stereo)
{
    return StereoChannel(stereo, 1);
}

inline double Rms(const std::vector<float>& signal)
{
    double sum = 0.0;
    for (float value : signal)
        sum += double(value) * value;
    return signal.empty() ? 0.0 : std::sqrt(sum / double(signal.size()));
}

// Sign changes from negative to non-negative.
inline int RisingZeroCrossings(const std::vector<float>& signal)
{
    int crossings = 0;
    for (size_t i = 1; i < signal.size(); ++i)
        crossings += signal[i - 1] < 0.0f && signal[i] >= 0.0f ? 1 : 0;
    return crossings;
}

}  // namespace vel::test::audio
