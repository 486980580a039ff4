#pragma once
// AudioManager: the game's audio, a static class over the audio layer (Platform/AudioEngine).
//
// Lifecycle. The state starts Disabled. Initialize (once at launch on the loading thread, or from
// StaticUpdate after a restart) creates and configures the layer, loads the start-up banks and
// leaves the state Loading once a bank loaded; StaticUpdate then checks the banks' sample data each
// step until Ready, and runs the per-step update (Update) while Loading or Ready. A failed start-up
// leaves Disabled (or Initializing with no Studio system after an early failure); nothing plays
// then. Restart disposes on the next step and starts again 3 seconds of steps later. CleanUp
// releases everything of the layer; Shutdown also frees the channel pools and the callback ring
// and closes the sound browser's developer channel (which the next update opens again).
//
// Threads. mState is an atomic byte, readable anywhere and changed only under one start-up lock,
// which also serialises Initialize, bank loads and StaticUpdate: a step that finds start-up or a
// bank load running on another thread does nothing, and a step holds the lock from its look at the
// state to its end. SetUpdatesSuspended takes it too, so a suspension waits for the step in
// progress and no step runs until it is lifted. A step runs game code (speech, finished callbacks)
// under the lock, so nothing it runs may wait for the loading thread, which may itself be waiting
// for the lock to suspend the updates (the scripts' audio triggers do nothing while a map loads).
// Everything else (play functions, channel control, the update) runs on the main thread.
//
// Channels are reached by int32 ids handed out from mNextChannelId (1 after every Initialize,
// wrapping from the largest value to 1); 0 means no channel everywhere. Start-up and the full
// reset play the mixing-control event first, so it is the first live channel (id 1 after start-up)
// and the other code relies on that: a solo never pauses index 0.
#include "Code/Audio/AudioCategory.h"
#include "Code/Audio/ShuffleBag.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/ThingHandle.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/AudioEngine/AudioStudio.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

class AudioChannel;
class AudioChannel2D;
class AudioChannel3D;
class Thing;
struct Color;
struct TextDrawable;

enum class AudioManagerState : uint8_t
{
    Disabled = 0,
    Initializing = 1,
    Loading = 2,  // a bank loaded; its sample data are still loading
    Ready = 3,
    UpdatesSuspended = 4,
};

// The package group that loaded a bank. Base banks stay until the manager is cleaned up.
enum class PackageGroup : uint8_t
{
    Weapon = 0,
    Map = 1,
    Base = 2,
};

struct LoadedBank
{
    AudioEngine::Studio::Bank mBank;
    std::string mName;  // without ".bank"
    PackageGroup mGroup = PackageGroup::Base;
};

// One actor's voice-over bank.
struct VoiceBank
{
    AudioEngine::Studio::EventDescription mEvent;
    AudioEngine::Sound mSound;
    HashGuid mName;
    std::unordered_map<HashGuid, int32_t, HashGuidHash> mLines;
    std::unordered_map<HashGuid, ShuffleBag, HashGuidHash> mVariations;
    PackageGroup mGroup = PackageGroup::Base;
};

// A channel's finished callbacks waiting for RunCallbacks.
struct FinishedCallbackEntry
{
    SoundCue mCue;
    FinishedCallbackList mCallbacks;
};

// A ring of 32 entries over 33 slots (one always free, so full and empty differ). A push into a
// full ring drops the oldest entry, whose callbacks then never run. Slots keep their callback
// storage, so steady pushes do not allocate.
class FinishedCallbackRing
{
public:
    static constexpr uint32_t kCapacity = 32;
    static constexpr uint32_t kSlots = kCapacity + 1;

    void Reserve();
    // Frees the slots' storage (capacity 0).
    void Release();
    void Clear();
    void Push(const SoundCue& cue, const FinishedCallbackList& callbacks);
    // The oldest entry, taken out of the ring; it stays readable until a later push reuses it.
    FinishedCallbackEntry& Take();
    bool IsEmpty() const { return mHead == mTail; }
    uint32_t Size() const { return (mTail + kSlots - mHead) % kSlots; }
    size_t Capacity() const { return mSlots.empty() ? 0 : kCapacity; }

private:
    std::vector<FinishedCallbackEntry> mSlots;
    uint32_t mHead = 0;
    uint32_t mTail = 0;
};

