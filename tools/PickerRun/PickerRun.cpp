// PickerRun map|keys CONTENT [--saves DIR] [--option K=V]... [--actions FILE] [--type TEXT]
//           [--sort alpha|chrono]... [--page next|prev]... [--press N|CAPTION]
//
// Opens one of the developer pickers headless on a screen manager: `map` the map picker over the
// maps of CONTENT/Maps, `keys` the debug-key screen. The layouts and texts come from CONTENT/Game
// when it has them, else from the build's Content. The per-user folder is XDG_DATA_HOME's (the
// last-use cache in its "Temp"); the developer saves are those of --saves DIR (an empty folder of
// the per-user folder without it); the profile a choice saves goes there too. For `keys`, the
// engine's own debug actions are replaced by those of --actions FILE, one per line:
//   <key|mouse|editor-key|editor-mouse> <modifier> <key or mouse button> <action name> safe|unsafe marks|nomarks
// ("#" starts a comment line). The steps run in the order given: --type sets the filter's text,
// --sort presses a sort button, --page a page arrow, --press the N-th visible button (from 1) or
// the first whose caption starts with CAPTION. After the opening and after each step it prints
//   button <caption>[ [red]| [green]]   the visible buttons in layout order (the loaded map red,
//                                       the newest map file green)
//   page <n> of <last>
//   sort <Alphabetical|Chronological> <v|^>   (map picker)
// and for a press what it did: "dev load <save>", "load map <name>", "action <name>", then
// "debug tools used <0|1>". Reports print as "ASSERT <message>". Status 0, or 2 for bad arguments.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/Input/KeyboardHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/DebugKeyScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadMapScreen.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProgressManager.h"
#include "Code/World/World.h"
#include "Linux/Code/UserFolders.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"

#include "../Common/SaveFolderTool.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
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
    std::fprintf(stderr, "usage: PickerRun map|keys CONTENT [--saves DIR] [--option K=V]... [--actions FILE] "
                         "[--type TEXT] [--sort alpha|chrono]... [--page next|prev]... [--press N|CAPTION]\n");
    return 2;
}

std::optional<DebugKeyModifier> ModifierByName(const std::string& name)
{
    for (uint32_t value = 0; value <= 7; ++value)
    {
        const DebugKeyModifier modifier = static_cast<DebugKeyModifier>(value);
        if (name == Debug::GetModifierName(modifier))
            return modifier;
    }
    return std::nullopt;
}

// A key by its name or its display name ("F5", "A").
std::optional<KeyCode> KeyByName(const std::string& name)
{
    for (int32_t code = 1; code < 256; ++code)
    {
        const char* keyName = GetKeyName(static_cast<KeyCode>(code));
        const char* display = KeyboardHandler::GetKeyDisplayName(static_cast<KeyCode>(code), false, false);
        if ((keyName != nullptr && name == keyName) || (display != nullptr && name == display))
            return static_cast<KeyCode>(code);
    }
    return std::nullopt;
}

std::optional<MouseButtonCode> MouseButtonByName(const std::string& name)
{
    for (int32_t code = 0; code < 16; ++code)
    {
        const char* buttonName = GetMouseButtonName(static_cast<MouseButtonCode>(code));
        if (buttonName != nullptr && name == buttonName)
            return static_cast<MouseButtonCode>(code);
    }
    return std::nullopt;
}

