// The save and load error queue: any thread reports a SaveLoadError, and the main thread's update
// turns the oldest one into a dialog whose buttons carry out the recovery (retry a load, delete a
// failed save and write it again, restore a backup, give a corrupt save up). One dialog chain is
// open at a time; the next error waits until the chain has ended.
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/ScreenType.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <memory>
#include <utility>

namespace vel
{

namespace
{
constexpr const char* kProfilesContainer = "Profiles";
constexpr float kOpaque = 1.0f;

bool IsOneOf(const std::string& code, std::initializer_list<const char*> codes)
{
    for (const char* candidate : codes)
        if (code == candidate)
            return true;
    return false;
}

void StartWorld()
{
    if (World* world = World::Instance())
        world->Start();
}

void StopWorld()
{
    if (World* world = World::Instance())
        world->Stop();
}

void AppendPress(GUIComponentButton* button, std::function<void()> action)
{
    if (button != nullptr)
        button->mPressedCallbacks.push_back(std::move(action));
}
}  // namespace

std::string SaveLoadError::ToString() const
{
    return "SaveLoad Error: Code: " + mCode + ", Message: " + mMessage + ", FileName: " + mFileName +
           ", Container: " + mContainer + ", Directory: " + mDirectory;
}

void ScreenManager::ReportError(SaveLoadError error)
{
    const std::string text = error.ToString();
    VEL_LOG(kLogError, "Error message: %s", text.c_str());
    VEL_REPORT_NO_BREAK("false", nullptr, "%s", text.c_str());
    MutexLock lock(mErrorLock);
    mErrors.push_back(std::move(error));
}

std::vector<SaveLoadError> ScreenManager::GetQueuedErrors()
{
    MutexLock lock(mErrorLock);
    return std::vector<SaveLoadError>(mErrors.begin(), mErrors.end());
}

void ScreenManager::HoldErrorChain(GameScreen* dialog)
{
    mErrorDialogOpen = true;
    mErrorChainScreen = dialog;
}

void ScreenManager::OpenErrorDialog(GameScreen* dialog)
{
    HoldErrorChain(dialog);
    PushScreen(dialog);
}

void ScreenManager::EndErrorChain()
{
    mErrorDialogOpen = false;
    mErrorChainScreen = nullptr;
}

void ScreenManager::DestroyScreen(GameScreen* screen)
{
    // A chain dialog that leaves without its buttons (an immediate removal of the menus by a reset)
    // would otherwise hold every later error back.
    if (screen != nullptr && screen == mErrorChainScreen)
        EndErrorChain();
    // A screen standing beside this one or opened by it (the credits beside the menu that opened
    // them) forgets it first: an owner may go while its sub-screen is still on its way out.
    if (auto* menu = dynamic_cast<MenuScreen*>(screen))
        for (const std::vector<GameScreen*>* list : {&mScreens, &mUnlinkedScreens})
            for (GameScreen* other : *list)
                if (auto* otherMenu = dynamic_cast<MenuScreen*>(other); otherMenu != nullptr && other != screen)
                    menu->ReleaseSubScreen(otherMenu);
    VEL_DELETE(screen);
}

void ScreenManager::CheckErrors()
{
    if (!mErrorsEnabled || mErrorDialogOpen)
        return;
    SaveLoadError error;
    {
        MutexLock lock(mErrorLock);
        if (!mErrors.empty())
        {
            error = std::move(mErrors.front());
            mErrors.pop_front();
        }
    }
    // A run marker that was not written leaves the run as the disk holds it, shown or not.
    if (error.mCode == "SaveErrorPC")
        EndedRuns::MarkerNotWritten(error.mFileName);
    if (error.mCode.empty() || !ConfigOptions::ShowSaveErrors)
        return;
    VEL_LOG(kLogError, "Processing error: %s", error.ToString().c_str());
    ShowErrorDialog(error);
}

void ScreenManager::ShowErrorDialog(const SaveLoadError& error)
{
    const std::string& code = error.mCode;
    auto message = [this](const std::string& key, const char* layout) {
        return VEL_NEW(MessageDialog, *this, key, kOpaque, true, layout, false);
    };
    auto question = [this](const std::string& key) {
        ExitConfirmDialog* dialog = VEL_NEW(ExitConfirmDialog, this, "", kOpaque, false);
        dialog->SetMessage(key);
        return dialog;
    };
    auto open = [this](GameScreen* dialog) { OpenErrorDialog(dialog); };
    // The callback of a message dialog whose closing only ends the chain.
    auto endsChain = [this](MessageDialog* dialog) {
        dialog->mOnClosedCallbacks.push_back([this] { EndErrorChain(); });
        return dialog;
    };

    if (code == "LoadErrorRetry")
    {
        MessageDialog* dialog = message(error.mMessage, MessageDialog::kDefaultLayout);
        AppendPress(dialog->mConfirmButton, [this, dialog] {
            EndErrorChain();
            if (!dialog->IsExiting())
                dialog->ExitScreen();
            // The reset removes the dialog at once: nothing of the closure is read after it.
            if (App::Exists())
                App::Instance()->Reset(false);
            if (World* world = World::Instance())
                world->RequestMapStart(ConfigOptions::DirectLoad, BeginRequest::LoadMap);
        });
        open(dialog);
        return;
    }
    if (IsOneOf(code, {"SaveErrorNoSpace", "SaveErrorGeneric"}))
    {
        StopWorld();
        ExitConfirmDialog* dialog = question(code);
        AppendPress(dialog->mConfirmButton, [this, dialog, error] {
            EndErrorChain();
            dialog->ExitScreen();
            // Only the failed file the record names goes, through the device that reported it,
            // after the writes of it already queued; the last good save and its backup stay.
            if (IPlatformSaveDevice* device = error.mDevice)
                ProgressManager::ChangeInWriteOrder(error.mDirectory, error.mFileName, [device, &error] {
                    device->Delete(error.mContainer, error.mDirectory, error.mFileName);
                });
            if (error.mContainer == kProfilesContainer)
                ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
            else if (error.mContainer == ProgressManager::sCurrentSaveFile.mOwner)
                ProgressManager::RetrySave();
            if (!HasScreen(ScreenTypeValue::PauseScreen))
                StartWorld();
        });
        AppendPress(dialog->mCancelButton, [this, dialog] {
            dialog->ExitScreen();
            EndErrorChain();
            if (!HasScreen(ScreenTypeValue::PauseScreen))
                StartWorld();
        });
        open(dialog);
        return;
    }
    if (code == "SaveErrorCorrupt")
    {
        if (error.mContainer == kProfilesContainer)
        {
            // The file's kind gives the text (a profile's settings without one), which names the file.
            MessageDialog* dialog =
                message(error.mMessage.empty() ? "ProfileErrorCorrupt" : error.mMessage, MessageDialog::kDefaultLayout);
            if (!error.mFileName.empty() && dialog->mMessageText != nullptr)
                dialog->mMessageText->AppendText((" " + error.mFileName).c_str());
            open(endsChain(dialog));
            return;
        }
        if (error.mDevice != nullptr && error.mDevice->HasBackup(error.mContainer, error.mDirectory, error.mFileName))
        {
            ExitConfirmDialog* dialog = question("SaveFileRestoreBackup");
            AppendPress(dialog->mConfirmButton, [this, dialog, error] {
                EndErrorChain();
                dialog->ExitScreen();
                const uint8_t restored =
                    ProgressManager::RestoreBackup(error.mContainer, error.mDirectory, error.mFileName, error.mDevice);
                if (restored == kSaveResultOk)
                {
                    std::unique_ptr<BinaryLoadData> loadData;
                    if (ProgressManager::LoadAsync(ProfileManager::sCurrentProfileName, error.mFileName, error.mDevice,
                                                   true, loadData) == kSaveResultOk)
                    {
                        if (App::Exists())
                            App::Instance()->Reset(false);
                        ProgressManager::Restore(loadData);
                        return;
                    }
                }
                ExitConfirmDialog* warning = OverwriteCorruptWarning(
                    "SaveFileOverwriteWarningRestoreFailed", error.mContainer, error.mDirectory, error.mFileName);
                OpenErrorDialog(warning);
            });
            AppendPress(dialog->mCancelButton, [this, dialog, error] {
                dialog->ExitScreen();
                // The chain goes on with the warning.
                OpenErrorDialog(OverwriteCorruptWarning("SaveFileOverwriteWarning", error.mContainer, error.mDirectory,
                                                        error.mFileName));
            });
            open(dialog);
            return;
        }
        open(OverwriteCorruptWarning("SaveFileOverwriteWarning", error.mContainer, error.mDirectory, error.mFileName));
        return;
    }
    if (code == "SaveErrorCorruptPC")
    {
        MessageDialog* dialog = message("SaveFileRestoreBackup", MessageDialog::kDefaultLayout);
        dialog->mOnClosedCallbacks.push_back([this] {
            EndErrorChain();
            LoadSaveScreen::OpenBackups(this);
        });
        open(dialog);
        return;
    }
    if (IsOneOf(code,
                {"FileAccessErrorPC", "DataFileCorrupt", "UnsupportedControllerPC", "UnsupportedControllerSteamInput"}))
    {
        open(endsChain(message(code, MessageDialog::kLargeLayout)));
        return;
    }
    if (code == "SaveErrorPC")
    {
        // Saves and run markers (a give-up or a Clear that did not reach the disk) are shown; the
        // settings files are written again by every settings save and are only logged.
        if (error.mFileName.find(sSaveExtension) != std::string::npos)
            open(endsChain(message(code, MessageDialog::kLargeLayout)));
        return;
    }
    open(endsChain(message(code, MessageDialog::kDefaultLayout)));
}

ExitConfirmDialog* ScreenManager::OverwriteCorruptWarning(const std::string& key, const std::string& container,
                                                          const std::string& directory, const std::string& fileName)
{
    (void)container;
    (void)directory;
    ExitConfirmDialog* dialog = VEL_NEW(ExitConfirmDialog, this, "", kOpaque, false);
    dialog->SetMessage(key);
    AppendPress(dialog->mConfirmButton, [this, dialog, fileName] {
        dialog->ExitScreen();
        EndErrorChain();
        // The corrupt file stays on disk; it is only no longer offered as the previous load.
        if (fileName == ProgressManager::sPreviousRequestedLoadName)
            ProgressManager::sOfferPreviousLoadRequest = false;
        GoToMainMenu();
    });
    AppendPress(dialog->mCancelButton, [this, dialog] {
        dialog->ExitScreen();
        EndErrorChain();
    });
    return dialog;
}

}  // namespace vel
