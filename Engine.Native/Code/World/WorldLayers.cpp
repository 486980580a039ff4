// The layer rendering of the world's draw pass: the backdrop, the shadow maps, the group walk with
// a batch per blend case, and the post effects. Everything is recorded on the main thread; only
// the group sort runs on workers.
#include "Code/App.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/RankWorstOffenders.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Rendering/BlurComponent.h"
#include "Code/Rendering/ColorGradingComponent.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/Rendering/ShadowMapComponent.h"
#include "Code/Things/Components/LightOccluderComponent.h"
#include "Code/Things/Light.h"
#include "Code/Things/OutlineList.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Code/World/WorldDebug.h"
#include "Platform/Os/Log.h"

#include <string>
#include <utility>

namespace vel
{
namespace
{

constexpr Color kLayerOpaqueBlack = Color(0xFF000000u);
// The grey a half-resolution layer starts as: under the 2x multiply it leaves the world unchanged.
constexpr Color kHalfLayerGrey = Color(0x80808080u);
constexpr uint8_t kWorldBlendState = 1;
// The backdrop batch: the blend and depth states of a full-screen texture.
constexpr uint8_t kBackdropBlendState = 5;
constexpr uint8_t kBackdropDepthState = 1;
constexpr uint8_t kHardwareOverlayAddState = 2;
constexpr uint8_t kHardwareOverlaySubState = 3;
constexpr uint8_t kHalfCompositeState = 7;
constexpr int32_t kGroupSortBudget = 700;
// Names below this many components are not worth a line of the budget report.
constexpr uint32_t kSortBudgetReportMinimum = 5;

bool IsLayerBlendMode(BlendMode mode)
{
    return mode >= BlendMode::ColorBurn && mode <= BlendMode::DisplacementMerge;
}

bool IsMultiplicativeMode(BlendMode mode)
{
    return mode == BlendMode::Multiplicative || mode == BlendMode::Multiplicative2x ||
           mode == BlendMode::Multiplicative2xMerge;
}

bool IsMergeMode(BlendMode mode)
{
    return mode == BlendMode::AdditiveMerge || mode == BlendMode::Multiplicative2xMerge ||
           mode == BlendMode::ScreenMerge || mode == BlendMode::DisplacementMerge;
}

Rectangle HalveRectangle(const Rectangle& rect)
{
    return Rectangle(rect.x / 2, rect.y / 2, rect.width / 2, rect.height / 2);
}

// Marks the Z pass only when the state changes: a repeated mark is reported by the draw manager.
void SetZPass(bool on)
{
    if (DrawManager::IsInZPass() != on)
        DrawManager::MarkZPass(on);
}

void BeginWorldBatch(uint32_t worldEffect)
{
    DrawManager::Begin(worldEffect, kWorldBlendState, 0, 0);
}

int32_t TargetWidth(const RenderTarget2D* target, const Rectangle& viewport)
{
    return target != nullptr ? static_cast<int32_t>(target->mWidth) : viewport.width;
}

int32_t TargetHeight(const RenderTarget2D* target, const Rectangle& viewport)
{
    return target != nullptr ? static_cast<int32_t>(target->mHeight) : viewport.height;
}

struct PostEffectsActive
{
    bool mBloom = false;
    bool mBlur = false;
    bool mGrading = false;
    bool Any() const { return mBloom || mBlur || mGrading; }
};

PostEffectsActive GetActivePostEffects()
{
    PostEffectsActive active;
    if (!App::Exists())
        return active;
    App* app = App::Instance();
    active.mBloom = app->mBloomComponent != nullptr && app->mBloomComponent->IsActive();
    active.mBlur = ConfigOptions::DrawBlur && app->mBlurComponent != nullptr &&
                   app->mBlurComponent->GetDistance() != 0.0f && app->mBlurComponent->GetStrength() != 0.0f;
    active.mGrading = app->mColorGradingComponent.IsActive();
    return active;
}

// Post effects draw from a target of the world's own into the back buffer; the bloom alone may
// bloom the back buffer in place.
bool NeedsWorldTarget(const RenderTarget2D* backBuffer, const Rectangle& viewport)
{
    const PostEffectsActive active = GetActivePostEffects();
    if (active.mBlur || active.mGrading)
        return true;
    return active.mBloom && !App::Instance()->mBloomComponent->CanDrawInPlace(backBuffer, viewport);
}

RenderTarget2D* OtherFullscreenTarget(RenderTarget2D* current, RenderTarget2D* fullscreenTarget2,
                                      RenderTarget2D* fullscreenTarget4)
{
    return current == fullscreenTarget2 ? fullscreenTarget4 : fullscreenTarget2;
}

// The group over its sort budget: the names of its most frequent components, then the report.
void ReportGroupSortBudget(const std::vector<IRenderComponent*>& list, int32_t budget, HashGuid group)
{
    const auto ranking = RankWorstOffenders(
        Span<IRenderComponent* const>(list.data(), list.size()),
        [](const IRenderComponent* component) { return HashGuid(GetRenderComponentName(component)); });
    for (const WorstOffender& offender : ranking)
    {
        if (offender.mCount < kSortBudgetReportMinimum)
            break;
        VEL_LOG(kLogInfo, "%s: %d\n", offender.mKey.c_str(), static_cast<int>(offender.mCount));
    }
    const char* worst = ranking.empty() ? "" : ranking.front().mKey.c_str();
    const int worstCount = ranking.empty() ? 0 : static_cast<int>(ranking.front().mCount);
    VEL_REPORT("list.size() <= budget", nullptr, "Group Sort Budget Exceeded: (%d / %d) by %s. Worst offender: %s (%d)",
               static_cast<int>(list.size()), static_cast<int>(budget), group.c_str(), worst, worstCount);
}

}  // namespace

// Values that stay as the first pass of the process found them.
struct FixedLayerOptions
{
    bool mHalfResolution = false;
    HashGuid mFullscreenEffectGroup;
    HashGuid mTerrainFxGroup;
    HashGuid mBase;
};

namespace
{

const FixedLayerOptions& GetFixedLayerOptions()
{
    static const FixedLayerOptions sOptions{ConfigOptions::UseHalfResolutionOverlays,
                                            HashGuid(ConfigOptions::FullscreenEffectGroup.c_str()),
                                            HashGuid(ConfigOptions::TerrainFxGroup.c_str()), HashGuid("Base")};
    return sOptions;
}

}  // namespace

// The state of one layer pass.
struct LayerPass
{
    explicit LayerPass(World& world) : mWorld(world) {}

