#pragma once
// The engine's texture objects. A ForgeTexture records what the renderer made: its size in texels,
// the bytes of pixel data it holds (all mip levels) and its name. Objects are made and removed
// only by ForgeRenderer.
//
// Until the GPU layer is connected to the renderer, textures are bookkeeping objects: no GPU
// texture is made, so mGpuTexture stays null, as it does for any texture between its creation and
// the next frame begin.
#include <cstdint>
#include <string>

namespace vel
{

enum class TextureKind : uint32_t
{
    Texture2D = 0,
    Texture3D = 1,
    Movie = 2,
    RenderTarget = 3,
    None = 4,
};

class ForgeTexture
{
public:
    explicit ForgeTexture(TextureKind kind = TextureKind::None) : mKind(kind) {}
    virtual ~ForgeTexture() = default;
    ForgeTexture(const ForgeTexture&) = delete;
    ForgeTexture& operator=(const ForgeTexture&) = delete;

    void* GetTextureResource() const { return mGpuTexture; }
    TextureKind GetKind() const { return mKind; }

    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mDepth = 0;
    uint32_t mSize = 0;
    std::string mName;
    int32_t mPoolIndex = -1;

protected:
    TextureKind mKind;
    void* mGpuTexture = nullptr;
};

class Texture2D : public ForgeTexture
{
public:
    Texture2D() : ForgeTexture(TextureKind::Texture2D) {}
};

class Texture3D : public ForgeTexture
{
public:
    Texture3D() : ForgeTexture(TextureKind::Texture3D) {}
};

}  // namespace vel
