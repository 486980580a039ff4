/*
 * Implements the Studio system: its creation, bank loading, lookups and the update that drives
 * playback. Calls between updates mostly record requests; update loads samples, applies starts and
 * stops, advances the clock and then runs the callbacks that fell due. User callbacks run outside
 * the lock and may release anything, so each step after one finds the system and instance again by
 * handle. RegisterBank sets up pointers from events into their bank's content, which must then
 * stay in place. The handle table is shared by all systems of the process.
 */
#include "Platform/AudioEngine/AudioStudio.h"

#include "Code/Helpers/AsciiCase.h"
#include "Platform/AudioEngine/LayerObjects.h"
#include "Platform/AudioEngine/Mixer.h"
#include "Platform/AudioEngine/Timeline.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/FileSystem.h"

#include <algorithm>
#include <utility>

namespace vel::AudioEngine::Studio
{
namespace
{
using namespace Layer;

constexpr int32_t kMaxChannelsLimit = 4095;
constexpr uint32_t kKnownStudioFlags =
    kStudioInitLiveUpdate | kStudioInitSynchronousUpdate | kStudioInitDeferredCallbacks;
constexpr uint32_t kKnownCoreFlags =
    kInitChannelLowpass | kInitChannelDistanceFilter | kInitProfileEnable | kInitVol0BecomesVirtual;
// The command queue's size when the advanced settings leave it 0, and the bytes one call counts for.
constexpr uint32_t kDefaultCommandQueueBytes = 32768;
constexpr uint32_t kCommandBytes = 32;
// The null output catches up at most this much after a stall, so a long pause costs no long loop.
constexpr uint64_t kMaxNullCatchUpFrames = kMixRate;

// A text shorter than the prefix fails at its terminator, so nothing past its end is read.
bool HasPrefixNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix)
    {
        if (AsciiToLower(*text) != AsciiToLower(*prefix))
            return false;
    }
    return true;
}

// A "{guid}" text, or a path with the given prefix that a loaded strings bank lists.
Result ResolveId(const SystemState& system, const char* text, const char* prefix, Guid& id)
{
    // Guid texts skip the prefix test, so a bus's guid given to getEvent passes here and fails in
    // the event lookup instead. A path must carry the caller's prefix, which keeps "bus:/" paths
    // out of getEvent.
    if (text[0] == '{')
        return ParseID(text, &id);
    if (!HasPrefixNoCase(text, prefix) || !FindPathId(system, text, id))
        return kErrEventNotFound;
    return kOk;
}

SystemState* FindSystem(const System& handle)
{
    return static_cast<SystemState*>(GetGlobals().mHandles.Find(handle, ObjectKind::StudioSystem));
}

Result RegisterBank(SystemState& system, const char* path, BankContent&& content, const BankSampleLayout& layout,
                    Bank* bank)
{
    HandleTable& handles = GetGlobals().mHandles;
    // The bank joins the system before anything can fail, so that UnloadBankState can undo a
    // half-finished registration like any other bank.
    system.mBanks.push_back(std::make_unique<BankState>());
    BankState* state = system.mBanks.back().get();
    state->mSystem = &system;
    state->mPath = path;
    // Moved into place before the loops below, since each event keeps a pointer to its definition
    // inside mContent. From here on mContent.mEvents must not be moved or resized.
    state->mContent = std::move(content);
    state->mLayout = layout;
    bool added = handles.Add(ObjectKind::Bank, state, state->mHandle);
    for (const BankEvent& def : state->mContent.mEvents)
    {
        auto event = std::make_unique<EventState>();
        event->mBank = state;
        event->mDef = &def;
        // After the first failure no more handles are asked for, but the structure is still
        // completed and then taken down as a whole.
        added = added && handles.Add(ObjectKind::EventDescription, event.get(), event->mHandle);
        state->mEventsById.emplace(def.mId, event.get());
        state->mEvents.push_back(std::move(event));
    }
    for (uint32_t i = 0; i < state->mContent.mPaths.size(); ++i)
    {
        // Both indexes hold positions in mPaths, one keyed by path and one by id, so the order of
        // mPaths must not change either.
        state->mPathEntries.emplace(PathKey(state->mContent.mPaths[i].mPath), i);
        state->mIdEntries.emplace(state->mContent.mPaths[i].mId, i);
    }
    for (const BankBus& def : state->mContent.mBuses)
    {
        // Banks can define the same bus. It exists once, keeps the parent and volume of the bank
        // that came first, and lists each bank that defines it.
        if (BusState* bus = FindBus(system, def.mId))
        {
            bus->mDefiners.push_back(state);
            continue;
        }
        auto bus = std::make_unique<BusState>();
        bus->mId = def.mId;
        bus->mParent = def.mParent;
        bus->mBankVolume = def.mVolume;
        bus->mDefiners.push_back(state);
        added = added && handles.Add(ObjectKind::Bus, bus.get(), bus->mHandle);
        system.mBuses.push_back(std::move(bus));
    }
    if (!added)
    {
        // Undoes the registration; `bank` has not been written, so the caller sees no handle to
        // something gone.
        UnloadBankState(system, state);
        return kErrMemory;
    }
    *bank = state->mHandle;
    return kOk;
}

