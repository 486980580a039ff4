// Starts a content tree as the game does, begins one of its maps on the headless renderer and
// draws the world a few frames:
//
//   WorldSample CONTENT MAP OUT.png [--size WxH] [--frames N] [--option NAME=VALUE]...
//               [--grading NAME] [--bloom NAME] [--probe X,Y]... [--probe-thing NAME]...
//               [--probe-backdrop] [--probe-overlap A B]... [--zones] [--texts]
//
// On a swap chain of --size (default 320x180, SDL's offscreen driver) the application starts with
// CONTENT as its content folder (game data, the "Base" package, maps), MAP is loaded through the
// world's begin request, and N frames (default 3) of world update and World::Draw run on the five
// targets of the application's render-target manager; the target the last frame answered is drawn
// onto the swap chain as the gameplay screen will, read back and written to OUT.png. --option sets
// an option by name before the start; --grading and --bloom move to the colour-grading table and
// the bloom settings of that name at once, after the map has begun. It prints
//   target <type>                      the target the last World::Draw answered
//   thing <name> <x> <y> <w> <h>       each thing's screen rectangle, by its record's name (a
//                                      thing that is only a light: its light's bounds)
//   sheet <index> <thing> <x> <y> <w> <h>
//                                      each model the last frame placed in a model sheet: the
//                                      sheet, its thing's record name and its rectangle there
//   pixel <x> <y> = <r> <g> <b> <a>    for each probe: --probe at X,Y, --probe-thing at the centre
//                                      of the thing's rectangle, --probe-backdrop at the first pixel
//                                      (row by row) no thing covers, --probe-overlap at the centre
//                                      of the overlap of two things
//   zone <name>                        with --zones: each profiler zone the last frame's world
//                                      draw opened on the main thread, in order, indented by two
//                                      spaces for each zone it lies inside
//   text <thing> «<text>» rect <x> <y> <w> <h> ink <n>
//                                      with --texts, after the last frame: each text box of each
//                                      thing (by its record's name), its raw text and its screen
//                                      rectangle in the picture's pixels; n counts the pixels
//                                      inside whose colour lies within 8 per channel of the box's
//                                      text colour
// A probe that finds no pixel prints "pixel none <what>". Reports print as "ASSERT <message>". Bad
// arguments exit with status 2; a renderer that does not start, a map that does not load or a
// picture that cannot be written, with status 1.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/SampleGame.h"
#include "../Common/ToolArguments.h"
#include "../Common/WorldFrame.h"
#include "Code/App.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Light.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Linux/Code/ContentFolders.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using namespace vel;

constexpr uint32_t kWorldSampleBytesPerPixel = 4;
constexpr float kWorldSampleStep = 1.0f / 60.0f;
// The load runs on the loading threads; the screens are stepped until it is done or this many
// steps have passed.
constexpr int32_t kWorldSampleLoadSteps = 6000;

struct WorldSampleOptions
{
    std::string mContent;
    std::string mMap;
    std::string mOutput;
    int32_t mWidth = 320;
    int32_t mHeight = 180;
    int32_t mFrames = 3;
    std::vector<std::pair<std::string, std::string>> mOptions;
    std::string mGrading;
    std::string mBloom;
    std::vector<std::pair<int32_t, int32_t>> mProbes;
    std::vector<std::string> mThingProbes;
    std::vector<std::pair<std::string, std::string>> mOverlapProbes;
    bool mBackdropProbe = false;
    bool mZones = false;
    bool mTexts = false;
};

// The zones of the main thread while a capture runs: each as it begins, at its depth.
struct WorldSampleZoneCapture
{
    std::thread::id mThread;
    int32_t mDepth = 0;
    std::vector<std::string> mLines;
};
WorldSampleZoneCapture sZoneCapture;

void BeginCapturedZone(const char* name)
{
    if (std::this_thread::get_id() != sZoneCapture.mThread)
        return;
    sZoneCapture.mLines.push_back(std::string(static_cast<size_t>(sZoneCapture.mDepth) * 2, ' ') + name);
    ++sZoneCapture.mDepth;
}

void EndCapturedZone(const char*)
{
    if (std::this_thread::get_id() == sZoneCapture.mThread && sZoneCapture.mDepth > 0)
        --sZoneCapture.mDepth;
}

int WorldSampleUsage()
{
    fprintf(stderr, "usage: WorldSample CONTENT MAP OUT.png [--size WxH] [--frames N] [--option NAME=VALUE]...\n"
                    "                   [--grading NAME] [--bloom NAME] [--probe X,Y]... [--probe-thing NAME]...\n"
                    "                   [--probe-backdrop] [--probe-overlap A B]... [--zones] [--texts]\n");
    return 2;
}