    World& mWorld;
    RenderTarget2D* mBackBuffer = nullptr;
    RenderTarget2D* mFullscreenTarget1 = nullptr;
    RenderTarget2D* mFullscreenTarget2 = nullptr;
    RenderTarget2D* mFullscreenTarget4 = nullptr;
    RenderTarget2D* mFullscreenDepth = nullptr;
    RenderTarget2D* mCurrent = nullptr;
    RenderTarget2D* mSpare = nullptr;
    RenderTarget2D* mHalfTarget1 = nullptr;
    RenderTarget2D* mHalfTarget2 = nullptr;
    RenderTarget2D* mHalfDepth = nullptr;
    Rectangle mViewport;
    uint32_t mWorldEffect = 0;
    BlendMode mCurBlend = BlendMode::Undefined;
    const SortEntry* mMergeBase = nullptr;
    bool mZPass = false;
    // The text lists of the groups drawn so far this frame.
    std::vector<const std::vector<IRenderComponent*>*> mTextLists;
    bool mPostEffectsDone = false;

    RenderTarget2D* RunPostEffects()
    {
        mPostEffectsDone = true;
        return mWorld.DrawPostEffects(mWorldEffect, mCurrent, mFullscreenTarget1, mFullscreenTarget2,
                                      mFullscreenTarget4, mBackBuffer, mFullscreenDepth, mViewport);
    }

    void ResetWorldBatch()
    {
        if (mCurBlend == BlendMode::Alpha)
            return;
        DrawManager::End();
        mCurBlend = BlendMode::Alpha;
        BeginWorldBatch(mWorldEffect);
    }

