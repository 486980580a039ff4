// The device output through SDL's own drivers, so no sound card is needed: "dummy" plays into
// nothing at the device's pace, "disk" writes the stream to a file at its real pace (the capture
// path), an unknown driver falls back to the null output, and a device SDL stops (the disk driver
// writing to a full disk) is reported as unplugged while the null output carries the clock on.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Support/ScopedEnv.h"
#include "Support/WaitFor.h"

#include <algorithm>
#include <cstring>

#include <SDL2/SDL_events.h>

#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
constexpr uint32_t kToneMs = 150;

std::mutex sDeviceMessagesMutex;
std::vector<std::pair<uint32_t, std::string>> sDeviceMessages;

Result RecordDeviceMessage(uint32_t flags, const char*, int32_t, const char*, const char* message)
{
    std::lock_guard<std::mutex> lock(sDeviceMessagesMutex);
    sDeviceMessages.emplace_back(flags, message);
    return kOk;
}

bool HasDeviceMessage(uint32_t flags, const char* text)
{
    std::lock_guard<std::mutex> lock(sDeviceMessagesMutex);
    for (const auto& [messageFlags, message] : sDeviceMessages)
    {
        if (messageFlags == flags && message.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::atomic<int> sDeviceListChanges{0};

Result CountDeviceListChanges(System, uint32_t type, void*, void*)
{
    if (type == kSystemCallbackDeviceListChanged)
        ++sDeviceListChanges;
    return kOk;
}

// A looping 3D tone ("event:/Tone") and a one-shot 2D tone of kToneMs ("event:/Short").
BankContent DeviceBank()
{
    BankContent bank = Bank("Device");
    bank.mBuses = {Bus("bus:/", nullptr)};
    bank.mSamples = {Tone("Tone", 500, 100, 0.5)};
    BankEvent tone = Event("event:/Tone");
    tone.mIs3D = true;
    tone.mMinDistance = 1.0f;
    tone.mMaxDistance = 100.0f;
    tone.mLengthMs = 1000;
    tone.mHasLoop = true;
    tone.mLoopEndMs = 1000;
    tone.mInstruments = {SampleInstrument(0, 0, 1000, true)};
    BankEvent shortTone = Event("event:/Short");
    shortTone.mLengthMs = kToneMs;
    shortTone.mInstruments = {SampleInstrument(0, 0, kToneMs, true)};
    bank.mEvents = {tone, shortTone};
    return bank;
}

// A Studio system on the auto output under the SDL audio driver `driver`, with the debug messages
// recorded; released at the end of the scope.
class DeviceSystem
{
public:
    DeviceSystem(const char* driver, const char* diskFile = nullptr)
        : mDriver("SDL_AUDIODRIVER", driver),
          mDiskFile("SDL_DISKAUDIOFILE", diskFile)
    {
        {
            std::lock_guard<std::mutex> lock(sDeviceMessagesMutex);
            sDeviceMessages.clear();
        }
        EXPECT_EQ(Debug::Initialize(kDebugLevelLog, DebugMode::Callback, RecordDeviceMessage), kOk);
        SetDefaultOutput(Output::Auto);
        EXPECT_EQ(Studio::System::create(&mStudio), kOk);
        EXPECT_EQ(mStudio.getCoreSystem(&mCore), kOk);
        EXPECT_EQ(mStudio.initialize(64, kStudioInitDeferredCallbacks, 0), kOk);
        std::string path = mFolder.File("Device.bank");
        WriteBytes(path, WriteBankFile(DeviceBank()));
        Studio::Bank bank;
        EXPECT_EQ(mStudio.loadBankFile(path.c_str(), 0, &bank), kOk);
        EXPECT_EQ(bank.loadSampleData(), kOk);
    }
    ~DeviceSystem()
    {
        Release();
        SetDefaultOutput(Output::Null);
        Debug::Initialize(kDebugLevelWarning, DebugMode::Log, nullptr);
    }
    DeviceSystem(const DeviceSystem&) = delete;
    DeviceSystem& operator=(const DeviceSystem&) = delete;

    // Closes the device, which flushes what the disk driver writes.
    void Release()
    {
        if (mStudio.isValid())
        {
            EXPECT_EQ(mStudio.release(), kOk);
        }
    }

    Output CurrentOutput()
    {
        Output output = Output::Manual;
        EXPECT_EQ(mCore.getOutput(&output), kOk);
        return output;
    }

    std::string DriverName()
    {
        int32_t driver = 0;
        char name[kDriverNameLength] = {};
        EXPECT_EQ(mCore.getDriver(&driver), kOk);
        EXPECT_EQ(mCore.getDriverInfo(driver, name, sizeof(name), nullptr, nullptr, nullptr, nullptr), kOk);
        return name;
    }

    Studio::EventInstance Start(const char* path)
    {
        Studio::EventDescription description;
        Studio::EventInstance instance;
        EXPECT_EQ(mStudio.getEvent(IdText(path).c_str(), &description), kOk);
        EXPECT_EQ(description.createInstance(&instance), kOk);
        EXPECT_EQ(instance.start(), kOk);
        return instance;
    }

    // Updates until the instance's timeline passes `milliseconds` of real playing, or it stops.
    bool PlayFor(const Studio::EventInstance& instance, int32_t milliseconds)
    {
        return WaitFor([&] {
            EXPECT_EQ(mStudio.update(), kOk);
            PlaybackState state = PlaybackState::Stopped;
            int32_t position = 0;
            return instance.getPlaybackState(&state) != kOk || state == PlaybackState::Stopped ||
                   (instance.getTimelinePosition(&position) == kOk && position >= milliseconds);
        });
    }

    static constexpr int32_t kDriverNameLength = 64;

    Studio::System mStudio;
    System mCore;
    TempDir mFolder;

private:
    ScopedEnv mDriver;
    ScopedEnv mDiskFile;
};

TEST(OutputDevice, TheDummyDriverPlaysAtTheDevicesPace)
{
    DeviceSystem system("dummy");
    EXPECT_EQ(system.CurrentOutput(), Output::Auto);
    int32_t drivers = 0;
    EXPECT_EQ(system.mCore.getNumDrivers(&drivers), kOk);
    EXPECT_GE(drivers, 1);
    EXPECT_FALSE(system.DriverName().empty());
    Studio::EventInstance instance = system.Start("event:/Short");
    ASSERT_TRUE(system.PlayFor(instance, 1000));
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
}

TEST(OutputDevice, AnUnknownDriverFallsBackToTheNullOutput)
{
    DeviceSystem system("no-such-driver");
    EXPECT_EQ(system.CurrentOutput(), Output::Null);
    EXPECT_EQ(system.DriverName(), "No sound");
    EXPECT_TRUE(HasDeviceMessage(kDebugLevelWarning, "null output"));
    // The null output keeps real time: the event still ends after its length.
    Studio::EventInstance instance = system.Start("event:/Short");
    ASSERT_TRUE(system.PlayFor(instance, 1000));
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
}

struct CapturedLevels
{
    double mLeft = 0.0;
    double mRight = 0.0;
};

// Plays the 3D tone at (x, 0, 0) before a listener looking down +z through the disk driver for
// about 400 ms with the pan blend given and measures the file it wrote.
CapturedLevels CaptureTone(float x, float panBlend)
{
    TempDir folder;
    std::string capture = folder.File("capture.raw");
    {
        DeviceSystem system("disk", capture.c_str());
        EXPECT_EQ(system.CurrentOutput(), Output::Auto);
        Attributes3D listener;
        listener.mForward = Vector{0, 0, 1};
        listener.mUp = Vector{0, 1, 0};
        EXPECT_EQ(system.mStudio.setListenerAttributes(0, &listener, nullptr), kOk);
        Studio::EventInstance instance = system.Start("event:/Tone");
        Attributes3D where;
        where.mPosition = Vector{x, 0.0f, 0.0f};
        EXPECT_EQ(instance.set3DAttributes(&where), kOk);
        EXPECT_EQ(system.mStudio.update(), kOk);
        ChannelGroup group;
        DSP pan;
        EXPECT_EQ(instance.getChannelGroup(&group), kOk);
        EXPECT_EQ(group.getDSP(0, &pan), kOk);
        EXPECT_EQ(pan.setParameterFloat(kPanDsp3DPanBlend, panBlend), kOk);
        EXPECT_TRUE(system.PlayFor(instance, 500));
        system.Release();
    }
    // The blend is set once the event plays, after the first update mixed ahead of the device; on
    // a loaded machine that lead can be long, so only the last 200 ms of the capture are measured.
    std::vector<uint8_t> bytes = ReadBytes(capture);
    size_t measured = 2 * sizeof(float) * 200 * kFramesPerMillisecond;
    EXPECT_GT(bytes.size(), measured + 2 * sizeof(float) * 100 * kFramesPerMillisecond);
    std::vector<float> stereo(std::min(bytes.size(), measured) / sizeof(float));
    memcpy(stereo.data(), bytes.data() + bytes.size() - stereo.size() * sizeof(float), stereo.size() * sizeof(float));
    return CapturedLevels{Rms(LeftChannel(stereo)), Rms(RightChannel(stereo))};
}

TEST(OutputDevice, TheDiskDriverCapturesThePannedStream)
{
    CapturedLevels right = CaptureTone(2.0f, 1.0f);
    EXPECT_GT(right.mRight, 0.05);
    EXPECT_LT(right.mLeft, right.mRight * 0.1);
    CapturedLevels left = CaptureTone(-2.0f, 1.0f);
    EXPECT_GT(left.mLeft, 0.05);
    EXPECT_LT(left.mRight, left.mLeft * 0.1);
    CapturedLevels centred = CaptureTone(2.0f, 0.0f);
    EXPECT_GT(centred.mLeft, 0.05);
    EXPECT_NEAR(centred.mLeft, centred.mRight, 1e-3);
}

TEST(OutputDevice, ALostDeviceIsReportedAndTheNullOutputCarriesTheClockOn)
{
    // The disk driver stops its device when a write fails, as an unplugged card does.
    DeviceSystem system("disk", "/dev/full");
    ASSERT_EQ(system.CurrentOutput(), Output::Auto);
    Studio::EventInstance instance = system.Start("event:/Short");
    ASSERT_TRUE(system.PlayFor(instance, 1000));
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    EXPECT_TRUE(HasDeviceMessage(kDebugLevelError, "Device was unplugged"));
    EXPECT_EQ(system.CurrentOutput(), Output::Null);
}

TEST(OutputDevice, DeviceListChangesArriveInsideUpdate)
{
    DeviceSystem system("dummy");
    sDeviceListChanges = 0;
    ASSERT_EQ(system.mCore.setCallback(CountDeviceListChanges, kSystemCallbackDeviceListChanged), kOk);
    OnDeviceEvent(SDL_AUDIODEVICEADDED, 7, false);
    OnDeviceEvent(SDL_AUDIODEVICEADDED, 3, true);
    OnDeviceEvent(SDL_KEYDOWN, 0, false);
    EXPECT_EQ(sDeviceListChanges, 0);
    ASSERT_EQ(system.mStudio.update(), kOk);
    EXPECT_EQ(sDeviceListChanges, 1);
    ASSERT_EQ(system.mStudio.update(), kOk);
    EXPECT_EQ(sDeviceListChanges, 1);
    // A device that is not ours going leaves the output as it is.
    OnDeviceEvent(SDL_AUDIODEVICEREMOVED, 0xFFFF, false);
    ASSERT_EQ(system.mStudio.update(), kOk);
    EXPECT_EQ(sDeviceListChanges, 2);
    EXPECT_EQ(system.CurrentOutput(), Output::Auto);
}

}  // namespace
}  // namespace vel::test::audio
