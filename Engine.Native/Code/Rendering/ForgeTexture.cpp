/*
 * Resets texture objects for reuse and attaches GPU textures to them. The derived Reset methods
 * run the base one first, then clear their own links and state. A movie uploads one of its planes
 * and then takes over that plane's data, while a render target receives its GPU target, texture
 * and type together through Bind.
 */
#include "Code/Rendering/ForgeTexture.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/ForgeRenderer.h"

namespace vel
{

void ForgeTexture::Reset()
{
    VEL_CHECK(pTexture == nullptr, "pTexture == 0", nullptr);
    pTexture = nullptr;
    mHasCpuBuffer = false;
    mCpuBuffer = 0;
    mName.clear();
    mSize = 0;
    mWidth = 0;
    mHeight = 0;
    mDepth = 0;
    mPoolIndex = -1;
}

void ForgeTexture::SetTextureResource(GpuTexture* texture)
{
    VEL_CHECK(texture != nullptr, "textureData", nullptr);
    pTexture = texture;
}

void MovieTexture::Reset()
{
    ForgeTexture::Reset();
    // The planes are only unlinked here; nothing releases them.
    mTexture0 = nullptr;
    mTexture1 = nullptr;
    mCurrent = nullptr;
}

void MovieTexture::UpdateFromBuffer(uint32_t plane)
{
    VEL_ASSERT(plane < 2);
    Texture2D* texture = plane == 0 ? mTexture0 : mTexture1;
    // A missing plane leaves the one shown before in place.
    if (plane >= 2 || !texture)
        return;
    ForgeRenderer::UpdateTextureResource(texture, 1, reinterpret_cast<const uint8_t*>(texture->mCpuBuffer),
                                         texture->mSize, false);
    // Width and height are not mirrored, only what is copied below.
    mCurrent = texture;
    mName = texture->mName;
    pTexture = texture->pTexture;
    mCpuBuffer = texture->mCpuBuffer;
    mHasCpuBuffer = true;
    mSize = texture->mSize;
}

void RenderTarget2D::Reset()
{
    ForgeTexture::Reset();
    mRenderTargetType = RenderTargetType::NONE;
    mRenderTarget = nullptr;
    mResolveTarget = nullptr;
    mMultisampled = false;
    // Back to load, so that a clear requested by the object's previous user can't wipe the next
    // one's target.
    mPendingColorLoadAction = kLoadActionLoad;
    mPendingDepthLoadAction = kLoadActionLoad;
    mPendingSecondLoadAction = kLoadActionLoad;
    for (float& value : mClearColor)
        value = 0.0f;
    mClearDepth = 1.0f;
    mClearStencil = 0;
}

void RenderTarget2D::Bind(GpuRenderTarget* renderTarget, GpuTexture* texture, RenderTargetType type)
{
    mRenderTarget = renderTarget;
    SetTextureResource(texture);
    mRenderTargetType = type;
}

}  // namespace vel
