// Starts a content tree as the game does, begins one of its maps with the first player and its
// unit, and runs a script file in the game's script host, reporting what the script actions did:
//
//   ActionRun CONTENT MAP FILE.lua [--option NAME=VALUE]... [--show-option NAME]... [--steps N]
//             [--size WxH] [--picture OUT.png] [--inspect ID] [--dump-obstacles]
//
// On a swap chain of --size (default 320x180, SDL's offscreen driver) the application starts with
// CONTENT as its content folder and MAP is begun through the world's begin request. FILE runs in
// chunks: a line "--@ step N [DT]" (N application updates of DT seconds, default 1/60), "--@ probe
// X Y" or "--@ dump" ends one chunk and acts before the next, outside any script call; a file
// without such lines is one chunk. Then N further updates run (--steps, default 0). Every update
// draws a frame of the world with the camera's fade over it. --option sets an option by name as
// the command line does, before the start and again once the map has begun. --picture writes the
// last drawn frame to a PNG file at the end.
//
// Printed as it happens:
//   lua <text>                      the script's print (arguments joined by tabs)
//   assert <message>                a script or engine assertion
//   lightbar <r> <g> <b>            a light-bar colour sent to a controller
//   push <screen> / pop <screen>    a screen joined or left the stack
//   achievement <name>              an achievement the store was told to unlock
//   presence <key> <value>          a rich-presence value the store was given
//   print <category> <text>         a debug print
//   pixel <x> <y> = <r> <g> <b> <a> for "--@ probe", of the last drawn frame
// Once the file has run, before the further updates:
//   begin <request> <next map> resetapp <0|1> clear <0|1> resetvideo <0|1>
//   save name <save name> dev <dev save name> nextmapsave <0|1>
// After the further updates: "textbox <thing id> <index> <text> scale <s> hidden <0|1>" per text box
// of every thing (by id, then in the thing's order) and "format <name> color <r> <g> <b> <a>" per
// format container.
// At the end: "option <NAME> <value>" for each --show-option (the option's settings text); for
// --inspect the text of the thing inspector with its id filter set to ID, drawn two frames in a
// headless 1920 x 1080 ImGui window with the cursor at the screen centre, as "| " lines; for
// --dump-obstacles the log lines of the obstacle dump of list 0.
// and for "--@ dump", in this order: the camera, the fade, player 0's rumble ("rumble <low> <high>
// queued <n>": the motors' strengths and the requests not yet driven), the speech components (player first),
// the screens from the top, the committed outlines, the world layer's animation counts by name,
// each thing's main animation, the animation swaps, bloom, colour grading, the controls a script
// changed and the audio listener. Numbers print with "%g". Bad arguments exit with status 2; a
// renderer that does not start, a map that does not load or a file that cannot be read, with 1.
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/SampleGame.h"
#include "../Common/ToolArguments.h"
#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SpeechComponent.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Rtti.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/ColorGradingComponent.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/OutlineList.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/Systems/ThingSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/ContentFolders.h"
#include "Linux/Code/PlatformIdentity.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"
#include "Platform/Store/StoreClient.h"

#include <imgui.h>
#include <lua.hpp>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr float kActionRunStep = 1.0f / 60.0f;
constexpr int32_t kActionRunLoadSteps = 6000;
constexpr uint32_t kActionRunBytesPerPixel = 4;

struct ActionRunOptions
{
    std::string mContent;
    std::string mMap;
    std::string mFile;
    int32_t mWidth = 320;
    int32_t mHeight = 180;
    int32_t mSteps = 0;
    std::vector<std::pair<std::string, std::string>> mOptions;
    std::vector<std::string> mShownOptions;
    std::string mPicture;
    bool mDumpObstacles = false;
    int32_t mInspectId = 0;
    bool mInspect = false;
};

// One part of the script file and the marker that follows it ("" after the last part).
struct ActionRunChunk
{
    std::string mText;
    std::string mMarker;
    int32_t mFirstLine = 1;
};

