/*
 * Advances a system's sound in blocks, either into a buffer or with no output at all.
 * AdvanceDeviceClock compares the system's clock with the frames the device has consumed, catches
 * up silently, then mixes ahead into the device's ring through AdvanceClock. AdvanceClock cuts the
 * request into blocks, and each block computes every active instance's mix before choosing which
 * ones go unheard. The instances' stored mix, audibility and virtual flag carry results from one
 * pass to the next.
 */
#include "Platform/AudioEngine/Mixer.h"

#include "Platform/AudioEngine/Spatial.h"
#include "Platform/AudioEngine/Timeline.h"
#include "Platform/Os/Clock.h"

#include <algorithm>
#include <cmath>

namespace vel::AudioEngine::Layer
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;
// After a stall, the device clock catches up at most this much, so a long pause costs no long loop.
constexpr uint64_t kMaxSkipFrames = kMixRate;

// Maps the parameter's place in its range onto the effect's span. For a range of 0 to 10, a value
// of 2.5 and an effect from 1.0 to 0.2, the amount is 0.25 and the result 0.8. An empty range
// gives mFrom instead of dividing by zero.
float EffectValue(const InstanceState& instance, const BankBusEffect& effect)
{
    const BankParameter& parameter = instance.mEvent->mDef->mParameters[effect.mParameter];
    float range = parameter.mMaximum - parameter.mMinimum;
    float amount = range > 0.0f ? (instance.mValues[effect.mParameter] - parameter.mMinimum) / range : 0.0f;
    return effect.mFrom + (effect.mTo - effect.mFrom) * amount;
}

// The one-pole coefficient of a cutoff; 1 passes everything.
float LowPassCoefficient(float cutoff)
{
    if (cutoff >= kNoLowPass)
        return 1.0f;
    // A cutoff of kMixRate / (2 * pi) gives 1 - 1/e, about 0.63. Zero or a negative cutoff gives
    // 0.
    return static_cast<float>(1.0 - std::exp(-kTwoPi * std::max(0.0f, cutoff) / kMixRate));
}

// Besides returning the mix, this stores the instance's audibility, which ChooseVirtual reads
// afterwards. The speed is the product of three pitches, capped so that stacked pitches cannot
// exceed the format's limit.
InstanceMix MixOf(SystemState& system, InstanceState& instance)
{
    const BankEvent& event = *instance.mEvent->mDef;
    ChainMix chain = GetChainMix(system, event.mBus);
    SpatialMix spatial = ComputeSpatialMix(system, instance);
    InstanceMix mix;
    mix.mGain = instance.mVolume * event.mVolume * chain.mVolume;
    mix.mLeft = spatial.mLeft;
    mix.mRight = spatial.mRight;
    mix.mSpeed = std::min<double>(double(instance.mPitch) * event.mPitch * chain.mPitch, BankFormat::kMaxPitch);
    mix.mLowPass = LowPassCoefficient(chain.mCutoff);
    instance.mAudibility = mix.mGain * spatial.mAttenuation;
    return mix;
}

// Marks the instances the block leaves unmixed: with kInitVol0BecomesVirtual those below the
// virtual level, then the quietest beyond the software channel count.
void ChooseVirtual(SystemState& system)
{
    bool byLevel = (system.mInitFlags & kInitVol0BecomesVirtual) != 0;
    float level = system.mAdvanced.mVirtualVolume;
    system.mAudible.clear();
    for (const std::unique_ptr<InstanceState>& instance : system.mInstances)
    {
        if (!IsRunning(*instance) || instance->mPaused)
            continue;
        // Decided afresh each block, so an instance can become audible again. The second test
        // catches silent instances when the virtual level is 0.
        instance->mVirtual = byLevel && (instance->mAudibility < level || instance->mAudibility <= 0.0f);
        if (!instance->mVirtual)
            system.mAudible.push_back(instance.get());
    }
    size_t channels = static_cast<size_t>(system.mSoftwareChannels);
    if (system.mAudible.size() <= channels)
        return;
    // Being stable, the sort lets earlier instances win ties, so equally loud ones do not swap
    // places from block to block. With two channels and audibilities 0.5, 0.2 and 0.5, the middle
    // one becomes virtual.
    std::stable_sort(system.mAudible.begin(), system.mAudible.end(),
                     [](const InstanceState* a, const InstanceState* b) { return a->mAudibility > b->mAudibility; });
    for (size_t i = channels; i < system.mAudible.size(); ++i)
        system.mAudible[i]->mVirtual = true;
}

