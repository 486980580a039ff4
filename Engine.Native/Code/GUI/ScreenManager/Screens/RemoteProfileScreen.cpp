/*
 * Lets the player choose a save slot, play it, empty it, or settle a conflict between its local
 * and remote save. Update first walks the setup states: a background job picks the preferred local
 * save of each slot, a second one does the same for the remote saves when there is a remote
 * device, and the Apply methods then carry the results into the components. The jobs touch no
 * component. Pressing the active slot only requests a start and raises a full-screen fade;
 * HandleInput starts the run once that fade has ended. The per-slot lists share one index, so
 * their order must stay the slot order.
 */
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/ScreenType.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/Serialization/SaveHelper.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vel
{

// Empty unless someone sets it, in which case it receives one line of text for a slot activation,
// a restore or a new game.
std::function<void(const std::string& call)> RemoteProfileScreen::sCallRecorder;

namespace
{
// Tested as a raw key beside the control below, so it opens the backups whatever that control is
// bound to.
constexpr KeyCode kBackupsKey = KeyboardButtonId::KeyB;
// The control that also opens the backups, the one the hint names: I on the keys, Y on the pad (B
// is the pad's way back).
constexpr const char* kBackupsControl = "MenuInfo";
constexpr const char* kEmptySaveText = "ProfileScreen_EmptySave";

// Slots count from 0 in the code and from 1 in the names, so slot 0 is "Profile1". The active slot
// is found by comparing this name with the current profile's name, so the two must match exactly.
std::string SlotName(int32_t slot)
{
    return "Profile" + std::to_string(slot + 1);
}

// An id without a text is shown as it stands, so the callers never pass null on. FillSaveInfoText
// relies on this for a save's location, which need not have a text entry.
const char* DisplayText(const char* id)
{
    const char* text = GameDataManager::GetDisplayName(id);
    return text != nullptr ? text : id;
}

DateTime MakeTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    return DateTime(year, month, day, hour, minute, second);
}

// A slot's save counts when it was read, even as damaged.
bool IsPresent(const SaveInfo& save)
{
    return save.mExists != 0 || save.mCorrupt != 0;
}

// Callbacks receive only the component that was pressed; its place in the list, found by address,
// is its slot. The result is -1 for a component outside the list, which the callers take as
// nothing to do.
template <class T>
int32_t IndexOf(const std::vector<T*>& list, const GUIComponent* component)
{
    const auto found = std::find(list.begin(), list.end(), component);
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}
}  // namespace

// Both lists are moved in, as raw listings. They can be indexed by slot only after the setup, when
// ApplySetup and ApplyRemoteSetup have replaced them with lists of one entry for each slot.
RemoteProfileScreen::RemoteProfileScreen(ScreenManager& manager, IPlatformSaveDevice* localSaveDevice,
                                         IPlatformSaveDevice* remoteSaveDevice, std::vector<SaveInfo>&& remoteSaves,
                                         std::vector<SaveInfo>&& localSaves)
    : ShellScreen(kType, &manager),
      mLanguageAtSelection(ConfigOptions::Language),
      mLocalSaves(std::move(localSaves)),
      mRemoteSaves(std::move(remoteSaves)),
      mLocalSaveDevice(localSaveDevice),
      mRemoteSaveDevice(remoteSaveDevice)
{
    mScreenManager = &manager;
    CreateComponents();
    mChosenSaves.reserve(kSlotCount);
    // Each per-slot table gets its entry here, so the setup and the button callbacks can index
    // them by slot without growing them.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        mChosenSaves.emplace_back();
        mSyncStatus.push_back(CloudSyncStatus::NoChanges);
        mSlotEmpty[static_cast<size_t>(slot)] = false;
    }
}

// The queued job holds a pointer to this screen. OnExit waits for it too; the wait here covers a
// screen destroyed without having been exited.
RemoteProfileScreen::~RemoteProfileScreen()
{
    // The job writes into this screen's setup table.
    if (mSetupJob != 0)
        LoadTaskScheduler.Wait(mSetupJob);
}

void RemoteProfileScreen::Record(const std::string& call) const
{
    if (sCallRecorder)
        sCallRecorder(call);
}

// The order matters: the components are created and named first, LoadFromFile then gives them
// their data, and only after that can PlaceInPicture and the stacking move them by the spacing and
// offsets in that data.
void RemoteProfileScreen::CreateComponents()
{
    CreateBack(0.5f);
    CreateBackground(std::string());
    CreateTitleText();
    VEL_LOG(kLogInfo, "ActiveProfile = %s", ProfileManager::sCurrentProfileName.c_str());
    // Each list receives its component in slot order, which is what lets IndexOf turn a pressed
    // button back into a slot.
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        auto* button = AddSharedRecordComponent(new GUIComponentButton(this), "ProfileButton");
        button->SetText(DisplayText(kEmptySaveText));
        button->mPressedComponentCallbacks.push_back([this](GUIComponent* pressed) { PressProfileButton(pressed); });
        mProfileButtons.push_back(button);
        // When the current profile's name matches no slot, the active index keeps its initial
        // value, and GetActiveProfileButton checks the range before it uses it.
        if (ProfileManager::sCurrentProfileName == SlotName(slot))
        {
            mActiveProfileIndex = slot;
            VEL_LOG(kLogInfo, "%s == %s, ActiveProfile Index = %d", ProfileManager::sCurrentProfileName.c_str(),
                    SlotName(slot).c_str(), slot);
        }
        auto* deleteButton = AddSharedRecordComponent(new GUIComponentButton(this), "DeleteButton");
        deleteButton->mPressedComponentCallbacks.push_back(
            [this](GUIComponent* pressed) { PressDeleteButton(pressed); });
        mDeleteButtons.push_back(deleteButton);
        mCloudMarkers.push_back(AddSharedRecordComponent(new GUIComponentImage(), "CloudMarker"));
        mEasyModeLabels.push_back(AddSharedRecordComponent(new GUIComponentTextBox(), "EasyModeLabel"));
    }
    AddMemberComponent(mSaveSpinnerHint, new GUIComponentTextBox(), "mSaveSpinnerHint", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mInstructionHint, new GUIComponentTextBox(), "mInstructionHint", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mActiveMarker, new GUIComponentImage(), "mActiveMarker", TYPE_GUI_IMAGE);
    AddMemberComponent(mDescriptionBox, new GUIComponentTextBox(), "mDescriptionBox", TYPE_GUI_TEXT_BOX);
    CreateCancelButton(this);
    mCancelButton->mPressedCallbacks.push_back([this] { ExitScreen(); });
    AddMemberComponent(mFullScreenFade, new GUIComponentAnimation(), "mFullScreenFade", TYPE_GUI_ANIMATION);
    // The fade's opacity also tells HandleInput whether a start is under way: the menu takes input
    // only while it is 0, so it has to begin there.
    mFullScreenFade->mOpacity = 0.0f;
    mFullScreenFade->mTargetOpacity = 0.0f;
    LoadFromFile(kLayoutFile);

    // Each component takes the letterbox offset once, here; the stacking below only spaces the
    // slots' rows apart.
    PlaceInPicture();
    // Moves each component by the sum of the spacings before it. With a spacing of 200 down, slots
    // 0, 1 and 2 move by 0, 200 and 400. The offset grows after the move, so slot 0 stays where
    // the layout put it.
    const auto stack = [](auto& components) {
        Vector2 offset;
        for (GUIComponent* component : components)
        {
            component->MoveBy(offset);
            offset.x += component->mData.SpacingX;
            offset.y += component->mData.SpacingY;
        }
    };
    stack(mProfileButtons);
    stack(mDeleteButtons);
    stack(mEasyModeLabels);
    // ShowEmptySlot overwrites these two values with centred text. The layout's own values are
    // kept here so that ShowClearsNotWritten can put them back.
    if (!mProfileButtons.empty())
    {
        mSaveTextJustification = mProfileButtons.front()->mData.TextJustification;
        mSaveTextOffsetX = mProfileButtons.front()->mData.TextOffsetX;
    }
    // The cloud markers are not stacked but placed from their buttons' positions, so this has to
    // follow the stacking of the buttons.
    UpdateMarkerPositions();
    VEL_LOG(kLogInfo, "Finishing Creating Components For RemoteProfileScreen");
}

