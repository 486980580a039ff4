// Runs the live editor on a map of a content tree from a script, the way a developer drives it:
//
//   LiveEdit CONTENT MAP --script FILE [--option NAME=VALUE]...
//   LiveEdit --array ints|names|points|groups KEY [VALUE...]
//
// The game starts on CONTENT as the sample tools start it (SDL's offscreen driver unless
// SDL_VIDEODRIVER names another), with DebugKeysEnabled and UnsafeDebugKeysEnabled on before the
// application initialises (then the options given), begins MAP and runs the script. Each step is one
// 1/60 s update as the game runs it: the SDL events through the window messages, the input system,
// the screens' update with the players' input pass (which reaches the debug keys and the editor) and
// the world's step. Script lines ("#" starts a comment):
//   step [N]                             N updates (default 1)
//   key [ctrl] [shift] [alt] NAME         the modifiers and the SDL scancode NAME pressed for one
//                                        step, then released for one step
//   hold [ctrl] [shift] [alt] NAME N      the same, held for N steps
//   mouse X Y                            the cursor moved to the screen point of world point X, Y
//   mouse on ID                          the cursor moved to the screen point of that thing's
//                                        selection point
//   command NAME                         the editor command NAME run from the command tables
//   clipboard TEXT                       the system clipboard set to the rest of the line
//   option NAME VALUE                    an option set
//   print records|selection|stacks|pick|option NAME|editing|unsaved|clipboard|camera
//   print groups                         "group <name> parent <name|-> children <names|-> order <n>
//                                        states <F> <S> <V> things <n> holds <0|1> blend <mode>" per
//                                        group of the editor's list, in list order
//   print rows                           "rows <names of the group editor's selected rows, sorted>"
//   print worldgroups                    "worldgroups <names>" of the world's groups in draw order
//   print grouplist                      "grouplist <index> <name> parent <name|-> children <names|->
//                                        blend <mode>" per entry of the editor's group list
//   print physical                       "physical current <values> relative <values>" of the physical
//                                        properties window (skew, intensity, opacity, hsv, flip,
//                                        preset, ambient, color, colorhsv)
//   print mapdata                        "mapdata backdrop <r> <g> <b> <a> brightness <b> ambient <x>
//                                        <y> <z> intensity <i>" of the current map
//   shot FILE                            the world drawn once and written as a PNG picture
//   down KEY / up KEY                    a key held across steps (an SDL scancode name, or ctrl,
//                                        shift, alt for the left modifier keys)
//   button down|up left|right|middle     a mouse button, for the next step
//   wheel up|down                        one notch of the wheel, for the next step
//   mouse screen X Y                     the cursor to design-space X, Y, for the next step
//   window NAME ARG...                   a tool window's operation (SetSelectionRgb R G B,
//                                        SetSelectionColorChannel C A, SetSelectionSkewAngle A,
//                                        SetSelectionSkewScale A, SetSelectionIntensity A MIN MAX,
//                                        AdjustSelectionProperty NAME A MIN MAX,
//                                        SetSelectionPropertyText NAME TEXT, SetSelectionMaterial NAME,
//                                        SetGroupVisible|SetGroupSelectable|SetGroupFrozen GROUP 0|1,
//                                        HideAllButGroups GROUP..., RenameGroup OLD NEW,
//                                        DeleteThingGroup NAME, AddThingGroup NAME)
//   window-release                       the physical-properties window saw the button released
//   print hover|field ID NAME|note ID|summary
//   print top undo|redo|history-undo|history-redo
//                                        "top <stack> <record>" for the stack's newest record with
//                                        its values ("top <stack> -" when empty)
//   destroy ID                           the thing removed from the world at once (not an edit)
//   load MAP                             the map begun again as a load request does (the world
//                                        cleared first)
//   leave                                the editor asked to leave the map; "left" is printed when
//                                        it lets the game go
//   dialog confirm|alternate|cancel      that button of the dialog on top pressed
//   print dialog                         "dialog <screen name> title <title|-> confirm <label> prompt
//                                        <text>" of the dialog on top (a message dialog's text as its
//                                        prompt), line breaks as "\n"
//                                        ("dialog -" when none is open)
//   frame [N]                            N drawn frames: one update and one draw each as the game
//                                        runs them (the screen manager's draw with the editor's
//                                        overlay and windows, the debug GUI's frame); from the first
//                                        one on, every step, key and hold of the script is such a
//                                        frame
//   frame until WINDOW|TEXT [N]          drawn frames until one shows that widget (as press finds
//                                        it; "error no item ..." and status 1 when none has after
//                                        600 frames)
//   press WINDOW|TEXT [N]                a left click (down one frame, up the next) at the centre of
//                                        the N-th widget (default 1) of that window whose shown text
//                                        is TEXT in the last frame ("error no item ..." and status 1
//                                        when there is none)
//   ui-mouse X Y / ui-down|ui-up left|right / ui-click X Y [right] [double] / ui-drag X1 Y1 X2 Y2 N
//                                        the debug GUI's mouse, in ImGui's screen coordinates
//   ui-wheel N                           one drawn frame with N notches of the wheel (negative:
//                                        towards the user) at the debug GUI's mouse
//   type TEXT                            text typed into the debug GUI in the next frame
//   drop PATH                            a file dropped on the game window
//   call NAME                            a developer command by name
//   screenshot PATH                      the next frame written as a PNG picture
//   print windows|texts|draw|style       the last frame's top-level ImGui windows ("window <title>
//                                        <x> <y> <w> <h>"), texts ("| <line>", then "text «<string>»"
//                                        per text run the game drew, line breaks as "\n"), draw
//                                        requests and highlights ("draw ..."), the debug GUI's title
//                                        colours
//   print item WINDOW|TEXT [N] / print pixel X Y
//   print images                         "images <names>": the textures the last frame's ImGui
//                                        images show, sorted, each once ("-" for none)
//   print swatch                         the asset swatch: "swatch candidates <names in grid order|->",
//                                        "swatch category|organization|selected <name|->", "newobstacle
//                                        <SourceName> <SourceOrganization> <IsCopy> <Name> <Graphic>"
//                                        ("-" for an empty text)
//   print extents                        the extent editor: "extents record <name|-> open <0|1> parent
//                                        <name|-> points <n> <x,y;...|-> offset <x> <y> tallness <t>
//                                        unsaved <0|1> undo <n> redo <n> drag <mode> selected <i>
//                                        origin <i> concave <0|1> zoom <z> fit <s> imagescale <s>
//                                        imageoffset <x> <y> canvas <x> <y> <w> <h> centre <x> <y>
//                                        preview <id|0>" (numbers "%.3f")
//   print textures                       "textures loaded <names> visible <names> spawn <names> remove
//                                        <names>" of the swatch, each sorted ("-" when empty)
//   print packages                       "package <name> <state>" per package file the asset manager
//                                        holds an entry of, once the queued loads are done
//   print user-file NAME                 "file <line>" for each line of that per-user file, once
//                                        the queued saves are written
// Reports print as "ASSERT <message>", debug-print lines as "debug <text>", editor-log lines as
// "editor <text>". A command line or script it cannot read exits with status 2 naming the line; a map
// that does not load exits with status 1.
//
// With --array it starts nothing: a fresh map text writer writes an unnamed object holding the one
// array (ints as decimal values, names as texts, points as "X,Y", groups as default groups of those
// names), and the writer's text is printed with one line break after it.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/SampleGame.h"
#include "../Common/ToolArguments.h"
#include "../Common/WorldFrame.h"
#include "Code/App.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapTextWriter.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/EditorLog.h"
#include "Code/Debug/ImAssetSwatch.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/ImMapProperties.h"
#include "Code/Debug/ImPhysicalProperties.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Things/Thing.h"
#include "Code/ToolsUI/UndoRedoManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Linux/Code/ContentFolders.h"
#include "Linux/Code/HandleDropFile.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Linux/Code/WindowMessages.h"
#include "LiveEditFrame.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;

