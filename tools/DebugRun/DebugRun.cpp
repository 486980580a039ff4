// Runs the debug foundations without a game window and plays a script of lines against them:
//   DebugRun [--option NAME=VALUE]... [--debug-root DIR] --script FILE
// The per-user folder ($XDG_DATA_HOME/Orvane II) is the save root; the debug root is the tool's
// own folder, as it is the game's, unless --debug-root names another. Script lines:
//   print CATEGORY TEXT...        DebugPrintf of the named category with the text
//   world FRAMES | world none     a world whose frame count is FRAMES; none removes it
//   option NAME=VALUE             sets a configuration option
//   cycle +1|-1                   cycles the shown category: "category <name>"
//   ring CATEGORY                 "ring <category> count <n> head <h>", "line <i> «<text>»" oldest first
//   timer                         "timer <seconds>" of the message timer
//   input SECONDS                 the overlay's input step of that many seconds
//   capture | stop                the dashboard's capture start (mask, open, bit 0) and stop
//   zone NAME                     a general zone opened and closed
//   mask                          "mask 0x<hex>" of the profiler mask
//   p4 ARG...                     the version-control client into 64 bytes: "p4 <result> «<output>»"
//   editor-log FILE LINE TEXT...  one editor log line from FILE at LINE
//   animation NAME COUNT [gui|debug]  COUNT live animations in the World (or GUI, Debug) manager
//   anims                         the animation count dump
//   imgui                         one ImGui frame with a window "DebugRun" on the headless renderer:
//                                 "imgui-draw <lists> <vertices>" of the frame's copy, "font-scale <s>"
//   convert R G B A               "imvec4 <x> <y> <z> <w>", "imu32 <hex>", "imu32-alpha0 <hex>"
//   screen-pos X Y                "screen-pos <x> <y>" at the resolution of the options X and Y
// Log lines print as "log <text>", assertions as "ASSERT <message>" and each file written as
// "file <path>". Numbers print with "%g". Exit status 0, 1 for a line it cannot play, 2 for a
// wrong command line.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/AnimationCountDump.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/EditorLog.h"
#include "Code/Debug/Profiler.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/Perforce.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/RenderCommandDrawImGui.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/World/World.h"
#include "Linux/Code/ContentFolders.h"
#include "Linux/Code/UserFolders.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"
#include "Platform/Os/Thread.h"

#include <imgui.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace vel;

constexpr int kExitBadLine = 1;
constexpr int kExitUsage = 2;
constexpr uint32_t kP4OutputBytes = 64;
constexpr uint32_t kHeadlessWidth = 320;
constexpr uint32_t kHeadlessHeight = 180;
constexpr uint32_t kHeadlessRecords = 64;
constexpr float kImGuiWindowWidth = 240.0f;
constexpr float kImGuiWindowHeight = 120.0f;
constexpr int32_t kDesignWidth = 1920;
constexpr int32_t kDesignHeight = 1080;

void PrintLogLine(void*, uint32_t, const char* line, size_t length)
{
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        --length;
    std::printf("log %.*s\n", static_cast<int>(length), line);
    std::fflush(stdout);
}

std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

// The text after the first `count` words of the line.
std::string Rest(const std::string& line, size_t count)
{
    size_t at = 0;
    for (size_t i = 0; i < count; ++i)
    {
        at = line.find_first_not_of(' ', at);
        at = at == std::string::npos ? line.size() : line.find(' ', at);
        if (at == std::string::npos)
            return std::string();
    }
    const size_t start = line.find_first_not_of(' ', at);
    return start == std::string::npos ? std::string() : line.substr(start);
}

bool SetOption(const std::string& assignment)
{
    const size_t equals = assignment.find('=');
    return equals != std::string::npos &&
           ConfigOptions::SetFromString(assignment.substr(0, equals), assignment.substr(equals + 1));
}

class DebugRun
{
public:
    explicit DebugRun(std::string debugRoot) : mDebugRoot(std::move(debugRoot)) {}