int ActionRunUsage()
{
    fprintf(stderr,
            "usage: ActionRun CONTENT MAP FILE.lua [--option NAME=VALUE]... [--show-option NAME]...\n"
            "                 [--steps N] [--size WxH] [--picture OUT.png] [--inspect ID] [--dump-obstacles]\n");
    return 2;
}

bool ParseActionRunOptions(int argc, char** argv, ActionRunOptions& options)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--size" && hasValue)
        {
            if (!ParseSizeArgument(argv[++i], 2, options.mWidth, options.mHeight))
                return false;
        }
        else if (argument == "--steps" && hasValue)
        {
            char* end = nullptr;
            const long steps = strtol(argv[++i], &end, 10);
            if (*end != '\0' || steps < 0 || steps > 1000000)
                return false;
            options.mSteps = static_cast<int32_t>(steps);
        }
        else if (argument == "--picture" && hasValue)
            options.mPicture = argv[++i];
        else if (argument == "--show-option" && hasValue)
            options.mShownOptions.emplace_back(argv[++i]);
        else if (argument == "--dump-obstacles")
            options.mDumpObstacles = true;
        else if (argument == "--inspect" && hasValue)
        {
            char* end = nullptr;
            const long id = strtol(argv[++i], &end, 10);
            if (*end != '\0' || id < INT32_MIN || id > INT32_MAX)
                return false;
            options.mInspectId = static_cast<int32_t>(id);
            options.mInspect = true;
        }
        else if (argument == "--option" && hasValue)
        {
            if (!ParseOptionArgument(argv[++i], options.mOptions))
                return false;
        }
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            positional.push_back(argument);
    }
    if (positional.size() != 3)
        return false;
    options.mContent = positional[0];
    options.mMap = positional[1];
    options.mFile = positional[2];
    return true;
}

// The file's parts between the marker lines. A chunk keeps blank lines in place of the lines
// before it, so that script positions name the file's own line numbers.
std::vector<ActionRunChunk> SplitActionRunFile(const std::string& text)
{
    std::vector<ActionRunChunk> chunks(1);
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line))
    {
        ++number;
        if (line.rfind("--@ ", 0) == 0)
        {
            chunks.back().mMarker = line.substr(4);
            chunks.emplace_back();
            chunks.back().mFirstLine = number + 1;
            chunks.back().mText.assign(static_cast<size_t>(number), '\n');
            continue;
        }
        chunks.back().mText += line;
        chunks.back().mText += '\n';
    }
    return chunks;
}