    void OpenBatch(BlendMode mode, bool hwOverlay, HashGuid groupName, const FixedLayerOptions& fixed)
    {
        if (IsMultiplicativeMode(mode))
        {
            DrawManager::End();
            mCurBlend = mode;
            DrawManager::Begin(DrawManager::GetEffectForBlendMode(mode), DrawManager::GetBlendStateForBlendMode(mode),
                               0, 0);
            return;
        }
        if (hwOverlay)
        {
            DrawManager::End();
            DrawManager::SetRenderTarget(mCurrent, nullptr, nullptr);
            const bool subtract = groupName == HashGuid("Vignette") || groupName == HashGuid("Terrain_Overlay_01");
            const ShaderEffectType effect =
                subtract ? ShaderEffectType::Overlay2DHardwareSub : ShaderEffectType::Overlay2DHardwareAdd;
            DrawManager::SetViewport(mViewport);
            DrawManager::Begin(static_cast<uint32_t>(effect),
                               subtract ? kHardwareOverlaySubState : kHardwareOverlayAddState, 0, 0);
            mCurBlend = mode;
            return;
        }
        if (IsLayerBlendMode(mode))
        {
            DrawManager::End();
            mCurBlend = mode;
            if (mZPass)
                SetZPass(false);
            PerfDash::AddToCounter(0, PerfCountId::BlendLayersDrawn, 1);
            RenderTarget2D* layerTarget = mFullscreenTarget2;
            RenderTarget2D* layerDepth = mFullscreenDepth;
            Rectangle layerViewport = mViewport;
            // The layer is drawn as the world is, through the resolution's scale: a plain identity
            // would draw it at the design resolution's size whenever the screen is smaller.
            Matrix4 matrix = Resolution::sScaleMatrix;
            if (fixed.mHalfResolution)
            {
                layerTarget = mHalfTarget2;
                layerDepth = mHalfDepth;
                layerViewport = HalveRectangle(mViewport);
                matrix = Matrix4::Scale(0.5f, 0.5f, 1.0f) * Resolution::sScaleMatrix;
            }
            DrawManager::SetRenderTarget(layerTarget, layerDepth, nullptr);
            DrawManager::SetViewport(layerViewport);
            DrawManager::Clear(DrawManager::GetClearColorForBlendMode(mode), true, false, false);
            DrawManager::Begin(mWorldEffect, kWorldBlendState, 0, 0, nullptr, &matrix);
            return;
        }
        if (mode != mCurBlend)
        {
            DrawManager::End();
            mCurBlend = mode;
            DrawManager::Begin(mWorldEffect, DrawManager::GetBlendStateForBlendMode(mode), 0, 0);
        }
    }

    void OpenHalfResolutionLayer()
    {
        DrawManager::End();
        RenderTarget2D* halfDepth = DrawManager::GetDepthTarget() != nullptr ? mHalfDepth : nullptr;
        if (mZPass)
            SetZPass(false);
        DrawManager::SetRenderTarget(mHalfTarget1, halfDepth, nullptr);
        DrawManager::SetViewport(HalveRectangle(mViewport));
        DrawManager::Clear(kHalfLayerGrey, true, false, false);
        // The world's view at the screen's size: the lights these groups hold are fitted to the
        // half-size target by the draw manager's light view, which scales by the target's share of
        // the screen (fitting them here as well drew them at a quarter of their size).
        const Matrix4 view = Resolution::sScaleMatrix;
        DrawManager::Begin(DrawManager::GetCurrentEffect(), DrawManager::GetCurrentBlendState(), 1, 0, nullptr, &view);
    }

    // The group's things; their texts wait for DrawTexts.
    void DrawEntry(const SortEntry& entry, BlendMode mode, float depth, float step)
    {
        static const std::vector<IRenderComponent*> texts;
        if (entry.mText != nullptr && !entry.mText->empty())
            mTextLists.push_back(entry.mText);
        if (mode == BlendMode::Alpha || mode == BlendMode::Opaque)
        {
            mMergeBase = &entry;
            mWorld.DrawComponents(*entry.mList, texts, depth, step);
            return;
        }
        if (IsMergeMode(mode) && mMergeBase != nullptr && !mMergeBase->mList->empty())
        {
            const float baseDepth = 1.0f - static_cast<float>(mMergeBase->mLayer) * step;
            mWorld.DrawComponentsWithMerge(*entry.mList, texts, *mMergeBase->mList, baseDepth, step);
            return;
        }
        mWorld.DrawComponents(*entry.mList, texts, depth, step);
    }

