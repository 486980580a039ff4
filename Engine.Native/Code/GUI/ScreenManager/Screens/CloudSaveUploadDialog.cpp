/*
 * Uploads the current profile's saves to the cloud before returning to the main menu, as a state
 * machine driven by Update. A worker job first checks whether the cloud changed since the last
 * sync; depending on its result the dialog uploads, asks the player which side to keep, or gives
 * up with a message. Button callbacks and the choice dialog steer it by setting mState, and the
 * next Update acts on that. The current profile name and the two save devices are globals shared
 * with the rest of the game, while the check reports through its own record.
 */
#include "Code/GUI/ScreenManager/Screens/CloudSaveUploadDialog.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveSpinner.h"
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"
#include "Code/Helpers/Serialization/SaveHelper.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/CloudCacheManager.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

namespace vel
{

// Receives spinner changes, the result of each cloud file copied and the audio fades of a
// cancelled choice.
std::function<void(const std::string& call)> CloudSaveUploadDialog::sCallRecorder;

namespace
{
constexpr float kRetrySeconds = 2.0f;
constexpr float kSucceededSeconds = 2.0f;
// Only the horizontal position is replaced by this; the button keeps its own height on the screen.
constexpr float kCentreX = 960.0f;
constexpr const char* kUploadFailureText = "CloudSaves_SyncingOnQuitDialogTextFailure";
constexpr const char* kLongWaitText = "CloudSaves_SyncingOnQuitDialogTextLongWait";
constexpr const char* kSuccessText = "CloudSaves_SyncingOnQuitDialogTextSuccess";
// A profile's files, in the order the cloud's copies are taken.
constexpr const char* kProfileFileSuffixes[] = {".sav", ".v.sav", "_Temp.sav"};
}  // namespace

CloudSaveUploadDialog::CloudSaveUploadDialog(ScreenManager& manager, const std::string& textKey,
                                             const std::string& screenFile)
    : MessageDialog(manager, textKey, 1.0f, false, screenFile, true)
{
    mScreenManager = &manager;
    if (mConfirmButton != nullptr)
        mConfirmButton->mPressedCallbacks.push_back([this] {
            // This path leaves without uploading. It exits and opens the menu itself; the Leaving
            // state checks mIsExiting so as not to do both again.
            mState = Leaving;
            ExitScreen();
            ReturnToMainMenu();
            if (App::Exists())
                App::Instance()->FadeOutCloudSaveSpinner();
        });
    if (mCancelButton != nullptr)
        mCancelButton->mPressedCallbacks.push_back([this] {
            // The cancel button means retry here: the old conflict is cleared, and Retrying waits
            // two seconds before going back to Starting.
            ResetConflict();
            mState = Retrying;
            mDelay = kRetrySeconds;
            SetMessage(kTextKey);
        });
    // The buttons stay hidden until Failed shows both or DeferResolution shows the confirm button.
    HideButtons();
}

CloudSaveUploadDialog::~CloudSaveUploadDialog()
{
    // The check writes into its own record only, which it shares; nothing to wait for.
}

bool CloudSaveUploadDialog::IsLongWait() const
{
    // mElapsed excludes the time spent on the player's choice and restarts at 0 on a retry.
    return mElapsed >= ConfigOptions::CloudSyncLongWaitMessageTime;
}

bool CloudSaveUploadDialog::HasTimedOut() const
{
    return mElapsed >= 2.0f * ConfigOptions::CloudSyncLongWaitMessageTime;
}

void CloudSaveUploadDialog::ShowButtons()
{
    // Either button may be null, so both are tested before use.
    for (GUIComponentButton* button : {mConfirmButton, mCancelButton})
        if (button != nullptr)
            button->ShowAndEnable();
}

void CloudSaveUploadDialog::HideButtons()
{
    for (GUIComponentButton* button : {mConfirmButton, mCancelButton})
        if (button != nullptr)
            button->HideAndDisable();
}

// Leaves mConflict alone, because each finished check overwrites it before it is read.
void CloudSaveUploadDialog::ResetConflict()
{
    HideButtons();
    mConflictText.clear();
}

// Packs kind and persistence into one number to detect a change: kind 1 gives 2 or 3 and kind 3
// gives 6 or 7, so no two combinations collide. The App still gets every call; only the recorder
// is spared the repeats.
void CloudSaveUploadDialog::ShowSpinner(uint32_t kind, bool persistent)
{
    // Shown again every frame of some states; the record sees each change only.
    const uint32_t shown = kind * 2u + (persistent ? 1u : 0u);
    const bool changed = shown != mSpinnerShown;
    mSpinnerShown = shown;
    if (sCallRecorder && changed)
        sCallRecorder("spinner " + std::to_string(kind) + " " + (persistent ? "1" : "0"));
    if (App::Exists())
        App::Instance()->ShowCloudSaveSpinner(kind, persistent);
}

// Does nothing without a device. The waiting states call it on every frame after the time-out
// until the transfer or the check has ended.
void CloudSaveUploadDialog::CancelTransfers()
{
    if (sRemoteSaveDevice != nullptr)
        sRemoteSaveDevice->Delete("CANCELTRANSFERS", "", "");
}

// The buttons are not shown here; the Failed state does that on its next Update.
void CloudSaveUploadDialog::Fail(const char* textKey)
{
    ShowSpinner(kCloudSpinnerFailed, true);
    mState = Failed;
    SetMessage(textKey);
}

void CloudSaveUploadDialog::ReturnToMainMenu()
{
    // Sound and world are cleared first, and this happens even when there is no screen manager to
    // show a menu.
    AudioManager::ResetAll();
    if (World* world = World::Instance())
        world->Clear(true);
    if (mScreenManager == nullptr)
        return;
    GameScreen* menu = VEL_NEW(MainMenuScreen, mScreenManager, "MainMenuScreen");
    mScreenManager->PushScreen(menu);
    // Makes the menu appear without its opening transition.
    menu->mTransitionOnTime = TimeSpan();
}

// The worker's half of the conflict check. It writes to result alone, which the job holds by
// shared pointer, so the dialog may be destroyed while this runs.
void CloudSaveUploadDialog::CheckConflicts(const std::string& profile, CheckResult& result)
{
    IPlatformSaveDevice* local = sLocalSaveDevice;
    IPlatformSaveDevice* remote = sRemoteSaveDevice;
    if (local == nullptr || remote == nullptr)
    {
        // The main thread tests mFailed before it acts on mConflict, so the conflict value need
        // not be set on these early returns.
        result.mFailed = true;
        result.mText = kUploadFailureText;
        return;
    }
    const std::vector<std::string> names = remote->ListFiles("", "", profile + "*");
    if (!ConfigOptions::SteamAccessToken.empty() &&
        remote->GetTransferState() == IPlatformSaveDevice::kTransferAuthenticationFailed)
    {
        result.mFailed = true;
        result.mText = "CloudSaveError_SteamAuthFailure";
        return;
    }
    // Has to precede the loop, which compares these fresh checksums with the ones remembered from
    // the last sync.
    CloudCacheManager::FetchCloudChecksums(remote, names);
    result.mConflict = kNoConflict;
    for (const std::string& name : names)
    {
        // Equal sums mean that nobody changed the cloud file since the last sync: remembered 5 and
        // now 9 counts as changed, 5 and 5 does not.
        if (CloudCacheManager::GetCloudChecksum(name) == CloudCacheManager::GetPreviousCloudChecksum(name))
            continue;
        VEL_LOG(kLogInfo, "File %s is out of sync with the cloud", name.c_str());
        // One changed file is enough, but the loop goes on so that each one is logged.
        result.mConflict = kCloudChanged;
    }
    const SaveInfo localSave =
        ProgressManager::GetPreferredSave(profile, CloudSaveDownloadDialog::ListSaveFiles(local));
    const SaveInfo cloudSave =
        ProgressManager::GetPreferredSave(profile, CloudSaveDownloadDialog::ListSaveFiles(remote));
    const bool bothExist = localSave.mExists != 0 && cloudSave.mExists != 0;
    if (cloudSave.mCorrupt != 0)
    {
        VEL_LOG(kLogInfo, "Remote file corrupted, uploading");
        // Overrides a change found above: a damaged cloud save is not worth asking about, so the
        // upload goes ahead.
        result.mConflict = kNoConflict;
    }
    else if (localSave.mCorrupt != 0 || localSave.mUnsupported != 0 || cloudSave.mUnsupported != 0)
    {
        VEL_LOG(kLogInfo, "Local file corrupted or incompatible save version detected, nothing done");
        // Leads to DeferResolution, where nothing is copied in either direction.
        result.mConflict = kDamagedSave;
    }
    else if (bothExist && (result.mConflict == kCloudChanged || ConfigOptions::EnableSimulateCloudConflicts))
    {
        result.mConflictText = SaveHelper::GetStorageConflictMessage(localSave, cloudSave);
    }
}

void CloudSaveUploadDialog::UpdateStateCheckingConflicts()
{
    // A null mCheck means that no check is running, so the job is submitted once per visit to this
    // state.
    if (mCheck == nullptr)
    {
        mDelay = 0.0f;
        SetMessage(kTextKey);
        auto check = std::make_shared<CheckResult>();
        mCheck = check;
        // Copied on the main thread, so the job does not read the global name while it may change.
        const std::string profile = ProfileManager::sCurrentProfileName;
        mWorkHandle = LoadTaskScheduler.Submit([check, profile] { CheckConflicts(profile, *check); });
    }
    if (mWorkHandle != 0 && !LoadTaskScheduler.IsDone(mWorkHandle))
    {
        if (IsLongWait() && !mLongWaitShown)
        {
            mLongWaitShown = true;
            SetMessage(kLongWaitText);
        }
        // The time-out only cancels the transfers; the state is left when the job itself has
        // ended.
        if (HasTimedOut())
            CancelTransfers();
        return;
    }
    mWorkHandle = 0;
    // Moving the pointer out clears mCheck, so a retry starts a new check instead of reading this
    // one again.
    const std::shared_ptr<CheckResult> check = std::move(mCheck);
    mConflict = check->mConflict;
    mConflictText = check->mConflictText;
    IPlatformSaveDevice* remote = sRemoteSaveDevice;
    // A null device is given the running state, which is not ready and therefore ends in a failure
    // below.
    const uint8_t transfer = remote != nullptr ? remote->GetTransferState() : IPlatformSaveDevice::kTransferRunning;
    if (check->mFailed)
    {
        Fail(check->mText.c_str());
        if (remote != nullptr && transfer != IPlatformSaveDevice::kTransferReady)
            CancelTransfers();
        return;
    }
    // The check's findings count only if the device's transfers ended well; otherwise the sync
    // fails even when no conflict was found.
    if (transfer != IPlatformSaveDevice::kTransferReady)
    {
        CancelTransfers();
        Fail(kUploadFailureText);
        return;
    }
    if (mConflict == kNoConflict)
    {
        mState = StartUpload;
        return;
    }
    if (mConflict == kDamagedSave)
    {
        ShowSpinner(kCloudSpinnerFailed, true);
        mState = DeferResolution;
        SetMessage("CloudSaves_SyncingOnQuitDialogTextDeferResolution");
        return;
    }
    mState = AwaitingChoice;
    // The spinner is not persistent while the dialog waits for the player.
    ShowSpinner(kCloudSpinnerSyncing, false);
    OpenConflictDialog();
}

void CloudSaveUploadDialog::OpenConflictDialog()
{
    if (mScreenManager == nullptr)
        return;
    auto* choice = VEL_NEW(ThreeWayDialog, mScreenManager, mConflictText, true, ThreeWayDialog::kLayout);
    if (choice->mTitleText != nullptr)
        choice->mTitleText->SetLocalizedDisplayName("CloudSaveMessage_StorageConflict");
    choice->mConfirmButton->SetLocalizedText("CloudSaveButton_LocalSaves");
    choice->mConfirmAlternateButton->SetLocalizedText("CloudSaveButton_CloudSaves");
    // The callbacks hold this dialog and the choice dialog as raw pointers, so this dialog has to
    // stay alive until the player has chosen. Confirm keeps the local saves, the alternate button
    // takes the cloud's, and cancel goes back to the game.
    choice->mConfirmButton->mPressedCallbacks.push_back([this, choice] { KeepLocalSaves(choice); });
    choice->mConfirmAlternateButton->mPressedCallbacks.push_back([this, choice] { KeepCloudSaves(choice); });
    choice->mCancelButton->mPressedCallbacks.push_back([this, choice] { CancelChoice(choice); });
    mScreenManager->PushScreen(choice);
}

void CloudSaveUploadDialog::KeepLocalSaves(GameScreen* choice)
{
    // Goes straight to the upload without another check, so the player's decision stands and the
    // cloud copies are replaced.
    mState = StartUpload;
    ShowSpinner(kCloudSpinnerSyncing, true);
    choice->ExitScreen();
}

// Copies the cloud files over the local ones at once, on the calling thread, and skips the upload
// states. Success depends on the main save alone.
void CloudSaveUploadDialog::KeepCloudSaves(GameScreen* choice)
{
    choice->ExitScreen();
    const std::string& profile = ProfileManager::sCurrentProfileName;
    bool mainCopied = false;
    for (const char* suffix : kProfileFileSuffixes)
    {
        const std::string file = profile + suffix;
        // A marker or temporary save that the cloud does not hold is left alone.
        if (sRemoteSaveDevice == nullptr || !sRemoteSaveDevice->Exists(ProfileManager::kProfilesContainer, "", file))
            continue;
        const bool copied = SaveHelper::CopySaveBetweenDevices(file, sRemoteSaveDevice, sLocalSaveDevice);
        if (sCallRecorder)
            sCallRecorder("copy " + file + (copied ? " ok" : " fail"));
        // If the ".v.sav" marker is copied but ".sav" fails, this stays false and the dialog
        // reports a failure.
        mainCopied = mainCopied || (copied && std::string(suffix) == ".sav");
    }
    // Without the main save the local saves are as they were: no success to show.
    if (!mainCopied)
    {
        Fail(kUploadFailureText);
        return;
    }
    SetMessage(kSuccessText);
    mState = Succeeded;
    mDelay = kSucceededSeconds;
}

void CloudSaveUploadDialog::CancelChoice(GameScreen* choice)
{
    choice->ExitScreen();
    // Both dialogs close and no menu is pushed, so the player returns to the running world with
    // nothing uploaded.
    ExitScreen();
    if (App::Exists())
        App::Instance()->FadeOutCloudSaveSpinner();
    if (World* world = World::Instance())
        world->mStartPending = true;
    const int32_t channel = AudioManager::GetMixingChannelId();
    // Brings both mixing parameters back to 0 over the pause screen's own fade time.
    for (const char* parameter : {"Pause", "LowPass"})
    {
        AudioManager::FadeParameter(channel, parameter, 0.0f, PauseScreen::kMixingFadeSeconds);
        if (sCallRecorder)
            sCallRecorder(std::string("fade ") + parameter + " 0");
    }
}

void CloudSaveUploadDialog::UpdateUploading()
{
    IPlatformSaveDevice* remote = sRemoteSaveDevice;
    // Without a device the transfer counts as failed, not running, so the dialog cannot wait here
    // for good.
    const uint8_t transfer =
        remote != nullptr ? remote->GetTransferState() : IPlatformSaveDevice::kTransferAuthenticationFailed;
    if (transfer != IPlatformSaveDevice::kTransferRunning)
    {
        mWorkHandle = 0;
        mUploadResult = transfer == IPlatformSaveDevice::kTransferReady ? kUploaded : 0;
        if (mUploadResult == kUploaded)
        {
            // The cloud holds the uploaded bytes now.
            const std::string& profile = ProfileManager::sCurrentProfileName;
            // Goes over the same files that StartUpload sent, reading each checksum from the local
            // copy because that is what the cloud now holds.
            for (const char* suffix : kProfileFileSuffixes)
            {
                const std::string file = profile + suffix;
                if (sLocalSaveDevice != nullptr &&
                    sLocalSaveDevice->Exists(ProfileManager::kProfilesContainer, "", file))
                    CloudCacheManager::SetCloudChecksum(file,
                                                        CloudCacheManager::ReadDeviceChecksum(sLocalSaveDevice, file));
            }
            // Follows the loop above because it adopts the cloud checksums set there; saving
            // afterwards makes the next check compare against this upload.
            CloudCacheManager::AdoptCloudChecksums(profile);
            CloudCacheManager::Save();
            ShowSpinner(kCloudSpinnerSucceeded, true);
            mState = Succeeded;
            mDelay = kSucceededSeconds;
            SetMessage(kSuccessText);
        }
        else
        {
            Fail(kUploadFailureText);
        }
        return;
    }
    // Compares the text key instead of using mLongWaitShown, because StartUpload has set the
    // message anew since the check.
    if (IsLongWait() && GetTextKey() != kLongWaitText)
        SetMessage(kLongWaitText);
    if (HasTimedOut())
        CancelTransfers();
}

void CloudSaveUploadDialog::Update(float dt, PlayerManager* players)
{
    mElapsed += dt;
    switch (mState)
    {
    case Starting:
        mDelay -= dt;
        ResetConflict();
        // Strictly below zero: with a delay of 0, the first frame with a positive dt already
        // passes.
        if (mDelay < 0.0f)
        {
            SaveLoadError error;
            if (MainMenuScreen::IsCloudAvailable(error))
            {
                ShowSpinner(kCloudSpinnerSyncing, true);
                mState = QueueTransfers;
            }
            else
            {
                // The specific error text is preferred; the general one stands in when no code was
                // given.
                Fail(error.mCode.empty() ? kUploadFailureText : error.mCode.c_str());
            }
        }
        break;
    case QueueTransfers:
        // Without a device nothing is queued, and the check that follows reports the failure.
        if (sRemoteSaveDevice != nullptr)
        {
            ShowSpinner(kCloudSpinnerSyncing, true);
            sRemoteSaveDevice->ListFiles("QUEUE", "", "*.sav");
        }
        mState = CheckingConflicts;
        break;
    case CheckingConflicts:
        UpdateStateCheckingConflicts();
        break;
    case AwaitingChoice:
        // The time spent choosing does not count toward the long wait.
        mElapsed -= dt;
        break;
    case StartUpload:
    {
        SaveLoadError error;
        mDelay = 0.0f;
        // Tested again because the cloud may have become unavailable during the check or while the
        // player was choosing.
        if (!MainMenuScreen::IsCloudAvailable(error) || sRemoteSaveDevice == nullptr)
        {
            Fail(kUploadFailureText);
            break;
        }
        const std::string& profile = ProfileManager::sCurrentProfileName;
        mUploadResult = 0;
        // One transfer per existing file of the profile; the device's state tells when all ended.
        for (const char* suffix : kProfileFileSuffixes)
        {
            const std::string file = profile + suffix;
            // Each upload overwrites the handle, so it stands for the last file only;
            // UpdateUploading therefore waits on the device's transfer state, not on this handle.
            if (sLocalSaveDevice != nullptr && sLocalSaveDevice->Exists(ProfileManager::kProfilesContainer, "", file))
                mWorkHandle = sRemoteSaveDevice->UploadFile(profile, file);
        }
        mState = Uploading;
        SetMessage(error.mCode.empty() ? kTextKey : error.mCode);
        break;
    }
    case Uploading:
        UpdateUploading();
        break;
    case Failed:
        // Hidden buttons mean that the failure has not been presented yet, so this runs once per
        // failure.
        if (!IsConfirmButtonEnabled())
        {
            ShowSpinner(kCloudSpinnerFailed, true);
            ShowButtons();
        }
        break;
    case DeferResolution:
        if (mConfirmButton != nullptr)
        {
            // Only the confirm button is shown, so it is moved to the centre; the retry button
            // stays hidden. Repeating this each frame changes nothing further.
            mConfirmButton->SetPosition(Vector2(kCentreX, mConfirmButton->GetPosition().y));
            mConfirmButton->SetLocalizedText("ExitConfirm_Confirm");
            mConfirmButton->ShowAndEnable();
        }
        break;
    case Retrying:
        ShowSpinner(kCloudSpinnerSyncing, true);
        // Gives the new attempt its full waiting time and lets the long-wait text appear again.
        mElapsed = 0.0f;
        mLongWaitShown = false;
        mDelay -= dt;
        if (mDelay <= 0.0f)
        {
            mDelay = 0.0f;
            mState = Starting;
        }
        break;
    case Succeeded:
        mDelay -= dt;
        if (mDelay <= 0.0f)
        {
            mDelay = 0.0f;
            mState = Leaving;
        }
        break;
    case Leaving:
        // Waits until the dialog has fully come on, and runs once, since ExitScreen starts the
        // exit that mIsExiting reports.
        if (mScreenState == ScreenState::Active && !mIsExiting)
        {
            ExitScreen();
            if (App::Exists())
                App::Instance()->FadeOutCloudSaveSpinner();
            ReturnToMainMenu();
        }
        break;
    }
    // The base dialog is updated in every state, after the state's own step.
    MessageDialog::Update(dt, players);
}

}  // namespace vel
