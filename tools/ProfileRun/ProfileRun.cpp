// Runs the game's profile start-up and its gameplay screen on a save folder, headless, to show
// which profile and options a start reads and which pending requests each update carries out:
//   ProfileRun ROOT [--content DIR] [--option K=V]... STEP...
// ROOT is the save folder of the local and the developer device. The --option assignments are the
// command line (so they win over every settings file); the start-up's profile load then runs as
// the game's does (the last active profile, then DefaultProfileName when it names another) and
// prints "profile <name>". The application's gameplay screen and in-game UI are stacked over a
// headless world, the script host runs the content tree's scripts (default Content), and the steps
// run in order:
//   --activate NAME        the profile screen's choice: activates NAME (writing its files when it
//                          was not fully read), then "profile <name>"
//   --set OPTION=VALUE     sets the option
//   --save                 writes the current profile's settings at once, then
//                          "files <names in ROOT>" and, when the device kept backups of replaced
//                          files, "backups <their names>" (both sorted without regard to case)
//   --print OPTION         "option <name> <value>"
//   --restore NAME         asks for a checkpoint restore of NAME
//   --dev-load NAME        asks for a developer load of NAME
//   --load-map NAME        asks for a map start
//   --updates N            N screen-manager updates of 1/60 s, each printing
//                          "update <n> request <dev|restore|map ...|none>": the requests the
//                          gameplay screen carried out in that update, in order
// Every error queued with the screen manager prints as "error <code> <file>". Log lines and
// assertions go to standard error. Exit code 0, 2 for a wrong command line or an unknown option.
#include "../Common/SampleGame.h"
#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOption.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsApply.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/GUI/ScreenManager/SaveLoadError.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Thread.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace
{
using namespace vel;

constexpr int kExitUsage = 2;
constexpr float kUpdateSeconds = 1.0f / 60.0f;
constexpr size_t kBackupSuffixLength = 4;  // ".bak"

bool PrintAssertion(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    fprintf(stderr, "Assertion \"%s\"%s%s\n", expression ? expression : "", message && *message ? ": " : "",
            message ? message : "");
    return true;
}

int Usage()
{
    fprintf(stderr, "usage: ProfileRun ROOT [--content DIR] [--option K=V]... STEP... (see the tool's source)\n");
    return kExitUsage;
}

struct Step
{
    std::string mName;
    std::string mValue;
};

// A float option prints in its shortest form ("0.25"); every other one as its settings text.
std::string OptionText(const ConfigOption& option)
{
    if (option.mDefault.GetType() != TypeId::Float)
        return ConfigOptions::PlainText(option);
    char text[32];
    snprintf(text, sizeof(text), "%g", atof(ConfigOptions::PlainText(option).c_str()));
    return text;
}

class Tool
{
public:
    Tool(const std::string& root, const std::string& content) : mRoot(root)
    {
        MountSampleContent(content, root);
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, root);
        GameAssetManager::sPackagePath = kResourcePackages1080;
        PlatformService::Initialize();
        App* app = App::Instance();
        app->mHasFocus = true;
        mScreens = app->GetScreenManager();

        // The start-up's order: the local device, the profile load, then the developer device.
        mLocal.Init();
        sLocalSaveDevice = &mLocal;
        ProfileManager::LoadStartUpProfile();
        PrintProfile();
        mDev.Init();
        sDevSaveDevice = &mDev;

        // The boot's data load, which the demo maps' things are made from.
        GameDataManager::ReadGameData();
        app->CreateGameplayScreen();
        World::Instance()->Clear(true);
        ScriptManager::Reset();
    }

    ~Tool()
    {
        PlatformService::StopLoadingThreads();
        PrintNewErrors();
        // The App goes with its screens and the world before the scripts, as at the game's exit.
        VEL_DELETE(App::Instance());
        GameDataManager::Release();
        // The data load opened the animations' model files.
        Granny3D::Dispose();
        ScriptManager::Shutdown();
        sLocalSaveDevice = nullptr;
        sDevSaveDevice = nullptr;
        mLocal.Shutdown();
        mDev.Shutdown();
    }

    static void PrintProfile() { printf("profile %s\n", ProfileManager::sCurrentProfileName.c_str()); }

    void PrintNewErrors()
    {
        const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
        for (; mPrintedErrors < errors.size(); ++mPrintedErrors)
            printf("error %s %s\n", errors[mPrintedErrors].mCode.c_str(), errors[mPrintedErrors].mFileName.c_str());
        fflush(stdout);
    }

    // Like the profile screen: a profile that was not fully read is written at once.
    static void Activate(const std::string& name)
    {
        if (ProfileManager::ActivateProfile(name, false) != kSaveResultOk)
            ProfileManager::SaveProfileLocal(name, false, false);
        PrintProfile();
    }

    static bool Set(const std::string& assignment)
    {
        const size_t equals = assignment.find('=');
        if (equals != std::string::npos &&
            ConfigOptions::SetFromString(assignment.substr(0, equals), assignment.substr(equals + 1)))
            return true;
        fprintf(stderr, "unknown option %s\n", assignment.c_str());
        return false;
    }

    void Save() const
    {
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, false, false);
        std::vector<FileSystem::DirectoryEntry> entries;
        FileSystem::ListDirectory(mRoot, entries);
        std::vector<std::string> names;
        for (const FileSystem::DirectoryEntry& entry : entries)
            names.push_back(entry.mName);
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        std::string files = "files";
        std::string backups = "backups";
        for (const std::string& name : names)
        {
            const bool backup = name.size() > kBackupSuffixLength &&
                                name.compare(name.size() - kBackupSuffixLength, kBackupSuffixLength, ".bak") == 0;
            (backup ? backups : files) += " " + name;
        }
        printf("%s\n", files.c_str());
        if (backups.size() > strlen("backups"))
            printf("%s\n", backups.c_str());
    }

    static bool Print(const std::string& name)
    {
        const ConfigOption* option = ConfigOptions::FindOption(name);
        if (option == nullptr)
        {
            fprintf(stderr, "unknown option %s\n", name.c_str());
            return false;
        }
        printf("option %s %s\n", name.c_str(), OptionText(*option).c_str());
        return true;
    }

    // Each update's requests are read off the pending names it consumed.
    void Updates(int count)
    {
        for (int n = 1; n <= count; ++n)
        {
            const bool dev = !ScriptManager::sDevLoadName.empty();
            const bool restore = !ScriptManager::sRestoreName.empty();
            const bool map = !ScriptManager::sLoadMapName.empty();
            mScreens->Update(kUpdateSeconds);
            // A map load the update began runs its work on the loaders; it ends before the next.
            LoadTaskScheduler.WaitIdle();
            std::string requests;
            if (dev && ScriptManager::sDevLoadName.empty())
                requests += " dev";
            if (restore && ScriptManager::sRestoreName.empty())
                requests += " restore";
            if (map && ScriptManager::sLoadMapName.empty())
                requests += " map";
            printf("update %d request%s\n", n, requests.empty() ? " none" : requests.c_str());
            PrintNewErrors();
        }
    }

    bool Run(const Step& step)
    {
        bool good = true;
        if (step.mName == "--activate")
            Activate(step.mValue);
        else if (step.mName == "--set")
            good = Set(step.mValue);
        else if (step.mName == "--save")
            Save();
        else if (step.mName == "--print")
            good = Print(step.mValue);
        else if (step.mName == "--restore")
            GameplayScreen::RequestRestore(step.mValue);
        else if (step.mName == "--dev-load")
            ScriptManager::StartDevLoad(step.mValue);
        else if (step.mName == "--load-map")
            ScriptManager::sLoadMapName = step.mValue;
        else if (step.mName == "--updates")
            Updates(atoi(step.mValue.c_str()));
        fflush(stdout);
        PrintNewErrors();
        return good;
    }