bool ParseWorldSampleOptions(int argc, char** argv, WorldSampleOptions& options)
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
        else if (argument == "--frames" && hasValue)
        {
            if (!ParseFrameCount(argv[++i], options.mFrames))
                return false;
        }
        else if (argument == "--option" && hasValue)
        {
            if (!ParseOptionArgument(argv[++i], options.mOptions))
                return false;
        }
        else if (argument == "--grading" && hasValue)
            options.mGrading = argv[++i];
        else if (argument == "--bloom" && hasValue)
            options.mBloom = argv[++i];
        else if (argument == "--probe" && hasValue)
        {
            std::pair<int32_t, int32_t> probe;
            if (!ParseSamplePair(argv[++i], ',', probe.first, probe.second))
                return false;
            options.mProbes.push_back(probe);
        }
        else if (argument == "--probe-thing" && hasValue)
            options.mThingProbes.emplace_back(argv[++i]);
        else if (argument == "--probe-overlap" && i + 2 < argc)
        {
            options.mOverlapProbes.emplace_back(argv[i + 1], argv[i + 2]);
            i += 2;
        }
        else if (argument == "--probe-backdrop")
            options.mBackdropProbe = true;
        else if (argument == "--texts")
            options.mTexts = true;
        else if (argument == "--zones")
            options.mZones = true;
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            positional.push_back(argument);
    }
    if (positional.size() != 3)
        return false;
    options.mContent = positional[0];
    options.mMap = positional[1];
    options.mOutput = positional[2];
    return true;
}

// The things of the running world by their records' names, with their screen rectangles, in the
// order of their ids.
std::map<int32_t, std::pair<std::string, Rectangle>> CollectThingRects(const World& world)
{
    std::map<int32_t, std::pair<std::string, Rectangle>> things;
    const Camera& camera = Camera::Instance();
    for (const auto& [id, thing] : world.mThings)
    {
        if (thing == nullptr)
            continue;
        // A thing that is only a light draws no picture of its own: its light's bounds stand in.
        Rectangle bounds = thing->GetDrawRect();
        const ThingData* data = thing->GetData();
        if (thing->mLight != nullptr && data != nullptr && data->mDef.mInvisible)
            bounds = thing->mLight->GetBounds(false);
        // The camera answers in the design resolution; the picture is the swap chain's pixels.
        const Rectangle design = camera.WorldToScreenRect(bounds);
        const Rectangle pixels(static_cast<int32_t>(static_cast<float>(design.x) * Resolution::sScale.x),
                               static_cast<int32_t>(static_cast<float>(design.y) * Resolution::sScale.y),
                               static_cast<int32_t>(static_cast<float>(design.width) * Resolution::sScale.x),
                               static_cast<int32_t>(static_cast<float>(design.height) * Resolution::sScale.y));
        things[id] = {thing->GetName().c_str(), pixels};
    }
    return things;
}

const Rectangle* FindThingRect(const std::map<int32_t, std::pair<std::string, Rectangle>>& things,
                               const std::string& name)
{
    for (const auto& entry : things)
    {
        if (entry.second.first == name)
            return &entry.second.second;
    }
    return nullptr;
}

class WorldSamplePicture
{
public:
    WorldSamplePicture(std::vector<uint8_t> pixels, uint32_t width, uint32_t height)
        : mPixels(std::move(pixels)),
          mWidth(width),
          mHeight(height)
    {
    }

    bool Contains(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && static_cast<uint32_t>(x) < mWidth && static_cast<uint32_t>(y) < mHeight &&
               mPixels.size() >= static_cast<size_t>(mWidth) * mHeight * kWorldSampleBytesPerPixel;
    }

    void PrintPixel(int32_t x, int32_t y, const std::string& what) const
    {
        if (!Contains(x, y))
        {
            printf("pixel none %s\n", what.c_str());
            return;
        }
        const uint8_t* pixel =
            &mPixels[(static_cast<size_t>(y) * mWidth + static_cast<size_t>(x)) * kWorldSampleBytesPerPixel];
        printf("pixel %d %d = %u %u %u %u\n", x, y, pixel[0], pixel[1], pixel[2], pixel[3]);
    }

    // The pixels inside `rect` whose colour lies within `tolerance` per channel of `colour`.
    int64_t CountInk(const Rectangle& rect, Color colour, int32_t tolerance) const
    {
        int64_t ink = 0;
        const uint8_t wanted[] = {colour.Red(), colour.Green(), colour.Blue()};
        for (int32_t y = rect.y; y < rect.y + rect.height; ++y)
        {
            for (int32_t x = rect.x; x < rect.x + rect.width; ++x)
            {
                if (!Contains(x, y))
                    continue;
                const uint8_t* pixel =
                    &mPixels[(static_cast<size_t>(y) * mWidth + static_cast<size_t>(x)) * kWorldSampleBytesPerPixel];
                bool near = true;
                for (int channel = 0; channel < 3; ++channel)
                    near = near && std::abs(static_cast<int32_t>(pixel[channel]) - wanted[channel]) <= tolerance;
                ink += near ? 1 : 0;
            }
        }
        return ink;
    }

