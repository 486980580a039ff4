// ProfileScreenRun ROOT [--content DIR] [--option K=V]... [--remote DIR] [--sync SLOT=STATE]...
//                  [--press SLOT] [--continue SLOT] [--delete SLOT] [--confirm yes|no]
//                  [--choose cloud|local] [--key B] [--reopen] [--steps N]
//
// Opens the profile screen headless over ROOT as the save folder (the local save device), with the
// content's layouts and texts (default: the build's Content), its save list read as the cloud-save
// download dialog reads it; with --remote a scripted remote device over DIR whose saves are listed
// the same way, and --sync records a slot's cloud sync state (0 no changes, 1 newer local, 2 newer
// cloud, 3 conflicted) before the screen opens. It runs the steps in order (SLOT counts from 1):
// --press presses the slot's button, --continue presses it and again when that press only made it
// active, --delete presses its delete button, --confirm answers the question on top (yes: its
// confirm button, no: its cancel button), --choose answers the storage-conflict question on top,
// --key B opens the backups, --reopen closes the screen and opens a new one over a new listing of
// the folders, as leaving the screen and pressing Play again does (saves still being written may be
// missed by that listing). After each step the screen takes one update. It prints
//   slot <n> <active|-> <empty|<location> <runs>> <hidden|shown|<cloud marker graphic>>   after the setup
//                               and again after a delete question's --confirm yes and a --reopen
//   dialog <text key>           each question asked (the conflict question by its title's key)
//   push <screen name>          each screen pushed over it
//   restore <file> device <local|remote>, new game F_Opening01, activate <profile>
//   error <code> <file>         each error queued with the screen manager
// and "ASSERT <message>" per report. Status 0, or 2 for bad arguments.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/CloudCacheManager.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"
#include "Platform/Store/ScriptedRemoteSaveDevice.h"

#include "../Common/SaveFolderTool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace vel;

struct Step
{
    std::string mName;
    std::string mValue;
};

int Usage()
{
    std::fprintf(stderr, "usage: ProfileScreenRun ROOT [--content DIR] [--option K=V]... [--remote DIR] "
                         "[--sync SLOT=STATE]... [--press SLOT] [--continue SLOT] [--delete SLOT] "
                         "[--confirm yes|no] [--choose cloud|local] [--key B] [--reopen] [--steps N]\n");
    return 2;
}

class Run
{
public:
    explicit Run(ScreenManager& screens) : mScreens(screens) {}

    void PrintSlots(const RemoteProfileScreen& screen) const
    {
        for (int32_t slot = 0; slot < RemoteProfileScreen::kSlotCount; ++slot)
        {
            const size_t index = static_cast<size_t>(slot);
            const SaveInfo& save = screen.mChosenSaves[index];
            std::string content = "empty";
            if (!screen.mSlotEmpty[index])
                content = (save.mLocation.empty() ? std::string("-") : save.mLocation) + " " +
                          std::to_string(save.mCompletedRuns);
            const GUIComponentImage* marker = screen.mCloudMarkers[index];
            const bool hidden = marker->mIsHidden || marker->mOpacity <= 0.0f;
            std::printf("slot %d %s %s %s\n", slot + 1, screen.mActiveProfileIndex == slot ? "active" : "-",
                        content.c_str(),
                        hidden                          ? "hidden"
                        : marker->mData.Graphic.empty() ? "shown"
                                                        : marker->mData.Graphic.c_str());
        }
    }

