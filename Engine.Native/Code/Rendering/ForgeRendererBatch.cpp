// The current batch's setters and the camera matrices derived from them (render thread), and the
// isometric view-projection (any thread).
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/ShaderEffect.h"

#include <cmath>

namespace vel
{

// Gathers the state of the batch being recorded in one global: AddToBatch queues meshes, the
// setters store effect, targets, blend and depth state, and UpdateCameraMatrices derives the
// matrices. The setters draw nothing; CmdRecord_End reads the state once, when the batch closes,
// so a setter called before the close also affects meshes already queued. UpdateCameraMatrices has
// to run after transform, viewport, camera and zoom are set.
BatchState gBatchState;
uint8_t gLast2DEffect = static_cast<uint8_t>(ShaderEffectType::Default);

namespace
{

// The isometric view looks down at 60 degrees: a rotation of -pi/3 about the x axis.
constexpr float kIsometricAngle = -1.0471976f;
// With kDepthRange this maps view-space z from -100000..100000 to a depth of 0..1: z * 0.000005 +
// 0.5, so z = 0 lands at 0.5.
constexpr float kDepthScale = 0.000005f;
constexpr float kDepthRange = 100000.0f;

uint8_t LoadActionFor(bool clear)
{
    return clear ? RenderTarget2D::kLoadActionClear : RenderTarget2D::kLoadActionLoad;
}

}  // namespace

// Meshes of one batch share a kind. When the kind changes, the running batch is closed first;
// otherwise the effect set next would apply to the meshes already queued.
void ForgeRenderer::AddToBatch(RenderMesh* mesh, bool kind)
{
    BatchState& batch = gBatchState;
    if (static_cast<uint8_t>(kind) != batch.mBatchKind)
    {
        if (batch.mMeshCount != 0)
            CmdRecord_End();
        SetShaderEffect(gLast2DEffect);
        // Set after the close, because CmdRecord_End puts the kind back to 0.
        batch.mBatchKind = static_cast<uint8_t>(kind);
    }
    // mMeshCount, not size(), is the number of queued meshes. Doubling needs an array that is not
    // empty to start from.
    if (batch.mMeshCount == batch.mMeshes.size())
        batch.mMeshes.resize(batch.mMeshes.size() * 2);
    batch.mMeshes[batch.mMeshCount++] = mesh;
}

void ForgeRenderer::SetShaderEffect(uint8_t effect)
{
    VEL_CHECK(effect != static_cast<uint8_t>(ShaderEffectType::Max),
              "shaderEffectEnum != (uint32_t)ShaderEffectType::Max", nullptr);
    gBatchState.mEffect = static_cast<ShaderEffectType>(effect);
}

uint8_t ForgeRenderer::GetShaderEffect()
{
    return static_cast<uint8_t>(gBatchState.mEffect);
}

void ForgeRenderer::SetTransform(const Matrix4& transform)
{
    gBatchState.mTransform = transform;
}

void ForgeRenderer::SetBlendState(uint8_t state)
{
    // A recorded blend state of kCurrentBlendState keeps the one in force.
    if (state == kCurrentBlendState)
        return;
    gBatchState.mBlendState = state;
}

uint8_t ForgeRenderer::GetBlendState()
{
    return gBatchState.mBlendState;
}

void ForgeRenderer::SetDepthState(uint8_t state)
{
    gBatchState.mDepthState = state;
    // BindTargets uses these two flags to decide whether a pending clear has been used up by the
    // batch.
    gBatchState.mWritesColor = state != ForgeCommonDepthState::ZPassState;
    gBatchState.mWritesDepth = state != ForgeCommonDepthState::DepthRead && state != ForgeCommonDepthState::None;
}

void ForgeRenderer::SetLast2DEffect(uint8_t effect)
{
    gLast2DEffect = effect;
}

uint8_t ForgeRenderer::GetLast2DEffect()
{
    return gLast2DEffect;
}

void ForgeRenderer::SetCameraPosition(float x, float y, float)
{
    gBatchState.mCameraPosition = Vector2(x, y);
}

void ForgeRenderer::SetCameraZoom(float zoom)
{
    gBatchState.mZoom = zoom;
}

void ForgeRenderer::SetAmbientLight(float red, float green, float blue)
{
    gBatchState.mAmbientLight[0] = red;
    gBatchState.mAmbientLight[1] = green;
    gBatchState.mAmbientLight[2] = blue;
    gBatchState.mAmbientLight[3] = 0.0f;
}

void ForgeRenderer::SetScissorEnabled(int32_t enabled)
{
    gBatchState.mScissorEnabled = enabled != 0;
}

void ForgeRenderer::SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    gBatchState.mViewport = BatchRect{x, y, width, height};
}

