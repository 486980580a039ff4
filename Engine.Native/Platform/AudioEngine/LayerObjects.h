#pragma once
// The records behind the handles, private to the layer. A system owns everything made through it:
// banks (which own their event descriptions and the sounds of their samples), buses, instances
// (which own their channel group and panner), sounds and the queue of pending callbacks. All of it
// is read and written under the layer's lock only. Sample data are shared (SampleRef), so that a
// line keeps playing after its sound is released.
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/AudioEngine/AudioStudio.h"
#include "Platform/AudioEngine/BankContent.h"
#include "Platform/AudioEngine/BankReader.h"
#include "Platform/AudioEngine/LayerState.h"
#include "Platform/AudioEngine/OutputSdl.h"

#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel
{
class IStream;
}

namespace vel::AudioEngine::Layer
{

struct BankState;
struct InstanceState;
class VoiceDecoder;

struct GuidHash
{
    size_t operator()(const Guid& id) const
    {
        uint64_t halves[2];
        static_assert(sizeof(halves) == sizeof(Guid));
        memcpy(halves, &id, sizeof(halves));
        return static_cast<size_t>(halves[0] * 0x9E3779B97F4A7C15ull ^ halves[1]);
    }
};

// Hands sample frames the memory of AllocateFrames; throws std::bad_alloc when there is none.
template <typename T>
struct FrameAllocator
{
    using value_type = T;
    FrameAllocator() = default;
    template <typename U>
    FrameAllocator(const FrameAllocator<U>&)
    {
    }
    T* allocate(size_t count)
    {
        void* block = count <= SIZE_MAX / sizeof(T) ? AllocateFrames(count * sizeof(T)) : nullptr;
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { FreeFrames(block); }
    bool operator==(const FrameAllocator&) const { return true; }
};

// A sample's frames: PCM16 held in memory, Vorbis-coded bytes held in memory, or a stretch of a
// streamed file (SampleReader.h for the last two), counted by Memory::GetStats while they live.
struct SampleBuffer
{
    explicit SampleBuffer(BankSample&& sample);
    ~SampleBuffer();
    SampleBuffer(const SampleBuffer&) = delete;
    SampleBuffer& operator=(const SampleBuffer&) = delete;

    // Whether mPcm holds every frame; otherwise a playing voice decodes them as it goes.
    bool IsHeld() const { return mCoded.empty() && mPath.empty(); }

    std::string mName;
    uint32_t mCodec = BankFormat::kCodecPcm16;
    uint32_t mRate = kMixRate;
    uint32_t mChannels = 1;
    uint32_t mFrames = 0;
    std::vector<int16_t, FrameAllocator<int16_t>> mPcm;
    std::vector<uint8_t, FrameAllocator<uint8_t>> mCoded;
    std::string mPath;  // a streamed file, its data at mOffset, mSize bytes
    uint64_t mOffset = 0;
    uint64_t mSize = 0;
    int64_t mCountedBytes = 0;
};

using SampleRef = std::shared_ptr<const SampleBuffer>;

// What a sample (its PCM frames or its coded bytes, and its record) takes in memory.
int64_t HeldBytes(const BankSample& sample);

// The frames of `sample` (or its coded bytes) in a buffer of their own; null (the failure queued on `system` for its
// next update, as FitsInPool does) when the memory for them cannot be had.
SampleRef MakeSampleBuffer(SystemState& system, BankSample&& sample);

// Bytes Memory::GetStats counts for as long as the record holding them lives.
struct CountedBytes
{
    CountedBytes() = default;
    ~CountedBytes() { AddLiveBytes(-mBytes); }
    CountedBytes(const CountedBytes&) = delete;
    CountedBytes& operator=(const CountedBytes&) = delete;
    void Add(int64_t bytes)
    {
        AddLiveBytes(bytes);
        mBytes += bytes;
    }