    // The screens pushed and the errors queued since the last call.
    void PrintNews()
    {
        // What left is forgotten, so that a new screen at a reused address is seen again.
        std::erase_if(mSeen, [this](const GameScreen* seen) {
            for (size_t i = 0; i < mScreens.GetScreenCount(); ++i)
                if (mScreens.GetScreenAt(i) == seen)
                    return false;
            return true;
        });
        for (size_t i = 0; i < mScreens.GetScreenCount(); ++i)
        {
            GameScreen* screen = mScreens.GetScreenAt(i);
            bool known = false;
            for (const GameScreen* seen : mSeen)
                known = known || seen == screen;
            if (known)
                continue;
            mSeen.push_back(screen);
            if (auto* question = dynamic_cast<ExitConfirmDialog*>(screen))
                std::printf("dialog %s\n", question->GetTextKey().c_str());
            else if (auto* choice = dynamic_cast<ThreeWayDialog*>(screen))
                std::printf("dialog %s\n",
                            choice->mTitleText != nullptr ? choice->mTitleText->mDisplayNameId.c_str() : "");
            else
                std::printf("push %s\n", screen->GetName());
        }
        const std::vector<SaveLoadError> errors = mScreens.GetQueuedErrors();
        for (; mPrintedErrors < errors.size(); ++mPrintedErrors)
            std::printf("error %s %s\n", errors[mPrintedErrors].mCode.c_str(),
                        errors[mPrintedErrors].mFileName.c_str());
        std::fflush(stdout);
    }

    void Seen(GameScreen* screen) { mSeen.push_back(screen); }
    // After the screens were removed: the next ones are all new.
    void ForgetScreens() { mSeen.clear(); }

