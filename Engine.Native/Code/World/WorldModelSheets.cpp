// The model sheet pass: every thing whose main animation is a 3D model is rendered once per frame
// into a rectangle of one of the three model sheets, which its animation later draws like a
// sprite when its group is drawn.
#include "Code/App.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ImExtentEditor.h"
#include "Code/Debug/Profiler.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/OutlineList.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vel
{
namespace
{

// A sheet number indexes the colour target, the depth target and App::sModelSheetSizes alike, so
// the three must keep the same order. A larger count would still compile, with the missing targets
// in both lists zero-initialised, so extend the lists together with the count.
constexpr uint32_t kModelSheetPassSheets = App::kModelSheetCount;
constexpr RenderTargetType kModelSheetTargets[kModelSheetPassSheets] = {
    RenderTargetType::RENDER_3D, RenderTargetType::RENDER_3D_2, RenderTargetType::RENDER_3D_3};
constexpr RenderTargetType kModelSheetDepthTargets[kModelSheetPassSheets] = {
    RenderTargetType::FULLSCREEN_DEPTH_2, RenderTargetType::FULLSCREEN_DEPTH_4, RenderTargetType::FULLSCREEN_DEPTH_5};
// The per-batch uniforms of the model effect that start afresh every frame, in the order they
// are reset.
constexpr const char* kModelSheetResetUniforms[] = {"ObjToWorld",          "BoneMatrices",
                                                    "ViewToClipCenter",    "ObjColor",
                                                    "ShouldAdd",           "MaskAnimation",
                                                    "MaskAlpha",           "TotalHeight",
                                                    "StartHeight",         "DiscardHeight",
                                                    "LerpColor",           "TextureOffset",
                                                    "DeathVfxProgression", "DeathVfxOutlineThickness",
                                                    "DeathVfxOutlineColor"};
constexpr float kModelSheetFramesPerSecond = 60.0f;
constexpr float kModelSheetSteadySeconds = 8.0f;
constexpr uint8_t kModelSheetBlendState = 1;
constexpr uint8_t kModelSheetDepthState = 2;

// A model the sheets leave out: its data draws it straight into the world.
bool IsExcludedFromModelSheets(const Thing& thing)
{
    // A thing without an animation, or whose animation has no data, counts as not excluded; its
    // screen bounds then decide alone.
    const Animation* animation = thing.mAnimation;
    return animation != nullptr && animation->Data() != nullptr && animation->Data()->mDef.mLargeObstacle3DModel;
}

// The rectangle's corner as the model animation reads it back: x in the low word, y in the high.
uint64_t PackSheetCorner(int32_t x, int32_t y)
{
    // Copying the bits into unsigned words keeps a negative x from sign-extending into the word of
    // y. The corner x = 100, y = 50 packs to 0x0000003200000064.
    uint32_t low = 0;
    uint32_t high = 0;
    std::memcpy(&low, &x, sizeof(low));
    std::memcpy(&high, &y, sizeof(high));
    return static_cast<uint64_t>(low) | (static_cast<uint64_t>(high) << 32);
}

// Cuts every free rectangle back so that it no longer reaches into the placed one from above or
// from the left.
void ClipFreeRectangles(std::vector<Rectangle>& freeList, const Rectangle& placed)
{
    // The comparisons include the edges, so a free rectangle that merely touches the placed one
    // can be cut to zero width or height. It stays in the list but can no longer hold a model of
    // positive size.
    for (Rectangle& free : freeList)
    {
        // Handles a free rectangle whose left edge lies in the placed one's columns and which
        // starts at or above its top: only the part above is kept.
        if (free.x >= placed.x && free.x <= placed.x + placed.width && placed.y >= free.y &&
            placed.y <= free.y + free.height)
            free.height = placed.y - free.y;
        // The same for the rows: a free rectangle that starts at or left of the placed one keeps
        // only the part to its left.
        if (free.y >= placed.y && free.y <= placed.y + placed.height && placed.x >= free.x &&
            placed.x <= free.x + free.width)
            free.width = placed.x - free.x;
    }
}

// Binds and clears one sheet and leaves a batch open on it, which the caller must close with
// DrawManager::End before opening the next. Opening a sheet wipes it, so a sheet must not be
// opened twice in one pass.
void OpenModelSheet(RenderTarget2D* sheet, RenderTarget2D* depth, uint32_t side)
{
    const float extent = static_cast<float>(side);
    // The view is centred on the middle of the sheet at zoom 1 and spans its whole side; for a
    // side of 2048 the centre is (1024, 1024).
    const Matrix4 viewToClip =
        ForgeRenderer::GetIsometricViewProjection(Vector2(extent / 2.0f, extent / 2.0f), 1.0f, Vector2(extent, extent));
    // The batch keeps a copy of the block.
    RenderParams params;
    params.SetMatrix(HashGuid("ViewToClipCenter"), viewToClip);
    // The target is bound before the viewport and the clear, so that both apply to this sheet and
    // not to the target bound before.
    DrawManager::SetRenderTarget(sheet, depth, nullptr);
    const int32_t pixels = static_cast<int32_t>(side);
    DrawManager::SetViewport(Rectangle(0, 0, pixels, pixels));
    DrawManager::Clear(Color(0x00000000u), true, true, false);
    const Matrix4 identity = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Granny3D), kModelSheetBlendState, kModelSheetDepthState,
                       0, &params, &identity);
}