    ~DebugRun()
    {
        if (mImGuiStarted)
            DebugGui2::Shutdown();
        mRenderer.reset();
        if (mAnimationsStarted)
        {
            AnimationManager::Exit();
            EntityManager::GetManager(ManagerId::World).Update(0.0f);
            for (auto& [name, record] : mAnimationRecords)
                GameDataManager::sAnimationDataMap.erase(record->mName);
        }
        World::Exit();
        ReleaseDebugLines();
        LiveEditor::CloseLog();
    }
    DebugRun(const DebugRun&) = delete;
    DebugRun& operator=(const DebugRun&) = delete;

    void MountFolders()
    {
        ContentMounts mounts;
        mounts.mContentRoot =
            (std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content").string();
        mounts.mDebugRoot = mDebugRoot.empty() ? ProgramPath::GetProgramFolder() : mDebugRoot;
        mounts.mDocumentsRoot = UserFolders::EnsureDataFolder();
        RegisterResourceDirectories(mounts);
    }

    bool Play(const std::string& line)
    {
        const std::vector<std::string> words = Words(line);
        if (words.empty() || words[0][0] == '#')
            return true;
        const std::string& verb = words[0];
        if (verb == "print" && words.size() >= 2)
            DebugPrintf(static_cast<uint32_t>(ParseDebugDisplayCategory(words[1])), "%s", Rest(line, 2).c_str());
        else if (verb == "world" && words.size() == 2)
            SetWorld(words[1]);
        else if (verb == "option" && words.size() == 2)
            return SetOption(words[1]);
        else if (verb == "cycle" && words.size() == 2)
            Cycle(std::stoi(words[1]));
        else if (verb == "ring" && words.size() == 2)
            PrintRing(words[1]);
        else if (verb == "timer" && words.size() == 1)
            std::printf("timer %g\n", static_cast<double>(sDebugMessageTimer));
        else if (verb == "input" && words.size() == 2)
            OverlayInput(std::stof(words[1]));
        else if (verb == "capture" && words.size() == 1)
            StartCapture();
        else if (verb == "stop" && words.size() == 1)
            StopCapture();
        else if (verb == "zone" && words.size() == 2)
            Zone(words[1]);
        else if (verb == "mask" && words.size() == 1)
            std::printf("mask 0x%x\n", sProfilerMask.load());
        else if (verb == "p4")
            RunP4(words);
        else if (verb == "editor-log" && words.size() >= 3)
            EditorLogLine(words[1], std::stoi(words[2]), Rest(line, 3));
        else if (verb == "animation" && (words.size() == 3 || words.size() == 4))
            return SpawnAnimations(words[1], std::stoi(words[2]), words.size() == 4 ? words[3] : "world");
        else if (verb == "anims" && words.size() == 1)
            DumpAnims();
        else if (verb == "imgui" && words.size() == 1)
            return ImGuiFrame();
        else if (verb == "convert" && words.size() == 5)
            Convert(words);
        else if (verb == "screen-pos" && words.size() == 3)
            ScreenPos(std::stof(words[1]), std::stof(words[2]));
        else
            return false;
        std::fflush(stdout);
        return true;
    }

private:
    static void SetWorld(const std::string& frames)
    {
        if (frames == "none")
        {
            World::Exit();
            return;
        }
        World::Init();
        World::Instance()->mFrameCount = std::stoi(frames);
    }

    static void Cycle(int32_t steps)
    {
        CycleDebugDisplayCategory(steps);
        std::printf("category %s\n", GetDebugDisplayCategoryName(static_cast<uint32_t>(GetDebugDisplayCategory())));
    }

    static void PrintRing(const std::string& name)
    {
        const uint32_t category = static_cast<uint32_t>(ParseDebugDisplayCategory(name));
        DebugLinesLock lock;
        const DebugLineRing& ring = GetDebugLineRing(category);
        std::printf("ring %s count %d head %d\n", GetDebugDisplayCategoryName(category), ring.mCount, ring.mHead);
        for (int32_t i = 0; i < ring.mCount; ++i)
        {
            std::string text = ring.GetLine(i);
            if (!text.empty() && text.back() == '\n')
                text.pop_back();
            std::printf("line %d «%s»\n", i, text.c_str());
        }
    }

    void OverlayInput(float seconds)
    {
        if (!mInput)
            mInput = std::make_unique<InputHandler>(0);
        DebugOverlayHandleInput(*mInput, seconds);
    }

    // The dashboard's capture button: every category but the heavy one, the open, then bit 0.
    static void StartCapture()
    {
        sProfilerMask = (sProfilerMask & ProfileZone::kCaptureBit) | 0xFFFFFFFCu;
        Profiler::OpenCapture();
        sProfilerMask |= ProfileZone::kCaptureBit;
    }

    static void StopCapture()
    {
        sProfilerMask &= ~ProfileZone::kCaptureBit;
        Profiler::CloseCapture();
    }

    static void Zone(const std::string& name)
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, name.c_str(), __FILE__, __LINE__);
    }

    static void RunP4(const std::vector<std::string>& words)
    {
        std::vector<const char*> arguments;
        for (size_t i = 1; i < words.size(); ++i)
            arguments.push_back(words[i].c_str());
        char output[kP4OutputBytes] = {};
        const uint32_t read =
            RunP4Command(arguments.data(), static_cast<uint32_t>(arguments.size()), output, sizeof(output));
        std::printf("p4 %u «%s»\n", read, output);
    }

    static void EditorLogLine(const std::string& file, int32_t line, const std::string& text)
    {
        EDITOR_LOGF(file.c_str(), line, "%s", text.c_str());
        std::printf("file %s\n",
                    FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceSaveRoot), LiveEditor::kLogFileName)
                        .c_str());
    }

    bool SpawnAnimations(const std::string& name, int32_t count, const std::string& layerName)
    {
        static const std::map<std::string, AnimationLayer> kLayers = {
            {"world", AnimationLayer::World}, {"gui", AnimationLayer::GUI}, {"debug", AnimationLayer::Debug}};
        const auto layer = kLayers.find(layerName);
        if (layer == kLayers.end() || count < 0)
            return false;
        if (!mAnimationsStarted)
        {
            AnimationManager::Init();
            mAnimationsStarted = true;
        }
        // Each name plays a record of its own that stays until it is removed.
        std::unique_ptr<AnimationData>& record = mAnimationRecords[name];
        if (!record)
        {
            record = std::make_unique<AnimationData>();
            record->mName = HashGuid(name.c_str());
            record->mDef.mType = AnimationType::Constant;
            GameDataManager::sAnimationDataMap[record->mName] = record.get();
        }
        AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(layer->second)];
        for (int32_t i = 0; i < count; ++i)
            manager->CreateAnimationAtLocation(record->mName, Vector2());
        return true;
    }

    static void DumpAnims()
    {
        const long long before = static_cast<long long>(static_cast<uint32_t>(time(nullptr)));
        DumpAnimationCounts();
        const long long after = static_cast<long long>(static_cast<uint32_t>(time(nullptr)));
        // The dump names its file by the second it ran in.
        for (long long second = after; second >= before; --second)
        {
            const std::string path = FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceDebug),
                                                          "anims_" + std::to_string(second) + ".txt");
            if (FileSystem::Exists(path))
            {
                std::printf("file %s\n", path.c_str());
                return;
            }
        }
    }

    bool ImGuiFrame()
    {
        if (!mRenderer)
        {
            mRenderer = std::make_unique<HeadlessToolRenderer>();
            if (!mRenderer->OpenPixelDrawing("DebugRun", kHeadlessWidth, kHeadlessHeight, kHeadlessRecords))
            {
                std::printf("no headless renderer\n");
                return false;
            }
        }
        if (!mImGuiStarted)
        {
            DebugGui2::Init(nullptr);
            // Window places stay out of the working folder.
            ImGui::GetIO().IniFilename = nullptr;
            mImGuiStarted = true;
        }
        ApplyResolution();
        DebugGui2::BeginFrame();
        // A window of a set size shows in its first frame.
        ImGui::SetNextWindowSize(ImVec2(kImGuiWindowWidth, kImGuiWindowHeight));
        ImGui::Begin("DebugRun");
        ImGui::Text("The debug GUI of the debug foundations");
        ImGui::End();
        DebugGui2::EndFrame();
        const RenderCommandDrawImGui* command = RenderCommands::GetWriteImGuiCommand();
        const int lists = command != nullptr && command->mViewportCount > 0 ? command->mDrawData.CmdListsCount : 0;
        const int vertices = command != nullptr && command->mViewportCount > 0 ? command->mDrawData.TotalVtxCount : 0;
        std::printf("imgui-draw %d %d\n", lists, vertices);
        std::printf("font-scale %g\n", static_cast<double>(ImGui::GetIO().FontGlobalScale));
        return true;
    }

    static void Convert(const std::vector<std::string>& words)
    {
        const Color colour(static_cast<uint8_t>(std::stoi(words[1])), static_cast<uint8_t>(std::stoi(words[2])),
                           static_cast<uint8_t>(std::stoi(words[3])), static_cast<uint8_t>(std::stoi(words[4])));
        const ImVec4 vector = ColorToImVec4(colour);
        std::printf("imvec4 %.5f %.5f %.5f %.5f\n", static_cast<double>(vector.x), static_cast<double>(vector.y),
                    static_cast<double>(vector.z), static_cast<double>(vector.w));
        std::printf("imu32 %08x\n", ColorToImU32(colour));
        std::printf("imu32-alpha0 %08x\n", ColorToImU32WithAlpha(colour, 0));
    }

    // The window size the options X and Y give, as the game's window has it.
    static void ApplyResolution()
    {
        if (ConfigOptions::X > 0 && ConfigOptions::Y > 0)
            Resolution::Resize(ConfigOptions::X, ConfigOptions::Y);
    }

    static void ScreenPos(float x, float y)
    {
        ApplyResolution();
        const Vector2 screen = GameToScreenPos(Vector2(x, y));
        std::printf("screen-pos %g %g\n", static_cast<double>(screen.x), static_cast<double>(screen.y));
    }

    std::string mDebugRoot;
    std::unique_ptr<InputHandler> mInput;
    std::unique_ptr<HeadlessToolRenderer> mRenderer;
    bool mImGuiStarted = false;
    bool mAnimationsStarted = false;
    std::map<std::string, std::unique_ptr<AnimationData>> mAnimationRecords;
};