std::string FormatNumber(double value)
{
    char text[64];
    snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string JoinIds(const std::vector<int32_t>& ids)
{
    if (ids.empty())
        return "-";
    std::string text;
    for (const int32_t id : ids)
    {
        if (!text.empty())
            text += ',';
        text += std::to_string(id);
    }
    return text;
}

bool PrintActionRunAssert(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    printf("assert %s\n", message != nullptr && message[0] != '\0' ? message : (expression ? expression : ""));
    fflush(stdout);
    return true;
}

int PrintFromLua(lua_State* state)
{
    const int count = lua_gettop(state);
    std::string text;
    for (int i = 1; i <= count; ++i)
    {
        size_t length = 0;
        const char* part = luaL_tolstring(state, i, &length);
        if (i > 1)
            text += '\t';
        text.append(part != nullptr ? part : "", length);
        lua_pop(state, 1);
    }
    printf("lua %s\n", text.c_str());
    fflush(stdout);
    return 0;
}

// The words of a recorded call after its name.
std::vector<std::string> CallWords(const std::string& call)
{
    std::vector<std::string> words;
    std::istringstream stream(call);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

void InstallActionRunRecorders()
{
    sControllerCallRecorder = [](const std::string& call) {
        const std::vector<std::string> words = CallWords(call);
        if (words.size() == 5 && words[0] == "SetLightBarColor")
            printf("lightbar %s %s %s\n", words[2].c_str(), words[3].c_str(), words[4].c_str());
        fflush(stdout);
    };
    sDebugPrintRecorder = [](const std::string& call) {
        if (call.rfind("DebugPrintf ", 0) == 0)
            printf("print %s\n", call.substr(12).c_str());
        fflush(stdout);
    };
    StoreClient::sCallRecorder = [](const std::string& call) {
        if (call.rfind("SetAchievement ", 0) == 0)
            printf("achievement %s\n", call.substr(15).c_str());
        else if (call.rfind("SetRichPresence ", 0) == 0)
            printf("presence %s\n", call.substr(16).c_str());
        fflush(stdout);
    };
}

void RemoveActionRunRecorders()
{
    sControllerCallRecorder = nullptr;
    sDebugPrintRecorder = nullptr;
    StoreClient::sCallRecorder = nullptr;
}

class ActionRunSession
{
public:
    ActionRunSession(const ActionRunOptions& options, App& app, World& world)
        : mOptions(options),
          mApp(app),
          mWorld(world)
    {
        for (const auto& [id, control] : Controls::sControlsById)
        {
            if (control != nullptr)
                mControlsAtStart[control->mName.c_str()] = control->mEnabled;
        }
        mScreens = CurrentScreens();
        mLutName = mApp.mColorGradingComponent.mLutName;
    }

    int Run(const std::vector<ActionRunChunk>& chunks)
    {
        const std::string chunkName = std::filesystem::path(mOptions.mFile).stem().string();
        for (const ActionRunChunk& chunk : chunks)
        {
            ScriptManager::LuaInterface.RunString(chunk.mText.c_str(), chunkName.c_str());
            ReportScreens();
            if (!chunk.mMarker.empty() && !RunMarker(chunk.mMarker))
            {
                fprintf(stderr, "unknown marker: --@ %s\n", chunk.mMarker.c_str());
                return 2;
            }
        }
        ReportRequests();
        Step(mOptions.mSteps, kActionRunStep);
        ReportTexts();
        ReportShownOptions();
        if (mOptions.mInspect)
            Inspect();
        if (mOptions.mDumpObstacles)
            DumpObstacles();
        if (!mOptions.mPicture.empty() && !WritePicture(mOptions.mPicture))
        {
            fprintf(stderr, "cannot write %s\n", mOptions.mPicture.c_str());
            return 1;
        }
        return 0;
    }

private:
    // The begin request and the checkpoint names the script left.
    void ReportRequests() const
    {
        printf("begin %d %s resetapp %d clear %d resetvideo %d\n", static_cast<int>(mWorld.mBeginRequest),
               mWorld.mNextMapName.c_str(), mWorld.mResetAppOnBegin ? 1 : 0, mWorld.mClearOnBegin ? 1 : 0,
               mWorld.mResetMoviesOnBegin ? 1 : 0);
        printf("save name %s dev %s nextmapsave %d\n", ProgressManager::sSaveName.c_str(),
               ProgressManager::sDevSaveName.c_str(), ProgressManager::sSaveOnNextMapBegin ? 1 : 0);
        fflush(stdout);
    }

    static void PrintLogLine(void*, uint32_t level, const char* line, size_t length)
    {
        if (level != kLogInfo)
            return;
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            --length;
        printf("%.*s\n", static_cast<int>(length), line);
    }

    // The inspector in a headless ImGui context of its own; the text of its second frame, line by
    // line (the first frame finds the thing, the second shows the id as found).
    void Inspect() const
    {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGuiContext* context = ImGui::CreateContext();
        ImGui::SetCurrentContext(context);
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1920.0f, 1080.0f);
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        std::string logged;
        io.ClipboardUserData = &logged;
        io.SetClipboardTextFn = [](void* user, const char* text) { static_cast<std::string*>(user)->assign(text); };

        ObstacleManager::sThingIdFilter = mOptions.mInspectId;
        const Camera& camera = Camera::Instance();
        const Vector2 cursorScreen(static_cast<float>(ConfigOptions::X) / 2.0f,
                                   static_cast<float>(ConfigOptions::Y) / 2.0f);
        const Vector2 cursorWorld = camera.ScreenToWorld(cursorScreen);
        for (int frame = 0; frame < 2; ++frame)
        {
            logged.clear();
            io.DeltaTime = kActionRunStep;
            ImGui::NewFrame();
            ImGui::LogToClipboard();
            ImGui::SetNextWindowSize(ImVec2(960.0f, 1080.0f));
            ImGui::Begin("Things");
            ObstacleManager::DrawDebugWindow(Vector2(0.0f, 0.0f), cursorScreen, cursorWorld, camera);
            ImGui::End();
            ImGui::LogFinish();
            ImGui::Render();
        }
        std::istringstream lines(logged);
        for (std::string line; std::getline(lines, line);)
            printf("| %s\n", line.c_str());
        fflush(stdout);
        ImGui::DestroyContext(context);
        ImGui::SetCurrentContext(previous);
    }

    void DumpObstacles() const
    {
        ObstacleManager* obstacles = ObstacleManager::Instance();
        const int sink = Log::AddSink(&PrintLogLine, nullptr);
        ObstacleManager::Dump(obstacles->GetList(ObstacleListKey::All));
        Log::RemoveSink(sink);
        fflush(stdout);
    }

    // The text boxes of every thing, by thing id and then in the thing's order, and every format
    // container in the order of creation.
    void ReportTexts() const
    {
        for (const auto& [id, thing] : ThingsById())
        {
            if (thing->mText == nullptr)
                continue;
            const std::vector<GUIComponentTextBox*>& boxes = thing->mText->GetTextBoxes();
            for (size_t i = 0; i < boxes.size(); ++i)
                printf("textbox %d %zu %s scale %.2f hidden %d\n", id, i, boxes[i]->GetText().c_str(),
                       static_cast<double>(boxes[i]->mScale), boxes[i]->mIsHidden ? 1 : 0);
        }
        for (const GUIComponentTextBox* format : TextSystem::GetFormatContainers())
        {
            const Color colour = format->mTextColor;
            printf("format %s color %d %d %d %d\n", format->mData.Name.c_str(), colour.Red(), colour.Green(),
                   colour.Blue(), colour.Alpha());
        }
        fflush(stdout);
    }

    void ReportShownOptions() const
    {
        for (const std::string& name : mOptions.mShownOptions)
        {
            const ConfigOption* option = ConfigOptions::FindOption(name);
            printf("option %s %s\n", name.c_str(), option != nullptr ? ConfigOptions::PlainText(*option).c_str() : "-");
        }
        fflush(stdout);
    }

    bool RunMarker(const std::string& marker)
    {
        const std::vector<std::string> words = CallWords(marker);
        if (words.empty())
            return false;
        if (words[0] == "step" && words.size() >= 2 && words.size() <= 3)
        {
            Step(std::atoi(words[1].c_str()), words.size() == 3 ? std::stof(words[2]) : kActionRunStep);
            return true;
        }
        if (words[0] == "probe" && words.size() == 3)
        {
            Probe(std::atoi(words[1].c_str()), std::atoi(words[2].c_str()));
            return true;
        }
        if (words[0] == "dump" && words.size() == 1)
        {
            Dump();
            return true;
        }
        return false;
    }

    void Step(int32_t count, float dt)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            mApp.Update(dt);
            DrawFrame();
            ReportScreens();
            TrackGrading();
        }
    }

    // The world as WorldSample draws it, then the camera's fade over the whole view, as the screen
    // manager lays it over the world.
    void DrawFrame()
    {
        DrawSampleWorld(mApp, mWorld, Rectangle(0, 0, mOptions.mWidth, mOptions.mHeight));
        // The fade covers the camera's view in design units: the screen's own camera looks at the
        // middle of the view.
        const Camera& camera = Camera::Instance();
        DrawManager::SetCameraPosition(Vector2(static_cast<float>(camera.mViewportWidth) * 0.5f,
                                               static_cast<float>(camera.mViewportHeight) * 0.5f),
                                       1.0f);
        DrawManager::Begin(DrawManager::sGuiEffect, ForgeCommonBlendState::AlphaBlend, ForgeCommonDepthState::None, 0);
        camera.DrawFade();
        DrawManager::End();
        FinishSampleFrame();
        mDrawn = true;
    }

    bool WritePicture(const std::string& path) const
    {
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        if (mDrawn)
            ForgeRenderer::ReadBackScreenshot(pixels, width, height);
        return !pixels.empty() && stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height),
                                                 static_cast<int>(kActionRunBytesPerPixel), pixels.data(),
                                                 static_cast<int>(width * kActionRunBytesPerPixel)) != 0;
    }

    void Probe(int32_t x, int32_t y)
    {
        std::vector<uint8_t> pixels;
        uint32_t width = 0;
        uint32_t height = 0;
        if (mDrawn)
            ForgeRenderer::ReadBackScreenshot(pixels, width, height);
        if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height ||
            pixels.size() < static_cast<size_t>(width) * height * kActionRunBytesPerPixel)
        {
            printf("pixel none %d %d\n", x, y);
            return;
        }
        const uint8_t* pixel =
            &pixels[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * kActionRunBytesPerPixel];
        printf("pixel %d %d = %u %u %u %u\n", x, y, pixel[0], pixel[1], pixel[2], pixel[3]);
        fflush(stdout);
    }

    std::vector<std::string> CurrentScreens() const
    {
        std::vector<std::string> names;
        const ScreenManager* screens = mApp.GetScreenManager();
        for (size_t i = 0; screens != nullptr && i < screens->GetScreenCount(); ++i)
            names.emplace_back(screens->GetScreenAt(i)->GetName());
        return names;
    }

    // The screens that left and joined the stack since the last look, by name.
    void ReportScreens()
    {
        const std::vector<std::string> now = CurrentScreens();
        std::vector<std::string> before = mScreens;
        for (const std::string& name : now)
        {
            const auto found = std::find(before.begin(), before.end(), name);
            if (found != before.end())
                before.erase(found);
        }
        for (const std::string& name : before)
            printf("pop %s\n", name.c_str());
        std::vector<std::string> remaining = mScreens;
        for (const std::string& name : now)
        {
            const auto found = std::find(remaining.begin(), remaining.end(), name);
            if (found != remaining.end())
                remaining.erase(found);
            else
                printf("push %s\n", name.c_str());
        }
        mScreens = now;
        fflush(stdout);
    }

    void TrackGrading()
    {
        const std::string& name = mApp.mColorGradingComponent.mLutName;
        if (name != mLutName)
        {
            mPreviousLutName = mLutName;
            mLutName = name;
        }
    }

    void DumpSpeech(const char* who, const SpeechComponent& speech) const
    {
        printf("speech %s channel %d queue %zu paused %d\n", who, speech.mCurrentChannelId, speech.mQueue.size(),
               speech.mPaused ? 1 : 0);
    }

    void Dump()
    {
        TrackGrading();
        Camera& camera = Camera::Instance();
        printf("camera zoom %s target %s speed %s location %s %s follow %s clamp %s soft %s shaking %d walls %zu\n",
               FormatNumber(camera.mZoom).c_str(), FormatNumber(camera.mBaseZoom).c_str(),
               FormatNumber(camera.mZoomSpeed).c_str(), FormatNumber(camera.mLocation.x).c_str(),
               FormatNumber(camera.mLocation.y).c_str(), JoinIds(camera.mFollowIds).c_str(),
               JoinIds(camera.mClampIds).c_str(), FormatNumber(camera.mClampSoftness).c_str(),
               camera.IsShaking() ? 1 : 0, camera.mWallIds.size());
        const Vector4& fade = camera.mFadeColor;
        const Vector4& target = camera.mFadeTargetColor;
        printf("fade %s %s %s %s target %s %s %s %s rate %s\n", FormatNumber(fade.x).c_str(),
               FormatNumber(fade.y).c_str(), FormatNumber(fade.z).c_str(), FormatNumber(fade.w).c_str(),
               FormatNumber(target.x).c_str(), FormatNumber(target.y).c_str(), FormatNumber(target.z).c_str(),
               FormatNumber(target.w).c_str(), FormatNumber(camera.mFadeRate).c_str());

        if (const Player* player = PlayerManager::Instance().GetFirstPlayer())
            printf("rumble %s %s queued %zu\n", FormatNumber(player->mRumbleLow).c_str(),
                   FormatNumber(player->mRumbleHigh).c_str(), player->mRumbleRequests.size());
        if (SpeechComponent::sPlayerSpeech != nullptr)
            DumpSpeech("player", *SpeechComponent::sPlayerSpeech);
        const std::map<int32_t, Thing*> things = ThingsById();
        for (const auto& [id, thing] : things)
        {
            if (thing->mSpeech != nullptr)
                DumpSpeech(std::to_string(id).c_str(), *thing->mSpeech);
        }

        for (auto name = mScreens.rbegin(); name != mScreens.rend(); ++name)
            printf("screen %s\n", name->c_str());

        if (const OutlineList* outlines = mWorld.GetOutlineList())
        {
            for (const auto& [id, thing] : things)
            {
                if (const OutlineEntry* outline = outlines->FindThingOutline(thing))
                    printf("outline %d %08X %s %s\n", id, outline->color.ToArgb(),
                           FormatNumber(outline->opacity).c_str(), FormatNumber(outline->thickness).c_str());
            }
        }

        if (const AnimationManager* animations = GetWorldAnimationManager())
        {
            AnimationManager::NameCounts counts = animations->CountAnimationsByName();
            std::sort(counts.begin(), counts.end(),
                      [](const auto& a, const auto& b) { return strcmp(a.first.c_str(), b.first.c_str()) < 0; });
            for (const auto& [name, count] : counts)
                printf("anims %s %d\n", name.c_str(), count);
        }
        for (const auto& [id, thing] : things)
        {
            const Animation* animation = thing->mAnimation;
            if (animation == nullptr)
                continue;
            printf("anim %d %s scale %s offset %s %s\n", id, animation->GetName(),
                   FormatNumber(animation->mBody.GetScale()).c_str(), FormatNumber(animation->mOffset.x).c_str(),
                   FormatNumber(animation->mOffset.y).c_str());
        }
        std::vector<std::pair<std::string, std::string>> swaps;
        for (const auto& [from, to] : AnimationManager::sSwapTable)
            swaps.emplace_back(from.c_str(), to.c_str());
        std::sort(swaps.begin(), swaps.end());
        for (const auto& [from, to] : swaps)
            printf("swap %s %s\n", from.c_str(), to.c_str());

        if (const BloomComponent* bloom = mApp.mBloomComponent)
            printf("bloom %s %s\n",
                   bloom->GetTargetSettings().mName.empty() ? "-" : bloom->GetTargetSettings().mName.c_str(),
                   FormatNumber(bloom->GetTransitionProgress()).c_str());
        const ColorGradingComponent& grading = mApp.mColorGradingComponent;
        printf("grading %s %s %s\n", grading.mCurrentLut != nullptr ? mLutName.c_str() : "-",
               grading.mPreviousLut != nullptr && !mPreviousLutName.empty() ? mPreviousLutName.c_str() : "-",
               FormatNumber(grading.mProgress).c_str());

        for (const auto& [id, control] : Controls::sControlsById)
        {
            if (control == nullptr)
                continue;
            const auto start = mControlsAtStart.find(control->mName.c_str());
            if (start == mControlsAtStart.end() || start->second != control->mEnabled)
                printf("control %s enabled %d\n", control->mName.c_str(), control->mEnabled ? 1 : 0);
        }
        const Thing* listener = AudioManager::mListener.Get();
        if (listener != nullptr)
            printf("listener %d\n", listener->mId);
        else
            printf("listener camera\n");
        fflush(stdout);
    }

    std::map<int32_t, Thing*> ThingsById() const
    {
        std::map<int32_t, Thing*> things;
        for (const auto& [id, thing] : mWorld.mThings)
        {
            if (thing != nullptr)
                things[id] = thing;
        }
        return things;
    }

    const ActionRunOptions& mOptions;
    App& mApp;
    World& mWorld;
    bool mDrawn = false;
    std::vector<std::string> mScreens;
    std::map<std::string, bool> mControlsAtStart;
    std::string mLutName;
    std::string mPreviousLutName;
};

