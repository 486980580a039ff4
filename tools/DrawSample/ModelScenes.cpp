/*
 * Records one of four fixed scenes into the draw manager: a posed figure, its cast shadow, its
 * thumbnail, or two 1D-style shadow maps copied into bands of the frame. A run is built with a
 * scene and a height, then Record makes the render targets, loads and poses the figure where the
 * scene needs it, and issues the draw calls. The caller ends and replays the frame, reads the
 * picture back and hands it to PrintResults, which turns the copied shadow-map rows into text. The
 * targets, pose and texture live in the run's State until its destructor, so the run has to
 * outlive the replay and be destroyed while the renderer still runs.
 */
#include "ModelScenes.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShadowMapComponent.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Memory.h"

#include <cstdio>

namespace vel::drawsample
{
namespace
{

// The same size as the swap chain DrawSample.cpp opens. The copies onto the frame are placed in
// these units, so the two pairs have to change together.
constexpr int32_t kSceneWidth = 128;
constexpr int32_t kSceneHeight = 64;
constexpr uint32_t kSceneBytesPerPixel = 4;
constexpr Color kSceneClear(32, 32, 32, 255);
constexpr Color kShadowGround(200, 200, 200, 255);
constexpr Color kSceneWhite(255, 255, 255, 255);
const Rectangle kWholeSource(0, 0, -1, -1);
const char* const kFigureName = "DemoFigure";

// The figure stands this far below the frame's centre, so that its middle is there.
constexpr float kFigureFeetBelowCentre = 20.0f;
constexpr int32_t kRedTextureSide = 4;

constexpr int32_t kShadowTargetSide = 128;
// Used for SHADOW_3D only while the MSAA option is on; without it the target is made with 1.
constexpr int32_t kShadowTargetSamples = 4;
constexpr float kShadowQuadWidth = 40.0f;
constexpr float kShadowQuadHeight = 20.0f;
constexpr float kShadowQuadPivot = 0.5f;

constexpr int32_t kSwatchSide = 64;

// The ids only have to differ: they go in with the light records and are the keys PrintResults
// looks the maps up by.
constexpr int32_t kOccluderLightId = 3;
constexpr int32_t kOtherLightId = 7;
const Rectangle kOccluderLightRect(0, 0, kSceneWidth, kSceneHeight);
// Far enough from the occluder that none of it falls into this light's rectangle.
const Rectangle kOtherLightRect(1024, 0, kSceneWidth, kSceneHeight);
// Spans columns 40 to 55 of the occluder light's rectangle, which starts at 0 and is as wide as
// the frame.
const RectangleF kOccluderRect(40.0f, 24.0f, 16.0f, 16.0f);
// Height of the band each shadow map is copied into: slot 0 fills rows 0 to 7 and slot 1 rows 8 to
// 15. RecordShadowMaps writes the bands and PrintResults samples them, so both depend on this
// value.
constexpr int32_t kMapRows = 8;

// These are looked up by the hash of the name, so each spelling has to match the effect's uniform
// exactly.
const char* const kGrannyUniforms[] = {"ObjToWorld",  "BoneMatrices", "ObjColor",   "ShouldAdd",
                                       "LerpColor",   "TextureOffset", "MaskAnimation", "MaskAlpha",
                                       "TotalHeight", "StartHeight",   "DiscardHeight"};
const char* const kShadowUniforms[] = {"ShadowProj", "BoneMatrices", "ObjToWorld"};

// Resets each named uniform of one effect. The scenes call it before they open the batch that uses
// the effect; count is the number of names in the array.
void ResetUniforms(const char* effect, const char* const* uniforms, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        DrawManager::ResetResourceData3D(HashGuid(effect), HashGuid(uniforms[i]));
}

// Makes a 4x4 opaque red texture, 64 bytes of pixels, and a handle to it. The caller owns both:
// the destructor of ModelSceneRun releases the handle and removes the texture.
TextureHandle RedTexture()
{
    constexpr uint32_t kBytes = kRedTextureSide * kRedTextureSide * kSceneBytesPerPixel;
    auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(kBytes));
    // Blue, green, red, alpha in memory.
    for (uint32_t i = 0; i < kBytes; i += kSceneBytesPerPixel)
    {
        pixels[i] = 0;
        pixels[i + 1] = 0;
        pixels[i + 2] = 255;
        pixels[i + 3] = 255;
    }
    Texture2D* texture = ForgeRenderer::CreateTexture2D(kRedTextureSide, kRedTextureSide, SurfaceFormat::Color, pixels,
                                                        kBytes, "sampleFigureRed", 0, 1, true);
    return TextureHandleManager::CreateHandle(texture, HashGuid("sampleFigureRed"));
}

// Screen quads are placed in the viewport's pixels only by the 2D effects; a world effect would
// project them through the batch's isometric camera.
void BeginScreenBatch()
{
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Blit2D), ForgeCommonBlendState::AlphaBlend,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
}