struct VolumeTarget
{
    float mTarget = 0.0f;
    float mRate = 0.0f;  // volume units a second
    bool mStopAtEnd = false;
    bool mPauseAtEnd = false;
};

struct ValueTarget
{
    float mTarget = 0.0f;
    float mRate = 0.0f;  // parameter units a second
};

// A voice line's instance carries one of these as its user data until it is given its sound. The
// audio manager keeps the records (mVOUserData, by instance): an instance released before it asked
// for its sound, or a clean-up, frees its record instead of leaking it.
struct VOUserData
{
    static constexpr int32_t kInvalidVOIndex = -1;

    AudioEngine::Sound mSoundPtr;
    HashGuid mName;
    int32_t mVoIndex = kInvalidVOIndex;
    AudioEngine::Studio::EventInstance mInstance;  // the instance that carries the record
};

class AudioManager
{
public:
    // --- Lifecycle ---
    static void Initialize(uint32_t audioDirectory, uint32_t dataDirectory, bool liveUpdate);
    static bool FModStartup(bool liveUpdate);
    static void StaticUpdate(float dt);
    // Unless disabled: dispose on the next step, start again 3 seconds of steps later. Any thread.
    static void Restart();
    // A restart is waiting for its dispose or its start. Any thread.
    static bool IsRestartPending();
    // Unless disabled: true suspends the per-step update, false lifts the suspension and restores
    // the state it found (Loading stays Loading), or the one a bank load moved it to meanwhile. A
    // clean-up during the suspension ends it: Disabled stays. Waits for a step in progress. Any
    // thread, never from inside a step.
    static void SetUpdatesSuspended(bool suspended);
    static void CleanUp();
    static void Shutdown();
    static bool IsReady();
    // Loading or Ready: sounds may start.
    static bool IsRunning();
    static AudioManagerState GetState() { return mState.load(); }
    static const char* GetStateName(AudioManagerState state);
    // Reads "Game/Audio.sjson" again.
    static void ReloadAudioData();
    static void LoadAudioData(uint32_t dataDirectory);
    // -3 asks for the current driver.
    static std::string GetDriverName(int32_t driver);
    // True for success, a stolen channel and an invalid handle; anything else is logged and reported.
    static bool CheckResult(int32_t result, const char* context, const char* file, int32_t line);
    static AudioEngine::Result FmodDebugCallback(uint32_t flags, const char* file, int32_t line, const char* function,
                                                 const char* message);
    static AudioEngine::Result FmodSystemCallback(AudioEngine::System system, uint32_t type, void* commandData1,
                                                  void* commandData2);
    static void* FmodMemAlloc(uint32_t size, uint32_t type, const char* source);
    static void* FmodMemResize(void* block, uint32_t size, uint32_t type, const char* source);
    static void FmodMemFree(void* block, uint32_t type, const char* source);
    static void ReserveStorage();
    // The machine's physical memory, asked once and cached; the setter replaces the cached value.
    static uint64_t GetPhysicalMemory();
    static void SetPhysicalMemory(uint64_t bytes);

    // --- Per-step update ---
    static void Update(float dt);
    static void RunCallbacks();
    static void ReleaseChannel(AudioChannel* channel);

    // --- Banks ---
    static void LoadBank(std::string_view name, PackageGroup group);
    static void UnloadBank(std::string_view name);
    static void CheckSampleData();
    static bool IsLoaded();
    static void LoadStartupBanks();
    // Registers every actor's programmer-sound event, then loads the base voice banks.
    static void LoadVoiceActors();
    static AudioEngine::Studio::EventDescription RegisterActorEvent(const char* guid, const char* actor);
    // The actor's programmer-sound event, else the "Default" actor's (empty when none).
    static AudioEngine::Studio::EventDescription GetActorEvent(HashGuid actor);
    // Opens "VO/<name>.fsb" and reads its header "VO/<name>.txt"; only actors of the settings file
    // have voice banks.
    static void LoadVoiceBank(const char* name, PackageGroup group);
    static void LoadVoiceBanksMatching(const char* pattern, PackageGroup group);
    // Releases every voice bank not in group Base.
    static void UnloadVoiceBanks();
    static void ReadAudioPackageVersion(uint32_t dataDirectory, uint32_t audioDirectory);