// Moves the sample data of a bank out of its content into shared buffers; false, with none of
// them kept, when the memory for one cannot be had.
bool TakeSamples(SystemState& system, BankState& bank)
{
    bank.mSamples.clear();
    for (BankSample& sample : bank.mContent.mSamples)
    {
        // The frames are moved, the description copied. The content keeps its name, rate and size
        // entries, while the shared buffer can outlive the bank's own list as long as something
        // refers to it.
        BankSample taken;
        taken.mName = sample.mName;
        taken.mRate = sample.mRate;
        taken.mChannels = sample.mChannels;
        taken.mFrames = sample.mFrames;
        taken.mCodec = sample.mCodec;
        taken.mPcm = std::move(sample.mPcm);
        taken.mCoded = std::move(sample.mCoded);
        SampleRef buffer = MakeSampleBuffer(system, std::move(taken));
        if (!buffer)
        {
            bank.mSamples.clear();
            return false;
        }
        bank.mSamples.push_back(std::move(buffer));
    }
    return true;
}

void LoadRequestedSamples(SystemState& system)
{
    for (const std::unique_ptr<BankState>& bank : system.mBanks)
    {
        // Runs in the update's own thread, so a large bank holds up that one update. Banks in any
        // other state are skipped.
        if (bank->mSampleState != LoadingState::Loading)
            continue;
        FileStream file;
        // Holds for the case where the file does not open; later steps replace it when they fail.
        std::string problem = "the file cannot be opened";
        Result result = file.OpenPath(bank->mPath, kFileRead | kFileBinary)
                            ? ReadBankSampleData(file, bank->mLayout, bank->mContent, problem)
                            : kErrFileNotFound;
        int64_t bytes = 0;
        for (const BankSample& sample : bank->mContent.mSamples)
            bytes += HeldBytes(sample);
        // Checked after a successful read alone, so a damaged file does not also raise a memory
        // failure. At this point the data have been read, and the check decides whether they are
        // kept.
        if (result == kOk && !FitsInPool(system, bytes, "loadSampleData"))
        {
            result = kErrMemory;
            problem = "they do not fit in the memory pool";
        }
        if (result == kOk && !TakeSamples(system, *bank))
        {
            result = kErrMemory;
            problem = "the memory for their frames cannot be had";
        }
        // Runs on success and failure alike. Assigning a new vector gives the memory back, where
        // clear() would keep the capacity.
        for (BankSample& sample : bank->mContent.mSamples)
        {
            sample.mPcm = std::vector<int16_t>();
            sample.mCoded = std::vector<uint8_t>();
        }
        if (result == kOk)
        {
            bank->mSampleState = LoadingState::Loaded;
            continue;
        }
        // No longer Loading, so the warning is not repeated at each update. The next
        // loadSampleData or createInstance for this bank asks again.
        bank->mSampleState = LoadingState::Error;
        VEL_AUDIO_MESSAGE(kDebugLevelWarning, "The sample data of bank %s failed to load: %s", bank->mPath.c_str(),
                          problem.c_str());
    }
}

void ApplyInstanceCommands(SystemState& system)
{
    for (const std::unique_ptr<InstanceState>& instance : system.mInstances)
    {
        // A stop wins over a start requested in the same interval.
        if (instance->mStopPending)
        {
            StopInstance(*instance);
            continue;
        }
        if (!instance->mStartPending)
            continue;
        // A start stays pending while the samples are neither loaded nor failed. Loading runs
        // earlier in the same update, so an instance created and started since the last one can
        // begin at once; if loading failed, it is stopped rather than left waiting.
        LoadingState samples = instance->mEvent->mBank->mSampleState;
        if (samples == LoadingState::Loaded)
            BeginPlaying(*instance);
        else if (samples == LoadingState::Error)
            StopInstance(*instance);
    }
}

