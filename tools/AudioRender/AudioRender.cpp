// Renders one event of a folder of banks to a WAV file on the audio layer's manual output:
//   AudioRender BANKDIR EVENT OUT.wav [--ms N] [--step MS] [--param NAME=VALUE]... [--keyoff-at MS]
//               [--stop-at MS] [--stop-immediate-at MS] [--at X,Y] [--listener X,Y,HEIGHT]
//               [--device MS]
// Loads every "*.bank" of BANKDIR (strings banks first, then by name) with its sample data, sets the
// parameters, starts EVENT (an "event:/..." path or a "{guid}" text) at 0 ms and then, each step
// (1 ms unless told), applies the options due by the step's start, updates, prints what changed and
// mixes the step. It stops after N ms, or once the event has stopped (at most a minute). Printed:
//   state <ms> <STARTING|PLAYING|SUSTAINING|STOPPING|STOPPED>   at each change of state
//   marker <name> <position>                                     per timeline-marker callback
//   sound <name> <ms>                                            per sound-played callback
//   result <call> <n> <text>                                     per failing call of the layer
// The WAV file is 16-bit stereo at 48 kHz. --at places the event and --listener the listener in the
// game's plane as the engine does: (X, 0, -Y) and (X, HEIGHT, -Y), the listener facing (0, -1, 0)
// with up (0, 0, 1), so +X is to its right. --device MS plays through the auto output (the sound
// device, or the null output when none opens) for MS milliseconds of real time instead of writing
// the WAV file, updating every step, and first prints
//   output <device|null> <driver name>
// Exit status: 0; 1 for bad arguments or an unwritable file; 2 when the event is unknown; 3 when
// any bank failed to load (the event is rendered anyway).
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/AudioEngine/AudioStudio.h"
#include "Platform/AudioEngine/BankWriter.h"
#include "Platform/Os/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace vel;
using namespace vel::AudioEngine;

constexpr uint32_t kUntilStoppedMs = 60000;

struct RenderOptions
{
    std::string mBankDir;
    std::string mEvent;
    std::string mOutput;
    uint32_t mMs = 0;  // 0: until the event stops
    uint32_t mStep = 1;
    std::vector<std::pair<std::string, float>> mParameters;
    int64_t mKeyOffAt = -1;
    int64_t mStopAt = -1;
    int64_t mStopImmediateAt = -1;
    float mAt[2] = {};
    float mListener[3] = {};
    int64_t mDeviceMs = -1;  // -1: render to the WAV file
};

// The step being rendered, for the callbacks' lines.
uint32_t sCurrentMs = 0;

Result PrintFailure(System, uint32_t type, void* data, void*)
{
    if (type != kSystemCallbackError)
        return kOk;
    const auto* info = static_cast<const ErrorCallbackInfo*>(data);
    const char* call = strrchr(info->mFunctionName, ':');
    printf("result %s %d %s\n", call ? call + 1 : info->mFunctionName, info->mResult, ErrorString(info->mResult));
    return kOk;
}

Result PrintEventCallback(uint32_t type, Studio::EventInstance, void* parameters)
{
    if (type == kEventCallbackTimelineMarker)
    {
        const auto* marker = static_cast<const Studio::TimelineMarkerProperties*>(parameters);
        printf("marker %s %d\n", marker->mName, marker->mPosition);
    }
    else if (type == kEventCallbackSoundPlayed)
    {
        char name[256] = {};
        static_cast<const Sound*>(parameters)->getName(name, sizeof(name));
        printf("sound %s %u\n", name, sCurrentMs);
    }
    return kOk;
}

bool ParseCount(const char* text, int64_t& value)
{
    char* end = nullptr;
    long long parsed = strtoll(text, &end, 10);
    if (!text[0] || *end || parsed < 0 || parsed > 86400000)
        return false;
    value = parsed;
    return true;
}

// `count` comma-separated finite numbers.
bool ParseNumbers(const char* text, float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        values[i] = strtof(text, &end);
        if (end == text || !std::isfinite(values[i]) || *end != (i + 1 < count ? ',' : '\0'))
            return false;
        text = end + 1;
    }
    return true;
}