    // --- Event names ---
    static void LoadEventNames();
    static std::vector<std::string> GetAllCueNames();
    static bool IsValidSoundName(const char* name);

    // --- Channels ---
    static AudioChannel2D* AllocateChannel2D();
    static AudioChannel3D* AllocateChannel3D();
    static void FreeChannel2D(AudioChannel2D* channel);
    static void FreeChannel3D(AudioChannel3D* channel);
    static const char* DescribeChannel2D(const AudioChannel2D* channel);
    static const char* DescribeChannel3D(const AudioChannel3D* channel);
    static uint32_t GetChannels2DInUse();
    static uint32_t GetChannels3DInUse();

    // --- Channel control (ids of no live channel, and 0, are ignored) ---
    static AudioChannel* FindChannel(int32_t id);
    static int32_t GetChannelCount();
    static void StopChannelAt(int32_t index);
    static bool IsSoundPaused(int32_t id);
    static void PauseSound(int32_t id);
    static void PauseSound(const SoundCue& cue);
    static void ResumeSound(int32_t id);
    static void ResumeSound(const SoundCue& cue);
    static bool StopSound(int32_t id, bool immediate);
    static bool StopSound(const SoundCue& cue);
    // Fades to silence and stops; a channel at volume 0 (or without one) is stopped at once.
    static void FadeOutSound(int32_t id, float duration);
    // Records a volume fade unless the channel fades already. A duration of 0 or less applies the
    // volume and the end action at once.
    static void FadeSound(int32_t id, float target, float duration, bool stopAtEnd, bool pauseAtEnd);
    static float GetVolume(int32_t id);
    static void SetVolume(int32_t id, float volume);
    static void SetVolume(const SoundCue& cue, float volume);
    static void SetPitch(const SoundCue& cue, float pitch);
    static void SetTimelinePosition(int32_t id, int32_t milliseconds);
    static void KeyOffSound(int32_t id);
    static void SetParameter(int32_t id, const char* name, float value);
    static float GetParameter(int32_t id, const char* name);
    static void SetSoundCueValue(int32_t id, const char* name, float value);
    static float GetSoundCueValue(int32_t id, const char* name);
    static void FadeParameter(int32_t id, const char* name, float target, float duration);
    static void CancelParameterFade(int32_t id, const char* name);
    static void SetSoundSource(int32_t id, Thing* thing, Vector2 location);
    // Sounds following the thing stay where it is now and stop following it.
    static void DetachSource(const Thing* thing);
    // A null thing is reported and changes nothing.
    static void SetListener(Thing* thing);
    static Vector2 GetListenerLocation();
    static void SetListenerLocation(Vector2 location);
    static bool IsListener(const Thing* thing);
    static void OnFocusChanged(bool focused);
    static void SetEffectState(const char* name, float value);
    // -1 unless the name is a line of the voice-over bank of `actor` (0 = the name's actor).
    static int32_t GetVoiceLineIndex(HashGuid name, HashGuid actor);
    static HashGuid GetActorFromCue(HashGuid name);
    // The event's maximum distance, capped at AmbienceDistanceMax and cached per cue.
    static float GetAmbienceMaxDistance(const SoundCue& cue);
    static const char* GetAudioVersion();

    // --- Playing ---
    static int32_t PrepareSound(const SoundCue& cue, Thing* thing, const Vector2& location, bool subtitles);
    static AudioChannel2D* Create2D(SoundCue& cue, bool subtitles, const Color& colour);
    static AudioChannel3D* Create3D(SoundCue& cue, Thing* thing, Vector2 location, bool subtitles, const Color& colour,
                                    HashGuid actor);
    static int32_t StartChannel(AudioChannel* channel, const FinishedCallbackList* callbacks);
    static bool CanStartSound(const SoundCue& cue, const Thing* thing, int32_t cap);
    static void SwapSound(HashGuid from, HashGuid to);
    static void ClearCueOverrides();
    static void LogPlay(const SoundCue& cue, const Thing* thing, Vector2 location);
    static bool HasStudioSystem();

