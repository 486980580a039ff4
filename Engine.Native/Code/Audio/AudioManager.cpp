// The audio manager's lifecycle: start-up on the audio layer, the step entry point, the delayed
// restart, clean-up and shutdown, the hooks installed in the layer, and the event banks.
#include "Code/Audio/AudioManager.h"

#include "Code/Audio/AudioChannel2D.h"
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioData.h"
#include "Code/Audio/AudioManagerLock.h"
#include "Code/Audio/AudioZone.h"
#include "Code/Audio/ImSoundBrowser.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Pool.h"
#include "Code/Helpers/RankWorstOffenders.h"
#include "Code/Platform/PlatformFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/SystemInfo.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <mutex>

namespace vel
{

// Runs FMOD through a small state machine. Initialize sets up pools and settings and calls
// FModStartup, which creates the system and loads the banks; a loaded bank moves the state to
// Loading, and StaticUpdate then asks CheckSampleData each step until it turns to Ready. Restart
// just leaves a request behind: StaticUpdate carries it out with CleanUp, a countdown and a new
// Initialize. The state, the bank list and the restart request change under one recursive start-up
// lock, which the methods take again when they call each other. CleanUp has to run before another
// Initialize.
template <>
struct PoolName<AudioChannel2D>
{
    static constexpr const char* kName = "AudioChannel2D";
};
template <>
struct PoolName<AudioChannel3D>
{
    static constexpr const char* kName = "AudioChannel3D";
};

using namespace AudioEngine;

// Atomic because IsReady and IsRunning read it without the start-up lock.
std::atomic<AudioManagerState> AudioManager::mState{AudioManagerState::Disabled};
AudioManagerState AudioManager::mResumeState = AudioManagerState::Ready;
Studio::System AudioManager::mFmodStudioSystemPtr;
System AudioManager::mFmodCoreSystemPtr;
// The one block FMOD allocates from when a pool size is set, owned here. Null means that FMOD uses
// the FmodMem hooks instead.
void* AudioManager::mPoolMemPtr = nullptr;
int32_t AudioManager::sMemoryPoolSize = 0;
float AudioManager::mStartDelay = 0.0f;
bool AudioManager::mDisposeRequested = false;
bool AudioManager::mRestarted = false;
bool AudioManager::mStreamVoiceOver = false;
uint32_t AudioManager::mAudioDirectory = 0;
uint32_t AudioManager::mDataDirectory = 0;
int32_t AudioManager::mNextChannelId = 1;
std::atomic<int32_t> AudioManager::sFmodErrorReportsLeft{100};
std::atomic<bool> AudioManager::sAllocationFailureLogged{false};

std::vector<AudioChannel*> AudioManager::mChannels;
FinishedCallbackRing AudioManager::mFinishedCallbacks;
std::unordered_map<int32_t, VolumeTarget> AudioManager::mVolumeTargets;
std::unordered_map<int32_t, std::unordered_map<std::string, ValueTarget>> AudioManager::mValueTargets;
std::unordered_map<int32_t, std::unordered_set<std::string>> AudioManager::mSetParameters;
std::unordered_map<SoundCue, float, SoundCueHash> AudioManager::mAmbienceDistances;
ThingHandle AudioManager::mListener;
Vector2 AudioManager::mLastListenerLocation;
int32_t AudioManager::mSoundsStartedThisStep = 0;
bool AudioManager::mBudgetWarningShown = false;
int32_t AudioManager::mSoloChannelId = 0;
std::unordered_map<HashGuid, SoundCue, HashGuidHash> AudioManager::mCueOverrides;

std::vector<LoadedBank> AudioManager::mLoadedBanks;
// The banks loaded when a restart began. Their handles die with the old system, so just the names
// and groups are used again.
std::vector<LoadedBank> AudioManager::mRememberedBanks;
std::unordered_map<HashGuid, VoiceBank, HashGuidHash> AudioManager::mVoiceBanks;
std::unordered_map<HashGuid, Studio::EventDescription, HashGuidHash> AudioManager::mProgrammerVODescs;
std::vector<Studio::EventDescription> AudioManager::mVoiceOverDescriptions;
Studio::EventDescription AudioManager::mDefaultVODesc;
std::string AudioManager::mAudioVersion;
std::unordered_map<std::string, Guid> AudioManager::mEventNames;

namespace
{

constexpr uint32_t kAudioHeaderVersion = 0x00020220;
constexpr int64_t kMebibyte = 1048576;
constexpr int32_t kPoolAlignment = 512;
constexpr uint64_t kVoiceInMemoryBytes = 9663676416ull;  // 9 GiB
constexpr float kRestartDelaySeconds = 3.0f;
constexpr float kVirtualVolume = 0.001f;
constexpr uint32_t kCommandQueueBytesPerVoice = 1024000;
constexpr uint32_t kAllMemoryTypes = 0xFFFFFFFFu;
constexpr int32_t kCurrentDriver = -3;
constexpr int32_t kDriverNameLength = 64;
constexpr size_t kLoadedBankReserve = 16;
constexpr size_t kVoiceDescriptionReserve = 64;
constexpr size_t kFadeReserve = 4;
constexpr size_t kVoiceBankReserve = 32;
constexpr const char* kDevBankName = "_DEV";

// Serialises start-up, bank loads and suspensions (loading thread) with the step's bank check and
// update (main thread); every change of the state is made under it. Recursive: a restart runs
// Initialize inside StaticUpdate.
std::recursive_mutex sAudioStartupMutex;

// The channel pools. A process that started audio and never shut it down (a tool, a test) frees
// them at exit without the pools' not-cleaned-up report.
struct AudioChannelPools
{
    AudioChannelPools() = default;
    ~AudioChannelPools()
    {
        mChannels2D.CleanUp();
        mChannels3D.CleanUp();
    }
    AudioChannelPools(const AudioChannelPools&) = delete;
    AudioChannelPools& operator=(const AudioChannelPools&) = delete;

