// ProfileScreenRun ROOT [--content DIR] [--option K=V]... [--press SLOT] [--continue SLOT]
//                  [--delete SLOT] [--confirm yes|no] [--key B] [--steps N]
//
// Opens the profile screen headless over ROOT as the save folder (the local save device), with the
// content's layouts and texts (default: the build's Content), its save list read as the cloud-save
// download dialog reads it, and runs the steps in order (SLOT counts from 1): --press presses the
// slot's button, --continue presses it and again when that press only made it active, --delete
// presses its delete button (the question is answered by the --confirm that follows, "no" without
// one), --key B opens the backups. After each step the screen takes one update. It prints
//   slot <n> <active|-> <empty|<location> <runs>> <hidden|<cloud marker graphic>>   after the setup
//   dialog <text key>           each question asked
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
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveDownloadDialog.h"
#include "Code/GUI/ScreenManager/Screens/RemoteProfileScreen.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProfileManager.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include "../Common/SaveFolderTool.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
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
    std::fprintf(stderr, "usage: ProfileScreenRun ROOT [--content DIR] [--option K=V]... [--press SLOT] "
                         "[--continue SLOT] [--delete SLOT] [--confirm yes|no] [--key B] [--steps N]\n");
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
                        content.c_str(), hidden ? "hidden" : marker->mData.Graphic.c_str());
        }
    }

    // The screens pushed and the errors queued since the last call.
    void PrintNews()
    {
        for (size_t i = 0; i < mScreens.GetScreenCount(); ++i)
        {
            GameScreen* screen = mScreens.GetScreenAt(i);
            bool known = false;
            for (const GameScreen* seen : mSeen)
                known = known || seen == screen;
            if (!known)
            {
                mSeen.push_back(screen);
                std::printf("push %s\n", screen->GetName());
            }
        }
        const std::vector<SaveLoadError> errors = mScreens.GetQueuedErrors();
        for (; mPrintedErrors < errors.size(); ++mPrintedErrors)
            std::printf("error %s %s\n", errors[mPrintedErrors].mCode.c_str(),
                        errors[mPrintedErrors].mFileName.c_str());
        std::fflush(stdout);
    }

    void Seen(GameScreen* screen) { mSeen.push_back(screen); }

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
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (argument == "--content")
            content = value;
        else if (argument == "--option")
            options.push_back(value);
        else if (argument == "--steps")
            updates = std::atoi(value.c_str());
        else if (argument == "--press" || argument == "--continue" || argument == "--delete" ||
                 argument == "--confirm" || argument == "--key")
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
    {
        ScreenManager screens(nullptr, nullptr);
        Run run(screens);
        auto* screen = VEL_NEW(RemoteProfileScreen, screens, &device, nullptr, std::vector<SaveInfo>(),
                               CloudSaveDownloadDialog::ListSaveFiles(&device));
        screens.PushScreen(screen);
        run.Seen(screen);
        screen->FinishSetup();
        run.PrintSlots(*screen);
        run.PrintNews();

        std::string confirm = "no";
        GUIComponent* askedFor = nullptr;
        RemoteProfileScreen::sAskDeleteQuestion = [&askedFor](RemoteProfileScreen&, GUIComponent* deleteButton) {
            std::printf("dialog ProfileScreen_ResetGame\n");
            askedFor = deleteButton;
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
            {
                askedFor = nullptr;
                screen->PressDeleteButton(screen->mDeleteButtons[static_cast<size_t>(slot)]);
                confirm = s + 1 < steps.size() && steps[s + 1].mName == "confirm" ? steps[s + 1].mValue : "no";
                if (askedFor != nullptr && confirm == "yes")
                {
                    screen->ConfirmDeleteProfile(askedFor);
                    run.PrintSlots(*screen);
                }
            }
            else if (step.mName == "key" && step.mValue == "B")
                screen->OpenBackupPicker();
            else if (step.mName != "confirm")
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
    RemoteProfileScreen::sAskDeleteQuestion = nullptr;
    RemoteProfileScreen::sCallRecorder = nullptr;
    return 0;
}
