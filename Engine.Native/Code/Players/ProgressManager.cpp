#include "Code/Players/ProgressManager.h"

#include "Code/App.h"
#include "Code/CodeVersion.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/SaveFormat.h"
#include "Code/Players/WriteOrder.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <lua.h>
#include <lz4.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <utility>

namespace vel
{

uint8_t ProgressManager::sDebugToolsUsed = 0;
DateTime ProgressManager::sLastLoadTime;
DateTime ProgressManager::sLastSaveTime;
std::string ProgressManager::sLoadedFileName;
LeastFormCallRecorder ProgressManager::sCallRecorder;
std::string ProgressManager::sLoadedFolder;
SaveFileEntry ProgressManager::sCurrentSaveFile;
std::string ProgressManager::sSaveName;
std::string ProgressManager::sDevSaveName;
bool ProgressManager::sSaveOnNextMapBegin = false;
IPlatformSaveDevice* ProgressManager::sRestoreDevice = nullptr;
std::string ProgressManager::sCurrentRequestedLoadName;
std::string ProgressManager::sPreviousRequestedLoadName;
bool ProgressManager::sOfferPreviousLoadRequest = true;

void MarkDebugToolsUsed()
{
    ProgressManager::sDebugToolsUsed = 1;
}

namespace
{
constexpr const char* kUnknownLocation = "???";
constexpr const char* kDevSaveTimeFormat = "%Y-%m-%d %H-%M";
constexpr int kStorageEvent = 2;
constexpr size_t kTimeTextCapacity = 100;

struct RoomTag
{
    const char* mKey;
    const char* mTag;
};
constexpr RoomTag kRoomTags[] = {
    {"WellShop", "WellShop"},
    {"SurfaceShop", "SurfaceShop"},
    {"ChallengeSwitch", "ChallengeSwitch"},
    {"SellTraitShop", "SellTraitShop"},
    {"UseableFishingPoint", "FishingPoint"},
    {"UseableHarvestPoint", "HarvestPoint"},
    {"UseableShovelPoint", "ShovelPoint"},
    {"UseablePickaxePoint", "PickaxePoint"},
    {"UseableExorcismPoint", "ExorcismPoint"},
};

int64_t SteadyMilliseconds()
{
    return static_cast<int64_t>(Clock::GetTimeUs() / 1000);
}

// The stamp of the last accepted save request on the guard's clock; none before the first.
bool sHasSaveStamp = false;
int64_t sLastSaveStamp = 0;

// The pending load waiting for the map loading's pre-script step.
std::unique_ptr<BinaryLoadData> sPendingLoad;

// The marker container, rebuilt by every SaveValidCheckpoint; the lock orders the threads that
// mark a checkpoint at the same time (the assertion dialog may run on any of them).
std::mutex sCheckpointLock;

IPlatformSaveDevice* PrimaryDevice()
{
    return sRemoteSaveDevice != nullptr ? sRemoteSaveDevice : sLocalSaveDevice;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportError(const SaveLoadError& error)
{
    if (!App::Exists() || App::Instance()->GetScreenManager() == nullptr)
    {
        VEL_LOG(kLogError, "No screen manager to show the error %s (%s)", error.mCode.c_str(), error.mFileName.c_str());
        return;
    }
    App::Instance()->GetScreenManager()->ReportError(error);
}

std::string ToLower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string LowerStem(const std::string& name)
{
    return ToLower(PlatformFile::GetFileNameWithoutExtension(name));
}

// A sealed container's bytes, copied once for the device writes of one save.
using SealedBytes = std::shared_ptr<const std::vector<uint8_t>>;

SealedBytes SnapshotSealed(BinarySaveData& data)
{
    const size_t size = static_cast<size_t>(data.mStream.Tell());
    return std::make_shared<const std::vector<uint8_t>>(data.mData.begin(),
                                                        data.mData.begin() + static_cast<std::ptrdiff_t>(size));
}

// Writes every byte of the snapshot; a short write is reported as such, so the device keeps the
// previous file and queues its error.
SaveWriter SnapshotWriter(const SealedBytes& bytes)
{
    return [bytes](FileStream& stream) { return stream.Write(bytes->data(), bytes->size()) == bytes->size(); };
}

// The hand-over of a save container to the save worker. A save gathers into one of two
// containers that no seal job holds; from then until its seal job has run (or was dropped) the
// container is the job's. One seal job is on the worker at a time, so the writes are queued in the
// order of the saves; a save made while one is there waits behind it in the other container, and
// starts when the first one ends. With both containers held (the worker stuck behind writes that
// do not finish) a save is refused: the main thread never waits for the worker.
constexpr int kSaveContainerCount = 2;
std::mutex sSealLock;
std::condition_variable sSealDone;
bool sContainerHeld[kSaveContainerCount] = {};
// The container of the seal job on the worker, -1 without one.
int sSealOnWorker = -1;
std::shared_ptr<ProgressManager::SealJob> sWaitingSeal;
// Seal jobs are numbered as they are handed over and end in that order (run, or dropped unrun at a
// shut-down); a read waits for the number that was handed over when it was asked for.
uint64_t sSealsHandedOver = 0;
uint64_t sSealsEnded = 0;
// The containers themselves; only the main thread makes or frees them, while it holds the slot.
std::unique_ptr<BinarySaveData> sSaveContainers[kSaveContainerCount];
// The sealed bytes of the last save whose seal succeeded, which RetrySave writes again; null after
// a save that failed half-way.
SealedBytes sLastSealed;

}  // namespace

// What a save leaves to the save worker: the serialised script state still to be compressed into
// the container (when there is one), and the device writes to queue once it is sealed.
struct ProgressManager::SealJob
{
    BinarySaveData* mContainer = nullptr;
    bool mHasScriptState = false;
    std::string mScriptState;
    IPlatformSaveDevice* mLocalDevice = nullptr;
    IPlatformSaveDevice* mRemoteDevice = nullptr;
    IPlatformSaveDevice* mDevDevice = nullptr;
    SaveFileEntry mEntry;
    SaveFileEntry mDevEntry;
    SaveInfo mSummary;

    // The container this job holds, from its making until it ran or went unrun.
    int mSlot = -1;
    bool mReleased = false;
    // Its place in the order of the hand-overs; 0 before its hand-over.
    uint64_t mNumber = 0;