    Pool<AudioChannel2D, 32, 90> mChannels2D{false, &AudioManager::DescribeChannel2D};
    Pool<AudioChannel3D, 512, 90> mChannels3D{false, &AudioManager::DescribeChannel3D};
};
AudioChannelPools sChannelPools;

uint64_t sPhysicalMemory = 0;  // 0 = not asked yet

// Results of the layer's error callback worth a log line; the others only use up a report.
bool IsLoggedSystemError(int32_t result)
{
    return result == 1 || result == 2 || result == 4 || result == 5 || (result >= 13 && result <= 20) ||
           result == 28 || result == 38 || result == 39 || (result >= 64 && result <= 69);
}

bool TakeErrorReport()
{
    // The decrement is a compare-and-swap because callbacks may come from several threads: with 1
    // left and two of them asking, one succeeds, the other gets 0 loaded into left and returns
    // false. A failed exchange reloads left, so the loop retests the current number.
    int32_t left = AudioManager::sFmodErrorReportsLeft.load();
    while (left > 0)
    {
        if (AudioManager::sFmodErrorReportsLeft.compare_exchange_weak(left, left - 1))
            return true;
    }
    return false;
}

}  // namespace

std::recursive_mutex& AudioStartupMutex()
{
    return sAudioStartupMutex;
}

// --- Lifecycle ---

void AudioManager::Initialize(uint32_t audioDirectory, uint32_t dataDirectory, bool liveUpdate)
{
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    // A second start needs a CleanUp first, which sets this state; otherwise the old system's
    // handles would be overwritten.
    VEL_CHECK(mState.load() == AudioManagerState::Disabled, "mState == AudioManagerState::Disabled", nullptr);
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::Initialize");
    mAudioDirectory = audioDirectory;
    mDataDirectory = dataDirectory;
    if (ConfigOptions::DisableAudio)
    {
        SetState(AudioManagerState::Disabled);
        return;
    }
    VEL_LOG(kLogInfo, "AudioManager.Initialize");
    // FModStartup checks for this state, and LoadBank loads nothing while the state is Disabled.
    SetState(AudioManagerState::Initializing);
    ReserveStorage();
    sChannelPools.mChannels2D.Init();
    sChannelPools.mChannels3D.Init();
    LoadAudioData(mDataDirectory);
    mNextChannelId = 1;
    // Settled before FModStartup, which sizes the memory pool by it. A machine reporting 8 GiB
    // (8589934592 bytes) streams voice-over; one reporting 16 GiB does not, unless the option
    // forces it.
    if (ConfigOptions::ForceVoiceBankStreaming)
    {
        mStreamVoiceOver = true;
        VEL_LOG(kLogInfo, "Streaming VO because ForceVoiceBankStreaming");
    }
    else if (const uint64_t memory = GetPhysicalMemory(); memory < kVoiceInMemoryBytes)
    {
        mStreamVoiceOver = true;
        VEL_LOG(kLogInfo, "Streaming VO because RAM %llu < %llu", static_cast<unsigned long long>(memory),
                static_cast<unsigned long long>(kVoiceInMemoryBytes));
    }
    // An early failure leaves the system created; the failure without banks has already released
    // it and emptied the handle, which the HasStudioSystem test catches. The system goes before
    // the memory block because its own data may lie in that block.
    if (!FModStartup(liveUpdate))
    {
        // Nothing plays until the next start-up: release what this one made rather than dropping
        // the handles with the system and the memory block still alive.
        if (HasStudioSystem())
            mFmodStudioSystemPtr.release();
        mFmodStudioSystemPtr = Studio::System();
        mFmodCoreSystemPtr = System();
        if (mPoolMemPtr != nullptr)
        {
            TaggedFree(mPoolMemPtr, __FILE__, __LINE__, "vel::AudioManager::Initialize");
            mPoolMemPtr = nullptr;
        }
        VEL_LOG(kLogError, "Failed to initialize FMod");
    }
    LoadEventNames();
    ReadAudioPackageVersion(mDataDirectory, mAudioDirectory);
    VEL_LOG(kLogInfo, "AudioManager.Initialize complete");
}

bool AudioManager::FModStartup(bool liveUpdate)
{
    VEL_CHECK(mState.load() == AudioManagerState::Initializing, "mState == AudioManagerState::Initializing", nullptr);

    // Worked out in 64 bits because 2048 MiB already passes the int32_t range; the final size has
    // to stay below that for the cast further down.
    int64_t poolSize = int64_t{ConfigOptions::AudioMemoryPoolSize} * kMebibyte;
    if (poolSize != 0 && !mStreamVoiceOver)
    {
        // With voice-over in memory the pool grows by the voice share: 100 and 300 make 400 MiB,
        // 419430400 bytes. A base size of 0 stays 0 and adds no voice share.
        poolSize = int64_t{ConfigOptions::AudioMemoryPoolSize + ConfigOptions::AudioMemoryPoolWithVoiceSize} * kMebibyte;
        poolSize = (poolSize + kPoolAlignment - 1) / kPoolAlignment * kPoolAlignment;
    }
    // A size of 0 selects the allocator hooks below, so these options run without a fixed limit.
    if (ConfigOptions::LoadAllAudio || ConfigOptions::ProfileAudio || ConfigOptions::LoadAllVoice)
        poolSize = 0;
    sMemoryPoolSize = static_cast<int32_t>(poolSize);

    if (sMemoryPoolSize > 0)
    {
        VEL_CHECK(sMemoryPoolSize % kPoolAlignment == 0, "sMemoryPoolSize % 512 == 0", nullptr,
                  "Memory pool for FMOD must be a multiple of 512 bytes");
        mPoolMemPtr = TaggedAlloc(static_cast<size_t>(sMemoryPoolSize), __FILE__, __LINE__,
                                  "vel::AudioManager::FModStartup");
        // FMOD accepts its memory set-up only while no system exists, so this comes ahead of
        // System::create. From here on it allocates inside the block and fails once the block is
        // full.
        AudioEngine::Memory::Initialize(mPoolMemPtr, sMemoryPoolSize, nullptr, nullptr, nullptr, kAllMemoryTypes);
    }
    else
    {
        VEL_CHECK(mPoolMemPtr == nullptr, "mPoolMemPtr == nullptr", nullptr);
        AudioEngine::Memory::Initialize(nullptr, 0, &FmodMemAlloc, &FmodMemResize, &FmodMemFree, kAllMemoryTypes);
    }

    // Installed before the system exists so that messages from its creation reach the callback
    // too.
    VEL_AUDIO_CHECK(AudioEngine::Debug::Initialize(kDebugLevelWarning, DebugMode::Callback, &FmodDebugCallback),
                    "Failed to initialize the Fmod debugging library!");
    if (!VEL_AUDIO_CHECK(Studio::System::create(&mFmodStudioSystemPtr, kAudioHeaderVersion), "FMod System create"))
        return false;
    if (!VEL_AUDIO_CHECK(mFmodStudioSystemPtr.getCoreSystem(&mFmodCoreSystemPtr), "FMod getCoreSystem"))
        return false;
    VEL_CHECK(mFmodCoreSystemPtr.isValid(), "mFmodCoreSystemPtr != nullptr", nullptr,
              "Fmod System is not initialized properly");

    mFmodCoreSystemPtr.setStreamBufferSize(static_cast<uint32_t>(ConfigOptions::AudioStreamBufferSize),
                                           kTimeUnitRawBytes);
    AdvancedSettings advanced;
    advanced.mVirtualVolume = kVirtualVolume;
    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.setAdvancedSettings(&advanced), "Error setting advanced settings");