private:
    std::string mRoot;
    ScreenManager* mScreens = nullptr;
    PCSaveDevice mLocal;
    PCSaveDevice mDev;
    size_t mPrintedErrors = 0;
};

bool TakesValue(const std::string& name)
{
    for (const char* one : {"--activate", "--set", "--print", "--restore", "--dev-load", "--load-map", "--updates"})
        if (name == one)
            return true;
    return false;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string root = argv[1];
    std::string content = "Content";
    std::vector<std::string> options;
    std::vector<Step> steps;
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--content" && hasValue)
            content = argv[++i];
        else if (argument == "--option" && hasValue && strchr(argv[i + 1], '=') != nullptr)
            options.push_back(std::string("-") + argv[++i]);
        else if (argument == "--save")
            steps.push_back({argument, ""});
        else if (TakesValue(argument) && hasValue)
            steps.push_back({argument, argv[++i]});
        else
            return Usage();
    }
    SetAssertHandler(&PrintAssertion);
    Log::SetConsoleLevels(kLogWarning | kLogError);
    for (const std::string& option : options)
    {
        const size_t equals = option.find('=');
        if (ConfigOptions::FindOption(option.substr(1, equals - 1)) == nullptr)
        {
            fprintf(stderr, "unknown option %s\n", option.c_str() + 1);
            return kExitUsage;
        }
    }
    // The command line as start-up keeps it: every profile load applies it again.
    std::vector<const char*> arguments;
    for (const std::string& option : options)
        arguments.push_back(option.c_str());
    ConfigOptions::sCommandLineArguments = arguments;
    ConfigOptions::RestoreAllDefaults();
    ConfigOptions::ApplyCommandLine();

    int exitCode = 0;
    {
        Tool tool(root, content);
        for (const Step& step : steps)
            if (!tool.Run(step))
                exitCode = kExitUsage;
    }
    ConfigOptions::sCommandLineArguments.clear();
    return exitCode;
}
