#pragma once
// The engine's texture objects. A ForgeTexture wraps one texture of the GPU layer (pTexture) with
// its size in texels, the bytes of pixel data it holds (all mip levels) and its name. Objects come
// from the fixed pools of TextureHandleManager and are made, filled and removed by ForgeRenderer;
// pTexture is null until the GPU texture exists (a deferred texture gets it at the next frame
// begin) and after removal. A pool hands an object out with mPoolIndex set and takes it back
// through Reset, which expects the GPU texture already detached.
//
// A MovieTexture shows one of its two planes (textures of their own) and mirrors the current
// one's name, GPU texture, CPU buffer and size. A RenderTarget2D draws into a render target of the
// GPU layer whose texture is its pTexture.
#include "Code/Rendering/RenderTargetType.h"

#include <cstdint>
#include <string>

namespace vel
{

struct GpuRenderTarget;
struct GpuTexture;

enum class ForgeTextureType : uint32_t
{
    TEXTURE_2D = 0,
    TEXTURE_3D = 1,
    MOVIE_TEXTURE = 2,
    RENDER_TARGET_2D = 3,
    TEXTURE_MAX = 4,
};

class ForgeTexture
{
public:
    explicit ForgeTexture(ForgeTextureType type = ForgeTextureType::TEXTURE_MAX) : mTextureType(type) {}
    virtual ~ForgeTexture() = default;
    ForgeTexture(const ForgeTexture&) = delete;
    ForgeTexture& operator=(const ForgeTexture&) = delete;

    // Back to the pool's default state: no CPU buffer, no name, no size, pool index -1.
    virtual void Reset();

    GpuTexture* GetTextureResource() const { return pTexture; }
    // `texture` must not be null.
    void SetTextureResource(GpuTexture* texture);

    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mDepth = 0;  // 1 for 2D textures and render targets
    uint32_t mSize = 0;   // bytes of pixel data; 0 for render targets
    std::string mName;
    int32_t mPoolIndex = -1;
    bool mHasCpuBuffer = false;
    // The address of pixel memory uploaded on request (the planes of movies), 0 otherwise.
    uint64_t mCpuBuffer = 0;
    ForgeTextureType mTextureType;
    GpuTexture* pTexture = nullptr;
};

class Texture2D : public ForgeTexture
{
public:
    Texture2D() : ForgeTexture(ForgeTextureType::TEXTURE_2D) {}

protected:
    explicit Texture2D(ForgeTextureType type) : ForgeTexture(type) {}
};

class Texture3D : public ForgeTexture
{
public:
    Texture3D() : ForgeTexture(ForgeTextureType::TEXTURE_3D) {}
};

class MovieTexture : public Texture2D
{
public:
    MovieTexture() : Texture2D(ForgeTextureType::MOVIE_TEXTURE) {}

    void Reset() override;
    // Uploads plane 0 or 1 from its CPU buffer and shows it.
    void UpdateFromBuffer(uint32_t plane);

    Texture2D* mTexture0 = nullptr;
    Texture2D* mTexture1 = nullptr;
    Texture2D* mCurrent = nullptr;
};

class RenderTarget2D : public Texture2D
{
public:
    RenderTarget2D() : Texture2D(ForgeTextureType::RENDER_TARGET_2D) {}

    void Reset() override;
    // Draws into `renderTarget`, whose texture is `texture`, as a target of `type`.
    void Bind(GpuRenderTarget* renderTarget, GpuTexture* texture, RenderTargetType type);
    RenderTargetType GetRenderTargetType() const { return mRenderTargetType; }
    GpuRenderTarget* GetRenderTarget() const { return mRenderTarget; }

    RenderTargetType mRenderTargetType = RenderTargetType::NONE;
    GpuRenderTarget* mRenderTarget = nullptr;
    // The single-sampled target a multisampled one is resolved into; null otherwise.
    RenderTarget2D* mResolveTarget = nullptr;
    bool mMultisampled = false;

    // Pending load actions (kLoadActionLoad or kLoadActionClear) and the clear values they use: set
    // by the batch's clear request, performed by the first batch that draws into the target.
    static constexpr uint8_t kLoadActionLoad = 1;
    static constexpr uint8_t kLoadActionClear = 2;
    uint8_t mPendingColorLoadAction = kLoadActionLoad;
    uint8_t mPendingDepthLoadAction = kLoadActionLoad;
    uint8_t mPendingSecondLoadAction = kLoadActionLoad;  // as the batch's second colour target
    float mClearColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float mClearDepth = 1.0f;
    uint32_t mClearStencil = 0;
};

}  // namespace vel