// Meant to run in a background job, so it reads only the list it is given and writes only into
// `setup`. An empty file name in the preferred save is what marks a slot as empty.
void RemoteProfileScreen::SetupProfiles(const std::vector<SaveInfo>& localSaves, bool simulateConflicts, Setup& setup)
{
    VEL_LOG(kLogInfo, "SetupProfiles");
    VEL_LOG(kLogInfo, "Total saves :%d", static_cast<int32_t>(localSaves.size()));
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        SlotSetup& entry = setup.mSlots[static_cast<size_t>(slot)];
        entry.mPreferred = ProgressManager::GetPreferredSave(SlotName(slot), localSaves);
        VEL_LOG(kLogInfo, "localSaveFileName  :%s", entry.mPreferred.mFileName.c_str());
        entry.mEmpty = entry.mPreferred.mFileName.empty();
        if (!simulateConflicts)
            continue;
        // Fake remote saves, one per slot: older, more runs, older with fewer runs, newer.
        SaveInfo remote = entry.mPreferred;
        // For a local save dated between these years and with 0 to 9998 runs, the cases bring out
        // the different answers of ConflictWarning. Picking the remote save warns of an older save
        // in slot 0 and of an older one with fewer runs in slot 2. In slot 1 the warning about
        // fewer runs comes from picking the local save, and in the remaining slots picking the
        // local save is the older choice.
        switch (slot)
        {
        case 0:
            remote.mTime = MakeTime(1999, 12, 31, 23, 59, 59);
            break;
        case 1:
            remote.mCompletedRuns = 9999;
            break;
        case 2:
            remote.mTime = MakeTime(1999, 12, 31, 23, 59, 59);
            remote.mCompletedRuns = -100;
            break;
        default:
            remote.mTime = MakeTime(2099, 12, 31, 23, 59, 59);
            break;
        }
        // Flipping every bit gives a checksum that is sure to differ from the local one.
        remote.mChecksum = ~remote.mChecksum;
        // An empty slot gets its entry too, so the position in this list is the slot, as
        // SetupRemoteProfiles expects.
        setup.mSimulatedRemote.push_back(remote);
    }
}

// Changes only the button's text and tag. The empty flag, the chosen save, the easy mode label and
// the delete button are left to the caller.
void RemoteProfileScreen::ShowEmptySlot(int32_t slot)
{
    GUIComponentButton* button = mProfileButtons[static_cast<size_t>(slot)];
    button->SetText(DisplayText(kEmptySaveText));
    button->mData.TextJustification = Justification::CENTER;
    button->mData.TextOffsetX = 0.0f;
    // The button's text box lays its text out from a copy of the button's record.
    if (GUIComponentTextBox* text = button->GetTextBox())
    {
        text->mData.TextJustification = Justification::CENTER;
        text->mData.TextOffsetX = 0.0f;
        text->InvalidateText();
    }
    button->RefreshText();
    // The tag names the save to restore, and PressProfileButton takes an empty tag as an empty
    // slot.
    button->mTag.clear();
}

// Brings a slot's run back into view when it was cleared on this screen but EndedRuns does not
// report it as ended. It runs on each update in the ready state; resetting mClearedHere makes it
// act once for each clear. The run comes from mSetup, which ConfirmDeleteProfile leaves untouched.
void RemoteProfileScreen::ShowClearsNotWritten()
{
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        const size_t index = static_cast<size_t>(slot);
        const SlotSetup& entry = mSetup.mSlots[index];
        if (!mClearedHere[index] || EndedRuns::HasEnded(SlotName(slot), {}) || entry.mEmpty)
            continue;
        VEL_LOG(kLogInfo, "%s: the slot was not cleared, its run shows again", SlotName(slot).c_str());
        mClearedHere[index] = false;
        mRunEnded[index] = false;
        mSlotEmpty[index] = false;
        mChosenSaves[index] = entry.mPreferred;
        GUIComponentButton* button = mProfileButtons[index];
        // Both copies of the record go back to the layout's values; with only the button's
        // restored, the text box would still lay the text out centred.
        button->mData.TextJustification = mSaveTextJustification;
        button->mData.TextOffsetX = mSaveTextOffsetX;
        if (GUIComponentTextBox* text = button->GetTextBox())
        {
            text->mData.TextJustification = mSaveTextJustification;
            text->mData.TextOffsetX = mSaveTextOffsetX;
            text->InvalidateText();
        }
        // Clearing the slot emptied the tag. Left empty, it would make the next press start a new
        // game over the run shown here.
        button->mTag = PlatformFile::GetFileNameWithoutExtension(entry.mPreferred.mFileName);
        FillSaveInfoText(button, mEasyModeLabels[index], entry.mPreferred, mSyncStatus[index]);
        mDeleteButtons[index]->Enable();
        mDeleteButtons[index]->SetTargetOpacityFull();
    }
}