    int64_t mBytes = 0;
};

struct SoundState
{
    CountedBytes mCounted;  // the record itself
    SystemState* mSystem = nullptr;
    Sound mHandle;
    std::string mName;
    std::vector<SampleRef> mSubSounds;  // the lines of a voice bank
    SampleRef mWhole;                   // a WAV file, or the bank sample a sound-played callback names
    BankState* mBank = nullptr;         // set for the sounds of sound-played callbacks
    void* mUserData = nullptr;
    // A stream opens at the next update (Loading until then, Error when it does not decode) and
    // has one play position: the voice that plays one of its lines now.
    bool mStream = false;
    std::string mPath;
    OpenState mOpenState = OpenState::Ready;
    Studio::EventInstance mStreamUser;
    uint32_t mStreamVoice = 0;
};

// Reads a voice bank or a WAV file into `sound`, told apart by their first bytes; with `keepCoded`
// Vorbis lines stay coded in memory and decode as they play.
Result ReadSoundFile(IStream& file, SoundState& sound, bool keepCoded, std::string& problem);
// Streams waiting for an update: opened (their lines left in the file, the first block decoded), or
// marked Error with a warning.
void OpenRequestedStreams(SystemState& system);

// Bus-effect cutoffs at or above this are no filter.
constexpr float kNoLowPass = 20000.0f;

struct BusState
{
    Studio::Bus mHandle;
    Guid mId;
    Guid mParent;
    float mBankVolume = 1.0f;
    float mUserVolume = 1.0f;
    std::vector<BankState*> mDefiners;  // the loaded banks that define it, in load order
    // The bus effects of playing events, gathered for each mix block.
    float mEffectVolume = 1.0f;
    float mEffectPitch = 1.0f;
    float mEffectCutoff = kNoLowPass;
};

// The mix of a bus chain, from a bus up to the master.
struct ChainMix
{
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    float mCutoff = kNoLowPass;
};

struct EventState
{
    Studio::EventDescription mHandle;
    BankState* mBank = nullptr;
    const BankEvent* mDef = nullptr;
};

struct BankState
{
    SystemState* mSystem = nullptr;
    Studio::Bank mHandle;
    std::string mPath;
    BankContent mContent;
    BankSampleLayout mLayout;
    LoadingState mSampleState = LoadingState::Unloaded;
    int64_t mCountedBytes = 0;  // its metadata, as Memory::GetStats counts it
    std::vector<SampleRef> mSamples;
    std::vector<std::unique_ptr<EventState>> mEvents;
    std::unordered_map<Guid, EventState*, GuidHash> mEventsById;
    std::vector<std::unique_ptr<SoundState>> mSampleSounds;  // per sample, made on first use
    // A strings bank's path table: lower-case path to entry, and GUID to entry.
    std::unordered_map<std::string, uint32_t> mPathEntries;
    std::unordered_map<Guid, uint32_t, GuidHash> mIdEntries;
};

struct DspState
{
    DspState() { mParameters[kPanDsp3DPanBlend] = 1.0f; }

    DSP mHandle;
    float mParameters[kPanDspParameterCount] = {};
};

// The master group (mInstance null) or an event's group with its panner.
struct GroupState
{
    ChannelGroup mHandle;
    SystemState* mSystem = nullptr;
    InstanceState* mInstance = nullptr;
    std::unique_ptr<DspState> mPan;
};

struct VoiceState
{
    bool mActive = false;    // the timeline is inside the instrument and its condition holds
    bool mDone = false;      // an instrument of length 0 has played out its sound
    bool mAwaiting = false;  // a programmer instrument waits for its sound
    bool mCreated = false;   // its create callback ran; the destroy callback is owed
    uint32_t mRequest = 0;
    SampleRef mSample;
    std::shared_ptr<VoiceDecoder> mDecoder;  // for a sample whose frames are not held
    double mCursor = 0.0;  // sample frames
    Sound mGivenSound;
    int32_t mGivenIndex = -1;
};

// How an instance mixes for one block.
struct InstanceMix
{
    float mGain = 1.0f;     // instance, event and bus-chain volume
    float mLeft = 1.0f;     // the left and right speakers' share (distance and panning)
    float mRight = 1.0f;
    double mSpeed = 1.0;    // timeline frames per output frame
    float mLowPass = 1.0f;  // one-pole coefficient; 1 leaves the signal as it is
};

struct InstanceState
{
    SystemState* mSystem = nullptr;
    EventState* mEvent = nullptr;
    Studio::EventInstance mHandle;
    PlaybackState mState = PlaybackState::Stopped;
    bool mStartPending = false;
    bool mStopPending = false;
    bool mReleased = false;
    bool mPaused = false;
    double mPosition = 0.0;  // timeline frames
    std::vector<uint8_t> mSustainArmed;
    float mVolume = 1.0f;
    float mPitch = 1.0f;
    std::vector<float> mTargets;  // parameter values set
    std::vector<float> mValues;   // where their seek has got to
    uint32_t mFadeTotal = 0;      // frames
    uint32_t mFadeLeft = 0;
    Studio::EventCallback mCallback = nullptr;
    uint32_t mMask = 0;
    void* mUserData = nullptr;
    Attributes3D mAttributes;
    bool mVirtual = false;  // running but not mixed (too quiet, or beyond the software channels)
    float mAudibility = 1.0f;  // volumes x attenuation x bus chain, as the last mix block found it
    InstanceMix mBlockMix;     // how the current mix block mixes it
    int64_t mCountedBytes = 0;  // as Memory::GetStats counts it
    std::vector<VoiceState> mVoices;
    float mFilter[2] = {};
    std::unique_ptr<GroupState> mGroup;
};

struct PendingCallback
{
    Studio::EventInstance mInstance;
    uint32_t mType = 0;
    std::string mMarker;
    int32_t mPosition = 0;
    Sound mSound;
    int32_t mSubsoundIndex = -1;
    uint32_t mVoice = 0;
    uint32_t mRequest = 0;
};

// An allocation over the memory pool, waiting for the next update to report it.
struct AllocationFailure
{
    std::string mSource;
    int32_t mBytes = 0;
};

struct SystemState
{
    Studio::System mStudioHandle;
    System mCoreHandle;
    GroupState mMaster;
    bool mInitialized = false;
    bool mDelivering = false;
    bool mMasterPaused = false;
    uint32_t mInitFlags = 0;  // the core flags of Studio::System::initialize
    Output mOutput = Output::Auto;
    Output mActiveOutput = Output::Null;
    SpeakerMode mSpeakerMode = SpeakerMode::Stereo;
    int32_t mSoftwareChannels = 64;
    uint32_t mStreamBufferSize = 16384;
    uint32_t mStreamBufferUnit = kTimeUnitRawBytes;
    float m3DSettings[3] = {1.0f, 1.0f, 1.0f};
    AdvancedSettings mAdvanced;
    StudioAdvancedSettings mStudioAdvanced;
    Attributes3D mListener;
    Vector mAttenuationPosition;
    SystemCallback mCoreCallback = nullptr;
    uint32_t mCoreMask = 0;
    Studio::SystemCallback mStudioCallback = nullptr;
    uint32_t mStudioMask = 0;

