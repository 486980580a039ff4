/*
 * Drives a state machine that Update advances by one switch case per frame, from waiting for the
 * remote device to opening the profile screen. Listings and conflict resolution run as
 * LoadTaskScheduler jobs that fill a shared result record, and the matching state takes that
 * record over once IsJobDone reports true. Without syncing the path is ListingLocal, Finishing,
 * OpenProfiles; with it, the cloud listing, the transfer check, the resolution and the uploads
 * come in between. sRemoteSaveDevice is shared with the screens that follow, so clearing it is how
 * a failed sync hands over the local saves alone.
 */
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveSpinner.h"
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"
#include "Code/Helpers/Serialization/SaveHelper.h"
#include "Code/Helpers/utf8.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/CloudCacheManager.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vel
{

// Also receives "spinner <kind> <0 or 1>" from ShowSpinner. Copies are reported from Update after
// the job has ended, so the recorder runs on the main thread and needs no locking.
std::function<void(const std::string& call)> CloudSaveDownloadDialog::sCallRecorder;

namespace
{
constexpr float kDownloadDialogFadeOutSeconds = 0.15f;
// A capacity hint only; a longer listing still fits, at the price of a reallocation.
constexpr size_t kReservedSaveEntries = 12;
// Counted in wide characters including the terminator, so FormatSaveTime passes on 99 at most.
constexpr size_t kTimeTextCapacity = 100;
// Set when the resolution ends but counted down in Finishing, so uploads in between do not use it
// up.
constexpr float kResolvedDelaySeconds = 0.5f;
constexpr const char* kDownloadFailureText = "CloudSaves_SyncingDialogTextFailure";
// A command word passed through the remote device's Delete, with the other two arguments empty.
constexpr const char* kCancelTransfers = "CANCELTRANSFERS";

// Builds the key used for sync states and for matching file names. The buffer is ample for
// "Profile1" to "Profile4"; snprintf would cut a longer number short rather than overrun.
std::string ProfileName(int32_t profile)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%s%d", "Profile", profile);
    return name;
}

// A plain substring test, so "Profile1" matches "Profile1.sav" and "Profile1.v.sav" alike. It
// would match "Profile10.sav" too, so it tells profiles apart only while their numbers have one
// digit, as kProfileCount = 4 ensures.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Needs the exact file name and returns the first match, or null. The pointer goes into the vector
// passed in, so it must not be kept across a change to that vector's size.
const SaveInfo* FindByName(const std::vector<SaveInfo>& files, const std::string& fileName)
{
    for (const SaveInfo& file : files)
        if (file.mFileName == fileName)
            return &file;
    return nullptr;
}

void DropRemoteDevice()
{
    // The remote device belongs to whoever installed it (the game installs none); the dialog and
    // the screens after it only forget it.
    sRemoteSaveDevice = nullptr;
}
}  // namespace

CloudSaveDownloadDialog::CloudSaveDownloadDialog(ScreenManager& manager, bool syncWithCloud, const std::string& textKey,
                                                 const std::string& screenFile)
    : MessageDialog(manager, textKey.c_str(), 1.0f, false, screenFile.c_str(), false),
      mSyncWithCloud(syncWithCloud)
{
    mScreenManager = &manager;
    HideConfirmButton();
    if (mConfirmButton != nullptr)
        mConfirmButton->mPressedCallbacks.push_back([this] {
            // The device is forgotten before the state changes, so OpenProfiles passes a null
            // remote device and the profile screen works on local saves. The screen itself is
            // pushed by the next Update that reaches that state.
            DropRemoteDevice();
            mState = OpenProfiles;
        });
    if (mSyncWithCloud)
        ShowSpinner(kCloudSpinnerSyncing, true);
    if (!mSyncWithCloud)
    {
        // Even an installed device is forgotten here, so Connecting moves on at once and the
        // profile screen gets no remote device.
        DropRemoteDevice();
        // Never seen nor heard: the dialog only lists the local files on its way to the profile
        // screen.
        mVisible = false;
        mTransitionOffTime = TimeSpan();
        GetScreenData().OpenSound = SoundCue::kEmptyCue;
        GetScreenData().CloseSound = SoundCue::kEmptyCue;
    }
}

