#pragma once
// The cloud sync on the way from a run to the main menu: checks the active profile's saves against
// the cloud, uploads them to the remote save device or, when the cloud copy changed since the last
// sync, asks whether to keep the local or the cloud saves, then returns to the main menu. A failure
// offers leaving unsynced (confirm) or a retry (cancel); a damaged local save, or one of another
// version, uploads nothing and offers only leaving. The pause screen opens it only with a remote
// device, which the game never installs.
//
// The check runs on the save worker and hands a result record back, which the main thread applies
// once the worker reports the job done; the upload is the remote device's, polled through its
// transfer state. Main thread only, apart from the check.
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vel
{

class ThreeWayDialog;

class CloudSaveUploadDialog : public MessageDialog
{
public:
    enum State : int32_t
    {
        Starting = 0,
        QueueTransfers = 1,
        CheckingConflicts = 2,
        AwaitingChoice = 3,
        StartUpload = 4,
        Uploading = 5,
        Failed = 6,
        DeferResolution = 7,
        Retrying = 8,
        Succeeded = 9,
        Leaving = 10,
    };
    // What the check found.
    static constexpr uint8_t kNoConflict = 0;
    static constexpr uint8_t kCloudChanged = 3;
    static constexpr uint8_t kDamagedSave = 4;
    static constexpr uint8_t kUploaded = 3;
    static constexpr const char* kTextKey = "CloudSaves_SyncingOnQuitDialogText";
    static constexpr const char* kLayout = "GUI/CloudSaveUploadDialog.sjson";

    CloudSaveUploadDialog(ScreenManager& manager, const std::string& textKey, const std::string& screenFile);
    ~CloudSaveUploadDialog() override;
    const char* GetName() const override { return "CloudSaveUploadDialog"; }

    void Update(float dt, PlayerManager* players) override;

    bool IsLongWait() const;
    bool HasTimedOut() const;
    void ShowButtons();
    void HideButtons();
    void ResetConflict();
    // The run's sounds and world cleared, the main menu pushed at once.
    void ReturnToMainMenu();

    // The conflict dialog's choices.
    void KeepLocalSaves(GameScreen* choice);
    void KeepCloudSaves(GameScreen* choice);
    void CancelChoice(GameScreen* choice);

    int32_t mState = Starting;
    uint32_t mWorkHandle = 0;
    uint8_t mUploadResult = 0;
    uint8_t mConflict = kNoConflict;
    std::string mConflictText;
    float mDelay = 1.0f;
    float mElapsed = 0.0f;

    // A test seam: while set, sees "spinner <kind> <persistent 0|1>" at each change, "copy <file>
    // ok|fail" and "fade <mixing parameter> 0".
    static std::function<void(const std::string& call)> sCallRecorder;

private:
    // What the check found; read by the main thread once the job is done.
    struct CheckResult
    {
        bool mFailed = false;
        std::string mText;
        uint8_t mConflict = kNoConflict;
        std::string mConflictText;
    };
    static void CheckConflicts(const std::string& profile, CheckResult& result);
    void UpdateStateCheckingConflicts();
    void UpdateUploading();
    void OpenConflictDialog();
    void ShowSpinner(uint32_t kind, bool persistent);
    void CancelTransfers();
    void Fail(const char* textKey);

    std::shared_ptr<CheckResult> mCheck;
    uint32_t mSpinnerShown = 0;
    bool mLongWaitShown = false;
};

}  // namespace vel
