// Runs the game's HUD over a map, headless, and prints what its components show:
//
//   HudRun CONTENT MAP --script FILE [--option K=V]... [--size WxH]
//
// The sample game starts on CONTENT (the game's own start-up on the headless renderer), begins MAP
// and plays FILE, one command a line ('#' and empty lines are skipped):
//   lua CODE                 a chunk in the game's Lua state
//   option K=V               sets an option
//   step N [DT]              N application updates (default step 1/60 s)
//   aim WEAPON X Y [charge C] [facing A]
//                            the player's unit holds the weapon record of that name (it is given
//                            the weapon when it lacks it) and the HUD lays out its aim lines toward
//                            world point (X, Y) now and after every later update, as the weapon
//                            does each step it aims; "aim off" stops
//   hover THING | leave      the mouse cursor over the thing of that record name | off every thing
//   speak CUE                the cue played with subtitles, in white
//   music EVENT              starts the music event, named by its path ("event:/Music/Theme") or
//                            its cue ("/Music/Theme")
//   param NAME VALUE         sets a parameter of that music instance
//   lyric A|B TEXT           the lyric on line A or B with the event's lyric record and instance
//   resize W H               the window resized
//   dump                     the HUD's state (below)
// "dump" prints one line per named component in declaration order, "comp <name> opacity <o> target
// <t> pos <x> <y> scale <s> colour <AARRGGBB> visible <0|1> text «<text>»"; then "line <x0> <y0>
// <x1> <y1> width <w> target <wt> visible <0|1>" for the aim line, "fan <i> <x0> <y0> <x1> <y1>
// width <w> visible <0|1>" per fan line, "reticle <i> <x> <y> target <t> rotation <r> anim <name|->
// radius <s>" per reticle, "tooltip <slot> <key|-> <x> <y> opacity <o> target <t> «<header>»
// «<body>»" per tooltip slot and "lyric <A|B> <0|1>". Assertions print as "ASSERT <message>".
// Exit status 0; 1 when the renderer does not start or the map does not load; 2 for a wrong
// command line, an unknown option or a script line that is no command.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/ManualAudioMix.h"
#include "../Common/SampleGame.h"
#include "../Common/ScriptCommands.h"
#include "../Common/ToolArguments.h"
#include "Code/App.h"
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioData.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentLine.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Platform/AudioEngine/AudioCore.h"
#include "Platform/Os/Memory.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr float kStep = 1.0f / 60.0f;
constexpr int32_t kLoadSteps = 20000;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
// The part of a music event's path that its lyric record's name leaves out.
constexpr size_t kMusicPathPrefix = 13;
// What an event's path has before its cue name.
constexpr std::string_view kEventPathPrefix = "event:";

int Usage()
{
    fprintf(stderr, "usage: HudRun CONTENT MAP --script FILE [--option K=V]... [--size WxH]\n");
    return kExitUsage;
}

struct Aim
{
    bool mOn = false;
    Weapon* mWeapon = nullptr;
    Vector2 mTarget;
    float mCharge = 0.0f;
};

class HudRun
{
public:
    HudRun(App& app, InGameUI& ui) : mApp(app), mUi(ui) {}

    // False for a line that is no command.
    bool Run(const std::vector<std::string>& words, const std::string& rest)
    {
        const std::string& verb = words[0];
        const size_t count = words.size();
        if (verb == "lua" && count >= 2)
            return RunLua(rest);
        if (verb == "option" && count == 2)
        {
            const size_t equals = rest.find('=');
            return equals != std::string::npos &&
                   ConfigOptions::SetFromString(rest.substr(0, equals), rest.substr(equals + 1));
        }
        if (verb == "step" && (count == 2 || count == 3))
        {
            Step(atoi(words[1].c_str()), count == 3 ? static_cast<float>(atof(words[2].c_str())) : kStep);
            return true;
        }
        if (verb == "aim" && count == 2 && words[1] == "off")
        {
            mAim.mOn = false;
            return true;
        }
        if (verb == "aim" && count >= 4)
            return StartAim(words);
        if (verb == "hover" && count == 2)
            return Hover(words[1]);
        if (verb == "leave" && count == 1)
        {
            if (PlayerCursor* cursor = CursorManager::GetMouseCursor())
                cursor->mPosition = Vector2(-10000.0f, -10000.0f);
            return true;
        }
        if (verb == "speak" && count == 2)
        {
            SoundCue(nullptr, HashGuid::Intern(words[1].c_str())).Play();
            return true;
        }
        if (verb == "music" && count == 2)
            return StartMusic(words[1]);
        if (verb == "param" && count == 3)
            return mMusic.isValid() &&
                   mMusic.setParameterByName(words[1].c_str(), static_cast<float>(atof(words[2].c_str())), true) ==
                       AudioEngine::kOk;
        if (verb == "lyric" && count >= 3 && (words[1] == "A" || words[1] == "B"))
            return ShowLyric(words[1] == "A", rest.substr(rest.find(' ') + 1));
        if (verb == "resize" && count == 3)
        {
            const Vector2 margins = Resolution::sDesignOffset;
            Resolution::Resize(atoi(words[1].c_str()), atoi(words[2].c_str()));
            mUi.OnResolutionChanged(margins.x, margins.y);
            return true;
        }
        if (verb == "dump" && count == 1)
        {
            Dump();
            return true;
        }
        return false;
    }

private:
    bool RunLua(const std::string& code)
    {
        lua_State* state = ScriptManager::LuaInterface.GetState();
        if (state == nullptr)
            return false;
        if (luaL_dostring(state, code.c_str()) != 0)
        {
            printf("lua-error %s\n", lua_tostring(state, -1));
            lua_pop(state, 1);
        }
        return true;
    }