    uint32_t version = 0;
    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.getVersion(&version), "FMod System getVersion");
    // The loaded library may not be older than the headers this code was built with.
    if (version < kAudioHeaderVersion)
    {
        VEL_LOG(kLogError, "Invalid Fmod version number");
        VEL_ASSERT_FAIL_MSG("Invalid Fmod version number");
        return false;
    }

    // The sample rate found here is handed back unchanged below, so that just the speaker mode
    // changes. FMOD takes the output format and the number of software channels only before
    // initialize.
    int32_t rate = 0;
    SpeakerMode speakerMode = SpeakerMode::Default;
    int32_t rawSpeakers = 0;
    int32_t softwareChannels = 0;
    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.getSoftwareFormat(&rate, &speakerMode, &rawSpeakers), "getSoftwareFormat 1");
    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.getSoftwareChannels(&softwareChannels), "getSoftwareChannels");
    VEL_LOG(kLogInfo, "FMOD Default Rate %d Mode %d Speakers %d Software Channels: %d", rate,
            static_cast<int32_t>(speakerMode), rawSpeakers, softwareChannels);
    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.setSoftwareFormat(rate, ConfigOptions::MonoSound ? SpeakerMode::Mono
                                                                                       : SpeakerMode::Stereo,
                                                         0),
                    "setSoftwareFormat");
    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.getSoftwareFormat(&rate, &speakerMode, &rawSpeakers), "getSoftwareFormat 2");
    // This limits the voices that are really mixed; AudioMaxVirtualVoices, passed to initialize,
    // limits the ones that are tracked. Voices above the audible limit go on silently.
    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.setSoftwareChannels(ConfigOptions::AudioMaxAudibleVoices),
                    "setSoftwareChannels");
    VEL_LOG(kLogInfo, "FMOD changed to Rate: %d Mode: %d Speakers: %d Software Channels: %d", rate,
            static_cast<int32_t>(speakerMode), rawSpeakers, ConfigOptions::AudioMaxAudibleVoices);

    StudioAdvancedSettings studioAdvanced;
    studioAdvanced.mCommandQueueSize =
        static_cast<uint32_t>(ConfigOptions::AudioMaxVirtualVoices) * kCommandQueueBytesPerVoice;
    VEL_AUDIO_CHECK(mFmodStudioSystemPtr.setAdvancedSettings(&studioAdvanced), "FMODStudio Advanced Settings");

    // Deferred callbacks hold timeline callbacks back until the main update. Among the core flags,
    // kInitVol0BecomesVirtual is what gives kVirtualVolume its effect: a voice quieter than 0.001
    // goes virtual and is no longer mixed.
    uint32_t studioFlags = kStudioInitDeferredCallbacks;
    uint32_t coreFlags = kInitVol0BecomesVirtual | kInitChannelDistanceFilter | kInitChannelLowpass;
    if (liveUpdate)
    {
        studioFlags |= kStudioInitLiveUpdate;
        coreFlags |= kInitProfileEnable;
    }
    // Without the background thread FMOD Studio processes its commands inside the caller's update.
    if (!ConfigOptions::BackgroundAudioThread)
        studioFlags |= kStudioInitSynchronousUpdate;

    uint32_t callbackMask = kSystemCallbackMemoryAllocationFailed | kSystemCallbackError;
    if (ConfigOptions::EnableAudioDeviceChangeCallBack)
        callbackMask |= kSystemCallbackDeviceListChanged;
    mFmodCoreSystemPtr.setCallback(&FmodSystemCallback, callbackMask);

    const Result initialized = mFmodStudioSystemPtr.initialize(ConfigOptions::AudioMaxVirtualVoices, studioFlags,
                                                               coreFlags);
    if (initialized != kOk)
    {
        VEL_LOG(kLogError, "FMOD failed to initialize: %s", ErrorString(initialized));
        // The null output lets FMOD initialize without a sound device. The start still counts as
        // failed: the state is Disabled and Initialize releases the system.
        mFmodCoreSystemPtr.setOutput(Output::Null);
        mFmodStudioSystemPtr.initialize(ConfigOptions::AudioMaxVirtualVoices, studioFlags, coreFlags);
        SetState(AudioManagerState::Disabled);
        return false;
    }

    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.getSoftwareFormat(&rate, &speakerMode, &rawSpeakers), "getSoftwareFormat 3");
    VEL_LOG(kLogInfo, "FMOD post init Rate %d Mode %d Speakers %d", rate, static_cast<int32_t>(speakerMode),
            rawSpeakers);
    VEL_LOG(kLogInfo, "FMOD driver: %s", GetDriverName(kCurrentDriver).c_str());

    LoadStartupBanks();
    if (mLoadedBanks.empty())
    {
        // The handle is emptied right after the release so that HasStudioSystem turns false and
        // Initialize does not release the system again.
        mFmodStudioSystemPtr.release();
        mFmodStudioSystemPtr = Studio::System();
        mFmodCoreSystemPtr.release();
        mFmodCoreSystemPtr = System();
        VEL_LOG(kLogInfo, "No audio banks loaded, disabling sound");
        SetState(AudioManagerState::Disabled);
        return false;
    }

    LoadCategories();
    // A Doppler scale of 0 keeps movement from changing the pitch; distances and rolloff stay at a
    // factor of 1.
    VEL_AUDIO_CHECK(mFmodCoreSystemPtr.set3DSettings(0.0f, 1.0f, 1.0f), "Error setting 3d Settings");
    StartMixingControl();
    ApplyVolumes();
    VEL_LOG(kLogInfo, "AudioManager.FModStartup complete");
    return true;
}

