#pragma once
// Plain types of the audio layer: identifiers, vectors, states, flags, the settings records the
// callers fill in, and the records passed to callbacks. No behaviour lives here.
#include "Platform/AudioEngine/AudioResult.h"

#include <cstddef>
#include <cstdint>

namespace vel::AudioEngine
{

// What System::getVersion answers, and the header version callers pass to Studio::System::create.
constexpr uint32_t kVersion = 0x00020220;
// The oldest caller header the layer accepts.
constexpr uint32_t kOldestHeaderVersion = 0x00020000;
// The layer mixes at this rate, in frames per second, always.
constexpr int32_t kMixRate = 48000;
constexpr int32_t kFramesPerMillisecond = kMixRate / 1000;

// A 16-byte identifier of a bank, event or bus. Its text form is "{xxxxxxxx-xxxx-xxxx-xxxx-
// xxxxxxxxxxxx}": mData1, mData2 and mData3 as hexadecimal numbers, then the eight bytes of mData4.
struct Guid
{
    uint32_t mData1 = 0;
    uint16_t mData2 = 0;
    uint16_t mData3 = 0;
    uint8_t mData4[8] = {};

    bool operator==(const Guid& other) const = default;
    bool IsZero() const { return *this == Guid{}; }
};

constexpr size_t kGuidTextLength = 38;
// The text form in lower case, terminated.
void FormatGuid(const Guid& id, char (&text)[kGuidTextLength + 1]);

// A position, velocity or direction in the layer's space.
struct Vector
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Attributes3D
{
    Vector mPosition;
    Vector mVelocity;
    Vector mForward;
    Vector mUp;
};

enum class PlaybackState : int32_t
{
    Playing = 0,
    Sustaining = 1,  // held at a sustain point until keyOff
    Stopped = 2,
    Starting = 3,  // started, waiting for the next update (and for its sample data)
    Stopping = 4,  // fading out after a stop that allows the fade-out
};

// "PLAYING", "SUSTAINING", "STOPPED", "STARTING", "STOPPING", or "INVALID_STATE".
const char* PlaybackStateName(PlaybackState state);

enum class StopMode : int32_t
{
    AllowFadeOut = 0,
    Immediate = 1,
};

enum class LoadingState : int32_t
{
    Unloading = 0,
    Unloaded = 1,
    Loading = 2,
    Loaded = 3,
    Error = 4,
};

enum class OpenState : int32_t
{
    Ready = 0,
    Loading = 1,
    Error = 2,
};

enum class SpeakerMode : int32_t
{
    Default = 0,
    Raw = 1,
    Mono = 2,
    Stereo = 3,
};

// Where the mix goes. Auto plays through the device (OutputSdl.h) when it can open, else through
// Null, which keeps time with the monotonic clock and renders nothing; Manual renders
// only when System::mixOutput or System::advanceClock is called, for tests and tools.
enum class Output : int32_t
{
    Auto = 0,  // the default output (SetDefaultOutput); getOutput answers it while the device plays
    Null = 2,
    Manual = 4,
};

enum class DspType : int32_t
{
    Unknown = 0,
    Pan = 27,
};

// Parameters of the pan DSP of an event's channel group.
constexpr int32_t kPanDspParameterCount = 24;
// 0 pans the event fully as a 2D sound, 1 fully as 3D.
constexpr int32_t kPanDsp3DPanBlend = 17;

enum class DebugMode : int32_t
{
    Log = 0,  // the engine log
    Callback = 2,
};

// Debug message levels, and the level mask of Debug::Initialize: a mask passes messages of its
// highest level and every more severe one (2 passes warnings and errors).
constexpr uint32_t kDebugLevelError = 1;
constexpr uint32_t kDebugLevelWarning = 2;
constexpr uint32_t kDebugLevelLog = 4;

// System::setStreamBufferSize units.
constexpr uint32_t kTimeUnitMs = 1;
constexpr uint32_t kTimeUnitPcm = 2;
constexpr uint32_t kTimeUnitPcmBytes = 4;
constexpr uint32_t kTimeUnitRawBytes = 8;

// Studio::System::initialize flags.
constexpr uint32_t kStudioInitLiveUpdate = 0x1;
constexpr uint32_t kStudioInitSynchronousUpdate = 0x4;
constexpr uint32_t kStudioInitDeferredCallbacks = 0x8;
constexpr uint32_t kInitChannelLowpass = 0x100;
constexpr uint32_t kInitChannelDistanceFilter = 0x200;
constexpr uint32_t kInitProfileEnable = 0x10000;
constexpr uint32_t kInitVol0BecomesVirtual = 0x20000;

// System::createSound modes.
constexpr uint32_t kModeDefault = 0x0;
constexpr uint32_t kMode2D = 0x8;
constexpr uint32_t kMode3D = 0x10;
constexpr uint32_t kModeCreateStream = 0x80;
constexpr uint32_t kModeCreateCompressedSample = 0x200;

// Event callback types, each one bit of an instance's callback mask.
constexpr uint32_t kEventCallbackCreateProgrammerSound = 0x80;
constexpr uint32_t kEventCallbackDestroyProgrammerSound = 0x100;
constexpr uint32_t kEventCallbackTimelineMarker = 0x800;
constexpr uint32_t kEventCallbackSoundPlayed = 0x2000;
constexpr uint32_t kEventCallbackAll = 0xFFFFFFFF;

// Core system callback types.
constexpr uint32_t kSystemCallbackDeviceListChanged = 0x1;
constexpr uint32_t kSystemCallbackMemoryAllocationFailed = 0x4;
constexpr uint32_t kSystemCallbackError = 0x80;

// Studio system callback types.
constexpr uint32_t kStudioCallbackPreUpdate = 0x1;
constexpr uint32_t kStudioCallbackPostUpdate = 0x2;
constexpr uint32_t kStudioCallbackBankUnload = 0x4;

// The kind of object a failing call was made on, in the error callback's record.
enum class InstanceType : int32_t
{
    None = 0,
    System = 1,
    ChannelGroup = 3,
    Sound = 5,
    Dsp = 7,
    StudioSystem = 11,
    EventDescription = 12,
    EventInstance = 13,
    Bus = 15,
    Bank = 17,
};

// What kSystemCallbackError passes as its first command data: one failing call of the layer.
struct ErrorCallbackInfo
{
    int32_t mResult = 0;
    InstanceType mInstanceType = InstanceType::None;
    uint64_t mInstance = 0;  // the handle's raw value (Handle::GetRaw)
    const char* mFunctionName = "";
    const char* mFunctionParams = "";
};

// The core advanced settings, kept for getAdvancedSettings. mSize must be the record's size.
struct AdvancedSettings
{
    int32_t mSize = sizeof(AdvancedSettings);
    float mVirtualVolume = 0.0f;  // audibility below which a voice may become virtual
    uint32_t mReserved[24] = {};
};
static_assert(sizeof(AdvancedSettings) == 104);

// The Studio advanced settings. mCommandQueueSize sizes the command queue that getBufferUsage
// reports (0 keeps the default); the rest is kept for getAdvancedSettings.
struct StudioAdvancedSettings
{
    int32_t mSize = sizeof(StudioAdvancedSettings);
    uint32_t mCommandQueueSize = 0;
    uint32_t mHandleInitialSize = 0;
    int32_t mUpdatePeriod = 0;
    uint32_t mReserved[4] = {};
};
static_assert(sizeof(StudioAdvancedSettings) == 32);

// Extra arguments of System::createSound. Only mSize is read: it must be the record's size.
struct CreateSoundExInfo
{
    int32_t mSize = sizeof(CreateSoundExInfo);
    uint32_t mReserved[55] = {};
};
static_assert(sizeof(CreateSoundExInfo) == 224);

// One buffer of Studio::System::getBufferUsage.
struct BufferInfo
{
    int32_t mCurrentUsage = 0;
    int32_t mPeakUsage = 0;
    int32_t mCapacity = 0;
    int32_t mStallCount = 0;
    float mStallTime = 0.0f;  // milliseconds
};

struct BufferUsage
{
    BufferInfo mStudioCommandQueue;  // calls since the last update, in calls
    BufferInfo mStudioHandle;        // live handles of the layer
};

// Debug output: `flags` is the message's level (kDebugLevel...).
using DebugCallback = Result (*)(uint32_t flags, const char* file, int32_t line, const char* function,
                                 const char* message);

// Memory callbacks of Memory::Initialize: the layer's sample frames are allocated through them.
using MemoryAllocCallback = void* (*)(uint32_t size, uint32_t type, const char* source);
using MemoryReallocCallback = void* (*)(void* block, uint32_t size, uint32_t type, const char* source);
using MemoryFreeCallback = void (*)(void* block, uint32_t type, const char* source);

}  // namespace vel::AudioEngine