void AdvanceNullClock(SystemState& system)
{
    if (system.mActiveOutput != Output::Null)
        return;
    // Frames due since initialize, worked out from the start time so that rounding does not add up
    // over updates. At 48 frames a millisecond, 20000 us make 960 frames.
    uint64_t due = (Clock::GetTimeUs() - system.mClockStartUs) * kFramesPerMillisecond / 1000;
    // Skips the part of a stall beyond the limit. If five seconds passed without an update, four
    // are dropped and one second is run.
    if (due > system.mClockFrames + kMaxNullCatchUpFrames)
        system.mClockFrames = due - kMaxNullCatchUpFrames;
    if (due > system.mClockFrames)
        AdvanceClock(system, nullptr, static_cast<uint32_t>(due - system.mClockFrames));
    // The clock does not go backwards, and it ends at `due` even if AdvanceClock left it short.
    system.mClockFrames = std::max(system.mClockFrames, due);
}

// The system callbacks an update owes, taken under the lock and run without it.
struct SystemNotices
{
    AudioEngine::SystemCallback mCallback = nullptr;
    AudioEngine::System mCore;
    bool mDeviceListChanged = false;
    std::deque<AllocationFailure> mAllocationFailures;
};

void TakeSystemNotices(SystemState& system, SystemNotices& notices)
{
    notices.mCallback = system.mCoreCallback;
    notices.mCore = system.mCoreHandle;
    if ((system.mCoreMask & kSystemCallbackDeviceListChanged) != 0)
        notices.mDeviceListChanged = system.mDeviceListChanged;
    // Swapped out rather than copied, so the records now belong to `notices` and can be read after
    // the lock is let go.
    if ((system.mCoreMask & kSystemCallbackMemoryAllocationFailed) != 0)
        notices.mAllocationFailures.swap(system.mAllocationFailures);
    // Cleared whether or not the mask asked for them. Otherwise notices that nobody wants would
    // pile up, and old ones would arrive when a callback is set later.
    system.mDeviceListChanged = false;
    system.mAllocationFailures.clear();
}

void DeliverSystemNotices(SystemNotices& notices)
{
    if (!notices.mCallback)
        return;
    if (notices.mDeviceListChanged)
        notices.mCallback(notices.mCore, kSystemCallbackDeviceListChanged, nullptr, nullptr);
    // The callback gets pointers into the record, which last for the call and no longer.
    for (AllocationFailure& failure : notices.mAllocationFailures)
        notices.mCallback(notices.mCore, kSystemCallbackMemoryAllocationFailed, failure.mSource.data(), &failure.mBytes);
}

// Runs one queued callback without the lock; false when the system went meanwhile.
bool Deliver(const System& self, PendingCallback& entry)
{
    EventCallback callback = nullptr;
    TimelineMarkerProperties marker;
    ProgrammerSoundProperties programmer;
    Sound played;
    void* parameters = nullptr;
    {
        // Everything the callback needs is gathered in this block. An earlier callback of the same
        // update may have released the system or the instance, so both are looked up for each
        // entry.
        LayerLock lock;
        if (!FindSystem(self))
            return false;
        auto* instance =
            static_cast<InstanceState*>(GetGlobals().mHandles.Find(entry.mInstance, ObjectKind::EventInstance));
        if (!instance)
            return true;
        // Callback and mask are judged at delivery, so a change made after the entry was queued
        // still counts.
        bool wanted = instance->mCallback && (instance->mMask & entry.mType) != 0;
        if (!wanted)
        {
            // A request for a programmer sound needs an answer even when nobody listens, so it is
            // settled here with none.
            if (entry.mType == kEventCallbackCreateProgrammerSound)
                BindProgrammerSound(*instance, entry.mVoice, entry.mRequest, nullptr);
            return true;
        }
        callback = instance->mCallback;
        if (entry.mType == kEventCallbackTimelineMarker)
        {
            // The name points into `entry` and `parameters` to a local, so the callback must copy
            // whatever it wants to keep.
            marker.mName = entry.mMarker.c_str();
            marker.mPosition = entry.mPosition;
            parameters = &marker;
        }
        else if (entry.mType == kEventCallbackSoundPlayed)
        {
            played = entry.mSound;
            parameters = &played;
        }
        else
        {
            programmer.mSound = entry.mSound;
            programmer.mSubsoundIndex = entry.mSubsoundIndex;
            parameters = &programmer;
        }
    }
    callback(entry.mType, entry.mInstance, parameters);
    // Only this type brings something back: the callback may have put its sound into `programmer`,
    // which is read below.
    if (entry.mType != kEventCallbackCreateProgrammerSound)
        return true;
    // The lock was not held during the callback, so system and instance are found again before the
    // answer is stored. If the instance has gone, the answer is dropped.
    LayerLock lock;
    if (!FindSystem(self))
        return false;
    if (auto* instance =
            static_cast<InstanceState*>(GetGlobals().mHandles.Find(entry.mInstance, ObjectKind::EventInstance)))
        BindProgrammerSound(*instance, entry.mVoice, entry.mRequest, &programmer);
    return true;
}