CloudSaveDownloadDialog::~CloudSaveDownloadDialog() = default;

bool CloudSaveDownloadDialog::IsLongWait() const
{
    // mElapsed runs from the first Update through all states and is not reset between them, so
    // time spent connecting or listing also counts against the uploads.
    return mSyncWithCloud && mElapsed >= ConfigOptions::CloudSyncLongWaitMessageTime;
}

bool CloudSaveDownloadDialog::HasTimedOut() const
{
    // Twice the long-wait time: with a setting of 10 seconds the long-wait text is due at 10 and
    // the time-out at 20.
    return mSyncWithCloud && mElapsed >= 2.0f * ConfigOptions::CloudSyncLongWaitMessageTime;
}

bool CloudSaveDownloadDialog::IsJobDone()
{
    // Handle 0 means that nothing is pending and counts as done. It cannot tell a finished job
    // from one not yet started, which is why the callers test their result pointer first.
    if (mWorkHandle != 0 && !LoadTaskScheduler.IsDone(mWorkHandle))
        return false;
    // Cleared so that the scheduler is not asked again about a handle that has ended.
    mWorkHandle = 0;
    return true;
}

void CloudSaveDownloadDialog::ListLocalFiles()
{
    // The listing is expected to run once per dialog, into a list that nothing has filled yet.
    VEL_CHECK(mLocalFiles.empty(), "mLocalFiles.empty()", nullptr);
    // Shared between the dialog and the job: the job's own reference keeps the record alive if the
    // dialog is destroyed first.
    auto result = std::make_shared<std::vector<SaveInfo>>();
    mJobResult = result;
    // The pointer is read here on the main thread and captured by value, so the job does not
    // depend on the global, which may change while it runs.
    IPlatformSaveDevice* device = sLocalSaveDevice;
    // A job that could not be queued ran here already; its handle is then 0 and it counts as done.
    mWorkHandle = LoadTaskScheduler.Submit([result, device] { *result = ListSaveFiles(device); });
}

void CloudSaveDownloadDialog::ListCloudFiles()
{
    VEL_CHECK(mCloudFiles.empty(), "mCloudFiles.empty()", nullptr);
    auto result = std::make_shared<std::vector<SaveInfo>>();
    // The same member that ListLocalFiles uses; ListingLocal has to have reset it, or ListingCloud
    // would take the old record for its own and submit nothing.
    mJobResult = result;
    IPlatformSaveDevice* device = sRemoteSaveDevice;
    mWorkHandle = LoadTaskScheduler.Submit([result, device] { *result = ListSaveFiles(device); });
}

void CloudSaveDownloadDialog::ShowSpinner(uint32_t kind, bool persistent)
{
    // Recorded before the App is looked at, so the call is seen even where no App exists. The
    // persistent syncing spinner, for example, gives "spinner 1 1".
    if (sCallRecorder)
        sCallRecorder("spinner " + std::to_string(kind) + " " + (persistent ? "1" : "0"));
    if (App::Exists())
        App::Instance()->ShowCloudSaveSpinner(kind, persistent);
}

void CloudSaveDownloadDialog::ShowLongWaitText()
{
    // The waiting states call this every frame; the flag lets the text be set once per dialog, so
    // it does not replace a later message again.
    if (mLongWaitShown || !IsLongWait())
        return;
    mLongWaitShown = true;
    SetMessage("CloudSaves_SyncingDialogTextLongWait");
}

// Leaves the confirm button to the Failed state, which shows it on its next Update. The remote
// device is not touched here: callers that still have to cancel transfers need it first.
void CloudSaveDownloadDialog::Fail(const char* textKey, bool persistentSpinner)
{
    ShowSpinner(kCloudSpinnerFailed, persistentSpinner);
    mState = Failed;
    SetMessage(textKey);
}

