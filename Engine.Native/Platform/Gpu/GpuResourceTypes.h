#pragma once
// What the GPU layer's resources are used for: the state a resource is in (kept for callers, who
// check it before a barrier; OpenGL orders the work itself), the ways a shader or the input
// assembler may bind it, and the clear value of a render target.
#include <cstdint>

namespace vel
{

enum class GpuResourceState : uint32_t
{
    Undefined = 0,
    Common,
    VertexAndConstantBuffer,
    IndexBuffer,
    RenderTarget,
    DepthWrite,
    ShaderResource,
    CopyDest,
    CopySource,
    Present,
};

// Bit flags; the values match the descriptor types that shader reflection reports.
enum GpuDescriptorType : uint32_t
{
    kGpuDescriptorNone = 0,
    kGpuDescriptorSampler = 0x1,
    kGpuDescriptorTexture = 0x2,
    kGpuDescriptorUniformBuffer = 0x80,
    kGpuDescriptorVertexBuffer = 0x200,
    kGpuDescriptorIndexBuffer = 0x400,
};

// A colour target clears to mColor (red, green, blue, alpha in 0..1), a depth target to mDepth.
struct GpuClearValue
{
    float mColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mDepth = 0.0f;
    uint32_t mStencil = 0;
};

}  // namespace vel