constexpr float kLiveEditStep = 1.0f / 60.0f;
constexpr int32_t kLiveEditLoadSteps = 6000;
// "frame until" gives up after this many frames (ten seconds of the game's time).
constexpr int32_t kLiveEditWaitFrames = 600;
// The window is the size of the 1920 x 1080 design space, so a window pixel is a screen unit.
constexpr int32_t kLiveEditWidth = 1920;
constexpr int32_t kLiveEditHeight = 1080;

struct LiveEditArguments
{
    std::string mContent;
    std::string mMap;
    std::string mScript;
    std::vector<std::pair<std::string, std::string>> mOptions;
};

int LiveEditUsage()
{
    fprintf(stderr, "usage: LiveEdit CONTENT MAP --script FILE [--option NAME=VALUE]...\n"
                    "       LiveEdit --array ints|names|points|groups KEY [VALUE...]\n");
    return 2;
}

std::string Fixed(float value)
{
    char text[64];
    // A negated zero prints as 0.
    snprintf(text, sizeof(text), "%.3f", static_cast<double>(value + 0.0f));
    return text;
}

template <typename T, typename Format>
std::string JoinList(const std::vector<T>& items, Format format)
{
    if (items.empty())
        return "-";
    std::string text;
    for (const T& item : items)
        text += (text.empty() ? "" : ",") + format(item);
    return text;
}

// --- The array mode ---

int WriteArray(int argc, char** argv)
{
    if (argc < 4)
        return LiveEditUsage();
    const std::string kind = argv[2];
    const char* key = argv[3];
    MapTextWriter writer;
    writer.BeginObject(nullptr);
    if (kind == "ints")
    {
        std::vector<int32_t> values;
        for (int i = 4; i < argc; ++i)
        {
            int32_t value = 0;
            if (!LiveEditor::ParseInt(argv[i], value))
                return LiveEditUsage();
            values.push_back(value);
        }
        writer.WriteArray(key, values);
    }
    else if (kind == "names")
    {
        std::vector<HashGuid> values;
        for (int i = 4; i < argc; ++i)
            values.push_back(HashGuid::Intern(argv[i]));
        writer.WriteArray(key, values);
    }
    else if (kind == "points")
    {
        std::vector<Vector2> values;
        for (int i = 4; i < argc; ++i)
        {
            float x = 0.0f;
            float y = 0.0f;
            char rest = 0;
            if (sscanf(argv[i], "%f,%f%c", &x, &y, &rest) != 2)
                return LiveEditUsage();
            values.push_back({x, y});
        }
        writer.WriteArray(key, values);
    }
    else if (kind == "groups")
    {
        std::vector<MapThingGroup> values;
        for (int i = 4; i < argc; ++i)
            values.emplace_back(HashGuid::Intern(argv[i]));
        writer.WriteArray(key, values);
    }
    else
    {
        return LiveEditUsage();
    }
    writer.EndLevel();
    printf("%s\n", writer.GetText().c_str());
    return 0;
}

// --- The script ---

struct ScriptLine
{
    int32_t mNumber = 0;
    std::vector<std::string> mWords;
    std::string mRest;  // the text after the first word
};

bool ReadScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error)
{
    std::ifstream in(path);
    if (!in)
    {
        error = "cannot read " + path;
        return false;
    }
    std::string text;
    for (int32_t number = 1; std::getline(in, text); ++number)
    {
        const size_t start = text.find_first_not_of(" \t\r");
        if (start == std::string::npos || text[start] == '#')
            continue;
        ScriptLine line;
        line.mNumber = number;
        std::istringstream words(text.substr(start));
        for (std::string word; words >> word;)
            line.mWords.push_back(word);
        const size_t space = text.find(' ', start);
        if (space != std::string::npos)
        {
            line.mRest = text.substr(space + 1);
            while (!line.mRest.empty() && (line.mRest.back() == '\r' || line.mRest.back() == '\n'))
                line.mRest.pop_back();
        }
        lines.push_back(std::move(line));
    }
    return true;
}

// The debug GUI without a platform back end: the script hands ImGui its mouse and text, and no
// window layout file is written.
void StartDebugGui()
{
    DebugGui2::Init(nullptr);
    ImGui::GetIO().IniFilename = nullptr;
}

class LiveEditRun
{
public:
    LiveEditRun(App& app, SDL_Window* window) : mApp(app), mWindow(window) {}

    void Step(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (mDrawnFrames)
            {
                DrawFrame();
                continue;
            }
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0)
                ForwardInputEvent(event);
            mApp.Update(kLiveEditStep);
        }
    }

    // One update and one draw as the game runs them, the debug GUI's frame included; from now on
    // every step of the script is such a frame.
    void DrawFrame()
    {
        if (ImGui::GetCurrentContext() == nullptr)
            StartDebugGui();
        mDrawnFrames = true;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0)
            ForwardInputEvent(event);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(mUiMouse.x, mUiMouse.y);
        io.MouseDown[0] = mUiButtons[0];
        io.MouseDown[1] = mUiButtons[1];
        // Keys pushed as events leave the system's modifier state alone: the held ones are given
        // to the debug GUI directly.
        io.KeyCtrl = (mModifiers & KMOD_LCTRL) != 0;
        io.KeyShift = (mModifiers & KMOD_LSHIFT) != 0;
        io.KeyAlt = (mModifiers & KMOD_LALT) != 0;
        if (!mTyped.empty())
            io.AddInputCharactersUTF8(mTyped.c_str());
        mTyped.clear();
        io.MouseWheel = mUiWheel;
        mUiWheel = 0.0f;
        mCapture.Begin();
        mApp.Update(kLiveEditStep);
        if (!RenderCommands::CanWrite())
            RenderCommands::WaitUntilCanWrite();
        mApp.Draw(kLiveEditStep);
        DrawManager::Finish();
        // As the render thread does after a present: a requested screenshot shows this frame.
        if (mApp.IsScreenshotRequested())
            mApp.CaptureScreenshot();
        RenderCommands::FinishRead(false);
        mCapture.End();
        if (!mShotPath.empty())
        {
            mShot = SampleScreenshot::ReadBack();
            mShotWritten = mShot.WritePng(mShotPath);
            mShotPath.clear();
        }
    }

    // A click of the left (or right) button at an ImGui point: down for one frame, up in the next.
    void UiClick(Vector2 at, int32_t button, int32_t clicks)
    {
        mUiMouse = at;
        for (int32_t i = 0; i < clicks; ++i)
        {
            mUiButtons[button] = true;
            DrawFrame();
            mUiButtons[button] = false;
            DrawFrame();
        }
    }

    void UiDrag(Vector2 from, Vector2 to, int32_t frames)
    {
        mUiMouse = from;
        mUiButtons[0] = true;
        DrawFrame();
        for (int32_t i = 1; i <= frames; ++i)
        {
            mUiMouse = Vector2Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames));
            DrawFrame();
        }
        mUiButtons[0] = false;
        DrawFrame();
    }

    FrameCapture mCapture;
    Vector2 mUiMouse{-1.0f, -1.0f};
    bool mUiButtons[2] = {false, false};
    std::string mTyped;
    float mUiWheel = 0.0f;
    bool mDrawnFrames = false;
    // The next drawn frame is written here; the last screenshot's pixels.
    std::string mShotPath;
    SampleScreenshot mShot;
    bool mShotWritten = false;

    bool PushKey(const std::string& name, bool down)
    {
        const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
        if (scancode == SDL_SCANCODE_UNKNOWN)
            return false;
        SDL_Event event = {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = SDL_GetWindowID(mWindow);
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        event.key.keysym.mod = mModifiers;
        SDL_PushEvent(&event);
        return true;
    }

    // The modifiers pressed, the key held for `steps`, then everything released for one step.
    bool PressKey(const std::vector<std::string>& words, size_t first, size_t last, int32_t steps)
    {
        std::vector<std::string> modifiers;
        for (size_t i = first; i < last; ++i)
        {
            const std::string& word = words[i];
            if (word == "ctrl")
                modifiers.push_back("Left Ctrl");
            else if (word == "shift")
                modifiers.push_back("Left Shift");
            else if (word == "alt")
                modifiers.push_back("Left Alt");
            else
                return false;
        }
        if (SDL_GetScancodeFromName(words[last].c_str()) == SDL_SCANCODE_UNKNOWN)
            return false;
        for (const std::string& modifier : modifiers)
        {
            mModifiers |= ModifierBit(modifier);
            PushKey(modifier, true);
        }
        PushKey(words[last], true);
        Step(steps);
        PushKey(words[last], false);
        for (const std::string& modifier : modifiers)
        {
            mModifiers &= static_cast<uint16_t>(~ModifierBit(modifier));
            PushKey(modifier, false);
        }
        Step(1);
        return true;
    }

    void MoveMouseToWorld(Vector2 world)
    {
        const Vector2 screen = Camera::Instance().WorldToScreen(world);
        MoveMouseToScreen(screen);
    }

    // The cursor to the screen point in one step, then one more step.
    void MoveMouseToScreen(Vector2 screen)
    {
        MoveMouseOnly(screen);
        Step(2);
    }

    // Queues the move for the next step only.
    void MoveMouseOnly(Vector2 screen)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(mWindow);
        event.motion.x = static_cast<int32_t>(std::lround(screen.x));
        event.motion.y = static_cast<int32_t>(std::lround(screen.y));
        event.motion.state = mButtons;
        SDL_PushEvent(&event);
    }

    // A key held across steps: an SDL scancode name, or ctrl, shift, alt for the left modifiers.
    bool SetKey(const std::string& word, bool down)
    {
        std::string name = word;
        if (word == "ctrl")
            name = "Left Ctrl";
        else if (word == "shift")
            name = "Left Shift";
        else if (word == "alt")
            name = "Left Alt";
        if (SDL_GetScancodeFromName(name.c_str()) == SDL_SCANCODE_UNKNOWN)
            return false;
        if (name == "Left Ctrl" || name == "Left Shift" || name == "Left Alt")
            mModifiers =
                down ? (mModifiers | ModifierBit(name)) : (mModifiers & static_cast<uint16_t>(~ModifierBit(name)));
        return PushKey(name, down);
    }

    bool SetButton(const std::string& name, bool down)
    {
        uint8_t button = 0;
        if (name == "left")
            button = SDL_BUTTON_LEFT;
        else if (name == "right")
            button = SDL_BUTTON_RIGHT;
        else if (name == "middle")
            button = SDL_BUTTON_MIDDLE;
        else
            return false;
        mButtons = down ? (mButtons | SDL_BUTTON(button)) : (mButtons & ~SDL_BUTTON(button));
        SDL_Event event = {};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(mWindow);
        event.button.button = button;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
        return true;
    }

    bool Wheel(const std::string& direction)
    {
        if (direction != "up" && direction != "down")
            return false;
        SDL_Event event = {};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = SDL_GetWindowID(mWindow);
        event.wheel.y = direction == "up" ? 1 : -1;
        SDL_PushEvent(&event);
        return true;
    }