void AudioManager::StaticUpdate(float dt)
{
    // Start-up, a bank load or a suspension on another thread: this step leaves the manager alone.
    // Held to the step's end, so the state it acts on is the state it found.
    std::unique_lock<std::recursive_mutex> lock(sAudioStartupMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    VEL_AUDIO_ZONE(zone, "vel::AudioManager::StaticUpdate");
    // Handled ahead of the countdown, since Restart sets both at once: the old system is gone
    // before the delay starts to run.
    if (mDisposeRequested)
    {
        VEL_LOG(kLogInfo, "Disposing AudioManager");
        // Copied before CleanUp empties the list; LoadStartupBanks loads these banks again by
        // name.
        mRememberedBanks = mLoadedBanks;
        CleanUp();
        mDisposeRequested = false;
        return;
    }
    if (mStartDelay > 0.0f)
    {
        // The 3 seconds are step times added up: at 0.016 per step the new start-up runs in the
        // 188th step after the clean-up. A step that finds the lock taken does not count.
        mStartDelay -= dt;
        if (mStartDelay <= 0.0f)
        {
            VEL_LOG(kLogInfo, "Initializing AudioManager");
            mStartDelay = 0.0f;
            Initialize(mAudioDirectory, mDataDirectory, ConfigOptions::ProfileAudio);
            mRestarted = true;
        }
        return;
    }
    switch (mState.load())
    {
    // Updates already run while sample data is loading; in Disabled, Initializing and
    // UpdatesSuspended the step does nothing.
    case AudioManagerState::Loading:
        CheckSampleData();
        Update(dt);
        break;
    case AudioManagerState::Ready:
        Update(dt);
        break;
    default:
        break;
    }
}

void AudioManager::Restart()
{
    // The hot-reload watcher asks from its own thread.
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    // With no running manager there is nothing to dispose of, and a restart already between
    // clean-up and start-up is not delayed further.
    if (mState.load() == AudioManagerState::Disabled)
        return;
    mDisposeRequested = true;
    mStartDelay = kRestartDelaySeconds;
}

bool AudioManager::IsRestartPending()
{
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    return mDisposeRequested || mStartDelay > 0.0f;
}

void AudioManager::SetUpdatesSuspended(bool suspended)
{
    // Taken as a step takes it: the step in progress ends before the suspension begins, and no
    // step looks at the state between this look and this change.
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    const AudioManagerState state = mState.load();
    if (state == AudioManagerState::Disabled)
        return;
    // Suspensions do not nest: a second one is ignored, so that it cannot store UpdatesSuspended
    // as the state to return to, and one resume ends them all.
    if (suspended && state != AudioManagerState::UpdatesSuspended)
    {
        mResumeState = state;
        mState.exchange(AudioManagerState::UpdatesSuspended);
    }
    else if (!suspended && state == AudioManagerState::UpdatesSuspended)
    {
        mState.exchange(mResumeState);
    }
}

// Suppose Ready is suspended and a bank load asks for Loading: mResumeState becomes Loading, and
// the resume continues there, so CheckSampleData looks at the new bank. Disabled goes through at
// once, even during a suspension.
void AudioManager::SetState(AudioManagerState state)
{
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    // A bank loaded or checked during a map load must not let the step run beside it.
    if (mState.load() == AudioManagerState::UpdatesSuspended && state != AudioManagerState::Disabled)
        mResumeState = state;
    else
        mState.exchange(state);
}

// Takes the manager apart from the outside in: channels, event instances, banks, loose voice
// sounds, the systems and last the memory block they may lie in. The order matters because the
// earlier stages still need the later ones. Handles and tables are emptied on the way, so that
// Initialize can follow.
void AudioManager::CleanUp()
{
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    // Set first: from here on LoadBank and GetDriverName turn callers away.
    SetState(AudioManagerState::Disabled);

    for (AudioChannel* channel : mChannels)
    {
        channel->Stop(true);
        channel->Release();
    }
    mChannels.clear();
    mMixingChannel = nullptr;
    mMixingInstance = Studio::EventInstance();
    mCategories.clear();
    mMixingParameters.clear();
    // Ids start from 1 again at the next start-up: nothing keyed by an old id may outlive its channel.
    mVolumeTargets.clear();
    mValueTargets.clear();
    mSetParameters.clear();
    mSoloChannelId = 0;
    // The callbacks of an earlier start must not reach objects that start-up freed.
    mFinishedCallbacks.Clear();

    AudioData::Clear();

    if (mDefaultVODesc.isValid())
        mDefaultVODesc.releaseAllInstances();
    mDefaultVODesc = Studio::EventDescription();
    for (const Studio::EventDescription& description : mVoiceOverDescriptions)
        description.releaseAllInstances();
    mVoiceOverDescriptions.clear();
    mCueOverrides.clear();
    mEventNames.clear();

    for (const LoadedBank& bank : mLoadedBanks)
        bank.mBank.unload();
    mLoadedBanks.clear();
    mLoadedBanks.shrink_to_fit();
    // Every instance went with its bank: their records, and the loose sounds they hold, go too.
    SweepVOUserData();
    mVOUserData.clear();

    for (auto& [name, bank] : mVoiceBanks)
    {
        // These sounds belong to the manager, so it releases them itself, while the system that
        // made them is still there.
        if (bank.mSound.isValid())
            bank.mSound.release();
    }
    mVoiceBanks.clear();

    if (HasStudioSystem())
    {
        // Callbacks are switched off first so that none arrives while the system is being
        // released.
        mFmodStudioSystemPtr.setCallback(nullptr, 0);
        mFmodStudioSystemPtr.release();
        mFmodStudioSystemPtr = Studio::System();
    }
    if (mFmodCoreSystemPtr != System())
    {
        mFmodCoreSystemPtr.release();
        mFmodCoreSystemPtr = System();
    }

    mAmbienceDistances.clear();
    CleanUpSpeech();

    if (mPoolMemPtr != nullptr)
    {
        // Freed last, since the releases above may still touch FMOD data inside the block.
        TaggedFree(mPoolMemPtr, __FILE__, __LINE__, "vel::AudioManager::CleanUp");
        mPoolMemPtr = nullptr;
    }
}

void AudioManager::Shutdown()
{
    // CleanUp alone keeps the pools, the callback ring and reserved table space for the next
    // start-up. Shutdown gives these up too, and only after CleanUp has released the channels that
    // lie in the pools.
    CleanUp();
    ImSoundBrowser::CloseChannel();
    mFinishedCallbacks.Release();
    sChannelPools.mChannels2D.CleanUp();
    sChannelPools.mChannels3D.CleanUp();
    mProgrammerVODescs.clear();
    mProgrammerVODescs.rehash(0);
    mVoiceOverDescriptions.shrink_to_fit();
}

bool AudioManager::IsReady()
{
    return mState.load() == AudioManagerState::Ready;
}

bool AudioManager::IsRunning()
{
    const AudioManagerState state = mState.load();
    return state == AudioManagerState::Loading || state == AudioManagerState::Ready;
}

const char* AudioManager::GetStateName(AudioManagerState state)
{
    switch (state)
    {
    case AudioManagerState::Disabled:
        return "Disabled";
    case AudioManagerState::Initializing:
        return "Initializing";
    case AudioManagerState::Loading:
        return "Loading";
    case AudioManagerState::Ready:
        return "Ready";
    case AudioManagerState::UpdatesSuspended:
        return "UpdatesSuspended";
    }
    return "Unknown";
}

void AudioManager::ReloadAudioData()
{
    LoadAudioData(mDataDirectory);
}

void AudioManager::LoadAudioData(uint32_t dataDirectory)
{
    AudioData::Load(dataDirectory, "Game/Audio.sjson");
}

std::string AudioManager::GetDriverName(int32_t driver)
{
    if (mState.load() == AudioManagerState::Disabled)
        return "Audio Disabled";
    // driver is a local copy that getDriver overwrites. If the call writes nothing it stays at -3,
    // and the test below answers "Unknown".
    if (driver == kCurrentDriver)
        mFmodCoreSystemPtr.getDriver(&driver);
    if (driver < 0)
        return "Unknown";
    char name[kDriverNameLength] = {};
    mFmodCoreSystemPtr.getDriverInfo(driver, name, kDriverNameLength, nullptr, nullptr, nullptr, nullptr);
    return name;
}

bool AudioManager::CheckResult(int32_t result, const char* context, const char* file, int32_t line)
{
    // A stolen channel or a dead handle is ordinary once a sound has ended or lost its voice to
    // another, so both pass as success. A caller that needs a live handle has to test for it
    // separately.
    if (result == kOk || result == kErrChannelStolen || result == kErrInvalidHandle)
        return true;
    const auto at = static_cast<uint32_t>(line);
    Log::Write(kLogError, file, at, "Error: %s: FMOD error %d - %s", context, result, ErrorString(result));
    VEL_REPORT_AT(file, at, "false", nullptr, "Error: %s: FMOD error %d - %s", context, result, ErrorString(result));
    return false;
}

Result AudioManager::FmodDebugCallback(uint32_t flags, const char* file, int32_t line, const char* function,
                                       const char* message)
{
    const char* where = function != nullptr ? function : "";
    const char* text = message != nullptr ? message : "";
    if (flags == kDebugLevelWarning || flags == kDebugLevelLog)
    {
        VEL_LOG(kLogInfo, "[FMOD][%s] %s", where, text);
    }
    else if (flags == kDebugLevelError && std::strstr(text, "Device was unplugged") == nullptr)
    {
        // Disabled while the report is up; then the state this callback found, so that an error on
        // the loading thread cannot mark an unfinished start-up ready for the main thread's update.
        // The state changes only under the start-up lock; a layer thread that cannot have it now
        // (a step or a load holds it) reports without the change rather than wait for it.
        std::unique_lock<std::recursive_mutex> lock(sAudioStartupMutex, std::try_to_lock);
        // The lock is recursive, so an error raised on a thread that is inside Initialize still
        // gets it: found is then Initializing and is put back after the report. Without the lock,
        // found is a placeholder and is not written back.
        const AudioManagerState found =
            lock.owns_lock() ? mState.exchange(AudioManagerState::Disabled) : AudioManagerState::Disabled;
        VEL_LOG(kLogError, "[FMOD][%s] %s", where, text);
        VEL_REPORT("false", nullptr, "[FMOD][%s] %s", where, text);
        if (lock.owns_lock())
            mState.exchange(found);
    }
    return kOk;
}

Result AudioManager::FmodSystemCallback(System system, uint32_t type, void* commandData1, void* commandData2)
{
    if (type == kSystemCallbackDeviceListChanged)
    {
        int32_t driver = -1;
        char name[kDriverNameLength] = {};
        system.getDriver(&driver);
        system.getDriverInfo(driver, name, kDriverNameLength, nullptr, nullptr, nullptr, nullptr);
        VEL_LOG(kLogInfo, "Name of the current selected Driver : %s, currentDriverId : %d", name, driver);
    }
    else if (type == kSystemCallbackMemoryAllocationFailed)
    {
        if (sAllocationFailureLogged.load())
            return kOk;
        // Groups the live channels by cue name; the front entry is taken as the cue with the most
        // of them, and with no channels the empty name stands in.
        const auto ranking = RankWorstOffenders(Span<AudioChannel* const>(mChannels.data(), mChannels.size()),
                                                [](const AudioChannel* channel) { return channel->mCue.mName; });
        const HashGuid most = ranking.empty() ? SoundCue::kEmptyCueName : ranking.front().mKey;
        int32_t current = 0;
        AudioEngine::Memory::GetStats(&current, nullptr, false);
        const char* source = commandData1 != nullptr ? static_cast<const char*>(commandData1) : "";
        // FMOD passes the byte count as the pointer's own value, so the pointer is converted and
        // not read through.
        const auto bytes = static_cast<int32_t>(reinterpret_cast<intptr_t>(commandData2));
        const int32_t usedMb = static_cast<int32_t>(current / kMebibyte);
        const int32_t poolMb = static_cast<int32_t>(sMemoryPoolSize / kMebibyte);
        VEL_LOG(kLogError,
                "FMOD Memory Allocation Failed at %s for %d bytes.\r\n\t       Most sounds: %s\r\n\t Memory used: %d Mb (%d Mb)",
                source, bytes, most.c_str(), usedMb, poolMb);
        VEL_REPORT("alreadyLogged", nullptr,
                   "FMOD Memory Allocation Failed at %s for %d bytes.\r\n\t       Most sounds: %s\r\n\t Memory used: %d Mb (%d Mb)",
                   source, bytes, most.c_str(), usedMb, poolMb);
        sAllocationFailureLogged.store(true);
    }
    else if (type == kSystemCallbackError)
    {
        if (!TakeErrorReport() || commandData1 == nullptr)
            return kOk;
        const auto* info = static_cast<const ErrorCallbackInfo*>(commandData1);
        if (!IsLoggedSystemError(info->mResult))
            return kOk;
        VEL_LOG(kLogError, "FMOD System Error: %d (%s)", info->mResult, ErrorString(info->mResult));
        VEL_LOG(kLogError, "%s( %s ) (type=%d)", info->mFunctionName, info->mFunctionParams,
                static_cast<int32_t>(info->mInstanceType));
    }
    return kOk;
}

void* AudioManager::FmodMemAlloc(uint32_t size, uint32_t type, const char* source)
{
    // The three hooks have to stay on the same tagged allocator, because a block from this one may
    // be resized or freed by the other two.
    return TaggedAlloc(size, __FILE__, __LINE__, source);
}

void* AudioManager::FmodMemResize(void* block, uint32_t size, uint32_t type, const char* source)
{
    return TaggedRealloc(block, size, __FILE__, __LINE__, nullptr);
}

void AudioManager::FmodMemFree(void* block, uint32_t type, const char* source)
{
    TaggedFree(block, __FILE__, __LINE__, source);
}

void AudioManager::ReserveStorage()
{
    // Clamped because a negative option cast to size_t would become a huge number and reserve
    // would throw.
    mChannels.reserve(static_cast<size_t>(std::max(ConfigOptions::AudioMaxVirtualVoices, 0)));
    mLoadedBanks.reserve(kLoadedBankReserve);
    mFinishedCallbacks.Reserve();
    mProgrammerVODescs.reserve(kVoiceDescriptionReserve);
    mVoiceOverDescriptions.reserve(kVoiceDescriptionReserve);
    mVolumeTargets.reserve(kFadeReserve);
    mValueTargets.reserve(kFadeReserve);
    mVoiceBanks.reserve(kVoiceBankReserve);
}

uint64_t AudioManager::GetPhysicalMemory()
{
    // Asked once and kept; 0 counts as not asked, so SetPhysicalMemory(0) makes the next call ask
    // again. A value set before Initialize is the one that decides on voice streaming.
    if (sPhysicalMemory == 0)
        sPhysicalMemory = SystemInfo::GetTotalPhysicalMemory();
    return sPhysicalMemory;
}

void AudioManager::SetPhysicalMemory(uint64_t bytes)
{
    sPhysicalMemory = bytes;
}

bool AudioManager::HasStudioSystem()
{
    // Tells that a handle is held, not that the system is initialized: it is true from create
    // until the handle is emptied.
    return mFmodStudioSystemPtr != Studio::System();
}

// --- Channel pools ---

AudioChannel2D* AudioManager::AllocateChannel2D()
{
    return sChannelPools.mChannels2D.Allocate();
}

AudioChannel3D* AudioManager::AllocateChannel3D()
{
    return sChannelPools.mChannels3D.Allocate();
}

void AudioManager::FreeChannel2D(AudioChannel2D* channel)
{
    sChannelPools.mChannels2D.Free(channel);
}

void AudioManager::FreeChannel3D(AudioChannel3D* channel)
{
    sChannelPools.mChannels3D.Free(channel);
}

const char* AudioManager::DescribeChannel2D(const AudioChannel2D* channel)
{
    return channel->mCue.mName.c_str();
}

const char* AudioManager::DescribeChannel3D(const AudioChannel3D* channel)
{
    return channel->mCue.mName.c_str();
}

uint32_t AudioManager::GetChannels2DInUse()
{
    return sChannelPools.mChannels2D.GetNumUsed();
}

uint32_t AudioManager::GetChannels3DInUse()
{
    return sChannelPools.mChannels3D.GetNumUsed();
}

// --- Banks ---

void AudioManager::LoadBank(std::string_view name, PackageGroup group)
{
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    const std::string bankName(name);
    if (mState.load() == AudioManagerState::Disabled)
    {
        VEL_LOG(kLogInfo, "Audio output is disabled. Skipping bank: %s", bankName.c_str());
        return;
    }
    // An early start-up failure leaves Initializing without a system to load into.
    if (!HasStudioSystem())
        return;
    // Loads are not counted: a second load of a name does nothing, and a single UnloadBank drops
    // the bank however often it was asked for.
    if (std::any_of(mLoadedBanks.begin(), mLoadedBanks.end(),
                    [&bankName](const LoadedBank& bank) { return bank.mName == bankName; }))
    {
        VEL_LOG(kLogInfo, "Already loaded %s", bankName.c_str());
        return;
    }
    const std::string fileName = bankName + ".bank";
    if (!PlatformFile::FileExists(mAudioDirectory, fileName))
    {
        VEL_LOG(kLogInfo, "Bank file does not exist %s", fileName.c_str());
        return;
    }
    VEL_LOG(kLogInfo, "Loading bank: %s", bankName.c_str());
    const std::string path = FileSystem::JoinPath(FileSystem::GetResourceDirectory(mAudioDirectory), fileName);
    Studio::Bank bank;
    // Flags of 0 make this call wait until the bank's metadata is in; the sample data is left to
    // CheckSampleData.
    const Result result = mFmodStudioSystemPtr.loadBankFile(path.c_str(), 0, &bank);
    if (result == kOk)
    {
        // Recorded only on success. Going back to Loading also ends a Ready state, until
        // CheckSampleData has seen the new bank.
        mLoadedBanks.push_back(LoadedBank{bank, bankName, group});
        SetState(AudioManagerState::Loading);
    }
    else if (result == kErrFileNotFound)
    {
        // A bank that FMOD cannot find and that has "Test" in its name, such as "TestRoom", is
        // replaced by "_DEV". That name does not contain "Test", so the call cannot repeat itself
        // again.
        if (bankName.find("Test") != std::string::npos)
            LoadBank(kDevBankName, PackageGroup::Map);
    }
    else if (result == kErrEventAlreadyLoaded)
    {
        VEL_LOG(kLogInfo, "Already loaded %s", bankName.c_str());
    }
    else
    {
        VEL_LOG(kLogError, "Error loading: %s - %s", bankName.c_str(), ErrorString(result));
    }
}

void AudioManager::UnloadBank(std::string_view name)
{
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    auto found = std::find_if(mLoadedBanks.begin(), mLoadedBanks.end(),
                              [name](const LoadedBank& bank) { return bank.mName == name; });
    if (found == mLoadedBanks.end())
    {
        // Counterpart of the replacement in LoadBank: unloading "TestRoom" unloads "_DEV" instead.
        // Under LoadAllAudio "_DEV" is loaded as a Base bank and stays.
        if (ConfigOptions::LoadAllAudio || name.find("Test") == std::string_view::npos)
            return;
        found = std::find_if(mLoadedBanks.begin(), mLoadedBanks.end(),
                             [](const LoadedBank& bank) { return bank.mName == kDevBankName; });
        if (found == mLoadedBanks.end())
            return;
    }
    VEL_CHECK(found->mGroup != PackageGroup::Base, "it->mGroup != PackageGroup::Base", nullptr);
    found->mBank.unload();
    mLoadedBanks.erase(found);
}

void AudioManager::CheckSampleData()
{
    std::lock_guard<std::recursive_mutex> lock(sAudioStartupMutex);
    size_t count = 0;
    for (const LoadedBank& bank : mLoadedBanks)
    {
        // An empty or invalid handle keeps this value, so its bank is not counted and the state
        // cannot reach Ready.
        LoadingState state = LoadingState::Unloaded;
        if (bank.mBank != Studio::Bank() && bank.mBank.isValid())
            VEL_AUDIO_CHECK(bank.mBank.getLoadingState(&state), "Get loading state");
        if (state != LoadingState::Loaded)
            continue;
        LoadingState samples = LoadingState::Unloaded;
        VEL_AUDIO_CHECK(bank.mBank.getSampleLoadingState(&samples), "Get sample loading state");
        // Sample loading is started here when a bank has none yet; the state is asked again so
        // that the bank can count in the same step.
        if (samples == LoadingState::Unloaded)
        {
            VEL_AUDIO_CHECK(bank.mBank.loadSampleData(), "Error loading sample data");
            VEL_AUDIO_CHECK(bank.mBank.getSampleLoadingState(&samples), "Get sample loading state");
        }
        // Loading is enough: Ready means that the samples of all banks are at least on their way,
        // not that they have arrived.
        if (samples == LoadingState::Loaded || samples == LoadingState::Loading)
            ++count;
    }
    // With three banks of which one is still reading its metadata, the count is 2 and the state
    // stays Loading until a later step. An empty list does not make the state Ready.
    if (!mLoadedBanks.empty() && count == mLoadedBanks.size())
        SetState(AudioManagerState::Ready);
}

bool AudioManager::IsLoaded()
{
    return mState.load() == AudioManagerState::Ready;
}

void AudioManager::LoadStartupBanks()
{
    // Empty on a first start. After a restart it brings back the banks of the last run, with their
    // groups; names that the lists below repeat are skipped by LoadBank.
    const std::vector<LoadedBank> remembered = mRememberedBanks;
    for (const LoadedBank& bank : remembered)
        LoadBank(bank.mName, bank.mGroup);
    // The strings bank holds the table from event paths to GUIDs; without it FMOD cannot look up
    // an event by its path.
    for (const char* name : {"MasterBank", "MasterBank.strings", "Ambience", "Music"})
        LoadBank(name, PackageGroup::Base);
    if (ConfigOptions::LoadAllAudio)
        LoadBank(kDevBankName, PackageGroup::Base);
    LoadVoiceActors();
}

}  // namespace vel