    std::vector<std::unique_ptr<BankState>> mBanks;
    std::vector<std::unique_ptr<BusState>> mBuses;
    std::vector<std::unique_ptr<InstanceState>> mInstances;
    std::vector<std::unique_ptr<SoundState>> mSounds;
    std::deque<PendingCallback> mCallbacks;
    uint32_t mDroppedCallbacks = 0;
    uint32_t mNextRequest = 0;
    int32_t mCommands = 0;
    int32_t mCommandPeak = 0;

    // The clock: frames moved since initialize; the null output's start on the monotonic clock
    // (set back when it takes over from a lost device, so that the clock carries on).
    uint64_t mClockStartUs = 0;
    uint64_t mClockFrames = 0;
    std::vector<float> mScratch;
    // The device of Output::Auto while it plays, and the frames mixed for it.
    std::unique_ptr<OutputSdl> mDevice;
    std::vector<float> mDeviceScratch;
    // System callbacks waiting for the next update.
    bool mDeviceListChanged = false;
    std::deque<AllocationFailure> mAllocationFailures;
    std::vector<InstanceState*> mAudible;  // the mixer's list of the block's audible instances
};

// Speakers of the software format.
inline uint32_t OutputChannels(const SystemState& system)
{
    return system.mSpeakerMode == SpeakerMode::Mono ? 1 : 2;
}

// Lookups among the loaded banks, in load order.
EventState* FindEvent(SystemState& system, const Guid& id);
BusState* FindBus(SystemState& system, const Guid& id);
// Paths compare without regard to ASCII case: the key of a path.
std::string PathKey(std::string_view path);
// The GUID of a path of a loaded strings bank (compared without regard to case).
bool FindPathId(const SystemState& system, const char* path, Guid& id);
const std::string* FindIdPath(const SystemState& system, const Guid& id);
// The mix of the chain from `id` up, from the buses' volumes and their gathered effects.
ChainMix GetChainMix(SystemState& system, const Guid& id);

// Destruction, removing every handle of what goes. No callback runs.
void DestroyInstance(SystemState& system, InstanceState* instance);
void UnloadBankState(SystemState& system, BankState* bank);
void DestroySystem(SystemState* system);

// Queues a callback for an instance when its mask holds the type; false when it does not or the
// queue is full.
bool QueueCallback(InstanceState& instance, PendingCallback&& callback);

}  // namespace vel::AudioEngine::Layer