    // The texts over the things of every group drawn, after all of them and nearest of all, so
    // that a later group (the walls) never covers the health or the words over a thing by it.
    void DrawTexts()
    {
        static const std::vector<IRenderComponent*> kNoThings;
        ResetWorldBatch();
        for (const std::vector<IRenderComponent*>* texts : mTextLists)
            mWorld.DrawComponents(kNoThings, *texts, 0.0f, 0.0f);
        mTextLists.clear();
    }

    void CompositeBlendLayer(const FixedLayerOptions& fixed)
    {
        DrawManager::End();
        // The batch keeps a copy of the block.
        RenderParams params;
        params.SetTexture2(fixed.mBase, mCurrent);
        DrawManager::SetRenderTarget(mSpare, mFullscreenDepth, nullptr);
        const Rectangle savedScissor = DrawManager::GetScissor();
        DrawManager::SetScissor(mViewport);
        RenderTarget2D* source = fixed.mHalfResolution ? mHalfTarget2 : mFullscreenTarget2;
        const Rectangle rect =
            fixed.mHalfResolution ? Rectangle(0, 0, TargetWidth(mCurrent, mViewport), TargetHeight(mCurrent, mViewport))
                                  : Rectangle(0, 0, TargetWidth(source, mViewport), TargetHeight(source, mViewport));
        const Matrix4 identity = Matrix4::Identity();
        DrawManager::Begin(DrawManager::GetEffectForBlendMode(mCurBlend),
                           DrawManager::GetBlendStateForBlendMode(mCurBlend), 1, 1, &params, &identity);
        if (source != nullptr)
            DrawManager::Draw2D(source, rect, Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
        DrawManager::End();
        DrawManager::SetScissor(savedScissor);
        std::swap(mCurrent, mSpare);
        if (mZPass)
            SetZPass(true);
        DrawManager::SetViewport(mViewport);
        BeginWorldBatch(mWorldEffect);
    }

    void CompositeHalfResolutionLayer()
    {
        DrawManager::End();
        DrawManager::SetRenderTarget(mCurrent, nullptr, nullptr);
        const Rectangle whole(0, 0, TargetWidth(mCurrent, mViewport), TargetHeight(mCurrent, mViewport));
        DrawManager::SetViewport(whole);
        const Matrix4 identity = Matrix4::Identity();
        DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Blit2D), kHalfCompositeState, 1, 0, nullptr,
                           &identity);
        if (mHalfTarget1 != nullptr)
            DrawManager::Draw2D(mHalfTarget1, whole, Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
        DrawManager::End();
        if (mZPass)
            SetZPass(true);
        DrawManager::SetRenderTarget(mCurrent, mFullscreenDepth, nullptr);
        DrawManager::SetViewport(mViewport);
        BeginWorldBatch(mWorldEffect);
    }
};

RenderTarget2D* World::DrawLayers(RenderTarget2D* backBuffer, RenderTarget2D* fullscreenTarget1,
                                  RenderTarget2D* fullscreenTarget2, RenderTarget2D* fullscreenTarget4,
                                  RenderTarget2D* fullscreenDepth)
{
    const FixedLayerOptions& fixed = GetFixedLayerOptions();
    App* app = App::Exists() ? App::Instance() : nullptr;
    LayerPass pass(*this);
    pass.mBackBuffer = backBuffer;
    pass.mFullscreenTarget1 = fullscreenTarget1;
    pass.mFullscreenTarget2 = fullscreenTarget2;
    pass.mFullscreenTarget4 = fullscreenTarget4;
    pass.mFullscreenDepth = fullscreenDepth;
    pass.mSpare = fullscreenTarget4;
    pass.mWorldEffect = mDrawEffect;
    if (app != nullptr)
    {
        // Borrowed for the frame: only the pointers are kept, no lock is held.
        const RenderTargetManager& targets = app->mRenderTargetManager;
        pass.mHalfTarget1 = targets.GetRenderTarget(RenderTargetType::HALFSCREEN_1);
        pass.mHalfTarget2 = targets.GetRenderTarget(RenderTargetType::HALFSCREEN_2);
        pass.mHalfDepth = targets.GetRenderTarget(RenderTargetType::HALFSCREEN_DEPTH);
    }

    pass.mViewport = DrawManager::GetViewport();
    pass.mCurrent = NeedsWorldTarget(backBuffer, pass.mViewport) ? fullscreenTarget1 : backBuffer;
    SetZPass(true);
    DrawManager::SetRenderTarget(pass.mCurrent, fullscreenDepth, nullptr);
    Color fill = kLayerOpaqueBlack;
    if (mFrameCount > 0 && mMap.mData != nullptr)
        fill = mMap.mData->mDef.mBackdropColor;
    DrawManager::Clear(kLayerOpaqueBlack, true, true, false);
    const Rectangle savedScissor = DrawManager::GetScissor();
    DrawManager::SetScissor(pass.mViewport);
    // The backdrop is the white texture tinted with the fill over the viewport, a screen quad of
    // its own batch: the world's camera does not place it, so it covers the view at any zoom.
    const Matrix4 screen = Matrix4::Identity();
    const RenderParams noParams;
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Blit2D), kBackdropBlendState, kBackdropDepthState, 0,
                       &noParams, &screen);
    if (const ForgeTexture* white = DrawManager::GetWhiteTexture())
        DrawManager::Draw2D(const_cast<ForgeTexture*>(white), pass.mViewport, fill, Rectangle(0, 0, -1, -1));
    DrawManager::End();
    DrawManager::SetScissor(savedScissor);

    ProfileZone zone;
    ProfileZone::Begin(zone, "render world", __FILE__, __LINE__);
    DrawManager::SetAmbientLight();
    DrawShadowMaps();
    const Camera& camera = Camera::Instance();
    DrawManager::SetCameraPosition(camera.GetLocation(), camera.mZoom * camera.mDebugZoom);
    DrawManager::SetRenderTarget(pass.mCurrent, fullscreenDepth, nullptr);
    DrawManager::SetViewport(pass.mViewport);
    if (ConfigOptions::DrawGround && mGroupManager != nullptr)
        WalkLayers(pass, fixed, app);
    ProfileZone::End(zone);

    DrawManager::ResetAmbientLight();
    mDrawList.clear();
    if (!pass.mPostEffectsDone)
        pass.mCurrent = pass.RunPostEffects();
    DrawManager::End();
    SetZPass(false);
    return pass.mCurrent;
}