// Runs for a single frame, since each way out sets a new state: Resolving when the transfers are
// ready, otherwise Failed.
void CloudSaveDownloadDialog::UpdatePostDownload()
{
    IPlatformSaveDevice* remote = sRemoteSaveDevice;
    // A null device is given the running state, which matches neither test below and so ends in
    // the general failure. Transfers still running at this point end there as well.
    const uint8_t state = remote != nullptr ? remote->GetTransferState() : IPlatformSaveDevice::kTransferRunning;
    if (state == IPlatformSaveDevice::kTransferReady)
    {
        mState = Resolving;
        return;
    }
    if (state == IPlatformSaveDevice::kTransferAuthenticationFailed)
    {
        Fail("CloudSaveError_SteamSessionExpired", true);
        DropRemoteDevice();
        VEL_LOG(kLogError, "Sync failed, authentication issue");
        return;
    }
    // Cancelling has to come before DropRemoteDevice, which clears the pointer needed for it.
    if (remote != nullptr)
        remote->Delete(kCancelTransfers, "", "");
    Fail(kDownloadFailureText, true);
    DropRemoteDevice();
    VEL_LOG(kLogError, "Sync failed, other issue");
}

// Works in two passes per profile: the first compares each cloud file's checksum, the local one
// and the pair remembered from the last sync to choose a sync state; the second copies files where
// the cloud is newer. It runs on the worker, so it takes copies of the lists and reports through
// result instead of touching the dialog.
void CloudSaveDownloadDialog::ResolveConflicts(const std::vector<SaveInfo>& cloudFiles,
                                               IPlatformSaveDevice* localDevice, IPlatformSaveDevice* remoteDevice,
                                               ResolveResult& result)
{
    // Loaded first because the comparisons below depend on the remembered checksums.
    CloudCacheManager::Load();
    if (localDevice == nullptr || remoteDevice == nullptr)
    {
        VEL_LOG(kLogError, "Missing save device, unable to resolve conflicts");
        VEL_CHECK(false, "Missing save device, unable to resolve conflicts", nullptr);
        // Update reads this flag before it takes the list over and turns it into the Failed state.
        result.mFailed = true;
        return;
    }
    // A reference, so entries replaced after a download reach the main thread with the result.
    std::vector<SaveInfo>& localFiles = result.mLocalFiles;
    // Looks the checksum up afresh for the second pass, with 0 standing for no local file.
    const auto localSumOf = [&localFiles](const std::string& fileName) {
        const SaveInfo* local = FindByName(localFiles, fileName);
        return local != nullptr ? local->mChecksum : 0u;
    };
    for (int32_t profile = 1; profile <= kProfileCount; ++profile)
    {
        const std::string name = ProfileName(profile);
        // These two collect changes over all files of the profile: one file changed locally and a
        // different one changed in the cloud already make the profile conflicted.
        bool anyLocal = false;
        bool anyCloud = false;
        const bool hasLocal = std::any_of(localFiles.begin(), localFiles.end(),
                                          [&name](const SaveInfo& file) { return Contains(file.mFileName, name); });
        bool hasCloud = false;
        VEL_LOG(kLogInfo, "-----------------");
        VEL_LOG(kLogInfo, "Checking %s for conflicts", name.c_str());
        for (const SaveInfo& cloud : cloudFiles)
        {
            // Done before the name filter, so the cache learns the current checksum of every
            // listed cloud file, including those of profiles that end up conflicted.
            CloudCacheManager::SetCloudChecksum(cloud.mFileName, cloud.mChecksum);
            // Every file of the profile is compared, so none is downloaded unchecked.
            if (!Contains(cloud.mFileName, name))
                continue;
            const char* fileName = cloud.mFileName.c_str();
            uint32_t prevCloud = CloudCacheManager::GetPreviousCloudChecksum(cloud.mFileName);
            uint32_t prevLocal = CloudCacheManager::GetPreviousLocalChecksum(cloud.mFileName);
            const uint32_t cloudSum = cloud.mChecksum;
            hasCloud = true;
            const SaveInfo* found = FindByName(localFiles, cloud.mFileName);
            // A file with no local entry is compared as a default SaveInfo, with localSum 0.
            const SaveInfo local = found != nullptr ? *found : SaveInfo();
            const uint32_t localSum = found != nullptr ? found->mChecksum : 0u;
            if (prevCloud == 0 && localSum == cloudSum)
            {
                // The first sync of two equal files.
                CloudCacheManager::AdoptCloudChecksums(cloud.mFileName);
                prevCloud = CloudCacheManager::GetPreviousCloudChecksum(cloud.mFileName);
                prevLocal = CloudCacheManager::GetPreviousLocalChecksum(cloud.mFileName);
            }
            if (cloud.mCorrupt != 0 || cloud.mUnsupported != 0 || local.mCorrupt != 0 || local.mUnsupported != 0)
            {
                // Setting both flags makes a profile that exists on both sides Conflicted, so a
                // damaged or unsupported file is neither downloaded over the other copy nor
                // uploaded without a decision.
                anyLocal = anyCloud = true;
                VEL_LOG(kLogInfo, "File %s is corrupted or incompatible", fileName);
            }
            else if (local.mChecksum == cloudSum)
            {
            }
            else if (cloudSum != prevCloud && localSum != prevLocal)
            {
                // Both sides moved away from the last sync. With 5 remembered for both, a local 7
                // and a cloud 9 land here.
                anyLocal = anyCloud = true;
                VEL_LOG(kLogInfo,
                        "File %s is out of sync with the cloud, conflict while downloading, solve manually (Local = "
                        "%u, PreviousCloud = %u)",
                        fileName, localSum, prevCloud);
            }
            else if (cloudSum != prevCloud)
            {
                // The local file is still the one last synchronised: with 5 remembered for both,
                // local 5 and cloud 9 mark only the cloud as changed.
                anyCloud = true;
                VEL_LOG(kLogInfo, "File %s changed in the cloud", fileName);
            }
            else if (localSum != prevLocal)
            {
                // The reverse case: with 5 remembered for both, local 7 and cloud 5 mark only the
                // local side.
                anyLocal = true;
                VEL_LOG(kLogInfo, "File %s changed locally", fileName);
            }
        }
        VEL_LOG(kLogInfo, "-----------------");
        CloudSyncState state = CloudSyncState::NoChanges;
        // True when both sides hold the profile or neither does. With neither, no cloud file has
        // set a flag, so the state stays NoChanges.
        if (hasLocal == hasCloud)
        {
            if (anyLocal && anyCloud)
            {
                VEL_LOG(kLogInfo, "%s status: CONFLICTED -- There are changes locally and in the cloud.", name.c_str());
                CloudCacheManager::SetSyncState(name, CloudSyncState::Conflicted);
                // Skips the copying below. The upload step passes the profile over too, as it
                // looks for NewerLocalSave, so both versions stay as they are.
                continue;
            }
            if (anyLocal)
            {
                state = CloudSyncState::NewerLocalSave;
                VEL_LOG(kLogInfo,
                        "%s status: NewerLocalSave -- progress was made locally that needs to be uploaded to the cloud",
                        name.c_str());
            }
            else if (anyCloud)
            {
                state = CloudSyncState::NewerCloudSave;
                VEL_LOG(kLogInfo,
                        "%s status: NewerCloudSave -- progress was made in the cloud that needs to be downloaded here",
                        name.c_str());
            }
            else
            {
                VEL_LOG(kLogInfo, "%s status: No Changes -- the local and cloud save files are identical",
                        name.c_str());
            }
        }
        else
        {
            // The profile exists on one side only, so that side counts as newer whatever the
            // checksums say.
            state = hasLocal ? CloudSyncState::NewerLocalSave : CloudSyncState::NewerCloudSave;
        }
        CloudCacheManager::SetSyncState(name, state);
        VEL_LOG(kLogInfo, "%s is in sync with the cloud", name.c_str());
        for (const SaveInfo& cloud : cloudFiles)
        {
            if (!Contains(cloud.mFileName, name))
                continue;
            const uint32_t localSum = localSumOf(cloud.mFileName);
            if (localSum == cloud.mChecksum)
            {
                VEL_LOG(kLogInfo, "Cloud and local files are the same, skipping: %s (checksum = %u)",
                        cloud.mFileName.c_str(), localSum);
                continue;
            }
            // Files that differ are downloaded only when the whole profile was judged newer in the
            // cloud; for NewerLocalSave the difference is left to the upload step.
            if (state != CloudSyncState::NewerCloudSave)
                continue;
            VEL_LOG(kLogInfo, "Newer cloud file, downloading: %s", cloud.mFileName.c_str());
            VEL_LOG(kLogInfo, "Local = %u, Cloud = %u", localSum, cloud.mChecksum);
            const bool copied = SaveHelper::CopySaveBetweenDevices(cloud.mFileName, remoteDevice, localDevice);
            // Collected as text instead of calling sCallRecorder here, because this is the worker
            // thread.
            result.mCopies.push_back("copy " + cloud.mFileName + (copied ? " ok" : " fail"));
            // After a failed copy the local entry and the remembered checksums stay as they were,
            // so the file is not taken for synchronised.
            if (!copied)
                continue;
            for (SaveInfo& local : localFiles)
            {
                if (local.mFileName != cloud.mFileName)
                    continue;
                // The entry now describes the local copy of the cloud file.
                local = cloud;
                // The assignment above copies mDevice along with the rest, so it has to be pointed
                // back at the local device.
                local.mDevice = localDevice;
            }
            if (FindByName(localFiles, cloud.mFileName) == nullptr)
                VEL_CHECK(!hasLocal, "!localProfileExists", nullptr);
            // Reached only after a successful copy, when both sides hold the same file.
            CloudCacheManager::AdoptCloudChecksums(cloud.mFileName);
        }
    }
    CloudCacheManager::Save();
}

