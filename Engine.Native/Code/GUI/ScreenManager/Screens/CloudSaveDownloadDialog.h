#pragma once
// The step between the main menu's profile entry and the profile selection screen: lists the save
// files of the local save device (and, with a cloud, those of the remote one), then opens the
// profile screen with both lists. The game installs no remote save device, so the dialog takes
// its local path there: it is never seen and makes no sound, lists the local files on the save
// worker and opens the profile screen a few frames later.
//
// Syncing with a remote device it waits for the device, queues and lists the cloud files, compares
// every profile's files with the checksums the cloud cache remembers from the last sync, gives
// each profile a sync state, copies newer cloud saves to the local device and uploads the profiles
// that changed locally, one at a time; a failure shows its text and a confirm button, which opens
// the profile screen on the local saves alone.
//
// Each job hands its result back to the main thread, which applies it once the worker reports the
// job done; a job touches nothing of the dialog, so a dialog gone before its job ends leaves the
// job writing only its own result. Main thread only, apart from the jobs.
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Players/SaveInfo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vel
{

class IPlatformSaveDevice;

class CloudSaveDownloadDialog : public MessageDialog
{
public:
    enum State : int32_t
    {
        Connecting = 0,
        QueueTransfers = 1,
        ListingLocal = 2,
        ListingCloud = 3,
        PostDownload = 4,
        Resolving = 5,
        Failed = 6,
        Finishing = 7,
        OpenProfiles = 8,
        Done = 9,
        UploadingProfiles = 10,
    };

    // The four profiles a listing looks for: "Profile1" to "Profile4".
    static constexpr int32_t kProfileCount = 4;

    CloudSaveDownloadDialog(ScreenManager& manager, bool syncWithCloud, const std::string& textKey,
                            const std::string& screenFile);
    ~CloudSaveDownloadDialog() override;
    const char* GetName() const override { return "CloudSaveDownloadDialog"; }

    void Update(float dt, PlayerManager* players) override;
    // The components fade out over 0.15 s; the invisible dialog closes without its close sound.
    void ExitScreen() override;

    // The save files of the device's profiles: "Profile*.sav" names that contain "Profile", in
    // byte order, grouped by profile ("Profile1" to "Profile4"); a save's summary with its time
    // text, a checkpoint-validity marker (".v.sav") with its validity in the checksum field (1
    // valid or missing, 0 not). A profile's save that the device has but that is no file (a folder
    // in its place) is listed as damaged. Runs on the save worker; an empty list without a device.
    static std::vector<SaveInfo> ListSaveFiles(IPlatformSaveDevice* device);
    // The localized date and time of `time` as a save's summary shows it, at most 100
    // characters, as UTF-8.
    static std::string FormatSaveTime(const DateTime& time);

    // A long wait and the time-out need a cloud; both are false without syncing.
    bool IsLongWait() const;
    bool HasTimedOut() const;

    int32_t mState = Connecting;
    uint32_t mWorkHandle = 0;
    std::vector<SaveInfo> mCloudFiles;
    std::vector<SaveInfo> mLocalFiles;
    float mDelay = 0.0f;
    float mElapsed = 0.0f;
    bool mSyncWithCloud = false;
    // The profile being uploaded; empty while none is.
    std::string mUploadName;

    // A test seam: while set, sees "copy <file> ok|fail" per cloud file copied to the local device.
    static std::function<void(const std::string& call)> sCallRecorder;

private:
    // What the conflict resolution found: the local list with the downloaded files' entries
    // updated, the copies made, and whether it failed for want of a device.
    struct ResolveResult
    {
        bool mFailed = false;
        std::vector<SaveInfo> mLocalFiles;
        std::vector<std::string> mCopies;
    };

    // Starts the local or cloud listing on the save worker when no job runs.
    void ListLocalFiles();
    void ListCloudFiles();
    // True once the running job is done (the handle back to 0).
    bool IsJobDone();
    // The remote device's state after the listing: resolve, or fail.
    void UpdatePostDownload();
    // One upload at a time of the profiles whose local save is newer.
    void UpdateUploadingProfiles();
    void FinishUploads();
    void ShowLongWaitText();
    void Fail(const char* textKey, bool persistentSpinner);
    void ShowSpinner(uint32_t kind, bool persistent);
    // The job of Resolving: each profile's files compared with the cache's checksums, its sync
    // state stored and its newer cloud files copied to the local device.
    static void ResolveConflicts(const std::vector<SaveInfo>& cloudFiles, IPlatformSaveDevice* localDevice,
                                 IPlatformSaveDevice* remoteDevice, ResolveResult& result);

    // Where the running listing job leaves its result for the main thread.
    std::shared_ptr<std::vector<SaveInfo>> mJobResult;
    std::shared_ptr<ResolveResult> mResolveResult;
    bool mUploading = false;
    bool mLongWaitShown = false;
};

}  // namespace vel
