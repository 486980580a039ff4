// Runs the application's screen manager headless over the error queue and the dialogs and prints
// what they do:
//
//   DialogProbe --script FILE [--content DIR]
//
// The content folder (default: the Content beside the program) gives the dialogs' layouts and
// texts. A gameplay test screen lies at the bottom of the stack, the world runs, errors are on, and
// a recording save device answers the dialogs (with a backup when a report asks for one). Script
// lines, one command each ('#' and empty lines are skipped):
//   report CODE [message M] [container C] [dir D] [file F] [device backup|none] [thread]
//                              queues an error (from a worker thread with "thread")
//   press confirm|cancel|alternate
//                              presses that button of the top dialog during the next update's
//                              walk, where the game's input presses it
//   push exit-confirm KEY [countdown MS] [cancel-bound] [select-cancel]
//   push three-way PROMPT [focus-cancel]   (PROMPT is one word)
//   push message KEY [resume]
//   option KEY VALUE           world run|stop
//   launch on|off              a launch test screen stacked with errors off, or taken off with
//                              errors back on, as the launch screen's exit does
//   reset                      the application's reset
//   step [N]                   N updates (default 1) of 1/60 s
// It prints "update <n>" per update and, as they happen, "dialog <class> key <key> layout <file>"
// for each dialog stacked, "call device <operation> <container> <dir> <file>", "world running
// <0|1>" when the world's running flag changes, "countdown <text>" when a countdown text changes,
// "cancel actions" and "confirm actions" when callbacks the probe bound run, "closed <class>" when
// a dialog has left, "chain ended" when the error chain ends, reports as "ASSERT <message>" and
// error-level log lines as "log <text>". Bad arguments or a script that cannot be read exit with
// status 2, a renderer that does not start with status 1.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessScreens.h"
#include "../Common/MenuAudio.h"
#include "../Common/RecordingSaveDevice.h"
#include "../Common/TextContent.h"
#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kGameplayType = 0x101;
constexpr uint32_t kLaunchType = 0x2003;

ScreenToolLog sLog;
std::mutex sLogLock;

void Add(const std::string& line)
{
    std::lock_guard<std::mutex> lock(sLogLock);
    sLog.Add(line);
}

bool PrintReport(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    Add(std::string("ASSERT ") + (AssertLineText(expression, message)));
    return true;
}

void PrintErrorLine(void*, uint32_t level, const char* line, size_t length)
{
    if (level != kLogError)
        return;
    while (length > 0 && line[length - 1] == '\n')
        --length;
    Add("log " + std::string(line, length));
}

// The gameplay test screen, visited last by every update walk: the presses the script asked for
// happen here, inside the walk, as the game's input presses buttons.
class DriverScreen : public GameScreen
{
public:
    explicit DriverScreen(std::function<void()> onUpdate) : GameScreen(kGameplayType), mOnUpdate(std::move(onUpdate)) {}
    const char* GetName() const override { return "GameplayTestScreen"; }
    void Update(float dt, PlayerManager* players) override
    {
        GameScreen::Update(dt, players);
        mOnUpdate();
    }

private:
    std::function<void()> mOnUpdate;
};

class LaunchTestScreen : public GameScreen
{
public:
    LaunchTestScreen() : GameScreen(kLaunchType) {}
    const char* GetName() const override { return "LaunchTestScreen"; }
};

class DialogProbeRun
{
public:
    explicit DialogProbeRun(HeadlessScreens& screens) : mScreens(screens)
    {
        ScreenManager& manager = Manager();
        manager.PushScreen(VEL_NEW(DriverScreen, [this] { RunPendingPress(); }));
        // The in-game UI the application's reset keeps.
        manager.PushScreen(VEL_NEW(InGameUI, &manager));
        manager.mErrorsEnabled = true;
        World::Instance()->mIsRunning = true;
        mWorldRunning = true;
    }

