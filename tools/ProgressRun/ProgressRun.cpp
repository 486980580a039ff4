// Runs the progress manager on a save folder with the game's script host, to save, inspect,
// restore and damage saves from the command line.
//   ProgressRun ROOT [--content DIR] [--profile NAME] [--map NAME] [--script FILE.lua]...
//               [--option K=V]... STEP...
// ROOT is the save folder of the local and the developer device; the active profile is NAME
// (default Profile1); the script host runs the content tree's scripts (default Content) beside a
// headless world whose current map is --map (default Courtyard01); the --script files run next,
// then the steps in order, each printing one line:
//   --lua CODE           runs the chunk; its print goes to standard output
//   --save PATH          "save PATH result R"
//   --next-map NAME      the next map of later saves
//   --wait               waits until the save worker is idle
//   --sleep MS           waits MS milliseconds (saves closer together than the minimum interval
//                        are skipped)
//   --info FILE          "info FILE result R exists E corrupt C unsupported U debug D runs N shrine S
//                        meta M easy Y tags <t1,t2,...|-> location <text>"
//   --restore FILE       "restore FILE result R", and "begin <map> mode <1|2> debug <0|1>" when it
//                        restored
//   --prescript          "prescript <true|false>", as the map loading's pre-script step runs it
//   --marker NAME FLAG   writes NAME.v.sav holding FLAG: "marker NAME result R"
//   --checkpoint NAME    "checkpoint NAME result R"
//   --preferred NAME     "preferred NAME <file|->" over the local device's "*.sav" files
//   --limit-bytes L      lowers the process's file-size limit, so device writes fail part-way
//   --hammer PATH        saves PATH again and again, 300 ms apart, GameState.CompletedRunsCache
//                        alternating 5 and 6, printing "saving <n>" as each save starts and
//                        "saved <n> runs <r>" after each finished write, until killed
// Every error queued with the screen manager prints as "error <code> <file>". Log lines and
// assertions go to standard error. Exit code 0, or 2 for a wrong command line.
#include "Code/App.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Thread.h"

