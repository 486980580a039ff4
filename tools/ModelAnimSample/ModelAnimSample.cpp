// Starts a content tree as the game does, stands model figures in the world, steps their model
// animations and draws the last frame:
//
//   ModelAnimSample CONTENT OUT.png [--frames N] [--play ANIMATION] [--things N] [--map NAME]
//                   [--probe X,Y]...
//
// On a 320x180 swap chain (SDL's offscreen driver) the application starts with CONTENT as its
// content folder; with --map that map is begun first, as a script asks for it. N things of the
// obstacle record "DemoFigure" (default 1) stand in a row around the point the camera looks at,
// each playing ANIMATION when given (else its record's own). N frames (default 30) are stepped
// at 1/60 s as the application steps them: the obstacles' animations through the obstacle
// manager's update jobs and then its serial post-update (where the frame events are handled), and
// the animations they create through the World animation manager's; the active bone count starts
// at 0 each frame.
// Frames are numbered from 0: the first one sets each model's pose up at its animation's start, so
// frame k shows the animation's frame k. What the frame events reach is printed as it arrives,
// with the frame it came in:
//   event <frame> sound <cue>          a sound the audio started on one of the things
//   event <frame> footstep <effect>    a footstep queued for one of the things (left, then right)
//   event <frame> spawn <animation>    an animation created for one of the things
//   event <frame> rumble <strength>    a rumble of the first player
// Sounds and rumbles are seen when they happen; footsteps and spawns are read from the footstep
// queue and the manager's list whenever the next sound or rumble comes, and at the end of the frame.
// Reports print as "ASSERT <message>" when they come. After the last frame:
//   bones <n>                          the frame's active bone count
//   bounds <x> <y> <w> <h>             the first thing's measured rectangle, in picture pixels
//   marker <name> <x> <y>              Hand and LanternTip of the first thing, in picture pixels
// Then the last frame is drawn: the things are prepared, those seen in the picture placed side by
// side in the first model sheet (RENDER_3D) and submitted there in one model batch, and each one's
// model animation draws itself (its ground shadow, then its picture from the sheet) in one world
// batch over a grey backdrop on the swap chain. The picture is read back, written to OUT.png, and printed:
//   pixel <x> <y> = <r> <g> <b> <a>    for each --probe
//   ink <count> <x> <y> <w> <h>        the pixels that differ from the backdrop and their box
//                                      ("ink 0" when there are none)
// Bad arguments exit with status 2; a renderer that does not start, a map or record that does
// not load or a picture that cannot be written, with status 1.
#include "../Common/AssertLines.h"
#include "../Common/HeadlessToolRenderer.h"
#include "../Common/SampleGame.h"
#include "../Common/ToolArguments.h"
#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Span.h"
#include "Code/Helpers/WorkerManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Systems/FootstepFxSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Linux/Code/ContentFolders.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/ProgramPath.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kSampleWidth = 320;
constexpr int32_t kSampleHeight = 180;
constexpr uint32_t kSampleBytesPerPixel = 4;
constexpr float kSampleStep = 1.0f / 60.0f;
constexpr int32_t kSampleLoadSteps = 6000;
// The figures stand this far apart, in world units, centred on the camera's point.
constexpr float kSampleSpacing = 40.0f;
// Each row of figures holds this many; the next row stands one spacing behind.
constexpr int32_t kSampleRowLength = 20;
// The figures stand this far below the point the camera looks at, so that their middles are there.
constexpr float kSampleFeetBelowCentre = 20.0f;
constexpr Color kSampleBackdrop(150, 150, 150, 255);
// The camera's zoom: the figure, some 50 units tall, then fills a good part of the small picture.
constexpr float kSampleZoom = 4.0f;
constexpr uint8_t kSampleWorldBlendState = 1;
constexpr uint8_t kSampleSheetBlendState = 1;
constexpr uint8_t kSampleSheetDepthState = 2;
constexpr const char* kSampleRecord = "DemoFigure";
constexpr const char* kSampleGroup = "Standing";
// A figure plays at most its walk, the idle it leaves, its locomotion's entries and its lantern.
constexpr int32_t kSampleSlotsPerFigure = 24;
constexpr const char* kSampleMarkers[] = {"Hand", "LanternTip"};
// The model effect's per-batch uniforms that start afresh for the sheet.
constexpr const char* kSampleSheetUniforms[] = {
    "ObjToWorld",
    "BoneMatrices",
    "ViewToClipCenter",
    "ObjColor",
    "ShouldAdd",
    "MaskAnimation",
    "MaskAlpha",
    "TotalHeight",
    "StartHeight",
    "DiscardHeight",
    "LerpColor",
    "TextureOffset",
    "DeathVfxProgression",
    "DeathVfxOutlineThickness",
    "DeathVfxOutlineColor",
};