private:
    static uint16_t ModifierBit(const std::string& name)
    {
        if (name == "Left Ctrl")
            return KMOD_LCTRL;
        if (name == "Left Shift")
            return KMOD_LSHIFT;
        return KMOD_LALT;
    }

    App& mApp;
    SDL_Window* mWindow = nullptr;
    uint16_t mModifiers = KMOD_NONE;
    uint32_t mButtons = 0;
};

const char* DataTypeName(GameDataType type)
{
    const EnumInfo& info = EnumNames<GameDataType>::kInfo;
    const auto index = static_cast<uint32_t>(type);
    return index < info.mCount ? info.mNames[index] : "Unknown";
}

void PrintRecords()
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups == nullptr)
        return;
    std::vector<MapThing*> records = groups->GetAllMapThings();
    std::sort(records.begin(), records.end(),
              [](const MapThing* a, const MapThing* b) { return a->mDef.mId < b->mDef.mId; });
    for (const MapThing* record : records)
    {
        const MapThingDef& d = record->mDef;
        const Thing* thing = World::FindThing(d.mId);
        const std::string live =
            thing != nullptr ? Fixed(thing->GetLocation().x) + " " + Fixed(thing->GetLocation().y) : std::string("-");
        printf("record %d %s %s loc %s %s angle %s scale %s skew %s %s color %u %u %u %u hsv %s %s %s flip %d %d "
               "parallax %s z %s tall %s groups %s attach %d %s frozen %d selectable %d visible %d live %s\n",
               d.mId, DataTypeName(d.mDataType), d.mName.c_str(), Fixed(d.mLocation.x).c_str(),
               Fixed(d.mLocation.y).c_str(), Fixed(d.mAngle).c_str(), Fixed(d.mScale).c_str(),
               Fixed(d.mSkewAngle).c_str(), Fixed(d.mSkewScale).c_str(), d.mColor.Red(), d.mColor.Green(),
               d.mColor.Blue(), d.mColor.Alpha(), Fixed(d.mHue).c_str(), Fixed(d.mSaturation).c_str(),
               Fixed(d.mValue).c_str(), d.mFlipHorizontal ? 1 : 0, d.mFlipVertical ? 1 : 0,
               Fixed(d.mParallaxAmount).c_str(), Fixed(d.mOffsetZ).c_str(), Fixed(d.mTallness).c_str(),
               JoinList(d.mGroupNames, [](HashGuid g) { return std::string(g.c_str()); }).c_str(), d.mAttachToID,
               JoinList(d.mAttachedIDs, [](int32_t id) { return std::to_string(id); }).c_str(), d.mFrozen ? 1 : 0,
               d.mSelectable ? 1 : 0, d.mVisible ? 1 : 0, live.c_str());
    }
}

std::string DescribeRecord(const IUndoRedoRecord* record)
{
    std::string text = record->GetDescription();
    if (const UndoTransaction* transaction = record->cast<UndoTransaction>())
    {
        text += "{";
        for (size_t i = 0; i < transaction->mRecords.size(); ++i)
            text += (i == 0 ? "" : " ") + DescribeRecord(transaction->mRecords[i]);
        text += "}";
    }
    return text;
}

void PrintStack(const char* name, const std::vector<IUndoRedoRecord*>& stack)
{
    std::string text = std::string(name) + " " + std::to_string(stack.size());
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        text += " " + DescribeRecord(*it);
    printf("%s\n", text.c_str());
}

std::string ValueText(const Value& value)
{
    switch (value.GetType())
    {
    case TypeId::Bool:
        return value.ToBool() ? "true" : "false";
    case TypeId::Int32:
    case TypeId::Enum8:
    case TypeId::Enum32:
        return std::to_string(value.ToInt32());
    case TypeId::Float:
    case TypeId::Double:
        return Fixed(value.ToFloat());
    default:
        return value.ToString();
    }
}

bool PrintField(const std::string& idText, const std::string& name)
{
    int32_t id = 0;
    Thing* thing = LiveEditor::ParseInt(idText.c_str(), id) ? World::FindThing(id) : nullptr;
    if (thing == nullptr || thing->GetMapThing() == nullptr)
        return false;
    const PropertyInfo info = thing->GetMapThing()->GetFieldByName(name.c_str());
    if (info.mType == TypeId::None)
        return false;
    Value value = ReflectionHelper::GetValue(info);
    printf("field %d %s %s\n", id, name.c_str(), ValueText(value).c_str());
    return true;
}

bool PrintNote(const std::string& idText)
{
    int32_t id = 0;
    if (!LiveEditor::ParseInt(idText.c_str(), id))
        return false;
    const auto found = LiveEditor::sLastEditedProperties.find(id);
    if (found == LiveEditor::sLastEditedProperties.end())
        printf("note %d -\n", id);
    else
        printf("note %d %s %s\n", id, found->second.mName.c_str(), ValueText(found->second.mValue).c_str());
    return true;
}