void DestroyStoppedReleased(SystemState& system)
{
    // Walks from the end so that removing an entry does not shift those still to be visited. The
    // condition tests before it decrements, so an empty list ends at once.
    for (size_t i = system.mInstances.size(); i-- > 0;)
    {
        InstanceState& instance = *system.mInstances[i];
        if (instance.mReleased && instance.mState == PlaybackState::Stopped)
            DestroyInstance(system, &instance);
    }
}

// The system's callback for one type, or null.
SystemCallback StudioCallbackFor(const SystemState& system, uint32_t type)
{
    return (system.mStudioMask & type) != 0 ? system.mStudioCallback : nullptr;
}
}  // namespace

Result System::create(System* system, uint32_t headerVersion)
{
    ApiCall call(InstanceType::StudioSystem, Handle(), "Studio::System::create");
    if (!system)
        return call.Finish(kErrInvalidParam, "null, 0x%x", headerVersion);
    // Accepts headers from the oldest supported version up to this one. A newer header may
    // describe records this code does not know.
    if (headerVersion < kOldestHeaderVersion || headerVersion > kVersion)
        return call.Finish(kErrHeaderMismatch, "0x%x", headerVersion);
    auto state = std::make_unique<SystemState>();
    state->mMaster.mSystem = state.get();
    HandleTable& handles = GetGlobals().mHandles;
    bool added = handles.Add(ObjectKind::StudioSystem, state.get(), state->mStudioHandle) &&
                 handles.Add(ObjectKind::System, state.get(), state->mCoreHandle) &&
                 handles.Add(ObjectKind::ChannelGroup, &state->mMaster, state->mMaster.mHandle);
    // Listed even when a handle was refused, because DestroySystem below takes down a system that
    // is already listed.
    GetGlobals().mSystems.push_back(state.get());
    if (!added)
    {
        DestroySystem(state.release());
        return call.Finish(kErrMemory, "0x%x", headerVersion);
    }
    *system = state.release()->mStudioHandle;
    return call.Finish(kOk);
}

bool System::isValid() const
{
    LayerLock lock;
    return FindSystem(*this) != nullptr;
}

Result System::getCoreSystem(AudioEngine::System* core) const
{
    // Needs no initialize, so a caller can reach the core system and configure it first.
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::getCoreSystem");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!core)
        return call.Finish(kErrInvalidParam, "null");
    *core = system->mCoreHandle;
    return call.Finish(kOk);
}

Result System::initialize(int32_t maxChannels, uint32_t studioFlags, uint32_t flags) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::initialize");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // A system is initialized once; a second call changes nothing and gives an error.
    if (system->mInitialized)
        return call.Finish(kErrBadCommand, "%d, 0x%x, 0x%x", maxChannels, studioFlags, flags);
    // Unknown flag bits are refused rather than ignored, so a new flag must also be added to the
    // masks at the top.
    if (maxChannels < 1 || maxChannels > kMaxChannelsLimit || (studioFlags & ~kKnownStudioFlags) != 0 ||
        (flags & ~kKnownCoreFlags) != 0)
        return call.Finish(kErrInvalidParam, "%d, 0x%x, 0x%x", maxChannels, studioFlags, flags);
    // The system's own choice comes first, then the process default. If both are Auto, the real
    // device is tried.
    Output output = system->mOutput == Output::Auto ? GetGlobals().mDefaultOutput : system->mOutput;
    if (output == Output::Auto)
    {
        std::string problem;
        system->mDevice = OutputSdl::Open(OutputChannels(*system), problem);
        if (!system->mDevice)
        {
            // A missing device is not an error: the null output takes over, so timelines and
            // callbacks keep running without sound.
            VEL_AUDIO_MESSAGE(kDebugLevelWarning, "No audio device (%s); the null output plays instead", problem.c_str());
            output = Output::Null;
        }
    }
    system->mActiveOutput = output;
    system->mInitFlags = flags;
    // The null output counts its frames from this moment, so time spent before initialize is not
    // caught up.
    system->mClockStartUs = Clock::GetTimeUs();
    system->mClockFrames = 0;
    system->mInitialized = true;
    return call.Finish(kOk);
}

