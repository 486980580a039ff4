// The audio layer's 3D mix against OpenAL Soft: one second of 48 kHz stereo with 256 playing 3D
// voices of PCM16 samples around the listener (distance attenuation, panning, 16 of them virtual
// beyond 240 software channels), rendered through System::mixOutput, beside OpenAL Soft rendering
// the same 256 looping sources at the same positions on a loopback device
// (ALC_SOFT_loopback, alcRenderSamplesSOFT). Each iteration renders one second in 10 ms blocks.
#include "Support/AudioBench.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <string>
#include <vector>

namespace vel::AudioEngine
{
namespace
{
constexpr int kVoices3D = 256;
// 16 of the 256 voices exceed this limit, and MixOutput256Voices3D refuses to run unless exactly
// that many are virtual.
constexpr int kAudible3D = 240;
// At 48 kHz a block is 480 frames and a second is 100 blocks. The block length must divide the
// second evenly, or the integer division below would render less than a full second.
constexpr uint32_t kBlock3DFrames = 10 * kFramesPerMillisecond;
constexpr uint32_t kBlocksPerSecond = kMixRate / kBlock3DFrames;
constexpr uint32_t kSample3DMs = 500;
constexpr float kMinDistance3D = 2.0f;
constexpr float kMaxDistance3D = 60.0f;

// Both sides take their samples from here, so they mix the same PCM. The third argument runs from
// 110 for voice 0 to 1895 for voice 255, giving each voice a different sample.
BankSample Voice3DSample(int voice)
{
    return bench::SineSample("Voice" + std::to_string(voice), kSample3DMs, 110.0 + 7.0 * voice, 1000.0);
}

// Voices on a spiral around the listener, from 1 to 50 units away.
Vector Voice3DPosition(int voice)
{
    double angle = voice * 0.7;
    // Multiplying by 49.0 first keeps the division in floating point. Voice 0 sits at distance 1,
    // voice 128 at 25.5 and voice 255 at about 49.8, so voices 0 to 5 are inside the minimum
    // distance and none reaches the maximum of 60.
    double distance = 1.0 + 49.0 * voice / kVoices3D;
    return Vector{float(distance * std::cos(angle)), 0.0f, float(distance * std::sin(angle))};
}

BankContent Voices3DBank()
{
    BankContent bank;
    bank.mId = DeriveGuid("bank:/Bench3D");
    bank.mBuses = {BankBus{DeriveGuid("bus:/"), "bus:/", Guid{}, 1.0f}};
    for (int voice = 0; voice < kVoices3D; ++voice)
    {
        // Sample and event are added in the same pass, so the voice number handed to the event is
        // also its sample's position in the bank. The bus id must derive from the same path as the
        // bank's only bus.
        bank.mSamples.push_back(Voice3DSample(voice));
        BankEvent event = bench::LoopingEvent("event:/Bench3D/Voice" + std::to_string(voice),
                                              static_cast<uint32_t>(voice), kSample3DMs, DeriveGuid("bus:/"));
        event.mIs3D = true;
        event.mMinDistance = kMinDistance3D;
        event.mMaxDistance = kMaxDistance3D;
        bank.mEvents.push_back(event);
    }
    return bank;
}

// A system on the manual output playing the 256 voices, released at the end of the benchmark.
class Bench3DSystem : public bench::BenchStudio
{
public:
    Bench3DSystem() : BenchStudio("audio-3d-bench")
    {
        std::string path = WriteBank("Bench3D.bank", Voices3DBank());
        Studio::Bank bank;
        Attributes3D listener;
        // The listener faces +z with +y up, the same orientation the OpenAL side sets, so both pan
        // a voice from the same geometry.
        listener.mForward = Vector{0.0f, 0.0f, 1.0f};
        listener.mUp = Vector{0.0f, 1.0f, 0.0f};
        // The calls run left to right and stop at the first failure. Channel count and 3D settings
        // are applied before initialize, and the bank is loaded before its samples. The
        // constructor cannot return an error, so the benchmark looks at mProblem.
        if (path.empty() || !Check(Studio::System::create(&mStudio), "create") ||
            !Check(mStudio.getCoreSystem(&mCore), "getCoreSystem") ||
            !Check(mCore.setSoftwareChannels(kAudible3D), "setSoftwareChannels") ||
            !Check(mCore.set3DSettings(0.0f, 1.0f, 1.0f), "set3DSettings") ||
            !Check(mStudio.initialize(512, 0, kInitVol0BecomesVirtual), "initialize") ||
            !Check(mStudio.setListenerAttributes(0, &listener, nullptr), "setListenerAttributes") ||
            !Check(mStudio.loadBankFile(path.c_str(), 0, &bank), "loadBankFile") ||
            !Check(bank.loadSampleData(), "loadSampleData"))
            return;
        for (int voice = 0; voice < kVoices3D; ++voice)
        {
            Attributes3D where;
            where.mPosition = Voice3DPosition(voice);
            Studio::EventInstance instance;
            if (!StartEvent("event:/Bench3D/Voice" + std::to_string(voice), &where, &instance))
                return;
            mInstances.push_back(instance);
        }
        Check(mStudio.update(), "update");
    }