std::string IdsByNameText(const ImGroupEditor::IdsByName& table)
{
    std::vector<std::pair<std::string, std::vector<int32_t>>> entries;
    for (const auto& [name, ids] : table)
        entries.emplace_back(name.c_str(), ids);
    if (entries.empty())
        return "-";
    std::sort(entries.begin(), entries.end());
    std::string text;
    for (const auto& [name, ids] : entries)
    {
        if (!text.empty())
            text += ";";
        text += name + "=" + JoinList(ids, [](int32_t id) { return std::to_string(id); });
    }
    return text;
}

void PrintSummary()
{
    const ImGroupEditor& groups = ImGroupEditor::Get();
    const PhysicalPropertyValues& values = ImPhysicalProperties::sCurrentValues;
    printf("summary %d names %s parallax %s color %u %u %u %u intensity %s hsv %s %s %s skew %s %s\n",
           LiveEditor::sSelectionDataSent, IdsByNameText(groups.mIdsByName).c_str(),
           IdsByNameText(groups.mParallaxIdsByName).c_str(), values.mColor.Red(), values.mColor.Green(),
           values.mColor.Blue(), values.mColor.Alpha(), Fixed(values.mIntensity).c_str(), Fixed(values.mHue).c_str(),
           Fixed(values.mSaturation).c_str(), Fixed(values.mValue).c_str(), Fixed(values.mSkewAngle).c_str(),
           Fixed(values.mSkewScale).c_str());
}

bool ParseFloat(const std::string& text, float& value)
{
    char* end = nullptr;
    value = std::strtof(text.c_str(), &end);
    return end != text.c_str() && *end == '\0';
}

// The tool windows' operations by name.
bool RunWindowOperation(const std::vector<std::string>& w, const std::string& rest)
{
    const std::string& name = w[1];
    std::vector<float> numbers;
    for (size_t i = 2; i < w.size(); ++i)
    {
        float number = 0.0f;
        if (ParseFloat(w[i], number))
            numbers.push_back(number);
    }
    const size_t arguments = w.size() - 2;
    const bool allNumbers = numbers.size() == arguments;
    if (name == "SetSelectionRgb" && allNumbers && arguments == 3)
        LiveEditor::SetSelectionRgb(Color(static_cast<uint8_t>(numbers[0]), static_cast<uint8_t>(numbers[1]),
                                          static_cast<uint8_t>(numbers[2]), 255));
    else if (name == "SetSelectionColorChannel" && allNumbers && arguments == 2)
        LiveEditor::SetSelectionColorChannel(static_cast<int32_t>(numbers[0]), numbers[1]);
    else if (name == "SetSelectionSkewAngle" && allNumbers && arguments == 1)
        LiveEditor::SetSelectionSkewAngle(numbers[0]);
    else if (name == "SetSelectionSkewScale" && allNumbers && arguments == 1)
        LiveEditor::SetSelectionSkewScale(numbers[0]);
    else if (name == "SetSelectionIntensity" && allNumbers && arguments == 3)
        LiveEditor::SetSelectionIntensity(numbers[0], numbers[1], numbers[2]);
    else if (name == "AdjustSelectionProperty" && arguments == 4 && numbers.size() == 3)
        LiveEditor::AdjustSelectionProperty(w[2], numbers[0], numbers[1], numbers[2]);
    else if (name == "SetSelectionPropertyText" && arguments >= 1)
    {
        // The text is the rest of the line after the property name.
        const size_t start = rest.find(w[2], rest.find(name) + name.size()) + w[2].size();
        const size_t text = rest.find_first_not_of(' ', start);
        LiveEditor::SetSelectionPropertyText(w[2], text == std::string::npos ? std::string() : rest.substr(text));
    }
    else if (name == "SetSelectionMaterial" && arguments == 1)
        LiveEditor::SetSelectionMaterial(w[2]);
    else if ((name == "SetGroupVisible" || name == "SetGroupSelectable" || name == "SetGroupFrozen") &&
             arguments == 2 && (w[3] == "0" || w[3] == "1"))
    {
        const HashGuid group = HashGuid::Intern(w[2].c_str());
        const bool on = w[3] == "1";
        if (name == "SetGroupVisible")
            LiveEditor::SetGroupVisible(group, on);
        else if (name == "SetGroupSelectable")
            LiveEditor::SetGroupSelectable(group, on);
        else
            LiveEditor::SetGroupFrozen(group, on);
    }
    else if (name == "RenameGroup" && arguments == 2)
        LiveEditor::RenameGroup(HashGuid::Intern(w[2].c_str()), HashGuid::Intern(w[3].c_str()));
    else if (name == "DeleteThingGroup" && arguments == 1)
        LiveEditor::DeleteThingGroup(HashGuid::Intern(w[2].c_str()));
    else if (name == "AddThingGroup" && arguments == 1)
        LiveEditor::AddThingGroup(w[2].c_str());
    else if (name == "HideAllButGroups")
    {
        std::vector<HashGuid> groups;
        for (size_t i = 2; i < w.size(); ++i)
            groups.push_back(HashGuid::Intern(w[i].c_str()));
        LiveEditor::HideAllButGroups(groups);
    }
    else
        return false;
    return true;
}

// The dialog on top of the screen stack: the newest message, exit-confirmation or three-way
// dialog that is not leaving (the HUD and the other menus are not dialogs).
MenuScreen* TopDialog()
{
    ScreenManager* screens = App::Instance()->GetScreenManager();
    if (screens == nullptr)
        return nullptr;
    for (size_t i = screens->GetScreenCount(); i > 0; --i)
    {
        GameScreen* screen = screens->GetScreenAt(i - 1);
        if (screen->IsExiting() || screen->mMarkedForRemoval)
            continue;
        if (dynamic_cast<MessageDialog*>(screen) != nullptr || dynamic_cast<ExitConfirmDialog*>(screen) != nullptr ||
            dynamic_cast<ThreeWayDialog*>(screen) != nullptr)
            return static_cast<MenuScreen*>(screen);
    }
    return nullptr;
}

std::string EscapeLineBreaks(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

void PrintDialog()
{
    MenuScreen* dialog = TopDialog();
    if (dialog == nullptr)
    {
        printf("dialog -\n");
        return;
    }
    const std::string title = dialog->mTitleText != nullptr ? dialog->mTitleText->GetText() : std::string();
    const std::string confirm = dialog->mConfirmButton != nullptr ? dialog->mConfirmButton->GetTextCopy() : "-";
    GUIComponentTextBox* promptBox = nullptr;
    if (auto* threeWay = dynamic_cast<ThreeWayDialog*>(dialog))
        promptBox = threeWay->mPromptText;
    else if (auto* question = dynamic_cast<ExitConfirmDialog*>(dialog))
        promptBox = question->mPromptText;
    else if (auto* message = dynamic_cast<MessageDialog*>(dialog))
        promptBox = message->mMessageText;
    const std::string prompt = promptBox != nullptr ? promptBox->GetText() : std::string();
    printf("dialog %s title %s confirm %s prompt %s\n", dialog->GetName(), title.empty() ? "-" : title.c_str(),
           confirm.c_str(), EscapeLineBreaks(prompt).c_str());
}

bool PressDialogButton(const std::string& which)
{
    MenuScreen* dialog = TopDialog();
    if (dialog == nullptr)
        return false;
    GUIComponentButton* button = which == "confirm"  ? dialog->mConfirmButton
                                 : which == "cancel" ? dialog->mCancelButton
                                                     : nullptr;
    if (auto* threeWay = dynamic_cast<ThreeWayDialog*>(dialog); threeWay != nullptr && which == "alternate")
        button = threeWay->mConfirmAlternateButton;
    if (button == nullptr)
        return false;
    button->Press(button->GetPosition());
    return true;
}

// The names of a texture set, sorted, "-" for none.
std::string TextureNames(const std::set<uint32_t>& ids)
{
    std::vector<std::string> names;
    for (const uint32_t id : ids)
        names.push_back(HashGuid::FromId(id).c_str());
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const std::string& name : names)
        joined += (joined.empty() ? "" : " ") + name;
    return joined.empty() ? "-" : joined;
}