// Works in steps: a check with the pre-update callback, the work under the lock, the queued
// callbacks without it, and a last step that clears up. If a callback releases the system, the
// next step finds it gone and returns kOk without touching it.
Result System::update() const
{
    SystemCallback preUpdate = nullptr;
    {
        ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::update");
        SystemState* system = call.Find<SystemState>(ObjectKind::StudioSystem);
        if (!system)
            return call.Finish(kErrInvalidHandle);
        call.Attach(system);
        if (!system->mInitialized)
            return call.Finish(kErrUninitialized);
        // Refuses an update called from within a callback of this one, or from another thread
        // meanwhile; either could deliver callbacks out of order.
        if (system->mDelivering)
            return call.Finish(kErrBadCommand, "while another update runs");
        // Stays set across the callbacks, until the last block clears it. Returns in between
        // happen when the system no longer exists, so the flag cannot be left set on a live one.
        system->mDelivering = true;
        preUpdate = StudioCallbackFor(*system, kStudioCallbackPreUpdate);
        call.Finish(kOk);
    }
    if (preUpdate)
        preUpdate(*this, kStudioCallbackPreUpdate, nullptr);

    std::deque<PendingCallback> due;
    SystemNotices notices;
    {
        LayerLock lock;
        SystemState* system = FindSystem(*this);
        if (!system)
            return kOk;
        // The order matters: samples and streams first, so that starts waiting for them can go
        // ahead, then starts and stops, then the clocks, so that the time advanced already
        // reflects them.
        LoadRequestedSamples(*system);
        OpenRequestedStreams(*system);
        ApplyInstanceCommands(*system);
        AdvanceDeviceClock(*system);
        AdvanceNullClock(*system);
        TakeSystemNotices(*system, notices);
        // The count of calls that getBufferUsage reports starts again with each update; the peak
        // is kept.
        system->mCommands = 0;
        // Takes the whole queue, so callbacks queued from here on wait for the next update and
        // delivery cannot go on forever.
        due.swap(system->mCallbacks);
        if (system->mDroppedCallbacks != 0)
        {
            VEL_AUDIO_MESSAGE(kDebugLevelWarning, "%u event callbacks were dropped: more than %u were waiting",
                              system->mDroppedCallbacks, kMaxPendingCallbacks);
            system->mDroppedCallbacks = 0;
        }
    }
    DeliverSystemNotices(notices);
    for (PendingCallback& entry : due)
    {
        if (!Deliver(*this, entry))
            return kOk;
    }

    SystemCallback postUpdate = nullptr;
    {
        LayerLock lock;
        SystemState* system = FindSystem(*this);
        if (!system)
            return kOk;
        // Comes after delivery, so an instance released by its own callback goes in the same
        // update, and entries queued for a stopped instance could still find it.
        DestroyStoppedReleased(*system);
        // Cleared before the post-update callback, which runs last and outside the guarded
        // stretch.
        system->mDelivering = false;
        postUpdate = StudioCallbackFor(*system, kStudioCallbackPostUpdate);
    }
    if (postUpdate)
        postUpdate(*this, kStudioCallbackPostUpdate, nullptr);
    return kOk;
}

Result System::release() const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::release");
    SystemState* system = call.Find<SystemState>(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // The call is not attached to the system, since Finish runs after the system has been
    // destroyed.
    DestroySystem(system);
    return call.Finish(kOk);
}

Result System::setAdvancedSettings(const StudioAdvancedSettings* settings) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::setAdvancedSettings");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // The caller must fill in mSize before the call; a record of another size is refused whole,
    // with no field taken from it.
    if (!settings || settings->mSize != int32_t(sizeof(StudioAdvancedSettings)))
        return call.Finish(kErrInvalidParam, "a record of the wrong size");
    if (system->mInitialized)
        return call.Finish(kErrBadCommand, "after initialize");
    system->mStudioAdvanced = *settings;
    return call.Finish(kOk);
}

