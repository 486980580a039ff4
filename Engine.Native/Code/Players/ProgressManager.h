#pragma once
// Progress saving and loading. A save gathers a header from the scripts' "GameState" (location,
// counters, notable-state tags), lets the scripts' "Save" serialise their whole state into the
// string "_saveData", compresses it as one LZ4 block, seals the container (SaveFormat.h) and queues
// one write per device on the save worker (the loading task scheduler): the main thread never
// waits for a device. One save may wait behind the one the worker still seals; a save made while
// both are still there (the worker stuck behind writes that do not finish) is refused and reported
// as "SaveErrorGeneric". The main thread's share is the gathering and the scripts' serialisation:
// the serialised bytes are copied off the script state, and the worker compresses them, seals the
// container and queues the writes. A state so large that its compression might fail or overflow
// the container is compressed at once instead, so that refusal is still the save's answer. Each queued write carries
// its own immutable copy of the sealed bytes, so a later save can never rewrite what an earlier write is still putting
// on disk.
//
// Loading runs in three stages, because the saved map must be loaded before the scripts receive
// their state: Load or LoadAsync opens and verifies a file; Restore reads the header and asks the
// world to begin the saved map, keeping the load as the pending one; the map loading's pre-script
// step (PreScriptLoad) decompresses the block and hands it to the scripts' "Load".
//
// Every save road is checked against damaged input: a header whose lengths or counts exceed the
// bytes left is corrupt before anything of that size is allocated, a block is decompressed only
// with LZ4_decompress_safe into the fixed buffer, and nothing is handed to the scripts from a
// block that does not decompress.
//
// Threads: every operation runs on the main thread, except PreScriptLoad (on the map loading's
// thread while the main thread leaves scripts alone), SaveValidCheckpoint (any thread: it
// serialises its own marker) and the seal and device jobs on the save worker.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/SaveInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class BinaryLoadData;
class BinarySaveData;

class ProgressManager
{
public:
    // The save-interval guard's limit: a request this soon after the last accepted one is refused.
    static constexpr int64_t kMinSaveIntervalMs = 289;
    static constexpr const char* kTempSaveSuffix = "_Temp";

    // A queued device write: everything by value, so the job outlives its caller's state.
    struct DeviceJob
    {
        IPlatformSaveDevice* mDevice = nullptr;
        SaveFileEntry mEntry;
        SaveWriter mWriter;
        SaveInfo mExpected;
    };

    // 1 once developer tools were used in this play-through: set by the option registry, the
    // debug keys and a restored save that records it; cleared by Reset.
    static uint8_t sDebugToolsUsed;
    // The last successful load and the last save request that passed the first checks (UTC, whole
    // seconds); the epoch before either.
    static DateTime sLastLoadTime;
    static DateTime sLastSaveTime;
    // The save file and the container (the owner it was opened for) of the last asynchronous open,
    // the one restores use; the map loading names them when the restored script state turns out
    // corrupt.
    static std::string sLoadedFileName;
    static std::string sLoadedFolder;
    // The entry of the game save most recently started; RetrySave writes it again.
    static SaveFileEntry sCurrentSaveFile;
    // The save-name suffix and the custom dev-save name of the last SaveCheckpoint action.
    static std::string sSaveName;
    static std::string sDevSaveName;
    // Set by SaveCheckpoint with "StartNextMap": the world's next map start saves once.
    static bool sSaveOnNextMapBegin;
    // The device the gameplay screen's next restore reads from; null means the local device.
    static IPlatformSaveDevice* sRestoreDevice;
    // Load requests: a new one moves the current one to the previous and offers it again. While
    // the offer is withdrawn, the previous request's save counts as absent in the save lookups.
    static std::string sCurrentRequestedLoadName;
    static std::string sPreviousRequestedLoadName;
    static bool sOfferPreviousLoadRequest;
    static void SetLoadRequest(const std::string& name);

    // The monotonic clock of the save-interval guard, in milliseconds (replaceable by tests).
    using MillisecondClock = int64_t (*)();
    static MillisecondClock sMonotonicClock;