    explicit SealJob(int slot) : mSlot(slot) {}
    ~SealJob();
    SealJob(const SealJob&) = delete;
    SealJob& operator=(const SealJob&) = delete;
};

namespace
{
// A free container, now held by the new job; null when both are held.
std::shared_ptr<ProgressManager::SealJob> TakeSealJob()
{
    std::lock_guard<std::mutex> lock(sSealLock);
    for (int slot = 0; slot < kSaveContainerCount; ++slot)
    {
        if (sContainerHeld[slot])
            continue;
        sContainerHeld[slot] = true;
        return std::make_shared<ProgressManager::SealJob>(slot);
    }
    return nullptr;
}

void RunSealJob(ProgressManager::SealJob& job);

// Caller holds sSealLock. The numbers end in order, so the highest one ended says it all.
void MarkSealEnded(const ProgressManager::SealJob& job)
{
    sSealsEnded = std::max(sSealsEnded, job.mNumber);
    sSealDone.notify_all();
}

// After a job ran: its container is free again; the job waiting behind it, if any, is the next.
std::shared_ptr<ProgressManager::SealJob> EndSealJob(ProgressManager::SealJob& job)
{
    std::lock_guard<std::mutex> lock(sSealLock);
    sContainerHeld[job.mSlot] = false;
    job.mReleased = true;
    MarkSealEnded(job);
    std::shared_ptr<ProgressManager::SealJob> next = std::move(sWaitingSeal);
    sSealOnWorker = next ? next->mSlot : -1;
    return next;
}

// The job on the worker, and after it, in the same item, each job that came to wait behind it: a
// seal job never goes back into the worker's queue, so every seal handed over before a read was
// queued belongs to an item started before the read's (the worker starts items in their order).
void StartSealJob(const std::shared_ptr<ProgressManager::SealJob>& job)
{
    LoadTaskScheduler.Submit([job] {
        for (std::shared_ptr<ProgressManager::SealJob> current = job; current != nullptr;
             current = EndSealJob(*current))
            RunSealJob(*current);
    });
}

// To the worker at once when no seal job is there, else to wait behind it.
void SubmitSealJob(const std::shared_ptr<ProgressManager::SealJob>& job)
{
    {
        std::lock_guard<std::mutex> lock(sSealLock);
        job->mNumber = ++sSealsHandedOver;
        if (sSealOnWorker >= 0)
        {
            // The other container is the one on the worker, so no job waits yet.
            VEL_ASSERT(sWaitingSeal == nullptr);
            sWaitingSeal = job;
            return;
        }
        sSealOnWorker = job->mSlot;
    }
    StartSealJob(job);
}
}  // namespace

// A job that goes without having run (a save that failed before the hand-over, or a worker that
// shut down first) gives its container back; dropped from the worker, it takes the one waiting
// behind it along, unrun as well.
ProgressManager::SealJob::~SealJob()
{
    std::shared_ptr<SealJob> dropped;
    {
        std::lock_guard<std::mutex> lock(sSealLock);
        if (mReleased)
            return;
        sContainerHeld[mSlot] = false;
        MarkSealEnded(*this);
        if (sSealOnWorker == mSlot)
        {
            sSealOnWorker = -1;
            dropped = std::move(sWaitingSeal);
        }
    }
}

namespace
{

// Whether the state's LZ4 block fits the container whatever the bytes are: the block's bound
// is within the compressed-state limit and, with its length word, within the room the header
// left. Only then can the compression neither fail nor be refused, so it may run after the save
// answered; a larger state is compressed at once, where its refusal becomes the save's answer.
bool CompressionCannotFail(size_t length, const BinarySaveData& container)
{
    if (length > static_cast<size_t>(LZ4_MAX_INPUT_SIZE))
        return false;
    const size_t bound = static_cast<size_t>(LZ4_compressBound(static_cast<int>(length)));
    const size_t position = static_cast<size_t>(container.mStream.Tell());
    return bound <= kMaxCompressedScriptState && position + 4 + bound <= container.mData.size();
}

// The save worker's half of a save: compress the script state, seal, queue the device writes.
void RunSealJob(ProgressManager::SealJob& job)
{
    BinarySaveData& data = *job.mContainer;
    if (job.mHasScriptState)
    {
        const int capacity = LZ4_compressBound(static_cast<int>(job.mScriptState.size()));
        std::unique_ptr<char[]> block(new char[static_cast<size_t>(capacity)]);
        const int compressed = LZ4_compress_default(job.mScriptState.data(), block.get(),
                                                    static_cast<int>(job.mScriptState.size()), capacity);
        if (compressed < 1)
        {
            VEL_LOG(kLogError, "Unable to compress lua state");
            VEL_ASSERT_FAIL_MSG("Unable to compress lua state");
            std::lock_guard<std::mutex> lock(sSealLock);
            sLastSealed.reset();
            return;
        }
        SaveFormat::WriteString(data, std::string_view(block.get(), static_cast<size_t>(compressed)));
    }
    if (!data.Prepare())
    {
        VEL_LOG(kLogError, "The save %s could not be sealed; nothing is written", job.mEntry.mFileName.c_str());
        std::lock_guard<std::mutex> lock(sSealLock);
        sLastSealed.reset();
        return;
    }
    const SealedBytes sealed = SnapshotSealed(data);
    {
        std::lock_guard<std::mutex> lock(sSealLock);
        sLastSealed = sealed;
    }
    ProgressManager::QueueDeviceSave(job.mLocalDevice, job.mEntry, job.mSummary, SnapshotWriter(sealed));
    ProgressManager::QueueDeviceSave(job.mRemoteDevice, job.mEntry, job.mSummary, SnapshotWriter(sealed));
    ProgressManager::QueueDeviceSave(job.mDevDevice, job.mDevEntry, job.mSummary, SnapshotWriter(sealed));
}

// --- Reading the scripts' state, every read tolerant of missing tables and keys ---

// Pushes field `key` of the table at `index`; nil when that is no table.
void PushField(lua_State* state, int index, const char* key)
{
    if (lua_type(state, index) == LUA_TTABLE)
        lua_getfield(state, index, key);
    else
        lua_pushnil(state);
}

int32_t FieldInt(lua_State* state, int index, const char* key)
{
    PushField(state, index, key);
    const int32_t value = lua_type(state, -1) == LUA_TNUMBER ? static_cast<int32_t>(lua_tonumber(state, -1)) : 0;
    lua_pop(state, 1);
    return value;
}

std::string FieldString(lua_State* state, int index, const char* key)
{
    PushField(state, index, key);
    std::string text;
    if (lua_type(state, -1) == LUA_TSTRING)
    {
        size_t length = 0;
        const char* bytes = lua_tolstring(state, -1, &length);
        text.assign(bytes, length);
    }
    lua_pop(state, 1);
    return text;
}

// The text of the key at `index` (a copy is converted, so a table walk is not disturbed).
std::string KeyText(lua_State* state, int index)
{
    lua_pushvalue(state, index);
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    std::string text = bytes != nullptr ? std::string(bytes, length) : std::string();
    lua_pop(state, 1);
    return text;
}

void GatherShrineUpgradeTags(lua_State* state, int gameState, std::vector<std::string>& tags)
{
    PushField(state, gameState, "ShrineUpgrades");
    const int upgrades = lua_gettop(state);
    if (lua_type(state, upgrades) == LUA_TTABLE)
    {
        lua_pushnil(state);
        while (lua_next(state, upgrades) != 0)
        {
            lua_pop(state, 1);
            const std::string key = KeyText(state, -1);
            if (FieldInt(state, upgrades, key.c_str()) >= 1)
                tags.push_back(key);
        }
    }
    lua_pop(state, 1);
}

void GatherHeroTags(lua_State* state, int hero, std::vector<std::string>& tags)
{
    PushField(state, hero, "Weapons");
    const int weapons = lua_gettop(state);
    if (lua_type(state, weapons) == LUA_TTABLE)
    {
        lua_pushnil(state);
        while (lua_next(state, weapons) != 0)
        {
            lua_pop(state, 1);
            tags.push_back(KeyText(state, -1));
        }
    }
    lua_pop(state, 1);

    PushField(state, hero, "Traits");
    const int traits = lua_gettop(state);
    if (lua_type(state, traits) == LUA_TTABLE)
    {
        lua_pushnil(state);
        while (lua_next(state, traits) != 0)
        {
            lua_pop(state, 1);
            const int slot = lua_type(state, -1) == LUA_TNUMBER ? static_cast<int>(lua_tonumber(state, -1)) : 0;
            lua_rawgeti(state, traits, slot);
            if (lua_type(state, -1) == LUA_TTABLE)
                tags.push_back(FieldString(state, lua_gettop(state), "Name"));
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
}

void GatherRoomTags(lua_State* state, int currentRun, int hero, std::vector<std::string>& tags)
{
    PushField(state, currentRun, "CurrentRoom");
    const int room = lua_gettop(state);
    PushField(state, hero, "IsDead");
    const bool deadKnown = !lua_isnil(state, -1);
    lua_pop(state, 1);
    if (lua_type(state, room) == LUA_TTABLE && !deadKnown)
    {
        for (const RoomTag& roomTag : kRoomTags)
        {
            PushField(state, room, roomTag.mKey);
            if (!lua_isnil(state, -1))
                tags.push_back(roomTag.mTag);
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
}

// The summary of the scripts' "GameState" and, when asked, the notable-state tags.
void GatherSummary(SaveInfo& summary)
{
    lua_State* state = ScriptManager::LuaInterface.GetState();
    if (state == nullptr)
        return;
    const int base = lua_gettop(state);
    lua_getglobal(state, "GameState");
    const int gameState = lua_gettop(state);
    if (lua_type(state, gameState) == LUA_TTABLE)
    {
        summary.mExists = 1;
        summary.mLocation = FieldString(state, gameState, "LocationName");
        summary.mCompletedRuns = FieldInt(state, gameState, "CompletedRunsCache");
        summary.mSpentShrinePoints = FieldInt(state, gameState, "SpentShrinePointsCache");
        summary.mMaxMetaUpgradeCost = FieldInt(state, gameState, "MaxMetaUpgradeCostCache");
        summary.mReservedCounter = 0;
        summary.mReservedFlag = 0;
        summary.mEasyMode = ConfigOptions::EasyMode ? 1 : 0;
        summary.mTags.clear();
        if (ConfigOptions::SaveNotableLuaInfo)
        {
            GatherShrineUpgradeTags(state, gameState, summary.mTags);
            const std::string nextBiome = FieldString(state, gameState, "NextBiomeStateName");
            if (!nextBiome.empty())
                summary.mTags.push_back(nextBiome);
            lua_getglobal(state, "CurrentRun");
            const int currentRun = lua_gettop(state);
            PushField(state, currentRun, "Hero");
            const int hero = lua_gettop(state);
            GatherHeroTags(state, hero, summary.mTags);
            GatherRoomTags(state, currentRun, hero, summary.mTags);
        }
    }
    lua_settop(state, base);
}

// A file-name-safe piece of the dev-save name: separators and ".." become "_".
std::string SafeNamePart(std::string text)
{
    for (char& c : text)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
            c = '_';
    for (size_t at = text.find(".."); at != std::string::npos; at = text.find("..", at))
        text.replace(at, 2, "_");
    return text;
}

std::string MakeDevSaveName()
{
    if (ConfigOptions::DevSaveCustomName && !ProgressManager::sDevSaveName.empty())
    {
        std::string name = SafeNamePart(ProgressManager::sDevSaveName);
        ProgressManager::sDevSaveName.clear();
        return name;
    }
    DateTime now;
    now.SetToLocalNow();
    // Without a machine name the name starts with the time itself, not with a blank.
    const std::string machine = SafeNamePart(ConfigOptions::MachineName);
    return (machine.empty() ? "" : machine + " ") + now.ToString(kDevSaveTimeFormat);
}

// Reads the version word at the read position into the load data's version and flags.
bool ReadVersionWord(BinaryLoadData& loadData)
{
    uint32_t word = 0;
    if (!loadData.ReadUInt32(word))
        return false;
    loadData.mVersion = static_cast<int32_t>(SaveFormat::VersionOf(word));
    loadData.mFlags = static_cast<int32_t>(SaveFormat::FlagsOf(word));
    return true;
}

void LogUnsupportedVersion(int32_t version)
{
    VEL_LOG(kLogError, "Save game is unsupported version, expecting %d - %d, got %d", kSaveVersion, kSaveVersion,
            version);
    VEL_ASSERT_FAIL_MSG("Save game is unsupported version, expecting %d - %d, got %d", kSaveVersion, kSaveVersion,
                        version);
}

std::string ExceptionText(std::exception_ptr error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& exception)
    {
        return exception.what()[0] != '\0' ? exception.what() : "Unknown exception";
    }
    catch (...)
    {
        return "Unknown exception";
    }
}

void LogException(std::exception_ptr error)
{
    const std::string text = ExceptionText(error);
    VEL_LOG(kLogError, "%s", text.c_str());
    VEL_ASSERT_FAIL_MSG("%s", text.c_str());
}

SaveReader LoadReader(BinaryLoadData& loadData)
{
    return [&loadData](FileStream& stream) { return loadData.Load(stream); };
}

std::string SaveFolderPath()
{
    return FileSystem::GetResourceDirectory(kUserDataResourceDirectory);
}

// The header's time as UTC calendar time.
DateTime ToDateTime(uint64_t seconds)
{
    DateTime time;
    time.SetFromUnixTimeUtc(static_cast<int64_t>(seconds));
    return time;
}

std::string LocalTimeText(const DateTime& time)
{
    DateTime local;
    local.SetFromUnixTimeLocal(time.ComputeUnixTime());
    wchar_t wide[kTimeTextCapacity];
    wide[0] = L'\0';
    local.FormatLocalizedDateTime(wide, kTimeTextCapacity);
    std::string text;
    for (const wchar_t* c = wide; *c != L'\0'; ++c)
    {
        const uint32_t code = static_cast<uint32_t>(*c);
        if (code < 0x80)
        {
            text += static_cast<char>(code);
        }
        else if (code < 0x800)
        {
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        else
        {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return text;
}
}  // namespace

ProgressManager::MillisecondClock ProgressManager::sMonotonicClock = &SteadyMilliseconds;

// The buffers are made on first use, and made again only after CleanUp released them: the second
// container only when a save waits behind another. Main thread only; the caller holds the slot.
BinarySaveData& ProgressManager::SaveData(int slot)
{
    std::unique_ptr<BinarySaveData>& data = sSaveContainers[slot];
    if (data == nullptr)
        data = std::make_unique<BinarySaveData>(kSaveDataCapacity, true);
    return *data;
}

namespace
{
// The scripts' serialised state between the script host and a save or load; made at its first use,
// so that a run that never saves or loads never clears its megabytes.
std::vector<uint8_t> sLuaStateBuffer;
}  // namespace

std::vector<uint8_t>& ProgressManager::ScriptStateBuffer()
{
    if (sLuaStateBuffer.empty())
        sLuaStateBuffer.resize(kScriptStateBufferSize);
    return sLuaStateBuffer;
}

bool ProgressManager::CanSaveLoad()
{
    return PrimaryDevice() != nullptr && ConfigOptions::AllowSaveLoad;
}

void ProgressManager::SetLoadRequest(const std::string& name)
{
    sPreviousRequestedLoadName = sCurrentRequestedLoadName;
    sCurrentRequestedLoadName = name;
    sOfferPreviousLoadRequest = true;
}

// --- Saving ---

uint8_t ProgressManager::Save(const std::string& savePath, const std::string& nextMap, bool suspendNonPersisted,
                              bool showSaveSpinner)
{
    return SaveToDevices(savePath, sLocalSaveDevice, sRemoteSaveDevice, nextMap, suspendNonPersisted, showSaveSpinner);
}

uint8_t ProgressManager::SaveToDevices(const std::string& savePath, IPlatformSaveDevice* localDevice,
                                       IPlatformSaveDevice* remoteDevice, const std::string& nextMap,
                                       bool suspendNonPersisted, bool showSaveSpinner)
{
    const int64_t now = sMonotonicClock();
    if (sHasSaveStamp && now - sLastSaveStamp > 0 && now - sLastSaveStamp < kMinSaveIntervalMs)
    {
        VEL_LOG(kLogInfo, "Skipping save too close to last save time");
        return 0;
    }
    if (!CanSaveLoad())
    {
        VEL_LOG(kLogInfo, "Skipping save, !canSaveLoad");
        return 0;
    }
    if (localDevice == nullptr && remoteDevice == nullptr)
    {
        VEL_LOG(kLogError, "No save device found");
        VEL_ASSERT_FAIL_MSG("No save device found");
        return 0;
    }
    // From here the container belongs to this save's seal job; it is given back when the job goes.
    const std::shared_ptr<SealJob> job = TakeSealJob();
    if (job == nullptr)
    {
        // Two saves are still with the worker, which does not get through its writes: this one is
        // refused rather than waited for, and the player is told.
        VEL_LOG(kLogError, "The last saves are still being written; %s%s is not saved", savePath.c_str(),
                sSaveExtension);
        ReportError({"SaveErrorGeneric", "The last saves are still being written", savePath + sSaveExtension,
                     ProfileManager::sCurrentProfileName, "", nullptr});
        return 0;
    }
    sHasSaveStamp = true;
    sLastSaveStamp = now;
    sLastSaveTime = DateTime::UtcNow();
    const std::string fileName = savePath + sSaveExtension;

    SaveInfo summary;
    summary.mDebugToolsUsed = sDebugToolsUsed;
    GatherSummary(summary);

    sCurrentSaveFile = SaveFileEntry{ProfileManager::sCurrentProfileName,
                                     "",
                                     fileName,
                                     summary.mLocation.empty() ? kUnknownLocation : summary.mLocation,
                                     std::to_string(summary.mCompletedRuns),
                                     "",
                                     ""};

    BinarySaveData& data = SaveData(job->mSlot);
    SaveFormat::ResetContainer(data);
    job->mContainer = &data;
    if (!GatherSaveData(data, summary, nextMap, suspendNonPersisted, job.get()))
        return ForgetLastSealed();
    if (showSaveSpinner && App::Exists())
        App::Instance()->ResetCloudSaveSpinner();
    // Without a block left to compress the seal is cheap and its refusal is this save's answer.
    if (!job->mHasScriptState && !data.Prepare())
        return ForgetLastSealed();
    job->mLocalDevice = localDevice;
    job->mRemoteDevice = remoteDevice;
    job->mEntry = sCurrentSaveFile;
    job->mSummary = summary;

    const uint8_t localResult = QueuedResult(localDevice);
    const uint8_t remoteResult = QueuedResult(remoteDevice);
    if (localDevice != nullptr)
    {
        ProfileManager::sPreviousSavePath = ProfileManager::sCurrentSavePath;
        ProfileManager::sCurrentSavePath = localDevice->GetPath("", SaveFolderPath(), fileName);
    }
    LoadSaveScreen::mSaveInfos.Erase(fileName);

    if (ConfigOptions::UseDevSaves && sDevSaveDevice != nullptr)
    {
        const std::string devFileName = MakeDevSaveName() + sSaveExtension;
        job->mDevDevice = sDevSaveDevice;
        job->mDevEntry = SaveFileEntry{
            ProfileManager::sCurrentProfileName, "", devFileName, ProfileManager::sCurrentProfileName, "", "", ""};
        const uint8_t devResult = QueuedResult(sDevSaveDevice);
        const std::string devPath = sDevSaveDevice->GetPath("", SaveFolderPath(), devFileName);
        if (devResult != 3)
        {
            VEL_LOG(kLogError, "Failed to save %s with result %u", devPath.c_str(), devResult);
            VEL_ASSERT_FAIL_MSG("Failed to save %s with result %u", devPath.c_str(), devResult);
        }
        else
        {
            ProfileManager::sCurrentSavePath = devPath;
        }
        LoadSaveScreen::mSaveInfos.Erase(devFileName);
    }

    // The compression, the seal and the queueing of the device writes run on the save worker.
    SubmitSealJob(job);

    if (localDevice != nullptr && localResult != 3)
        return localResult;
    if (remoteDevice != nullptr && remoteResult != 3)
        return remoteResult;
    return 3;
}

bool ProgressManager::GatherSaveData(BinarySaveData& container, const SaveInfo& summary, const std::string& nextMap,
                                     bool suspendNonPersisted)
{
    return GatherSaveData(container, summary, nextMap, suspendNonPersisted, nullptr);
}

bool ProgressManager::GatherSaveData(BinarySaveData& container, const SaveInfo& summary, const std::string& nextMap,
                                     bool, SealJob* job)
{
    const auto start = std::chrono::steady_clock::now();
    SaveHeader header;
    header.mVersionWord = SaveFormat::MakeVersionWord(summary.mDebugToolsUsed != 0);
    header.mSaveTime = DateTime::GetCurrentUnixTime();
    header.mLocation = summary.mLocation;
    header.mCompletedRuns = summary.mCompletedRuns;
    header.mReservedCounter = summary.mReservedCounter;
    header.mSpentShrinePoints = summary.mSpentShrinePoints;
    header.mMaxMetaUpgradeCost = summary.mMaxMetaUpgradeCost;
    header.mEasyMode = summary.mEasyMode;
    header.mReservedFlag = summary.mReservedFlag;
    header.mTags = summary.mTags;
    header.mMapName = World::GetCurrentMapName();
    header.mNextMapName = nextMap;
    SaveFormat::WriteHeader(container, header);
    const bool result = !container.mStream.HasOverflowed() &&
                        static_cast<size_t>(container.mStream.Tell()) <= MAX_SAVE_HEADER_SIZE &&
                        SaveLua(container, job);
    VEL_LOG(kLogInfo, "GatherSaveData : %f s", SecondsSince(start));
    return result;
}

bool ProgressManager::SaveLua(BinarySaveData& container)
{
    return SaveLua(container, nullptr);
}

bool ProgressManager::SaveLua(BinarySaveData& container, SealJob* job)
{
    const auto start = std::chrono::steady_clock::now();
    lua_State* state = ScriptManager::LuaInterface.GetState();
    if (state == nullptr)
        return true;
    const int base = lua_gettop(state);
    lua_pushinteger(state, static_cast<lua_Integer>(GetCodeVersion()));
    lua_setglobal(state, "Revision");
    lua_getglobal(state, "Save");
    if (lua_type(state, -1) == LUA_TFUNCTION)
        ScriptManager::LuaInterface.PCall(0, 0);
    lua_settop(state, base);
    VEL_LOG(kLogInfo, "Lua::Save() : %f s", SecondsSince(start));

    lua_getglobal(state, "_saveData");
    if (lua_type(state, -1) != LUA_TSTRING)
    {
        lua_settop(state, base);
        return true;
    }
    size_t length = 0;
    const char* bytes = lua_tolstring(state, -1, &length);
    bool stored = false;
    if (job != nullptr && length < kScriptStateBufferSize && CompressionCannotFail(length, container))
    {
        // Copied off the script state, which only this thread may touch; compressed on the worker.
        job->mScriptState.assign(bytes, length);
        job->mHasScriptState = true;
        stored = true;
    }
    else if (length >= kScriptStateBufferSize)
    {
        VEL_LOG(kLogError, "Uncompressed lua state %d exceeded max allowable %d", static_cast<int>(length),
                static_cast<int>(kScriptStateBufferSize));
        VEL_ASSERT_FAIL_MSG("Uncompressed lua state %d exceeded max allowable %d", static_cast<int>(length),
                            static_cast<int>(kScriptStateBufferSize));
    }
    else
    {
        std::vector<uint8_t>& buffer = ScriptStateBuffer();
        const int compressed = LZ4_compress_default(bytes, reinterpret_cast<char*>(buffer.data()),
                                                    static_cast<int>(length), static_cast<int>(buffer.size()));
        if (compressed < 1)
        {
            VEL_LOG(kLogError, "Unable to compress lua state");
            VEL_ASSERT_FAIL_MSG("Unable to compress lua state");
        }
        else if (static_cast<size_t>(compressed) > kMaxCompressedScriptState)
        {
            VEL_LOG(kLogError, "Compressed lua state %d exceeded max allowable %d", compressed,
                    static_cast<int>(kMaxCompressedScriptState));
            VEL_ASSERT_FAIL_MSG("Compressed lua state %d exceeded max allowable %d", compressed,
                                static_cast<int>(kMaxCompressedScriptState));
        }
        else
        {
            SaveFormat::WriteString(container, std::string_view(reinterpret_cast<const char*>(buffer.data()),
                                                                static_cast<size_t>(compressed)));
            stored = !container.mStream.HasOverflowed();
        }
    }
    lua_settop(state, base);
    return stored;
}

uint8_t ProgressManager::QueuedResult(const IPlatformSaveDevice* device)
{
    return device == nullptr ? 0 : 3;
}

namespace
{
// Before a read of the file: the writes queued for it so far are made first, on this thread.
void MakeWaitingWritesOf(const std::string& folder, const std::string& fileName)
{
    WriteOrder::MakeWaitingWrites(WriteOrder::FileKey(folder, fileName));
}

// A read of a save on the save worker, after every save handed over before it was queued: their
// seal jobs run in an item started before this one, so this waits only for work already under way,
// never for an item queued behind it; then their writes, queued by now, are made here.
void AfterAcceptedSeals(uint64_t seals)
{
    std::unique_lock<std::mutex> lock(sSealLock);
    sSealDone.wait(lock, [seals] { return sSealsEnded >= seals; });
}

void AfterAcceptedWrites(uint64_t seals, const std::string& fileName)
{
    AfterAcceptedSeals(seals);
    MakeWaitingWritesOf("", fileName);
}

uint64_t SealsHandedOver()
{
    std::lock_guard<std::mutex> lock(sSealLock);
    return sSealsHandedOver;
}
}  // namespace

uint8_t ProgressManager::QueueDeviceSave(IPlatformSaveDevice* device, const SaveFileEntry& entry,
                                         const SaveInfo& summary, const SaveWriter& writer)
{
    if (device != nullptr)
    {
        const DeviceJob job{device, entry, writer, summary};
        const std::string order = WriteOrder::FileKey(entry.mFolder, entry.mFileName);
        const WriteOrder::Ticket write = WriteOrder::Queue(order, [job] { RunDeviceSave(job); });
        // The item keeps its write waiting while it lives, whoever then makes it.
        LoadTaskScheduler.Submit([write, order] { WriteOrder::MakeWaitingWrites(order); });
    }
    return QueuedResult(device);
}

uint8_t ProgressManager::RunDeviceSave(const DeviceJob& job)
{
    try
    {
        const bool remote = job.mDevice == sRemoteSaveDevice;
        const uint8_t result = job.mDevice->Save(job.mEntry.mOwner, job.mEntry.mFolder, job.mEntry.mFileName,
                                                 job.mEntry.mDisplayText, job.mWriter);
        if (result == kSaveResultOk && ConfigOptions::ValidateSaves && !remote)
            VerifySave(job.mEntry, job.mDevice, job.mExpected);
        if (result == kSaveResultFailed)
        {
            VEL_LOG(kLogError, "AsyncDevice save failed!");
            VEL_ASSERT_FAIL_MSG("AsyncDevice save failed!");
        }
        return result;
    }
    catch (...)
    {
        LogException(std::current_exception());
        return kSaveResultFailed;
    }
}

void ProgressManager::VerifySave(const SaveFileEntry& entry, IPlatformSaveDevice* device, const SaveInfo& expected)
{
    if (expected.mExists == 0)
        return;
    SaveInfo read;
    DateTime time;
    if (GetSaveInfo(entry.mOwner, entry.mFileName, device, read, time) != 3)
        return;
    const bool bad = read.mExists == 0 || read.mCorrupt != 0 || read.mReservedCounter != expected.mReservedCounter ||
                     read.mSpentShrinePoints != expected.mSpentShrinePoints ||
                     read.mMaxMetaUpgradeCost != expected.mMaxMetaUpgradeCost ||
                     read.mCompletedRuns != expected.mCompletedRuns || read.mLocation != expected.mLocation ||
                     read.mTags != expected.mTags;
    if (bad)
        ReportError({"SaveErrorPC", "Failed to save", entry.mFileName, entry.mOwner, entry.mFolder, device});
}

uint8_t ProgressManager::SaveToDevice(IPlatformSaveDevice* device, const SaveFileEntry& entry, const SaveInfo& summary,
                                      const SaveWriter& writer)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ProgressManager::SaveToDevice", __FILE__, __LINE__);
    if (device == nullptr)
        return 0;
    try
    {
        const uint8_t result = device->Save(entry.mOwner, entry.mFolder, entry.mFileName, entry.mDisplayText, writer);
        if (result == kSaveResultFailed)
            return 1;
        if (ConfigOptions::ValidateSaves && device != sRemoteSaveDevice)
            VerifySave(entry, device, summary);
        return 3;
    }
    catch (...)
    {
        VEL_LOG(kLogError, "%s", ExceptionText(std::current_exception()).c_str());
        return 1;
    }
}

uint8_t ProgressManager::ForgetLastSealed()
{
    std::lock_guard<std::mutex> lock(sSealLock);
    sLastSealed.reset();
    return 2;
}

uint8_t ProgressManager::RetrySave()
{
    if (!CanSaveLoad() || (sLocalSaveDevice == nullptr && sRemoteSaveDevice == nullptr))
        return 0;
    if (sCurrentSaveFile.mOwner.empty())
        return 0;
    SealedBytes sealed;
    {
        std::lock_guard<std::mutex> lock(sSealLock);
        // A save still with the worker is the newest one, and its writes are queued behind it:
        // sending an older one again would only come first.
        if (sSealOnWorker >= 0)
        {
            VEL_LOG(kLogInfo, "The last save of %s is still being written; it is not sent again",
                    sCurrentSaveFile.mFileName.c_str());
            return 3;
        }
        sealed = sLastSealed;
    }
    // Only a save that was sealed whole is written again: a later save that failed half-way is no
    // save.
    if (sealed == nullptr)
    {
        VEL_LOG(kLogError, "No complete save to retry for %s", sCurrentSaveFile.mFileName.c_str());
        return 2;
    }
    const uint8_t localResult = QueueDeviceSave(sLocalSaveDevice, sCurrentSaveFile, SaveInfo(), SnapshotWriter(sealed));
    const uint8_t remoteResult =
        QueueDeviceSave(sRemoteSaveDevice, sCurrentSaveFile, SaveInfo(), SnapshotWriter(sealed));
    if (sLocalSaveDevice != nullptr && localResult != 3)
        return localResult;
    if (sRemoteSaveDevice != nullptr && remoteResult != 3)
        return remoteResult;
    return 3;
}

// --- Loading ---

uint8_t ProgressManager::Load(const std::string& owner, const std::string& fileName, IPlatformSaveDevice* device,
                              bool verify, std::unique_ptr<BinaryLoadData>& loadData)
{
    loadData.reset();
    if (device == nullptr || ConfigOptions::ResetProgress || ProfileManager::sCurrentProfileName.empty() ||
        !CanSaveLoad())
        return 0;
    try
    {
        VEL_LOG(kLogInfo, "ProgressManager.load %s IPlatformSaveDevice", fileName.c_str());
        auto opened = std::make_unique<BinaryLoadData>(verify);
        // Not waited for: this read may run on the save worker, where a seal job queued behind it
        // could never run. The writes already queued are made first.
        MakeWaitingWritesOf("", fileName);
        if (device->Load(owner, "", fileName, LoadReader(*opened)) != kSaveResultOk)
        {
            if (device->Exists(owner, "", fileName))
            {
                VEL_LOG(kLogError, "saveDevice.Load failed");
                VEL_ASSERT_FAIL_MSG("saveDevice.Load failed");
                return 2;
            }
            VEL_LOG(kLogError, "Missing save %s", fileName.c_str());
            VEL_ASSERT_FAIL_MSG("Missing save %s", fileName.c_str());
            return 1;
        }
        if (opened->mCorrupt || (verify && !opened->mCppCompatVersion))
        {
            VEL_LOG(kLogError, "saveDevice.Load checksum failed");
            VEL_ASSERT_FAIL_MSG("saveDevice.Load checksum failed");
            return 2;
        }
        if (!ReadVersionWord(*opened))
        {
            VEL_LOG(kLogError, "Save game %s ends before its version", fileName.c_str());
            return 2;
        }
        // The restored file's name is set by the asynchronous open only: summaries and markers are
        // read through here too, some on the save worker.
        const int32_t version = opened->mVersion;
        loadData = std::move(opened);
        if (version == static_cast<int32_t>(kSaveVersion))
        {
            VEL_LOG(kLogInfo, "Load succeeded");
            return 3;
        }
        VEL_LOG(kLogError, "Save game %s is unsupported version, expecting %d - %d, got %d", fileName.c_str(),
                kSaveVersion, kSaveVersion, version);
        VEL_ASSERT_FAIL_MSG("Save game %s is unsupported version, expecting %d - %d, got %d", fileName.c_str(),
                            kSaveVersion, kSaveVersion, version);
        return 2;
    }
    catch (...)
    {
        loadData.reset();
        LogException(std::current_exception());
        return 2;
    }
}

uint8_t ProgressManager::LoadAsync(const std::string& owner, const std::string& fileName, IPlatformSaveDevice* device,
                                   bool verify, std::unique_ptr<BinaryLoadData>& loadData)
{
    loadData.reset();
    if (device == nullptr || ConfigOptions::ResetProgress)
        return 0;
    if (!ConfigOptions::OldestAllowedSave.empty())
    {
        const DateTime oldest = DateTime::Parse(ConfigOptions::OldestAllowedSave.c_str(), "%d-%d-%d");
        if (device->GetModifiedTime(owner, "", fileName) < oldest)
            return 0;
    }
    if (ProfileManager::sCurrentProfileName.empty() || !CanSaveLoad())
        return 0;
    try
    {
        VEL_LOG(kLogInfo, "ProgressManager.load %s IPlatformSaveDevice", fileName.c_str());
        // The job is waited for below, so it may use what lives on this frame.
        auto opened = std::make_unique<BinaryLoadData>(verify);
        BinaryLoadData& target = *opened;
        uint8_t result = 0;
        // The saves accepted so far land before the read, so a restore never gets an older state
        // than the one last saved (nor does the next save then write that older state over it).
        const uint64_t seals = SealsHandedOver();
        const uint32_t handle = LoadTaskScheduler.Submit([&target, &result, &owner, &fileName, device, verify, seals] {
            NotifyPlatformEvent(kStorageEvent, kStorageEvent);
            AfterAcceptedWrites(seals, fileName);
            const uint8_t deviceResult = device->Load(owner, "", fileName, LoadReader(target));
            if (deviceResult == kSaveResultFailed)
            {
                VEL_LOG(kLogInfo, "Missing save %s", fileName.c_str());
                result = 1;
            }
            else if (deviceResult == kSaveResultCorrupt)
            {
                VEL_LOG(kLogError, "saveDevice.Load failed");
                VEL_ASSERT_FAIL_MSG("saveDevice.Load failed");
                result = 2;
            }
            else if (deviceResult == kSaveResultOk)
            {
                if (target.mCorrupt || (verify && !target.mCppCompatVersion))
                {
                    VEL_LOG(kLogError, "saveDevice.Load checksum failed");
                    VEL_ASSERT_FAIL_MSG("saveDevice.Load checksum failed");
                    result = 2;
                    return;
                }
                ProfileManager::sCurrentSavePath = device->GetPath(owner, SaveFolderPath(), fileName);
                ProfileManager::sPreviousSavePath.clear();
                sLastLoadTime = DateTime::UtcNow();
                result = 3;
            }
        });
        App::WaitForJob(handle, LoadTaskScheduler);
        if (result == 3)
        {
            if (!ReadVersionWord(*opened))
                return 2;
            if (opened->mVersion != static_cast<int32_t>(kSaveVersion))
            {
                LogUnsupportedVersion(opened->mVersion);
                return 2;
            }
            sLoadedFileName = fileName;
            sLoadedFolder = owner;
            loadData = std::move(opened);
            VEL_LOG(kLogInfo, "Load succeeded");
            return 3;
        }
        if (result == 1)
        {
            VEL_LOG(kLogError, "Save game not found, %s", fileName.c_str());
            VEL_ASSERT_FAIL_MSG("Save game not found, %s", fileName.c_str());
        }
        return result;
    }
    catch (...)
    {
        loadData.reset();
        LogException(std::current_exception());
        return 2;
    }
}

uint8_t ProgressManager::LoadVerified(const std::string& owner, const std::string& fileName,
                                      std::unique_ptr<BinaryLoadData>& loadData, IPlatformSaveDevice* device)
{
    return LoadAsync(owner, fileName, device, true, loadData);
}

uint8_t ProgressManager::DevLoad(const std::string& owner, const std::string& fileName,
                                 std::unique_ptr<BinaryLoadData>& loadData)
{
    VEL_LOG(kLogInfo, "DevLoad of %s", fileName.c_str());
    return LoadAsync(owner, fileName, sDevSaveDevice, true, loadData);
}

bool ProgressManager::Restore(std::unique_ptr<BinaryLoadData>& loadData)
{
    if (!loadData)
        return false;
    if (loadData->mVersion != static_cast<int32_t>(kSaveVersion))
    {
        LogUnsupportedVersion(loadData->mVersion);
        return false;
    }
    if ((loadData->mFlags & 1) != 0)
        sDebugToolsUsed = 1;
    // The header after the version word; the map names are what the restore needs.
    uint64_t saveTime = 0;
    std::string location;
    int32_t counter = 0;
    uint8_t flag = 0;
    std::vector<std::string> tags;
    std::string mapName;
    std::string nextMapName;
    const bool whole = SaveFormat::ReadU64(*loadData, saveTime) && loadData->ReadString(location) &&
                       loadData->ReadInt32(counter) && loadData->ReadInt32(counter) && loadData->ReadInt32(counter) &&
                       loadData->ReadInt32(counter) && loadData->ReadUInt8(flag) && loadData->ReadUInt8(flag) &&
                       SaveFormat::ReadStringList(*loadData, tags) && loadData->ReadString(mapName) &&
                       loadData->ReadString(nextMapName);
    if (!whole)
    {
        VEL_LOG(kLogError, "Save game %s has a damaged header: %s", sLoadedFileName.c_str(),
                loadData->mReadError != nullptr ? loadData->mReadError : "it ends early");
        return false;
    }
    const size_t position = static_cast<size_t>(loadData->mStream.Tell());
    if (position > MAX_SAVE_HEADER_SIZE)
    {
        VEL_LOG(kLogError,
                "Warning: Save header size {%zu} exceeds max allowable {%d}. May not be fatal but this is a sign of "
                "trouble to come.",
                position, static_cast<int>(MAX_SAVE_HEADER_SIZE));
        VEL_REPORT("loadData->getStreamPosition() <= MAX_SAVE_HEADER_SIZE", nullptr,
                   "Warning: Save header size {%zu} exceeds max allowable {%d}. May not be fatal but this is a sign "
                   "of trouble to come.",
                   position, static_cast<int>(MAX_SAVE_HEADER_SIZE));
    }
    const std::string& map = nextMapName.empty() ? mapName : nextMapName;
    World* world = World::Instance();
    if (world != nullptr)
    {
        world->RequestMapStart(map,
                               World::GetCurrentMapName() == map ? BeginRequest::ReloadMap : BeginRequest::LoadMap);
        sPendingLoad = std::move(loadData);
    }
    else
    {
        loadData.reset();
    }
    return true;
}

bool ProgressManager::HasPendingLoad()
{
    return sPendingLoad != nullptr;
}

bool ProgressManager::PreScriptLoad()
{
    if (!sPendingLoad)
        return true;
    const bool loaded = LoadLua(*sPendingLoad);
    sPendingLoad.reset();
    return loaded;
}

bool ProgressManager::LoadLua(BinaryLoadData& loadData)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ProgressManager::LoadLua", __FILE__, __LINE__);
    const auto start = std::chrono::steady_clock::now();
    std::string block;
    if (!SaveFormat::ReadScriptState(loadData, block))
    {
        VEL_LOG(kLogError, "Unable to decompress save. Error code: %d, Save size: %d, Max decompress size %d", -1,
                static_cast<int>(loadData.BytesLeft()), static_cast<int>(kScriptStateBufferSize));
        VEL_ASSERT_FAIL_MSG("The script state of %s is missing or cut", sLoadedFileName.c_str());
        return false;
    }
    std::vector<uint8_t>& buffer = ScriptStateBuffer();
    const int decompressed = LZ4_decompress_safe(block.data(), reinterpret_cast<char*>(buffer.data()),
                                                 static_cast<int>(block.size()), static_cast<int>(buffer.size()));
    if (decompressed < 1)
    {
        VEL_LOG(kLogError, "Unable to decompress save. Error code: %d, Save size: %d, Max decompress size %d",
                decompressed, static_cast<int>(block.size()), static_cast<int>(kScriptStateBufferSize));
        VEL_ASSERT_FAIL_MSG("Unable to decompress save. Error code: %d, Save size: %d, Max decompress size %d",
                            decompressed, static_cast<int>(block.size()), static_cast<int>(kScriptStateBufferSize));
        return false;
    }
    lua_State* state = ScriptManager::LuaInterface.GetState();
    if (state == nullptr)
        return false;
    const int base = lua_gettop(state);
    lua_getglobal(state, "Load");
    if (lua_type(state, -1) != LUA_TFUNCTION)
    {
        lua_settop(state, base);
        return false;
    }
    // The bytes hold zero bytes: they go to the scripts as one string of their full length.
    lua_pushlstring(state, reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(decompressed));
    const int status = ScriptManager::LuaInterface.PCall(1, 0);
    lua_settop(state, base);
    if (status != LUA_OK)
        return false;
    VEL_LOG(kLogInfo, "ProgressManager::LoadLua %d -> %d %f : %f s", static_cast<int>(block.size()), decompressed,
            static_cast<double>(decompressed) / static_cast<double>(block.size()), SecondsSince(start));
    const World* world = World::Instance();
    lua_pushnumber(state, world != nullptr ? world->mWorldTime : 0.0f);
    lua_setglobal(state, "_worldTime");
    lua_pushnumber(state, world != nullptr ? world->mRealTime : 0.0f);
    lua_setglobal(state, "_worldTimeUnmodified");
    return true;
}

uint8_t ProgressManager::GetSaveInfo(const std::string& owner, const std::string& fileName, IPlatformSaveDevice* device,
                                     SaveInfo& summary, DateTime& saveTime)
{
    std::unique_ptr<BinaryLoadData> loadData;
    uint8_t result = Load(owner, fileName, device, true, loadData);
    summary.mDevice = device;
    if (result == 3)
    {
        if (!ReadSaveInfo(fileName, device, *loadData, summary, saveTime))
            result = 2;
    }
    else if (result == 2)
    {
        if (loadData)
        {
            summary.mUnsupported = 1;
            summary.mExists = 1;
        }
        else
        {
            summary.mCorrupt = 1;
        }
    }
    return result;
}

bool ProgressManager::ReadSaveInfoOfBytes(const std::string& fileName, std::string_view bytes, SaveInfo& summary,
                                          DateTime& saveTime)
{
    MemoryStream stream;
    BinaryLoadData loadData(true);
    if (!stream.Open(bytes.data(), bytes.size()) || !loadData.Load(stream) || !loadData.mCppCompatVersion ||
        !ReadVersionWord(loadData) || loadData.mVersion != static_cast<int32_t>(kSaveVersion))
    {
        VEL_LOG(kLogWarning, "%s is no whole save of this version", fileName.c_str());
        return false;
    }
    SaveInfo read;
    if (!ReadSaveInfo(fileName, nullptr, loadData, read, saveTime))
        return false;
    summary = std::move(read);
    return true;
}

bool ProgressManager::ReadSaveInfo(const std::string&, IPlatformSaveDevice*, BinaryLoadData& loadData,
                                   SaveInfo& summary, DateTime& saveTime)
{
    summary.mExists = 1;
    summary.mChecksum = loadData.mChecksum;
    if (loadData.mVersion != static_cast<int32_t>(kSaveVersion))
    {
        LogUnsupportedVersion(loadData.mVersion);
        summary.mCorrupt = 1;
        summary.mUnsupported = 1;
        return false;
    }
    summary.mDebugToolsUsed = static_cast<uint8_t>(loadData.mFlags & 1);
    uint64_t seconds = 0;
    SaveInfo read = summary;
    const bool whole = SaveFormat::ReadU64(loadData, seconds) && loadData.ReadString(read.mLocation) &&
                       loadData.ReadInt32(read.mCompletedRuns) && loadData.ReadInt32(read.mReservedCounter) &&
                       loadData.ReadInt32(read.mSpentShrinePoints) && loadData.ReadInt32(read.mMaxMetaUpgradeCost) &&
                       loadData.ReadUInt8(read.mEasyMode) && loadData.ReadUInt8(read.mReservedFlag) &&
                       SaveFormat::ReadStringList(loadData, read.mTags);
    if (!whole)
    {
        summary.mCorrupt = 1;
        return false;
    }
    summary = std::move(read);
    saveTime = ToDateTime(seconds);
    return true;
}

uint8_t ProgressManager::RestoreBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                                       IPlatformSaveDevice* device)
{
    VEL_LOG(kLogInfo, "Restoring backup: %s", fileName.c_str());
    if (device == nullptr)
        return 0;
    uint8_t result = 0;
    ChangeInWriteOrder(folder, fileName, [&result, &owner, &folder, &fileName, device] {
        NotifyPlatformEvent(kStorageEvent, kStorageEvent);
        result = device->RestoreBackup(owner, folder, fileName);
    });
    return result;
}

void ProgressManager::ChangeInWriteOrder(const std::string& folder, const std::string& fileName,
                                         const std::function<void()>& change)
{
    const std::string order = WriteOrder::FileKey(folder, fileName);
    const auto changeInOrder = [&order, &change] {
        WriteOrder::MakeWaitingWritesThen(order, [&change] {
            try
            {
                change();
            }
            catch (...)
            {
                LogException(std::current_exception());
            }
        });
    };
    // On the save worker, a seal job queued behind the item running here might never start: the
    // writes already queued are made first, as a read there does.
    if (LoadTaskScheduler.IsInWorkItem())
    {
        changeInOrder();
        return;
    }
    // The seal jobs handed over so far run in items started before this one, so the item waits
    // only for work already under way; their writes are queued by the time it takes the file.
    const uint64_t seals = SealsHandedOver();
    const uint32_t handle = LoadTaskScheduler.Submit([&changeInOrder, seals] {
        AfterAcceptedSeals(seals);
        changeInOrder();
    });
    App::WaitForJob(handle, LoadTaskScheduler);
}

// --- Save selection and checkpoints ---

SaveInfo ProgressManager::GetPreferredSave(const std::string& name, const std::vector<SaveInfo>& saves)
{
    if (saves.empty())
        return SaveInfo();
    VEL_LOG(kLogInfo, "Getting Preferred Save");
    const int32_t main = FindSaveInfoIndex(saves, name);
    const int32_t temp = FindSaveInfoIndex(saves, name + kTempSaveSuffix);
    const int32_t marker = FindSaveInfoIndex(saves, name + ".v");
    VEL_LOG(kLogInfo, "MainSaveInfo");
    const SaveInfo mainInfo = main >= 0 ? saves[static_cast<size_t>(main)] : SaveInfo();
    VEL_LOG(kLogInfo, "tempSaveInfo");
    const SaveInfo tempInfo = temp >= 0 ? saves[static_cast<size_t>(temp)] : SaveInfo();
    VEL_LOG(kLogInfo, "mainSaveIndex >");
    if (main >= 0 && mainInfo.mTime > tempInfo.mTime)
        return mainInfo;
    VEL_LOG(kLogInfo, "tempSaveIndex >");
    if (temp >= 0)
    {
        const bool valid = marker < 0 || saves[static_cast<size_t>(marker)].mChecksum != 0;
        if (valid || main < 0)
        {
            VEL_LOG(kLogInfo, "tempSaveValid >");
            return tempInfo;
        }
    }
    VEL_LOG(kLogInfo, "mainSaveIndex >= 0");
    return main >= 0 ? mainInfo : SaveInfo();
}

std::string ProgressManager::GetPreferredSaveFile(const std::string& name, IPlatformSaveDevice* device,
                                                  const std::vector<std::string>& fileNames, SaveInfo& summary)
{
    summary.mExists = 0;
    if (fileNames.empty())
        return "";
    VEL_LOG(kLogInfo, "Getting Preferred Save");
    const int32_t main = FindSaveFileIndex(fileNames, name);
    const int32_t temp = FindSaveFileIndex(fileNames, name + kTempSaveSuffix);
    auto readSummary = [&](int32_t index, SaveInfo& info) {
        if (index < 0)
            return;
        const std::string& fileName = fileNames[static_cast<size_t>(index)];
        DateTime time;
        if (GetSaveInfo(name, fileName, device, info, time) == 3)
        {
            info.mTime = time;
            info.mFileName = fileName;
            info.mTimeText = LocalTimeText(time);
        }
    };
    VEL_LOG(kLogInfo, "MainSaveInfo");
    SaveInfo mainInfo;
    readSummary(main, mainInfo);
    VEL_LOG(kLogInfo, "tempSaveInfo");
    SaveInfo tempInfo;
    readSummary(temp, tempInfo);
    VEL_LOG(kLogInfo, "mainSaveIndex >");
    if (main >= 0 && mainInfo.mTime > tempInfo.mTime)
    {
        summary = mainInfo;
        return fileNames[static_cast<size_t>(main)];
    }
    VEL_LOG(kLogInfo, "tempSaveIndex >");
    if (temp >= 0)
    {
        const uint8_t marker = LoadValidCheckpoint(name, device);
        if (marker == 1 || marker == 3 || main < 0)
        {
            VEL_LOG(kLogInfo, "tempSaveValid >");
            summary = tempInfo;
            return fileNames[static_cast<size_t>(temp)];
        }
    }
    VEL_LOG(kLogInfo, "mainSaveIndex >= 0");
    if (main < 0)
        return "";
    summary = mainInfo;
    return fileNames[static_cast<size_t>(main)];
}

int32_t ProgressManager::FindSaveInfoIndex(const std::vector<SaveInfo>& saves, const std::string& name)
{
    const std::string lower = ToLower(name);
    if (!sOfferPreviousLoadRequest && lower == LowerStem(sPreviousRequestedLoadName))
        return -1;
    for (size_t i = 0; i < saves.size(); ++i)
        if (LowerStem(saves[i].mFileName) == lower)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t ProgressManager::FindSaveFileIndex(const std::vector<std::string>& fileNames, const std::string& name)
{
    const std::string lower = ToLower(name);
    if (!sOfferPreviousLoadRequest && lower == LowerStem(sPreviousRequestedLoadName))
        return -1;
    for (size_t i = 0; i < fileNames.size(); ++i)
        if (LowerStem(fileNames[i]) == lower)
            return static_cast<int32_t>(i);
    return -1;
}

uint8_t ProgressManager::SaveValidCheckpoint(const std::string& name, bool valid)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ProgressManager::SaveValidCheckpoint", __FILE__, __LINE__);
    if (sCallRecorder)
        sCallRecorder("SaveValidCheckpoint " + name + (valid ? " 1" : " 0"));
    if (!CanSaveLoad() || (sLocalSaveDevice == nullptr && sRemoteSaveDevice == nullptr))
        return 0;
    const std::string fileName = name + sCheckpointExtension;
    SealedBytes sealed;
    {
        std::lock_guard<std::mutex> lock(sCheckpointLock);
        static BinarySaveData sCheckpointData(kCheckpointDataCapacity, false);
        SaveFormat::ResetContainer(sCheckpointData);
        SaveFormat::WriteCheckpointMarker(sCheckpointData, valid ? 1 : 0);
        if (!sCheckpointData.Prepare())
            return 0;
        sealed = SnapshotSealed(sCheckpointData);
    }
    const SaveFileEntry entry{ProfileManager::sCurrentProfileName, "", fileName, "", "", "", ""};
    const uint8_t localResult = QueueDeviceSave(sLocalSaveDevice, entry, SaveInfo(), SnapshotWriter(sealed));
    const uint8_t remoteResult = QueueDeviceSave(sRemoteSaveDevice, entry, SaveInfo(), SnapshotWriter(sealed));
    if (sLocalSaveDevice != nullptr && localResult != 3)
        return localResult;
    if (sRemoteSaveDevice != nullptr && remoteResult != 3)
        return remoteResult;
    return 3;
}

uint8_t ProgressManager::LoadValidCheckpoint(const std::string& name, IPlatformSaveDevice* device)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ProgressManager::LoadValidCheckpoint", __FILE__, __LINE__);
    std::unique_ptr<BinaryLoadData> loadData;
    uint8_t result = Load(name, name + sCheckpointExtension, device, false, loadData);
    if (result == 3)
    {
        uint8_t flag = 0;
        result = loadData->ReadUInt8(flag) ? (flag != 0 ? 3 : 0) : 2;
    }
    return result;
}

bool ProgressManager::HasSaveFile(const std::string& name)
{
    if (!CanSaveLoad())
        return false;
    const std::string fileName = name + sSaveExtension;
    IPlatformSaveDevice* device = GetMostRecentSaveDevice("", fileName);
    return device != nullptr && device->Exists(name, "", fileName);
}

IPlatformSaveDevice* ProgressManager::GetMostRecentSaveDevice(const std::string& owner, const std::string& fileName)
{
    if (sRemoteSaveDevice == nullptr)
    {
        VEL_LOG(kLogInfo, "Most recent save device is localSaveDevice");
        return sLocalSaveDevice;
    }
    const DateTime remoteTime = sRemoteSaveDevice->GetModifiedTime(owner, "", fileName);
    if (sLocalSaveDevice == nullptr)
    {
        VEL_LOG(kLogInfo, "Most recent save device is unavailable");
        return nullptr;
    }
    const DateTime localTime = sLocalSaveDevice->GetModifiedTime(owner, "", fileName);
    if (remoteTime > localTime)
    {
        VEL_LOG(kLogInfo, "Most recent save device is remoteSaveDevice");
        return sRemoteSaveDevice;
    }
    VEL_LOG(kLogInfo, "Most recent save device is localSaveDevice");
    return sLocalSaveDevice;
}

void ProgressManager::GetSaveFiles(std::vector<std::string>& fileNames)
{
    if (!CanSaveLoad())
        return;
    for (IPlatformSaveDevice* device : {sLocalSaveDevice, sRemoteSaveDevice})
    {
        if (device == nullptr)
            continue;
        try
        {
            const std::vector<std::string> listed = device->ListFiles("", "", sSaveFilePattern);
            fileNames.insert(fileNames.end(), listed.begin(), listed.end());
        }
        catch (...)
        {
            LogException(std::current_exception());
        }
    }
}

float ProgressManager::GetTimeSinceLastSave()
{
    const DateTime& latest = sLastLoadTime > sLastSaveTime ? sLastLoadTime : sLastSaveTime;
    if (!(latest > DateTime()))
        return -1.0f;
    return static_cast<float>(DateTime::UtcNow().ComputeUnixTime() - latest.ComputeUnixTime());
}

bool ProgressManager::SavedSinceLastLoad()
{
    return sLastSaveTime > sLastLoadTime;
}

void ProgressManager::Reset()
{
    sDevSaveName.clear();
    sPendingLoad.reset();
    sDebugToolsUsed = 0;
}

void ProgressManager::CleanUp()
{
    std::vector<uint8_t>().swap(sLuaStateBuffer);
    // The seal jobs' containers are freed once no job holds them: the one waiting goes unrun, the
    // one on the worker is waited for (the scheduler is stopped next, which waits for it as well).
    {
        std::shared_ptr<SealJob> waiting;
        std::unique_lock<std::mutex> lock(sSealLock);
        waiting = std::move(sWaitingSeal);
        lock.unlock();
        waiting.reset();
        lock.lock();
        sSealDone.wait(lock, [] {
            return std::none_of(std::begin(sContainerHeld), std::end(sContainerHeld), [](bool held) { return held; });
        });
        sLastSealed.reset();
    }
    // The queued device writes hold their own copies of the sealed bytes; none reads these buffers.
    for (std::unique_ptr<BinarySaveData>& data : sSaveContainers)
        data.reset();
    sCurrentSaveFile = SaveFileEntry();
    sDevSaveName.clear();
    sSaveName.clear();
    sPendingLoad.reset();
}

}  // namespace vel