// Ends the upload phase on every path: no profile left to send, no remote device, or the time-out.
// The cache is saved again because the uploads changed sync states and checksums after the
// resolution job had saved it.
void CloudSaveDownloadDialog::FinishUploads()
{
    CloudCacheManager::Save();
    mUploadName.clear();
    mUploading = false;
    mState = Finishing;
    ShowSpinner(kCloudSpinnerSucceeded, true);
}

// Alternates between two steps by mUploading: while false it picks the next profile and queues its
// files, while true it polls the device until those transfers have ended.
void CloudSaveDownloadDialog::UpdateUploadingProfiles()
{
    IPlatformSaveDevice* remote = sRemoteSaveDevice;
    if (!mUploading)
    {
        // Starts from the first profile each time. An uploaded profile is now NoChanges and is
        // skipped; one whose transfer failed is still NewerLocalSave and is tried again until the
        // time-out.
        for (int32_t profile = 1; profile <= kProfileCount && remote != nullptr; ++profile)
        {
            const std::string name = ProfileName(profile);
            if (CloudCacheManager::GetSyncState(name) != CloudSyncState::NewerLocalSave)
                continue;
            mUploadName = name;
            VEL_LOG(kLogInfo, "Uploading profile %s", name.c_str());
            // One transfer per file of the profile; the device's state tells when all have ended.
            for (const SaveInfo& local : mLocalFiles)
            {
                if (Contains(local.mFileName, name))
                    remote->UploadFile(name, local.mFileName);
            }
            mUploading = true;
            return;
        }
        FinishUploads();
        return;
    }
    ShowLongWaitText();
    // A null device counts as failed rather than running, so the wait ends; the next call then
    // finds no device and finishes.
    const uint8_t state =
        remote != nullptr ? remote->GetTransferState() : IPlatformSaveDevice::kTransferAuthenticationFailed;
    if (state == IPlatformSaveDevice::kTransferRunning)
    {
        // A transfer that never ends is given up with the dialog's time-out.
        if (HasTimedOut() && remote != nullptr)
        {
            remote->Delete(kCancelTransfers, "", "");
            FinishUploads();
        }
        return;
    }
    mUploading = false;
    if (state == IPlatformSaveDevice::kTransferReady)
    {
        CloudCacheManager::SetSyncState(mUploadName, CloudSyncState::NoChanges);
        for (const SaveInfo& local : mLocalFiles)
        {
            if (!Contains(local.mFileName, mUploadName))
                continue;
            // The cloud holds the uploaded bytes now.
            CloudCacheManager::SetCloudChecksum(local.mFileName, local.mChecksum);
            // The profile screen receives this list, so the uploaded file has to replace its old
            // cloud entry, or be added if the cloud had none.
            auto cloud = std::find_if(mCloudFiles.begin(), mCloudFiles.end(),
                                      [&local](const SaveInfo& file) { return file.mFileName == local.mFileName; });
            if (cloud != mCloudFiles.end())
                *cloud = local;
            else
                mCloudFiles.push_back(local);
        }
        // Only files that reached the cloud count as synchronised.
        CloudCacheManager::AdoptCloudChecksums(mUploadName);
    }
    // Cleared last, since the steps above use the name to find the profile's files.
    mUploadName.clear();
    // Checked between profiles too, so no further upload starts once the time is up.
    if (HasTimedOut())
        FinishUploads();
}