// Copies a target over the frame's rectangle.
void CopyToFrame(ForgeTexture* target, const Rectangle& destination)
{
    // The default target is bound first, so that the copied target is no longer the one being
    // drawn into while it is sampled. The caller must have ended its own batch.
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    BeginScreenBatch();
    DrawManager::Draw2D(target, destination, kSceneWhite, kWholeSource);
    DrawManager::End();
}

// Returns the first of a pixel's four bytes, which is red in the picture read back, unlike the
// blue-first order of texture memory. For width 128, x 40 and y 4 the offset is (4 * 128 + 40) * 4
// = 2208. x must be below the width and y below the picture's height.
const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t x, uint32_t y)
{
    return &pixels[(static_cast<size_t>(y) * width + x) * kSceneBytesPerPixel];
}

}  // namespace

struct ModelSceneRun::State
{
    ModelScene mScene = ModelScene::Model;
    float mHeight = 0.0f;
    // DrawManager::sRenderTargets points here from Record until the destructor clears it.
    RenderTargetManager mTargets;
    ShadowMapComponent mShadowMaps;
    TextureHandle mRed;
    GrannyModel mPose;
    // Set once the pose is complete, so that the destructor disposes of mPose only if it was
    // initialised.
    bool mPosed = false;

    bool LoadFigure();
    uint32_t FigureDrawable(float x, float y, float z);
    void RecordModel();
    void RecordModelShadow();
    void RecordThumbnail();
    void RecordShadowMaps();
};

// Loads the figure and leaves its world pose ready for GetWorldPoseMatrices. It returns false,
// with a message on stderr, when the figure is not there after loading.
bool ModelSceneRun::State::LoadFigure()
{
    const HashGuid figure = HashGuid::InternString(kFigureName);
    Granny3D::LoadModelData(figure);
    // Success is judged by whether the figure is now in the model table.
    if (Granny3D::GetModelData().count(figure) == 0)
    {
        fprintf(stderr, "the figure %s did not load\n", kFigureName);
        return false;
    }
    // The order matters: the pose is bound to the figure, the animation is evaluated, and only
    // then are the world matrices built from it. A time step of 0 keeps the animation from
    // advancing.
    mPose.Init(figure, figure);
    mPose.UpdateAnimations(0.0f);
    mPose.BuildWorldPose();
    mPosed = true;
    return true;
}

// The figure's Drawable: world placement at (x, y), raised by z.
uint32_t ModelSceneRun::State::FigureDrawable(float x, float y, float z)
{
    uint32_t index = 0;
    Drawable* drawable = DrawManager::AllocDrawable(index);
    *drawable = DrawManager::kDefaultDrawable;
    // Set after the defaults, because that assignment overwrites the whole Drawable.
    drawable->mPosition = Vector4{x, y, z, 0.0f};
    drawable->mColor = kSceneWhite;
    drawable->mOutlineColor = Color(0, 0, 255, 255);
    return index;
}

