/*
 * Resolves handles to objects, counts memory and commands, and carries a call's outcome back to
 * its caller. An ApiCall takes the global mutex when built, looks its handle up in the table,
 * attaches the system found and ends in Finish, which unlocks before an error callback runs.
 * Messages copy their routing under the same mutex and format their text after leaving that scope.
 * The byte counters are atomics, so they can change without the mutex.
 */
#include "Platform/AudioEngine/LayerState.h"

#include "Platform/AudioEngine/LayerObjects.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace vel::AudioEngine::Layer
{
namespace
{
constexpr size_t kMessageBytes = 512;
constexpr size_t kParameterTextBytes = 256;
// What the memory callbacks are told of the frames they hold.
constexpr uint32_t kMemoryTypeNormal = 0;
constexpr const char* kFramesSource = "sample frames";

uint32_t ToLogLevel(uint32_t level)
{
    if (level == kDebugLevelError)
        return kLogError;
    return level == kDebugLevelWarning ? kLogWarning : kLogInfo;
}

// A mask passes its highest level and every more severe one.
bool LevelPasses(uint32_t mask, uint32_t level)
{
    // With mask 2, levels 1 and 2 pass and level 4 does not.
    return mask >= level;
}
}  // namespace

HandleTable::HandleTable()
{
    // Index 0 also ends the free list, so mFreeHead and mNextFree need no separate empty mark.
    mSlots.resize(1);
}

bool HandleTable::AddSlot(ObjectKind kind, void* object, uint32_t& index, uint32_t& generation)
{
    if (mFreeHead != 0)
    {
        index = mFreeHead;
        mFreeHead = mSlots[index].mNextFree;
    }
    else
    {
        // The size includes slot 0, so 1048575 objects fit at once.
        if (mSlots.size() >= kMaxSlots)
            return false;
        index = static_cast<uint32_t>(mSlots.size());
        mSlots.emplace_back();
    }
    // Taken only now, since emplace_back may move the slots. The generation stays as Remove left
    // it, which keeps older handles to this slot stale.
    Slot& slot = mSlots[index];
    slot.mObject = object;
    slot.mKind = kind;
    slot.mNextFree = 0;
    generation = slot.mGeneration;
    ++mLive;
    mPeak = mLive > mPeak ? mLive : mPeak;
    return true;
}

void HandleTable::Remove(const Handle& handle)
{
    uint32_t index = HandleAccess::Index(handle);
    // A second Remove of the same handle stops here; otherwise the slot would enter the free list
    // twice and two objects would come to share it.
    if (index == 0 || index >= mSlots.size() || mSlots[index].mGeneration != HandleAccess::Generation(handle) ||
        mSlots[index].mKind == ObjectKind::None)
        return;
    Slot& slot = mSlots[index];
    slot.mObject = nullptr;
    slot.mKind = ObjectKind::None;
    slot.mGeneration = slot.mGeneration + 1 == 0 ? 1 : slot.mGeneration + 1;
    // From an empty list, removing 5 and then 7 links 7 to 5 to 0, so the next adds get 7, then 5.
    slot.mNextFree = mFreeHead;
    mFreeHead = index;
    --mLive;
}

void* HandleTable::Find(const Handle& handle, ObjectKind kind) const
{
    uint32_t index = HandleAccess::Index(handle);
    if (index == 0 || index >= mSlots.size())
        return nullptr;
    const Slot& slot = mSlots[index];
    // The kind has to match because ApiCall::Find casts the result to its own type without another
    // check.
    if (slot.mGeneration != HandleAccess::Generation(handle) || slot.mKind != kind)
        return nullptr;
    return slot.mObject;
}

Globals::Globals()
{
    mMutex.Init(Mutex::kDefaultSpinCount, "AudioEngine");
}

Globals& GetGlobals()
{
    static Globals sGlobals;
    return sGlobals;
}

void AddLiveBytes(int64_t delta)
{
    Globals& globals = GetGlobals();
    int64_t now = globals.mLiveBytes.fetch_add(delta) + delta;
    int64_t peak = globals.mPeakBytes.load();
    // A failed exchange reloads peak. With peak 100 and now 150, another thread storing 180 makes
    // the exchange fail, and the loop ends because 150 no longer exceeds it.
    while (now > peak && !globals.mPeakBytes.compare_exchange_weak(peak, now))
    {
    }
}

void* AllocateFrames(size_t bytes)
{
    const Globals& globals = GetGlobals();
    if (!globals.mAllocCallback)
        return ::operator new(bytes, std::nothrow);
    // The callback takes a 32-bit size; a cast of 4294967312 bytes would ask it for only 16.
    if (bytes > std::numeric_limits<uint32_t>::max())
        return nullptr;
    return globals.mAllocCallback(static_cast<uint32_t>(bytes), kMemoryTypeNormal, kFramesSource);
}

void FreeFrames(void* block)
{
    // The route depends on the callbacks set now, so a block must be freed under the same settings
    // it was allocated with.
    const Globals& globals = GetGlobals();
    if (globals.mFreeCallback)
        globals.mFreeCallback(block, kMemoryTypeNormal, kFramesSource);
    else
        ::operator delete(block);
}

Result CopyText(const char* text, char* out, int32_t size, int32_t* retrieved)
{
    if (size < 0 || (!out && size != 0))
        return kErrInvalidParam;
    size_t length = strlen(text);
    if (retrieved)
        *retrieved = static_cast<int32_t>(length + 1);
    if (!out)
        return kOk;
    if (size == 0)
        return kErrTruncated;
    // For "Music" and size 4, three characters and the zero are written, retrieved is 6 and the
    // result is kErrTruncated. Size 0 has already returned, so the subtraction cannot wrap.
    size_t copied = std::min(length, size_t(size) - 1);
    memcpy(out, text, copied);
    out[copied] = '\0';
    return copied < length ? kErrTruncated : kOk;
}

void Message(uint32_t level, const char* file, int line, const char* function, const char* format, ...)
{
    Globals& globals = GetGlobals();
    DebugCallback callback;
    DebugMode mode;
    {
        LayerLock lock;
        if (!LevelPasses(globals.mDebugLevels, level))
            return;
        callback = globals.mDebugCallback;
        mode = globals.mDebugMode;
    }
    char text[kMessageBytes];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    if (mode == DebugMode::Callback && callback)
        callback(level, file, line, function, text);
    else
        Log::Write(ToLogLevel(level), file, static_cast<uint32_t>(line), "[AudioEngine] %s", text);
}

ApiCall::ApiCall(InstanceType type, const Handle& handle, const char* function)
    : mType(type),
      mHandle(handle),
      mFunction(function)
{
    GetGlobals().mMutex.Acquire();
}

ApiCall::~ApiCall()
{
    Unlock();
}

void ApiCall::Attach(SystemState* system)
{
    mSystem = system;
    if (system)
    {
        ++system->mCommands;
        system->mCommandPeak = system->mCommands > system->mCommandPeak ? system->mCommands : system->mCommandPeak;
    }
}

void ApiCall::Unlock()
{
    if (mLocked)
    {
        mLocked = false;
        GetGlobals().mMutex.Release();
    }
}

Result ApiCall::Finish(Result result)
{
    return Report(result, "");
}

Result ApiCall::Finish(Result result, const char* format, ...)
{
    if (result == kOk)
        return Report(result, "");
    char parameters[kParameterTextBytes];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(parameters, sizeof(parameters), format, arguments);
    va_end(arguments);
    return Report(result, parameters);
}

Result ApiCall::Report(Result result, const char* parameters)
{
    // Copied while the lock is still held, because another thread may change or release the system
    // once it is dropped. The parameter text lives on Finish's stack and lasts only for the
    // callback.
    SystemCallback callback = nullptr;
    System core;
    if (result != kOk && mSystem && (mSystem->mCoreMask & kSystemCallbackError) != 0)
    {
        callback = mSystem->mCoreCallback;
        core = mSystem->mCoreHandle;
    }
    Unlock();
    if (callback)
    {
        ErrorCallbackInfo info;
        info.mResult = result;
        info.mInstanceType = mType;
        info.mInstance = mHandle.GetRaw();
        info.mFunctionName = mFunction;
        info.mFunctionParams = parameters;
        callback(core, kSystemCallbackError, &info, nullptr);
    }
    return result;
}

}  // namespace vel::AudioEngine::Layer