// Turns the finished local table into what the slots show and hold. Without a remote device it
// also settles which slots are empty; with one, that is left to ApplyRemoteSetup, because a remote
// save may still fill the slot.
void RemoteProfileScreen::ApplySetup()
{
    // Gathered apart because the loop still hands the full listing in mLocalSaves to EndedRuns.
    // The member may be replaced only after the loop.
    std::vector<SaveInfo> locals;
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        const size_t index = static_cast<size_t>(slot);
        SlotSetup& entry = mSetup.mSlots[index];
        // A run given up or cleared is not continued: its saves stay, but the slot is empty.
        mRunEnded[index] = EndedRuns::HasEnded(SlotName(slot), mLocalSaves);
        if (mRunEnded[index] && !entry.mEmpty)
        {
            VEL_LOG(kLogInfo, "%s: its run has ended, the slot starts a new game", SlotName(slot).c_str());
            // This empties the entry in mSetup itself, so ShowClearsNotWritten, which skips empty
            // entries, does not bring the ended run back later.
            entry = SlotSetup{SaveInfo(), true};
        }
        GUIComponentButton* button = mProfileButtons[index];
        if (!entry.mEmpty)
        {
            button->mTag = PlatformFile::GetFileNameWithoutExtension(entry.mPreferred.mFileName);
            FillSaveInfoText(button, mEasyModeLabels[index], entry.mPreferred, mSyncStatus[index]);
            VEL_LOG(kLogInfo, "mProfileButtons[%d]->mDataValue: %s", slot, button->mTag.c_str());
        }
        else if (mRemoteSaveDevice == nullptr)
        {
            mDeleteButtons[index]->ClearOpacity();
            mEasyModeLabels[index]->ClearOpacity();
            mSlotEmpty[index] = true;
            ShowEmptySlot(slot);
        }
        // An empty slot adds its empty save as well, which keeps the list's positions equal to the
        // slots.
        locals.push_back(entry.mPreferred);
        mChosenSaves[index] = entry.mPreferred;
        if (mRemoteSaveDevice == nullptr)
        {
            mCloudMarkers[index]->ClearOpacity();
            // With no remote device there is no remote setup that could mark the simulated
            // conflict, so it is marked here. With a device, SetupRemoteProfiles does it.
            if (ConfigOptions::EnableSimulateCloudConflicts)
            {
                mSyncStatus[index] = CloudSyncStatus::Conflicted;
                CloudCacheManager::SetSyncState(SlotName(slot), CloudSyncStatus::Conflicted);
            }
        }
    }
    // With a remote device the fabricated saves stand in for the remote ones in its setup job.
    if (mRemoteSaveDevice == nullptr)
    {
        for (SaveInfo& remote : mSetup.mSimulatedRemote)
            mRemoteSaves.push_back(std::move(remote));
        mSetup.mSimulatedRemote.clear();
    }
    mLocalSaves = std::move(locals);
}

// The remote counterpart of SetupProfiles, also run in a job and without touching a component. A
// simulated conflict is set in the cloud cache as well as in the table, so both give the same
// state for the slot.
void RemoteProfileScreen::SetupRemoteProfiles(const std::vector<SaveInfo>& remoteSaves,
                                              const std::vector<SaveInfo>& simulated, RemoteSetup& setup)
{
    VEL_LOG(kLogInfo, "SetupRemoteProfiles");
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        const size_t index = static_cast<size_t>(slot);
        const std::string name = SlotName(slot);
        // With the simulation off this list is empty and each slot takes its real remote save;
        // with it on, the list has an entry for each slot and the real saves are passed over.
        if (index < simulated.size())
        {
            setup.mRemote[index] = simulated[index];
            setup.mStatus[index] = CloudSyncStatus::Conflicted;
            CloudCacheManager::SetSyncState(name, CloudSyncStatus::Conflicted);
            continue;
        }
        setup.mRemote[index] = ProgressManager::GetPreferredSave(name, remoteSaves);
        setup.mStatus[index] = CloudCacheManager::GetSyncState(name);
    }
}

// Decides which save each slot shows and offers. A save that stands alone is taken. With two, the
// sync state decides: the newer cloud save if it says so, otherwise the local one, which a
// conflict also shows until the player picks. It must run after ApplySetup, which gives
// mLocalSaves its one entry for each slot.
void RemoteProfileScreen::ApplyRemoteSetup()
{
    std::vector<SaveInfo> remotes;
    // The marker's record keeps the graphic it shows.
    const auto markConflict = [this](size_t index) {
        GUIComponentImage* marker = mCloudMarkers[index];
        marker->mData.Graphic = HashGuid(kConflictGraphic);
        marker->SetGraphic(marker->mData.Graphic);
    };
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        const size_t index = static_cast<size_t>(slot);
        GUIComponentButton* button = mProfileButtons[index];
        const SaveInfo& local = mLocalSaves[index];
        // The marker of an ended run is written to both devices: its remote save is not offered either.
        const SaveInfo remote = mRunEnded[index] ? SaveInfo() : mRemoteSetup.mRemote[index];
        const bool localPresent = IsPresent(local);
        const bool remotePresent = IsPresent(remote);
        VEL_LOG(kLogInfo, "remoteSaveFileName :%s", remote.mFileName.c_str());
        VEL_LOG(kLogInfo, "localSaveFileName  :%s", (button->mTag + ".sav").c_str());
        CloudSyncStatus& status = mSyncStatus[index];
        // The cached status counts only when both saves are present. If the cache says the cloud
        // save is newer but that save is gone, the status stays at NoChanges and the local save is
        // taken below.
        if (localPresent && remotePresent)
        {
            status = mRemoteSetup.mStatus[index];
            if (status == CloudSyncStatus::Conflicted)
            {
                markConflict(index);
                FillSaveInfoText(button, mEasyModeLabels[index], local, status);
            }
            mChosenSaves[index] = local;
        }
        // A newer local save shares the conflict graphic but is taken without a question;
        // PressProfileButton opens the dialog for Conflicted only.
        if (status == CloudSyncStatus::NewerLocalSave)
            markConflict(index);
        if ((localPresent && !remotePresent) || status == CloudSyncStatus::NewerLocalSave)
        {
            VEL_LOG(kLogInfo, "Take local save");
            button->mTag = PlatformFile::GetFileNameWithoutExtension(local.mFileName);
            FillSaveInfoText(button, mEasyModeLabels[index], local, status);
            VEL_LOG(kLogInfo, "mProfileButtons[i]->mDataValue :%s", button->mTag.c_str());
            mChosenSaves[index] = local;
        }
        else if ((remotePresent && !localPresent) || status == CloudSyncStatus::NewerCloudSave)
        {
            VEL_LOG(kLogInfo, "Take remote save");
            button->mTag = PlatformFile::GetFileNameWithoutExtension(remote.mFileName);
            FillSaveInfoText(button, mEasyModeLabels[index], remote, status);
            VEL_LOG(kLogInfo, "mProfileButtons[i]->mDataValue :%s", button->mTag.c_str());
            mChosenSaves[index] = remote;
        }
        if (!localPresent && !remotePresent)
        {
            mDeleteButtons[index]->ClearOpacity();
            mEasyModeLabels[index]->ClearOpacity();
            mCloudMarkers[index]->ClearOpacity();
            mSlotEmpty[index] = true;
            ShowEmptySlot(slot);
        }
        else
        {
            mSlotEmpty[index] = false;
        }
        if (!remotePresent)
            mCloudMarkers[index]->ClearOpacity();
        remotes.push_back(remote);
    }
    // From here on this list runs parallel to mLocalSaves, with an empty save where nothing is
    // offered, so the conflict dialog can read both at the same index.
    mRemoteSaves = std::move(remotes);
}