// The first player plays the map's player unit of the lowest id, as the game's start gives it one.
void GiveFirstPlayerItsUnit(World& world)
{
    Player* player = PlayerManager::Instance().GetPlayer(0);
    if (player == nullptr || player->mActiveUnit != nullptr)
        return;
    PlayerUnit* first = nullptr;
    for (const auto& [id, thing] : world.mThings)
    {
        PlayerUnit* unit = cast<PlayerUnit>(thing);
        if (unit != nullptr && (first == nullptr || id < first->mId))
            first = unit;
    }
    if (first != nullptr)
        player->SetActiveUnit(first);
}

bool ReadActionRunFile(const std::string& path, std::string& text)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}

int RunActionRun(const ActionRunOptions& options, const std::vector<ActionRunChunk>& chunks)
{
    const std::filesystem::path documents = MakeSampleDocuments("ActionRun");
    MountSampleContent(options.mContent, documents.string());
    if (!ApplySampleOptions(options.mOptions))
    {
        std::filesystem::remove_all(documents);
        return 2;
    }
    ConfigOptions::X = options.mWidth;
    ConfigOptions::Y = options.mHeight;
    ConfigOptions::FullScreen = false;
    // A headless run never has the window's focus.
    ConfigOptions::RequireFocusToUpdate = false;
    ConfigOptions::UseSwapchainBlit = false;

    int status = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("ActionRun", static_cast<uint32_t>(options.mWidth), static_cast<uint32_t>(options.mHeight)))
        {
            fprintf(stderr, "the renderer did not start\n");
            std::filesystem::remove_all(documents);
            return 1;
        }
        App* app = &StartSampleGame();
        // The hidden window never gets the focus: the game runs as if it had it.
        app->mHasFocus = true;
        World* world = World::Instance();
        if (!BeginSampleMap(*app, *world, options.mMap, kActionRunStep, kActionRunLoadSteps))
        {
            fprintf(stderr, "the map %s did not load\n", options.mMap.c_str());
            status = 1;
        }
        else
        {
            // The map's start may have put options back to the settings'; the run's own hold.
            ApplySampleOptions(options.mOptions);
            ConfigOptions::RequireFocusToUpdate = false;
            GiveFirstPlayerItsUnit(*world);
            lua_register(ScriptManager::LuaInterface.GetState(), "print", &PrintFromLua);
            InstallActionRunRecorders();
            ActionRunSession session(options, *app, *world);
            status = session.Run(chunks);
            RemoveActionRunRecorders();
        }
        VEL_DELETE(app);
    }
    std::filesystem::remove_all(documents);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    ActionRunOptions options;
    if (!ParseActionRunOptions(argc, argv, options))
        return ActionRunUsage();
    std::string text;
    if (!ReadActionRunFile(options.mFile, text))
    {
        fprintf(stderr, "cannot read %s\n", options.mFile.c_str());
        return 1;
    }
    SetAssertHandler(PrintActionRunAssert);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunActionRun(options, SplitActionRunFile(text));
}