void CloudSaveDownloadDialog::Update(float dt, PlayerManager* players)
{
    mElapsed += dt;
    switch (mState)
    {
    case Connecting:
        // Waits only while syncing with a device that reports 0. A sync without a device also
        // moves on and fails later, in QueueTransfers.
        if (sRemoteSaveDevice == nullptr || !mSyncWithCloud || sRemoteSaveDevice->GetTransferState() != 0)
        {
            mState = ListingLocal;
            break;
        }
        ShowLongWaitText();
        if (HasTimedOut())
        {
            // From here on the dialog follows the local path: ListingLocal goes straight to
            // Finishing, the wait checks return false and the closing fade is dropped.
            mSyncWithCloud = false;
            DropRemoteDevice();
            mDelay = 0.0f;
            ShowSpinner(kCloudSpinnerFailed, false);
            mState = ListingLocal;
            SetMessage(kDownloadFailureText);
            VEL_LOG(kLogInfo, "Connection timed out in initial state");
        }
        break;
    case ListingLocal:
        // A null result means the job has not been started; without this test a new listing would
        // be submitted every frame.
        if (mJobResult == nullptr)
            ListLocalFiles();
        if (IsJobDone())
        {
            mLocalFiles = std::move(*mJobResult);
            // Reset so that ListingCloud, which waits on the same pointer, starts its own job.
            mJobResult.reset();
            if (mSyncWithCloud)
            {
                mState = QueueTransfers;
            }
            else
            {
                mState = Finishing;
                // With no delay, Finishing moves on the first time it runs.
                mDelay = 0.0f;
            }
        }
        break;
    case QueueTransfers:
        if (sRemoteSaveDevice == nullptr)
        {
            Fail(kDownloadFailureText, true);
            break;
        }
        // Used as a command to queue the transfers; the returned names are not used.
        sRemoteSaveDevice->ListFiles("QUEUE", "", "*.sav");
        mState = ListingCloud;
        break;
    case ListingCloud:
        if (mJobResult == nullptr)
            ListCloudFiles();
        ShowLongWaitText();
        if (IsJobDone())
        {
            mCloudFiles = std::move(*mJobResult);
            mJobResult.reset();
            mState = PostDownload;
        }
        break;
    case PostDownload:
        UpdatePostDownload();
        break;
    case Resolving:
        if (mResolveResult == nullptr)
        {
            auto result = std::make_shared<ResolveResult>();
            // The job works on its own copy, and the dialog's list is replaced only after the job
            // has ended.
            result->mLocalFiles = mLocalFiles;
            mResolveResult = result;
            const std::vector<SaveInfo> cloudFiles = mCloudFiles;
            IPlatformSaveDevice* local = sLocalSaveDevice;
            IPlatformSaveDevice* remote = sRemoteSaveDevice;
            mWorkHandle = LoadTaskScheduler.Submit(
                [result, cloudFiles, local, remote] { ResolveConflicts(cloudFiles, local, remote, *result); });
        }
        ShowLongWaitText();
        if (IsJobDone())
        {
            // Moving the pointer out empties mResolveResult and keeps the record alive for the
            // rest of this block.
            std::shared_ptr<ResolveResult> result = std::move(mResolveResult);
            for (const std::string& copy : result->mCopies)
                if (sCallRecorder)
                    sCallRecorder(copy);
            if (result->mFailed)
            {
                mState = Failed;
                SetMessage(kDownloadFailureText);
                break;
            }
            mLocalFiles = std::move(result->mLocalFiles);
            mState = UploadingProfiles;
            mDelay = kResolvedDelaySeconds;
        }
        break;
    case Failed:
        // The enabled button marks this state as already set up, so the block is not repeated each
        // frame.
        if (!IsConfirmButtonEnabled())
        {
            // The profile screen, opened from the button, must not receive cloud entries of a sync
            // that failed.
            mCloudFiles.clear();
            ShowConfirmButton();
        }
        break;
    case UploadingProfiles:
        UpdateUploadingProfiles();
        break;
    case Finishing:
        // Shown only while a device is still installed and the player has opted in; comparing the
        // text key avoids setting the same message every frame.
        if (mSyncWithCloud && ConfigOptions::PlayerOptInToCloudSaves && sRemoteSaveDevice != nullptr &&
            GetTextKey() != "CloudSaves_SyncingDialogTextSuccess")
            SetMessage("CloudSaves_SyncingDialogTextSuccess");
        // After a resolution the delay starts at 0.5, so with frames of 0.25 seconds the second
        // one reaches 0 and moves on.
        mDelay -= dt;
        mFadeAsLayer = false;
        if (mDelay <= 0.0f)
        {
            mDelay = 0.0f;
            mState = OpenProfiles;
        }
        break;
    case OpenProfiles:
        // Also while still coming on: a dialog that waited for its transition would stay on the
        // stack under the profile screen for good.
        if (!mIsExiting)
            ExitScreen();
        // Both lists are moved into the screen, so nothing may read them afterwards. The remote
        // device is null here if an earlier step dropped it.
        if (mScreenManager != nullptr)
            mScreenManager->PushScreen(VEL_NEW(RemoteProfileScreen, *mScreenManager, sLocalSaveDevice,
                                               sRemoteSaveDevice, std::move(mCloudFiles), std::move(mLocalFiles)));
        // The dialog can go on being updated while it closes; this state keeps the profile screen
        // from being pushed again.
        mState = Done;
        break;
    case Done:
        break;
    }
    MessageDialog::Update(dt, players);
}