bool ParseOptions(int argc, char** argv, RenderOptions& options)
{
    if (argc < 4)
        return false;
    options.mBankDir = argv[1];
    options.mEvent = argv[2];
    options.mOutput = argv[3];
    for (int i = 4; i < argc; ++i)
    {
        std::string option = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* value = argv[++i];
        int64_t number = 0;
        if (option == "--param")
        {
            const char* equals = strchr(value, '=');
            char* end = nullptr;
            float parsed = equals ? strtof(equals + 1, &end) : 0.0f;
            if (!equals || equals == value || !end || *end || !std::isfinite(parsed))
                return false;
            options.mParameters.emplace_back(std::string(value, equals), parsed);
        }
        else if (option == "--at" || option == "--listener")
        {
            if (!(option == "--at" ? ParseNumbers(value, options.mAt, 2) : ParseNumbers(value, options.mListener, 3)))
                return false;
        }
        else if (!ParseCount(value, number))
            return false;
        else if (option == "--ms")
            options.mMs = static_cast<uint32_t>(number);
        else if (option == "--step" && number > 0)
            options.mStep = static_cast<uint32_t>(number);
        else if (option == "--keyoff-at")
            options.mKeyOffAt = number;
        else if (option == "--stop-at")
            options.mStopAt = number;
        else if (option == "--stop-immediate-at")
            options.mStopImmediateAt = number;
        else if (option == "--device")
            options.mDeviceMs = number;
        else
            return false;
    }
    return true;
}

// The bank files of the folder: strings banks first, then the others, each by name.
std::vector<std::string> BankFiles(const std::string& folder)
{
    std::vector<FileSystem::DirectoryEntry> entries;
    FileSystem::ListDirectory(folder, entries);
    std::vector<std::string> strings;
    std::vector<std::string> others;
    for (const FileSystem::DirectoryEntry& entry : entries)
    {
        const std::string& name = entry.mName;
        auto endsWith = [&name](const char* suffix) {
            size_t length = strlen(suffix);
            return name.size() >= length && name.compare(name.size() - length, length, suffix) == 0;
        };
        if (!entry.mIsRegularFile || !endsWith(".bank"))
            continue;
        (endsWith(".strings.bank") ? strings : others).push_back(FileSystem::JoinPath(folder, name));
    }
    std::sort(strings.begin(), strings.end());
    std::sort(others.begin(), others.end());
    strings.insert(strings.end(), others.begin(), others.end());
    return strings;
}

// Applies the options due by `ms`, each once.
void ApplyDueOptions(RenderOptions& options, const Studio::EventInstance& instance, uint32_t ms)
{
    if (options.mKeyOffAt >= 0 && options.mKeyOffAt <= ms)
    {
        instance.keyOff();
        options.mKeyOffAt = -1;
    }
    if (options.mStopAt >= 0 && options.mStopAt <= ms)
    {
        instance.stop(StopMode::AllowFadeOut);
        options.mStopAt = -1;
    }
    if (options.mStopImmediateAt >= 0 && options.mStopImmediateAt <= ms)
    {
        instance.stop(StopMode::Immediate);
        options.mStopImmediateAt = -1;
    }
}

bool WriteWav(const std::string& path, const std::vector<float>& mix)
{
    BankSample sample;
    sample.mChannels = 2;
    sample.mRate = kMixRate;
    sample.mFrames = static_cast<uint32_t>(mix.size() / 2);
    sample.mPcm.reserve(mix.size());
    for (float value : mix)
        sample.mPcm.push_back(static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
    std::vector<uint8_t> bytes = WriteWavFile(sample);
    FileStream file;
    return file.OpenPath(path, kFileWrite | kFileBinary) && file.Write(bytes.data(), bytes.size()) == bytes.size();
}

void PlaceInstance(const RenderOptions& options, const Studio::System& studio, const Studio::EventInstance& instance)
{
    Attributes3D listener;
    listener.mPosition = Vector{options.mListener[0], options.mListener[2], -options.mListener[1]};
    listener.mForward = Vector{0.0f, -1.0f, 0.0f};
    listener.mUp = Vector{0.0f, 0.0f, 1.0f};
    studio.setListenerAttributes(0, &listener, nullptr);
    Attributes3D where;
    where.mPosition = Vector{options.mAt[0], 0.0f, -options.mAt[1]};
    instance.set3DAttributes(&where);
}

void PrintOutput(const System& core)
{
    Output output = Output::Null;
    int32_t driver = -1;
    char name[64] = {};
    core.getOutput(&output);
    core.getDriver(&driver);
    core.getDriverInfo(driver, name, sizeof(name), nullptr, nullptr, nullptr, nullptr);
    printf("output %s %s\n", output == Output::Auto ? "device" : "null", name);
}

// Updates every step for the --device milliseconds of real time, printing each change of state
// at the real time it was seen.
int PlayOnDevice(RenderOptions& options, const Studio::System& studio, const Studio::EventInstance& instance,
                 PlaybackState state)
{
    auto start = std::chrono::steady_clock::now();
    for (;;)
    {
        auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        auto ms = static_cast<uint32_t>(elapsed.count());
        if (ms >= options.mDeviceMs)
            break;
        sCurrentMs = ms;
        ApplyDueOptions(options, instance, ms);
        studio.update();
        PlaybackState now = PlaybackState::Stopped;
        instance.getPlaybackState(&now);
        if (now != state)
            printf("state %u %s\n", ms, PlaybackStateName(now));
        state = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(options.mStep));
    }
    studio.release();
    return 0;
}

