// Model drawing's record side: model draws with their bone matrices and the frame's triangle
// budget, the per-batch resets of the model effects, and the two steps of a model's shadow (the
// pass into the shadow target and the quad that casts it on the ground).
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/RenderTargetType.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Os/Log.h"

#include <string>

namespace vel
{
namespace
{

constexpr uint8_t kShadowCastBlendState = 1;
constexpr uint8_t kShadowCastDepthState = 1;
constexpr float kShadowCameraHeight = 1900.0f;
constexpr float kShadowNear = 200.0f;
constexpr float kShadowFar = 2000.0f;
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
    return world ? world->mMap.GetName() : std::string();
}

void CheckModelBudget()
{
    const float debugZoom = Camera::Instance().mDebugZoom;
    const std::string mapName = CurrentMapName();
    const bool exempt = mapName.find("Hub_Main") != std::string::npos || debugZoom != 1.0f || LiveEditor::INITIALIZED;
    if (exempt || Granny3D::GetActiveTriangleCount() < Granny3D::kMaxTriangleCount)
        return;
    VEL_LOG(kLogError, kModelBudgetMessage, Granny3D::kMaxTriangleCount);
    VEL_CHECK(false, kModelBudgetExpression, nullptr, kModelBudgetMessage, Granny3D::kMaxTriangleCount);
}

// Appends the model's bone matrices to the write slot and answers the first one's index.
uint32_t AppendBoneMatrices(HashGuid model, const Matrix4* boneMatrices)
{
    std::vector<Matrix4>& slot = RenderCommands::GetBoneMatrices();
    const uint32_t boneStart = static_cast<uint32_t>(slot.size());
    const int32_t boneCount = Granny3D::GetBoneCount(model);
    if (boneMatrices && boneCount > 0)
        slot.insert(slot.end(), boneMatrices, boneMatrices + boneCount);
    return boneStart;
}

bool ModelsHaveFrameRing()
{
    return RenderCommands::GetDrawablesCapacity() != 0;
}

}  // namespace

void DrawManager::DrawModel(uint32_t drawableIndex, HashGuid model, const Matrix4* boneMatrices, uint8_t thumbnail)
{
    const GrannyModelData* data = FindRecordedModel(model);
    if (!data)
        return;
    Granny3D::AddActiveTriangles(static_cast<uint32_t>(data->mTriangleCount));
    CheckModelBudget();
    if (!ModelsHaveFrameRing())
        return;
    const uint32_t boneStart = AppendBoneMatrices(model, boneMatrices);
    RenderCommands::AddDraw3D(drawableIndex, 0, static_cast<uint32_t>(data->mMeshes.size()), boneStart, model, false,
                              false, thumbnail != 0);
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
    if (!ModelsHaveFrameRing() || !IsValidDrawableIndex(drawableIndex) || GetDrawable(drawableIndex)->mCastsShadow == 0)
        return;
    const uint32_t boneStart = AppendBoneMatrices(model, boneMatrices);
    RenderCommands::AddDraw3D(drawableIndex, 0, static_cast<uint32_t>(data->mMeshes.size()), boneStart, model, true,
                              false, false);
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
    cast->mPosition = Vector4{drawable.mPosition.x, drawable.mPosition.y + drawable.mPosition.z, 0.0f, 0.0f};
    cast->mOrigin = drawable.mOrigin;
    cast->mVerticalOffset = drawable.mVerticalOffset;
    cast->mEffectSize = Vector2(width, height);
    cast->mEffectPivot = Vector2(pivotX, pivotY);

    Begin(static_cast<uint32_t>(ShaderEffectType::ShadowCast3D), kShadowCastBlendState, kShadowCastDepthState, 0);
    RenderCommands::AddDraw3D(drawableIndex, castIndex, 1, 0, model, false, true, false);
    End();
}

Matrix4 DrawManager::BuildShadowProjection(float centreX, float centreY, float size)
{
    GrannyCamera& camera = Granny3D::GetCamera();
    camera.Position[0] = centreX;
    camera.Position[1] = centreY;
    camera.Position[2] = kShadowCameraHeight;
    camera.Orientation[0] = 0.0f;
    camera.Orientation[1] = 0.0f;
    camera.Orientation[2] = 0.0f;
    camera.Orientation[3] = 1.0f;
    camera.UseQuaternionOrientation = true;
    GrannyBuildCameraMatrices(&camera);
    Matrix4 view;
    for (uint32_t i = 0; i < 16; ++i)
        view.mColumns[i / 4][i % 4] = camera.View4x4[i];

    const float extent = 4.0f * size;
    Matrix4 projection = Matrix4::Identity();
    projection.mColumns[0][0] = 2.0f / extent;
    projection.mColumns[1][1] = 2.0f / extent;
    projection.mColumns[2][2] = -2.0f / (kShadowFar - kShadowNear);
    projection.mColumns[3][2] = -(kShadowFar + kShadowNear) / (kShadowFar - kShadowNear);
    return projection * view;
}

}  // namespace vel
