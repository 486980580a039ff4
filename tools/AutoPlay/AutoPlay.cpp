// Lets the autoplay bot play a map of a content tree and prints what it chose, update by update:
//
//   AutoPlay CONTENT MAP [--seed N] [--steps N] [--option NAME=VALUE]... [--lua FILE]
//
// The game starts on the headless renderer as the sample tools start it (SDL's offscreen driver
// unless SDL_VIDEODRIVER names another; the first player on controller 0 as the game makes it),
// begins MAP (the first player takes its player unit) and runs N updates (default 600) of the
// application at the fixed step of 1/60 s. The main thread's generator is seeded with N (default
// 1) through DebugRNGSeed, and DebugKeysEnabled and FastForward are on, so the player's input pass
// runs the bot, whose injected pad state reaches the player's input handling as a pad's does.
// Every --option is applied as the command line's options are, after those and after the defaults
// and the settings files, and again after every reset. --lua runs FILE in the game's script host
// once the map has begun, as a loaded script runs.
//
// It prints "print <category> <text>" for every debug-print line, per update
//   step <n> frame <f> persona <name> world <thing|-> screen <thing|-> trigger <thing|->
//   attack <thing|-> weapon <name|-> goal <x> <y> stick <x> <y> pressed <control,...|->
// (a target as "<name>#<id>", numbers with two decimals, the left stick as the update took it,
// the controls whose pad buttons are down) and at the end "unit <x> <y> moved <distance>" (the
// player unit's location and its straight distance from where it started) and
//   options FastForward <0|1> AutoPlayEnemiesOnly <0|1> DamageMultiplier <f> DamageTakenMultiplier <f>
// Reports print as "ASSERT <message>". A command line it cannot read exits with status 2; a map
// that does not load, or a player without a unit, with status 1.
#include "../Common/AssertLines.h"
#include "../Common/MapToolRun.h"
#include "../Common/ToolArguments.h"
#include "Code/App.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/Player.h"
#include "Code/Players/PlayerAI.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr float kAutoPlayStep = 1.0f / 60.0f;
constexpr int32_t kAutoPlayLoadSteps = 2000;
// Nobody looks at the frames it draws, and the bot chooses alike at any size: a small window keeps
// the software rasteriser's share of the run small.
constexpr int32_t kAutoPlaySize[2] = {160, 90};

struct AutoPlayArguments
{
    std::string mContent;
    std::string mMap;
    std::string mLua;
    std::vector<std::pair<std::string, std::string>> mOptions;
    long mSeed = 1;
    long mSteps = 600;
};

int Usage()
{
    fprintf(stderr, "usage: AutoPlay CONTENT MAP [--seed N] [--steps N] [--option NAME=VALUE]... [--lua FILE]\n");
    return 2;
}

bool ParseArguments(int argc, char** argv, AutoPlayArguments& arguments)
{
    std::vector<std::string> positional;
    std::vector<std::pair<std::string, std::string>> given;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--seed" && hasValue)
        {
            if (!ParseWholeNumber(argv[++i], 0, 0xFFFFFFFFL, arguments.mSeed))
                return false;
        }
        else if (argument == "--steps" && hasValue)
        {
            if (!ParseWholeNumber(argv[++i], 1, 1000000, arguments.mSteps))
                return false;
        }
        else if (argument == "--lua" && hasValue)
            arguments.mLua = argv[++i];
        else if (argument == "--option" && hasValue)
        {
            if (!ParseOptionArgument(argv[++i], given))
                return false;
        }
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            positional.push_back(argument);
    }
    if (positional.size() != 2)
        return false;
    arguments.mContent = positional[0];
    arguments.mMap = positional[1];
    // The run's own options first, so that the command line's win.
    arguments.mOptions = {
        {"DebugRNGSeed", std::to_string(arguments.mSeed)}, {"DebugKeysEnabled", "true"}, {"FastForward", "true"}};
    arguments.mOptions.insert(arguments.mOptions.end(), given.begin(), given.end());
    return true;
}

// The update's "print" lines, from the debug print's seam ("DebugPrintf <category> <text>").
std::vector<std::string> sStepPrints;

void RecordPrint(const std::string& call)
{
    std::string line = DebugPrintLine(call);
    if (!line.empty())
        sStepPrints.push_back(std::move(line));
}

// A target as "<name>#<id>": debug names hold spaces, which the line's words cannot.
std::string TargetText(const ThingHandle& handle)
{
    const Thing* thing = handle.Get();
    return thing != nullptr ? std::string(thing->GetName().c_str()) + "#" + std::to_string(thing->mId) : "-";
}