// Draws the figure with depth testing into an off-screen colour and depth target, then copies the
// colour target over the whole frame.
void ModelSceneRun::State::RecordModel()
{
    mTargets.CreateRenderTarget(kSceneWidth, kSceneHeight, RenderTargetType::FULLSCREEN_TARGET1, 1,
                                RenderTargetType::NONE);
    mTargets.CreateRenderTarget(kSceneWidth, kSceneHeight, RenderTargetType::FULLSCREEN_DEPTH, 1,
                                RenderTargetType::NONE);
    RenderTarget2D* picture = mTargets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET1);
    // The batch below reads and writes depth, so a depth target is bound here and cleared together
    // with the colour.
    DrawManager::SetRenderTarget(picture, mTargets.GetRenderTarget(RenderTargetType::FULLSCREEN_DEPTH), nullptr);
    DrawManager::Clear(kSceneClear, true, true, false);

    mRed = RedTexture();
    const Vector2 centre(kSceneWidth * 0.5f, kSceneHeight * 0.5f);
    RenderParams params;
    // Centres the projection on (64, 32) at scale 1 over 128x64, so that world units near the
    // centre match the frame's pixels.
    params.SetMatrix(HashGuid("ViewToClipCenter"),
                     ForgeRenderer::GetIsometricViewProjection(
                         centre, 1.0f, Vector2(static_cast<float>(kSceneWidth), static_cast<float>(kSceneHeight))));
    ResetUniforms("Granny3D", kGrannyUniforms, std::size(kGrannyUniforms));
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Granny3D), ForgeCommonBlendState::Opaque,
                       ForgeCommonDepthState::DepthReadWrite, 0, &params, &view);
    // Gives (64, 52, 0): y grows downwards, so the feet are 20 below the centre row 32.
    const uint32_t index = FigureDrawable(centre.x, centre.y + kFigureFeetBelowCentre, 0.0f);
    uint32_t extIndex = 0;
    DrawableExt* ext = DrawManager::AllocDrawableExt(extIndex);
    ext->Reset();
    ext->mModelTextures[0] = mRed;
    // The Drawable refers to its extension by index, so the red texture in slot 0 reaches the
    // figure only through this link.
    DrawManager::GetDrawable(index)->mDrawableExtIndex = extIndex;
    DrawManager::DrawModel(index, HashGuid(kFigureName), reinterpret_cast<const Matrix4*>(mPose.GetWorldPoseMatrices()),
                           0);
    DrawManager::End();
    CopyToFrame(picture, Rectangle(0, 0, kSceneWidth, kSceneHeight));
}

// The model animation's shadow sequence: the shadow pass into the shadow target, then the cast.
void ModelSceneRun::State::RecordModelShadow()
{
    // With MSAA the pass renders multisampled and resolves into the target the cast samples.
    if (ConfigOptions::MSAA)
    {
        // Made before SHADOW_3D, whose last argument names it.
        mTargets.CreateRenderTarget(kShadowTargetSide, kShadowTargetSide, RenderTargetType::SHADOW_3D_MSAA, 1,
                                    RenderTargetType::NONE);
        mTargets.CreateRenderTarget(kShadowTargetSide, kShadowTargetSide, RenderTargetType::SHADOW_3D,
                                    kShadowTargetSamples, RenderTargetType::SHADOW_3D_MSAA);
    }
    else
    {
        mTargets.CreateRenderTarget(kShadowTargetSide, kShadowTargetSide, RenderTargetType::SHADOW_3D, 1,
                                    RenderTargetType::NONE);
    }
    const Rectangle frame(0, 0, kSceneWidth, kSceneHeight);
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::Clear(kShadowGround, true, false, false);

    // The figure is raised by the height; its ground place stays at the frame's centre.
    const Vector2 ground(kSceneWidth * 0.5f, kSceneHeight * 0.5f);
    // What is added to z is taken off y: a height of 10 places the figure at (64, 22, 10), while
    // the ground point stays at (64, 32).
    const uint32_t index = FigureDrawable(ground.x, ground.y - mHeight, mHeight);
    Drawable* drawable = DrawManager::GetDrawable(index);
    drawable->mCastsShadow = 1;
    // The same size and pivot are passed to DrawShadowCast below; keep the two in step.
    drawable->mEffectSize = Vector2(kShadowQuadWidth, kShadowQuadHeight);
    drawable->mEffectPivot = Vector2(kShadowQuadPivot, kShadowQuadPivot);

    const HashGuid figure(kFigureName);
    RenderTarget2D* shadow = nullptr;
    mTargets.AcquireRenderTarget(shadow, RenderTargetType::SHADOW_3D);
    ResetUniforms("Shadow3D", kShadowUniforms, std::size(kShadowUniforms));
    DrawManager::SetRenderTarget(shadow, nullptr, nullptr);
    // The shadow target is 128 rows high and the frame 64, so the pass needs its own viewport, and
    // the frame's is put back before the cast.
    DrawManager::SetViewport(Rectangle(0, 0, kShadowTargetSide, kShadowTargetSide));
    DrawManager::Clear(Color(0, 0, 0, 0), true, false, false);
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Shadow3D), ForgeCommonBlendState::Opaque,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
    DrawManager::DrawModelShadow(index, figure, reinterpret_cast<const Matrix4*>(mPose.GetWorldPoseMatrices()));
    DrawManager::End();
    mTargets.ReleaseRenderTarget(RenderTargetType::SHADOW_3D);
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::SetViewport(frame);
    // Called with no batch open. The scene has no DrawModel call, so what stands out from the
    // ground colour is the shadow and not the figure.
    DrawManager::DrawShadowCast(index, figure, kShadowQuadWidth, kShadowQuadHeight, kShadowQuadPivot,
                                kShadowQuadPivot);
}