    // False for a line that is not a command.
    bool Run(const std::string& line)
    {
        std::istringstream words(line);
        std::string command;
        words >> command;
        bool known = true;
        if (command == "report")
            known = Report(words);
        else if (command == "press")
        {
            words >> mPendingPress;
            known = mPendingPress == "confirm" || mPendingPress == "cancel" || mPendingPress == "alternate";
        }
        else if (command == "push")
            known = Push(words);
        else if (command == "option")
        {
            std::string key;
            std::string value;
            words >> key >> value;
            known = ConfigOptions::SetFromString(key, value);
        }
        else if (command == "world")
        {
            std::string what;
            words >> what;
            if (what == "run")
                World::Instance()->Start();
            else if (what == "stop")
                World::Instance()->Stop();
            else
                known = false;
        }
        else if (command == "launch")
            known = Launch(words);
        else if (command == "reset")
            mScreens.GetApp().Reset(false);
        else if (command == "step")
        {
            int count = 1;
            if (!(words >> count))
                count = 1;
            for (int i = 0; i < count; ++i)
            {
                Add("update " + std::to_string(++mUpdates));
                Manager().Update(kStep);
                Observe();
            }
        }
        else
            known = false;
        Observe();
        return known;
    }

private:
    ScreenManager& Manager() { return mScreens.GetScreens(); }

    bool Report(std::istringstream& words)
    {
        SaveLoadError error;
        words >> error.mCode;
        bool fromThread = false;
        for (std::string word; words >> word;)
        {
            if (word == "message")
                words >> error.mMessage;
            else if (word == "container")
                words >> error.mContainer;
            else if (word == "dir")
                words >> error.mDirectory;
            else if (word == "file")
                words >> error.mFileName;
            else if (word == "device")
            {
                std::string kind;
                words >> kind;
                mDevice.mHasBackup = kind == "backup";
                error.mDevice = &mDevice;
            }
            else if (word == "thread")
                fromThread = true;
            else
                return false;
        }
        if (fromThread)
        {
            std::thread worker([this, error] { Manager().ReportError(error); });
            worker.join();
        }
        else
        {
            Manager().ReportError(error);
        }
        return true;
    }

    bool Push(std::istringstream& words)
    {
        std::string kind;
        std::string text;
        words >> kind >> text;
        std::vector<std::string> flags;
        for (std::string word; words >> word;)
            flags.push_back(word);
        auto has = [&flags](const char* flag) { return std::find(flags.begin(), flags.end(), flag) != flags.end(); };
        if (kind == "exit-confirm")
        {
            auto* dialog = VEL_NEW(ExitConfirmDialog, &Manager(), "", 1.0f, has("select-cancel"));
            dialog->SetMessage(text);
            for (size_t i = 0; i + 1 < flags.size(); ++i)
                if (flags[i] == "countdown")
                    dialog->mRevertCountdown = TimeSpan(std::stoll(flags[i + 1]));
            if (has("cancel-bound"))
                dialog->mCancelButton->mPressedCallbacks.push_back([] { Add("cancel actions"); });
            dialog->mConfirmButton->mPressedCallbacks.push_back([dialog] {
                Add("confirm actions");
                dialog->ExitScreen();
            });
            Manager().PushScreen(dialog);
            return true;
        }
        if (kind == "three-way")
        {
            auto* dialog = VEL_NEW(ThreeWayDialog, &Manager(), text, has("focus-cancel"), ThreeWayDialog::kLayout);
            dialog->mConfirmButton->mPressedCallbacks.push_back([dialog] {
                Add("confirm actions");
                dialog->ExitScreen();
            });
            dialog->mConfirmAlternateButton->mPressedCallbacks.push_back([dialog] {
                Add("alternate actions");
                dialog->ExitScreen();
            });
            dialog->mCancelButton->mPressedCallbacks.push_back([dialog] {
                Add("cancel actions");
                dialog->ExitScreen();
            });
            Manager().PushScreen(dialog);
            return true;
        }
        if (kind == "message")
        {
            Manager().PushScreen(
                VEL_NEW(MessageDialog, Manager(), text, 1.0f, has("resume"), MessageDialog::kDefaultLayout, false));
            return true;
        }
        return false;
    }

