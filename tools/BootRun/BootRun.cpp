// BootRun CONTENT [--option K=V]... [--steps N] [--until main-menu|world-start|load-finished]
//         [--close-announcement] [--play] [--change-map NAME]
//
// Starts the game headless on the content folder as the game program does (the platform service,
// App::OnStart and App::Initialize, with the launch screen's boot as it is) and updates it at a fixed
// step of 1/60 s without sleeping, up to N steps (default 100,000) or until the --until event.
// Prints, as they happen:
//   state <State>                the launch screen's state changes
//   progress <fill>              the launch screen's shown fill, when it changes at %.3f
//   screen push <name> / screen pop <name>    the screen stack's changes, by screen name
//   world start <map>            the world starts running a map
//   error <code> <file>          every error queued with the screen manager
//   load screen jobs <n>         a load screen took its tasks
//   load finished <calls>        a load screen left, with the calls of its exit callback so far
//   ASSERT <message>             every reported assertion
// --close-announcement closes the boot announcement 60 steps after it opened, as Space does;
// --play begins the DirectLoad map 60 steps after the main menu opened, as its Play does;
// --change-map NAME begins NAME 60 steps after a world started.
// Exit status 0 when the run ended (the --until event, or N steps), 2 for bad arguments, 1 when the
// renderer did not start.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/SampleGame.h"
#include "../Common/ToolArguments.h"
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"
#include "Code/Platform/PlatformService.h"
#include "Code/World/World.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
constexpr float kBootRunStep = 1.0f / 60.0f;
constexpr int32_t kActionDelay = 60;
constexpr uint32_t kBootRunWidth = 320;
constexpr uint32_t kBootRunHeight = 180;

struct BootRunOptions
{
    std::string mContent;
    std::vector<std::pair<std::string, std::string>> mOptions;
    int64_t mSteps = 100000;
    std::string mUntil;
    bool mCloseAnnouncement = false;
    bool mPlay = false;
    std::string mChangeMap;
};