void PrintSwatch()
{
    const ImAssetSwatch& swatch = sAssetSwatch;
    std::string candidates;
    for (const GameData* record : swatch.GetCandidates())
        candidates += std::string(" ") + record->mName.c_str();
    printf("swatch candidates%s\n", candidates.empty() ? " -" : candidates.c_str());
    const auto orDash = [](HashGuid name) { return name.empty() ? "-" : name.c_str(); };
    printf("swatch category %s\n", orDash(swatch.mSelectedCategory));
    printf("swatch organization %s\n", orDash(swatch.mSelectedOrganization));
    printf("swatch selected %s\n", swatch.mSelectedData != nullptr ? orDash(swatch.mSelectedData->mName) : "-");
    const NewObstacleArgs& args = swatch.mNewObstacleArgs;
    const auto text = [](const char* value) { return value[0] == '\0' ? "-" : value; };
    printf("newobstacle %s %s %d %s %s\n", text(args.SourceName), text(args.SourceOrganization), args.IsCopy ? 1 : 0,
           text(args.Name), text(args.Graphic));
}

void PrintExtents()
{
    const ImExtentEditor& editor = sAssetSwatch.mExtentEditor;
    const ExtentsSnapshot& current = editor.mCurrent;
    const auto number = [](float value) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
        return std::string(text);
    };
    std::string points;
    for (int32_t i = 0; i < current.mNumPoints; ++i)
        points += (i == 0 ? "" : ";") + number(current.mPoints[i].x) + "," + number(current.mPoints[i].y);
    const RectangleF& canvas = editor.mCanvasRect;
    const Vector2 centre = editor.GetCanvasCentre();
    const Thing* preview = editor.FindPreviewThing();
    const int32_t previewId =
        editor.mPreviewUnitId != -1 ? editor.mPreviewUnitId : static_cast<int32_t>(editor.mPreviewObstacleId);
    printf("extents record %s open %d parent %s points %d %s offset %s %s tallness %s unsaved %d undo %d redo %d "
           "drag %d selected %d origin %d concave %d zoom %s fit %s imagescale %s imageoffset %s %s canvas %s %s %s "
           "%s centre %s %s preview %d\n",
           editor.mDataPtr != nullptr ? editor.mDataPtr->mName.c_str() : "-", editor.mOpen ? 1 : 0,
           current.mInheritFrom.empty() ? "-" : current.mInheritFrom.c_str(), current.mNumPoints,
           points.empty() ? "-" : points.c_str(), number(current.mOffset.x).c_str(), number(current.mOffset.y).c_str(),
           number(current.mTallness).c_str(), editor.mUnsavedChanges ? 1 : 0, editor.mUndoStack.mCount,
           editor.mRedoStack.mCount, editor.mDragMode, editor.mSelectedPoint, editor.mTallnessOrigin,
           ImExtentEditor::IsConvex(current) ? 0 : 1, number(editor.mZoom).c_str(), number(editor.mFitScale).c_str(),
           number(editor.mImageScale).c_str(), number(editor.mImageOffset.x).c_str(),
           number(editor.mImageOffset.y).c_str(), number(canvas.x).c_str(), number(canvas.y).c_str(),
           number(canvas.width).c_str(), number(canvas.height).c_str(), number(centre.x).c_str(),
           number(centre.y).c_str(), preview != nullptr ? previewId : 0);
}