    // --- Saving ---
    // SaveToDevices with the local and the remote device. 0 not saved (refused, too soon after the
    // last save, two saves still being written, or no device), 2 the save data could not be built,
    // 3 gathered and queued.
    static uint8_t Save(const std::string& savePath, const std::string& nextMap, bool suspendNonPersisted,
                        bool showSaveSpinner);
    static uint8_t SaveToDevices(const std::string& savePath, IPlatformSaveDevice* localDevice,
                                 IPlatformSaveDevice* remoteDevice, const std::string& nextMap,
                                 bool suspendNonPersisted, bool showSaveSpinner);
    // Writes the header from the summary, then the script state; false when the header ends past
    // MAX_SAVE_HEADER_SIZE or the script state cannot be stored.
    static bool GatherSaveData(BinarySaveData& container, const SaveInfo& summary, const std::string& nextMap,
                               bool suspendNonPersisted);
    // Runs the scripts' "Save" and appends "_saveData" as one LZ4 block (nothing when it is not a
    // string); false, with its message, when the state is too large or does not compress.
    static bool SaveLua(BinarySaveData& container);
    // 0 for a null device; otherwise queues the job on the save worker and answers 3 at once. The
    // writes of one file on one device are made one at a time in the order they were queued, every
    // one of them, whichever worker item runs first; a read of the file makes those still waiting
    // before it reads.
    static uint8_t QueueDeviceSave(IPlatformSaveDevice* device, const SaveFileEntry& entry, const SaveInfo& summary,
                                   const SaveWriter& writer);
    // One device write on the calling thread; its result is read by no one.
    static uint8_t RunDeviceSave(const DeviceJob& job);
    // Reads the written save back and queues "SaveErrorPC" when it differs from what was meant.
    static void VerifySave(const SaveFileEntry& entry, IPlatformSaveDevice* device, const SaveInfo& expected);
    // The device write on the calling thread.
    static uint8_t SaveToDevice(IPlatformSaveDevice* device, const SaveFileEntry& entry, const SaveInfo& summary,
                                const SaveWriter& writer);
    // Writes the last sealed save again for sCurrentSaveFile; 3 without sending anything while a
    // save is still with the worker (its own writes follow), 2 after a save that failed half-way.
    static uint8_t RetrySave();

    // --- Loading ---
    // Opens a save on the calling thread: 0 refused, 1 missing, 2 unusable, 3 loaded. On 3, and on
    // 2 for an unsupported version, `loadData` receives the opened save; otherwise it is null. The
    // writes of the file already queued land first; a save whose seal job has not run yet is not
    // waited for (the read may itself be on the save worker).
    static uint8_t Load(const std::string& owner, const std::string& fileName, IPlatformSaveDevice* device, bool verify,
                        std::unique_ptr<BinaryLoadData>& loadData);
    // The same with the device read on the save worker while the main thread keeps drawing;
    // `loadData` is set only on 3. It reads after every save accepted before the call has landed.
    static uint8_t LoadAsync(const std::string& owner, const std::string& fileName, IPlatformSaveDevice* device,
                             bool verify, std::unique_ptr<BinaryLoadData>& loadData);
    static uint8_t LoadVerified(const std::string& owner, const std::string& fileName,
                                std::unique_ptr<BinaryLoadData>& loadData, IPlatformSaveDevice* device);
    static uint8_t DevLoad(const std::string& owner, const std::string& fileName,
                           std::unique_ptr<BinaryLoadData>& loadData);
    // Reads the header and asks the world to begin the saved map; on true the opened save becomes
    // the pending load (taken from `loadData`). False for another version or a damaged header.
    static bool Restore(std::unique_ptr<BinaryLoadData>& loadData);
    // True when nothing is pending or the pending script state reached the scripts; frees it.
    static bool PreScriptLoad();
    static bool LoadLua(BinaryLoadData& loadData);
    // Opens with verification and fills the summary; `saveTime` receives the save time.
    static uint8_t GetSaveInfo(const std::string& owner, const std::string& fileName, IPlatformSaveDevice* device,
                               SaveInfo& summary, DateTime& saveTime);
    // The summary of a save's bytes held in memory (a backup read once for the picker): false, with
    // nothing read into the summary, when they are no whole save of this version or its header is
    // damaged.
    static bool ReadSaveInfoOfBytes(const std::string& fileName, std::string_view bytes, SaveInfo& summary,
                                    DateTime& saveTime);
    // False when the header is damaged (the summary is then marked corrupt).
    static bool ReadSaveInfo(const std::string& fileName, IPlatformSaveDevice* device, BinaryLoadData& loadData,
                             SaveInfo& summary, DateTime& saveTime);
    // The device's backup restore, made in the file's write order (ChangeInWriteOrder): a save of
    // the file accepted before it lands first and never over the restored backup.
    static uint8_t RestoreBackup(const std::string& owner, const std::string& folder, const std::string& fileName,
                                 IPlatformSaveDevice* device);
    // Runs `change` of a file that is no queued save (a restore of a backup over it) in the file's
    // write order: after every write of the file accepted before the call, those of saves whose
    // seal job has not run yet included, holding the file's write lock so that no write of it runs
    // beside. It runs on the save worker and is waited for, the main thread drawing meanwhile (and
    // saving nothing). Asked inside a save-worker item, it runs at once after the writes already
    // queued, as Load reads there. An exception of `change` is logged.
    static void ChangeInWriteOrder(const std::string& folder, const std::string& fileName,
                                   const std::function<void()>& change);
    // Whether a save is waiting for its script load.
    static bool HasPendingLoad();