Result System::getAdvancedSettings(StudioAdvancedSettings* settings) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::getAdvancedSettings");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!settings)
        return call.Finish(kErrInvalidParam, "null");
    *settings = system->mStudioAdvanced;
    return call.Finish(kOk);
}

Result System::loadBankFile(const char* path, uint32_t flags, Bank* bank) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::loadBankFile");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!system->mInitialized)
        return call.Finish(kErrUninitialized, "%s", path ? path : "null");
    // No flag is defined for this call, so anything but 0 is an error.
    if (!path || !bank || flags != 0)
        return call.Finish(kErrInvalidParam, "%s, 0x%x", path ? path : "null", flags);
    FileStream file;
    if (!file.OpenPath(path, kFileRead | kFileBinary))
        return call.Finish(kErrFileNotFound, "%s", path);
    BankContent content;
    BankSampleLayout layout;
    std::string problem;
    // Reads the metadata and where the sample data lie, not the samples. The path is kept in the
    // bank so that LoadRequestedSamples can open the file again, which means it must still be
    // there.
    Result result = ReadBankMetadata(file, content, layout, problem);
    if (result != kOk)
    {
        VEL_AUDIO_MESSAGE(kDebugLevelWarning, "Bank %s refused: %s", path, problem.c_str());
        return call.Finish(result, "%s", path);
    }
    for (const std::unique_ptr<BankState>& loaded : system->mBanks)
    {
        // Banks are told apart by id, not by path, so a copy of a loaded bank under another name
        // is refused too.
        if (loaded->mContent.mId == content.mId)
            return call.Finish(kErrEventAlreadyLoaded, "%s", path);
    }
    // What stays in memory is estimated as the file without its sample data: 1000000 bytes with
    // 900000 of samples count as 100000. It is held at 0 or more if the layout claims more than
    // the file has.
    int64_t metadataBytes = std::max<int64_t>(0, file.GetSize() - static_cast<int64_t>(layout.mSize));
    if (!FitsInPool(*system, metadataBytes, "loadBankFile"))
        return call.Finish(kErrMemory, "%s", path);
    result = RegisterBank(*system, path, std::move(content), layout, bank);
    if (result == kOk)
    {
        // RegisterBank appends, so the last entry is the new bank. A failed registration has
        // already been undone and is not counted.
        BankState* loaded = system->mBanks.back().get();
        loaded->mCountedBytes = metadataBytes;
        AddLiveBytes(metadataBytes);
    }
    return call.Finish(result, "%s", path);
}

Result System::getEvent(const char* pathOrId, EventDescription* description) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::getEvent");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!system->mInitialized)
        return call.Finish(kErrUninitialized);
    if (!pathOrId || !description)
        return call.Finish(kErrInvalidParam, "%s", pathOrId ? pathOrId : "null");
    Guid id;
    Result result = ResolveId(*system, pathOrId, "event:/", id);
    EventState* event = result == kOk ? FindEvent(*system, id) : nullptr;
    // The id can be known without its event: a strings bank lists paths of banks that are not
    // loaded.
    if (result == kOk && !event)
        result = kErrEventNotFound;
    // The output is written on success alone; on any error the caller's handle keeps its old
    // value.
    if (result == kOk)
        *description = event->mHandle;
    return call.Finish(result, "%s", pathOrId);
}

Result System::getEventByID(const Guid* id, EventDescription* description) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::getEventByID");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!system->mInitialized)
        return call.Finish(kErrUninitialized);
    if (!id || !description)
        return call.Finish(kErrInvalidParam, "null");
    EventState* event = FindEvent(*system, *id);
    if (!event)
    {
        // One more than the text length for the terminator.
        char text[kGuidTextLength + 1];
        FormatGuid(*id, text);
        return call.Finish(kErrEventNotFound, "%s", text);
    }
    *description = event->mHandle;
    return call.Finish(kOk);
}

Result System::lookupID(const char* path, Guid* id) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::lookupID");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!system->mInitialized)
        return call.Finish(kErrUninitialized);
    if (!path || !id)
        return call.Finish(kErrInvalidParam, "%s", path ? path : "null");
    // Takes any listed path, whatever its prefix, but no "{guid}" text. That the id is found does
    // not mean its event or bus is loaded.
    if (!FindPathId(*system, path, *id))
        return call.Finish(kErrEventNotFound, "%s", path);
    return call.Finish(kOk);
}

