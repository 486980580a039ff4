// SavePickerRun ROOT [--content DIR] [--texts DIR] [--backup] [--profile NAME] [--option K=V]...
//               [--type TEXT] [--sort alpha|chrono] [--page next|prev] [--hover N] [--delete N|cancel]
//               [--press N] [--answer confirm|cancel] [--shift-click N] [--wait-jobs]
//
// Opens the save picker headless on ROOT as the developer save folder: a screen manager, the
// layouts and texts of the content folder (default: the build's Content; --texts names another
// text folder, "<DIR>/en/*.sjson"), NAME as the current profile (default "Profile1"). The steps run
// in the order given; N counts the buttons of the visible page from 1. It prints
//   button <file>                       the visible page, in order (after the opening and each step)
//   page <n> of <last>
//   hidden <component names>            the components the picker hid (backup mode)
//   info <file> heat <h> cheats <yes|no> tags <t1>,<t2>   the summary shown by --hover
//   question <text key> focus <Confirm|Cancel>            the question a press opened (backup mode),
//                                                         answered by --answer
//   dev load <file> / restore backup <file>               what a press did
//   reveal <folder path>                the folder handed to the file manager
//   deleted <count> / kept <count>      after --wait-jobs: the files the clean-up deleted and the
//                                       save files left in ROOT
// and "ASSERT <message>" per report. Status 0, or 2 for bad arguments.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include "../Common/SaveFolderTool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    std::fprintf(stderr, "usage: SavePickerRun ROOT [--content DIR] [--texts DIR] [--backup] [--profile NAME] "
                         "[--option K=V]... [--type TEXT] [--sort alpha|chrono] [--page next|prev] [--hover N] "
                         "[--delete N|cancel] [--press N] [--answer confirm|cancel] [--shift-click N] [--wait-jobs]\n");
    return 2;
}

// The save buttons that show, in the picker's order.
std::vector<GUIComponentButton*> VisibleButtons(const LoadSaveScreen& picker)
{
    std::vector<GUIComponentButton*> visible;
    for (GUIComponentButton* button : picker.mSaveButtons)
    {
        if (!button->mIsHidden && button->mIsEnabled)
            visible.push_back(button);
    }
    return visible;
}

void PrintPage(const LoadSaveScreen& picker)
{
    for (const GUIComponentButton* button : VisibleButtons(picker))
        std::printf("button %s\n", button->mTag.c_str());
    std::printf("page %d of %d\n", picker.mPage, picker.GetLastPage());
}

// The N-th visible save button (from 1); null (with a line) when there is none.
GUIComponentButton* ButtonAt(const LoadSaveScreen& picker, const std::string& value)
{
    const std::vector<GUIComponentButton*> visible = VisibleButtons(picker);
    const long index = std::strtol(value.c_str(), nullptr, 10);
    if (index < 1 || static_cast<size_t>(index) > visible.size())
    {
        std::printf("no button %s\n", value.c_str());
        return nullptr;
    }
    return visible[static_cast<size_t>(index - 1)];
}

void PrintInfo(const std::string& fileName)
{
    SaveInfo info;
    if (!LoadSaveScreen::mSaveInfos.Find(fileName, info))
        return;
    // The tags as the panel shows them, with the mark of those the filter matched.
    const std::string panel = LoadSaveScreen::FormatSaveInfo(fileName, ConfigOptions::LoadSaveScreenFilter);
    std::string tags;
    const std::string lineBreak = " \\n ";
    size_t start = 0;
    int line = 0;
    while (start <= panel.size())
    {
        size_t end = panel.find(lineBreak, start);
        if (end == std::string::npos)
            end = panel.size();
        if (line >= 3)
            tags += (tags.empty() ? "" : ",") + panel.substr(start, end - start);
        ++line;
        start = end + lineBreak.size();
    }
    std::printf("info %s heat %d cheats %s tags %s\n", fileName.c_str(), info.mSpentShrinePoints,
                info.mDebugToolsUsed ? "yes" : "no", tags.c_str());
}

int CountSaveFiles(const std::string& root)
{
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(root, error))
    {
        if (entry.is_regular_file() && entry.path().extension() == ".sav")
            ++count;
    }
    return count;
}

