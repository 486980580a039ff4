#pragma once
// The current batch (render thread only): the effect, states, targets, viewport, scissor, 2D
// transform, camera and ambient light that scene drawing sets before it appends meshes, and that
// closing the batch reads. Fields keep their values until set again.
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/ShaderEffectType.h"

#include <cstdint>
#include <vector>

namespace vel
{

class RenderMesh;
class RenderTarget2D;

constexpr uint32_t kBatchMeshStartCapacity = 512;
// The blend state a recorded batch gives to keep the current one.
constexpr uint8_t kCurrentBlendState = 10;

struct BatchRect
{
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

struct BatchState
{
    ShaderEffectType mEffect = ShaderEffectType::Max;
    BatchRect mViewport;
    // In the units of the 2D transform; (x, y) is the lower-left corner, y up from the bottom edge.
    BatchRect mScissorRect;
    bool mScissorEnabled = false;
    uint8_t mBatchKind = 0;
    uint8_t mBlendState = 0;
    uint8_t mDepthState = 0;
    RenderTarget2D* mColorTarget = nullptr;
    RenderTarget2D* mSecondColorTarget = nullptr;
    RenderTarget2D* mDepthTarget = nullptr;
    bool mWritesDepth = true;
    bool mWritesColor = true;
    std::vector<RenderMesh*> mMeshes = std::vector<RenderMesh*>(kBatchMeshStartCapacity);
    uint32_t mMeshCount = 0;
    Matrix4 mTransform = Matrix4::Identity();
    float mZoom = 1.0f;
    Vector2 mCameraPosition;
    Matrix4 mViewToClip = Matrix4::Identity();
    Matrix4 mScreenToClip = Matrix4::Identity();
    float mAmbientLight[4] = {1.0f, 1.0f, 1.0f, 0.0f};
};

extern BatchState gBatchState;
extern uint8_t gLast2DEffect;

}  // namespace vel