struct SampleOptions
{
    std::string mContent;
    std::string mOutput;
    int32_t mFrames = 30;
    std::string mPlay;
    int32_t mThings = 1;
    std::string mMap;
    std::vector<std::pair<int32_t, int32_t>> mProbes;
};

int SampleUsage()
{
    fprintf(stderr, "usage: ModelAnimSample CONTENT OUT.png [--frames N] [--play ANIMATION] [--things N]\n"
                    "                       [--map NAME] [--probe X,Y]...\n");
    return 2;
}

bool ParseProbe(const char* text, std::pair<int32_t, int32_t>& probe)
{
    char* end = nullptr;
    const long x = strtol(text, &end, 10);
    if (end == text || *end != ',')
        return false;
    const char* rest = end + 1;
    const long y = strtol(rest, &end, 10);
    if (end == rest || *end != '\0' || x < 0 || y < 0 || x >= kSampleWidth || y >= kSampleHeight)
        return false;
    probe = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
    return true;
}

bool ParseSampleOptions(int argc, char** argv, SampleOptions& options)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--frames" && hasValue)
        {
            if (!ParseWholeNumber(argv[++i], 1, 100000, options.mFrames))
                return false;
        }
        else if (argument == "--things" && hasValue)
        {
            if (!ParseWholeNumber(argv[++i], 1, 1000, options.mThings))
                return false;
        }
        else if (argument == "--play" && hasValue)
            options.mPlay = argv[++i];
        else if (argument == "--map" && hasValue)
            options.mMap = argv[++i];
        else if (argument == "--probe" && hasValue)
        {
            std::pair<int32_t, int32_t> probe;
            if (!ParseProbe(argv[++i], probe))
                return false;
            options.mProbes.push_back(probe);
        }
        else if (argument.rfind("--", 0) == 0)
            return false;
        else
            positional.push_back(argument);
    }
    if (positional.size() != 2)
        return false;
    options.mContent = positional[0];
    options.mOutput = positional[1];
    return true;
}

// What the frame events of the sample's things reach, printed as it arrives.
class EventSeams
{
public:
    explicit EventSeams(const std::vector<Thing*>& things) : mThings(things)
    {
        for (Thing* thing : mThings)
            mDebugNames.insert(thing->GetDebugName());
        AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        for (Animation* animation : manager->GetAnimations())
            mSeen.insert(animation);
        // The audio names each sound it starts in its debug print while that category shows.
        ConfigOptions::DebugDisplay = DebugDisplayCategory::Audio;
        sDebugPrintRecorder = [this](const std::string& call) { OnDebugPrint(call); };
        // The events' rumble reaches player 0, whose queue is read after each frame; a
        // keyboard/mouse player would not rumble.
        ConfigOptions::UseMouse = false;
        PlayerManager& players = PlayerManager::Instance();
        Player* player = players.GetPlayer(0) != nullptr ? players.GetPlayer(0) : players.AddPlayer(0);
        players.AssignController(player, 0);
        players.GetInput(0)->mIsMousePlayer = false;
        mPlayer = player;
    }

    ~EventSeams() { sDebugPrintRecorder = nullptr; }

    EventSeams(const EventSeams&) = delete;
    EventSeams& operator=(const EventSeams&) = delete;

    void BeginFrame(int32_t frame) { mFrame = frame; }