    // The topmost dialog of the type that is not closing.
    template <class T>
    T* TopDialog() const
    {
        for (size_t i = mScreens.GetScreenCount(); i-- > 0;)
        {
            auto* dialog = dynamic_cast<T*>(mScreens.GetScreenAt(i));
            if (dialog != nullptr && !dialog->IsExiting())
                return dialog;
        }
        return nullptr;
    }

private:
    ScreenManager& mScreens;
    std::vector<const GameScreen*> mSeen;
    size_t mPrintedErrors = 0;
};
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    const std::string root = argv[1];
    std::string content = BuildContentFolder();
    std::vector<std::string> options;
    std::vector<Step> steps;
    int32_t updates = 1;
    std::string remoteFolder;
    std::vector<std::string> syncStates;
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--reopen")
        {
            steps.push_back({"reopen", ""});
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (argument == "--content")
            content = value;
        else if (argument == "--option")
            options.push_back(value);
        else if (argument == "--remote")
            remoteFolder = value;
        else if (argument == "--sync")
            syncStates.push_back(value);
        else if (argument == "--steps")
            updates = std::atoi(value.c_str());
        else if (argument == "--press" || argument == "--continue" || argument == "--delete" ||
                 argument == "--confirm" || argument == "--choose" || argument == "--key")
            steps.push_back({argument.substr(2), value});
        else
            return Usage();
    }
    if (!FileSystem::IsDirectory(root))
    {
        std::fprintf(stderr, "ProfileScreenRun: no folder %s\n", root.c_str());
        return 2;
    }

    SaveFolderTool tool(content, root);
    if (!SetToolOptions("ProfileScreenRun", options))
        return 2;
    if (ProfileManager::sCurrentProfileName.empty())
        ProfileManager::sCurrentProfileName = "Profile1";
    RemoteProfileScreen::sCallRecorder = [](const std::string& call) { std::printf("%s\n", call.c_str()); };
    PCSaveDevice& device = tool.Device();
    std::unique_ptr<ScriptedRemoteSaveDevice> remote;
    if (!remoteFolder.empty())
    {
        if (!FileSystem::IsDirectory(remoteFolder))
        {
            std::fprintf(stderr, "ProfileScreenRun: no folder %s\n", remoteFolder.c_str());
            return 2;
        }
        remote = std::make_unique<ScriptedRemoteSaveDevice>(remoteFolder, root);
    }
    for (const std::string& sync : syncStates)
    {
        const size_t equals = sync.find('=');
        const int32_t slot = std::atoi(sync.substr(0, equals).c_str());
        const int32_t state = equals == std::string::npos ? -1 : std::atoi(sync.substr(equals + 1).c_str());
        if (slot < 1 || slot > RemoteProfileScreen::kSlotCount || state < 0 || state > 3)
            return Usage();
        CloudCacheManager::SetSyncState("Profile" + std::to_string(slot), static_cast<CloudSyncState>(state));
    }
    {
        ScreenManager screens(nullptr, nullptr);
        Run run(screens);
        const auto open = [&] {
            std::vector<SaveInfo> remoteSaves;
            if (remote != nullptr)
                remoteSaves = CloudSaveDownloadDialog::ListSaveFiles(remote.get());
            auto* opened = VEL_NEW(RemoteProfileScreen, screens, &device, remote.get(), std::move(remoteSaves),
                                   CloudSaveDownloadDialog::ListSaveFiles(&device));
            screens.PushScreen(opened);
            run.Seen(opened);
            opened->FinishSetup();
            run.PrintSlots(*opened);
            run.PrintNews();
            return opened;
        };
        RemoteProfileScreen* screen = open();

        const auto press = [](GUIComponentButton* button) {
            if (button == nullptr)
                return false;
            for (const auto& callback : std::vector(button->mPressedCallbacks))
                callback();
            return true;
        };
        const auto tick = [&] {
            screen->HandleInput(nullptr, 1.0f / 60.0f);
            screen->Update(1.0f / 60.0f, nullptr);
            run.PrintNews();
        };
        for (size_t s = 0; s < steps.size(); ++s)
        {
            const Step& step = steps[s];
            const int32_t slot = std::atoi(step.mValue.c_str()) - 1;
            const bool valid = slot >= 0 && slot < RemoteProfileScreen::kSlotCount;
            if (step.mName == "press" && valid)
                screen->PressProfileButton(screen->mProfileButtons[static_cast<size_t>(slot)]);
            else if (step.mName == "continue" && valid)
            {
                const bool wasActive = screen->mActiveProfileIndex == slot;
                screen->PressProfileButton(screen->mProfileButtons[static_cast<size_t>(slot)]);
                if (!wasActive)
                    screen->PressProfileButton(screen->mProfileButtons[static_cast<size_t>(slot)]);
            }
            else if (step.mName == "delete" && valid)
                screen->PressDeleteButton(screen->mDeleteButtons[static_cast<size_t>(slot)]);
            else if (step.mName == "confirm" && (step.mValue == "yes" || step.mValue == "no"))
            {
                ExitConfirmDialog* question = run.TopDialog<ExitConfirmDialog>();
                const bool yes = step.mValue == "yes";
                const bool clears =
                    question != nullptr && question->GetTextKey() == RemoteProfileScreen::kDeleteQuestion;
                if (!press(question == nullptr ? nullptr : yes ? question->mConfirmButton : question->mCancelButton))
                    std::printf("no question to answer\n");
                else if (yes && clears)
                    run.PrintSlots(*screen);
            }
            else if (step.mName == "choose" && (step.mValue == "cloud" || step.mValue == "local"))
            {
                ThreeWayDialog* choice = run.TopDialog<ThreeWayDialog>();
                if (!press(choice == nullptr        ? nullptr
                           : step.mValue == "cloud" ? choice->mConfirmAlternateButton
                                                    : choice->mConfirmButton))
                    std::printf("no conflict to answer\n");
            }
            else if (step.mName == "key" && step.mValue == "B")
                screen->OpenBackupPicker();
            else if (step.mName == "reopen")
            {
                screens.RemoveAllNonGameplayScreens(false, true, false);
                run.ForgetScreens();
                screen = open();
            }
            else
            {
                std::printf("bad step %s %s\n", step.mName.c_str(), step.mValue.c_str());
                continue;
            }
            tick();
        }
        for (int32_t i = 1; i < updates; ++i)
            tick();
        PlatformService::StopLoadingThreads();
    }
    RemoteProfileScreen::sCallRecorder = nullptr;
    return 0;
}
