#pragma once
// Textures for tests that draw without a renderer: a handle of the given size over a texture
// object the test keeps, known to the asset manager under its name.
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"

#include <memory>
#include <utility>
#include <vector>

namespace vel::test
{

inline TextureHandle MakeTestTexture(GameAssetManager& assets, std::vector<std::unique_ptr<Texture2D>>& textures,
                                     const char* name, int32_t width, int32_t height)
{
    auto texture = std::make_unique<Texture2D>();
    const Vector2 size(static_cast<float>(width), static_cast<float>(height));
    TextureAtlasEntry entry(Rectangle(0, 0, width, height), Vector2(), size, Vector2(1.0f, 1.0f), false,
                            AtlasNameSuffix::None, {}, false, false, false, false);
    const TextureHandle handle = TextureHandleManager::CreateHandle(texture.get(), std::move(entry), HashGuid(name));
    textures.push_back(std::move(texture));
    assets.AddTexture(HashGuid(name), handle);
    return handle;
}

}  // namespace vel::test
