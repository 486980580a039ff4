#pragma once
// The audio layer's process-wide state, private to the layer: the one recursive lock every call
// takes, the one generation-checked handle table, the debug-message routing and the memory count.
// ApiCall is the frame of every public call: it holds the lock for the call's body and reports a
// failing call to its system's error callback once the lock is released.
#include "Platform/AudioEngine/AudioHandle.h"
#include "Platform/AudioEngine/AudioTypes.h"
#include "Platform/Os/Mutex.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vel::AudioEngine
{

// Makes and reads handles; only the layer uses it.
struct HandleAccess
{
    template <typename T>
    static T Make(uint32_t index, uint32_t generation)
    {
        T handle;
        handle.mIndex = index;
        handle.mGeneration = generation;
        return handle;
    }
    static uint32_t Index(const Handle& handle) { return handle.mIndex; }
    static uint32_t Generation(const Handle& handle) { return handle.mGeneration; }
};

namespace Layer
{

struct SystemState;

enum class ObjectKind : uint8_t
{
    None,
    System,
    StudioSystem,
    Bank,
    EventDescription,
    EventInstance,
    Bus,
    ChannelGroup,
    Dsp,
    Sound,
};

// Slot 0 is never used, so a default handle names nothing. A removed slot's generation moves on
// (skipping 0), which invalidates every handle made for it; freed slots are reused last-in first.
class HandleTable
{
public:
    // At most this many live objects; adding more fails.
    static constexpr uint32_t kMaxSlots = 1u << 20;

    HandleTable();

    // False when the table is full.
    template <typename T>
    bool Add(ObjectKind kind, void* object, T& handle)
    {
        uint32_t index = 0;
        uint32_t generation = 0;
        if (!AddSlot(kind, object, index, generation))
            return false;
        handle = HandleAccess::Make<T>(index, generation);
        return true;
    }
    void Remove(const Handle& handle);
    // The object of a live handle of this kind, else null.
    void* Find(const Handle& handle, ObjectKind kind) const;

    uint32_t GetLiveCount() const { return mLive; }
    uint32_t GetPeakCount() const { return mPeak; }
    uint32_t GetCapacity() const { return static_cast<uint32_t>(mSlots.capacity()); }

private:
    struct Slot
    {
        void* mObject = nullptr;
        uint32_t mGeneration = 1;
        uint32_t mNextFree = 0;
        ObjectKind mKind = ObjectKind::None;
    };

    bool AddSlot(ObjectKind kind, void* object, uint32_t& index, uint32_t& generation);

    std::vector<Slot> mSlots;
    uint32_t mFreeHead = 0;
    uint32_t mLive = 0;
    uint32_t mPeak = 0;
};

struct Globals
{
    Globals();

    Mutex mMutex;
    HandleTable mHandles;
    uint32_t mDebugLevels = kDebugLevelWarning;
    DebugMode mDebugMode = DebugMode::Log;
    DebugCallback mDebugCallback = nullptr;
    Output mDefaultOutput = Output::Auto;
    std::vector<SystemState*> mSystems;  // the live systems
    std::atomic<int64_t> mLiveBytes{0};
    std::atomic<int64_t> mPeakBytes{0};
    int64_t mPoolBytes = 0;  // Memory::Initialize's pool: the cap of mLiveBytes; 0 for none
    MemoryAllocCallback mAllocCallback = nullptr;  // Memory::Initialize's, for sample frames
    MemoryFreeCallback mFreeCallback = nullptr;
};

Globals& GetGlobals();

// Holds the layer's lock for a scope.
class LayerLock
{
public:
    LayerLock() { GetGlobals().mMutex.Acquire(); }
    ~LayerLock() { GetGlobals().mMutex.Release(); }
    LayerLock(const LayerLock&) = delete;
    LayerLock& operator=(const LayerLock&) = delete;
};

// Counts bytes of sample and file data the layer holds (Memory::GetStats).
void AddLiveBytes(int64_t delta);
// Memory for sample frames: through Memory::Initialize's callbacks when it was given them, else
// the heap. Null when the callback has none to give.
void* AllocateFrames(size_t bytes);
void FreeFrames(void* block);
// Whether `bytes` more fit in the memory pool (always without one). When they do not, the
// allocation failure is queued on `system` for its next update (kSystemCallbackMemoryAllocationFailed,
// with `source`) and a warning is logged. Under the lock.
bool FitsInPool(SystemState& system, int64_t bytes, const char* source);

// Writes `text` to a caller's buffer of `size` bytes, cut and terminated; `retrieved` (may be null)
// gets the bytes the whole text takes with its terminating zero. `out` may be null with `size` 0.
// kErrTruncated when cut, kErrInvalidParam for a negative size or a null buffer with a size.
Result CopyText(const char* text, char* out, int32_t size, int32_t* retrieved);

// A message of the layer, routed as Debug::Initialize chose.
void Message(uint32_t level, const char* file, int line, const char* function, const char* format, ...)
    __attribute__((format(printf, 5, 6)));

// The frame of one public call: takes the lock; Finish releases it and, for a failure on an object
// whose system is known, calls that system's error callback on this thread.
class ApiCall
{
public:
    ApiCall(InstanceType type, const Handle& handle, const char* function);
    ~ApiCall();
    ApiCall(const ApiCall&) = delete;
    ApiCall& operator=(const ApiCall&) = delete;

    template <typename T>
    T* Find(ObjectKind kind) const
    {
        return static_cast<T*>(GetGlobals().mHandles.Find(mHandle, kind));
    }
    // The system the call belongs to: failures are reported to it and the call counts as one of
    // its commands.
    void Attach(SystemState* system);
    // The system the call's own handle names, attached to the call; null when the handle is stale.
    SystemState* FindSystem(ObjectKind kind)
    {
        SystemState* system = Find<SystemState>(kind);
        if (system)
            Attach(system);
        return system;
    }
    Result Finish(Result result);
    Result Finish(Result result, const char* format, ...) __attribute__((format(printf, 3, 4)));

private:
    Result Report(Result result, const char* parameters);
    void Unlock();

    InstanceType mType;
    Handle mHandle;
    const char* mFunction;
    SystemState* mSystem = nullptr;
    bool mLocked = true;
};

}  // namespace Layer

}  // namespace vel::AudioEngine

#define VEL_AUDIO_MESSAGE(level, ...) \
    ::vel::AudioEngine::Layer::Message((level), __FILE__, __LINE__, __func__, __VA_ARGS__)