    // The footsteps queued and the animations created since the last look; the queue is emptied,
    // as the sample has no ground to play the steps on.
    void Collect()
    {
        for (uint32_t i = 0; i < FootstepFxSystem::GetQueuedCount(); ++i)
        {
            const FootstepRequest& request = FootstepFxSystem::GetQueued(i);
            if (!IsSampleThing(request.mUnit.Get()))
                continue;
            for (HashGuid effect : {request.mLeftEffect, request.mRightEffect})
            {
                if (!effect.empty())
                    printf("event %d footstep %s\n", mFrame, effect.c_str());
            }
        }
        FootstepFxSystem::Reset();
        // The list seen last time is replaced by today's, so that a pool slot freed and taken again
        // later counts as new.
        AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        std::set<const Animation*> listed;
        for (Animation* animation : manager->GetAnimations())
        {
            listed.insert(animation);
            if (mSeen.count(animation) == 0 && IsSampleThing(animation->mOwner))
                printf("event %d spawn %s\n", mFrame, animation->GetName());
        }
        mSeen = std::move(listed);
        if (mPlayer == nullptr)
            return;
        for (const auto& request : mPlayer->mRumbleRequests)
        {
            if (request->mLow == request->mHigh)
                printf("event %d rumble %g\n", mFrame, static_cast<double>(request->mLow));
            else
                printf("event %d rumble %g %g\n", mFrame, static_cast<double>(request->mLow),
                       static_cast<double>(request->mHigh));
        }
        mPlayer->mRumbleRequests.clear();
    }

private:
    bool IsSampleThing(const Thing* thing) const
    {
        return thing != nullptr && std::find(mThings.begin(), mThings.end(), thing) != mThings.end();
    }

    // "DebugPrintf <category> <cue> played by <thing>".
    void OnDebugPrint(const std::string& call)
    {
        const std::string prefix =
            "DebugPrintf " + std::to_string(static_cast<uint32_t>(DebugDisplayCategory::Audio)) + " ";
        static const std::string kPlayedBy = " played by ";
        if (call.rfind(prefix, 0) != 0)
            return;
        const size_t by = call.find(kPlayedBy, prefix.size());
        if (by == std::string::npos || mDebugNames.count(call.substr(by + kPlayedBy.size())) == 0)
            return;
        Collect();
        printf("event %d sound %s\n", mFrame, call.substr(prefix.size(), by - prefix.size()).c_str());
    }

    const std::vector<Thing*>& mThings;
    Player* mPlayer = nullptr;  // player 0, whose rumble requests the events queue
    std::set<std::string> mDebugNames;
    std::set<const Animation*> mSeen;
    int32_t mFrame = 0;
};

// N figures in rows around the camera's point, each playing the animation when one is named.
bool StandFigures(const SampleOptions& options, std::vector<Thing*>& things, std::vector<Obstacle*>& figures)
{
    ObstacleData* data = GameDataManager::GetObstacleData(HashGuid(kSampleRecord));
    ObstacleManager* obstacles = ObstacleManager::Instance();
    if (data == nullptr || obstacles == nullptr)
    {
        fprintf(stderr, "no obstacle record %s\n", kSampleRecord);
        return false;
    }
    const Vector2 centre = Camera::Instance().GetLocation();
    const HashGuid group(kSampleGroup);
    if (World::Instance()->mGroupManager != nullptr)
        World::Instance()->mGroupManager->GetOrCreateGroup(group);
    const int32_t perRow = std::min(options.mThings, kSampleRowLength);
    for (int32_t i = 0; i < options.mThings; ++i)
    {
        const int32_t column = i % kSampleRowLength;
        const int32_t row = i / kSampleRowLength;
        const Vector2 location(centre.x + (static_cast<float>(column) - static_cast<float>(perRow - 1) * 0.5f) *
                                              kSampleSpacing,
                               centre.y + kSampleFeetBelowCentre + static_cast<float>(row) * kSampleSpacing);
        uint32_t handle = 0;
        Obstacle* obstacle =
            obstacles->GetObstacle(obstacles->CreateFromData(handle, data, location, {group}, HashGuid(), false));
        if (obstacle == nullptr)
        {
            fprintf(stderr, "the figure %d was not made\n", i);
            return false;
        }
        if (!options.mPlay.empty())
            obstacle->SetAnimation(HashGuid(options.mPlay.c_str()));
        if (obstacle->mAnimation == nullptr || obstacle->mAnimation->cast<ModelAnimation>() == nullptr)
        {
            fprintf(stderr, "the figure %d plays no model animation\n", i);
            return false;
        }
        things.push_back(obstacle);
        figures.push_back(obstacle);
    }
    return true;
}

