// The asset manager's textures made at run time from pixels: created at once, waiting as pending
// handles until the hot-load update publishes them.
#include "Code/Helpers/GameAssetManager.h"

#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/SurfaceFormat.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Memory.h"

#include <string>

namespace vel
{

TextureHandle GameAssetManager::CreateTextureFromPixels(int32_t width, int32_t height, SurfaceFormat format,
                                                        uint8_t* pixels, uint32_t size, const char* name,
                                                        uint32_t mipLevels)
{
    const HashGuid id = HashGuid::Intern(name);
    {
        std::lock_guard<std::mutex> lock(mHotloadMutex);
        const auto pending = mPendingHotloadHandles.find(id);
        if (pending != mPendingHotloadHandles.end())
        {
            VEL_FREE(pixels);
            return pending->second;
        }
    }
    std::string base;
    const uint32_t suffix = StripSuffix(name != nullptr ? name : "", base);
    Texture2D* texture = ForgeRenderer::CreateTexture2D(width, height, format, pixels, size, name, 0, mipLevels, true);
    if (texture == nullptr)
        return TextureHandle();
    texture->mName = name != nullptr ? name : "";
    const TextureHandle handle = TextureHandleManager::CreateHandle(
        texture, CreateLiveTextureAtlasEntry(texture, static_cast<AtlasNameSuffix>(suffix)), id);
    std::lock_guard<std::mutex> lock(mHotloadMutex);
    mHotloadedNames.insert(id);
    mPendingHotloadHandles[id] = handle;
    mHotloadTextures[id] = texture;
    return handle;
}

size_t GameAssetManager::GetHotLoadedTextureCount() const
{
    std::lock_guard<std::mutex> lock(mHotloadMutex);
    return mHotloadedNames.size();
}

TextureHandle GameAssetManager::FindPendingHotloadHandle(HashGuid name) const
{
    std::lock_guard<std::mutex> lock(mHotloadMutex);
    const auto pending = mPendingHotloadHandles.find(name);
    return pending != mPendingHotloadHandles.end() ? pending->second : TextureHandle();
}

}  // namespace vel