Result System::lookupPath(const Guid* id, char* path, int32_t size, int32_t* retrieved) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::lookupPath");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!system->mInitialized)
        return call.Finish(kErrUninitialized);
    if (!id)
        return call.Finish(kErrInvalidParam, "null");
    char text[kGuidTextLength + 1];
    // Formatted before the lookup, as both the failure and the final result report it.
    FormatGuid(*id, text);
    const std::string* found = FindIdPath(*system, *id);
    if (!found)
        return call.Finish(kErrEventNotFound, "%s", text);
    return call.Finish(CopyText(found->c_str(), path, size, retrieved), "%s, %d", text, size);
}

Result System::getBus(const char* pathOrId, Bus* bus) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::getBus");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!system->mInitialized)
        return call.Finish(kErrUninitialized);
    if (!pathOrId || !bus)
        return call.Finish(kErrInvalidParam, "%s", pathOrId ? pathOrId : "null");
    Guid id;
    // The same steps as getEvent with the bus prefix. A bus that several banks define gives one
    // handle.
    Result result = ResolveId(*system, pathOrId, "bus:/", id);
    BusState* found = result == kOk ? FindBus(*system, id) : nullptr;
    if (result == kOk && !found)
        result = kErrEventNotFound;
    if (result == kOk)
        *bus = found->mHandle;
    return call.Finish(result, "%s", pathOrId);
}

Result System::setListenerAttributes(int32_t listener, const Attributes3D* attributes,
                                     const Vector* attenuationPosition) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::setListenerAttributes");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // There is one listener, with index 0.
    if (listener != 0 || !attributes)
        return call.Finish(kErrInvalidParam, "%d", listener);
    system->mListener = *attributes;
    // Without a position of its own, attenuation is measured from the listener. Passing null
    // therefore also ends an earlier separate position.
    system->mAttenuationPosition = attenuationPosition ? *attenuationPosition : attributes->mPosition;
    return call.Finish(kOk);
}

Result System::getListenerAttributes(int32_t listener, Attributes3D* attributes, Vector* attenuationPosition) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::getListenerAttributes");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (listener != 0)
        return call.Finish(kErrInvalidParam, "%d", listener);
    // Either output may be null, and the values are those last set.
    if (attributes)
        *attributes = system->mListener;
    if (attenuationPosition)
        *attenuationPosition = system->mAttenuationPosition;
    return call.Finish(kOk);
}

Result System::getBufferUsage(BufferUsage* usage) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::getBufferUsage");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    if (!usage)
        return call.Finish(kErrInvalidParam, "null");
    // The capacity is given in calls: the default 32768 bytes at 32 a call make 1024. It is a
    // figure for the report, and this function enforces no limit.
    uint32_t queueBytes = system->mStudioAdvanced.mCommandQueueSize != 0 ? system->mStudioAdvanced.mCommandQueueSize
                                                                         : kDefaultCommandQueueBytes;
    usage->mStudioCommandQueue =
        BufferInfo{system->mCommands, system->mCommandPeak, static_cast<int32_t>(queueBytes / kCommandBytes), 0, 0.0f};
    // These counts come from the table all systems share, so with two systems each reports the
    // handles of both.
    const HandleTable& handles = GetGlobals().mHandles;
    usage->mStudioHandle =
        BufferInfo{static_cast<int32_t>(handles.GetLiveCount()), static_cast<int32_t>(handles.GetPeakCount()),
                   static_cast<int32_t>(handles.GetCapacity()), 0, 0.0f};
    return call.Finish(kOk);
}

Result System::setCallback(SystemCallback callback, uint32_t typeMask) const
{
    ApiCall call(InstanceType::StudioSystem, *this, "Studio::System::setCallback");
    SystemState* system = call.FindSystem(ObjectKind::StudioSystem);
    if (!system)
        return call.Finish(kErrInvalidHandle);
    // Replaces callback and mask together, and a null callback turns notices off. The core
    // system's callback and mask are separate and stay as they are.
    system->mStudioCallback = callback;
    system->mStudioMask = typeMask;
    return call.Finish(kOk);
}

}  // namespace vel::AudioEngine::Studio