    bool Launch(std::istringstream& words)
    {
        std::string what;
        words >> what;
        ScreenManager& manager = Manager();
        if (what == "on")
        {
            mLaunch = VEL_NEW(LaunchTestScreen);
            manager.PushScreen(mLaunch);
            manager.mErrorsEnabled = false;
            return true;
        }
        if (what == "off" && mLaunch != nullptr)
        {
            mLaunch->ExitScreen();
            mLaunch = nullptr;
            manager.mErrorsEnabled = true;
            return true;
        }
        return false;
    }

    MenuScreen* TopDialog()
    {
        ScreenManager& manager = Manager();
        for (size_t i = manager.GetScreenCount(); i > 0; --i)
        {
            GameScreen* screen = manager.GetScreenAt(i - 1);
            if (screen->IsExiting() || screen->mMarkedForRemoval)
                continue;
            if (auto* menu = dynamic_cast<MenuScreen*>(screen))
                return menu;
        }
        return nullptr;
    }

    void RunPendingPress()
    {
        if (mPendingPress.empty())
            return;
        const std::string which = std::move(mPendingPress);
        mPendingPress.clear();
        MenuScreen* dialog = TopDialog();
        if (dialog == nullptr)
            return;
        GUIComponentButton* button = which == "confirm"  ? dialog->mConfirmButton
                                     : which == "cancel" ? dialog->mCancelButton
                                                         : nullptr;
        if (auto* threeWay = dynamic_cast<ThreeWayDialog*>(dialog); threeWay != nullptr && which == "alternate")
            button = threeWay->mConfirmAlternateButton;
        if (button != nullptr)
            button->Press(button->GetPosition());
        Observe();
    }

    // Prints what changed since the last look.
    void Observe()
    {
        const bool running = World::Instance()->mIsRunning;
        if (running != mWorldRunning)
        {
            mWorldRunning = running;
            Add(std::string("world running ") + (running ? "1" : "0"));
        }
        ScreenManager& manager = Manager();
        if (mChainOpen && !manager.mErrorDialogOpen)
            Add("chain ended");
        mChainOpen = manager.mErrorDialogOpen;

        std::set<GameScreen*> present;
        for (size_t i = 0; i < manager.GetScreenCount(); ++i)
        {
            GameScreen* screen = manager.GetScreenAt(i);
            present.insert(screen);
            if (mSeen.insert(screen).second)
                Announce(screen);
            if (auto* question = dynamic_cast<ExitConfirmDialog*>(screen))
            {
                const std::string text = question->mCancelCountdownText->GetText();
                std::string& last = mCountdowns[screen];
                if (!question->mCancelCountdownText->mIsHidden && text != last)
                    Add("countdown " + text);
                last = text;
            }
        }
        // A question that left has closed (a message dialog says so from its closing callbacks).
        // What left is forgotten, so that a new screen at a reused address is seen again.
        for (auto it = mSeen.begin(); it != mSeen.end();)
        {
            if (present.count(*it) == 0)
            {
                mCountdowns.erase(*it);
                if (auto name = mQuestions.find(*it); name != mQuestions.end())
                {
                    Add("closed " + name->second);
                    mQuestions.erase(name);
                }
                it = mSeen.erase(it);
            }
            else
            {
                ++it;
            }
        }
    }

    void Announce(GameScreen* screen)
    {
        if (auto* message = dynamic_cast<MessageDialog*>(screen))
        {
            Add("dialog MessageDialog key " + message->GetTextKey() + " layout " + message->GetFilePath());
            // Appended last: it runs after the dialog started the world and ran its own callbacks.
            message->mOnClosedCallbacks.push_back([this] {
                Observe();
                Add("closed MessageDialog");
            });
        }
        else if (auto* question = dynamic_cast<ExitConfirmDialog*>(screen))
        {
            Add("dialog ExitConfirmDialog key " + question->GetTextKey() + " layout " + question->GetFilePath());
            mQuestions[screen] = "ExitConfirmDialog";
        }
        else if (auto* threeWay = dynamic_cast<ThreeWayDialog*>(screen))
        {
            Add("dialog ThreeWayDialog key " + threeWay->mPromptText->GetText() + " layout " + threeWay->GetFilePath());
            mQuestions[screen] = "ThreeWayDialog";
        }
    }