    bool Write(const std::string& path) const { return WriteSampleRgbaPng(path, mPixels, mWidth, mHeight); }

    uint32_t GetWidth() const { return mWidth; }
    uint32_t GetHeight() const { return mHeight; }

private:
    std::vector<uint8_t> mPixels;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
};

void PrintProbes(const WorldSampleOptions& options, const WorldSamplePicture& picture,
                 const std::map<int32_t, std::pair<std::string, Rectangle>>& things)
{
    for (const auto& [x, y] : options.mProbes)
        picture.PrintPixel(x, y, std::to_string(x) + "," + std::to_string(y));
    for (const std::string& name : options.mThingProbes)
    {
        const Rectangle* rect = FindThingRect(things, name);
        if (rect == nullptr)
            picture.PrintPixel(-1, -1, name);
        else
            picture.PrintPixel(rect->x + rect->width / 2, rect->y + rect->height / 2, name);
    }
    for (const auto& [first, second] : options.mOverlapProbes)
    {
        const Rectangle* a = FindThingRect(things, first);
        const Rectangle* b = FindThingRect(things, second);
        if (a == nullptr || b == nullptr || !Rectangle::Intersects(*a, *b))
        {
            picture.PrintPixel(-1, -1, first + " " + second);
            continue;
        }
        const Rectangle overlap = Rectangle::Intersection(*a, *b);
        picture.PrintPixel(overlap.x + overlap.width / 2, overlap.y + overlap.height / 2, first + " " + second);
    }
    if (!options.mBackdropProbe)
        return;
    for (int32_t y = 0; y < static_cast<int32_t>(picture.GetHeight()); ++y)
    {
        for (int32_t x = 0; x < static_cast<int32_t>(picture.GetWidth()); ++x)
        {
            const bool covered = std::any_of(things.begin(), things.end(), [x, y](const auto& entry) {
                return Rectangle::Contains(entry.second.second, Rectangle(x, y, 1, 1));
            });
            if (!covered)
            {
                picture.PrintPixel(x, y, "backdrop");
                return;
            }
        }
    }
    picture.PrintPixel(-1, -1, "backdrop");
}

// Every text box of every thing, with its rectangle in the picture and the ink of its colour there.
void PrintTexts(const World& world, const WorldSamplePicture& picture)
{
    constexpr int32_t kInkTolerance = 8;
    for (const auto& [id, thing] : world.mThings)
    {
        if (thing == nullptr || thing->mText == nullptr)
            continue;
        // The rectangles are those of the boxes shown, in list order.
        const std::vector<Rectangle> rects = thing->mText->GetTextBoxScreenRects();
        size_t shown = 0;
        for (GUIComponentTextBox* box : thing->mText->GetTextBoxes())
        {
            const Rectangle rect = box->ShouldDraw() && shown < rects.size() ? rects[shown++] : Rectangle();
            const Rectangle pixels(static_cast<int32_t>(static_cast<float>(rect.x) * Resolution::sScale.x),
                                   static_cast<int32_t>(static_cast<float>(rect.y) * Resolution::sScale.y),
                                   static_cast<int32_t>(static_cast<float>(rect.width) * Resolution::sScale.x),
                                   static_cast<int32_t>(static_cast<float>(rect.height) * Resolution::sScale.y));
            printf("text %s «%s» rect %d %d %d %d ink %lld\n", thing->GetName().c_str(), box->GetText().c_str(),
                   pixels.x, pixels.y, pixels.width, pixels.height,
                   static_cast<long long>(picture.CountInk(pixels, box->mTextColor, kInkTolerance)));
        }
    }
}

// The models the last frame placed in the sheets, at their size there.
void PrintModelSheets(const World& world)
{
    const Camera& camera = Camera::Instance();
    const float sheetScale = World::GetModelSheetScale(camera.mZoom, camera.mDebugZoom, App::sRenderScale);
    for (const ModelSheetEntry& entry : world.mModelSheetEntries)
    {
        if (entry.mSheet < 0 || entry.mThing == nullptr)
            continue;
        const auto width = static_cast<int32_t>(std::ceil(static_cast<float>(entry.mWidth) * sheetScale));
        const auto height = static_cast<int32_t>(std::ceil(static_cast<float>(entry.mHeight) * sheetScale));
        printf("sheet %d %s %d %d %d %d\n", entry.mSheet, entry.mThing->GetName().c_str(), entry.mX, entry.mY, width,
               height);
    }
}