// Rebuilds the whole text of a slot in the button's text box, since the first SetText replaces
// what was there, and shows or hides the easy mode label to match the save. A button without a
// text box is left alone, label included.
void RemoteProfileScreen::FillSaveInfoText(GUIComponentButton* button, GUIComponentTextBox* easyModeLabel,
                                           const SaveInfo& save, CloudSyncStatus status)
{
    GUIComponentTextBox* text = button->GetTextBox();
    if (text == nullptr)
        return;
    // Without a remote device a simulated conflict does not show in the text, although the slot's
    // status is Conflicted and a press on it still opens the dialog.
    const bool conflict = mRemoteSaveDevice != nullptr && status == CloudSyncStatus::Conflicted;
    if (conflict)
    {
        text->SetText(DisplayText("CloudSaveMessage_StorageConflictShort"));
        text->AppendBreak(kInfoBreak);
        text->AppendText(DisplayText("ProfileScreen_InProgressSave_Location"));
    }
    else
    {
        text->SetText(DisplayText("ProfileScreen_InProgressSave_Location"));
    }
    text->AppendText(DisplayText(save.mLocation.c_str()));
    text->AppendBreak(kInfoBreak);
    text->AppendBreak(kInfoBreak);
    text->AppendText(DisplayText("ProfileScreen_InProgressSave_CompletedRuns"));
    // The number shown is one above the completed runs, so 0 reads as 1. The clamp comes before
    // the cast because a negative number would wrap to a huge unsigned one: -100 becomes -99 and
    // is shown as 0.
    text->AppendNumberText(static_cast<uint32_t>(std::max(0, save.mCompletedRuns + 1)));
    text->AppendBreak(kInfoBreak);
    text->AppendBreak(kInfoBreak);
    text->AppendText(DisplayText("ProfileScreen_InProgressSave_TotalMemPoints"));
    text->AppendNumberText(static_cast<uint32_t>(std::max(0, save.mMaxMetaUpgradeCost)));
    text->AppendText("@GUI/Icons/ManaCrystal");
    text->AppendBreak(kInfoBreak);
    text->AppendBreak(kInfoBreak);
    text->AppendText(DisplayText("ProfileScreen_InProgressSave_LastPlayed"));
    text->AppendText(save.mTimeText.c_str());
    text->AppendBreak(kInfoBreak);
    // The conflict form has already spent one more break on its title line, so it drops this one.
    // Both forms come to eight breaks.
    if (!conflict)
        text->AppendBreak(kInfoBreak);
    if (easyModeLabel != nullptr)
    {
        if (save.mEasyMode != 0)
            easyModeLabel->ShowAndEnable();
        else
            easyModeLabel->HideAndDisable();
    }
}

// Called on each update in the ready state, so the markers follow buttons that move. The offsets
// come from the markers' own records and are added to the position of the button.
void RemoteProfileScreen::UpdateMarkerPositions()
{
    if (GUIComponentButton* active = GetActiveProfileButton(); active != nullptr && mActiveMarker != nullptr)
        mActiveMarker->SetPosition(active->GetPosition() +
                                   Vector2(mActiveMarker->mData.OffsetX, mActiveMarker->mData.OffsetY));
    for (size_t slot = 0; slot < mProfileButtons.size(); ++slot)
    {
        GUIComponentImage* marker = mCloudMarkers[slot];
        marker->SetPosition(mProfileButtons[slot]->GetPosition() +
                            Vector2(marker->mData.OffsetX, marker->mData.OffsetY));
    }
}

// Null when the active index names no slot, so a caller that uses the button directly has to check
// it.
GUIComponentButton* RemoteProfileScreen::GetActiveProfileButton() const
{
    if (mActiveProfileIndex < 0 || static_cast<size_t>(mActiveProfileIndex) >= mProfileButtons.size())
        return nullptr;
    return mProfileButtons[static_cast<size_t>(mActiveProfileIndex)];
}

// The marker is placed at the active slot's button, offset by its record, so a selection that
// begins at it begins at that slot.
GUIComponent* RemoteProfileScreen::GetDefaultSelection()
{
    return mActiveMarker;
}