int Usage()
{
    fprintf(stderr, "usage: BootRun CONTENT [--option K=V]... [--steps N] [--until main-menu|world-start|"
                    "load-finished] [--close-announcement] [--play] [--change-map NAME]\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, BootRunOptions& options)
{
    if (argc < 2 || argv[1][0] == '-')
        return false;
    options.mContent = argv[1];
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--option" && hasValue)
        {
            if (!ParseOptionArgument(argv[++i], options.mOptions))
                return false;
        }
        else if (argument == "--steps" && hasValue)
        {
            char* end = nullptr;
            options.mSteps = std::strtoll(argv[++i], &end, 10);
            if (end == nullptr || *end != '\0' || options.mSteps < 1)
                return false;
        }
        else if (argument == "--until" && hasValue)
        {
            options.mUntil = argv[++i];
            if (options.mUntil != "main-menu" && options.mUntil != "world-start" && options.mUntil != "load-finished")
                return false;
        }
        else if (argument == "--change-map" && hasValue)
            options.mChangeMap = argv[++i];
        else if (argument == "--close-announcement")
            options.mCloseAnnouncement = true;
        else if (argument == "--play")
            options.mPlay = true;
        else
            return false;
    }
    return true;
}

const char* StateName(LaunchScreen::State state)
{
    constexpr const char* kNames[] = {"Intro", "BootLoad", "FirstLoad", "SaveLoad", "Outro", "Exiting"};
    const auto index = static_cast<size_t>(state);
    return index < std::size(kNames) ? kNames[index] : "Unknown";
}

// Watches the running game between steps and prints what changed.
class BootWatcher
{
public:
    BootWatcher(App& app, const BootRunOptions& options) : mApp(app), mOptions(options) {}

    // One look after a step; true when the --until event happened.
    bool Look()
    {
        ++mStep;
        ScreenManager* screens = mApp.GetScreenManager();
        const std::vector<GameScreen*> stack = screens->GetScreens();
        bool untilReached = false;
        ReportStack(stack, untilReached);
        for (GameScreen* screen : stack)
        {
            if (screen->GetType() == LaunchScreen::kType)
                ReportLaunch(*static_cast<LaunchScreen*>(screen));
            else if (screen->GetType() == LoadScreen::kType)
                WatchLoadScreen(*static_cast<LoadScreen*>(screen));
        }
        ReportErrors(*screens);
        if (mLoadFinished && mOptions.mUntil == "load-finished")
            untilReached = true;
        mLoadFinished = false;
        World* world = World::Instance();
        const bool running = world != nullptr && world->mFrameCount >= 1 && ScriptManager::sLoadInProgress == 0;
        const std::string map = running ? world->mMap.GetName() : std::string();
        if (running && (!mWorldRunning || map != mWorldMap))
        {
            printf("world start %s\n", map.c_str());
            mWorldStartStep = mStep;
            if (mOptions.mUntil == "world-start")
                untilReached = true;
        }
        mWorldRunning = running;
        mWorldMap = map;
        RunScriptedInput(*screens, world);
        fflush(stdout);
        return untilReached;
    }

private:
    void ReportStack(const std::vector<GameScreen*>& stack, bool& untilReached)
    {
        std::vector<std::string> now;
        for (const GameScreen* screen : stack)
            now.emplace_back(screen->GetName());
        std::vector<std::string> left = mNames;
        for (const std::string& name : now)
        {
            const auto found = std::find(left.begin(), left.end(), name);
            if (found != left.end())
                left.erase(found);
        }
        for (const std::string& name : left)
            printf("screen pop %s\n", name.c_str());
        std::vector<std::string> before = mNames;
        for (const std::string& name : now)
        {
            const auto found = std::find(before.begin(), before.end(), name);
            if (found != before.end())
            {
                before.erase(found);
                continue;
            }
            printf("screen push %s\n", name.c_str());
            if (name == "MainMenuScreen")
            {
                mMainMenuStep = mStep;
                if (mOptions.mUntil == "main-menu")
                    untilReached = true;
            }
            else if (name == "AnnouncementScreen")
            {
                mAnnouncementStep = mStep;
            }
        }
        mNames = std::move(now);
    }

    void ReportLaunch(const LaunchScreen& screen)
    {
        if (!mLaunchSeen || screen.GetLaunchState() != mLaunchState)
            printf("state %s\n", StateName(screen.GetLaunchState()));
        mLaunchSeen = true;
        mLaunchState = screen.GetLaunchState();
        char fill[32];
        snprintf(fill, sizeof(fill), "%.3f", screen.GetDisplayedProgress());
        if (mProgress != fill)
            printf("progress %s\n", fill);
        mProgress = fill;
    }

    // A new load screen's callback is wrapped so that its calls are counted.
    void WatchLoadScreen(LoadScreen& screen)
    {
        if (mWatchedLoadScreens.count(&screen) != 0)
            return;
        mWatchedLoadScreens.insert(&screen);
        printf("load screen jobs %d\n", screen.GetTaskCount());
        std::function<void()> finished = std::move(screen.mOnFinished);
        auto calls = mFinishedCalls;
        bool* loadFinished = &mLoadFinished;
        screen.mOnFinished = [finished, calls, loadFinished] {
            ++*calls;
            printf("load finished %d\n", *calls);
            *loadFinished = true;
            if (finished)
                finished();
        };
    }

    void ReportErrors(ScreenManager& screens)
    {
        for (const SaveLoadError& error : screens.GetQueuedErrors())
        {
            const std::string line = error.mCode + " " + error.mFileName;
            if (mErrors.insert(line).second)
                printf("error %s\n", line.c_str());
        }
    }

    void RunScriptedInput(ScreenManager& screens, World* world)
    {
        if (mOptions.mCloseAnnouncement && mAnnouncementStep > 0 && mStep == mAnnouncementStep + kActionDelay)
        {
            // The announcement closes on Space once its close delay has passed; the run has no window
            // to type into, so the screen is asked to leave as the key would make it.
            if (GameScreen* announcement = screens.FindScreenByName("AnnouncementScreen"))
                announcement->ExitScreen();
        }
        if (mOptions.mPlay && mMainMenuStep > 0 && mStep == mMainMenuStep + kActionDelay && world != nullptr)
        {
            for (GameScreen* screen : screens.GetScreens())
            {
                if (std::string(screen->GetName()) == "MainMenuScreen")
                    screen->ExitScreen();
            }
            Begin(*world, ConfigOptions::DirectLoad);
        }
        if (!mOptions.mChangeMap.empty() && mWorldStartStep > 0 && mStep == mWorldStartStep + kActionDelay &&
            world != nullptr && !mMapChanged)
        {
            mMapChanged = true;
            Begin(*world, mOptions.mChangeMap);
        }
    }

    static void Begin(World& world, const std::string& map)
    {
        world.mNextMapName = map;
        world.mBeginRequest = BeginRequest::LoadMap;
        world.mClearOnBegin = true;
    }

    App& mApp;
    const BootRunOptions& mOptions;
    int64_t mStep = 0;
    std::vector<std::string> mNames;
    bool mLaunchSeen = false;
    LaunchScreen::State mLaunchState = LaunchScreen::State::Intro;
    std::string mProgress;
    std::set<const LoadScreen*> mWatchedLoadScreens;
    std::shared_ptr<int> mFinishedCalls = std::make_shared<int>(0);
    bool mLoadFinished = false;
    std::set<std::string> mErrors;
    bool mWorldRunning = false;
    std::string mWorldMap;
    int64_t mWorldStartStep = 0;
    int64_t mMainMenuStep = 0;
    int64_t mAnnouncementStep = 0;
    bool mMapChanged = false;
};

int RunBoot(const BootRunOptions& options)
{
    const std::filesystem::path documents = MakeSampleDocuments("BootRun");
    MountSampleContent(options.mContent, documents.string());
    if (!ApplySampleOptions(options.mOptions))
    {
        std::filesystem::remove_all(documents);
        return 2;
    }
    ConfigOptions::X = kBootRunWidth;
    ConfigOptions::Y = kBootRunHeight;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;
    ConfigOptions::RequireFocusToUpdate = false;
    int status = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("BootRun", kBootRunWidth, kBootRunHeight))
        {
            fprintf(stderr, "the renderer did not start\n");
            std::filesystem::remove_all(documents);
            return 1;
        }
        initInputSystemSDL(renderer.GetSdlWindow());
        PlatformService::Initialize();
        GameAssetManager::sPackagePath = kResourcePackages1080;
        App* app = App::Instance();
        app->OnStart();
        RenderCommands::CreateSyncObjects();
        app->Initialize();
        app->mHasFocus = true;
        // The start-up's own options may have been read back from the settings; the run's hold.
        for (const auto& [name, value] : options.mOptions)
            ConfigOptions::SetFromString(name, value);
        BootWatcher watcher(*app, options);
        for (int64_t step = 0; step < options.mSteps; ++step)
        {
            app->Update(kBootRunStep);
            if (watcher.Look())
                break;
        }
        fflush(stdout);
        VEL_DELETE(app);
        cleanExitInputSystem();
    }
    std::filesystem::remove_all(documents);
    return status;
}

}  // namespace
}  // namespace vel

int main(int argc, char** argv)
{
    vel::BootRunOptions options;
    if (!vel::ParseArguments(argc, argv, options))
        return vel::Usage();
    vel::SetAssertHandler(vel::PrintAssertLine);
    return vel::RunBoot(options);
}