bool Print(const ScriptLine& line)
{
    const std::string& what = line.mWords.size() > 1 ? line.mWords[1] : std::string();
    if (what == "records")
        PrintRecords();
    else if (what == "dialog")
        PrintDialog();
    else if (what == "groups")
    {
        for (const MapThingGroup& group : LiveEditor::sThingGroups)
        {
            const GroupRow* row = ImGroupEditor::FindRow(group.GetName());
            const std::string children =
                JoinList(group.mDef.mChildGroups, [](HashGuid name) { return std::string(name.c_str()); });
            printf("group %s parent %s children %s order %d states %d %d %d things %d holds %d blend %d\n",
                   group.GetName().c_str(), group.GetParentGroup() == HashGuid() ? "-" : group.GetParentGroup().c_str(),
                   children.c_str(), row != nullptr ? row->mOrder : -1, row != nullptr ? row->mFrozenState : -1,
                   row != nullptr ? row->mSelectableState : -1, row != nullptr ? row->mVisibleState : -1,
                   row != nullptr ? row->mNumThings : 0, row != nullptr && row->mHoldsSelection ? 1 : 0,
                   group.GetBlendMode());
        }
    }
    else if (what == "grouplist")
    {
        for (size_t i = 0; i < LiveEditor::sThingGroups.size(); ++i)
        {
            const MapThingGroup& group = LiveEditor::sThingGroups[i];
            const std::string children =
                JoinList(group.mDef.mChildGroups, [](HashGuid name) { return std::string(name.c_str()); });
            printf("grouplist %zu %s parent %s children %s blend %d\n", i, group.GetName().c_str(),
                   group.GetParentGroup() == HashGuid() ? "-" : group.GetParentGroup().c_str(), children.c_str(),
                   group.GetBlendMode());
        }
    }
    else if (what == "worldgroups")
    {
        World* world = World::Instance();
        const GroupManager* manager = world != nullptr ? world->GetGroupManager() : nullptr;
        std::string joined;
        if (manager != nullptr)
            for (const MapThingGroup& group : manager->GetGroups())
                joined += (joined.empty() ? "" : " ") + std::string(group.GetName().c_str());
        printf("worldgroups %s\n", joined.c_str());
    }
    else if (what == "swatch")
        PrintSwatch();
    else if (what == "extents")
        PrintExtents();
    else if (what == "textures")
    {
        std::lock_guard<std::recursive_mutex> lock(sAssetSwatch.mTextureLock);
        const std::set<uint32_t> removing(sAssetSwatch.mTexturesToRemove.begin(), sAssetSwatch.mTexturesToRemove.end());
        printf("textures loaded %s visible %s spawn %s remove %s\n", TextureNames(sAssetSwatch.mLoadedTextures).c_str(),
               TextureNames(sAssetSwatch.mVisibleTextures).c_str(), TextureNames(sAssetSwatch.mSpawnTextures).c_str(),
               TextureNames(removing).c_str());
    }
    else if (what == "packages")
    {
        // A package the swatch loads is loaded by the loader thread: the list is read once it is idle.
        LoadTaskScheduler.WaitIdle();
        GameAssetManager& assets = *GameAssetManager::sInstance;
        for (const std::string& name : ImAssetSwatch::ListPackageNames())
        {
            const GameAssetManager::Package* package = assets.FindPackage(HashGuid::InternString(name));
            if (package != nullptr)
                printf("package %s %d\n", name.c_str(), static_cast<int>(package->mState));
        }
    }
    else if (what == "rows")
    {
        std::vector<std::string> names;
        for (const GroupRow* row : ImGroupEditor::GetSelectedRows())
            names.push_back(row->mGroup != nullptr ? row->mGroup->GetName().c_str() : "?");
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : " ") + name;
        printf("rows %s\n", joined.c_str());
    }
    else if (what == "physical")
    {
        const auto describe = [](const PhysicalPropertyValues& v) {
            char text[320];
            std::snprintf(
                text, sizeof(text),
                "skew %.3f %.3f intensity %.3f opacity %.3f hsv %.3f %.3f %.3f flip %d %d preset %d %s "
                "ambient %.3f color %d %d %d %d colorhsv %.3f %.3f %.3f",
                static_cast<double>(v.mSkewAngle), static_cast<double>(v.mSkewScale), static_cast<double>(v.mIntensity),
                static_cast<double>(v.mOpacity), static_cast<double>(v.mHue), static_cast<double>(v.mSaturation),
                static_cast<double>(v.mValue), v.mFlipHorizontally ? 1 : 0, v.mFlipVertically ? 1 : 0, v.mPresetIndex,
                v.mPresetName != nullptr ? v.mPresetName : "-", static_cast<double>(v.mAmbient), v.mColor.Red(),
                v.mColor.Green(), v.mColor.Blue(), v.mColor.Alpha(), static_cast<double>(v.mColorHue),
                static_cast<double>(v.mColorSaturation), static_cast<double>(v.mColorValue));
            return std::string(text);
        };
        printf("physical current %s relative %s\n", describe(ImPhysicalProperties::sCurrentValues).c_str(),
               describe(ImPhysicalProperties::sRelativeValues).c_str());
    }
    else if (what == "mapdata")
    {
        const MapData* data = World::Instance() != nullptr ? World::Instance()->mMap.mData : nullptr;
        if (data == nullptr)
            return false;
        const MapDataDef& def = data->mDef;
        printf("mapdata backdrop %d %d %d %d brightness %.3f ambient %.3f %.3f %.3f intensity %.3f\n",
               def.mBackdropColor.Red(), def.mBackdropColor.Green(), def.mBackdropColor.Blue(),
               def.mBackdropColor.Alpha(), static_cast<double>(def.mBrightness),
               static_cast<double>(def.mAmbientLightColor.x), static_cast<double>(def.mAmbientLightColor.y),
               static_cast<double>(def.mAmbientLightColor.z), static_cast<double>(ImMapProperties::sAmbientIntensity));
    }
    else if (what == "selection")
        printf("selection %s\n",
               JoinList(LiveEditor::sSelectedIds, [](int32_t id) { return std::to_string(id); }).c_str());
    else if (what == "stacks")
    {
        PrintStack("undo", LiveEditor::sUndoRedoManager.GetUndoStack());
        PrintStack("redo", LiveEditor::sUndoRedoManager.GetRedoStack());
        PrintStack("history-undo", LiveEditor::sSelectionHistory.GetUndoStack());
        PrintStack("history-redo", LiveEditor::sSelectionHistory.GetRedoStack());
    }
    else if (what == "top" && line.mWords.size() == 3)
    {
        const std::string& stack = line.mWords[2];
        const std::vector<IUndoRedoRecord*>* records =
            stack == "undo"           ? &LiveEditor::sUndoRedoManager.GetUndoStack()
            : stack == "redo"         ? &LiveEditor::sUndoRedoManager.GetRedoStack()
            : stack == "history-undo" ? &LiveEditor::sSelectionHistory.GetUndoStack()
            : stack == "history-redo" ? &LiveEditor::sSelectionHistory.GetRedoStack()
                                      : nullptr;
        if (records == nullptr)
            return false;
        printf("top %s %s\n", stack.c_str(),
               records->empty() ? "-" : LiveEditor::DescribeRecord(*records->back()).c_str());
    }
    else if (what == "pick")
    {
        std::vector<int32_t> ids;
        for (Thing* thing : LiveEditor::GetSelectionCandidates(PlayerManager::Instance().GetFirstPlayerInput()))
            ids.push_back(thing->mId);
        std::sort(ids.begin(), ids.end());
        printf("pick %s\n", JoinList(ids, [](int32_t id) { return std::to_string(id); }).c_str());
    }
    else if (what == "option" && line.mWords.size() == 3)
    {
        const ConfigOption* option = ConfigOptions::FindOption(line.mWords[2]);
        if (option == nullptr)
            return false;
        printf("option %s %s\n", line.mWords[2].c_str(), ConfigOptions::PlainText(*option).c_str());
    }
    else if (what == "editing")
        printf("editing %d %d\n", ConfigOptions::EditingMode ? 1 : 0, LiveEditor::INITIALIZED ? 1 : 0);
    else if (what == "unsaved")
        printf("unsaved %d\n", LiveEditor::sUnsavedChanges ? 1 : 0);
    else if (what == "clipboard")
    {
        char* text = SDL_GetClipboardText();
        printf("clipboard %s\n", text != nullptr ? text : "");
        SDL_free(text);
    }
    else if (what == "hover")
        printf("hover %d\n", LiveEditor::sHoveredId);
    else if (what == "cursor")
    {
        const Vector2 cursor = LiveEditor::GetMouseWorldPosition();
        printf("cursor %s %s\n", Fixed(cursor.x).c_str(), Fixed(cursor.y).c_str());
    }
    else if (what == "spawn")
    {
        const bool swatch = LiveEditor::sSpawnFromSwatch;
        const GameDataType type =
            static_cast<GameDataType>(swatch ? LiveEditor::sSwatchSpawnType : LiveEditor::sCopySpawnType);
        printf("spawn %d %s %s %s\n", swatch ? 1 : 0, DataTypeName(type),
               swatch ? LiveEditor::sSwatchSpawnName.c_str() : LiveEditor::sCopySpawnName.c_str(),
               swatch ? LiveEditor::sSwatchSpawnGroup.c_str() : LiveEditor::sCopySpawnGroup.c_str());
    }
    else if (what == "field" && line.mWords.size() == 4)
        return PrintField(line.mWords[2], line.mWords[3]);
    else if (what == "note" && line.mWords.size() == 3)
        return PrintNote(line.mWords[2]);
    else if (what == "summary")
        PrintSummary();
    else if (what == "camera")
    {
        const Camera& camera = Camera::Instance();
        printf("camera %s %s %s\n", Fixed(camera.mLocation.x).c_str(), Fixed(camera.mLocation.y).c_str(),
               Fixed(camera.GetZoom()).c_str());
    }
    else
        return false;
    return true;
}

// The per-user folder of the run.
std::filesystem::path sUserFolder;

// "file <line>" for each line of the per-user file of that name, once the queued saves are written.
bool PrintUserFile(const std::string& name)
{
    LoadTaskScheduler.WaitIdle();
    for (const std::filesystem::directory_entry& entry : std::filesystem::recursive_directory_iterator(sUserFolder))
    {
        if (entry.path().filename() != name)
            continue;
        std::ifstream file(entry.path());
        for (std::string text; std::getline(file, text);)
            printf("file %s\n", text.c_str());
        return true;
    }
    printf("error no file %s\n", name.c_str());
    return true;
}

// "WINDOW|TEXT [N]": the window's title, the widget's text and which of its widgets of that text
// (from 1).
bool ParseItem(const std::string& rest, std::string& window, std::string& text, int32_t& n)
{
    std::string item = rest;
    n = 1;
    const size_t space = item.rfind(' ');
    const size_t bar = item.find('|');
    if (space != std::string::npos && bar != std::string::npos && space > bar)
    {
        int32_t index = 0;
        if (LiveEditor::ParseInt(item.c_str() + space + 1, index) && index > 0 &&
            item.find_first_not_of("0123456789", space + 1) == std::string::npos)
        {
            n = index;
            item.resize(space);
        }
    }
    if (bar == std::string::npos)
        return false;
    window = item.substr(0, bar);
    text = item.substr(bar + 1);
    return true;
}

std::string Rounded(float value)
{
    return std::to_string(static_cast<int64_t>(std::lround(value)));
}

