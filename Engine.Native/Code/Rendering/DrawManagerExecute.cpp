// The draw manager's render-thread side: the executors that turn a replayed frame's commands into
// the renderer's batch calls. Plain sprites (mode 0), screen quads, clears, targets, viewports,
// scissors and ambient light are drawn; the draw modes with their own effects, text, models and
// shadows come with scene drawing (DrawManagerLeastForm.cpp).
#include "Code/Debug/Assert.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/DrawManagerLeastForm.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Gpu/GpuTexture.h"

namespace vel
{

namespace
{

constexpr float kChannel = 1.0f / 255.0f;

// The render-side batch state: what the last executed Begin set.
struct RenderSideBatch
{
    uint8_t mBlendState = 0;
    uint8_t mDepthState = 0;
    uint8_t mEffect = static_cast<uint8_t>(ShaderEffectType::Max);
    Matrix4 mTransform = Matrix4::Identity();
    uint8_t mBatchKind = 0;
    uint8_t mLastDrawMode = 0;
    RenderTarget2D* mColorTarget = nullptr;
};

RenderSideBatch sRenderSide;

bool IsDrawableTexture(const ForgeTexture* texture)
{
    return texture != nullptr && texture->mPoolIndex != -1;
}

// Both destination forms of a screen quad.
template <typename Destination>
void DrawScreenQuad(ForgeTexture* texture, const Destination& destination, const Rectangle& source, Color colour,
                    const Vector4& vertexExtra, RenderMesh* mesh)
{
    VEL_CHECK(IsDrawableTexture(texture), "texture->IsValid()", nullptr);
    VEL_CHECK(mesh != nullptr, "mesh", nullptr);
    if (!IsDrawableTexture(texture) || !mesh)
        return;
    RenderMesh::BuildScreenQuad(*mesh, texture, destination, source, colour, vertexExtra);
    DrawManager::DrawCurrentMesh(mesh);
}

}  // namespace

void DrawManager::ExecuteBegin(uint8_t blendState, uint8_t depthState, uint8_t rendererFlag, uint8_t effect,
                               const RenderParams& params, const Matrix4& transform)
{
    if (effect != static_cast<uint8_t>(ShaderEffectType::Max))
    {
        ForgeRenderer::SetShaderEffect(effect);
        ForgeRenderer::SetTransform(transform);
        ForgeRenderer::SetScissorEnabled(rendererFlag == 1 ? 1 : 0);
        const Vector2 camera = RenderCommands::GetRenderCameraPosition();
        ForgeRenderer::SetCameraPosition(camera.x, camera.y, 0.0f);
        ForgeRenderer::SetCameraZoom(RenderCommands::GetRenderCameraZoom());
        ForgeRenderer::SetBlendState(blendState);
        ForgeRenderer::SetDepthState(depthState);
        ForgeRenderer::UpdateCameraMatrices();
        RenderParams::Apply(params);
        if (effect == static_cast<uint8_t>(ShaderEffectType::Multiplicative))
        {
            static const HashGuid kMultiplier("Multiplier");
            if (blendState == ForgeCommonBlendState::Multiplicative)
                ForgeRenderer::CmdRecord_SetResourceDataFloat(kMultiplier, 1.0f);
            else if (blendState == ForgeCommonBlendState::Multiplicative2x)
                ForgeRenderer::CmdRecord_SetResourceDataFloat(kMultiplier, 2.0f);
        }
    }
    sRenderSide.mBlendState = blendState;
    sRenderSide.mDepthState = depthState;
    sRenderSide.mEffect = effect;
    sRenderSide.mTransform = transform;
    sRenderSide.mBatchKind = 0;
    sRenderSide.mLastDrawMode = 0;
}

void DrawManager::ExecuteEnd()
{
    ForgeRenderer::CmdRecord_End();
}

void DrawManager::ExecuteDraw(RenderMesh* mesh, uint32_t drawableIndex)
{
    const Drawable* drawable = RenderCommands::GetReadDrawable(drawableIndex);
    if (!TextureHandleManager::Get(drawable->mTexture))
    {
        VEL_REPORT("false", nullptr, "Invalid Texture Handle in drawable, skipping draw.");
        return;
    }
    if (!mesh)
    {
        VEL_REPORT("mesh", nullptr);
        return;
    }
    // Draw modes other than the plain one have effects of their own, which come with scene drawing.
    if (drawable->mDrawMode != 0)
        DrawManagerLeastForm::ExecuteDrawMode(drawable->mDrawMode);
    ForgeRenderer::SetLast2DEffect(ForgeRenderer::GetShaderEffect());
    DrawCurrentMesh(mesh);
    sRenderSide.mLastDrawMode = 0;
}

void DrawManager::ExecuteDrawDepth(RenderMesh* mesh, uint8_t kind)
{
    ForgeRenderer::AddToBatch(mesh, kind != 0);
}

void DrawManager::DrawCurrentMesh(RenderMesh* mesh)
{
    ForgeRenderer::AddToBatch(mesh, sRenderSide.mBatchKind != 0);
}

void DrawManager::ExecuteDraw2D(ForgeTexture* texture, const Rectangle& destination, const Rectangle& source,
                                Color colour, const Vector4& vertexExtra, RenderMesh* mesh)
{
    DrawScreenQuad(texture, destination, source, colour, vertexExtra, mesh);
}

void DrawManager::ExecuteDraw2DF(ForgeTexture* texture, const RectangleF& destination, const Rectangle& source,
                                 Color colour, const Vector4& vertexExtra, RenderMesh* mesh)
{
    DrawScreenQuad(texture, destination, source, colour, vertexExtra, mesh);
}

void DrawManager::ExecuteClear(bool clearColor, bool clearDepth, Color colour, float depth, float stencil,
                               bool clearSecond)
{
    ForgeRenderer::SetClearActions(clearColor ? 1 : 0, clearDepth ? 1 : 0, clearSecond, colour.Red() * kChannel,
                                   colour.Green() * kChannel, colour.Blue() * kChannel, colour.Alpha() * kChannel,
                                   depth, stencil);
}

void DrawManager::ExecuteSetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* secondTarget,
                                         RenderTarget2D* depthTarget)
{
    ForgeRenderer::SetRenderTargets(colorTarget, secondTarget, depthTarget);
    const bool sized = colorTarget && colorTarget->GetRenderTarget() && colorTarget->mWidth > 0 && colorTarget->mHeight > 0;
    if (sized)
        ForgeRenderer::SetViewport(0, 0, static_cast<int32_t>(colorTarget->mWidth),
                                   static_cast<int32_t>(colorTarget->mHeight));
    else
    {
        const Rectangle full = GetFullViewport();
        ForgeRenderer::SetViewport(full.x, full.y, full.width, full.height);
    }
    sRenderSide.mColorTarget = colorTarget;
}

void DrawManager::ExecuteSetViewport(const Rectangle& viewport)
{
    ForgeRenderer::SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void DrawManager::ExecuteSetScissor(const Rectangle& scissor)
{
    ForgeRenderer::SetScissorRect(scissor.x, scissor.y, scissor.width, scissor.height);
}

void DrawManager::ExecuteResetAmbientLight()
{
    ForgeRenderer::SetAmbientLight(1.0f, 1.0f, 1.0f);
}

void DrawManager::ExecuteSetAmbientLight(float red, float green, float blue)
{
    ForgeRenderer::SetAmbientLight(red, green, blue);
}

void DrawManager::ClearRenderBatchKind()
{
    sRenderSide.mBatchKind = 0;
}

}  // namespace vel
