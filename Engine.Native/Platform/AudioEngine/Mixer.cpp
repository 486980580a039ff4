#include "Platform/AudioEngine/Mixer.h"

#include "Platform/AudioEngine/Timeline.h"

#include <algorithm>
#include <cmath>

namespace vel::AudioEngine::Layer
{
namespace
{
constexpr double kTwoPi = 6.283185307179586;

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
    return static_cast<float>(1.0 - std::exp(-kTwoPi * std::max(0.0f, cutoff) / kMixRate));
}

void AdvanceBlock(SystemState& system, float* out, uint32_t frames)
{
    GatherBusEffects(system);
    uint32_t channels = OutputChannels(system);
    double seconds = double(frames) / kMixRate;
    for (size_t i = 0; i < system.mInstances.size(); ++i)
    {
        InstanceState& instance = *system.mInstances[i];
        if (!IsRunning(instance) || instance.mPaused)
            continue;
        SeekParameters(instance, seconds);
        const BankEvent& event = *instance.mEvent->mDef;
        ChainMix chain = GetChainMix(system, event.mBus);
        InstanceMix mix;
        mix.mGain = instance.mVolume * event.mVolume * chain.mVolume;
        mix.mSpeed = std::min<double>(double(instance.mPitch) * event.mPitch * chain.mPitch, BankFormat::kMaxPitch);
        mix.mLowPass = LowPassCoefficient(chain.mCutoff);
        if (mix.mSpeed > 0.0)
            AdvanceInstance(instance, mix, out, channels, frames, system.mScratch.data());
    }
}
}  // namespace

void GatherBusEffects(SystemState& system)
{
    for (const std::unique_ptr<BusState>& bus : system.mBuses)
    {
        bus->mEffectVolume = 1.0f;
        bus->mEffectPitch = 1.0f;
        bus->mEffectCutoff = kNoLowPass;
    }
    for (const std::unique_ptr<InstanceState>& instance : system.mInstances)
    {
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

void AdvanceClock(SystemState& system, float* out, uint32_t frames)
{
    uint32_t channels = OutputChannels(system);
    if (out)
        std::fill(out, out + size_t(frames) * channels, 0.0f);
    if (system.mMasterPaused)
        return;
    system.mScratch.resize(2 * size_t(kMixBlockFrames));
    for (uint32_t done = 0; done < frames;)
    {
        uint32_t block = std::min(kMixBlockFrames, frames - done);
        AdvanceBlock(system, out ? out + size_t(done) * channels : nullptr, block);
        done += block;
    }
}

}  // namespace vel::AudioEngine::Layer