// The prints of drawn frames; 0 for a line that is not one, 1 printed, -1 for an item not drawn.
int32_t PrintFrame(LiveEditRun& run, const ScriptLine& line)
{
    const std::vector<std::string>& w = line.mWords;
    const std::string& what = w.size() > 1 ? w[1] : std::string();
    const FrameCapture& capture = run.mCapture;
    if (what == "windows" && w.size() == 2)
    {
        for (const FrameWindow& window : capture.mWindows)
            printf("window %s %s %s %s %s\n", window.mTitle.c_str(), Rounded(window.mX).c_str(),
                   Rounded(window.mY).c_str(), Rounded(window.mWidth).c_str(), Rounded(window.mHeight).c_str());
        return 1;
    }
    if (what == "texts" && w.size() == 2)
    {
        for (const std::string& text : capture.TextLines())
            printf("| %s\n", text.c_str());
        for (const std::string& text : capture.mGameTexts)
            printf("text «%s»\n", EscapeLineBreaks(text).c_str());
        return 1;
    }
    if (what == "images" && w.size() == 2)
    {
        std::set<std::string> names;
        const ImDrawData* drawData = ImGui::GetCurrentContext() != nullptr ? ImGui::GetDrawData() : nullptr;
        for (int i = 0; drawData != nullptr && i < drawData->CmdListsCount; ++i)
            for (const ImDrawCmd& command : drawData->CmdLists[i]->CmdBuffer)
                if (command.TextureId != nullptr && command.ElemCount > 0)
                    names.insert(static_cast<const ForgeTexture*>(command.TextureId)->mName);
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : " ") + name;
        printf("images %s\n", joined.empty() ? "-" : joined.c_str());
        return 1;
    }
    if (what == "draw" && w.size() == 2)
    {
        for (const std::string& draw : capture.mDraws)
            printf("%s\n", draw.c_str());
        return 1;
    }
    if (what == "item" && w.size() >= 3)
    {
        std::string window;
        std::string text;
        int32_t n = 1;
        const std::string rest = line.mRest.substr(line.mRest.find("item") + 5);
        if (!ParseItem(rest, window, text, n))
            return 0;
        const ImGuiShownText* item = capture.FindItem(window, text, n);
        if (item == nullptr)
        {
            printf("error no item %s|%s\n", window.c_str(), text.c_str());
            return -1;
        }
        printf("item %s|%s %s %s %s %s\n", window.c_str(), text.c_str(), Rounded(item->mX).c_str(),
               Rounded(item->mY).c_str(), Rounded(item->mWidth).c_str(), Rounded(item->mHeight).c_str());
        return 1;
    }
    if (what == "pixel" && w.size() == 4)
    {
        int32_t x = 0;
        int32_t y = 0;
        const SampleScreenshot& shot = run.mShot;
        if (!LiveEditor::ParseInt(w[2].c_str(), x) || !LiveEditor::ParseInt(w[3].c_str(), y) || x < 0 || y < 0 ||
            static_cast<uint32_t>(x) >= shot.mWidth || static_cast<uint32_t>(y) >= shot.mHeight)
            return 0;
        const uint8_t* pixel = &shot.mPixels[(static_cast<size_t>(y) * shot.mWidth + static_cast<size_t>(x)) * 4];
        printf("pixel %d %d = %u %u %u %u\n", x, y, pixel[0], pixel[1], pixel[2], pixel[3]);
        return 1;
    }
    if (what == "user-file" && w.size() == 3)
        return PrintUserFile(w[2]) ? 1 : 0;
    if (what == "style" && w.size() == 2)
    {
        if (ImGui::GetCurrentContext() == nullptr)
            StartDebugGui();
        const ImGuiStyle& style = ImGui::GetStyle();
        auto print = [](const char* name, const ImVec4& c) {
            auto byte = [](float channel) { return static_cast<int>(std::lround(channel * 255.0f)); };
            printf("style %s %d %d %d %d\n", name, byte(c.x), byte(c.y), byte(c.z), byte(c.w));
        };
        print("TitleBg", style.Colors[ImGuiCol_TitleBg]);
        print("TitleBgActive", style.Colors[ImGuiCol_TitleBgActive]);
        return 1;
    }
    return 0;
}

bool ParseFloatPair(const std::string& a, const std::string& b, Vector2& out)
{
    return ParseFloat(a, out.x) && ParseFloat(b, out.y);
}

// The lines of drawn frames; 0 for a line that is not one, 1 done, -1 a failure that ends the run.
int32_t RunFrameLine(LiveEditRun& run, const ScriptLine& line)
{
    const std::vector<std::string>& w = line.mWords;
    const std::string& verb = w[0];
    if (verb == "frame" && w.size() >= 3 && w[1] == "until")
    {
        // The rest after "until": frames are drawn until one shows the item (the streaming of a
        // texture, say, ends when a loader thread is done, in no fixed number of frames).
        std::string window;
        std::string text;
        int32_t n = 1;
        const size_t start = line.mRest.find_first_not_of(' ', line.mRest.find("until") + 5);
        if (start == std::string::npos || !ParseItem(line.mRest.substr(start), window, text, n))
            return 0;
        for (int32_t i = 0; i < kLiveEditWaitFrames; ++i)
        {
            run.DrawFrame();
            if (run.mCapture.FindItem(window, text, n) != nullptr)
                return 1;
        }
        printf("error no item %s|%s after %d frames\n", window.c_str(), text.c_str(), kLiveEditWaitFrames);
        return -1;
    }
    if (verb == "frame" && w.size() <= 2)
    {
        int32_t count = 1;
        if (w.size() == 2 && (!LiveEditor::ParseInt(w[1].c_str(), count) || count < 1))
            return 0;
        for (int32_t i = 0; i < count; ++i)
            run.DrawFrame();
        return 1;
    }
    if (verb == "press" && w.size() >= 2)
    {
        std::string window;
        std::string text;
        int32_t n = 1;
        if (!ParseItem(line.mRest, window, text, n))
            return 0;
        const ImGuiShownText* item = run.mCapture.FindItem(window, text, n);
        if (item == nullptr)
        {
            printf("error no item %s|%s\n", window.c_str(), text.c_str());
            return -1;
        }
        run.UiClick(Vector2(item->mX + item->mWidth / 2.0f, item->mY + item->mHeight / 2.0f), 0, 1);
        return 1;
    }
    Vector2 a;
    Vector2 b;
    if (verb == "ui-mouse" && w.size() == 3 && ParseFloatPair(w[1], w[2], a))
    {
        run.mUiMouse = a;
        return 1;
    }
    if ((verb == "ui-down" || verb == "ui-up") && w.size() == 2 && (w[1] == "left" || w[1] == "right"))
    {
        run.mUiButtons[w[1] == "left" ? 0 : 1] = verb == "ui-down";
        return 1;
    }
    if (verb == "ui-click" && w.size() >= 3 && w.size() <= 5 && ParseFloatPair(w[1], w[2], a))
    {
        int32_t button = 0;
        int32_t clicks = 1;
        for (size_t i = 3; i < w.size(); ++i)
        {
            if (w[i] == "right")
                button = 1;
            else if (w[i] == "double")
                clicks = 2;
            else
                return 0;
        }
        run.UiClick(a, button, clicks);
        return 1;
    }
    int32_t frames = 0;
    if (verb == "ui-drag" && w.size() == 6 && ParseFloatPair(w[1], w[2], a) && ParseFloatPair(w[3], w[4], b) &&
        LiveEditor::ParseInt(w[5].c_str(), frames) && frames > 0)
    {
        run.UiDrag(a, b, frames);
        return 1;
    }
    if (verb == "ui-wheel" && w.size() == 2 && ParseFloat(w[1], a.x))
    {
        run.mUiWheel = a.x;
        run.DrawFrame();
        return 1;
    }
    if (verb == "type" && w.size() >= 2)
    {
        run.mTyped += line.mRest;
        return 1;
    }
    if (verb == "drop" && w.size() == 2)
    {
        HandleDropFile(w[1].c_str());
        return 1;
    }
    if (verb == "call" && w.size() == 2)
    {
        if (!DebugFunctions::CallByName(w[1].c_str()))
        {
            printf("error no command %s\n", w[1].c_str());
            return -1;
        }
        return 1;
    }
    if (verb == "screenshot" && w.size() == 2)
    {
        run.mShotPath = w[1];
        run.DrawFrame();
        return run.mShotWritten ? 1 : -1;
    }
    if (verb == "print")
        return PrintFrame(run, line);
    return 0;
}