// The registries emptied, then filled from the lines of `path`; false (with a line) on the first
// line that does not read.
bool RegisterActions(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
    {
        std::fprintf(stderr, "PickerRun: cannot read %s\n", path.c_str());
        return false;
    }
    for (DebugActionRegistry* registry :
         {&Debug::sKeyActions, &Debug::sMouseActions, &Debug::sEditorKeyActions, &Debug::sEditorMouseActions})
        registry->clear();
    std::string line;
    int number = 0;
    while (std::getline(file, line))
    {
        ++number;
        std::istringstream words(line);
        std::string kind, modifierName, input, name, safety, marks;
        if (!(words >> kind) || kind[0] == '#')
            continue;
        words >> modifierName >> input >> name >> safety >> marks;
        const std::optional<DebugKeyModifier> modifier = ModifierByName(modifierName);
        const bool keyboard = kind == "key" || kind == "editor-key";
        const bool mouse = kind == "mouse" || kind == "editor-mouse";
        const std::optional<KeyCode> key = keyboard ? KeyByName(input) : std::nullopt;
        const std::optional<MouseButtonCode> button = mouse ? MouseButtonByName(input) : std::nullopt;
        if (!modifier || (!key && !button) || name.empty() || (safety != "safe" && safety != "unsafe") ||
            (marks != "marks" && marks != "nomarks"))
        {
            std::fprintf(stderr, "PickerRun: %s:%d: cannot read \"%s\"\n", path.c_str(), number, line.c_str());
            return false;
        }
        DebugAction action(name);
        action.mSafe = safety == "safe" ? 1 : 0;
        action.mMarksDebugToolsUsed = marks == "marks" ? 1 : 0;
        action.mCallback = [name] { std::printf("action %s\n", name.c_str()); };
        const bool editor = kind.rfind("editor-", 0) == 0;
        if (key)
            Debug::RegisterDebugAction(*modifier, *key, action, editor ? Debug::sEditorKeyActions : Debug::sKeyActions);
        else
            Debug::RegisterDebugMouseAction(*modifier, *button, action,
                                            editor ? Debug::sEditorMouseActions : Debug::sMouseActions);
    }
    return true;
}

const char* ColourMark(const GUIComponentButton& button)
{
    const GUIComponentTextBox* text = button.GetTextBox();
    if (text == nullptr)
        return "";
    if (text->mTextColor == Color(LoadMapScreen::kLoadedMapColor))
        return " [red]";
    if (text->mTextColor == Color(LoadMapScreen::kNewestMapColor))
        return " [green]";
    return "";
}

// The pickers' visible buttons in layout order, their page and (map picker) order.
class Picker
{
public:
    explicit Picker(bool maps) : mScreens(nullptr, nullptr)
    {
        if (maps)
        {
            mMaps = VEL_NEW(LoadMapScreen);
            mMaps->Init(&mScreens, "");
            mScreens.PushScreen(mMaps);
        }
        else
        {
            mKeys = VEL_NEW(DebugKeyScreen);
            mKeys->Init(&mScreens, "");
            mScreens.PushScreen(mKeys);
        }
    }

    std::vector<GUIComponentButton*> Visible() const
    {
        std::vector<GUIComponentButton*> visible;
        if (mMaps != nullptr)
        {
            for (const LoadMapScreen::MapEntry& entry : mMaps->mMaps)
                if (entry.mButton->mIsEnabled && !entry.mButton->mIsHidden)
                    visible.push_back(entry.mButton);
        }
        else
        {
            for (GUIComponentButton* button : mKeys->mDebugKeyButtons)
                if (button->mIsEnabled && !button->mIsHidden)
                    visible.push_back(button);
        }
        return visible;
    }

    void Print() const
    {
        for (const GUIComponentButton* button : Visible())
            std::printf("button %s%s\n", button->GetTextCopy().c_str(), ColourMark(*button));
        if (mMaps != nullptr)
        {
            std::printf("page %d of %d\n", mMaps->mPage, mMaps->GetLastPage());
            const bool alphabetical = ConfigOptions::LoadMapScreenSortType == std::string("Alphabetical");
            std::printf("sort %s %s\n", alphabetical ? "Alphabetical" : "Chronological",
                        ConfigOptions::LoadMapScreenSortReverse ? "v" : "^");
        }
        else
        {
            std::printf("page %d of %d\n", mKeys->mPage, mKeys->GetLastPage());
        }
        std::fflush(stdout);
    }

    void Run(const Step& step)
    {
        if (step.mName == "type")
        {
            GUIComponentTextBox* filter = mMaps != nullptr ? mMaps->mFileFilter : mKeys->mFileFilter;
            filter->SetText(step.mValue.c_str());
            if (mMaps != nullptr)
            {
                mMaps->mFilterCursor = static_cast<int32_t>(step.mValue.size());
                mMaps->SortButtons();
            }
            else
            {
                mKeys->mFilterCursor = static_cast<int32_t>(step.mValue.size());
                mKeys->FilterAndLayout();
            }
        }
        else if (step.mName == "sort" && mMaps != nullptr)
        {
            GUIComponentButton* button =
                step.mValue == "alpha" ? mMaps->mAlphabeticalSortButton : mMaps->mChronologicalSortButton;
            button->Press(button->GetPosition());
        }
        else if (step.mName == "page")
        {
            GUIComponentButton* left = mMaps != nullptr ? mMaps->mLeftArrow : mKeys->mLeftArrow;
            GUIComponentButton* right = mMaps != nullptr ? mMaps->mRightArrow : mKeys->mRightArrow;
            GUIComponentButton* arrow = step.mValue == "next" ? right : left;
            arrow->Press(arrow->GetPosition());
        }
        else if (step.mName == "press")
        {
            GUIComponentButton* button = Find(step.mValue);
            if (button == nullptr)
            {
                std::printf("no button %s\n", step.mValue.c_str());
                return;
            }
            button->Press(button->GetPosition());
            std::printf("debug tools used %d\n", ProgressManager::sDebugToolsUsed != 0 ? 1 : 0);
        }
    }

