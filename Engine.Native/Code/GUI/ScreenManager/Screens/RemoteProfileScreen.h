#pragma once
// The profile screen: four slots, one per profile "Profile1" ... "Profile4", each showing the save
// it continues (location, runs, memory points, last played) or "Empty Slot". Pressing another slot
// makes its profile the active one; pressing the active slot again continues its save or starts a
// new game on the opening map; a slot's delete button clears it after a question (no save file is
// deleted: the next run's saves replace the old ones). A cleared slot, like one whose run was given
// up, stays empty when the screen is built again and after a restart (EndedRuns.h), until a new
// game starts in it. The cursor starts on the active slot, and while the pointer rests it stays
// there for the arrow keys, the pad and Enter. Key B opens the save picker on the current
// profile's backups.
//
// The slots are read by a job on the save worker into a table of its own, which the screen takes
// over on the main thread once the job is done. With a remote (cloud) save device a second job
// (Syncing) picks each profile's remote save and its sync state, and the screen merges them: the
// newer side is continued, a conflicted slot asks which save to keep, warning when the chosen one
// is older or has fewer runs. The game installs no remote device, so the screen goes from
// Initializing straight to Ready; the option EnableSimulateCloudConflicts fabricates remote saves
// and marks every slot Conflicted (its choices then start nothing). Main thread only, apart from
// the setup jobs.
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
    static constexpr const char* kConflictGraphic = "GUI/Shell/CloudSyncConflict";
    static constexpr const char* kDeleteQuestion = "ProfileScreen_ResetGame";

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
    // Asks "ProfileScreen_ResetGame" (the cursor on its cancel button) before the slot is cleared.
    void PressDeleteButton(GUIComponent* button);
    // Closes the question and clears the slot of the delete button: "Empty Slot", nothing to
    // continue; the active slot's profile is saved.
    void ConfirmDeleteProfile(GameScreen* dialog, GUIComponent* deleteButton);
    // The storage-conflict question of a conflicted slot: keep the local or the cloud save.
    void OpenConflictDialog(int32_t slot);
    // Each closes the conflict dialog and continues the slot from its side's save unless that save
    // is unsupported or damaged (reported with the side's device).
    void ChooseLocalSave(GameScreen* dialog, GUIComponentButton* button, int32_t slot);
    void ChooseCloudSave(GameScreen* dialog, GUIComponentButton* button, int32_t slot);
    // Starts the chosen save at once, or first asks whether an older save or one with fewer runs
    // than the other should be kept.
    void CheckConflictResolutionChoice(const SaveInfo& chosen, const SaveInfo& other, GUIComponentButton* button);
    void ConfirmConflictChoice(GameScreen* question, GUIComponentButton* button);
    // The warning key of a choice: older and fewer runs, older, fewer runs, or empty.
    static const char* ConflictWarning(const SaveInfo& chosen, const SaveInfo& other);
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

    // A test seam: while set, sees "new game <map>", "restore <file> device <local|remote>",
    // and "activate <profile>" as the screen starts or activates them.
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
    // What the remote setup job found: each profile's remote save and its recorded sync state.
    struct RemoteSetup
    {
        std::array<SaveInfo, kSlotCount> mRemote;
        std::array<CloudSyncStatus, kSlotCount> mStatus{};
    };
    // The setup job's body: the preferred save of each profile among the local saves.
    static void SetupProfiles(const std::vector<SaveInfo>& localSaves, bool simulateConflicts, Setup& setup);
    // The remote setup job's body: the preferred remote save per profile (the fabricated ones when
    // given) and the cloud cache's state of each.
    static void SetupRemoteProfiles(const std::vector<SaveInfo>& remoteSaves, const std::vector<SaveInfo>& simulated,
                                    RemoteSetup& setup);
    void ApplySetup();
    // Merges the remote saves into the slots by their sync state.
    void ApplyRemoteSetup();
    void UpdateInitializing();
    void UpdateSyncing();
    void ChooseSave(GameScreen* dialog, GUIComponentButton* button, int32_t slot, bool cloud);
    // The option ValidCheckpoint on, and kept in the profile's file through the run's reset.
    void MarkCheckpointValid();
    void FadeOutMusic() const;
    void ShowEmptySlot(int32_t slot);
    // A slot cleared here whose marker was not written (its "SaveErrorPC" came back) shows its run
    // again, as the disk still holds it.
    void ShowClearsNotWritten();
    void Record(const std::string& call) const;

    Setup mSetup;
    RemoteSetup mRemoteSetup;
    // The slot's saved run was given up or cleared (EndedRuns): its saves are not offered.
    std::array<bool, kSlotCount> mRunEnded{};
    // The slot was cleared on this screen, and its run's end is not known to have failed.
    std::array<bool, kSlotCount> mClearedHere{};
    // How a slot that holds a save lays its text out (the layout's own), which an empty slot's
    // centred text replaces.
    Justification mSaveTextJustification = Justification::UNKNOWN;
    float mSaveTextOffsetX = 0.0f;
    bool mSetupQueued = false;
    bool mRunStarted = false;
};

}  // namespace vel