    void Step(int32_t count, float dt)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            mApp.Update(dt);
            MixManualAudio(dt, mMix);
            ShowAim();
        }
    }


    Unit* PlayerUnit() const
    {
        Thing* thing = PlayerManager::Instance().GetFirstPlayerUnit();
        return thing != nullptr ? thing->cast<Unit>() : nullptr;
    }

    bool StartAim(const std::vector<std::string>& words)
    {
        Unit* unit = PlayerUnit();
        if (unit == nullptr)
        {
            printf("no player unit\n");
            return true;
        }
        const HashGuid name = HashGuid::Intern(words[1].c_str());
        Weapon* weapon = unit->mWeapons.GetWeapon(name);
        if (weapon == nullptr)
            weapon = unit->mWeapons.AddWeaponByName(name);
        if (weapon == nullptr)
        {
            printf("no weapon %s\n", words[1].c_str());
            return true;
        }
        mAim =
            Aim{true, weapon,
                Vector2(static_cast<float>(atof(words[2].c_str())), static_cast<float>(atof(words[3].c_str()))), 0.0f};
        for (size_t i = 4; i + 1 < words.size(); i += 2)
        {
            if (words[i] == "charge")
                mAim.mCharge = static_cast<float>(atof(words[i + 1].c_str()));
            else if (words[i] == "facing")
                unit->SetAngle(static_cast<float>(atof(words[i + 1].c_str())));
            else
                return false;
        }
        ShowAim();
        return true;
    }

    void ShowAim()
    {
        Unit* unit = PlayerUnit();
        if (!mAim.mOn || unit == nullptr)
            return;
        FireRequest request;
        request.TargetLocation = mAim.mTarget;
        request.Angle = unit->GetAngle();
        mUi.ShowAimLine(unit, mAim.mTarget, request, mAim.mWeapon, mAim.mCharge);
    }

    bool Hover(const std::string& name)
    {
        World* world = World::Instance();
        PlayerCursor* cursor = CursorManager::GetMouseCursor();
        if (world == nullptr || cursor == nullptr)
            return true;
        for (const auto& [id, thing] : world->mThings)
        {
            if (thing != nullptr && name == thing->GetName().c_str())
            {
                cursor->mPosition = Camera::Instance().WorldToScreen(thing->GetLocation());
                return true;
            }
        }
        printf("no thing %s\n", name.c_str());
        return true;
    }

    // `event` as its path ("event:/Music/Theme") or as its cue ("/Music/Theme").
    bool StartMusic(const std::string& event)
    {
        const std::string cue = event.rfind(kEventPathPrefix, 0) == 0 ? event.substr(kEventPathPrefix.size()) : event;
        const int32_t id = SoundCue(nullptr, HashGuid::Intern(cue.c_str())).Play();
        const AudioChannel* channel = id > 0 ? AudioManager::FindChannel(id) : nullptr;
        mMusic = channel != nullptr ? channel->mEventInstance : AudioEngine::Studio::EventInstance();
        if (!mMusic.isValid())
            printf("no music %s\n", event.c_str());
        return true;
    }

    bool ShowLyric(bool lineA, const std::string& text)
    {
        // The record whose name is the event's path without its "event:/Music/" part, else defaults.
        char path[512] = {};
        AudioEngine::Studio::EventDescription description;
        if (mMusic.getDescription(&description) == AudioEngine::kOk)
            description.getPath(path, sizeof(path), nullptr);
        const std::string name = std::strlen(path) > kMusicPathPrefix ? path + kMusicPathPrefix : "";
        SubtitleSettings record;
        for (const SubtitleSettings& subtitle : AudioData::Data.mSubtitles)
        {
            if (subtitle.mName == name)
            {
                record = subtitle;
                break;
            }
        }
        if (lineA)
            SubtitleDisplay::ShowLyricA(text.c_str(), record, mMusic);
        else
            SubtitleDisplay::ShowLyricB(text.c_str(), record, mMusic);
        return true;
    }

    static const char* TextOf(GUIComponent* component)
    {
        if (component == nullptr || component->GetComponentType() != TYPE_GUI_TEXT_BOX)
            return "";
        return static_cast<GUIComponentTextBox*>(component)->GetText().c_str();
    }

    static void PrintComponent(const char* name, GUIComponent* component)
    {
        const Vector2 position = component->GetPosition();
        const uint32_t colour = component->GetComponentType() == TYPE_GUI_TEXT_BOX
                                    ? static_cast<GUIComponentTextBox*>(component)->mTextColor.ToArgb()
                                    : component->mColor.ToArgb();
        printf("comp %s opacity %g target %g pos %g %g scale %g colour %08X visible %d text «%s»\n", name,
               static_cast<double>(component->mOpacity), static_cast<double>(component->mTargetOpacity),
               static_cast<double>(position.x), static_cast<double>(position.y),
               static_cast<double>(component->GetEffectiveScale()), colour, component->mIsHidden ? 0 : 1,
               TextOf(component));
    }

    void Dump()
    {
        const std::pair<const char*, GUIComponent*> named[] = {
            {"mSubtitlesABacking", mUi.mSubtitlesABacking},
            {"mSubtitlesA", mUi.mSubtitlesA},
            {"mSubtitlesBBacking", mUi.mSubtitlesBBacking},
            {"mSubtitlesB", mUi.mSubtitlesB},
            {"mSaveAnim", mUi.mSaveAnim},
            {"mSaveText", mUi.mSaveText},
            {"mCloudText", mUi.mCloudText},
            {"mBuildNumberText", mUi.mBuildNumberText},
            {"mAudioWarningText", mUi.mAudioWarningText},
            {"mElapsedRunTimeText", mUi.mElapsedRunTimeText},
            {"mUseKeyText", mUi.mUseKeyText},
            {"mBiomeTimeBacking", mUi.mBiomeTimeBacking},
            {"mElapsedBiomeTimeText", mUi.mElapsedBiomeTimeText},
        };
        for (const auto& [name, component] : named)
            PrintComponent(name, component);
        const GUIComponentLine& line = *mUi.mAimLine;
        printf("line %g %g %g %g width %g target %g visible %d\n", static_cast<double>(line.mStart.x),
               static_cast<double>(line.mStart.y), static_cast<double>(line.mEnd.x), static_cast<double>(line.mEnd.y),
               static_cast<double>(line.mWidth), static_cast<double>(line.mWidthTarget), line.mIsHidden ? 0 : 1);
        for (size_t i = 0; i < mUi.mAimLines.size(); ++i)
        {
            const GUIComponentLine& fan = *mUi.mAimLines[i];
            printf("fan %zu %g %g %g %g width %g visible %d\n", i, static_cast<double>(fan.mStart.x),
                   static_cast<double>(fan.mStart.y), static_cast<double>(fan.mEnd.x), static_cast<double>(fan.mEnd.y),
                   static_cast<double>(fan.mWidth), fan.mIsHidden ? 0 : 1);
        }
        // The reticles' animations are not drawn yet, so none has a radius of its own.
        for (size_t i = 0; i < mUi.mTargetReticles.size(); ++i)
        {
            const GUIComponentAnimation& reticle = *mUi.mTargetReticles[i];
            printf("reticle %zu %g %g target %g rotation %g anim %s radius %g\n", i,
                   static_cast<double>(reticle.mPosition.x), static_cast<double>(reticle.mPosition.y),
                   static_cast<double>(reticle.mTargetOpacity), static_cast<double>(reticle.mAngle),
                   reticle.HasAnimation() ? reticle.GetAnimationName().c_str() : "-", 1.0);
        }
        for (size_t slot = 0; slot < InGameUI::kNumTooltipSlots; ++slot)
        {
            GUIComponent* backing = mUi.mTooltipBackings[slot];
            const Vector2 at = backing != nullptr ? backing->GetPosition() : Vector2();
            const std::string& key = mUi.mTooltipKeys[slot];
            printf("tooltip %zu %s %g %g opacity %g target %g «%s» «%s»\n", slot, key.empty() ? "-" : key.c_str(),
                   static_cast<double>(at.x), static_cast<double>(at.y),
                   static_cast<double>(backing != nullptr ? backing->mOpacity : 0.0f),
                   static_cast<double>(backing != nullptr ? backing->mTargetOpacity : 0.0f),
                   TextOf(mUi.mTooltipHeaders[slot]), TextOf(mUi.mTooltipBodies[slot]));
        }
        printf("lyric A %d\nlyric B %d\n", SubtitleDisplay::sLyricAActive ? 1 : 0,
               SubtitleDisplay::sLyricBActive ? 1 : 0);
    }

    App& mApp;
    InGameUI& mUi;
    Aim mAim;
    AudioEngine::Studio::EventInstance mMusic;
    std::vector<float> mMix;
};