void AdvanceBlock(SystemState& system, float* out, uint32_t frames)
{
    // Runs before the parameters move, so this block's bus effects use the values the previous
    // block ended with.
    GatherBusEffects(system);
    uint32_t channels = OutputChannels(system);
    double seconds = double(frames) / kMixRate;
    for (const std::unique_ptr<InstanceState>& instance : system.mInstances)
    {
        if (IsRunning(*instance) && !instance->mPaused)
            SeekParameters(*instance, seconds);
    }
    // A pass of its own, because ChooseVirtual has to compare the audibility of all active
    // instances before one of them is mixed.
    for (const std::unique_ptr<InstanceState>& instance : system.mInstances)
    {
        if (IsRunning(*instance) && !instance->mPaused)
            instance->mBlockMix = MixOf(system, *instance);
    }
    ChooseVirtual(system);
    for (size_t i = 0; i < system.mInstances.size(); ++i)
    {
        InstanceState& instance = *system.mInstances[i];
        if (!IsRunning(instance) || instance.mPaused)
            continue;
        const InstanceMix& mix = instance.mBlockMix;
        // A virtual instance gets a null buffer but still advances, so it is at the right position
        // when it becomes audible again.
        if (mix.mSpeed > 0.0)
            AdvanceInstance(instance, mix, instance.mVirtual ? nullptr : out, channels, frames, system.mScratch.data());
    }
}
}  // namespace

void GatherBusEffects(SystemState& system)
{
    // Reset first, since the values below accumulate; without this, volumes and pitches would
    // compound with each call.
    for (const std::unique_ptr<BusState>& bus : system.mBuses)
    {
        bus->mEffectVolume = 1.0f;
        bus->mEffectPitch = 1.0f;
        bus->mEffectCutoff = kNoLowPass;
    }
    for (const std::unique_ptr<InstanceState>& instance : system.mInstances)
    {
        // Paused instances still contribute, as only running is tested. Two volume effects of 0.5
        // on one bus give 0.25, while cutoffs of 2000 and 800 give 800.
        if (!IsRunning(*instance))
            continue;
        for (const BankBusEffect& effect : instance->mEvent->mDef->mBusEffects)
        {
            BusState* bus = FindBus(system, effect.mBus);
            if (!bus)
                continue;
            float value = EffectValue(*instance, effect);
            if (effect.mProperty == BusProperty::Volume)
                bus->mEffectVolume *= value;
            else if (effect.mProperty == BusProperty::Pitch)
                bus->mEffectPitch *= value;
            else
                bus->mEffectCutoff = std::min(bus->mEffectCutoff, value);
        }
    }
}

void AdvanceDeviceClock(SystemState& system)
{
    if (!system.mDevice)
        return;
    if (system.mDevice->IsLost())
    {
        VEL_AUDIO_MESSAGE(kDebugLevelError, "Device was unplugged");
        // Clears mDevice, so later calls return at the top and the error is reported once per lost
        // device.
        FallBackToNull(system);
        return;
    }
    OutputSdl& device = *system.mDevice;
    uint64_t consumed = device.GetConsumedFrames();
    // If the clock is three seconds behind, it jumps two without moving any instance; the loop
    // below then advances the last second unmixed.
    if (consumed > system.mClockFrames + kMaxSkipFrames)
        system.mClockFrames = consumed - kMaxSkipFrames;
    while (system.mClockFrames < consumed)
    {
        uint32_t chunk = static_cast<uint32_t>(std::min<uint64_t>(consumed - system.mClockFrames, kMixRate));
        AdvanceClock(system, nullptr, chunk);
        system.mClockFrames += chunk;
    }
    uint32_t channels = OutputChannels(system);
    system.mDeviceScratch.resize(size_t(kMixBlockFrames) * channels);
    uint64_t target = consumed + kDeviceLeadFrames;
    while (system.mClockFrames < target)
    {
        uint64_t wanted = std::min<uint64_t>(target - system.mClockFrames, kMixBlockFrames);
        uint32_t frames = static_cast<uint32_t>(std::min<uint64_t>(wanted, device.GetFreeFrames()));
        // The ring is full; the rest of the lead waits for a later call.
        if (frames == 0)
            break;
        AdvanceClock(system, system.mDeviceScratch.data(), frames);
        device.Write(system.mDeviceScratch.data(), frames);
        system.mClockFrames += frames;
    }
}

void FallBackToNull(SystemState& system)
{
    system.mDevice.reset();
    system.mActiveOutput = Output::Null;
    // Backdates the start so that the time elapsed since it equals the frames already played.
    // Multiplying before the integer division keeps fractions of a millisecond.
    system.mClockStartUs = Clock::GetTimeUs() - system.mClockFrames * 1000 / kFramesPerMillisecond;
}

void AdvanceClock(SystemState& system, float* out, uint32_t frames)
{
    uint32_t channels = OutputChannels(system);
    // Cleared before the pause test, so a paused master yields silence and not the buffer's old
    // contents.
    if (out)
        std::fill(out, out + size_t(frames) * channels, 0.0f);
    if (system.mMasterPaused)
        return;
    system.mScratch.resize(2 * size_t(kMixBlockFrames));
    for (uint32_t done = 0; done < frames;)
    {
        // A request for 600 frames runs as blocks of 256, 256 and 88.
        uint32_t block = std::min(kMixBlockFrames, frames - done);
        AdvanceBlock(system, out ? out + size_t(done) * channels : nullptr, block);
        done += block;
    }
}

}  // namespace vel::AudioEngine::Layer