// Called on each update until the local setup is applied: the first call queues the job, later
// calls poll it, and the call that finds it done applies the table and moves the state on. A job
// id of 0 counts as work already finished, so that call goes straight on to apply.
void RemoteProfileScreen::UpdateInitializing()
{
    VEL_ASSERT_MSG(mState == RemoteProfileScreenState::Initializing,
                   "mState == RemoteProfileScreenState::Initializing");
    if (!mSetupQueued)
    {
        mSetupQueued = true;
        // Captured by value, so the job reads a list of its own and not a member the screen may
        // change meanwhile.
        const std::vector<SaveInfo> locals = mLocalSaves;
        const bool simulate = ConfigOptions::EnableSimulateCloudConflicts;
        // The job fills the screen's setup table only; the screen reads it once the job is done.
        mSetupJob = LoadTaskScheduler.Submit([this, locals, simulate] { SetupProfiles(locals, simulate, mSetup); });
        if (mSetupJob != 0)
            return;
    }
    if (mSetupJob != 0 && !LoadTaskScheduler.IsDone(mSetupJob))
        return;
    mSetupJob = 0;
    // UpdateSyncing uses the same flag. Left set, it would skip queueing the remote job and apply
    // a table nobody has filled.
    mSetupQueued = false;
    ApplySetup();
    mState = mRemoteSaveDevice != nullptr ? RemoteProfileScreenState::Syncing : RemoteProfileScreenState::Ready;
    if (mState == RemoteProfileScreenState::Ready)
    {
        // The active slot is the keys' and the pad's focus from the first input this screen takes,
        // wherever the pointer rests.
        MoveCursorToComponent(GetActiveProfileButton());
        FocusWhenInFront(GetActiveProfileButton());
    }
    else if (mSaveSpinnerHint != nullptr)
        mSaveSpinnerHint->SetLocalizedDisplayName("ProfileScreen_InstructionHint_Cloud");
}

// Goes through the same steps as UpdateInitializing, queue, poll and apply, for the remote saves.
// It depends on the job id and the queued flag having been reset there.
void RemoteProfileScreen::UpdateSyncing()
{
    VEL_ASSERT_MSG(mState == RemoteProfileScreenState::Syncing, "mState == RemoteProfileScreenState::Syncing");
    VEL_ASSERT_MSG(mRemoteSaveDevice != nullptr, "mRemoteSaveDevice");
    if (mRemoteSaveDevice == nullptr)
    {
        mState = RemoteProfileScreenState::Ready;
        return;
    }
    if (!mSetupQueued)
    {
        mSetupQueued = true;
        const std::vector<SaveInfo> remotes = mRemoteSaves;
        // Moved out of mSetup, where ApplySetup leaves the simulated saves when there is a remote
        // device. The clear afterwards gives the moved-from list a known, empty state.
        const std::vector<SaveInfo> simulated = std::move(mSetup.mSimulatedRemote);
        mSetup.mSimulatedRemote.clear();
        // As with the local setup, the job fills a table of its own.
        mSetupJob = LoadTaskScheduler.Submit(
            [this, remotes, simulated] { SetupRemoteProfiles(remotes, simulated, mRemoteSetup); });
        if (mSetupJob != 0)
            return;
    }
    if (mSetupJob != 0 && !LoadTaskScheduler.IsDone(mSetupJob))
        return;
    mSetupJob = 0;
    ApplyRemoteSetup();
    mState = RemoteProfileScreenState::Ready;
    mRemoteSaveDevice->IsCloudReady();
}

// Drives the setup to its end in one blocking call. Each pass queues a job or applies one, and the
// wait makes the next pass find it done. With a remote device and both jobs queued that takes four
// passes: queue local, apply local, queue remote, apply remote.
void RemoteProfileScreen::FinishSetup()
{
    while (mState != RemoteProfileScreenState::Ready)
    {
        if (mState == RemoteProfileScreenState::Initializing)
            UpdateInitializing();
        else
            UpdateSyncing();
        if (mSetupJob != 0)
            LoadTaskScheduler.Wait(mSetupJob);
    }
}

// Until the setup has finished, an update only advances the setup. The base update, the markers
// and the description start once the slots are filled.
void RemoteProfileScreen::Update(float dt, PlayerManager* players)
{
    switch (mState)
    {
    case RemoteProfileScreenState::Initializing:
        UpdateInitializing();
        return;
    case RemoteProfileScreenState::Syncing:
        UpdateSyncing();
        return;
    case RemoteProfileScreenState::Ready:
        break;
    }
    ShowClearsNotWritten();
    MenuScreen::Update(dt, players);
    UpdateMarkerPositions();
    GUIComponent* over = GetMouseOverComponent();
    const HashGuid help = over != nullptr ? over->mData.HelpTextId : HashGuid();
    if (mDescriptionBox == nullptr)
        return;
    if (over == nullptr || help.empty())
    {
        mDescriptionBox->SetTargetOpacityZero();
        return;
    }
    const std::string id = help.c_str();
    // The tag remembers which help text is on show, so the fade starts over only when the text
    // changes. Clearing the opacity on each update would keep the box from fading in.
    if (mDescriptionBox->mTag != id)
    {
        mDescriptionBox->ClearOpacity();
        mDescriptionBox->mTag = id;
    }
    mDescriptionBox->SetLocalizedDescription(id.c_str());
    mDescriptionBox->SetTargetOpacityFull();
    mDescriptionBox->SetPosition(over->GetPosition() +
                                 Vector2(mDescriptionBox->mData.OffsetX, mDescriptionBox->mData.OffsetY));
}

// Has two phases, told apart by the fade's opacity. At 0 the menu and the backup controls take
// input; above 0 a start has been requested, input is ignored, and each call only checks whether
// the fade has reached its end.
bool RemoteProfileScreen::HandleInput(InputHandler* input, float dt)
{
    if (mFullScreenFade == nullptr || mFullScreenFade->mOpacity <= 0.0f)
    {
        if (input == nullptr)
            return false;
        static const HashGuid kBackups(kBackupsControl);
        if (input->IsKeyPressed(kBackupsKey) || input->IsControlPressed(Controls::GetControl(kBackups)))
        {
            OpenBackupPicker();
            return false;
        }
        const bool handled = MenuScreen::HandleInput(input, dt);
        // With the cursor away from the slots a confirm presses the active profile's slot, which
        // plays it.
        GUIComponentButton* active = GetActiveProfileButton();
        if (active != nullptr && IsConfirmAwayFromComponents(input))
            return active->Press(active->GetPosition()) || handled;
        return handled;
    }
    // The run starts once; the application's reset then removes this screen.
    if (mRunStarted || !mFullScreenFade->IsAtEndFrame())
        return false;
    mRunStarted = true;
    StartOrContinueGame();
    if (mRemoteSaveDevice != nullptr)
    {
        CloudCacheManager::AdoptCloudChecksums(ProfileManager::sCurrentProfileName);
        CloudCacheManager::Save();
    }
    if (mScreenManager != nullptr)
    {
        if (GameScreen* menu = mScreenManager->GetScreen(ScreenTypeValue::MainMenuScreen))
            menu->ExitScreen();
    }
    return false;
}