struct Arguments
{
    std::string mContent;
    std::string mMap;
    std::string mScript;
    std::vector<std::pair<std::string, std::string>> mOptions;
    int32_t mWidth = 1920;
    int32_t mHeight = 1080;
};

bool ParseArguments(int argc, char** argv, Arguments& arguments)
{
    if (argc < 3)
        return false;
    arguments.mContent = std::filesystem::absolute(argv[1]).string();
    arguments.mMap = argv[2];
    for (int i = 3; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--script" && hasValue)
            arguments.mScript = argv[++i];
        else if (argument == "--option" && hasValue)
        {
            if (!ParseOptionArgument(argv[++i], arguments.mOptions))
                return false;
        }
        else if (argument == "--size" && hasValue)
        {
            if (!ParseSizeArgument(argv[++i], 1, arguments.mWidth, arguments.mHeight))
                return false;
        }
        else
            return false;
    }
    return !arguments.mScript.empty();
}

// The script's commands as words, with the text after the first word kept whole.

}  // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return Usage();
    std::vector<std::pair<std::vector<std::string>, std::string>> commands;
    if (!ReadScriptCommands(arguments.mScript, commands))
    {
        fprintf(stderr, "HudRun: cannot read %s\n", arguments.mScript.c_str());
        return kExitUsage;
    }
    SetAssertHandler(&PrintAssertLine);
    const std::filesystem::path documents = MakeSampleDocuments("HudRun");
    MountSampleContent(arguments.mContent, documents.string());
    if (!ApplySampleOptions(arguments.mOptions))
    {
        std::filesystem::remove_all(documents);
        return kExitUsage;
    }
    ConfigOptions::X = arguments.mWidth;
    ConfigOptions::Y = arguments.mHeight;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;
    ConfigOptions::RequireFocusToUpdate = false;

    int status = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("HudRun", arguments.mWidth, arguments.mHeight))
        {
            fprintf(stderr, "HudRun: the renderer did not start\n");
            std::filesystem::remove_all(documents);
            return kExitFailed;
        }
        initInputSystemSDL(renderer.GetSdlWindow());
        AudioEngine::SetDefaultOutput(AudioEngine::Output::Manual);
        App* app = &StartSampleGame();
        PlayerManager& players = PlayerManager::Instance();
        if (players.GetFirstPlayerInput() == nullptr)
            players.AssignController(players.AddPlayer(0), InputHandler::MousePlayerIndex);
        InGameUI* ui = app->GetScreenManager()->GetInGameUI();
        if (ui == nullptr || !BeginSampleMap(*app, *World::Instance(), arguments.mMap, kStep, kLoadSteps))
        {
            fprintf(stderr, "HudRun: the map %s did not load\n", arguments.mMap.c_str());
            status = kExitFailed;
        }
        else
        {
            HudRun run(*app, *ui);
            for (const auto& [words, rest] : commands)
            {
                if (!run.Run(words, rest))
                {
                    fprintf(stderr, "HudRun: not a command: %s %s\n", words[0].c_str(), rest.c_str());
                    status = kExitUsage;
                    break;
                }
            }
        }
        fflush(stdout);
        VEL_DELETE(app);
        cleanExitInputSystem();
    }
    SetAssertHandler(nullptr);
    std::filesystem::remove_all(documents);
    return status;
}