int Render(RenderOptions& options)
{
    bool device = options.mDeviceMs >= 0;
    SetDefaultOutput(device ? Output::Auto : Output::Manual);
    Studio::System studio;
    System core;
    if (Studio::System::create(&studio) != kOk || studio.getCoreSystem(&core) != kOk ||
        core.setCallback(PrintFailure, kSystemCallbackError) != kOk || studio.initialize(256, 0, 0) != kOk)
        return 1;
    if (device)
        PrintOutput(core);
    bool bankFailed = false;
    for (const std::string& path : BankFiles(options.mBankDir))
    {
        Studio::Bank bank;
        bankFailed = studio.loadBankFile(path.c_str(), 0, &bank) != kOk || bank.loadSampleData() != kOk || bankFailed;
    }
    Studio::EventDescription description;
    Studio::EventInstance instance;
    if (studio.getEvent(options.mEvent.c_str(), &description) != kOk)
    {
        studio.release();
        return 2;
    }
    description.createInstance(&instance);
    instance.setCallback(PrintEventCallback, kEventCallbackTimelineMarker | kEventCallbackSoundPlayed);
    for (const auto& [name, value] : options.mParameters)
        instance.setParameterByName(name.c_str(), value, true);
    PlaceInstance(options, studio, instance);
    instance.start();
    PlaybackState state = PlaybackState::Starting;
    printf("state 0 %s\n", PlaybackStateName(state));

    if (device)
        return PlayOnDevice(options, studio, instance, state);
    uint32_t limit = options.mMs != 0 ? options.mMs : kUntilStoppedMs;
    std::vector<float> mix;
    std::vector<float> step;
    for (uint32_t ms = 0; ms < limit; ms += options.mStep)
    {
        sCurrentMs = ms;
        ApplyDueOptions(options, instance, ms);
        studio.update();
        PlaybackState now = PlaybackState::Stopped;
        instance.getPlaybackState(&now);
        if (now != state)
            printf("state %u %s\n", ms, PlaybackStateName(now));
        state = now;
        if (state == PlaybackState::Stopped && options.mMs == 0)
            break;
        uint32_t frames = std::min(options.mStep, limit - ms) * kFramesPerMillisecond;
        step.resize(size_t(frames) * 2);
        core.mixOutput(step.data(), frames);
        mix.insert(mix.end(), step.begin(), step.end());
    }
    studio.release();
    if (!WriteWav(options.mOutput, mix))
    {
        fprintf(stderr, "cannot write %s\n", options.mOutput.c_str());
        return 1;
    }
    return bankFailed ? 3 : 0;
}
}  // namespace

int main(int argc, char** argv)
{
    RenderOptions options;
    if (!ParseOptions(argc, argv, options))
    {
        fprintf(stderr, "usage: AudioRender BANKDIR EVENT OUT.wav [--ms N] [--step MS] [--param NAME=VALUE]... "
                        "[--keyoff-at MS] [--stop-at MS] [--stop-immediate-at MS] [--at X,Y] "
                        "[--listener X,Y,HEIGHT] [--device MS]\n");
        return 1;
    }
    return Render(options);
}