void RemoteProfileScreen::OpenBackupPicker()
{
    LoadSaveScreen::OpenBackups(mScreenManager);
}

// A press on a slot that is not active only makes it the current profile and returns; a press on
// the active slot plays it. Starting another slot therefore takes two presses. Presses before the
// setup is finished are ignored, as the chosen saves are not filled in yet.
void RemoteProfileScreen::PressProfileButton(GUIComponent* pressed)
{
    if (mState != RemoteProfileScreenState::Ready)
        return;
    VEL_LOG(kLogInfo, "Enter Profile Button");
    const int32_t index = IndexOf(mProfileButtons, pressed);
    if (index < 0)
        return;
    GUIComponentButton* button = mProfileButtons[static_cast<size_t>(index)];
    if (index != mActiveProfileIndex)
    {
        button->mData.ActionSound.Play();
        mActiveProfileIndex = index;
        UpdateMarkerPositions();
        // Enter hands the cursor back to the mouse; the slot just chosen stays the keys' focus.
        FocusWhenInFront(button);
        // Activating a profile can bring in that profile's options, so the mouse setting is held
        // over the call and put back afterwards.
        const bool useMouse = ConfigOptions::UseMouse;
        // Noted before the activation, so that StartOrContinueGame can tell whether the profile
        // brought another language with it.
        mLanguageAtSelection = ConfigOptions::Language;
        const std::string name = SlotName(index);
        VEL_LOG(kLogInfo, "Profile Name %s", name.c_str());
        Record("activate " + name);
        // Only a result of 3 counts as loaded. After any other, the profile is saved under its
        // name straight away.
        if (ProfileManager::ActivateProfile(name, false) == 3)
        {
            VEL_LOG(kLogInfo, "Profile  %s Loaded", name.c_str());
        }
        else
        {
            VEL_LOG(kLogInfo, "Profile  %s Not Loaded", name.c_str());
            ProfileManager::SaveProfileLocal(name, true, true);
        }
        ConfigOptions::GamepadCursorControl = true;
        ConfigOptions::UseMouse = useMouse;
        VEL_LOG(kLogInfo, "Exit Profile Button");
        return;
    }
    const size_t slot = static_cast<size_t>(index);
    SaveInfo& chosen = mChosenSaves[slot];
    // This may be null, which HasCheckpoint reads as the local device.
    ProgressManager::sRestoreDevice = chosen.mDevice;
    const bool conflict = mSyncStatus[slot] == CloudSyncStatus::Conflicted;
    // Either sign is enough to call the slot empty, and both are made to agree before the checks
    // below.
    if (button->mTag.empty() || mSlotEmpty[slot])
    {
        mSlotEmpty[slot] = true;
        button->mTag.clear();
    }
    else if (chosen.mCorrupt == 0 && chosen.mUnsupported == 0)
    {
        // StartOrContinueGame hands the tag to the restore. The setup stored the name without its
        // extension; here it becomes the file name as listed.
        button->mTag = chosen.mFileName;
    }
    const auto report = [this](const char* code, const std::string& file) {
        if (mScreenManager != nullptr)
            mScreenManager->ReportError({code, "", file, "Profiles", "", mLocalSaveDevice});
    };
    // A conflict passes this check and the next, because the bad save may be only one of the two.
    // ChooseSave makes the same checks on the save the player picks.
    if (chosen.mCorrupt != 0 && !conflict)
    {
        report("SaveErrorCorruptPC", chosen.mFileName);
        return;
    }
    if (chosen.mUnsupported != 0 && !conflict)
    {
        report("SaveErrorIncompatible", chosen.mFileName);
        return;
    }
    // Tested before the conflict, so an empty slot starts a new game even when a simulated
    // conflict has marked it.
    if (mSlotEmpty[slot])
    {
        StartNewGame(button);
        return;
    }
    if (conflict)
    {
        OpenConflictDialog(index);
        return;
    }
    // A save deleted outside the game since the listing restores nothing.
    IPlatformSaveDevice* device = chosen.mDevice != nullptr ? chosen.mDevice : mLocalSaveDevice;
    if (device == nullptr || !device->Exists(ProfileManager::sCurrentProfileName, "", chosen.mFileName))
    {
        report("SaveErrorCorruptPC", chosen.mFileName);
        return;
    }
    ProgressManager::sRestoreDevice = chosen.mDevice;
    button->mData.ToggleOnSound.Play();
    BeginGameStart();
}

// Only makes the request: it raises the fade, fades the music and sets the flag. The game begins
// when HandleInput finds the fade at its end and calls StartOrContinueGame.
void RemoteProfileScreen::StartNewGame(GUIComponent* button)
{
    VEL_LOG(kLogInfo, "Enter StartNewGame");
    if (mFullScreenFade != nullptr)
        mFullScreenFade->FadeIn(0.0f);
    FadeOutMusic();
    if (button != nullptr)
        button->mData.ToggleOnSound.Play();
    mNewGameRequested = true;
    VEL_LOG(kLogInfo, "Exit StartNewGame");
}

// Requests a continue in the way StartNewGame requests a new game. The callers set the restore
// device and the button's tag beforehand, since the copy below and the later restore depend on
// them.
void RemoteProfileScreen::BeginGameStart()
{
    // With simulated conflicts on, nothing is started: there is no fade and no request, so the
    // menu goes on taking input.
    if (ConfigOptions::EnableSimulateCloudConflicts)
        return;
    if (mFullScreenFade != nullptr)
        mFullScreenFade->FadeIn(0.0f);
    FadeOutMusic();
    mContinueRequested = true;
    // When the remote save is the one to restore, it is first copied to the local device. The
    // match is on part of the file name, so for Profile1 both "Profile1.sav" and
    // "Profile1_Temp.sav" would be copied.
    if (mRemoteSaveDevice != nullptr && ProgressManager::sRestoreDevice == mRemoteSaveDevice)
    {
        for (const SaveInfo& remote : mRemoteSaves)
        {
            if (remote.mFileName.find(ProfileManager::sCurrentProfileName) != std::string::npos)
                SaveHelper::CopySaveBetweenDevices(remote.mFileName, mRemoteSaveDevice, mLocalSaveDevice);
        }
    }
}