// One frame of the animations, as the application's update steps them.
void StepFrame(std::vector<Obstacle*>& figures, AnimationManager& manager, EventSeams& seams, int32_t frame)
{
    seams.BeginFrame(frame);
    Granny3D::ResetActiveBoneCount();
    Camera::Instance().Update(kSampleStep);
    ObstacleManager::UpdateAnimations(Span<Obstacle*>(figures.data(), figures.size()), kSampleStep);
    manager.Update(kSampleStep);
    seams.Collect();
}

Rectangle ToPixels(const RectangleF& world)
{
    const RectangleF screen = Camera::Instance().WorldToScreenRectF(world);
    return Rectangle(static_cast<int32_t>(std::floor(screen.x * Resolution::sScale.x)),
                     static_cast<int32_t>(std::floor(screen.y * Resolution::sScale.y)),
                     static_cast<int32_t>(std::lround(screen.width * Resolution::sScale.x)),
                     static_cast<int32_t>(std::lround(screen.height * Resolution::sScale.y)));
}

void PrintFirstThing(Thing& thing)
{
    printf("bones %u\n", Granny3D::GetActiveBoneCount());
    auto* animation = thing.mAnimation->cast<ModelAnimation>();
    animation->ResetModelState();
    animation->PrepareDraw();
    const Rectangle bounds = ToPixels(thing.GetAnimationScreenBounds());
    printf("bounds %d %d %d %d\n", bounds.x, bounds.y, bounds.width, bounds.height);
    for (const char* name : kSampleMarkers)
    {
        Vector2 location;
        bool elsewhere = false;
        if (!animation->TryGetMarkerLocation(HashGuid(name), location, elsewhere))
        {
            printf("marker %s none\n", name);
            continue;
        }
        const Vector2 screen = Camera::Instance().WorldToScreen(location);
        printf("marker %s %d %d\n", name, static_cast<int32_t>(std::lround(screen.x * Resolution::sScale.x)),
               static_cast<int32_t>(std::lround(screen.y * Resolution::sScale.y)));
    }
}

uint64_t PackSheetCell(int32_t x, int32_t y)
{
    uint32_t low = 0;
    uint32_t high = 0;
    std::memcpy(&low, &x, sizeof(low));
    std::memcpy(&high, &y, sizeof(high));
    return static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << 32);
}

// The things side by side in the first model sheet, rows from the top, each in a cell of its
// measured size; a thing that does not fit is left out of the sheet (it then draws nothing).
void PlaceInSheet(const std::vector<Thing*>& things, RenderTargetManager& targets)
{
    RenderTarget2D* sheet = nullptr;
    RenderTarget2D* depth = nullptr;
    targets.AcquireRenderTarget(sheet, RenderTargetType::RENDER_3D);
    targets.AcquireRenderTarget(depth, RenderTargetType::FULLSCREEN_DEPTH_2);
    const int32_t side = sheet != nullptr ? static_cast<int32_t>(sheet->mWidth) : 0;
    DrawManager::sModelTargetSizes[0] = Vector2(static_cast<float>(side), static_cast<float>(side));
    const Camera& camera = Camera::Instance();
    const float scale = World::GetModelSheetScale(camera.mZoom, camera.mDebugZoom, App::sRenderScale);
    int32_t x = 0;
    int32_t y = 0;
    int32_t rowHeight = 0;
    for (Thing* thing : things)
    {
        const RectangleF bounds = thing->GetAnimationScreenBounds();
        const int32_t width = static_cast<int32_t>(std::ceil(bounds.width * scale)) + 1;
        const int32_t height = static_cast<int32_t>(std::ceil(bounds.height * scale)) + 1;
        if (x + width > side)
        {
            x = 0;
            y += rowHeight;
            rowHeight = 0;
        }
        if (y + height > side || width > side)
        {
            thing->SetAnimationDrawParams(0, static_cast<uint32_t>(-1));
            continue;
        }
        thing->SetAnimationDrawParams(PackSheetCell(x, y), 0);
        x += width;
        rowHeight = std::max(rowHeight, height);
    }

    for (const char* uniform : kSampleSheetUniforms)
        DrawManager::ResetResourceData3D(HashGuid("Granny3D"), HashGuid(uniform));
    const float extent = static_cast<float>(side);
    RenderParams params;
    params.SetMatrix(HashGuid("ViewToClipCenter"),
                     ForgeRenderer::GetIsometricViewProjection(Vector2(extent / 2.0f, extent / 2.0f), 1.0f,
                                                               Vector2(extent, extent)));
    DrawManager::SetRenderTarget(sheet, depth, nullptr);
    DrawManager::SetViewport(Rectangle(0, 0, side, side));
    DrawManager::Clear(Color(0x00000000u), true, true, false);
    const Matrix4 identity = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Granny3D), kSampleSheetBlendState,
                       kSampleSheetDepthState, 0, &params, &identity);
    for (Thing* thing : things)
        thing->PrepareModelDraw();
    DrawManager::End();
    if (sheet != nullptr)
        targets.ReleaseRenderTarget(RenderTargetType::RENDER_3D);
    if (depth != nullptr)
        targets.ReleaseRenderTarget(RenderTargetType::FULLSCREEN_DEPTH_2);
}