// The controls whose pad buttons are down, in registration order.
std::string PressedControls(const InputHandler& input)
{
    std::vector<const Control*> down;
    for (const auto& [id, control] : Controls::sControlsById)
    {
        if (control != nullptr && control->mHasGamepadButton && input.IsGamepadButtonDown(control->mGamepadButton))
            down.push_back(control);
    }
    std::sort(down.begin(), down.end(), [](const Control* a, const Control* b) { return a->mIndex < b->mIndex; });
    std::string pressed;
    for (const Control* control : down)
        pressed += (pressed.empty() ? "" : ",") + std::string(control->mName.c_str());
    return pressed.empty() ? "-" : pressed;
}

void PrintStep(long step, const World& world, const Player& player, const InputHandler& input)
{
    for (const std::string& print : sStepPrints)
        printf("%s\n", print.c_str());
    sStepPrints.clear();
    const PlayerAI* bot = player.mPlayerAI;
    std::string weapon = "-";
    if (bot != nullptr && player.mActiveUnit != nullptr)
        if (const auto* unit = player.mActiveUnit->cast<Unit>())
            if (const Weapon* chosen = unit->mWeapons.GetWeapon(bot->mChosenWeapon))
                weapon = chosen->GetName().c_str();
    const Vector2 goal = bot != nullptr ? bot->mGoal : Vector2();
    const Vector2 stick = input.GetLeftStick();
    printf("step %ld frame %d persona %s world %s screen %s trigger %s attack %s weapon %s goal %.2f %.2f stick %.2f "
           "%.2f pressed %s\n",
           step, world.mFrameCount, bot != nullptr ? bot->mPersona.c_str() : "-",
           bot != nullptr ? TargetText(bot->mWorldUseTarget).c_str() : "-",
           bot != nullptr ? TargetText(bot->mScreenUseTarget).c_str() : "-",
           bot != nullptr ? TargetText(bot->mTriggerTarget).c_str() : "-",
           bot != nullptr ? TargetText(bot->mAttackTarget).c_str() : "-", weapon.c_str(), static_cast<double>(goal.x),
           static_cast<double>(goal.y), static_cast<double>(stick.x), static_cast<double>(stick.y),
           PressedControls(input).c_str());
}

int PlayMap(App& app, World& world, const AutoPlayArguments& arguments)
{
    Player* player = PlayerManager::Instance().GetPlayer(0);
    InputHandler* input = PlayerManager::Instance().GetInput(0);
    if (player == nullptr || input == nullptr || player->mActiveUnit == nullptr)
    {
        fprintf(stderr, "AutoPlay: the first player has no unit on %s\n", arguments.mMap.c_str());
        return 1;
    }
    const Vector2 start = player->mActiveUnit->GetLocation();
    for (long step = 0; step < arguments.mSteps; ++step)
    {
        MapToolStep(app, kAutoPlayStep);
        PrintStep(step, world, *player, *input);
    }
    const Thing* unit = player->mActiveUnit;
    const Vector2 end = unit != nullptr ? unit->GetLocation() : start;
    printf("unit %.2f %.2f moved %.2f\n", static_cast<double>(end.x), static_cast<double>(end.y),
           static_cast<double>(std::hypot(end.x - start.x, end.y - start.y)));
    printf("options FastForward %d AutoPlayEnemiesOnly %d DamageMultiplier %.2f DamageTakenMultiplier %.2f\n",
           ConfigOptions::FastForward ? 1 : 0, ConfigOptions::AutoPlayEnemiesOnly ? 1 : 0,
           static_cast<double>(ConfigOptions::DamageMultiplier),
           static_cast<double>(ConfigOptions::DamageTakenMultiplier));
    return 0;
}

int RunAutoPlay(const AutoPlayArguments& arguments)
{
    MapToolSettings settings;
    settings.mTool = "AutoPlay";
    settings.mContent = arguments.mContent;
    settings.mMap = arguments.mMap;
    settings.mLua = arguments.mLua;
    settings.mOptions = arguments.mOptions;
    settings.mWidth = kAutoPlaySize[0];
    settings.mHeight = kAutoPlaySize[1];
    settings.mStep = kAutoPlayStep;
    settings.mLoadSteps = kAutoPlayLoadSteps;
    settings.mPrintRecorder = &RecordPrint;
    return RunMapTool(settings, [&](App& app, World& world, SDL_Window*) { return PlayMap(app, world, arguments); });
}

}  // namespace

int main(int argc, char** argv)
{
    AutoPlayArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    SetAssertHandler(PrintAssertLine);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunAutoPlay(arguments);
}