bool RunLine(LiveEditRun& run, const ScriptLine& line)
{
    const std::vector<std::string>& w = line.mWords;
    const std::string& verb = w[0];
    if (verb == "step")
    {
        int32_t count = 1;
        if (w.size() > 2 || (w.size() == 2 && (!LiveEditor::ParseInt(w[1].c_str(), count) || count < 0)))
            return false;
        run.Step(count);
        return true;
    }
    if (verb == "key")
        return w.size() >= 2 && run.PressKey(w, 1, w.size() - 1, 1);
    if (verb == "hold")
    {
        int32_t steps = 0;
        return w.size() >= 3 && LiveEditor::ParseInt(w.back().c_str(), steps) && steps > 0 &&
               run.PressKey(w, 1, w.size() - 2, steps);
    }
    if ((verb == "down" || verb == "up") && w.size() == 2)
        return run.SetKey(w[1], verb == "down");
    if (verb == "button" && w.size() == 3 && (w[1] == "down" || w[1] == "up"))
        return run.SetButton(w[2], w[1] == "down");
    if (verb == "wheel" && w.size() == 2)
        return run.Wheel(w[1]);
    if (verb == "mouse" && w.size() == 4 && w[1] == "screen")
    {
        float x = 0.0f;
        float y = 0.0f;
        if (!ParseFloat(w[2], x) || !ParseFloat(w[3], y))
            return false;
        run.MoveMouseOnly({x, y});
        return true;
    }
    if (verb == "window" && w.size() >= 2)
        return RunWindowOperation(w, line.mRest);
    if (verb == "window-release" && w.size() == 1)
    {
        LiveEditor::sPropertyEditStarted = false;
        return true;
    }
    if (verb == "mouse" && w.size() == 3 && w[1] == "on")
    {
        int32_t id = 0;
        if (!LiveEditor::ParseInt(w[2].c_str(), id))
            return false;
        const Thing* thing = World::FindThing(id);
        if (thing == nullptr)
            return false;
        run.MoveMouseToScreen(Camera::Instance().WorldToScreenParallax(LiveEditor::GetSelectionPoint(*thing),
                                                                       LiveEditor::GetThingParallax(*thing)));
        return true;
    }
    if (verb == "mouse" && w.size() == 3)
    {
        char* end = nullptr;
        const float x = std::strtof(w[1].c_str(), &end);
        if (*end != '\0')
            return false;
        const float y = std::strtof(w[2].c_str(), &end);
        if (*end != '\0')
            return false;
        run.MoveMouseToWorld({x, y});
        return true;
    }
    if (verb == "command" && w.size() == 2)
        return LiveEditor::RunCommand(w[1]);
    if (verb == "load" && w.size() == 2)
        return BeginSampleMap(*App::Instance(), *World::Instance(), w[1], kLiveEditStep, kLiveEditLoadSteps);
    if (verb == "leave" && w.size() == 1)
    {
        LiveEditor::AttemptLeave([] { printf("left\n"); });
        return true;
    }
    if (verb == "dialog" && w.size() == 2)
        return PressDialogButton(w[1]);
    if (verb == "destroy" && w.size() == 2)
    {
        int32_t id = 0;
        Thing* thing = LiveEditor::ParseInt(w[1].c_str(), id) ? World::FindThing(id) : nullptr;
        if (thing == nullptr)
            return false;
        thing->QueueRemoval();
        LiveEditor::FlushRemovals();
        return true;
    }
    if (verb == "clipboard")
        return SDL_SetClipboardText(line.mRest.c_str()) == 0;
    if (verb == "option" && w.size() >= 3)
        return ConfigOptions::SetFromString(w[1], line.mRest.substr(line.mRest.find(' ') + 1));
    if (verb == "print")
        return Print(line);
    if (verb == "shot" && w.size() == 2)
    {
        App& app = *App::Instance();
        DrawSampleWorldFrame(app, *World::Instance(), Rectangle(0, 0, kLiveEditWidth, kLiveEditHeight));
        return SampleScreenshot::ReadBack().WritePng(w[1]);
    }
    return false;
}

int RunScript(LiveEditRun& run, const std::vector<ScriptLine>& lines)
{
    for (const ScriptLine& line : lines)
    {
        const int32_t frameLine = RunFrameLine(run, line);
        if (frameLine < 0)
        {
            fflush(stdout);
            return 1;
        }
        if (frameLine == 0 && !RunLine(run, line))
        {
            fprintf(stderr, "LiveEdit: script line %d cannot be read\n", line.mNumber);
            return 2;
        }
        fflush(stdout);
    }
    return 0;
}

bool ParseArguments(int argc, char** argv, LiveEditArguments& arguments)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--script" && i + 1 < argc)
            arguments.mScript = argv[++i];
        else if (argument == "--option" && i + 1 < argc)
        {
            if (!ParseOptionArgument(argv[++i], arguments.mOptions))
                return false;
        }
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            positional.push_back(argument);
    }
    if (positional.size() != 2 || arguments.mScript.empty())
        return false;
    arguments.mContent = positional[0];
    arguments.mMap = positional[1];
    return true;
}

int RunLiveEdit(const LiveEditArguments& arguments, const std::vector<ScriptLine>& lines)
{
    const std::filesystem::path documents = MakeSampleDocuments("LiveEdit");
    MountSampleContent(arguments.mContent, documents.string());
    ConfigOptions::DebugKeysEnabled = true;
    ConfigOptions::UnsafeDebugKeysEnabled = true;
    if (!ApplySampleOptions(arguments.mOptions))
    {
        std::filesystem::remove_all(documents);
        return 2;
    }
    ConfigOptions::X = kLiveEditWidth;
    ConfigOptions::Y = kLiveEditHeight;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;
    ConfigOptions::RequireFocusToUpdate = false;

    LiveEditor::sLogRecorder = [](const std::string& line) { printf("editor %s\n", line.c_str()); };
    sDebugPrintRecorder = [](const std::string& call) {
        // "DebugPrintf <category> <line>": the line alone.
        const size_t first = call.find(' ');
        const size_t second = first == std::string::npos ? first : call.find(' ', first + 1);
        printf("debug %s\n", second == std::string::npos ? call.c_str() : call.c_str() + second + 1);
    };

    int status = 0;
    {
        const char* driver = getenv("SDL_VIDEODRIVER");
        const std::string keepDriver = driver != nullptr ? driver : "";
        HeadlessToolRenderer renderer;
        if (!keepDriver.empty())
            setenv("SDL_VIDEODRIVER", keepDriver.c_str(), 1);
        if (!renderer.Open("LiveEdit", kLiveEditWidth, kLiveEditHeight))
        {
            fprintf(stderr, "LiveEdit: the renderer did not start\n");
            std::filesystem::remove_all(documents);
            return 1;
        }
        initInputSystemSDL(renderer.GetSdlWindow());
        App* app = &StartSampleGame();
        // The profile saves (the editor windows' open state among them) go to the per-user folder.
        PCSaveDevice saves;
        saves.Init();
        sLocalSaveDevice = &saves;
        if (ProfileManager::sCurrentProfileName.empty())
            ProfileManager::sCurrentProfileName = ProfileManager::kFirstProfileName;
        sUserFolder = documents;
        // The hidden window never gets the focus: the game runs as if it had it.
        app->mHasFocus = true;
        ConfigOptions::RequireFocusToUpdate = false;
        PlayerManager& players = PlayerManager::Instance();
        if (players.GetFirstPlayerInput() == nullptr)
            players.AssignController(players.AddPlayer(0), InputHandler::MousePlayerIndex);
        World* world = World::Instance();
        const bool mapExists = FileSystem::Exists(FileSystem::ResolvePath(kResourceMaps, arguments.mMap + ".map_text"));
        if (!mapExists || !BeginSampleMap(*app, *world, arguments.mMap, kLiveEditStep, kLiveEditLoadSteps))
        {
            fprintf(stderr, "LiveEdit: the map %s did not load\n", arguments.mMap.c_str());
            status = 1;
        }
        else
        {
            LiveEditRun run(*app, renderer.GetSdlWindow());
            status = RunScript(run, lines);
        }
        fflush(stdout);
        VEL_DELETE(app);
        sLocalSaveDevice = nullptr;
        saves.Shutdown();
        cleanExitInputSystem();
    }
    LiveEditor::sLogRecorder = nullptr;
    sDebugPrintRecorder = nullptr;
    std::filesystem::remove_all(documents);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::string(argv[1]) == "--array")
        return WriteArray(argc, argv);
    LiveEditArguments arguments;
    if (!ParseArguments(argc, argv, arguments))
        return LiveEditUsage();
    std::vector<ScriptLine> lines;
    std::string error;
    if (!ReadScript(arguments.mScript, lines, error))
    {
        fprintf(stderr, "LiveEdit: %s\n", error.c_str());
        return 2;
    }
    SetAssertHandler(PrintAssertLine);
    return RunLiveEdit(arguments, lines);
}
