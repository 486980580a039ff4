#pragma once
// The profile screen: four slots, one per profile "Profile1" ... "Profile4", each showing the save
// it continues (location, runs, memory points, last played) or "Empty Slot". Pressing another slot
// makes its profile the active one; pressing the active slot again continues its save or starts a
// new game on the opening map; a slot's delete button clears it after a question (no save file is
// deleted: the next run's saves replace the old ones). Key B opens the save picker on the current
// profile's backups.
//
// The slots are read by a job on the save worker into a table of its own, which the screen takes
// over on the main thread once the job is done. No remote save device is installed, so the screen
// goes from Initializing straight to Ready and every slot continues from its local save; the
// option EnableSimulateCloudConflicts fabricates remote saves and marks every slot Conflicted.
// Main thread only, apart from the setup job.
#include "Code/GUI/ScreenManager/ShellScreen.h"
#include "Code/Players/CloudCacheManager.h"
#include "Code/Players/SaveInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class GUIComponentAnimation;
class GUIComponentButton;
class GUIComponentImage;
class GUIComponentTextBox;
class IPlatformSaveDevice;

enum class RemoteProfileScreenState : int32_t
{
    Initializing = 0,
    Ready = 1,
    Syncing = 2,
};

// The cloud cache's sync state per profile.
using CloudSyncStatus = CloudSyncState;

class RemoteProfileScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x20000B;
    static constexpr int32_t kSlotCount = 4;
    static constexpr const char* kLayoutFile = "GUI/RemoteProfileScreen.sjson";
    static constexpr const char* kNewGameMap = "F_Opening01";
    static constexpr float kMusicFadeSeconds = 0.6f;
    static constexpr uint32_t kInfoBreak = 30;

    // Takes both lists over (the remote list comes first).
    RemoteProfileScreen(ScreenManager& manager, IPlatformSaveDevice* localSaveDevice,
                        IPlatformSaveDevice* remoteSaveDevice, std::vector<SaveInfo>&& remoteSaves,
                        std::vector<SaveInfo>&& localSaves);
    // Waits for a setup job still reading.
    ~RemoteProfileScreen() override;

    const char* GetName() const override { return "RemoteProfileScreen"; }
    void OnExit() override;
    // Initializing: the setup job, then Ready; Ready: the menu, the markers and the help text.
    void Update(float dt, PlayerManager* players) override;
    // Key B opens the backups in the save picker; the menu's input while the fade does not show;
    // once the fade has ended the run starts.
    bool HandleInput(InputHandler* input, float dt) override;
    GUIComponent* GetDefaultSelection() override;
    // Key B: the save picker on the current profile's backups, pushed over this screen.
    void OpenBackupPicker();

    void PressProfileButton(GUIComponent* button);
    void PressDeleteButton(GUIComponent* button);
    // Clears the slot of the delete button: "Empty Slot", nothing to continue; the active slot's
    // profile is saved.
    void ConfirmDeleteProfile(GUIComponent* deleteButton);
    void StartNewGame(GUIComponent* button);
    void StartOrContinueGame();
    void BeginGameStart();
    // The load device holds the current profile's save or its "_Temp" save (never in kiosk mode).
    bool HasCheckpoint() const;
    void FillSaveInfoText(GUIComponentButton* button, GUIComponentTextBox* easyModeLabel, const SaveInfo& save,
                          CloudSyncStatus status);
    void UpdateMarkerPositions();
    GUIComponentButton* GetActiveProfileButton() const;
    // Waits for the setup job and takes its slots over, as the first updates do.
    void FinishSetup();

    // How the delete question is asked: the default leaves the slot as it is (the confirmation
    // dialog comes with the dialogs); tools and tests answer it. `confirm` clears the slot.
    static std::function<void(RemoteProfileScreen& screen, GUIComponent* deleteButton)> sAskDeleteQuestion;
    // A test seam: while set, sees "new game <map>", "restore <file> device <local|remote>",
    // "activate <profile>" and "conflict <slot>" as the screen starts or activates them.
    static std::function<void(const std::string& call)> sCallRecorder;

    bool mContinueRequested = false;
    bool mNewGameRequested = false;
    int32_t mActiveProfileIndex = 0;
    std::string mLanguageAtSelection;
    std::vector<GUIComponentButton*> mProfileButtons;
    std::vector<GUIComponentTextBox*> mEasyModeLabels;
    std::vector<GUIComponentButton*> mDeleteButtons;
    std::vector<GUIComponentImage*> mCloudMarkers;
    std::vector<SaveInfo> mLocalSaves;
    std::vector<SaveInfo> mRemoteSaves;
    std::vector<SaveInfo> mChosenSaves;
    std::vector<CloudSyncStatus> mSyncStatus;
    std::array<bool, kSlotCount> mSlotEmpty{};
    RemoteProfileScreenState mState = RemoteProfileScreenState::Initializing;
    uint32_t mSetupJob = 0;
    GUIComponentImage* mActiveMarker = nullptr;
    GUIComponentTextBox* mSaveSpinnerHint = nullptr;
    GUIComponentTextBox* mInstructionHint = nullptr;
    GUIComponentTextBox* mDescriptionBox = nullptr;
    GUIComponentAnimation* mFullScreenFade = nullptr;
    IPlatformSaveDevice* mLocalSaveDevice = nullptr;
    IPlatformSaveDevice* mRemoteSaveDevice = nullptr;
    bool mNewGameStarted = false;

protected:
    void CreateComponents() override;

private:
    // What the setup job found for the slots, taken over by the screen on the main thread.
    struct SlotSetup
    {
        SaveInfo mPreferred;
        bool mEmpty = false;
    };
    struct Setup
    {
        std::array<SlotSetup, kSlotCount> mSlots;
        std::vector<SaveInfo> mSimulatedRemote;
    };
    // The setup job's body: the preferred save of each profile among the local saves.
    static void SetupProfiles(const std::vector<SaveInfo>& localSaves, bool simulateConflicts, Setup& setup);
    void ApplySetup();
    void UpdateInitializing();
    void ShowEmptySlot(int32_t slot);
    void Record(const std::string& call) const;

    Setup mSetup;
    bool mSetupQueued = false;
    bool mRunStarted = false;
};

}  // namespace vel