void RunStep(ScreenManager& screens, LoadSaveScreen& picker, const Step& step, const std::string& root)
{
    if (step.mName == "type")
    {
        picker.mFileFilter->SetText(step.mValue.c_str());
        picker.mFilterCursor = static_cast<int32_t>(step.mValue.size());
        picker.OnFilterEdited(nullptr);
    }
    else if (step.mName == "sort")
    {
        if (step.mValue == "alpha")
            picker.SortAlphabetical();
        else
            picker.SortChronological();
    }
    else if (step.mName == "page")
    {
        if (step.mValue == "next")
            picker.NextPage();
        else
            picker.PreviousPage();
    }
    else if (step.mName == "hover")
    {
        if (GUIComponentButton* button = ButtonAt(picker, step.mValue))
        {
            picker.SetMouseOverComponent(button);
            PrintInfo(button->mTag);
        }
    }
    else if (step.mName == "delete")
    {
        GUIComponent* over = step.mValue == "cancel" ? picker.mCancelButton : ButtonAt(picker, step.mValue);
        picker.SetMouseOverComponent(over);
        picker.DeleteUnderPointer();
    }
    else if (step.mName == "press" || step.mName == "shift-click")
    {
        if (GUIComponentButton* button = ButtonAt(picker, step.mValue))
        {
            picker.SelectComponent(button);
            picker.mOpenInExplorer = step.mName == "shift-click";
            button->Press(button->GetPosition());
            picker.mOpenInExplorer = false;
            if (auto* question = dynamic_cast<ExitConfirmDialog*>(screens.GetScreen(ExitConfirmDialog::kType)))
                std::printf("question %s focus %s\n", question->GetTextKey().c_str(),
                            question->GetMouseOverComponent() == question->mCancelButton ? "Cancel" : "Confirm");
        }
    }
    else if (step.mName == "answer")
    {
        if (auto* question = dynamic_cast<ExitConfirmDialog*>(screens.GetScreen(ExitConfirmDialog::kType)))
        {
            GUIComponentButton* answer = step.mValue == "confirm" ? question->mConfirmButton : question->mCancelButton;
            answer->Press(answer->GetPosition());
        }
    }
    else if (step.mName == "wait-jobs")
    {
        picker.FinishSummaries();
        picker.WaitForJobs();
        std::printf("deleted %d\n", picker.GetDeletedCount());
        std::printf("kept %d\n", CountSaveFiles(root));
    }
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argv[1][0] == '-')
        return Usage();
    const std::string root = argv[1];
    std::string content = BuildContentFolder();
    std::string texts;
    std::string profile = "Profile1";
    bool backup = false;
    std::vector<std::string> options;
    std::vector<Step> steps;
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--backup")
            backup = true;
        else if (argument == "--wait-jobs")
            steps.push_back({"wait-jobs", ""});
        else if (argument == "--content" && hasValue)
            content = argv[++i];
        else if (argument == "--texts" && hasValue)
            texts = argv[++i];
        else if (argument == "--profile" && hasValue)
            profile = argv[++i];
        else if (argument == "--option" && hasValue)
            options.push_back(argv[++i]);
        else if ((argument == "--type" || argument == "--sort" || argument == "--page" || argument == "--hover" ||
                  argument == "--delete" || argument == "--press" || argument == "--answer" ||
                  argument == "--shift-click") &&
                 hasValue)
            steps.push_back({argument.substr(2), argv[++i]});
        else
            return Usage();
    }
    if (!FileSystem::IsDirectory(root))
    {
        std::fprintf(stderr, "SavePickerRun: no folder %s\n", root.c_str());
        return 2;
    }

    SaveFolderTool tool(content, root, texts);
    if (!SetToolOptions("SavePickerRun", options))
        return 2;
    ProfileManager::sCurrentProfileName = profile;
    // Reveals and loads are printed, never carried out.
    LoadSaveScreen::sOpenFolder = [](const std::string& folder) { std::printf("reveal %s\n", folder.c_str()); };
    LoadSaveScreen::sCallRecorder = [](const std::string& call) { std::printf("%s\n", call.c_str()); };
    {
        ScreenManager screens(nullptr, nullptr);
        auto* picker = VEL_NEW(LoadSaveScreen, backup);
        picker->Init(&screens, "");
        screens.PushScreen(picker);
        std::string hidden;
        for (GUIComponent* component :
             {static_cast<GUIComponent*>(picker->mChronologicalSortButton),
              static_cast<GUIComponent*>(picker->mAlphabeticalSortButton),
              static_cast<GUIComponent*>(picker->mFileFilter), static_cast<GUIComponent*>(picker->mFileFilterHint),
              static_cast<GUIComponent*>(picker->mNotableSaveInfo)})
        {
            if (component->mIsHidden && !component->mIsEnabled)
                hidden += (hidden.empty() ? "" : " ") + component->mDataName;
        }
        if (backup)
            std::printf("hidden %s\n", hidden.c_str());
        PrintPage(*picker);
        for (const Step& step : steps)
        {
            RunStep(screens, *picker, step, root);
            if (step.mName != "wait-jobs" && step.mName != "hover")
                PrintPage(*picker);
        }
        picker->WaitForJobs();
        std::fflush(stdout);
    }
    LoadSaveScreen::sOpenFolder = nullptr;
    LoadSaveScreen::sCallRecorder = nullptr;
    return 0;
}
