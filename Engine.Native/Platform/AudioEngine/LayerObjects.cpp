/*
 * Finds, measures, loads and destroys the records a system owns, keeping the handle table and the
 * count of live bytes in step with them. Sound files go through the same stages whether held or
 * streamed: the layout or data is read, the total is checked against the pool, all buffers are
 * made, and only then is the sound filled in. Destruction removes handles before the objects they
 * point to, and instances before the events they refer to. Failed allocations are queued on the
 * system for later reporting. Nothing here takes the layer's lock, so callers must already hold
 * it.
 */
#include "Platform/AudioEngine/LayerObjects.h"

#include "Platform/AudioEngine/SampleReader.h"

#include "Code/Helpers/AsciiCase.h"
#include "Platform/Os/FileSystem.h"

#include <algorithm>
#include <limits>

namespace vel::AudioEngine::Layer
{
namespace
{
// A bus chain longer than this is cut there (buses of different banks can name each other).
constexpr int kMaxBusDepth = 16;

// Erasing the owner frees the object, so the caller's pointer is dead afterwards. The other owners
// keep their order, which the lookups in load order depend on. An object that is not in the list
// is ignored.
template <typename T>
void EraseOwned(std::vector<std::unique_ptr<T>>& owners, const T* object)
{
    auto found = std::find_if(owners.begin(), owners.end(),
                              [object](const std::unique_ptr<T>& owner) { return owner.get() == object; });
    if (found != owners.end())
        owners.erase(found);
}

void RemoveGroup(InstanceState& instance)
{
    if (!instance.mGroup)
        return;
    // Both handles point into the group, so they are removed before reset frees it and its panner.
    HandleTable& handles = GetGlobals().mHandles;
    if (instance.mGroup->mPan)
        handles.Remove(instance.mGroup->mPan->mHandle);
    handles.Remove(instance.mGroup->mHandle);
    instance.mGroup.reset();
}

void RemoveBankBuses(SystemState& system, BankState* bank)
{
    HandleTable& handles = GetGlobals().mHandles;
    // The index moves on only when a bus stays; after an erase the next bus has slid into position
    // i.
    for (size_t i = 0; i < system.mBuses.size();)
    {
        BusState& bus = *system.mBuses[i];
        bus.mDefiners.erase(std::remove(bus.mDefiners.begin(), bus.mDefiners.end(), bank), bus.mDefiners.end());
        // A bus lives as long as one loaded bank defines it. Defined by banks A and B, it survives
        // the unloading of A with B left in the list, and goes when B is unloaded.
        if (!bus.mDefiners.empty())
        {
            ++i;
            continue;
        }
        handles.Remove(bus.mHandle);
        system.mBuses.erase(system.mBuses.begin() + static_cast<ptrdiff_t>(i));
    }
}
}  // namespace

// Has to give the same sum as the SampleBuffer constructor, since the pool check uses this figure
// and the live count uses that one. 48000 stereo frames of PCM are 96000 values, so 192000 bytes
// plus the name and the record.
int64_t HeldBytes(const BankSample& sample)
{
    return static_cast<int64_t>(sizeof(SampleBuffer) + sample.mName.size() + sample.mPcm.size() * sizeof(int16_t) +
                                sample.mCoded.size());
}

// The frames are copied and not moved, because the buffer's vectors use FrameAllocator and so have
// another type than the sample's.
SampleBuffer::SampleBuffer(BankSample&& sample)
    : mName(std::move(sample.mName)),
      mCodec(sample.mCodec),
      mRate(sample.mRate),
      mChannels(sample.mChannels),
      mFrames(sample.mFrames),
      mPcm(sample.mPcm.begin(), sample.mPcm.end()),
      mCoded(sample.mCoded.begin(), sample.mCoded.end())
{
    // Assigning empty vectors gives the source's memory back at once; clear() would keep its
    // capacity, and both copies would stay in memory.
    sample.mPcm = std::vector<int16_t>();
    sample.mCoded = std::vector<uint8_t>();
    // Summed from the members, as the sample is empty by now.
    mCountedBytes = static_cast<int64_t>(sizeof(SampleBuffer) + mName.size() + mPcm.size() * sizeof(int16_t) +
                                         mCoded.size());
    // Comes last: when an allocation above throws, the destructor does not run, and nothing has
    // been counted that would need taking back.
    AddLiveBytes(mCountedBytes);
}

SampleBuffer::~SampleBuffer()
{
    // Takes back the stored figure and not a new sum, so the count returns to where it was.
    AddLiveBytes(-mCountedBytes);
}

SampleRef MakeSampleBuffer(SystemState& system, BankSample&& sample)
{
    // Measured before the constructor takes the sample apart, so that the failure report has the
    // right size.
    int64_t bytes = HeldBytes(sample);
    try
    {
        return std::make_shared<const SampleBuffer>(std::move(sample));
    }
    catch (const std::bad_alloc&)
    {
        // The report holds 32 bits, so a request of 3000000000 bytes is reported as 2147483647.
        // The log line gives the full number.
        int32_t reported = static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
        system.mAllocationFailures.push_back(AllocationFailure{"sample frames", reported});
        VEL_AUDIO_MESSAGE(kDebugLevelWarning, "%lld bytes of sample frames cannot be had", static_cast<long long>(bytes));
        return nullptr;
    }
}

EventState* FindEvent(SystemState& system, const Guid& id)
{
    for (const std::unique_ptr<BankState>& bank : system.mBanks)
    {
        auto found = bank->mEventsById.find(id);
        if (found != bank->mEventsById.end())
            return found->second;
    }
    return nullptr;
}

BusState* FindBus(SystemState& system, const Guid& id)
{
    for (const std::unique_ptr<BusState>& bus : system.mBuses)
    {
        if (bus->mId == id)
            return bus.get();
    }
    return nullptr;
}

// Only ASCII letters change; other bytes, such as those of UTF-8 characters, stay as they are. The
// keys of mPathEntries must be made in the same way for a lookup to match.
std::string PathKey(std::string_view path)
{
    std::string key(path);
    for (char& c : key)
        c = AsciiToLower(c);
    return key;
}

bool FindPathId(const SystemState& system, const char* path, Guid& id)
{
    // The path must not be null, since it becomes a string_view here. The output id is written
    // only when a bank has the path.
    std::string key = PathKey(path);
    for (const std::unique_ptr<BankState>& bank : system.mBanks)
    {
        auto found = bank->mPathEntries.find(key);
        if (found != bank->mPathEntries.end())
        {
            id = bank->mContent.mPaths[found->second].mId;
            return true;
        }
    }
    return false;
}

// The pointer leads into the bank's own content, so it must not be kept beyond the unloading of
// that bank.
const std::string* FindIdPath(const SystemState& system, const Guid& id)
{
    for (const std::unique_ptr<BankState>& bank : system.mBanks)
    {
        auto found = bank->mIdEntries.find(id);
        if (found != bank->mIdEntries.end())
            return &bank->mContent.mPaths[found->second].mPath;
    }
    return nullptr;
}

ChainMix GetChainMix(SystemState& system, const Guid& id)
{
    // An id that no loaded bank defines leaves the mix neutral: volume 1, pitch 1 and no filter.
    ChainMix mix;
    const BusState* bus = FindBus(system, id);
    // Without the depth limit, two buses that name each other as parent would loop forever. With
    // it such a pair ends after 16 steps, each bus applied eight times.
    for (int depth = 0; bus && depth < kMaxBusDepth; ++depth)
    {
        mix.mVolume *= bus->mBankVolume * bus->mUserVolume * bus->mEffectVolume;
        mix.mPitch *= bus->mEffectPitch;
        // Volumes and pitches multiply along the chain, but the lowest cutoff wins: buses with
        // volumes 0.5 and 0.8 and cutoffs 20000 and 5000 give 0.4 and 5000.
        mix.mCutoff = std::min(mix.mCutoff, bus->mEffectCutoff);
        // The chain also ends at a parent that is not among the loaded buses, keeping the mix
        // gathered so far.
        bus = bus->mParent.IsZero() ? nullptr : FindBus(system, bus->mParent);
    }
    return mix;
}

void DestroyInstance(SystemState& system, InstanceState* instance)
{
    AddLiveBytes(-instance->mCountedBytes);
    RemoveGroup(*instance);
    GetGlobals().mHandles.Remove(instance->mHandle);
    // Last, because it frees the instance that the lines above still read.
    EraseOwned(system.mInstances, instance);
}

void UnloadBankState(SystemState& system, BankState* bank)
{
    AddLiveBytes(-bank->mCountedBytes);
    HandleTable& handles = GetGlobals().mHandles;
    // Instances go first, as they point to events the bank owns. Counting down is needed because
    // DestroyInstance erases from this same vector: only elements already visited shift.
    for (size_t i = system.mInstances.size(); i-- > 0;)
    {
        if (system.mInstances[i]->mEvent->mBank == bank)
            DestroyInstance(system, system.mInstances[i].get());
    }
    for (const std::unique_ptr<EventState>& event : bank->mEvents)
        handles.Remove(event->mHandle);
    for (const std::unique_ptr<SoundState>& sound : bank->mSampleSounds)
    {
        // Slots are filled on first use, so a sample whose sound was never needed has a null
        // entry.
        if (sound)
            handles.Remove(sound->mHandle);
    }
    RemoveBankBuses(system, bank);
    handles.Remove(bank->mHandle);
    // Frees the bank with its events and sounds. Sample buffers are shared, so one that is still
    // referenced elsewhere outlives it and stays in the live count.
    EraseOwned(system.mBanks, bank);
}

void DestroySystem(SystemState* system)
{
    HandleTable& handles = GetGlobals().mHandles;
    system->mDevice.reset();
    // Each call erases its bank from mBanks, so the loop takes the last one anew every time and
    // must not hold an iterator.
    while (!system->mBanks.empty())
        UnloadBankState(*system, system->mBanks.back().get());
    while (!system->mInstances.empty())
        DestroyInstance(*system, system->mInstances.back().get());
    // Only the handles need removing here; the sound records are freed with the system below.
    for (const std::unique_ptr<SoundState>& sound : system->mSounds)
        handles.Remove(sound->mHandle);
    handles.Remove(system->mMaster.mHandle);
    handles.Remove(system->mCoreHandle);
    handles.Remove(system->mStudioHandle);
    std::vector<SystemState*>& systems = GetGlobals().mSystems;
    // Taken off the global list before the delete, so that the list does not keep a dangling
    // pointer.
    systems.erase(std::remove(systems.begin(), systems.end(), system), systems.end());
    delete system;
}

bool QueueCallback(InstanceState& instance, PendingCallback&& callback)
{
    // The type is tested as a bit of the mask: a mask of 6 lets types 2 and 4 through, but not 8.
    if (!instance.mCallback || (instance.mMask & callback.mType) == 0)
        return false;
    SystemState& system = *instance.mSystem;
    // When the queue is full the new callback is dropped and counted, while the older ones keep
    // their place.
    if (system.mCallbacks.size() >= kMaxPendingCallbacks)
    {
        ++system.mDroppedCallbacks;
        return false;
    }
    // The entry carries the instance's handle and not its address, so it can outlive the instance
    // without dangling. Callers need not fill it in.
    callback.mInstance = instance.mHandle;
    system.mCallbacks.push_back(std::move(callback));
    return true;
}

Result ReadSoundFile(IStream& file, SoundState& sound, bool keepCoded, std::string& problem)
{
    char magic[4] = {};
    if (file.GetSize() <= 0)
    {
        problem = "the file is empty";
        return kErrFileNotFound;
    }
    // One slot for a WAV file; a voice bank replaces the whole vector with its lines.
    std::vector<BankSample> samples(1);
    Result result = kOk;
    // The length test comes first, so a file shorter than four bytes is not compared and goes to
    // the WAV reader.
    bool voiceBank =
        file.Read(magic, sizeof(magic)) == sizeof(magic) && memcmp(magic, BankFormat::kVoiceBankMagic, 4) == 0;
    if (voiceBank)
    {
        VoiceBankContent content;
        result = ReadVoiceBankFile(file, content, keepCoded, problem);
        samples = std::move(content.mLines);
    }
    else
        result = ReadWavFile(file, samples[0], problem);
    if (result != kOk)
        return result;
    int64_t bytes = 0;
    for (const BankSample& sample : samples)
        bytes += HeldBytes(sample);
    // The total is checked before any buffer is made, so a voice bank that does not fit is refused
    // whole and not loaded in part.
    if (!FitsInPool(*sound.mSystem, bytes, "createSound"))
    {
        problem = "its frames do not fit in the memory pool";
        return kErrMemory;
    }
    // Collected apart from the sound: if one buffer fails, those already made are freed on return
    // and the sound keeps its earlier state.
    std::vector<SampleRef> buffers;
    for (BankSample& sample : samples)
    {
        buffers.push_back(MakeSampleBuffer(*sound.mSystem, std::move(sample)));
        if (!buffers.back())
        {
            problem = "the memory for its frames cannot be had";
            return kErrMemory;
        }
    }
    if (voiceBank)
        sound.mSubSounds = std::move(buffers);
    else
        sound.mWhole = std::move(buffers[0]);
    return kOk;
}

namespace
{
// A stream's lines (or its one WAV sample) in the file, their data left there.
Result OpenStreamFile(IStream& file, SoundState& sound, std::string& problem)
{
    char magic[4] = {};
    std::vector<BankSample> samples(1);
    std::vector<uint64_t> offsets(1);
    std::vector<uint64_t> sizes(1);
    Result result = kOk;
    bool voiceBank =
        file.Read(magic, sizeof(magic)) == sizeof(magic) && memcmp(magic, BankFormat::kVoiceBankMagic, 4) == 0;
    if (voiceBank)
    {
        VoiceBankContent content;
        VoiceBankLayout layout;
        result = ReadVoiceBankLayout(file, content, layout, problem);
        samples = std::move(content.mLines);
        offsets = std::move(layout.mOffsets);
        sizes = std::move(layout.mSizes);
    }
    else
    {
        result = ReadWavLayout(file, samples[0], offsets[0], problem);
        // Two bytes for each 16-bit value: 48000 stereo frames take 192000 bytes. Widening the
        // first factor keeps the product from wrapping at 32 bits.
        sizes[0] = uint64_t(samples[0].mFrames) * samples[0].mChannels * 2;
    }
    // Samples and offsets must pair up one to one, since the loop below reads both with the same
    // index.
    if (result != kOk || samples.size() != offsets.size())
        return result != kOk ? result : kErrFileBad;
    int64_t bytes = 0;
    // The path is counted once per line because each buffer holds a path string of its own.
    for (const BankSample& sample : samples)
        bytes += HeldBytes(sample) + static_cast<int64_t>(sound.mPath.size());
    if (!FitsInPool(*sound.mSystem, bytes, "createSound"))
    {
        problem = "its lines do not fit in the memory pool";
        return kErrMemory;
    }
    std::vector<SampleRef> buffers;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        buffers.push_back(MakeUnheldSample(*sound.mSystem, std::move(samples[i]), sound.mPath, offsets[i], sizes[i]));
        if (!buffers.back())
        {
            problem = "the memory for its lines cannot be had";
            return kErrMemory;
        }
    }
    // The first block of the first line must decode for the stream to be ready.
    if (!buffers.empty() && buffers[0]->mFrames != 0)
    {
        // Room for one decode window over all channels. A first line without frames skips this
        // trial, as its read of 0 would look like a failure.
        std::vector<int16_t> block(size_t(kDecodeWindowFrames) * buffers[0]->mChannels);
        std::unique_ptr<SampleReader> reader = OpenSampleReader(buffers[0], problem);
        if (!reader || reader->Read(block.data(), kDecodeWindowFrames) == 0)
        {
            // When no reader could be opened, the text OpenSampleReader was given to fill is left
            // alone; only a failed read sets this one.
            if (reader)
                problem = "its first block does not decode";
            return kErrFileBad;
        }
    }
    if (voiceBank)
        sound.mSubSounds = std::move(buffers);
    else
        sound.mWhole = std::move(buffers[0]);
    return kOk;
}
}  // namespace