void World::DrawShadowMaps()
{
    mShadowLights.clear();
    for (auto& [group, list] : mLightDrawLists)
    {
        for (IRenderComponent* component : list)
        {
            Light* light = cast<Light>(component);
            if (light != nullptr && light->OwnerCreatesShadows())
                mShadowLights.push_back(ShadowMapComponent::LightRecord{light->mId, light->GetBounds(false)});
        }
    }
    mOccluderDrawables.clear();
    for (IRenderComponent* component : mDrawList)
    {
        Thing* thing = cast<Thing>(component);
        if (thing == nullptr || thing->mLightOccluder == nullptr)
            continue;
        uint32_t index = 0;
        Drawable* drawable = DrawManager::AllocDrawable(index);
        uint32_t pointsIndex = 0;
        DrawableExt* points = DrawManager::AllocDrawableExt(pointsIndex);
        *drawable = DrawManager::kDefaultDrawable;
        if (thing->mLightOccluder->BuildDrawCommand(*drawable, *points))
        {
            drawable->mDrawableExtIndex = pointsIndex;
            mOccluderDrawables.push_back(index);
        }
    }
    App* app = App::Exists() ? App::Instance() : nullptr;
    if (app != nullptr && app->mShadowMapComponent != nullptr)
        app->mShadowMapComponent->RenderShadowMaps(static_cast<uint32_t>(ShaderEffectType::DefaultBlank),
                                                   mShadowLights.data(), static_cast<uint32_t>(mShadowLights.size()),
                                                   mOccluderDrawables.data(),
                                                   static_cast<uint32_t>(mOccluderDrawables.size()));
}

