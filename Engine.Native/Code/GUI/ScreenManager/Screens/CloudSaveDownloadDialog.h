#pragma once
// The step between the main menu's profile entry and the profile selection screen: lists the save
// files of the local save device (and, with a cloud, those of the remote one), then opens the
// profile screen with both lists. On this platform there is no remote save device, so the dialog
// always takes its local path: it is never seen and makes no sound, lists the local files on the
// save worker and opens the profile screen a few frames later. The cloud states (queueing,
// listing, resolving and uploading) come with the cloud cache.
//
// The listing job hands its list back to the main thread, which moves it into mLocalFiles once
// the worker reports the job done; the job itself touches nothing of the dialog, so a dialog gone
// before its job ends leaves the job writing only its own result. Main thread only.
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Players/SaveInfo.h"

#include <cstdint>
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
    // valid or missing, 0 not). Runs on the save worker; an empty list without a device.
    static std::vector<SaveInfo> ListSaveFiles(IPlatformSaveDevice* device);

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

private:
    // Starts the local listing on the save worker when no job runs.
    void ListLocalFiles();
    // True once the running job is done (the handle back to 0).
    bool IsJobDone();

    // Where the running listing job leaves its result for the main thread.
    std::shared_ptr<std::vector<SaveInfo>> mJobResult;
};

}  // namespace vel
