// Steps the audio manager on the audio layer's manual output and prints what it does:
//
//   AudioStep --audio DIR --data DIR [--steps N] [--dt SECONDS] [--option NAME=VALUE]...
//             [--at STEP COMMAND]... [--debug-audio] [--wav FILE]
//
// Step 0 is Initialize with the start-up banks of DIR; steps 1 to N each run the manager's step
// and then mix SECONDS (default 0.25) of output. The commands of a step run before its update
// (those of step 0 after Initialize):
//   play CUE | speak CUE | play3d CUE X Y | stop ID | stopnow ID | fade ID VOLUME SECONDS | fadeout ID SECONDS
//   pause ID | resume ID | param ID NAME VALUE | listener X Y | restart | suspend | unsuspend
//   solo ID | endsolo | reset | pauseall | resumeall | stopall | applyvolumes | option NAME=VALUE
//   send TEXT (to the sound browser's developer channel) | dump (the audio debug dump)
//   speak-queued CUE | speak-idle CUE | speak-interrupt CUE | speech-pause | speech-resume
//   speech-fadeout SECONDS (the player speech; there is no world, so its cooldown never runs out)
// An ID may be "last" (the latest play's id); a command ending in "xN" runs N times.
//
// Printed lines: "state <step> <name>" at each state change, "play <step> <cue> <id>",
// "release <step> <id> <cue>" per released channel, "volume <step> <id> <value>" for every channel
// that had a volume fade before the step and still exists, "callbacks <step> <n>" when finished
// callbacks ran, "subtitle <step> <A|B> show <text>" and "subtitle <step> <A|B> hide" when a line of
// the in-game UI (an application's, made for the run) shows a new text or starts to hide,
// "assert <message>" per failed assertion, the manager's log lines, and
// "pools <2D in use> <3D in use>" after the last step. At the end of every step (step 0 too):
// "bus <step> <category> <volume>" per category whose bus volume is new or changed, "mixing <step>
// <parameter> <value>" per mixing parameter whose value is new or changed, "mixing-channel <step>
// <id>" when the mixing-control channel's id changed and "solo <step> <id>" when a solo started (0
// when it ended). With --debug-audio the debug display shows
// the audio category and each of its prints is printed as "debug <step> <line>"; --wav writes the
// whole run's mixed output to FILE as 16-bit stereo at the mix rate.
#include "Code/App.h"
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundBrowserChannel.h"
#include "Code/Audio/SpeechComponent.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include "../Common/AssertLines.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

int32_t sStep = 0;
int32_t sLastId = 0;
int32_t sCallbacksRun = 0;

// What a subtitle line showed when last printed.
struct ShownLine
{
    std::string mText;
    float mTarget = 1.0f;
};

void PrintSubtitleChange(char name, const GUIComponentTextBox& text, ShownLine& shown)
{
    if (text.GetText() == shown.mText && text.mTargetOpacity == shown.mTarget)
        return;
    shown.mText = text.GetText();
    shown.mTarget = text.mTargetOpacity;
    if (shown.mTarget > 0.0f)
        std::printf("subtitle %d %c show %s\n", sStep, name, shown.mText.c_str());
    else
        std::printf("subtitle %d %c hide\n", sStep, name);
}

// A recorded print reads "DebugPrintf <category> <line>"; only the categories the debug display
// shows reach the output.
void PrintShownDebugLine(const std::string& call)
{
    const size_t categoryStart = call.find(' ');
    if (categoryStart == std::string::npos)
        return;
    char* categoryEnd = nullptr;
    const auto category = static_cast<uint32_t>(std::strtoul(call.c_str() + categoryStart + 1, &categoryEnd, 10));
    if ((category & static_cast<uint32_t>(GetDebugDisplayCategory())) == 0 || *categoryEnd != ' ')
        return;
    std::printf("debug %d %s\n", sStep, categoryEnd + 1);
}

void PutLittleEndian(std::FILE* file, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xFF), file);
}

