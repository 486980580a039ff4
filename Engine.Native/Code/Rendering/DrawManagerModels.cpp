// Model drawing's record side: model draws with their bone matrices and the frame's triangle
// budget, the per-batch resets of the model effects, and the two steps of a model's shadow (the
// pass into the shadow target and the quad that casts it on the ground).
#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/GrannyModel.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/RenderTargetType.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/Log.h"

#include <cmath>
#include <string>

namespace vel
{
namespace
{

// Turns model draw calls into commands that the render thread replays later. A draw finds the
// model in the registry, copies its bone matrices to the end of the write slot, and stores the
// index of the first one in a Draw3D command, followed by a draw request of the matching kind.
// DrawModel and DrawModelShadow open no batch of their own, while the shadow cast and the
// thumbnail wrap their draw in Begin and End. The thumbnail goes through DrawModel after posing a
// temporary model, and BuildShadowProjection serves the replay side for both shadow steps.
constexpr uint8_t kShadowCastBlendState = 1;
constexpr uint8_t kShadowCastDepthState = 1;
// The camera looks straight down from z = 1900, so near 200 and far 2000 take in world heights
// from 1700 down to -100. Geometry outside that span is clipped from the shadow.
constexpr float kShadowCameraHeight = 1900.0f;
constexpr float kShadowNear = 200.0f;
constexpr float kShadowFar = 2000.0f;
// Only the text shown in the report. The condition itself is evaluated in CheckModelBudget, so the
// two have to be changed together.
constexpr const char* kModelBudgetExpression =
    "mapName.find( \"Hub_Main\" ) != eastl::string::npos || debugZoom != 1.0f || vel::LiveEditor::INITIALIZED || "
    "Granny3D::GetActiveTriangleCount() < Granny3D::kMaxTriangleCount";
constexpr const char* kModelBudgetMessage = "Active triangle count is over budget for Model Animations MAX: %u";

// The registry's record of the model, or null (reported). Recording runs on the main thread, which
// is the registry's only writer, so no lock is needed here.
const GrannyModelData* FindRecordedModel(HashGuid model)
{
    const GrannyModelDataMap& models = Granny3D::GetModelData();
    const auto found = models.find(model);
    VEL_CHECK(found != models.end(), "itr != Granny3D::GetModelData().end()", nullptr, "Model %s is not loaded",
              model.c_str());
    return found != models.end() ? &found->second : nullptr;
}

std::string CurrentMapName()
{
    const World* world = World::Instance();
    // Without a world the name is empty, so the hub exemption in CheckModelBudget does not apply.
    return world ? world->mMap.GetName() : std::string();
}

// Reports and nothing more: DrawModel goes on to record the draw even when the budget is exceeded.
void CheckModelBudget()
{
    const float debugZoom = Camera::Instance().mDebugZoom;
    const std::string mapName = CurrentMapName();
    const bool exempt = mapName.find("Hub_Main") != std::string::npos || debugZoom != 1.0f || LiveEditor::INITIALIZED;
    // The comparison is strict, so a count equal to the maximum is already reported. The hub map,
    // a changed debug zoom and the live editor are exempt at any count.
    if (exempt || Granny3D::GetActiveTriangleCount() < Granny3D::kMaxTriangleCount)
        return;
    VEL_LOG(kLogError, kModelBudgetMessage, Granny3D::kMaxTriangleCount);
    VEL_CHECK(false, kModelBudgetExpression, nullptr, kModelBudgetMessage, Granny3D::kMaxTriangleCount);
}

// Appends the model's bone matrices to the write slot and answers the first one's index.
uint32_t AppendBoneMatrices(HashGuid model, const Matrix4* boneMatrices)
{
    std::vector<Matrix4>& slot = RenderCommands::GetBoneMatrices();
    // Read before the insertion, so it is the index of this model's first matrix: with 120
    // matrices in the slot and 30 bones, the answer is 120 and the slot grows to 150. The executor
    // adds it to each mesh's bone bindings.
    const uint32_t boneStart = static_cast<uint32_t>(slot.size());
    const int32_t boneCount = Granny3D::GetBoneCount(model);
    // boneMatrices must hold at least as many matrices as the registry gives bones for the model.
    // A null pointer or a model without bones appends nothing.
    if (boneMatrices && boneCount > 0)
        slot.insert(slot.end(), boneMatrices, boneMatrices + boneCount);
    return boneStart;
}

bool ModelsHaveFrameRing()
{
    // With no drawable capacity there is nowhere to record to. Callers then leave quietly without
    // adding commands or matrices.
    return RenderCommands::GetDrawablesCapacity() != 0;
}

// The request carries only the kind and the drawable. Mesh count, bone start and model are in the
// Draw3D command, which each caller adds just before this.
void RecordModelDraw(DrawRequest::Kind kind, uint32_t drawableIndex)
{
    DrawRequest request;
    request.mKind = kind;
    request.mDrawableIndex = drawableIndex;
    DrawManager::Record(request);
}

constexpr uint8_t kThumbnailBlendState = 5;
constexpr uint8_t kThumbnailDepthState = 2;
constexpr float kThumbnailFieldOfView = 2.0724f;
constexpr float kThumbnailNear = 10.0f;
constexpr float kThumbnailFar = 600.0f;
constexpr float kThumbnailDistance = 300.0f;
constexpr float kThumbnailPhysicalAspect = 1.33f;
constexpr float kThumbnailScreenSize = 512.0f;

Matrix4 MatrixFromFloats(const float* values)
{
    Matrix4 matrix;
    for (uint32_t i = 0; i < 16; ++i)
        matrix.mColumns[i / 4][i % 4] = values[i];
    return matrix;
}

// The fixed camera every thumbnail is seen through: its projection times its view.
Matrix4 BuildThumbnailViewProjection()
{
    GrannyCamera camera{};
    GrannyInitializeDefaultCamera(&camera);
    // These override the defaults set just above, so the initialization has to come first.
    camera.FOVY = kThumbnailFieldOfView;
    camera.NearClipPlane = kThumbnailNear;
    camera.FarClipPlane = kThumbnailFar;
    camera.UseQuaternionOrientation = false;
    // Indices 0, 4 and 8 are the diagonal of a 3x3 matrix, so this writes the identity. It takes
    // effect because the quaternion orientation was switched off.
    for (uint32_t i = 0; i < 9; ++i)
        camera.OrientationMatrix[i] = i % 4 == 0 ? 1.0f : 0.0f;
    camera.Position[0] = 0.0f;
    camera.Position[1] = 0.0f;
    camera.Position[2] = kThumbnailDistance;
    GrannySetCameraAspectRatios(&camera, kThumbnailPhysicalAspect, kThumbnailScreenSize, kThumbnailScreenSize,
                                kThumbnailScreenSize, kThumbnailScreenSize);
    // Comes last, since the matrices are derived from the field of view, position and aspect set
    // above.
    GrannyBuildCameraMatrices(&camera);
    return MatrixFromFloats(camera.Projection4x4) * MatrixFromFloats(camera.View4x4);
}

// Transforms the point and divides by w to reach normalized device coordinates. The incoming w is
// ignored and taken as 1, and a resulting w of 0 is replaced by 1 to avoid dividing by zero.
Vector4 ProjectThumbnailPoint(const Matrix4& viewProjection, const Vector4& point)
{
    float out[4] = {};
    const float in[4] = {point.x, point.y, point.z, 1.0f};
    for (uint32_t row = 0; row < 4; ++row)
        for (uint32_t column = 0; column < 4; ++column)
            out[row] += viewProjection.mColumns[column][row] * in[column];
    const float w = out[3] != 0.0f ? out[3] : 1.0f;
    return Vector4{out[0] / w, out[1] / w, out[2] / w, 1.0f};
}

// 2 over a projected extent; a model without extent on that axis keeps scale 1.
float ThumbnailScale(float extent)
{
    const float size = std::fabs(extent);
    // The visible range is 2 units wide, so this factor makes the extent fill it: an extent of
    // -0.8 gives 2.5. The sign is dropped because the projected corners may come in either order,
    // and infinite or NaN extents also give 1.
    return size > 0.0f && std::isfinite(size) ? 2.0f / size : 1.0f;
}

}  // namespace

void DrawManager::DrawModel(uint32_t drawableIndex, HashGuid model, const Matrix4* boneMatrices, uint8_t thumbnail)
{
    const GrannyModelData* data = FindRecordedModel(model);
    if (!data)
        return;
    // Counted before the capacity test, so a model weighs on the budget even when nothing can be
    // recorded.
    Granny3D::AddActiveTriangles(static_cast<uint32_t>(data->mTriangleCount));
    CheckModelBudget();
    if (!ModelsHaveFrameRing())
        return;
    const uint32_t boneStart = AppendBoneMatrices(model, boneMatrices);
    // The three flags at the end choose the replay: shadow pass, shadow cast, thumbnail. Here the
    // first two are false. The second drawable index is used only by the shadow cast and is
    // otherwise 0.
    RenderCommands::AddDraw3D(drawableIndex, 0, static_cast<uint32_t>(data->mMeshes.size()), boneStart, model, false,
                              false, thumbnail != 0);
    RecordModelDraw(DrawRequest::Kind::Model, drawableIndex);
}

void DrawManager::ResetResourceData3D(HashGuid effect, HashGuid uniform)
{
    if (ModelsHaveFrameRing())
        RenderCommands::AddResetResourceData3D(effect, uniform);
}

void DrawManager::DrawModelShadow(uint32_t drawableIndex, HashGuid model, const Matrix4* boneMatrices)
{
    const GrannyModelData* data = FindRecordedModel(model);
    if (!data)
        return;
    if (data->mMeshes.empty())
    {
        VEL_LOG(kLogError, "Attempting to render model %s with no meshes. Skipping model rendering.", model.c_str());
        VEL_ASSERT_FAIL_MSG("Attempting to render model %s with no meshes. Skipping model rendering.", model.c_str());
        return;
    }
    // The order of the tests matters: the drawable is read only once its index is known to be
    // valid. All of them come before the bone matrices, so a refused shadow leaves nothing in the
    // slot.
    if (!ModelsHaveFrameRing() || !IsValidDrawableIndex(drawableIndex) || GetDrawable(drawableIndex)->mCastsShadow == 0)
        return;
    const uint32_t boneStart = AppendBoneMatrices(model, boneMatrices);
    RenderCommands::AddDraw3D(drawableIndex, 0, static_cast<uint32_t>(data->mMeshes.size()), boneStart, model, true,
                              false, false);
    RecordModelDraw(DrawRequest::Kind::ModelShadow, drawableIndex);
}

void DrawManager::DrawShadowCast(uint32_t drawableIndex, HashGuid model, float width, float height, float pivotX,
                                 float pivotY)
{
    if (!ModelsHaveFrameRing() || !IsValidDrawableIndex(drawableIndex))
        return;
    const Drawable& drawable = *GetDrawable(drawableIndex);
    if (drawable.mCastsShadow == 0)
        return;
    // With MSAA the shadow pass renders multisampled and resolves here at its batch's end.
    const RenderTargetType type = ConfigOptions::MSAA ? RenderTargetType::SHADOW_3D_MSAA : RenderTargetType::SHADOW_3D;
    RenderTarget2D* target = nullptr;
    if (sRenderTargets)
    {
        // Released at once, as only the pointer is needed here, to obtain the texture handle. A
        // non-null target also proves that the manager exists, which is why it is used below
        // without another test.
        sRenderTargets->AcquireRenderTarget(target, type);
        sRenderTargets->ReleaseRenderTarget(type);
    }
    VEL_CHECK(target != nullptr, "rt", nullptr, "No shadow target to cast model %s's shadow from", model.c_str());
    if (!target)
        return;

    uint32_t castIndex = 0;
    Drawable* cast = AllocDrawable(castIndex);
    *cast = kDefaultDrawable;
    cast->mTexture = sRenderTargets->GetHandle(target);
    // The model's height is folded into y, because the cast lies flat on the ground: y 300 and z
    // 40 give y 340 and z 0.
    cast->mPosition = Vector4{drawable.mPosition.x, drawable.mPosition.y + drawable.mPosition.z, 0.0f, 0.0f};
    cast->mOrigin = drawable.mOrigin;
    cast->mVerticalOffset = drawable.mVerticalOffset;
    cast->mEffectSize = Vector2(width, height);
    cast->mEffectPivot = Vector2(pivotX, pivotY);

    Begin(static_cast<uint32_t>(ShaderEffectType::ShadowCast3D), kShadowCastBlendState, kShadowCastDepthState, 0);
    // Names both drawables, the model's first and the cast's second. The quad counts as one mesh
    // and has no bones, hence the 1 and the bone start of 0.
    RenderCommands::AddDraw3D(drawableIndex, castIndex, 1, 0, model, false, true, false);
    RecordModelDraw(DrawRequest::Kind::ShadowCast, drawableIndex);
    End();
}

void DrawManager::DrawModelThumbnail(HashGuid model, const AnimationData* animation, const Rectangle& viewport,
                                     TextureHandle& outTexture)
{
    static const Matrix4 sThumbnailViewProjection = BuildThumbnailViewProjection();
    static const HashGuid sThumbnailEffect("Thumbnail3D");
    static const HashGuid sViewProjMatrix("ViewProjMatrix");
    static const HashGuid sObjToWorld("ObjToWorld");
    static const HashGuid sBoneMatrices("BoneMatrices");
    static const HashGuid sTextureOffset("TextureOffset");
    static bool sThumbnailTargetCleared = false;

    // The caller's batch is closed for the thumbnail and opened again after it; a caller outside a
    // batch (the editor's window draw) gets none left open behind it.
    const bool callerBatchOpen = IsInBegin();
    // Read before End, while the caller's settings are still current. They are put back once the
    // thumbnail has been recorded.
    const uint32_t effect = GetCurrentEffect();
    const uint8_t blendState = GetCurrentBlendState();
    const Rectangle savedViewport = GetViewport();
    RenderTarget2D* colorTarget = GetColorTarget();
    RenderTarget2D* depthTarget = GetDepthTarget();
    if (callerBatchOpen)
        End();

    RenderTarget2D* swatch = nullptr;
    RenderTarget2D* swatchDepth = nullptr;
    if (sRenderTargets)
    {
        sRenderTargets->AcquireRenderTarget(swatch, RenderTargetType::ASSET_SWATCH);
        sRenderTargets->ReleaseRenderTarget(RenderTargetType::ASSET_SWATCH);
        sRenderTargets->AcquireRenderTarget(swatchDepth, RenderTargetType::ASSET_SWATCH_DEPTH);
        sRenderTargets->ReleaseRenderTarget(RenderTargetType::ASSET_SWATCH_DEPTH);
    }
    VEL_CHECK(swatch != nullptr, "rt", nullptr, "No asset swatch target for the thumbnail of %s", model.c_str());
    // Without a swatch target the registry is not searched, and data stays null. The whole drawing
    // block is then skipped and outTexture keeps its value.
    const GrannyModelData* data = swatch ? FindRecordedModel(model) : nullptr;
    if (data)
    {
        outTexture = sRenderTargets->GetHandle(swatch);
        SetRenderTarget(swatch, swatchDepth, nullptr);
        // Later thumbnails keep the ones drawn before them and draw only into their viewport.
        if (!sThumbnailTargetCleared)
        {
            // Cleared only for the first thumbnail of the process, since the flag is static and is
            // never reset here.
            Clear(Color(0, 0, 0, 0), true, true, false);
            sThumbnailTargetCleared = true;
        }
        RenderParams params;
        params.SetMatrix(sViewProjMatrix, sThumbnailViewProjection);
        ResetResourceData3D(sThumbnailEffect, sObjToWorld);
        ResetResourceData3D(sThumbnailEffect, sBoneMatrices);
        ResetResourceData3D(sThumbnailEffect, sViewProjMatrix);
        ResetResourceData3D(sThumbnailEffect, sTextureOffset);
        Begin(static_cast<uint32_t>(ShaderEffectType::Thumbnail3D), kThumbnailBlendState, kThumbnailDepthState, 0,
              &params);

        uint32_t drawableIndex = 0;
        Drawable* drawable = AllocDrawable(drawableIndex);
        *drawable = kDefaultDrawable;
        uint32_t extIndex = 0;
        DrawableExt* ext = AllocDrawableExt(extIndex);
        ext->Reset();
        drawable->mDrawableExtIndex = extIndex;
        uint32_t ordinary = 0;
        for (const GrannyMeshData& mesh : data->mMeshes)
        {
            // Uses the same numbering as the thumbnail executor: ordinary meshes only, up to the
            // number of texture slots.
            if (mesh.mKind != GrannyMeshKind::Ordinary || ordinary >= DrawableExt::kModelTextures)
                continue;
            const bool textured = !mesh.mTexture.empty() && GameAssetManager::sInstance;
            // An untextured mesh still takes a slot, with an empty handle, so that the meshes
            // after it keep their numbers.
            ext->mModelTextures[ordinary++] =
                textured ? GameAssetManager::sInstance->GetTexture(mesh.mTexture, "") : TextureHandle();
        }

        const Vector4 centre{(data->mBoundsMin.x + data->mBoundsMax.x) * 0.5f,
                             (data->mBoundsMin.y + data->mBoundsMax.y) * 0.5f, 0.0f, 0.0f};
        const Vector4 low = ProjectThumbnailPoint(sThumbnailViewProjection, data->mBoundsMin);
        const Vector4 high = ProjectThumbnailPoint(sThumbnailViewProjection, data->mBoundsMax);
        // Measured on the projected corners of the bounds, so that the model fills the view
        // whatever its size. Each axis is fitted separately, which can change the model's
        // proportions.
        drawable->mScale = Vector2(ThumbnailScale(high.x - low.x), ThumbnailScale(high.y - low.y));
        drawable->mOrigin = Vector2(centre.x * drawable->mScale.y, centre.y * drawable->mScale.y);

        GrannyModel pose;
        pose.Init(model, model);
        Granny3D::LoadModelData(model);
        if (animation)
            pose.PlayAnimation(animation->mName, animation);
        // A time step of zero leaves the animation where PlayAnimation put it. The world pose is
        // built from that result and has to be ready before its matrices are read below.
        pose.UpdateAnimations(0.0f);
        pose.BuildWorldPose();
        SetViewport(viewport);
        DrawModel(drawableIndex, model, reinterpret_cast<const Matrix4*>(pose.GetWorldPoseMatrices()), 1);
        // The pose can go now, because DrawModel has copied its matrices into the write slot.
        pose.Dispose();
        End();
        SetRenderTarget(colorTarget, depthTarget, nullptr);
        SetViewport(savedViewport);
    }
    // Also runs when no thumbnail was drawn, since the caller's batch was closed before that was
    // known.
    if (callerBatchOpen)
        Begin(effect, blendState, 0, 0);
}

Matrix4 DrawManager::BuildShadowProjection(float centreX, float centreY, float size)
{
    // This is a shared camera and its position and orientation are overwritten, so nothing may
    // rely on earlier values in it after this call. centreY is expected in the doubled y that the
    // model matrices use.
    GrannyCamera& camera = Granny3D::GetCamera();
    camera.Position[0] = centreX;
    camera.Position[1] = centreY;
    camera.Position[2] = kShadowCameraHeight;
    camera.Orientation[0] = 0.0f;
    camera.Orientation[1] = 0.0f;
    camera.Orientation[2] = 0.0f;
    // Together with the three zeros this is the identity quaternion: the camera is not turned and
    // looks down the negative z axis.
    camera.Orientation[3] = 1.0f;
    camera.UseQuaternionOrientation = true;
    GrannyBuildCameraMatrices(&camera);
    Matrix4 view;
    for (uint32_t i = 0; i < 16; ++i)
        view.mColumns[i / 4][i % 4] = camera.View4x4[i];

    // The view is four times the given size across: size 100 gives extent 400 and a factor of
    // 0.005, so a point 200 units from the centre lands on the edge. The size has to be above
    // zero, as it ends up in a divisor.
    const float extent = 4.0f * size;
    Matrix4 projection = Matrix4::Identity();
    projection.mColumns[0][0] = 2.0f / extent;
    projection.mColumns[1][1] = 2.0f / extent;
    // An orthographic depth range: a point 200 in front of the camera maps to -1 and one at 2000
    // maps to 1.
    projection.mColumns[2][2] = -2.0f / (kShadowFar - kShadowNear);
    projection.mColumns[3][2] = -(kShadowFar + kShadowNear) / (kShadowFar - kShadowNear);
    return projection * view;
}

}  // namespace vel