void ForgeRenderer::SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    gBatchState.mScissorRect = BatchRect{x, y, width, height};
}

void ForgeRenderer::SetRenderTargets(RenderTarget2D* colorTarget, RenderTarget2D* secondColorTarget,
                                     RenderTarget2D* depthTarget)
{
    gBatchState.mColorTarget = colorTarget;
    gBatchState.mSecondColorTarget = secondColorTarget;
    gBatchState.mDepthTarget = depthTarget;
}

void ForgeRenderer::SetClearActions(int32_t clearColor, int32_t clearDepth, bool clearSecond, float red, float green,
                                    float blue, float alpha, float depth, float stencil)
{
    RenderTarget2D* color = gBatchState.mColorTarget;
    // Without a color target nothing is stored, not even the depth clear, so SetRenderTargets has
    // to come first.
    if (!color)
        return;
    // Only the value 1 clears; any other integer loads.
    color->mPendingColorLoadAction = LoadActionFor(clearColor == 1);
    color->mClearColor[0] = red;
    color->mClearColor[1] = green;
    color->mClearColor[2] = blue;
    color->mClearColor[3] = alpha;
    if (RenderTarget2D* depthTarget = gBatchState.mDepthTarget)
    {
        depthTarget->mPendingDepthLoadAction = LoadActionFor(clearDepth == 1);
        depthTarget->mClearDepth = depth;
        // Goes through int32_t because converting a negative float straight to an unsigned type is
        // undefined; -1.0 becomes 0xFFFFFFFF.
        depthTarget->mClearStencil = static_cast<uint32_t>(static_cast<int32_t>(stencil));
    }
    if (RenderTarget2D* second = gBatchState.mSecondColorTarget)
        second->mPendingSecondLoadAction = LoadActionFor(clearSecond);
}

void ForgeRenderer::UpdateCameraMatrices()
{
    const float width = static_cast<float>(gBatchState.mViewport.mWidth);
    const float height = static_cast<float>(gBatchState.mViewport.mHeight);
    const Vector2 size(width, height);
    const Matrix4& transform = gBatchState.mTransform;
    gBatchState.mViewToClip =
        transform * GetIsometricViewProjection(gBatchState.mCameraPosition, gBatchState.mZoom, size);
    const Matrix4 screen = GetIsometricViewProjection(Vector2(width * 0.5f, height * 0.5f), 1.0f, size);
    const float scaleX = transform.mColumns[0][0];
    const float scaleY = transform.mColumns[1][1];
    // Keeps the top-left corner in place when the transform scales. With scaleX = 0.5 the shift is
    // 1 - 2 = -1: the left edge moves from -1 to -2, and the scale brings it back to -1. Neither
    // scale may be 0.
    const Matrix4 shift = Matrix4::Translation(1.0f - 1.0f / scaleX, 1.0f / scaleY - 1.0f, 0.0f);
    gBatchState.mScreenToClip = transform * (shift * screen);
}

Matrix4 ForgeRenderer::GetIsometricViewProjection(Vector2 position, float scale, Vector2 viewportSize)
{
    // Function statics are initialized once even when several threads call; the values are about
    // 0.5 and -0.866.
    static const float kCos = std::cos(kIsometricAngle);
    static const float kSin = std::sin(kIsometricAngle);
    Matrix4 view = Matrix4::Identity();
    view.mColumns[1][1] = kCos;
    view.mColumns[1][2] = kSin;
    view.mColumns[2][1] = -kSin;
    view.mColumns[2][2] = kCos;
    // The translation is the rotation applied to (-x, -2y, 0): the world's y is halved on screen.
    const float ty = -2.0f * position.y;
    view.mColumns[3][0] = -position.x;
    view.mColumns[3][1] = kCos * ty;
    view.mColumns[3][2] = kSin * ty;
    // At width 1920 and scale 1, a view x of 960 gives 1, the right edge. The negative y scale
    // turns y pointing down into clip space's y pointing up. Neither viewport side may be 0.
    Matrix4 projection = Matrix4::Scale(2.0f * scale / viewportSize.x, -2.0f * scale / viewportSize.y, kDepthScale);
    projection.mColumns[3][2] = kDepthRange * kDepthScale;
    return projection * view;
}

}  // namespace vel