// Renders the figure's thumbnail and copies it unscaled into the left 64 columns of the frame; the
// right half keeps the clear colour.
void ModelSceneRun::State::RecordThumbnail()
{
    mTargets.CreateRenderTarget(kSwatchSide, kSwatchSide, RenderTargetType::ASSET_SWATCH, 1, RenderTargetType::NONE);
    mTargets.CreateRenderTarget(kSwatchSide, kSwatchSide, RenderTargetType::ASSET_SWATCH_DEPTH, 1,
                                RenderTargetType::NONE);
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::Clear(kSceneClear, true, false, false);
    // The thumbnail closes the open batch and opens it again when done.
    BeginScreenBatch();
    TextureHandle thumbnail;
    DrawManager::DrawModelThumbnail(HashGuid(kFigureName), nullptr, Rectangle(0, 0, kSwatchSide, kSwatchSide),
                                    thumbnail);
    // Ends the batch the thumbnail reopened, since CopyToFrame begins one of its own.
    DrawManager::End();
    CopyToFrame(thumbnail.GetTexture(), Rectangle(0, 0, kSwatchSide, kSwatchSide));
}

void ModelSceneRun::State::RecordShadowMaps()
{
    mShadowMaps.SetSize(static_cast<float>(kSceneWidth), static_cast<float>(kSceneHeight));
    mShadowMaps.CreateRenderTargets();
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::Clear(kSceneClear, true, false, false);

    uint32_t occluder = 0;
    // The occluder is not submitted to a batch; its index goes to RenderShadowMaps as a list of
    // one.
    Drawable* drawable = DrawManager::AllocDrawable(occluder);
    *drawable = DrawManager::kDefaultDrawable;
    drawable->mTexture = DrawManager::GetWhiteTextureHandle();
    drawable->mDestRect = kOccluderRect;
    drawable->mColor = Color(255, 0, 0, 255);
    const ShadowMapComponent::LightRecord lights[] = {{kOtherLightId, kOtherLightRect},
                                                      {kOccluderLightId, kOccluderLightRect}};
    mShadowMaps.RenderShadowMaps(static_cast<uint32_t>(ShaderEffectType::DefaultBlank), lights, std::size(lights),
                                 &occluder, 1);

    // RenderShadowMaps draws into targets of its own, so the frame's target and viewport are set
    // again before the maps are copied.
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::SetViewport(Rectangle(0, 0, kSceneWidth, kSceneHeight));
    BeginScreenBatch();
    // A slot without a target is skipped: its band keeps the clear colour, whose red is 32, and
    // PrintResults then reports "none" for it.
    for (uint32_t slot = 0; slot < 2; ++slot)
        if (RenderTarget2D* map = mShadowMaps.GetShadowMapTarget(slot))
            DrawManager::Draw2D(map, Rectangle(0, static_cast<int32_t>(slot) * kMapRows, kSceneWidth, kMapRows),
                                kSceneWhite, kWholeSource);
    DrawManager::End();
}

ModelSceneRun::ModelSceneRun(ModelScene scene, float height) : mState(std::make_unique<State>())
{
    mState->mScene = scene;
    mState->mHeight = height;
}

