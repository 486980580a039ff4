// Runs the players on a headless world and prints what their input pass, use targets, triggers and
// rumble did, step by step:
//
//   PlayerRun [--option K=V]... [--script FILE.lua]... --events FILE [--steps N] [--fixture DIR]
//
// The game starts on the headless renderer as the map tools start it (SDL's offscreen driver
// unless SDL_VIDEODRIVER names another; the first player on controller 0, the gameplay screen over
// the world) on the build's content, with the maps and thing records of the fixture DIR (default
// tests/data/Players/UseTargets beside the build): its map "UseTargets" holds the player's unit at
// (0, 0), the useables "Lever" at (200, 0), "Chest" at (420, 0) (it uses itself) and "Gate" at
// (200, 300) in a hidden group. Each --option is applied as the command line's options are, before
// the start and again once the map runs; each --script runs in the game's script host once the
// map runs.
//
// Step 0 is the update that begins the map, before the world's first update; the updates that
// load it follow uncounted, and step 1 is the first update in which the map runs. One step is one
// update and draw of the application. FILE's lines "<step> <command>" act just before that step:
// the input tools' commands (tools/Common/InputScript.h: "key down|up NAME", "mouse move X Y",
// "pad add VID PID", "pad button I NAME down|up", "pad axis I NAME RAW", ...) and
//   place X Y                 the player's unit teleported there
//   rumble LOW HIGH SECONDS   the first player's rumble request
//   block NAME                an input block held by the first player
//   unblock NAME|All          that block (or every block) let go
// Without --steps the run ends one step after the last step FILE names.
//
// After each step it prints
//   step <n> input <stages>   the input pass as it ran: "ai:<i> update:<i>" for each player on a
//                             controller, then "player:<i> triggers:<i>" for each player, or
//                             "debug:<i>" when the debug tools consumed its input ("-": no pass)
//   usemouse <0|1>
//   screens <screen names top-down>
//   use <thing name|none>     the first player's use target
// and then what happened during the step, in order:
//   trigger <name> <thing name|nil>   a trigger the player raised (use targets, the hot swap)
//   used <thing name>                 a thing the player used
//   rumble <low> <high> <ms>          a call of the controller's motors (%g)
//   sdl-rumble <low> <high>           the motor values a virtual pad received from SDL
// Reports print as "ASSERT <message>". Bad arguments or event lines exit with status 2; a renderer
// that does not start or a map that does not load, with 1.
#include "../Common/AssertLines.h"
#include "../Common/InputScript.h"
#include "../Common/MapToolRun.h"
#include "../Common/ToolArguments.h"
#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/Player.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;

constexpr float kPlayerRunStep = 1.0f / 60.0f;
constexpr int32_t kPlayerRunLoadSteps = 2000;
constexpr const char* kFixtureMap = "UseTargets";

struct PlayerRunArguments
{
    std::string mEvents;
    std::string mFixture;
    std::vector<std::string> mScripts;
    ToolOptionList mOptions;
    int32_t mSteps = -1;
};

// The step's input pass and what happened during it, filled by the seams.
std::string sPass;
std::vector<std::string> sHappened;

void NotePass(const char* stage, int32_t playerIndex)
{
    sPass += (sPass.empty() ? "" : " ") + std::string(stage) + ":" + std::to_string(playerIndex);
}

std::string ThingName(const Thing* thing)
{
    return thing != nullptr ? std::string(thing->GetName().c_str()) : std::string("nil");
}

void NoteTrigger(Trigger trigger, const Thing* thing)
{
    if (trigger == Trigger::OnUsed)
        sHappened.push_back("used " + ThingName(thing));
    else
        sHappened.push_back(std::string("trigger ") + Script::GetTriggerName(trigger) + " " + ThingName(thing));
}

void NoteMotors(float low, float high, int32_t durationMs)
{
    char line[96];
    snprintf(line, sizeof(line), "rumble %g %g %d", static_cast<double>(low), static_cast<double>(high), durationMs);
    sHappened.emplace_back(line);
}

void NotePadRumble(uint16_t low, uint16_t high)
{
    sHappened.push_back("sdl-rumble " + std::to_string(low) + " " + std::to_string(high));
}

int Usage()
{
    fprintf(stderr, "usage: PlayerRun [--option K=V]... [--script FILE.lua]... --events FILE [--steps N] "
                    "[--fixture DIR]\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, PlayerRunArguments& arguments)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--option" && hasValue && ParseOptionArgument(argv[i + 1], arguments.mOptions))
            ++i;
        else if (argument == "--script" && hasValue)
            arguments.mScripts.emplace_back(argv[++i]);
        else if (argument == "--events" && hasValue)
            arguments.mEvents = argv[++i];
        else if (argument == "--fixture" && hasValue)
            arguments.mFixture = argv[++i];
        else if (argument == "--steps" && hasValue && ParseFrameCount(argv[i + 1], arguments.mSteps))
            ++i;
        else
            return false;
    }
    return !arguments.mEvents.empty();
}

class PlayerRun
{
public:
    PlayerRun(App& app, World& world, SDL_Window* window) : mApp(app), mWorld(world)
    {
        mInput.mWindow = window;
        mInput.mRumbleHook = &NotePadRumble;
        PlayerManager::sInputPassHook = &NotePass;
        ScriptManager::sPlayerTriggerHook = &NoteTrigger;
        Player::sMotorHook = &NoteMotors;
    }
    ~PlayerRun()
    {
        PlayerManager::sInputPassHook = nullptr;
        ScriptManager::sPlayerTriggerHook = nullptr;
        Player::sMotorHook = nullptr;
        for (VirtualPad& pad : mInput.mPads)
        {
            if (pad.mJoystick != nullptr)
                RemoveVirtualPad(pad);
        }
    }
    PlayerRun(const PlayerRun&) = delete;
    PlayerRun& operator=(const PlayerRun&) = delete;