// The extent window's model preview joins the sheets like any model; one that has no size on screen
// yet is reported and left out.
void AddExtentEditorPreview(std::vector<ModelSheetEntry>& entries, bool cameraUpdated)
{
    if (!ImExtentEditor::IsOpen())
        return;
    const GameData* record = ImExtentEditor::GetRecord();
    const ThingData* thingData = record != nullptr ? record->GetThingData() : nullptr;
    if (thingData == nullptr || thingData->mDef.mGrannyModel.empty())
        return;
    // The window's own preview thing comes first; the obstacle it names by id is only the
    // fallback.
    Thing* thing = ImExtentEditor::GetPreviewThing();
    ObstacleManager* obstacles = ObstacleManager::Instance();
    if (thing == nullptr && obstacles != nullptr)
        thing = obstacles->GetObstacle(ImExtentEditor::GetObstacleId());
    if (thing == nullptr)
        return;
    // The bounds are read only after the thing has been prepared and its model reset, so keep this
    // order.
    thing->PrepareDraw();
    thing->ForwardModelReset();
    const RectangleF bounds = thing->GetAnimationScreenBounds();
    const int32_t width = static_cast<int32_t>(bounds.width);
    const int32_t height = static_cast<int32_t>(bounds.height);
    // A camera that has not updated yet also leads to the report, whatever the size of the model.
    if (width != 0 && height != 0 && cameraUpdated)
        entries.push_back(ModelSheetEntry{thing, width, height, 0, 0, -1});
    else
        VEL_REPORT("false", nullptr, "Extent editor render model is out of model texuture sheet bounds");
}

}  // namespace

// Rounds the zoom up to the next tenth, so a rectangle is never planned smaller than the zoom asks
// for and small zoom changes keep the same size. A zoom of 1 with a render scale of 1.25 gives
// 12.5, rounded up to 13, so 1.3. A negative zoom counts as 0.
float World::GetModelSheetScale(float zoom, float debugZoom, float renderScale)
{
    const float viewZoom = std::max(zoom * debugZoom, 0.0f) * renderScale;
    return std::ceil(viewZoom * 10.0f) / 10.0f;
}

bool World::ShouldReportFullModelSheet(float debugZoom) const
{
    // The time is counted in frames, not by the clock: frame 480 is the first that reaches 8
    // seconds. A changed debug zoom silences the report, since it alone can make models outgrow
    // the sheets.
    return !IsPaused() && static_cast<float>(mFrameCount) / kModelSheetFramesPerSecond >= kModelSheetSteadySeconds &&
           debugZoom == 1.0f;
}

// Places each entry by first fit, in the order given, in the first sheet with room. Every sheet
// starts as one free square; a placement replaces the free rectangle it uses with three leftovers
// that overlap one another, and later placements trim those they reach into.
void World::FitModelSheets(std::vector<ModelSheetEntry>& entries, float sheetScale, const uint32_t* sides,
                           uint32_t sheetCount)
{
    std::vector<std::vector<Rectangle>> freeLists(sheetCount);
    for (uint32_t sheet = 0; sheet < sheetCount; ++sheet)
    {
        const int32_t side = static_cast<int32_t>(sides[sheet]);
        freeLists[sheet].push_back(Rectangle(0, 0, side, side));
    }
    for (ModelSheetEntry& entry : entries)
    {
        // Stays -1 when no sheet has room; the corner means something only when the sheet is 0 or
        // more.
        entry.mSheet = -1;
        // Rounded up to whole pixels: a width of 101 at scale 1.5 needs 151.5 and takes 152.
        const int32_t w = static_cast<int32_t>(std::ceil(static_cast<float>(entry.mWidth) * sheetScale));
        const int32_t h = static_cast<int32_t>(std::ceil(static_cast<float>(entry.mHeight) * sheetScale));
        for (uint32_t sheet = 0; sheet < sheetCount && entry.mSheet < 0; ++sheet)
        {
            std::vector<Rectangle>& freeList = freeLists[sheet];
            // The test is strict, so a model exactly as large as the free rectangle does not fit,
            // and the leftovers always keep a positive size.
            const auto fit = std::find_if(freeList.begin(), freeList.end(),
                                          [w, h](const Rectangle& free) { return w < free.width && h < free.height; });
            if (fit == freeList.end())
                continue;
            // Copied because the erase invalidates the iterator, while the leftovers still need
            // its extent.
            const Rectangle taken = *fit;
            freeList.erase(fit);
            entry.mX = taken.x;
            entry.mY = taken.y;
            entry.mSheet = static_cast<int32_t>(sheet);
            // Must run before the leftovers are added: they touch the placed rectangle, and the
            // inclusive comparisons would cut the right and lower ones to nothing.
            ClipFreeRectangles(freeList, Rectangle(taken.x, taken.y, w, h));
            // With 100 x 50 placed in an empty 1024 sheet, the leftovers are right (100, 0, 924 x
            // 1024), corner (100, 50, 924 x 974) and below (0, 50, 1024 x 974). If 200 x 60 then
            // goes below, the right one is cut to height 50 and the corner one to 0.
            freeList.push_back(Rectangle(taken.x + w, taken.y, taken.width - w, taken.height));
            freeList.push_back(Rectangle(taken.x + w, taken.y + h, taken.width - w, taken.height - h));
            freeList.push_back(Rectangle(taken.x, taken.y + h, taken.width, taken.height - h));
            // Keeps the free rectangles nearest the top left corner in front, so the first fit
            // packs towards that corner.
            std::sort(freeList.begin(), freeList.end(),
                      [](const Rectangle& a, const Rectangle& b) { return a.x + a.y < b.x + b.y; });
        }
    }
}