std::vector<SortEntry> World::CollectSortEntries(int32_t skipA, int32_t skipB, float debugZoom)
{
    static const std::vector<IRenderComponent*> kNoTexts;
    const std::vector<MapThingGroup>& groups = mGroupManager->GetGroups();
    std::vector<SortEntry> entries;
    entries.reserve(groups.size());
    for (size_t i = 0; i < groups.size(); ++i)
    {
        const int32_t layer = static_cast<int32_t>(i);
        const MapThingGroup& group = groups[i];
        if (layer == skipA || layer == skipB || !group.IsVisible())
            continue;
        const auto found = mGroupDrawLists.find(group.GetName());
        if (found == mGroupDrawLists.end() || found->second.empty())
            continue;
        const auto texts = mTextDrawLists.find(group.GetName());
        const std::vector<IRenderComponent*>* text = texts != mTextDrawLists.end() ? &texts->second : &kNoTexts;
        PerfDash::AddToCounter(0, PerfCountId::SortedGroupThings,
                               static_cast<int32_t>(found->second.size() + text->size()));
        entries.push_back(
            SortEntry{&found->second, group.GetName(), layer, static_cast<int32_t>(entries.size()), text});

        int32_t budget = kGroupSortBudget;
        if (group.mDef.mBudgetScaling && group.mDef.mThings.empty())
            budget =
                static_cast<int32_t>(static_cast<float>(kGroupSortBudget) * ConfigOptions::VfxManagerCapMultiplier);
        if (debugZoom >= 1.0f && found->second.size() > static_cast<size_t>(budget))
            ReportGroupSortBudget(found->second, budget, group.GetName());
    }
    return entries;
}

void World::WalkLayers(LayerPass& pass, const FixedLayerOptions& fixed, App* app)
{
    const uint64_t frameMark = app != nullptr ? app->mFrameAllocator.GetOffset() : 0;
    const int32_t fxLayer = mGroupManager->GetGroupIndex(fixed.mFullscreenEffectGroup);
    const int32_t terrainLayer = mGroupManager->GetGroupIndex(fixed.mTerrainFxGroup);
    const int32_t screenOverlayLayer = mGroupManager->GetGroupIndex(HashGuid("ScreenOverlay"));
    const int32_t overlayLayer = mGroupManager->GetGroupIndex(HashGuid("Overlay"));
    ScreenManager* screens = app != nullptr ? app->GetScreenManager() : nullptr;
    InGameUI* inGameUI = screens != nullptr ? screens->GetInGameUI() : nullptr;
    const std::vector<MapThingGroup>& groups = mGroupManager->GetGroups();
    const int32_t n = static_cast<int32_t>(groups.size());
    const float step = n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;

    std::vector<SortEntry> entries =
        CollectSortEntries(screenOverlayLayer, overlayLayer, Camera::Instance().mDebugZoom);
    SortEntries(entries.data(), entries.size());

    const std::string& gridBefore = ConfigOptions::EditorDrawGridBeforeGroup;
    size_t nextEntry = 0;
    pass.mCurBlend = BlendMode::Undefined;
    pass.mMergeBase = nullptr;
    pass.mZPass = DrawManager::IsInZPass();
    for (int32_t i = 0; i < n; ++i)
    {
        const MapThingGroup& group = groups[static_cast<size_t>(i)];
        if (gridBefore == "Background" && i == 0)
        {
            DrawManager::Begin(pass.mWorldEffect, kWorldBlendState, 0, 0);
            LiveEditor::DrawGrid();
            DrawManager::End();
        }
        else if (gridBefore == "Overlay" && i == n - 1)
        {
            LiveEditor::DrawGrid();
        }
        if (i == screenOverlayLayer || i == overlayLayer)
            continue;
        if (!gridBefore.empty() && gridBefore == group.GetName().c_str())
            LiveEditor::DrawGrid();
        if (!group.IsVisible())
            continue;

        if (nextEntry < entries.size() && entries[nextEntry].mLayer == i && !entries[nextEntry].mList->empty())
        {
            const SortEntry& entry = entries[nextEntry];
            const float depth = 1.0f - static_cast<float>(i) * step;
            ++nextEntry;
            const BlendMode mode = static_cast<BlendMode>(group.GetBlendMode());
            const uint32_t bit = static_cast<uint32_t>(group.GetBlendMode()) & 31u;
            if ((static_cast<uint32_t>(ConfigOptions::DrawBlendEnabledMask) & (1u << bit)) == 0)
                continue;
            const bool hwOverlay = ConfigOptions::UseOverlayHardware && mode == BlendMode::Overlay;
            pass.OpenBatch(mode, hwOverlay, group.GetName(), fixed);
            const bool halfLayer =
                fixed.mHalfResolution && group.IsLightGroup() && !IsLayerBlendMode(mode) && !hwOverlay;
            if (halfLayer)
                pass.OpenHalfResolutionLayer();
            pass.DrawEntry(entry, mode, depth, step);
            if (!hwOverlay && IsLayerBlendMode(pass.mCurBlend))
                pass.CompositeBlendLayer(fixed);
            if (halfLayer)
                pass.CompositeHalfResolutionLayer();
        }
        if (i == fxLayer)
            pass.mCurrent = pass.RunPostEffects();
        if (i + 1 == terrainLayer && inGameUI != nullptr)
        {
            pass.ResetWorldBatch();
            inGameUI->DrawAimLines();
        }
    }
    VEL_CHECK(nextEntry == entries.size(), "submittedToSortCount == toDrawIndex", nullptr,
              "Threading error.  Some sorted layers haven't been drawn or have been miscounted");
    pass.DrawTexts();

    if (ConfigOptions::DrawExtents || ConfigOptions::DrawIds)
        DrawLayerExtents(groups);
    if (mOutlineList != nullptr)
        mOutlineList->DrawOverlayOutlines();
    DrawManager::End();
    if (app != nullptr)
        app->mFrameAllocator.Rewind(frameMark);
}