    // The lines of the step; false at the first that cannot be played.
    bool RunLines(const std::vector<InputScriptLine>& events, int32_t step)
    {
        for (const InputScriptLine& line : events)
        {
            if (line.mUpdate != step)
                continue;
            if (!RunPlayerCommand(line.mCommand) && !RunInputCommand(mInput, line.mCommand))
            {
                fprintf(stderr, "PlayerRun: event line %d cannot be played: %s\n", line.mLine, line.mCommand.c_str());
                return false;
            }
        }
        return true;
    }

    // The updates that load the map, uncounted; false when it does not run within the limit.
    bool LoadMap()
    {
        for (int32_t i = 0; i < kPlayerRunLoadSteps && !IsSampleMapRunning(mWorld); ++i)
        {
            MapToolStep(mApp, kPlayerRunStep);
            usleep(1000);
        }
        return IsSampleMapRunning(mWorld);
    }

    void Step(int32_t step)
    {
        sPass.clear();
        MapToolStep(mApp, kPlayerRunStep);
        printf("step %d input %s\n", step, sPass.empty() ? "-" : sPass.c_str());
        printf("usemouse %d\n", ConfigOptions::UseMouse ? 1 : 0);
        std::string names;
        const std::vector<GameScreen*>& screens = mApp.GetScreenManager()->GetScreens();
        for (auto screen = screens.rbegin(); screen != screens.rend(); ++screen)
            names += std::string(" ") + (*screen)->GetName();
        printf("screens%s\n", names.c_str());
        const Player* player = PlayerManager::Instance().GetFirstPlayer();
        const Thing* target = player != nullptr ? player->mUseTarget.Get() : nullptr;
        printf("use %s\n", target != nullptr ? ThingName(target).c_str() : "none");
        for (const std::string& line : sHappened)
            printf("%s\n", line.c_str());
        sHappened.clear();
        fflush(stdout);
    }

private:
    // The player's own commands; false for any other line (or one of theirs that is malformed).
    static bool RunPlayerCommand(const std::string& command)
    {
        std::istringstream words(command);
        std::string verb;
        words >> verb;
        Player* player = PlayerManager::Instance().GetFirstPlayer();
        if (player == nullptr)
            return false;
        if (verb == "place")
        {
            float x = 0.0f;
            float y = 0.0f;
            if (!(words >> x >> y) || player->mActiveUnit == nullptr)
                return false;
            player->mActiveUnit->Teleport(Vector2(x, y));
            return true;
        }
        if (verb == "rumble")
        {
            float low = 0.0f;
            float high = 0.0f;
            float seconds = 0.0f;
            if (!(words >> low >> high >> seconds))
                return false;
            player->Rumble(low, high, seconds);
            return true;
        }
        std::string name;
        if ((verb != "block" && verb != "unblock") || !(words >> name))
            return false;
        if (verb == "block")
            player->AddInputBlock(name);
        else if (name == "All")
            player->RemoveAllInputBlocks();
        else
            player->RemoveInputBlock(name);
        return true;
    }

    App& mApp;
    World& mWorld;
    InputScript mInput;
};

int RunPlayers(const PlayerRunArguments& arguments, const std::vector<InputScriptLine>& events)
{
    const std::filesystem::path fixture =
        arguments.mFixture.empty()
            ? std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "tests/data/Players/UseTargets"
            : std::filesystem::path(arguments.mFixture);
    MapToolSettings settings;
    settings.mTool = "PlayerRun";
    settings.mContent = (std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content").string();
    settings.mMap = kFixtureMap;
    settings.mOptions = arguments.mOptions;
    settings.mStep = kPlayerRunStep;
    settings.mLoadSteps = kPlayerRunLoadSteps;
    settings.mResourceFolders = {{kResourceMaps, (fixture / "Maps").string()},
                                 {kResourceUnits, (fixture / "Game" / "Units").string()},
                                 {kResourceObstacles, (fixture / "Game" / "Obstacles").string()}};
    settings.mPlayFromBegin = true;
    const int32_t steps = arguments.mSteps > 0 ? arguments.mSteps : UpdatesForScript(events);
    const int status = RunMapTool(settings, [&](App& app, World& world, SDL_Window* window) {
        PlayerRun run(app, world, window);
        for (int32_t step = 0; step < steps; ++step)
        {
            if (step == 1)
            {
                if (!run.LoadMap())
                {
                    fprintf(stderr, "PlayerRun: the map %s did not load\n", kFixtureMap);
                    return 1;
                }
                if (FinishMapToolStart(settings, app) != 0)
                    return 2;
                for (const std::string& script : arguments.mScripts)
                {
                    if (!RunToolLuaFile(settings.mTool, script))
                        return 2;
                }
            }
            if (!run.RunLines(events, step))
                return 2;
            run.Step(step);
        }
        return 0;
    });
    if (status == 1 && !std::filesystem::exists(fixture / "Maps" / (std::string(kFixtureMap) + ".map_text")))
        fprintf(stderr, "PlayerRun: no map %s in %s\n", kFixtureMap, fixture.string().c_str());
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    PlayerRunArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    std::vector<InputScriptLine> events;
    if (!ReadInputScript("PlayerRun", arguments.mEvents.c_str(), events))
        return 2;
    SetAssertHandler(&PrintAssertLine);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunPlayers(arguments, events);
}