// The last test before a continue. It looks on the restore device for the profile's save under
// either of two names, "Profile1.sav" or "Profile1_Temp.sav" for Profile1. In kiosk mode the
// answer is no whatever files exist, so a continue there turns into a new game.
bool RemoteProfileScreen::HasCheckpoint() const
{
    if (ConfigOptions::KioskMode)
        return false;
    IPlatformSaveDevice* device =
        ProgressManager::sRestoreDevice != nullptr ? ProgressManager::sRestoreDevice : mLocalSaveDevice;
    if (device == nullptr)
        return false;
    const std::string& profile = ProfileManager::sCurrentProfileName;
    return device->Exists(profile, "", profile + ".sav") || device->Exists(profile, "", profile + "_Temp.sav");
}

// Turns the request flags into a start once the fade has ended. A continue that finds no
// checkpoint switches the flags and goes on into the new game further down; with neither flag set,
// nothing starts.
void RemoteProfileScreen::StartOrContinueGame()
{
    VEL_LOG(kLogInfo, "Enter StartOrContinueGame");
    ConfigOptions::Apply();
    // The texts in memory are still those of the language used before the profile was activated,
    // so they are read again only when the profile brought a different one.
    if (ConfigOptions::Language != mLanguageAtSelection)
    {
        GameDataManager::ReadTextData();
        if (mScreenManager != nullptr)
            mScreenManager->RefreshTexts();
    }
    if (mContinueRequested)
    {
        if (HasCheckpoint())
        {
            if (GUIComponentButton* active = GetActiveProfileButton())
            {
                MarkCheckpointValid();
                const bool remote =
                    mRemoteSaveDevice != nullptr && ProgressManager::sRestoreDevice == mRemoteSaveDevice;
                Record("restore " + active->mTag + " device " + (remote ? "remote" : "local"));
                GameplayScreen::RequestRestore(active->mTag);
            }
            VEL_LOG(kLogInfo, "loading CheckPoint");
            return;
        }
        mContinueRequested = false;
        mNewGameRequested = true;
        VEL_LOG(kLogInfo, "Not loading CheckPoint");
    }
    if (!mNewGameRequested)
        return;
    MarkCheckpointValid();
    // Without this the slot would still count as ended if its last run was given up or cleared,
    // and the new run would be shown as an empty slot the next time.
    EndedRuns::Begin(ProfileManager::sCurrentProfileName);
    std::string record = "new game ";
    record.append(kNewGameMap);
    Record(record);
    if (World* world = World::Instance())
    {
        // Nothing is loaded here. The world is left a request to load the map, together with the
        // resets to carry out when it begins.
        world->mNextMapName = kNewGameMap;
        world->mBeginRequest = BeginRequest::LoadMap;
        world->mResetAppOnBegin = true;
        world->mClearOnBegin = true;
        world->mResetMoviesOnBegin = true;
    }
    VEL_LOG(kLogInfo, "starting new game");
}

void RemoteProfileScreen::MarkCheckpointValid()
{
    // The profile's own run is played from here on, whatever a direct start played before.
    EndedRuns::EndDirectRun();
    // Set before the save below, because the saved file is what carries the option across the
    // reset.
    ConfigOptions::ValidCheckpoint = true;
    // The run's start resets the game, which reads the profile's options back from its file: a
    // run given up before left the option off there, and the pause menu would refuse to exit.
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, false, false);
}

void RemoteProfileScreen::FadeOutMusic() const
{
    AudioManager::FadeOutSound(MainMenuScreen::sMainMenuMusicChannel, kMusicFadeSeconds);
}

// The message and both choices read the two save lists at the slot's index, so the dialog opens
// only when both lists reach that far. Cancelling closes it with nothing chosen.
void RemoteProfileScreen::OpenConflictDialog(int32_t slot)
{
    const size_t index = static_cast<size_t>(slot);
    if (mScreenManager == nullptr || slot < 0 || index >= mLocalSaves.size() || index >= mRemoteSaves.size())
    {
        VEL_LOG(kLogError, "No saves to compare for the conflict of slot %d", slot + 1);
        return;
    }
    GUIComponentButton* button = mProfileButtons[index];
    auto* dialog = VEL_NEW(ThreeWayDialog, mScreenManager,
                           SaveHelper::GetStorageConflictMessage(mLocalSaves[index], mRemoteSaves[index]), true,
                           ThreeWayDialog::kLayout);
    if (dialog->mTitleText != nullptr)
        dialog->mTitleText->SetLocalizedDisplayName("CloudSaveMessage_StorageConflict");
    dialog->mConfirmButton->SetLocalizedText("CloudSaveButton_LocalSaves");
    dialog->mConfirmAlternateButton->SetLocalizedText("CloudSaveButton_CloudSaves");
    // The callbacks hold plain pointers to this screen, the dialog and the button, so all of them
    // must still exist when a choice is pressed.
    dialog->mConfirmButton->mPressedCallbacks.push_back(
        [this, dialog, button, slot] { ChooseLocalSave(dialog, button, slot); });
    dialog->mConfirmAlternateButton->mPressedCallbacks.push_back(
        [this, dialog, button, slot] { ChooseCloudSave(dialog, button, slot); });
    dialog->mCancelButton->mPressedCallbacks.push_back([dialog] { dialog->ExitScreen(); });
    mScreenManager->PushScreen(dialog);
}

void RemoteProfileScreen::ChooseLocalSave(GameScreen* dialog, GUIComponentButton* button, int32_t slot)
{
    ChooseSave(dialog, button, slot, false);
}

void RemoteProfileScreen::ChooseCloudSave(GameScreen* dialog, GUIComponentButton* button, int32_t slot)
{
    ChooseSave(dialog, button, slot, true);
}

