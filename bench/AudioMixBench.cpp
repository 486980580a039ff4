// The audio layer's offline mixer against the floor of a plain mix: 64 playing voices of PCM16
// samples (2D, pitch 1, on a bus chain with volumes) mixed into 10 ms of 48 kHz stereo through
// System::mixOutput, beside SDL's SDL_MixAudioFormat adding the same 64 voices, converted to float
// stereo beforehand, into a buffer of the same size. Each iteration is one 10 ms block.
#include "Support/AudioBench.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace vel::AudioEngine
{
namespace
{
constexpr int kVoices = 64;
constexpr uint32_t kBlockFrames = 10 * kFramesPerMillisecond;
constexpr uint32_t kSampleMs = 1000;

BankSample VoiceSample(int voice)
{
    return bench::SineSample("Voice" + std::to_string(voice), kSampleMs, 110.0 + 13.0 * voice, 2000.0);
}

BankContent VoicesBank()
{
    BankContent bank;
    bank.mId = DeriveGuid("bank:/Bench");
    bank.mBuses = {BankBus{DeriveGuid("bus:/"), "bus:/", Guid{}, 1.0f},
                   BankBus{DeriveGuid("bus:/Game"), "bus:/Game", DeriveGuid("bus:/"), 0.8f},
                   BankBus{DeriveGuid("bus:/Game/Fx"), "bus:/Game/Fx", DeriveGuid("bus:/Game"), 0.5f}};
    for (int voice = 0; voice < kVoices; ++voice)
    {
        bank.mSamples.push_back(VoiceSample(voice));
        bank.mEvents.push_back(bench::LoopingEvent("event:/Bench/Voice" + std::to_string(voice),
                                                   static_cast<uint32_t>(voice), kSampleMs,
                                                   DeriveGuid("bus:/Game/Fx")));
    }
    return bank;
}

// A system on the manual output playing the 64 voices, released at the end of the benchmark.
class BenchSystem : public bench::BenchStudio
{
public:
    BenchSystem() : BenchStudio("audio-mix-bench")
    {
        std::string path = WriteBank("Bench.bank", VoicesBank());
        Studio::Bank bank;
        if (path.empty() || !Check(Studio::System::create(&mStudio), "create") ||
            !Check(mStudio.getCoreSystem(&mCore), "getCoreSystem") ||
            !Check(mStudio.initialize(256, 0, 0), "initialize") ||
            !Check(mStudio.loadBankFile(path.c_str(), 0, &bank), "loadBankFile") ||
            !Check(bank.loadSampleData(), "loadSampleData"))
            return;
        for (int voice = 0; voice < kVoices; ++voice)
            if (!StartEvent("event:/Bench/Voice" + std::to_string(voice), nullptr, nullptr))
                return;
        Check(mStudio.update(), "update");
    }
};

void MixOutput64Voices(benchmark::State& state)
{
    BenchSystem system;
    if (!system.mProblem.empty())
    {
        state.SkipWithError(system.mProblem.c_str());
        return;
    }
    std::vector<float> out(size_t(kBlockFrames) * 2);
    for (auto _ : state)
    {
        system.mCore.mixOutput(out.data(), kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVoices * kBlockFrames);
}

void SdlMixAudioFormat64Voices(benchmark::State& state)
{
    // The voices as they sound through the bus chain, converted once: float stereo, 0.4 of the
    // sample (0.8 x 0.5 of the buses).
    std::vector<std::vector<float>> voices;
    for (int voice = 0; voice < kVoices; ++voice)
    {
        BankSample sample = VoiceSample(voice);
        std::vector<float> stereo;
        for (uint32_t n = 0; n < sample.mFrames; ++n)
        {
            float value = 0.4f * sample.mPcm[n] / 32768.0f;
            stereo.push_back(value);
            stereo.push_back(value);
        }
        voices.push_back(std::move(stereo));
    }
    std::vector<float> out(size_t(kBlockFrames) * 2);
    const uint32_t bytes = kBlockFrames * 2 * sizeof(float);
    size_t offset = 0;
    for (auto _ : state)
    {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const std::vector<float>& voice : voices)
            SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out.data()),
                               reinterpret_cast<const Uint8*>(voice.data() + offset), AUDIO_F32SYS, bytes,
                               SDL_MIX_MAXVOLUME);
        offset = (offset + 2 * kBlockFrames) % (voices[0].size() - 2 * kBlockFrames);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * kVoices * kBlockFrames);
}
}  // namespace

BENCHMARK(MixOutput64Voices)->Unit(benchmark::kMicrosecond);
BENCHMARK(SdlMixAudioFormat64Voices)->Unit(benchmark::kMicrosecond);

}  // namespace vel::AudioEngine