// A plain PCM file: the RIFF header, then the interleaved samples.
bool WriteWav(const std::string& path, const std::vector<int16_t>& samples)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    constexpr uint32_t kWavChannels = 2;
    constexpr uint32_t kWavBytesPerFrame = kWavChannels * sizeof(int16_t);
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    std::fputs("RIFF", file);
    PutLittleEndian(file, 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", file);
    PutLittleEndian(file, 16, 4);
    PutLittleEndian(file, 1, 2);
    PutLittleEndian(file, kWavChannels, 2);
    PutLittleEndian(file, static_cast<uint32_t>(AudioEngine::kMixRate), 4);
    PutLittleEndian(file, static_cast<uint32_t>(AudioEngine::kMixRate) * kWavBytesPerFrame, 4);
    PutLittleEndian(file, kWavBytesPerFrame, 2);
    PutLittleEndian(file, 16, 2);
    std::fputs("data", file);
    PutLittleEndian(file, dataBytes, 4);
    for (const int16_t sample : samples)
        PutLittleEndian(file, static_cast<uint16_t>(sample), 2);
    const bool written = std::ferror(file) == 0;
    return std::fclose(file) == 0 && written;
}

// Appends one mixed block as 16-bit stereo; a mono mix goes to both sides.
void AppendMix(const std::vector<float>& mix, uint32_t frames, int32_t speakers, std::vector<int16_t>& samples)
{
    const auto toSample = [](float value) {
        return static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
    };
    for (uint32_t frame = 0; frame < frames; ++frame)
    {
        const float left = mix[size_t{frame} * static_cast<size_t>(speakers)];
        const float right = speakers > 1 ? mix[size_t{frame} * static_cast<size_t>(speakers) + 1] : left;
        samples.push_back(toSample(left));
        samples.push_back(toSample(right));
    }
}

void PrintLogLine(void* user, uint32_t level, const char* line, size_t length)
{
    if (level != kLogDebug)
        std::fwrite(line, 1, length, stdout);
}