// Carries out the player's pick. The restore device is set to that of the picked save, so
// HasCheckpoint later looks in the right place, and the tag takes its file name for the restore. A
// save that cannot be used ends in an error report and no start.
void RemoteProfileScreen::ChooseSave(GameScreen* dialog, GUIComponentButton* button, int32_t slot, bool cloud)
{
    const size_t index = static_cast<size_t>(slot);
    if (dialog != nullptr)
        dialog->ExitScreen();
    if (slot < 0 || index >= mLocalSaves.size() || index >= mRemoteSaves.size())
        return;
    const SaveInfo& chosen = cloud ? mRemoteSaves[index] : mLocalSaves[index];
    const SaveInfo& other = cloud ? mLocalSaves[index] : mRemoteSaves[index];
    IPlatformSaveDevice* device = cloud ? mRemoteSaveDevice : mLocalSaveDevice;
    ProgressManager::sRestoreDevice = device;
    button->mTag = chosen.mFileName;
    // Incompatible is tested first, so a save that is both incompatible and damaged is reported as
    // incompatible.
    const char* code = chosen.mUnsupported != 0 ? "SaveErrorIncompatible"
                       : chosen.mCorrupt != 0   ? "SaveErrorCorruptPC"
                                                : nullptr;
    if (code != nullptr)
    {
        if (mScreenManager != nullptr)
            mScreenManager->ReportError({code, "", "", "Profiles", "", device});
        return;
    }
    CheckConflictResolutionChoice(chosen, other, button);
}

// Gives the text id of the warning for a pick that would lose something, or null when there is
// nothing to warn about. Equal times or equal run counts do not speak against the pick: a save
// from 1999 with 5 runs, picked over one from 2020 with 5 runs, is only older. The combined case
// has to be tested first, since each single test would also match it.
const char* RemoteProfileScreen::ConflictWarning(const SaveInfo& chosen, const SaveInfo& other)
{
    const bool older = chosen.mTime < other.mTime;
    const bool fewerRuns = chosen.mCompletedRuns < other.mCompletedRuns;
    if (older && fewerRuns)
        return "CloudSaves_BadPickAreYouSure";
    if (older)
        return "CloudSaves_BadPickAreYouSureOlder";
    if (fewerRuns)
        return "CloudSaves_BadPickAreYouSureFewerRuns";
    return nullptr;
}

// A pick without a warning starts at once; with one, only the confirm button of the question
// starts the game. The two saves are read during this call alone, and the callbacks keep just the
// question and the button. Without a screen manager nothing can be asked, and the game starts
// directly.
void RemoteProfileScreen::CheckConflictResolutionChoice(const SaveInfo& chosen, const SaveInfo& other,
                                                        GUIComponentButton* button)
{
    const char* warning = ConflictWarning(chosen, other);
    if (warning == nullptr || mScreenManager == nullptr)
    {
        button->mData.ToggleOnSound.Play();
        BeginGameStart();
        return;
    }
    auto* question = VEL_NEW(ExitConfirmDialog, mScreenManager, "", 0.0f, true);
    question->SetMessage(warning);
    question->mCancelButton->mPressedCallbacks.push_back([question] { question->ExitScreen(); });
    question->mConfirmButton->mPressedCallbacks.push_back(
        [this, question, button] { ConfirmConflictChoice(question, button); });
    mScreenManager->PushScreen(question);
}

// ChooseSave has already set the restore device and the tag, so all that is left is the start
// itself.
void RemoteProfileScreen::ConfirmConflictChoice(GameScreen* question, GUIComponentButton* button)
{
    if (question != nullptr)
        question->ExitScreen();
    button->mData.ToggleOnSound.Play();
    BeginGameStart();
}

// Only asks the question; the slot is emptied in ConfirmDeleteProfile. Like the slot buttons, it
// does nothing until the setup has finished.
void RemoteProfileScreen::PressDeleteButton(GUIComponent* button)
{
    if (mState != RemoteProfileScreenState::Ready || mScreenManager == nullptr)
        return;
    auto* question = VEL_NEW(ExitConfirmDialog, mScreenManager, "", 0.0f, true);
    question->SetMessage(kDeleteQuestion);
    question->mConfirmButton->mPressedCallbacks.push_back(
        [this, question, button] { ConfirmDeleteProfile(question, button); });
    // Cancelling hands the focus back to the delete button the question came from.
    question->mCancelButton->mPressedCallbacks.push_back([this, question, button] {
        question->ExitScreen();
        FocusWhenInFront(button);
    });
    mScreenManager->PushScreen(question);
}

// Empties the slot on the screen and marks its run as ended; this method deletes no save file. The
// preferred save stays in mSetup, from which ShowClearsNotWritten can show the run again.
void RemoteProfileScreen::ConfirmDeleteProfile(GameScreen* dialog, GUIComponent* deleteButton)
{
    if (dialog != nullptr)
        dialog->ExitScreen();
    const int32_t index = IndexOf(mDeleteButtons, deleteButton);
    if (index < 0)
        return;
    const size_t slot = static_cast<size_t>(index);
    ShowEmptySlot(index);
    mSlotEmpty[slot] = true;
    // PressProfileButton tests these two flags before it looks at the empty slot. Left set, they
    // would make the next press report the old save's error instead of starting a new game.
    mChosenSaves[slot].mCorrupt = 0;
    mChosenSaves[slot].mUnsupported = 0;
    // Kept beyond this screen: the slot stays empty when the screen is built again or the game
    // starts again, until a new game starts in it.
    mRunEnded[slot] = true;
    // Tells a clear made on this screen from a run that had already ended at setup;
    // ShowClearsNotWritten looks only at the former.
    mClearedHere[slot] = true;
    EndedRuns::End(SlotName(index));
    // The save below writes the current profile, so it is made only when the emptied slot is the
    // active one.
    if (index == mActiveProfileIndex)
    {
        mCloudMarkers[slot]->ClearOpacity();
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
    }
    // The delete button is about to be disabled, so the cursor, the hover and the focus move to
    // the slot's own button first.
    MoveCursorToComponent(mProfileButtons[slot]);
    SetMouseOverComponent(mProfileButtons[slot]);
    FocusWhenInFront(mProfileButtons[slot]);
    mDeleteButtons[slot]->SetTargetOpacityZero();
    mDeleteButtons[slot]->Disable();
}

// The job writes into members of this screen, so it is waited for before the base class handles
// the exit.
void RemoteProfileScreen::OnExit()
{
    if (mSetupJob != 0)
        LoadTaskScheduler.Wait(mSetupJob);
    MenuScreen::OnExit();
    // App::Exists is tested before App::Instance is used, so a screen that leaves without an
    // application skips the spinner.
    if (ConfigOptions::EnableCloudSaves && ConfigOptions::PlayerOptInToCloudSaves && App::Exists())
        App::Instance()->FadeOutCloudSaveSpinner();
}

}  // namespace vel