int Usage()
{
    std::fprintf(stderr, "usage: DebugRun [--option NAME=VALUE]... [--debug-root DIR] --script FILE\n");
    return kExitUsage;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string script;
    std::string debugRoot;
    std::vector<std::string> options;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--script" && hasValue)
            script = argv[++i];
        else if (argument == "--option" && hasValue)
            options.push_back(argv[++i]);
        else if (argument == "--debug-root" && hasValue)
            debugRoot = argv[++i];
        else
            return Usage();
    }
    std::ifstream lines(script);
    if (script.empty() || !lines)
        return Usage();

    Thread::SetCurrentThreadName("MainThread");
    Resolution::sDesignWidth = kDesignWidth;
    Resolution::sDesignHeight = kDesignHeight;
    Log::SetConsoleLevels(0);
    Log::SetPrefixFlags(0);
    const int sink = Log::AddSink(&PrintLogLine, nullptr);
    SetAssertHandler(&PrintAssertLine);
    for (const std::string& option : options)
    {
        if (!SetOption(option))
        {
            std::fprintf(stderr, "unknown option or value: %s\n", option.c_str());
            return kExitUsage;
        }
    }

    int status = 0;
    {
        DebugRun run(debugRoot);
        run.MountFolders();
        Profiler::Init();
        int number = 0;
        for (std::string line; std::getline(lines, line);)
        {
            ++number;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            bool played = false;
            try
            {
                played = run.Play(line);
            }
            catch (const std::exception&)
            {
                // A number that does not read as one.
            }
            if (!played)
            {
                std::printf("bad line %d: %s\n", number, line.c_str());
                status = kExitBadLine;
                break;
            }
        }
    }
    std::fflush(stdout);
    SetAssertHandler(nullptr);
    Log::RemoveSink(sink);
    return status;
}