int32_t ParseId(const std::string& text)
{
    return text == "last" ? sLastId : static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

float ParseFloat(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

// The words from `first` on, joined by single spaces.
std::string JoinWords(const std::vector<std::string>& words, size_t first)
{
    std::string text;
    for (size_t i = first; i < words.size(); ++i)
        text += (i > first ? " " : "") + words[i];
    return text;
}

bool SetOption(const std::string& option)
{
    const size_t equals = option.find('=');
    return equals != std::string::npos &&
           ConfigOptions::SetFromString(option.substr(0, equals), option.substr(equals + 1));
}

// What the step's end reports only when it changed.
struct ShownMix
{
    std::map<std::string, float> mBusVolumes;
    std::map<std::string, float> mParameters;
    int32_t mMixingChannelId = 0;
    int32_t mSoloChannelId = 0;
};

void PrintMixChanges(ShownMix& shown)
{
    for (const auto& [name, category] : AudioManager::mCategories)
    {
        float volume = 0.0f;
        category.mBus.getVolume(&volume, nullptr);
        const auto known = shown.mBusVolumes.find(name);
        if (known == shown.mBusVolumes.end() || known->second != volume)
            std::printf("bus %d %s %.3f\n", sStep, name.c_str(), static_cast<double>(volume));
        shown.mBusVolumes[name] = volume;
    }
    for (const auto& [name, previous] : AudioManager::mMixingParameters)
    {
        float value = 0.0f;
        AudioManager::mMixingInstance.getParameterByName(name.c_str(), &value, nullptr);
        const auto known = shown.mParameters.find(name);
        if (known == shown.mParameters.end() || known->second != value)
            std::printf("mixing %d %s %.3f\n", sStep, name.c_str(), static_cast<double>(value));
        shown.mParameters[name] = value;
    }
    if (const int32_t mixing = AudioManager::GetMixingChannelId(); mixing != shown.mMixingChannelId)
    {
        std::printf("mixing-channel %d %d\n", sStep, mixing);
        shown.mMixingChannelId = mixing;
    }
    if (AudioManager::mSoloChannelId != shown.mSoloChannelId)
    {
        std::printf("solo %d %d\n", sStep, AudioManager::mSoloChannelId);
        shown.mSoloChannelId = AudioManager::mSoloChannelId;
    }
}

void Played(const std::string& cue, int32_t id)
{
    std::printf("play %d %s %d\n", sStep, cue.c_str(), id);
    if (id != 0)
        sLastId = id;
}

// One command; false when it is not understood.
bool RunCommand(const std::vector<std::string>& words)
{
    static const FinishedCallbackList kCountFinished = {[](const SoundCue&) { ++sCallbacksRun; }};
    static constexpr Color kWhite = Color(0xFFFFFFFFu);
    SpeechComponent& player = *SpeechComponent::sPlayerSpeech;
    const std::string& verb = words[0];
    const size_t count = words.size();
    if (verb == "play" && count == 2)
        Played(words[1], SoundCue(nullptr, HashGuid::Intern(words[1].c_str())).Play(&kCountFinished));
    else if (verb == "speak" && count == 2)
        // A voice line as speech plays it: 2D, its subtitle requested in white.
        Played(words[1], SoundCue(nullptr, HashGuid::Intern(words[1].c_str())).Play(&kCountFinished));
    else if (verb == "play3d" && count == 4)
        Played(words[1], SoundCue(nullptr, HashGuid::Intern(words[1].c_str()))
                             .PlayAtPosition(Vector2(ParseFloat(words[2]), ParseFloat(words[3])), &kCountFinished));
    else if (verb == "stop" && count == 2)
        AudioManager::StopSound(ParseId(words[1]), false);
    else if (verb == "stopnow" && count == 2)
        AudioManager::StopSound(ParseId(words[1]), true);
    else if (verb == "fade" && count == 4)
        AudioManager::FadeSound(ParseId(words[1]), ParseFloat(words[2]), ParseFloat(words[3]), false, false);
    else if (verb == "fadeout" && count == 3)
        AudioManager::FadeOutSound(ParseId(words[1]), ParseFloat(words[2]));
    else if (verb == "pause" && count == 2)
        AudioManager::PauseSound(ParseId(words[1]));
    else if (verb == "resume" && count == 2)
        AudioManager::ResumeSound(ParseId(words[1]));
    else if (verb == "param" && count == 4)
        AudioManager::SetSoundCueValue(ParseId(words[1]), words[2].c_str(), ParseFloat(words[3]));
    else if (verb == "listener" && count == 3)
        AudioManager::SetListenerLocation(Vector2(ParseFloat(words[1]), ParseFloat(words[2])));
    else if (verb == "restart" && count == 1)
        AudioManager::Restart();
    else if (verb == "suspend" && count == 1)
        AudioManager::SetUpdatesSuspended(true);
    else if (verb == "unsuspend" && count == 1)
        AudioManager::SetUpdatesSuspended(false);
    else if (verb == "solo" && count == 2)
        AudioManager::SoloChannel(ParseId(words[1]));
    else if (verb == "endsolo" && count == 1)
        AudioManager::EndSolo();
    else if (verb == "reset" && count == 1)
        AudioManager::ResetAll();
    else if (verb == "pauseall" && count == 1)
        AudioManager::PauseAllGameSound();
    else if (verb == "resumeall" && count == 1)
        AudioManager::ResumeAllGameSound();
    else if (verb == "stopall" && count == 1)
        AudioManager::StopAllGameSound();
    else if (verb == "applyvolumes" && count == 1)
        AudioManager::ApplyVolumes();
    else if (verb == "option" && count == 2)
        return SetOption(words[1]);
    else if (verb == "send" && count >= 2)
        SoundBrowserChannel::Send(JoinWords(words, 1));
    else if (verb == "dump" && count == 1)
        AudioManager::DebugDump();
    else if (verb == "speak-queued" && count == 2)
        Played(words[1],
               player.PlayQueued(SoundCue(nullptr, HashGuid::Intern(words[1].c_str())), true, -1, kWhite, ""));
    else if (verb == "speak-idle" && count == 2)
        Played(words[1],
               player.PlayIfIdle(SoundCue(nullptr, HashGuid::Intern(words[1].c_str())), -1, true, {}, kWhite, ""));
    else if (verb == "speak-interrupt" && count == 2)
        Played(words[1],
               player.PlayInterrupting(SoundCue(nullptr, HashGuid::Intern(words[1].c_str())), -1, kWhite, true, ""));
    else if (verb == "speech-pause" && count == 1)
        player.Pause();
    else if (verb == "speech-resume" && count == 1)
        player.Resume();
    else if (verb == "speech-fadeout" && count == 2)
        player.FadeOut(ParseFloat(words[1]));
    else
        return false;
    return true;
}

// Splits the command, takes off a trailing "xN" and runs it N times.
bool RunCommandText(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;)
        words.push_back(word);
    int32_t times = 1;
    if (words.size() > 1 && words.back().size() > 1 && words.back()[0] == 'x' &&
        words.back().find_first_not_of("0123456789", 1) == std::string::npos)
    {
        times = static_cast<int32_t>(std::strtol(words.back().c_str() + 1, nullptr, 10));
        words.pop_back();
    }
    if (words.empty())
        return false;
    for (int32_t i = 0; i < times; ++i)
    {
        if (!RunCommand(words))
            return false;
    }
    return true;
}

void PrintStateChange(AudioManagerState& shown)
{
    const AudioManagerState state = AudioManager::GetState();
    if (state == shown)
        return;
    shown = state;
    std::printf("state %d %s\n", sStep, AudioManager::GetStateName(state));
}

int Usage()
{
    std::fprintf(stderr, "usage: AudioStep --audio DIR --data DIR [--steps N] [--dt SECONDS] "
                         "[--option NAME=VALUE]... [--at STEP COMMAND]... [--debug-audio] [--wav FILE]\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string audioDirectory;
    std::string dataDirectory;
    int32_t steps = 0;
    float dt = 0.25f;
    bool debugAudio = false;
    std::string wavPath;
    std::multimap<int32_t, std::string> commands;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--audio" && hasValue)
            audioDirectory = argv[++i];
        else if (argument == "--data" && hasValue)
            dataDirectory = argv[++i];
        else if (argument == "--steps" && hasValue)
            steps = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
        else if (argument == "--dt" && hasValue)
            dt = std::strtof(argv[++i], nullptr);
        else if (argument == "--option" && hasValue)
        {
            const std::string option = argv[++i];
            if (!SetOption(option))
            {
                std::fprintf(stderr, "unknown option or value: %s\n", option.c_str());
                return 2;
            }
        }
        else if (argument == "--debug-audio")
            debugAudio = true;
        else if (argument == "--wav" && hasValue)
            wavPath = argv[++i];
        else if (argument == "--at" && i + 2 < argc)
        {
            const auto step = static_cast<int32_t>(std::strtol(argv[i + 1], nullptr, 10));
            commands.emplace(step, argv[i + 2]);
            i += 2;
        }
        else
            return Usage();
    }
    if (audioDirectory.empty() || dataDirectory.empty())
        return Usage();

    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(&PrintLogLine, nullptr);
    SetAssertHandler(&PrintLowerAssertLine);
    // The subtitle lines are the in-game UI's: an application with one on its stack.
    GameAssetManager::sPackagePath = kResourcePackages1080;
    ScreenManager* screens = App::Instance()->GetScreenManager();
    InGameUI* hud = VEL_NEW(InGameUI, screens);
    screens->PushScreen(hud);
    ShownLine shownA;
    ShownLine shownB;
    sDebugPrintRecorder = &PrintShownDebugLine;
    if (debugAudio)
        ConfigOptions::DebugDisplay = DebugDisplayCategory::Audio;
    FileSystem::SetResourceDirectory(kResourceAudio, audioDirectory);
    FileSystem::SetResourceDirectory(kResourceContent, dataDirectory);
    AudioEngine::SetDefaultOutput(AudioEngine::Output::Manual);

    AudioManagerState shown = AudioManager::GetState();
    ShownMix shownMix;
    std::vector<float> mix;
    std::vector<int16_t> wavSamples;
    int exitCode = 0;
    for (sStep = 0; sStep <= steps; ++sStep)
    {
        if (sStep == 0)
            AudioManager::Initialize(kResourceAudio, kResourceContent, ConfigOptions::ProfileAudio);
        PrintStateChange(shown);
        // Channels live before the step's commands: a command may release them (reset, stop all).
        std::map<int32_t, HashGuid> live;
        for (const AudioChannel* channel : AudioManager::mChannels)
            live.emplace(channel->mId, channel->mCue.mName);
        const auto [first, last] = commands.equal_range(sStep);
        for (auto command = first; command != last; ++command)
        {
            if (!RunCommandText(command->second))
            {
                std::fprintf(stderr, "bad command at step %d: %s\n", sStep, command->second.c_str());
                exitCode = 2;
            }
        }
        if (sStep == 0)
        {
            PrintMixChanges(shownMix);
            PrintSubtitleChange('A', *hud->mSubtitlesA, shownA);
            PrintSubtitleChange('B', *hud->mSubtitlesB, shownB);
            continue;
        }

        std::vector<int32_t> fading;
        for (const auto& [id, target] : AudioManager::mVolumeTargets)
            fading.push_back(id);
        sCallbacksRun = 0;

        AudioManager::StaticUpdate(dt);

        PrintStateChange(shown);
        for (const auto& [id, cue] : live)
        {
            if (AudioManager::FindChannel(id) == nullptr)
                std::printf("release %d %d %s\n", sStep, id, cue.c_str());
        }
        std::map<int32_t, float> volumes;
        for (const int32_t id : fading)
        {
            if (const AudioChannel* channel = AudioManager::FindChannel(id))
            {
                // The volume set on the instance: a fade that ends in a stop still shows its 0.
                float volume = 0.0f;
                channel->mEventInstance.getVolume(&volume, nullptr);
                volumes.emplace(id, volume);
            }
        }
        for (const auto& [id, volume] : volumes)
            std::printf("volume %d %d %.3f\n", sStep, id, static_cast<double>(volume));
        if (sCallbacksRun > 0)
            std::printf("callbacks %d %d\n", sStep, sCallbacksRun);
        PrintMixChanges(shownMix);
        PrintSubtitleChange('A', *hud->mSubtitlesA, shownA);
        PrintSubtitleChange('B', *hud->mSubtitlesB, shownB);

        // At most two speakers, so a stereo buffer holds any software format.
        const auto frames = static_cast<uint32_t>(std::lround(dt * static_cast<float>(AudioEngine::kMixRate)));
        mix.resize(size_t{frames} * 2);
        std::fill(mix.begin(), mix.end(), 0.0f);
        int32_t speakers = 2;
        if (frames > 0 && AudioManager::mFmodCoreSystemPtr.isValid())
        {
            AudioEngine::SpeakerMode mode = AudioEngine::SpeakerMode::Stereo;
            AudioManager::mFmodCoreSystemPtr.getSoftwareFormat(nullptr, &mode, nullptr);
            speakers = mode == AudioEngine::SpeakerMode::Mono ? 1 : 2;
            AudioManager::mFmodCoreSystemPtr.mixOutput(mix.data(), frames);
        }
        // A step without a running system (disabled, restarting) is silence in the file.
        if (!wavPath.empty())
            AppendMix(mix, frames, speakers, wavSamples);
    }
    std::printf("pools %u %u\n", AudioManager::GetChannels2DInUse(), AudioManager::GetChannels3DInUse());
    if (!wavPath.empty() && !WriteWav(wavPath, wavSamples))
    {
        std::fprintf(stderr, "cannot write %s\n", wavPath.c_str());
        exitCode = 1;
    }
    std::fflush(stdout);

    AudioManager::Shutdown();
    VEL_DELETE(App::Instance());
    sDebugPrintRecorder = nullptr;
    SetAssertHandler(nullptr);
    Log::RemoveSink(sink);
    return exitCode;
}