bool FitsInPool(SystemState& system, int64_t bytes, const char* source)
{
    const Globals& globals = GetGlobals();
    // A pool size of 0 means no limit, and an exact fit passes: with a pool of 1000 and 900 live,
    // 100 bytes fit and 101 do not. Nothing is reserved by this check; the live count rises only
    // when the buffers are made.
    if (globals.mPoolBytes == 0 || globals.mLiveBytes.load() + bytes <= globals.mPoolBytes)
        return true;
    int32_t reported = static_cast<int32_t>(std::min<int64_t>(bytes, std::numeric_limits<int32_t>::max()));
    system.mAllocationFailures.push_back(AllocationFailure{source, reported});
    VEL_AUDIO_MESSAGE(kDebugLevelWarning, "%s: %lld bytes do not fit in the memory pool of %lld bytes", source,
                      static_cast<long long>(bytes), static_cast<long long>(globals.mPoolBytes));
    return false;
}

void OpenRequestedStreams(SystemState& system)
{
    for (const std::unique_ptr<SoundState>& sound : system.mSounds)
    {
        // Each stream is tried once, because the attempt moves it from Loading to Ready or Error.
        if (sound->mOpenState != OpenState::Loading)
            continue;
        FileStream file;
        // This text stands for the case that OpenPath fails; after that, OpenStreamFile supplies
        // its own.
        std::string problem = "the file cannot be opened";
        Result result = file.OpenPath(sound->mPath, kFileRead | kFileBinary) ? OpenStreamFile(file, *sound, problem)
                                                                              : kErrFileNotFound;
        sound->mOpenState = result == kOk ? OpenState::Ready : OpenState::Error;
        if (result != kOk)
        {
            // Makes sure that a sound in the Error state holds no lines that could be played.
            sound->mSubSounds.clear();
            sound->mWhole.reset();
            VEL_AUDIO_MESSAGE(kDebugLevelWarning, "Stream %s cannot be played: %s", sound->mPath.c_str(),
                              problem.c_str());
        }
    }
}

}  // namespace vel::AudioEngine::Layer