// Releases what the scene made. Members the scene did not use are skipped or have nothing to
// release, so this also serves a run whose Record failed.
ModelSceneRun::~ModelSceneRun()
{
    State& state = *mState;
    if (state.mPosed)
        state.mPose.Dispose();
    if (state.mRed.IsValid())
    {
        // The texture is fetched while the handle still refers to it, because the handle is
        // released before the texture is removed.
        ForgeTexture* texture = state.mRed.GetTexture();
        TextureHandleManager::ReleaseHandle(state.mRed);
        ForgeRenderer::RemoveTexture(texture, true);
    }
    state.mShadowMaps.ReleaseRenderTargets();
    state.mTargets.ReleaseRenderTargets();
    DrawManager::sRenderTargets = nullptr;
}

// Records the chosen scene but does not end the frame, which is left to the caller. It returns
// false only when the figure does not load.
bool ModelSceneRun::Record()
{
    State& state = *mState;
    // Set before anything is recorded: calls such as DrawModelThumbnail are not passed the targets
    // and can reach them only through this pointer.
    DrawManager::sRenderTargets = &state.mTargets;
    // Handled before LoadFigure, so the shadow-map scene works without the figure's content.
    if (state.mScene == ModelScene::ShadowMaps)
    {
        state.RecordShadowMaps();
        return true;
    }
    if (!state.LoadFigure())
        return false;
    if (state.mScene == ModelScene::Model)
        state.RecordModel();
    else if (state.mScene == ModelScene::ModelShadow)
        state.RecordModelShadow();
    else
        state.RecordThumbnail();
    return true;
}

// Has to agree with the colour the scene's Record method clears to, because the caller counts each
// differing pixel as ink.
Color ModelSceneRun::GetClearColor() const
{
    return mState->mScene == ModelScene::ModelShadow ? kShadowGround : kSceneClear;
}

// Expects the picture read back after the replay, four bytes per pixel, and prints nothing for
// scenes other than the shadow maps.
void ModelSceneRun::PrintResults(const std::vector<uint8_t>& pixels, uint32_t width) const
{
    const State& state = *mState;
    if (state.mScene != ModelScene::ShadowMaps)
        return;
    for (int32_t light : {kOccluderLightId, kOtherLightId})
    {
        RenderTarget2D* map = nullptr;
        if (!state.mShadowMaps.GetShadowMap(light, map))
        {
            printf("shadowmap %d none\n", light);
            continue;
        }
        // The component returns a target and not a slot number, so the slot is found by comparing
        // pointers.
        for (uint32_t slot = 0; slot < ShadowMapComponent::kMaxShadowMaps; ++slot)
            if (state.mShadowMaps.GetShadowMapTarget(slot) == map)
                printf("shadowmap %d %u\n", light, slot);
    }
    // The occlusion target spans the light's rectangle, and each map is stretched over the frame's
    // width: the occluder's columns scale by the frame's width over the rectangle's.
    const float columnScale = static_cast<float>(kSceneWidth) / static_cast<float>(kOccluderLightRect.width);
    // Here the scale is 128 / 128 = 1, so the first column is 40. The right edge 56 is exclusive,
    // hence the 1 taken off to give 55.
    const int32_t first = static_cast<int32_t>((kOccluderRect.x - kOccluderLightRect.x) * columnScale);
    const int32_t last =
        static_cast<int32_t>((kOccluderRect.x + kOccluderRect.width - kOccluderLightRect.x) * columnScale) - 1;
    printf("occluder %d %d\n", first, last);
    for (uint32_t slot = 0; slot < 2; ++slot)
    {
        // The middle of the band, row 4 for slot 0 and row 12 for slot 1, away from its edges.
        const uint32_t row = slot * kMapRows + kMapRows / 2;
        int32_t shadowFirst = -1;
        int32_t shadowLast = -1;
        for (uint32_t x = 0; x < width; ++x)
        {
            // Only pixels with red exactly 0 count as shadow; the clear colour's 32 does not.
            if (PixelAt(pixels, width, x, row)[0] != 0)
                continue;
            if (shadowFirst < 0)
                shadowFirst = static_cast<int32_t>(x);
            // Moves on with each match, so the printed range runs from the first to the last one
            // and hides gaps: matches at 40 to 50 and 60 to 70 print as 40 70.
            shadowLast = static_cast<int32_t>(x);
        }
        if (shadowFirst < 0)
            printf("shadowrow %u none\n", slot);
        else
            printf("shadowrow %u %d %d\n", slot, shadowFirst, shadowLast);
    }
}

}  // namespace vel::drawsample