// Gathers the models with their screen sizes, assigns rectangles, hands each animation its place
// and only then renders. The draw lists are read and not emptied here.
void World::DrawModelSheets()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "3DModelSortingAndRendering", __FILE__, __LINE__);
    const Camera& camera = Camera::Instance();
    const float zoom = std::max(camera.mZoom * camera.mDebugZoom, 0.0f);
    const float sheetScale = GetModelSheetScale(camera.mZoom, camera.mDebugZoom, App::sRenderScale);

    // The member is reused to keep its storage. Its raw Thing pointers remain after the pass, so
    // they must not be relied on in a later frame.
    std::vector<ModelSheetEntry>& entries = mModelSheetEntries;
    entries.clear();
    ProfileZone prep;
    ProfileZone::Begin(prep, "Prep3DDraw", __FILE__, __LINE__);
    for (auto& [group, list] : mModelDrawLists)
    {
        // A copy: drawing an outline may file more drawables into the maps.
        const std::vector<IRenderComponent*> models = list;
        for (IRenderComponent* component : models)
        {
            if (!EntityManager::IsAlive(component->mEntity) || (component->GetType() & Thing::kType) == 0)
                continue;
            Thing* thing = cast<Thing>(component);
            if (thing == nullptr)
                continue;
            // Comes before the size and exclusion tests, so a highlighted model gets its outline
            // even when the sheets leave it out.
            if (thing->mHighlighted && mOutlineList != nullptr)
                mOutlineList->DrawThingOutline(thing);
            const RectangleF bounds = thing->GetAnimationScreenBounds();
            // The cast drops the fraction: a model less than one pixel wide or high counts as
            // having no size. A thing skipped here gets no new draw parameters from this pass.
            const int32_t width = static_cast<int32_t>(bounds.width);
            const int32_t height = static_cast<int32_t>(bounds.height);
            if (width != 0 && height != 0 && camera.mHasUpdated && !IsExcludedFromModelSheets(*thing))
                entries.push_back(ModelSheetEntry{thing, width, height, 0, 0, -1});
        }
    }
    ProfileZone::End(prep);

    AddExtentEditorPreview(entries, camera.mHasUpdated);

    // Smallest area first, so when space runs out it is the large models that tend to be left
    // over. The product is taken in 64 bits to avoid overflow.
    std::sort(entries.begin(), entries.end(), [](const ModelSheetEntry& a, const ModelSheetEntry& b) {
        return static_cast<int64_t>(a.mWidth) * a.mHeight < static_cast<int64_t>(b.mWidth) * b.mHeight;
    });
    ProfileZone fit;
    ProfileZone::Begin(fit, "CalculateBestFitBounds", __FILE__, __LINE__);
    FitModelSheets(entries, sheetScale, App::sModelSheetSizes, kModelSheetPassSheets);
    const uint32_t largest = App::sModelSheetSizes[kModelSheetPassSheets - 1];
    for (const ModelSheetEntry& entry : entries)
    {
        if (entry.mSheet >= 0)
        {
            entry.mThing->SetAnimationDrawParams(PackSheetCorner(entry.mX, entry.mY),
                                                 static_cast<uint32_t>(entry.mSheet));
            continue;
        }
        // Sheet number 0xFFFFFFFF replaces the previous frame's place, so the animation does not
        // keep a rectangle that may now hold another model.
        entry.mThing->SetAnimationDrawParams(0, static_cast<uint32_t>(-1));
        if (!ShouldReportFullModelSheet(camera.mDebugZoom))
            continue;
        const Animation* animation = entry.mThing->mAnimation;
        const char* animationName =
            animation != nullptr && animation->Data() != nullptr ? animation->Data()->mName.c_str() : "";
        VEL_REPORT("IsPaused() || getFrame() / DEFAULT_TARGET_FRAME_PER_SECOND < 8.f || "
                   "Camera::Instance()->mDebugZoom != 1.0f",
                   nullptr,
                   "3D model texture sheet (size %d %d pixels) is full. Unit %s with Animation %s requires sheet size "
                   "w: %d h: %d. Camera zoom: %f ",
                   static_cast<int>(largest), static_cast<int>(largest), entry.mThing->GetName().c_str(), animationName,
                   static_cast<int>(entry.mWidth), static_cast<int>(entry.mHeight), static_cast<double>(zoom));
    }
    // RenderModelSheets needs the entries grouped by sheet, because returning to a sheet would
    // clear the models already drawn there. Unplaced entries, at -1, come first, and the stable
    // sort keeps the area order within a sheet.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ModelSheetEntry& a, const ModelSheetEntry& b) { return a.mSheet < b.mSheet; });
    ProfileZone::End(fit);

    ProfileZone render;
    ProfileZone::Begin(render, "3DModelRenderPath", __FILE__, __LINE__);
    // The pass binds its own targets and viewport, so the caller's are kept here and put back
    // afterwards.
    RenderTarget2D* colorTarget = DrawManager::GetColorTarget();
    RenderTarget2D* depthTarget = DrawManager::GetDepthTarget();
    const Rectangle viewport = DrawManager::GetViewport();
    RenderModelSheets(entries);
    DrawManager::SetRenderTarget(colorTarget, depthTarget, nullptr);
    DrawManager::SetViewport(viewport);
    ProfileZone::End(render);
    ProfileZone::End(zone);
}