    // --- Cues, callbacks and subtitles ---
    // An instance of the cue's event with its callback installed; empty when the cue resolves to
    // nothing.
    static AudioEngine::Studio::EventInstance PrePlay(HashGuid name, HashGuid actor);
    static bool CheckCue(const SoundCue& cue);
    static SoundCueInfo ResolveCue(HashGuid name, HashGuid actor);
    static AudioEngine::Result VOCallback(uint32_t type, AudioEngine::Studio::EventInstance instance, void* parameters);
    static AudioEngine::Result SoundCallback(uint32_t type, AudioEngine::Studio::EventInstance instance,
                                             void* parameters);
    // Plays a sound browser line from its loose recording "Assets/Audio/VO/<actor>/<file>.wav".
    static AudioEngine::Result VOCallbackSoundBrowser(uint32_t type, AudioEngine::Studio::EventInstance instance,
                                                      void* parameters);
    // Drops the voice-line records of instances that are gone.
    static void SweepVOUserData();
    // Shows a starting voice line's subtitle (line A for the player character, else B) and hides
    // that line when the channel ends.
    static void ShowSubtitle(const SoundCue& cue, AudioChannel* channel, Thing* thing, const Color& colour);

    // --- Mixing control and categories (AudioManagerMixing.cpp) ---
    // The category table, in order, and the two locked buses.
    static void LoadCategories();
    // A bus that no loaded bank knows is logged and adds nothing.
    static void LoadCategory(const char* name, const char* busGuid, VolumeKind kind);
    // Plays the mixing-control event as a persistent channel (the first live channel after start-up)
    // and sets its start parameters. Without its event audio becomes Disabled.
    static void StartMixingControl();
    // Sets a parameter of the mixing-control event; returns the value it had, which is remembered
    // under the name. A name the event lacks is reported and neither set nor remembered.
    static float SetMixingParameter(const char* name, float value);
    static void EnableMusicStems();
    // The mixing-control channel's id, 0 while it is not started.
    static int32_t GetMixingChannelId();

    // --- Global controls, reset and solo (AudioManagerGlobal.cpp) ---
    // The master channel group; nothing while Disabled (pause and resume also while Initializing).
    static void PauseAllGameSound();
    static void ResumeAllGameSound();
    static void StopAllGameSound();
    // Every category's bus from its option; nothing without a Studio system.
    static void ApplyVolumes();
    // The full wipe: drops the pending finished callbacks unrun, stops and releases every channel
    // (their callbacks run at the next update), forgets fades, the listener, the set parameters,
    // the budget warning, the mixing parameters and the cue overrides, starts the mixing control
    // again and resets the world's speech.
    static void ResetAll();
    // The listener follows nothing and stands at the camera.
    static void ClearListener();
    // Pauses every channel but the mixing control and the soloed one; an id of no live channel
    // starts no solo. A master volume of 0 is raised to 1 for the solo's length.
    static void SoloChannel(int32_t id);
    // Stops the soloed channel, resumes the others and restores the master volume.
    static void EndSolo();
    static bool IsSoloActive();
    // The debug commands "KillChannelOne" and "KillChannelTwo": the live channel at index 1 or 2
    // stops with its fade-out.
    static void KillChannelOne();
    static void KillChannelTwo();

    // --- Speech and the sound browser ---
    static void UpdateSpeechSystem(float dt);
    static void CleanUpSpeech();
    static void UpdateSoundBrowser();

    // --- Debug display (AudioDebugDisplay.cpp) ---
    // The dump of buffers, memory and live channels into the log; only with AudioLogging.
    static void DebugDump();
    // The audio page of the debug display: an ImGui window with UseNewDebugDisplays, else overlay
    // lines drawn from the drawable's position (restored on return).
    static void DrawDebugDisplay(TextDrawable& drawable);
    static int32_t GetFmodMemoryUsed();
    static void DumpBufferInfo(const AudioEngine::BufferInfo& info);
    // Draws the buffer's two lines; the position below them.
    static Vector2 DrawBufferInfo(TextDrawable& drawable, Vector2 position, std::string& text,
                                  const AudioEngine::BufferInfo& info);
    static const char* GetPlaybackStateName(AudioEngine::PlaybackState state);