// The name of the target type the manager holds `target` under.
const char* WorldSampleTargetName(const RenderTargetManager& targets, const RenderTarget2D* target)
{
    for (size_t type = 0; target != nullptr && type < static_cast<size_t>(RenderTargetType::MAX_TARGETS); ++type)
    {
        if (targets.GetRenderTarget(static_cast<RenderTargetType>(type)) == target)
            return ForgeRenderer::GetRenderTargetTypeName(static_cast<RenderTargetType>(type));
    }
    return "none";
}

// Runs the frames, presents the last frame's answer, and prints and writes what it shows.
int DrawWorldSampleFrames(const WorldSampleOptions& options, App& app, World& world)
{
    if (!options.mGrading.empty())
        app.mColorGradingComponent.SetLut(options.mGrading.c_str(), 0.0f, false);
    if (!options.mBloom.empty())
        app.mBloomComponent->StartTransition(BloomSettings::Get(options.mBloom.c_str()), 0.0f, false);
    // The camera stays on the map's origin, which it takes for no target at all and so never
    // counts itself as placed; the gameplay screen's camera has settled on its target by the
    // time the world draws, and the model sheets wait for that.
    Camera::Instance().mHasUpdated = true;
    const RenderTargetManager& targets = app.mRenderTargetManager;
    const Rectangle viewport(0, 0, options.mWidth, options.mHeight);
    RenderTarget2D* result = nullptr;
    for (int32_t frame = 0; frame < options.mFrames; ++frame)
    {
        world.Update(kWorldSampleStep);
        // As the application's update does after the screens: queued lights join their groups.
        app.mLightSystem.Update(kWorldSampleStep);
        app.mColorGradingComponent.Update();
        app.mBloomComponent->Update(kWorldSampleStep);
        const bool capture = options.mZones && frame + 1 == options.mFrames;
        if (capture)
        {
            sZoneCapture.mThread = std::this_thread::get_id();
            sProfileZoneRecorder = &BeginCapturedZone;
            sProfileZoneEndRecorder = &EndCapturedZone;
        }
        result = DrawSampleWorld(app, world, viewport);
        if (capture)
        {
            sProfileZoneRecorder = nullptr;
            sProfileZoneEndRecorder = nullptr;
        }
        FinishSampleFrame();
    }
    printf("target %s\n", WorldSampleTargetName(targets, result));
    const auto things = CollectThingRects(world);
    for (const auto& entry : things)
    {
        const Rectangle& rect = entry.second.second;
        printf("thing %s %d %d %d %d\n", entry.second.first.c_str(), rect.x, rect.y, rect.width, rect.height);
    }
    PrintModelSheets(world);
    for (const std::string& line : sZoneCapture.mLines)
        printf("zone %s\n", line.c_str());
    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    ForgeRenderer::ReadBackScreenshot(pixels, width, height);
    const WorldSamplePicture picture(std::move(pixels), width, height);
    if (!picture.Write(options.mOutput))
    {
        fprintf(stderr, "cannot write %s\n", options.mOutput.c_str());
        return 1;
    }
    PrintProbes(options, picture, things);
    if (options.mTexts)
        PrintTexts(world, picture);
    return 0;
}

int RunWorldSample(const WorldSampleOptions& options)
{
    const std::filesystem::path documents = MakeSampleDocuments("WorldSample");
    MountSampleContent(options.mContent, documents.string());
    if (!ApplySampleOptions(options.mOptions))
    {
        std::filesystem::remove_all(documents);
        return 2;
    }
    ConfigOptions::X = options.mWidth;
    ConfigOptions::Y = options.mHeight;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;

    int status = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("WorldSample", static_cast<uint32_t>(options.mWidth),
                           static_cast<uint32_t>(options.mHeight)))
        {
            fprintf(stderr, "the renderer did not start\n");
            std::filesystem::remove_all(documents);
            return 1;
        }
        App* app = &StartSampleGame();
        World* world = World::Instance();
        if (!BeginSampleMap(*app, *world, options.mMap, kWorldSampleStep, kWorldSampleLoadSteps))
        {
            fprintf(stderr, "the map %s did not load\n", options.mMap.c_str());
            status = 1;
        }
        else
            status = DrawWorldSampleFrames(options, *app, *world);
        VEL_DELETE(app);
    }
    std::filesystem::remove_all(documents);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    WorldSampleOptions options;
    if (!ParseWorldSampleOptions(argc, argv, options))
        return WorldSampleUsage();
    SetAssertHandler(PrintAssertLine);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunWorldSample(options);
}