// Expects entries grouped by sheet. Sheet 0 is opened and cleared even when nothing lies on it; a
// later sheet is opened only when an entry needs it.
void World::RenderModelSheets(const std::vector<ModelSheetEntry>& entries)
{
    static const HashGuid kModelEffect("Granny3D");
    static const std::vector<HashGuid> kUniforms(std::begin(kModelSheetResetUniforms),
                                                 std::end(kModelSheetResetUniforms));
    for (HashGuid uniform : kUniforms)
        DrawManager::ResetResourceData3D(kModelEffect, uniform);

    // Without the application's sheets (no renderer yet) the batches are still recorded, so the
    // models' draw set-up runs every frame alike.
    RenderTargetManager* targets = App::Exists() ? &App::Instance()->mRenderTargetManager : nullptr;
    RenderTarget2D* sheets[kModelSheetPassSheets] = {};
    RenderTarget2D* depths[kModelSheetPassSheets] = {};
    for (uint32_t sheet = 0; sheet < kModelSheetPassSheets && targets != nullptr; ++sheet)
    {
        // Only targets that exist are acquired; the pointer stays null otherwise, and the release
        // loop goes by that, so each acquire has its release.
        if (targets->GetRenderTarget(kModelSheetTargets[sheet]) != nullptr)
            targets->AcquireRenderTarget(sheets[sheet], kModelSheetTargets[sheet]);
        if (targets->GetRenderTarget(kModelSheetDepthTargets[sheet]) != nullptr)
            targets->AcquireRenderTarget(depths[sheet], kModelSheetDepthTargets[sheet]);
    }

    int32_t current = 0;
    OpenModelSheet(sheets[0], depths[0], App::sModelSheetSizes[0]);
    for (const ModelSheetEntry& entry : entries)
    {
        // Skips models without a place and keeps the sheet number inside the arrays.
        if (entry.mSheet < 0 || entry.mSheet >= static_cast<int32_t>(kModelSheetPassSheets))
            continue;
        if (entry.mSheet != current)
        {
            DrawManager::End();
            current = entry.mSheet;
            OpenModelSheet(sheets[current], depths[current], App::sModelSheetSizes[current]);
        }
        // Must run while the batch of the entry's sheet is open.
        entry.mThing->PrepareModelDraw();
    }
    DrawManager::End();

    // The targets are given back only after the last batch has ended.
    for (uint32_t sheet = 0; sheet < kModelSheetPassSheets && targets != nullptr; ++sheet)
    {
        if (sheets[sheet] != nullptr)
            targets->ReleaseRenderTarget(kModelSheetTargets[sheet]);
        if (depths[sheet] != nullptr)
            targets->ReleaseRenderTarget(kModelSheetDepthTargets[sheet]);
    }
}

}  // namespace vel