    // --- Save selection and checkpoints ---
    static SaveInfo GetPreferredSave(const std::string& name, const std::vector<SaveInfo>& saves);
    static std::string GetPreferredSaveFile(const std::string& name, IPlatformSaveDevice* device,
                                            const std::vector<std::string>& fileNames, SaveInfo& summary);
    static int32_t FindSaveInfoIndex(const std::vector<SaveInfo>& saves, const std::string& name);
    static int32_t FindSaveFileIndex(const std::vector<std::string>& fileNames, const std::string& name);
    // Writes `name`.v.sav holding `valid`: 0 when refused, else 3 (queued). Any thread.
    static uint8_t SaveValidCheckpoint(const std::string& name, bool valid);
    // 3 valid, 0 not valid or refused, 1 no marker, 2 unreadable.
    static uint8_t LoadValidCheckpoint(const std::string& name, IPlatformSaveDevice* device);
    static bool HasSaveFile(const std::string& name);
    static IPlatformSaveDevice* GetMostRecentSaveDevice(const std::string& owner, const std::string& fileName);
    static void GetSaveFiles(std::vector<std::string>& fileNames);
    // Seconds since the later of the last save and the last load; -1 before either.
    static float GetTimeSinceLastSave();
    static bool SavedSinceLastLoad();

    // Drops the developer save name and the pending load and clears the debug-tools-used mark, for
    // a fresh game.
    static void Reset();
    // Frees the progress buffers and the pending load; no save or load may follow.
    static void CleanUp();

    // What a save hands to the save worker (defined with the save's code).
    struct SealJob;

    // Sees "SaveValidCheckpoint <name> <0|1>" for every marker write asked for, before its checks,
    // on the calling thread: the seam through which the screens that write it are observed. Set it
    // only while no other thread saves.
    static LeastFormCallRecorder sCallRecorder;

private:
    static bool GatherSaveData(BinarySaveData& container, const SaveInfo& summary, const std::string& nextMap,
                               bool suspendNonPersisted, SealJob* job);
    // With a job, a script state whose compression cannot fail is copied into it rather than
    // compressed here; the job compresses it into the container on the save worker.
    static bool SaveLua(BinarySaveData& container, SealJob* job);
    // What QueueDeviceSave answers for the device.
    static uint8_t QueuedResult(const IPlatformSaveDevice* device);
    // The save container of `slot` (0 or 1), made on first use.
    static BinarySaveData& SaveData(int slot);
    // After a save that failed half-way: nothing is left for RetrySave. Answers 2.
    static uint8_t ForgetLastSealed();
    static std::vector<uint8_t>& ScriptStateBuffer();
    static bool CanSaveLoad();
};

}  // namespace vel