void World::DrawLayerExtents(const std::vector<MapThingGroup>& groups)
{
    for (const MapThingGroup& group : groups)
    {
        if (!group.IsVisible())
            continue;
        const auto found = mGroupDrawLists.find(group.GetName());
        if (found == mGroupDrawLists.end())
            continue;
        for (IRenderComponent* component : found->second)
        {
            if (Thing* thing = cast<Thing>(component))
            {
                thing->DrawDebug();
                thing->DrawIdLabel();
            }
        }
    }
    for (Projectile* projectile : ProjectileManager::GetActiveProjectiles())
    {
        if (projectile != nullptr && projectile->mAnimation == nullptr)
            projectile->DrawDebug();
    }
}

RenderTarget2D* World::DrawPostEffects(uint32_t worldEffect, RenderTarget2D* current, RenderTarget2D* fullscreenTarget1,
                                       RenderTarget2D* fullscreenTarget2, RenderTarget2D* fullscreenTarget4,
                                       RenderTarget2D* backBuffer, RenderTarget2D* fullscreenDepth,
                                       const Rectangle& viewport)
{
    static_cast<void>(fullscreenTarget1);
    const PostEffectsActive active = GetActivePostEffects();
    if (!active.Any())
        return current;
    App* app = App::Instance();
    const bool zpass = DrawManager::IsInZPass();
    DrawManager::End();
    SetZPass(false);
    if (active.mGrading)
    {
        RenderTarget2D* destination = backBuffer;
        if (active.mBloom || active.mBlur)
            destination = OtherFullscreenTarget(current, fullscreenTarget2, fullscreenTarget4);
        app->mColorGradingComponent.Draw(current, TargetWidth(current, viewport), TargetHeight(current, viewport),
                                         destination);
        DrawManager::SetViewport(viewport);
        current = destination;
    }
    if (active.mBloom)
    {
        RenderTarget2D* destination = backBuffer;
        if (active.mBlur)
            destination = OtherFullscreenTarget(current, fullscreenTarget2, fullscreenTarget4);
        app->mBloomComponent->Draw(current, destination, viewport);
        DrawManager::SetViewport(viewport);
        current = destination;
    }
    if (active.mBlur)
    {
        // The render targets belong to the application, so a blur, which only an application runs,
        // always finds them.
        app->mBlurComponent->Draw(app->mRenderTargetManager.GetHandle(current), backBuffer, viewport);
        DrawManager::SetViewport(viewport);
        current = backBuffer;
    }
    if (zpass)
        SetZPass(true);
    DrawManager::End();
    DrawManager::SetRenderTarget(current, fullscreenDepth, nullptr);
    DrawManager::SetViewport(viewport);
    BeginWorldBatch(worldEffect);
    return current;
}

}  // namespace vel