// The things' model animations drawing themselves in one world batch over the backdrop.
void DrawWorldBatch(const std::vector<Thing*>& things, const Rectangle& viewport)
{
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::SetViewport(viewport);
    // The backdrop is the white texture tinted over the viewport, a screen quad of its own batch.
    const Matrix4 screen = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Blit2D), ForgeCommonBlendState::Opaque,
                       ForgeCommonDepthState::None, 0, nullptr, &screen);
    if (const ForgeTexture* white = DrawManager::GetWhiteTexture())
        DrawManager::Draw2D(const_cast<ForgeTexture*>(white), viewport, kSampleBackdrop, Rectangle(0, 0, -1, -1));
    DrawManager::End();
    DrawManager::Begin(DrawManager::sWorldEffect, kSampleWorldBlendState, 0, 0);
    for (Thing* thing : things)
        thing->mAnimation->Draw(0.0f);
    DrawManager::End();
}

void ReplayFrame()
{
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
}

bool SameColour(const uint8_t* pixel, Color colour)
{
    return pixel[0] == colour.Red() && pixel[1] == colour.Green() && pixel[2] == colour.Blue();
}

void PrintPicture(const SampleOptions& options, const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height)
{
    const auto at = [&](uint32_t x, uint32_t y) {
        return &pixels[(static_cast<size_t>(y) * width + x) * kSampleBytesPerPixel];
    };
    for (const auto& [x, y] : options.mProbes)
    {
        if (static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height)
        {
            printf("pixel none %d,%d\n", x, y);
            continue;
        }
        const uint8_t* pixel = at(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
        printf("pixel %d %d = %u %u %u %u\n", x, y, pixel[0], pixel[1], pixel[2], pixel[3]);
    }
    uint32_t count = 0;
    uint32_t left = width;
    uint32_t top = height;
    uint32_t right = 0;
    uint32_t bottom = 0;
    for (uint32_t y = 0; y < height; ++y)
    {
        for (uint32_t x = 0; x < width; ++x)
        {
            if (SameColour(at(x, y), kSampleBackdrop))
                continue;
            ++count;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    if (count == 0)
        printf("ink 0\n");
    else
        printf("ink %u %u %u %u %u\n", count, left, top, right - left + 1, bottom - top + 1);
}

// The camera at the sample's zoom. Without a map the world does not run and the camera's update
// leaves it alone, so its view is built here once.
void SetUpCamera(const World& world)
{
    Camera& camera = Camera::Instance();
    camera.mZoom = kSampleZoom;
    if (world.mIsRunning)
        return;
    camera.UpdateViewMatrix();
    camera.UpdateViewRects();
    camera.mHasUpdated = true;
}

int RunFrames(const SampleOptions& options, App& app)
{
    SetUpCamera(*World::Instance());
    // Each figure plays in one animation slot and its lantern in another: the pool is made large
    // enough for them all, beside what the game has in use.
    const int32_t slots = Granny3D::kAnimationSlotCount + kSampleSlotsPerFigure * options.mThings;
    if (Granny3D::GetUsedAnimationCount() == 0 && Granny3D::GetAnimationSlotCount() < slots)
        Granny3D::SetAnimationSlotCount(slots);
    std::vector<Thing*> things;
    std::vector<Obstacle*> figures;
    if (!StandFigures(options, things, figures))
        return 1;
    if (PlayerManager::Instance().GetFirstPlayer() == nullptr)
        PlayerManager::Instance().AddPlayer(0);
    AnimationManager& manager = *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    {
        EventSeams seams(things);
        for (int32_t frame = 0; frame < options.mFrames; ++frame)
            StepFrame(figures, manager, seams, frame);
    }
    PrintFirstThing(*things.front());

    // As the world's gathering does, only the things seen in the picture are drawn.
    const Rectangle viewport(0, 0, kSampleWidth, kSampleHeight);
    std::vector<Thing*> seen;
    for (Thing* thing : things)
    {
        thing->ForwardModelReset();
        thing->mAnimation->PrepareDraw();
        if (Rectangle::Intersects(ToPixels(thing->GetAnimationScreenBounds()), viewport))
            seen.push_back(thing);
    }
    // The replay draws the sheet at the camera's zoom, as the sprites read it.
    const Camera& camera = Camera::Instance();
    DrawManager::SetCameraPosition(camera.GetLocation(), camera.GetZoom());
    PlaceInSheet(seen, app.mRenderTargetManager);
    DrawWorldBatch(seen, viewport);
    ReplayFrame();

    std::vector<uint8_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
    ForgeRenderer::ReadBackScreenshot(pixels, width, height);
    if (pixels.size() < static_cast<size_t>(width) * height * kSampleBytesPerPixel || width == 0 ||
        stbi_write_png(options.mOutput.c_str(), static_cast<int>(width), static_cast<int>(height), kSampleBytesPerPixel,
                       pixels.data(), static_cast<int>(width * kSampleBytesPerPixel)) == 0)
    {
        fprintf(stderr, "cannot write %s\n", options.mOutput.c_str());
        return 1;
    }
    PrintPicture(options, pixels, width, height);
    return 0;
}

int RunSample(const SampleOptions& options)
{
    const std::filesystem::path documents = MakeSampleDocuments("ModelAnimSample");
    ContentMounts mounts;
    // By its canonical path, so that the records' files and the folders they belong in compare alike.
    std::error_code error;
    const std::filesystem::path content = std::filesystem::weakly_canonical(options.mContent, error);
    mounts.mContentRoot = error ? options.mContent : content.string();
    mounts.mDebugRoot = ProgramPath::GetProgramFolder();
    mounts.mDocumentsRoot = documents.string();
    RegisterResourceDirectories(mounts);
    ConfigOptions::X = kSampleWidth;
    ConfigOptions::Y = kSampleHeight;
    ConfigOptions::FullScreen = false;
    ConfigOptions::UseSwapchainBlit = false;
    // The sheet is read back as drawn: one sample per pixel.
    ConfigOptions::MSAA = false;

    int status = 0;
    {
        HeadlessToolRenderer renderer;
        if (!renderer.Open("ModelAnimSample", kSampleWidth, kSampleHeight))
        {
            fprintf(stderr, "the renderer did not start\n");
            std::filesystem::remove_all(documents);
            return 1;
        }
        App* app = &StartSampleGame();
        World* world = World::Instance();
        if (!options.mMap.empty() && !BeginSampleMap(*app, *world, options.mMap, kSampleStep, kSampleLoadSteps))
        {
            fprintf(stderr, "the map %s did not load\n", options.mMap.c_str());
            status = 1;
        }
        else
            status = RunFrames(options, *app);
        VEL_DELETE(app);
    }
    std::filesystem::remove_all(documents);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    SampleOptions options;
    if (!ParseSampleOptions(argc, argv, options))
        return SampleUsage();
    SetAssertHandler(PrintAssertLine);
    vel::Log::SetConsoleLevels(vel::kLogError);
    return RunSample(options);
}