    // --- State (main thread unless noted) ---
    static std::atomic<AudioManagerState> mState;  // any thread
    // The state a suspension restores when it is lifted; start-up lock.
    static AudioManagerState mResumeState;
    static AudioEngine::Studio::System mFmodStudioSystemPtr;
    static AudioEngine::System mFmodCoreSystemPtr;
    static void* mPoolMemPtr;
    static int32_t sMemoryPoolSize;
    static float mStartDelay;
    static bool mDisposeRequested;
    static bool mRestarted;
    static bool mStreamVoiceOver;
    static uint32_t mAudioDirectory;
    static uint32_t mDataDirectory;
    static int32_t mNextChannelId;
    static std::atomic<int32_t> sFmodErrorReportsLeft;  // any thread
    static std::atomic<bool> sAllocationFailureLogged;  // any thread

    static std::vector<AudioChannel*> mChannels;
    static FinishedCallbackRing mFinishedCallbacks;
    static std::unordered_map<int32_t, VolumeTarget> mVolumeTargets;
    static std::unordered_map<int32_t, std::unordered_map<std::string, ValueTarget>> mValueTargets;
    static std::unordered_map<int32_t, std::unordered_set<std::string>> mSetParameters;
    static std::unordered_map<SoundCue, float, SoundCueHash> mAmbienceDistances;
    static ThingHandle mListener;
    static Vector2 mLastListenerLocation;
    static int32_t mSoundsStartedThisStep;
    static bool mBudgetWarningShown;
    static int32_t mSoloChannelId;
    static float mSavedMasterVolume;
    static std::unordered_map<HashGuid, SoundCue, HashGuidHash> mCueOverrides;

    static std::vector<LoadedBank> mLoadedBanks;
    static std::vector<LoadedBank> mRememberedBanks;
    static std::unordered_map<HashGuid, VoiceBank, HashGuidHash> mVoiceBanks;
    static std::unordered_map<HashGuid, AudioEngine::Studio::EventDescription, HashGuidHash> mProgrammerVODescs;
    static std::vector<AudioEngine::Studio::EventDescription> mVoiceOverDescriptions;
    static AudioEngine::Studio::EventDescription mDefaultVODesc;
    static std::string mAudioVersion;
    // Event path (after "event:") to its GUID, from "GUIDs.txt" beside the banks.
    static std::unordered_map<std::string, AudioEngine::Guid> mEventNames;
    // The voice-line records by instance (GetRaw); main thread, where the callbacks run.
    static std::unordered_map<uint64_t, VOUserData> mVOUserData;

    static std::unordered_map<std::string, AudioCategory> mCategories;
    static AudioChannel* mMixingChannel;
    static AudioEngine::Studio::EventInstance mMixingInstance;
    // Each parameter set through SetMixingParameter, with the value it had before its latest change.
    static std::unordered_map<std::string, float> mMixingParameters;

    // Sees every call of the global controls (pause, resume and stop all, apply volumes, reset
    // all) by name, before their guards: the seam through which their callers are tested.
    static LeastFormCallRecorder sCallRecorder;
    // Sees the name of every cue a channel is made for, whether or not the debug display logs it.
    static LeastFormCallRecorder sPlayRecorder;

private:
    // The sound browser's loose lines take channel ids as every other sound does.
    friend struct SoundCue;

    // Under the start-up lock. While the updates are suspended a running state (Loading, Ready)
    // becomes the state the suspension restores; Disabled ends the suspension at once.
    static void SetState(AudioManagerState state);
    static void UpdateChannels();
    static void CheckBudget();
    static void UpdateValueTargets(float dt);
    static void UpdateVolumeTargets(float dt);
    static int32_t NextChannelId();
};

// The name's text begins with "/VO/".
bool StartsWithVO(HashGuid name);
// Music markers: the scripts' marker triggers and the lyric lines.
AudioEngine::Result MarkerCallbackInternal(uint32_t type, AudioEngine::Studio::EventInstance instance,
                                           void* parameters);

// Checks an audio layer result at the caller's place.
#define VEL_AUDIO_CHECK(result, context) ::vel::AudioManager::CheckResult((result), (context), __FILE__, __LINE__)

}  // namespace vel