    // The instances are kept so that the benchmark can ask each one whether it is virtual.
    std::vector<Studio::EventInstance> mInstances;
};

void MixOutput256Voices3D(benchmark::State& state)
{
    Bench3DSystem system;
    if (!system.mProblem.empty())
    {
        state.SkipWithError(system.mProblem.c_str());
        return;
    }
    std::vector<float> out(size_t(kBlock3DFrames) * 2);
    // One block is mixed before the voices are counted and before timing starts, so the check sees
    // the state of a running mix.
    system.mCore.mixOutput(out.data(), kBlock3DFrames);
    int virtualVoices = 0;
    for (const Studio::EventInstance& instance : system.mInstances)
    {
        // Starting from false means a query that fails counts as not virtual.
        bool isVirtual = false;
        instance.isVirtual(&isVirtual);
        virtualVoices += isVirtual ? 1 : 0;
    }
    // A different split between mixed and virtual voices would change the work per block, so the
    // figure is given up rather than reported for another load.
    if (virtualVoices != kVoices3D - kAudible3D)
    {
        state.SkipWithError("the voices beyond the software channels are not virtual");
        return;
    }
    for (auto _ : state)
    {
        for (uint32_t block = 0; block < kBlocksPerSecond; ++block)
        {
            system.mCore.mixOutput(out.data(), kBlock3DFrames);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // An item is one frame of one voice, virtual voices included: 256 * 48,000 = 12,288,000 per
    // iteration. The iteration count comes first and is 64-bit, so the product does not overflow
    // an int.
    state.SetItemsProcessed(state.iterations() * kVoices3D * kMixRate);
}

// OpenAL Soft on a loopback device with the same voices as looping mono sources, the inverse
// distance model clamped between the same distances.
class OpenAlLoopback
{
public:
    OpenAlLoopback()
    {
        // Loopback functions belong to an extension and are looked up at run time. If either is
        // missing, the constructor returns before opening a device, and the destructor finds
        // nothing to release.
        auto openDevice =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        mRender = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openDevice || !mRender || !alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        {
            mProblem = "OpenAL Soft has no loopback device";
            return;
        }
        mDevice = openDevice(nullptr);
        // Key and value pairs, closed by a 0. A loopback device has no hardware format to adopt,
        // so channels, sample type and rate are stated, and stereo float matches the buffer given
        // to Render.
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY, kMixRate, ALC_MONO_SOURCES, kVoices3D, 0};
        mContext = mDevice ? alcCreateContext(mDevice, attributes) : nullptr;
        if (!mContext || !alcMakeContextCurrent(mContext))
        {
            mProblem = "the loopback context cannot start";
            return;
        }
        // With the default rolloff of 1 the gain is 2 / distance, with the distance held between 2
        // and 60: voice 128 at 25.5 plays at about 0.08, and voices nearer than 2 play at full
        // gain.
        alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
        alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
        const ALfloat orientation[] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f};
        alListenerfv(AL_ORIENTATION, orientation);
        mBuffers.resize(kVoices3D);
        mSources.resize(kVoices3D);
        alGenBuffers(kVoices3D, mBuffers.data());
        alGenSources(kVoices3D, mSources.data());
        for (int voice = 0; voice < kVoices3D; ++voice)
        {
            BankSample sample = Voice3DSample(voice);
            // OpenAL copies the samples, so the local may go at the end of the pass. The buffer is
            // mono because OpenAL positions only mono sources, and the size is in bytes: 500 ms is
            // 24,000 samples or 48,000 bytes.
            alBufferData(mBuffers[voice], AL_FORMAT_MONO16, sample.mPcm.data(),
                         static_cast<ALsizei>(sample.mPcm.size() * sizeof(int16_t)), kMixRate);
            Vector position = Voice3DPosition(voice);
            alSourcei(mSources[voice], AL_BUFFER, static_cast<ALint>(mBuffers[voice]));
            alSourcei(mSources[voice], AL_LOOPING, AL_TRUE);
            alSource3f(mSources[voice], AL_POSITION, position.x, position.y, position.z);
            alSourcef(mSources[voice], AL_REFERENCE_DISTANCE, kMinDistance3D);
            alSourcef(mSources[voice], AL_MAX_DISTANCE, kMaxDistance3D);
            alSourcePlay(mSources[voice]);
        }
        // OpenAL keeps the first error until it is read, so one check here covers all the al calls
        // above.
        if (alGetError() != AL_NO_ERROR)
            mProblem = "the sources cannot play";
    }

    ~OpenAlLoopback()
    {
        // The order matters: a buffer still attached to a source cannot be deleted, the al calls
        // need the context current, and a context should not be current when destroyed. The device
        // closes last, and has its own test because it may be open without a context.
        if (mContext)
        {
            alDeleteSources(static_cast<ALsizei>(mSources.size()), mSources.data());
            alDeleteBuffers(static_cast<ALsizei>(mBuffers.size()), mBuffers.data());
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(mContext);
        }
        if (mDevice)
            alcCloseDevice(mDevice);
    }

    // Valid only while mProblem is empty, since mRender may otherwise be null. The count is in
    // frames, so out must hold twice as many floats.
    void Render(float* out, uint32_t frames) { mRender(mDevice, out, static_cast<ALCsizei>(frames)); }

    std::string mProblem;

private:
    LPALCRENDERSAMPLESSOFT mRender = nullptr;
    ALCdevice* mDevice = nullptr;
    ALCcontext* mContext = nullptr;
    std::vector<ALuint> mBuffers;
    std::vector<ALuint> mSources;
};

void OpenAlSoftLoopback256Voices3D(benchmark::State& state)
{
    OpenAlLoopback peer;
    if (!peer.mProblem.empty())
    {
        state.SkipWithError(peer.mProblem.c_str());
        return;
    }
    std::vector<float> out(size_t(kBlock3DFrames) * 2);
    for (auto _ : state)
    {
        for (uint32_t block = 0; block < kBlocksPerSecond; ++block)
        {
            peer.Render(out.data(), kBlock3DFrames);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Items are counted as in MixOutput256Voices3D, so the two rates can be set side by side.
    state.SetItemsProcessed(state.iterations() * kVoices3D * kMixRate);
}
}  // namespace

BENCHMARK(MixOutput256Voices3D)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenAlSoftLoopback256Voices3D)->Unit(benchmark::kMillisecond);

}  // namespace vel::AudioEngine
