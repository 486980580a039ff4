// The per-step control cost of the audio manager against OpenAL Soft's: AudioManager::Update with
// 500 live 3D channels following things that move every step and 64 running volume fades, on the
// demo's banks (the looping 3D wind of its Ambience bank) and the audio layer's manual output
// (nothing is mixed), beside OpenAL Soft moving 500 sources and setting 64 gains on a loopback
// device (nothing is rendered). Each iteration is one step.
//
// The things are moved through their location field: SetLocation would also file them with a
// world's draw systems, which this benchmark has no use for.
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr int kSources = 500;
constexpr int kFades = 64;
constexpr float kStepSeconds = 1.0f / 60.0f;

Vector2 PathPoint(int index, int step)
{
    const float angle = 0.01f * static_cast<float>(step) + 0.1f * static_cast<float>(index);
    return Vector2(200.0f * std::cos(angle), 200.0f * std::sin(angle));
}

void AudioManagerUpdate500Sources64Fades(benchmark::State& state)
{
    Log::SetConsoleLevels(kLogError);
    // The demo's content beside the build folder, with the banks the build packs into it.
    const std::filesystem::path content = std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content";
    const std::string savedAudio = FileSystem::GetResourceDirectory(kResourceAudio);
    const std::string savedContent = FileSystem::GetResourceDirectory(kResourceContent);
    FileSystem::SetResourceDirectory(kResourceAudio, (content / "Audio" / "Desktop").string());
    FileSystem::SetResourceDirectory(kResourceContent, content.string());
    AudioEngine::SetDefaultOutput(AudioEngine::Output::Manual);
    ConfigOptions::AudioMaxVirtualVoices = 1024;
    ConfigOptions::SfxFrameCap = 1024;
    ConfigOptions::LoadAllAudio = true;
    AudioManager::Initialize(kResourceAudio, kResourceContent, false);
    for (int step = 0; step < 4 && !AudioManager::IsReady(); ++step)
        AudioManager::StaticUpdate(kStepSeconds);
    if (!AudioManager::IsReady())
    {
        state.SkipWithError("the audio manager did not start");
        return;
    }

    std::deque<Thing> things(kSources);
    std::vector<int32_t> ids;
    for (int i = 0; i < kSources; ++i)
    {
        things[static_cast<size_t>(i)].mLocation = PathPoint(i, 0);
        ids.push_back(SoundCue(nullptr, HashGuid::Intern("/Ambience/Wind")).PlayOnThing(&things[static_cast<size_t>(i)]));
        if (ids.back() == 0)
        {
            state.SkipWithError("a channel did not start");
            return;
        }
    }
    // Fades too long to arrive while the benchmark runs.
    for (int i = 0; i < kFades; ++i)
        AudioManager::FadeSound(ids[static_cast<size_t>(i)], 0.0f, 1.0e6f, false, false);
    AudioManager::Update(kStepSeconds);

    int step = 1;
    for (auto _ : state)
    {
        for (int i = 0; i < kSources; ++i)
            things[static_cast<size_t>(i)].mLocation = PathPoint(i, step);
        AudioManager::Update(kStepSeconds);
        ++step;
    }
    state.counters["channels"] = static_cast<double>(AudioManager::GetChannelCount());
    state.counters["fades"] = static_cast<double>(AudioManager::mVolumeTargets.size());
    AudioManager::CleanUp();
    AudioManager::Shutdown();
    AudioEngine::SetDefaultOutput(AudioEngine::Output::Null);
    FileSystem::SetResourceDirectory(kResourceAudio, savedAudio);
    FileSystem::SetResourceDirectory(kResourceContent, savedContent);
}

void OpenAlSoft500Sources64Gains(benchmark::State& state)
{
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (openLoopback == nullptr)
    {
        state.SkipWithError("no ALC_SOFT_loopback");
        return;
    }
    ALCdevice* device = openLoopback(nullptr);
    if (device == nullptr)
    {
        state.SkipWithError("alcLoopbackOpenDeviceSOFT failed");
        return;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, 48000, ALC_MONO_SOURCES, kSources, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE)
    {
        state.SkipWithError("alcCreateContext failed");
        alcCloseDevice(device);
        return;
    }
    std::vector<ALuint> sources(kSources);
    alGenSources(kSources, sources.data());
    if (alGetError() != AL_NO_ERROR)
    {
        state.SkipWithError("alGenSources failed");
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        return;
    }

    int step = 1;
    for (auto _ : state)
    {
        for (int i = 0; i < kSources; ++i)
        {
            const Vector2 at = PathPoint(i, step);
            alSource3f(sources[static_cast<size_t>(i)], AL_POSITION, at.x, 0.0f, -at.y);
        }
        for (int i = 0; i < kFades; ++i)
            alSourcef(sources[static_cast<size_t>(i)], AL_GAIN, 1.0f - 1.0e-6f * static_cast<float>(step));
        ++step;
    }
    alDeleteSources(kSources, sources.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

BENCHMARK(AudioManagerUpdate500Sources64Fades)->Unit(benchmark::kMicrosecond);
BENCHMARK(OpenAlSoft500Sources64Gains)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vel