#include <lauxlib.h>
#include <lua.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace
{
using namespace vel;

constexpr int kExitUsage = 2;
constexpr uint32_t kHammerPauseMs = 300;

bool PrintAssertion(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    fprintf(stderr, "Assertion \"%s\"%s%s\n", expression ? expression : "", message && *message ? ": " : "",
            message ? message : "");
    return true;
}

// The scripts' print, to standard output with tabs between the values.
int PrintToStdout(lua_State* state)
{
    const int count = lua_gettop(state);
    for (int i = 1; i <= count; ++i)
    {
        size_t length = 0;
        const char* text = luaL_tolstring(state, i, &length);
        if (i > 1)
            fputc('\t', stdout);
        fwrite(text, 1, length, stdout);
        lua_pop(state, 1);
    }
    fputc('\n', stdout);
    fflush(stdout);
    return 0;
}

int Usage()
{
    fprintf(stderr, "usage: ProgressRun ROOT [--content DIR] [--profile NAME] [--map NAME] [--script FILE.lua]... "
                    "[--option K=V]... STEP... (see the tool's source)\n");
    return kExitUsage;
}

struct Step
{
    std::string mName;
    std::vector<std::string> mValues;
};

class Tool
{
public:
    Tool(const std::string& root, const std::string& content, const std::string& profile, const std::string& map)
    {
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, root);
        FileSystem::SetResourceDirectory(kResourceScreenshots, FileSystem::JoinPath(root, "Screenshots"));
        FileSystem::SetResourceDirectory(kResourceContent, content);
        FileSystem::SetResourceDirectory(kResourceScripts, FileSystem::JoinPath(content, "Scripts"));
        GameAssetManager::sPackagePath = kResourcePackages1080;
        PlatformService::Initialize();
        mScreens = App::Instance()->GetScreenManager();
        mLocal.Init();
        mDev.Init();
        sLocalSaveDevice = &mLocal;
        sDevSaveDevice = &mDev;
        ProfileManager::sCurrentProfileName = profile;

        World::Init();
        World::Instance()->Init(EntityManager::GetManager(ManagerId::World));
        World::Instance()->Clear(true);
        MapData* data = VEL_NEW(MapData);
        data->mName = map;
        World::Instance()->mMap.Load(data);
        ScriptManager::Reset();
        lua_State* state = ScriptManager::LuaInterface.GetState();
        lua_pushcfunction(state, &PrintToStdout);
        lua_setglobal(state, "print");
    }

    ~Tool()
    {
        PlatformService::StopLoadingThreads();
        PrintNewErrors();
        // The world goes before the scripts, as at the game's exit.
        World::Exit();
        ScriptManager::Shutdown();
        sLocalSaveDevice = nullptr;
        sDevSaveDevice = nullptr;
        mLocal.Shutdown();
        mDev.Shutdown();
    }

    bool RunScriptFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
        {
            fprintf(stderr, "cannot read %s\n", path.c_str());
            return false;
        }
        std::stringstream text;
        text << in.rdbuf();
        return ScriptManager::LuaInterface.RunString(text.str().c_str(), path.c_str()) == 0;
    }

    void PrintNewErrors()
    {
        const std::vector<SaveLoadError> errors = mScreens->GetQueuedErrors();
        for (; mPrintedErrors < errors.size(); ++mPrintedErrors)
            printf("error %s %s\n", errors[mPrintedErrors].mCode.c_str(), errors[mPrintedErrors].mFileName.c_str());
        fflush(stdout);
    }

    void Info(const std::string& file)
    {
        SaveInfo info;
        DateTime time;
        const uint8_t result =
            ProgressManager::GetSaveInfo(ProfileManager::sCurrentProfileName, file, &mLocal, info, time);
        std::string tags;
        for (const std::string& tag : info.mTags)
            tags += (tags.empty() ? "" : ",") + tag;
        printf("info %s result %u exists %u corrupt %u unsupported %u debug %u runs %d shrine %d meta %d easy %u tags "
               "%s location %s\n",
               file.c_str(), result, info.mExists, info.mCorrupt, info.mUnsupported, info.mDebugToolsUsed,
               info.mCompletedRuns, info.mSpentShrinePoints, info.mMaxMetaUpgradeCost, info.mEasyMode,
               tags.empty() ? "-" : tags.c_str(), info.mLocation.c_str());
    }

    void Restore(const std::string& file)
    {
        IPlatformSaveDevice* device =
            ProgressManager::sRestoreDevice != nullptr ? ProgressManager::sRestoreDevice : sLocalSaveDevice;
        std::unique_ptr<BinaryLoadData> loadData;
        const uint8_t result =
            ProgressManager::LoadVerified(ProfileManager::sCurrentProfileName, file, loadData, device);
        printf("restore %s result %u\n", file.c_str(), result);
        World* world = World::Instance();
        if (result == 3 && ProgressManager::Restore(loadData))
        {
            printf("begin %s mode %d debug %u\n", world->mNextMapName.c_str(), static_cast<int>(world->mBeginRequest),
                   ProgressManager::sDebugToolsUsed);
            world->mBeginRequest = BeginRequest::NONE;
        }
    }

    void Marker(const std::string& name, int flag)
    {
        BinarySaveData data(kCheckpointDataCapacity, false);
        SaveFormat::WriteCheckpointMarker(data, static_cast<uint8_t>(flag));
        data.Prepare();
        const uint8_t result = mLocal.Save(ProfileManager::sCurrentProfileName, "", name + sCheckpointExtension, "",
                                           [&data](FileStream& stream) { return data.Write(stream); });
        printf("marker %s result %u\n", name.c_str(), result);
    }

    void Preferred(const std::string& name)
    {
        SaveInfo summary;
        const std::string file =
            ProgressManager::GetPreferredSaveFile(name, &mLocal, mLocal.ListFiles("", "", sSaveFilePattern), summary);
        printf("preferred %s %s\n", name.c_str(), file.empty() ? "-" : file.c_str());
    }

    [[noreturn]] void Hammer(const std::string& path)
    {
        for (uint64_t count = 1;; ++count)
        {
            const int runs = count % 2 == 1 ? 5 : 6;
            const std::string chunk = "GameState.CompletedRunsCache = " + std::to_string(runs);
            ScriptManager::LuaInterface.RunString(chunk.c_str(), "Hammer");
            printf("saving %llu\n", static_cast<unsigned long long>(count));
            fflush(stdout);
            if (ProgressManager::Save(path, mNextMap, false, false) == 3)
            {
                LoadTaskScheduler.WaitIdle();
                printf("saved %llu runs %d\n", static_cast<unsigned long long>(count), runs);
                fflush(stdout);
            }
            Thread::Sleep(kHammerPauseMs);
        }
    }

    void Run(const Step& step)
    {
        if (step.mName == "--lua")
            ScriptManager::LuaInterface.RunString(step.mValues[0].c_str(), "ProgressRun");
        else if (step.mName == "--save")
            printf("save %s result %u\n", step.mValues[0].c_str(),
                   ProgressManager::Save(step.mValues[0], mNextMap, false, false));
        else if (step.mName == "--next-map")
            mNextMap = step.mValues[0];
        else if (step.mName == "--wait")
            LoadTaskScheduler.WaitIdle();
        else if (step.mName == "--sleep")
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(step.mValues[0].c_str())));
        else if (step.mName == "--info")
            Info(step.mValues[0]);
        else if (step.mName == "--restore")
            Restore(step.mValues[0]);
        else if (step.mName == "--prescript")
            printf("prescript %s\n", ProgressManager::PreScriptLoad() ? "true" : "false");
        else if (step.mName == "--marker")
            Marker(step.mValues[0], atoi(step.mValues[1].c_str()));
        else if (step.mName == "--checkpoint")
            printf("checkpoint %s result %u\n", step.mValues[0].c_str(),
                   ProgressManager::LoadValidCheckpoint(step.mValues[0], &mLocal));
        else if (step.mName == "--preferred")
            Preferred(step.mValues[0]);
        else if (step.mName == "--limit-bytes")
            LimitFileSize(atoll(step.mValues[0].c_str()));
        else if (step.mName == "--hammer")
            Hammer(step.mValues[0]);
        fflush(stdout);
        PrintNewErrors();
    }

    static void LimitFileSize(long long bytes)
    {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }

private:
    ScreenManager* mScreens = nullptr;
    PCSaveDevice mLocal;
    PCSaveDevice mDev;
    std::string mNextMap;
    size_t mPrintedErrors = 0;
};

// The number of values each step takes.
int StepArity(const std::string& name)
{
    if (name == "--wait" || name == "--prescript")
        return 0;
    if (name == "--marker")
        return 2;
    for (const char* one : {"--lua", "--save", "--sleep", "--next-map", "--info", "--restore", "--checkpoint",
                            "--preferred", "--limit-bytes", "--hammer"})
        if (name == one)
            return 1;
    return -1;
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string root = argv[1];
    std::string content = "Content";
    std::string profile = ProfileManager::kFirstProfileName;
    std::string map = "Courtyard01";
    std::vector<std::string> scripts;
    std::vector<std::string> options;
    std::vector<Step> steps;
    for (int i = 2; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--content" && hasValue)
            content = argv[++i];
        else if (argument == "--profile" && hasValue)
            profile = argv[++i];
        else if (argument == "--map" && hasValue)
            map = argv[++i];
        else if (argument == "--script" && hasValue)
            scripts.emplace_back(argv[++i]);
        else if (argument == "--option" && hasValue && strchr(argv[i + 1], '=') != nullptr)
            options.emplace_back(argv[++i]);
        else
        {
            const int arity = StepArity(argument);
            if (arity < 0 || i + arity > argc - 1)
                return Usage();
            Step step{argument, {}};
            for (int v = 0; v < arity; ++v)
                step.mValues.emplace_back(argv[++i]);
            steps.push_back(step);
        }
    }
    SetAssertHandler(&PrintAssertion);
    Log::SetConsoleLevels(kLogWarning | kLogError);
    for (const std::string& option : options)
    {
        const size_t equals = option.find('=');
        if (!ConfigOptions::SetFromString(option.substr(0, equals), option.substr(equals + 1)))
        {
            fprintf(stderr, "unknown option %s\n", option.c_str());
            return kExitUsage;
        }
    }
    Tool tool(root, content, profile, map);
    for (const std::string& script : scripts)
        tool.RunScriptFile(script);
    for (const Step& step : steps)
        tool.Run(step);
    return 0;
}