void CloudSaveDownloadDialog::ExitScreen()
{
    // Decided at closing time because the time-out in Connecting can turn syncing off after
    // construction.
    if (!mSyncWithCloud)
        mTransitionOffTime = TimeSpan();
    else
        mTransitionOffTime = TimeSpan::FromSeconds(kDownloadDialogFadeOutSeconds);
    MessageDialog::ExitScreen();
}

std::string CloudSaveDownloadDialog::FormatSaveTime(const DateTime& time)
{
    wchar_t wide[kTimeTextCapacity] = {};
    // The returned length is limited to the buffer: a result of 120 would be cut to 99, and the
    // loop also stops at the first terminator.
    const size_t length = std::min(time.FormatLocalizedDateTime(wide, kTimeTextCapacity), kTimeTextCapacity - 1);
    U32String text;
    text.reserve(length);
    for (size_t i = 0; i < length && wide[i] != L'\0'; ++i)
        text.push_back(static_cast<char32_t>(wide[i]));
    return Utf32ToUtf8String(text);
}

// Uses no dialog state, so it can run on a worker; CloudSaveUploadDialog calls it for its conflict
// check as well.
std::vector<SaveInfo> CloudSaveDownloadDialog::ListSaveFiles(IPlatformSaveDevice* device)
{
    std::vector<SaveInfo> result;
    if (device == nullptr)
    {
        VEL_CHECK(false, "false", nullptr);
        return result;
    }
    device->BeginCloudListing(true);
    std::vector<std::string> names = device->ListFiles("", "", "Profile*.sav");
    // A device whose session has expired lists nothing; the state after the listing reports it.
    if (!ConfigOptions::SteamAccessToken.empty() &&
        device->GetTransferState() == IPlatformSaveDevice::kTransferAuthenticationFailed)
        return result;
    // Filters the names again, so the result does not depend on how strictly a device applies the
    // pattern.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const std::string& name) { return name.find("Profile") == std::string::npos; }),
                names.end());
    // Gives a fixed order within a profile: "Profile1.sav", then "Profile1.v.sav", then
    // "Profile1_Temp.sav".
    std::sort(names.begin(), names.end());
    result.reserve(kReservedSaveEntries);
    for (int32_t profile = 1; profile <= kProfileCount; ++profile)
    {
        char profileName[16];
        std::snprintf(profileName, sizeof(profileName), "%s%d", "Profile", profile);
        const std::string saveName = std::string(profileName) + sSaveExtension;
        // Tracks the main save itself; a marker or temporary file of the same profile does not set
        // it.
        bool saveListed = false;
        for (const std::string& name : names)
        {
            if (name.find(profileName) == std::string::npos)
                continue;
            SaveInfo info;
            info.mFileName = name;
            saveListed = saveListed || name == saveName;
            if (name.find(".v.sav") == std::string::npos)
            {
                DateTime saveTime;
                // The time and its text are filled for result 3 only; with any other result the
                // file is still listed, with whatever the call left in info.
                if (ProgressManager::GetSaveInfo(profileName, name, device, info, saveTime) == 3)
                {
                    info.mTime = saveTime;
                    info.mTimeText = FormatSaveTime(saveTime);
                }
            }
            else
            {
                // Only a marker read as not valid ends the run; one that cannot be read (damaged,
                // empty, another save version) is listed as damaged and leaves the run valid.
                const uint8_t validity = ProgressManager::LoadValidCheckpoint(profileName, device);
                // Validity 0 gives checksum 0 and no damage, 2 gives checksum 1 marked as damaged,
                // and other values give checksum 1 without damage.
                info.mChecksum = validity == 0 ? 0 : 1;
                info.mCorrupt = validity == 2 ? 1 : 0;
            }
            result.push_back(std::move(info));
        }
        // Something that is no file stands where the save goes (a folder): the device finds it but
        // cannot open it. The save is listed as damaged, so that its slot offers the backups.
        if (!saveListed &&
            device->Load(profileName, "", saveName, [](FileStream&) { return false; }) == kSaveResultCorrupt)
        {
            VEL_LOG(kLogError, "%s is there but cannot be read as a file; it is listed as damaged", saveName.c_str());
            SaveInfo info;
            info.mFileName = saveName;
            info.mCorrupt = 1;
            result.push_back(std::move(info));
        }
    }
    device->EndCloudListing(true);
    return result;
}

}  // namespace vel