    HeadlessScreens& mScreens;
    RecordingSaveDevice mDevice{[](const std::string& call) { Add("call device " + call); }};
    LaunchTestScreen* mLaunch = nullptr;
    std::string mPendingPress;
    std::set<GameScreen*> mSeen;
    std::map<GameScreen*, std::string> mQuestions;
    std::map<GameScreen*, std::string> mCountdowns;
    bool mWorldRunning = false;
    bool mChainOpen = false;
    int mUpdates = 0;
};

int Usage()
{
    fprintf(stderr, "usage: DialogProbe --script FILE [--content DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string scriptPath;
    std::string content = (std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content").string();
    for (int i = 1; i < argc; ++i)
    {
        if (strcmp(argv[i], "--script") == 0 && i + 1 < argc)
            scriptPath = argv[++i];
        else if (strcmp(argv[i], "--content") == 0 && i + 1 < argc)
            content = argv[++i];
        else
            return Usage();
    }
    std::ifstream script(scriptPath);
    if (scriptPath.empty() || !script)
        return Usage();
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);)
        lines.push_back(line);

    const std::filesystem::path saveRoot =
        std::filesystem::temp_directory_path() / ("DialogProbe-" + std::to_string(getpid()));
    std::filesystem::create_directories(saveRoot);
    SetAssertHandler(PrintReport);
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(PrintErrorLine, nullptr);
    int status = 0;
    {
        HeadlessScreens screens;
        if (!screens.Start(640, 360))
        {
            fprintf(stderr, "the renderer did not start\n");
            Log::RemoveSink(sink);
            return 1;
        }
        SetTextContentFolders(content);
        // The reset restarts the scripts and reloads the profile from a save folder of the run's own.
        FileSystem::SetResourceDirectory(kResourceScripts, FileSystem::JoinPath(content, "Scripts"));
        FileSystem::SetResourceDirectory(kResourceSaveRoot, saveRoot.string());
        Language::SetLanguage("en");
        GameDataManager::ReadTextData();
        // The dialogs' panel and the menus' sounds, as the game has them after its launch.
        FileSystem::SetResourceDirectory(kResourcePackages1080, FileSystem::JoinPath(content, "Packages/1080p"));
        GameAssetManager* assets = GameAssetManager::sInstance;
        GameAssetManager::Initialize(assets, kResourcePackages1080);
        assets->LoadPackage(HashGuid("GUI"), static_cast<int32_t>(PackageGroup::Base));
        const bool audio = FileSystem::IsDirectory(FileSystem::JoinPath(content, "Audio/Desktop"));
        if (audio)
            StartMenuAudio(content);
        LoadTaskScheduler.Initialize(1, ~0ull, "LoadTaskScheduler", false, 0.5f);
        {
            DialogProbeRun run(screens);
            for (size_t i = 0; i < lines.size(); ++i)
            {
                const std::string& line = lines[i];
                if (line.empty() || line[0] == '#')
                    continue;
                if (!run.Run(line))
                {
                    fprintf(stderr, "line %zu: cannot run \"%s\"\n", i + 1, line.c_str());
                    status = 2;
                    break;
                }
                std::lock_guard<std::mutex> lock(sLogLock);
                sLog.Flush();
            }
        }
        LoadTaskScheduler.WaitIdle();
        LoadTaskScheduler.Shutdown();
        if (audio)
            StopMenuAudio();
        std::lock_guard<std::mutex> lock(sLogLock);
        sLog.Flush();
    }
    Log::RemoveSink(sink);
    std::error_code ignored;
    std::filesystem::remove_all(saveRoot, ignored);
    return status;
}