    // Lets the screens that a press closed go.
    void Settle()
    {
        for (int frame = 0; frame < 2; ++frame)
            mScreens.Update(1.0f / 60.0f);
    }

private:
    // The N-th visible button (from 1), or the first whose caption starts with `value`.
    GUIComponentButton* Find(const std::string& value) const
    {
        const std::vector<GUIComponentButton*> visible = Visible();
        char* end = nullptr;
        const long index = std::strtol(value.c_str(), &end, 10);
        if (!value.empty() && end != nullptr && *end == '\0')
            return index >= 1 && static_cast<size_t>(index) <= visible.size() ? visible[static_cast<size_t>(index - 1)]
                                                                              : nullptr;
        for (GUIComponentButton* button : visible)
            if (button->GetTextCopy().rfind(value, 0) == 0)
                return button;
        return nullptr;
    }

    ScreenManager mScreens;
    LoadMapScreen* mMaps = nullptr;
    DebugKeyScreen* mKeys = nullptr;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || (std::string(argv[1]) != "map" && std::string(argv[1]) != "keys") || argv[2][0] == '-')
        return Usage();
    const bool maps = std::string(argv[1]) == "map";
    const std::string content = argv[2];
    std::string saves;
    std::string actions;
    std::vector<std::string> options;
    std::vector<Step> steps;
    for (int i = 3; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--saves" && hasValue)
            saves = argv[++i];
        else if (argument == "--option" && hasValue)
            options.push_back(argv[++i]);
        else if (argument == "--actions" && hasValue)
            actions = argv[++i];
        else if ((argument == "--type" || argument == "--sort" || argument == "--page" || argument == "--press") &&
                 hasValue)
            steps.push_back({argument.substr(2), argv[++i]});
        else
            return Usage();
    }
    if (!FileSystem::IsDirectory(content))
    {
        std::fprintf(stderr, "PickerRun: no folder %s\n", content.c_str());
        return 2;
    }
    const std::string userFolder = UserFolders::EnsureDataFolder();
    const std::string temp = FileSystem::JoinPath(userFolder, "Temp");
    if (saves.empty())
        saves = FileSystem::JoinPath(userFolder, "DevSaves");
    if (userFolder.empty() || !FileSystem::CreateDirectories(temp) || !FileSystem::CreateDirectories(saves))
    {
        std::fprintf(stderr, "PickerRun: cannot make the per-user folders\n");
        return 2;
    }

    // The layouts (and texts) of CONTENT when it has them, else the build's.
    const bool ownGame = FileSystem::IsDirectory(FileSystem::JoinPath(content, "Game/GUI"));
    const std::string ownTexts = FileSystem::JoinPath(content, "Game/Text");
    SaveFolderTool tool(ownGame ? content : BuildContentFolder(), saves,
                        FileSystem::IsDirectory(ownTexts) ? ownTexts : std::string());
    FileSystem::SetResourceDirectory(kResourceMaps, FileSystem::JoinPath(content, "Maps"));
    FileSystem::SetResourceDirectory(kResourceTemp, temp);
    ConfigOptions::DevSavePath = saves;
    if (!SetToolOptions("PickerRun", options))
        return 2;
    if (!maps && !actions.empty() && !RegisterActions(actions))
        return 2;
    // Choices are printed, never carried out as loads.
    LoadMapScreen::sCallRecorder = [](const std::string& call) { std::printf("%s\n", call.c_str()); };
    World::Init();
    {
        Picker picker(maps);
        picker.Print();
        for (const Step& step : steps)
        {
            picker.Run(step);
            picker.Print();
        }
        picker.Settle();
    }
    World::Exit();
    LoadMapScreen::sCallRecorder = nullptr;
    std::fflush(stdout);
    return 0;
}
