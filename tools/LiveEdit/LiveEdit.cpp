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
//   shot FILE                            the world drawn once and written as a PNG picture
// Reports print as "ASSERT <message>", debug-print lines as "debug <text>", editor-log lines as
// "editor <text>". A command line or script it cannot read exits with status 2 naming the line; a map
// that does not load exits with status 1.
//
// With --array it starts nothing: a fresh map text writer writes an unnamed object holding the one
// array (ints as decimal values, names as texts, points as "X,Y", groups as default groups of those
// names), and the writer's text is printed with one line break after it.
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/SampleGame.h"
#include "../Common/WorldFrame.h"
#include "Code/App.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/MapData/MapTextWriter.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/EditorLog.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Thing.h"
#include "Code/ToolsUI/UndoRedoManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Linux/Code/ContentFolders.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;

constexpr float kLiveEditStep = 1.0f / 60.0f;
constexpr int32_t kLiveEditLoadSteps = 6000;
constexpr int32_t kLiveEditWidth = 640;
constexpr int32_t kLiveEditHeight = 360;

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

bool PrintLiveEditReport(const char* expression, const char* message, const char*, uint32_t, const char*)
{
    printf("ASSERT %s\n", message != nullptr && message[0] != '\0' ? message : expression);
    fflush(stdout);
    return true;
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

class LiveEditRun
{
public:
    LiveEditRun(App& app, SDL_Window* window) : mApp(app), mWindow(window) {}

    void Step(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0)
                ForwardInputEvent(event);
            mApp.Update(kLiveEditStep);
        }
    }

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

    void MoveMouseToScreen(Vector2 screen)
    {
        // The camera answers in the design resolution; the window is smaller.
        const Camera& camera = Camera::Instance();
        const float scaleX = static_cast<float>(kLiveEditWidth) / static_cast<float>(camera.mViewportWidth);
        const float scaleY = static_cast<float>(kLiveEditHeight) / static_cast<float>(camera.mViewportHeight);
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(mWindow);
        event.motion.x = static_cast<int32_t>(screen.x * scaleX);
        event.motion.y = static_cast<int32_t>(screen.y * scaleY);
        SDL_PushEvent(&event);
        // Two steps: the move is read, then the cursor's world position follows the camera.
        Step(2);
        // The pixel grid is coarser than the design resolution: the cursor lands on the point.
        if (InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput())
        {
            input->mCursor.mPosition = screen;
        }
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

bool Print(const ScriptLine& line)
{
    const std::string& what = line.mWords.size() > 1 ? line.mWords[1] : std::string();
    if (what == "records")
        PrintRecords();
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
        if (!RunLine(run, line))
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
            const std::string pair = argv[++i];
            const size_t equals = pair.find('=');
            if (equals == std::string::npos || equals == 0)
                return false;
            arguments.mOptions.emplace_back(pair.substr(0, equals), pair.substr(equals + 1));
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
    const std::filesystem::path documents =
        std::filesystem::temp_directory_path() / ("LiveEdit-" + std::to_string(getpid()));
    std::filesystem::create_directories(documents);
    MountSampleContent(arguments.mContent, documents.string());
    ConfigOptions::DebugKeysEnabled = true;
    ConfigOptions::UnsafeDebugKeysEnabled = true;
    for (const auto& [name, value] : arguments.mOptions)
    {
        if (!ConfigOptions::SetFromString(name, value))
        {
            fprintf(stderr, "LiveEdit: unknown option %s\n", name.c_str());
            std::filesystem::remove_all(documents);
            return 2;
        }
    }
    ConfigOptions::X = kLiveEditWidth;
    ConfigOptions::Y = kLiveEditHeight;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;
    ConfigOptions::RequireFocusToUpdate = false;

    LiveEditor::sLogRecorder = [](const std::string& line) { printf("editor %s\n", line.c_str()); };
    sDebugPrintCallRecorder = [](const std::string& call) {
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
        cleanExitInputSystem();
    }
    LiveEditor::sLogRecorder = nullptr;
    sDebugPrintCallRecorder = nullptr;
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
    SetAssertHandler(PrintLiveEditReport);
    return RunLiveEdit(arguments, lines);
}
