#pragma once
// The game asset manager: texture packages and the textures in them. One exists, created by the
// application, which also publishes it process-wide. Packages come with the asset system; until
// then loading, unloading, the pending list and the lookups of registered handles are stand-ins
// (GameAssetManagerLeastForm.cpp).
// Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Rendering/TextureHandle.h"

#include <unordered_map>

#include <cstdint>

namespace vel
{

class GameAssetManager
{
public:
    // The value of sPackagePath before the start-up chose the folder.
    static constexpr uint32_t kPackagePathUnset = 211;

    // The resource directory of the texture packages in use (full size or small), chosen by the
    // start-up before the application exists.
    static uint32_t sPackagePath;
    // The published manager; null before the application creates it.
    static GameAssetManager* sInstance;

    // Prepares `manager` to load packages from `packageDirectory`.
    static void Initialize(GameAssetManager* manager, uint32_t packageDirectory);

    // Loads the package `name` unless it is loaded.
    void LoadPackage(HashGuid name, int32_t flags);
    // Unloads the loaded packages of the package group (0 or 1).
    void UnloadPackageGroup(int32_t group);
    // Forgets the packages queued for loading.
    void ClearPendingList();

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    // The name of the missing texture, "Dev/Missing": the fallback of every failed lookup.
    static const HashGuid MISSING_TEXTURE_GUID;

    // The texture of the name among the loaded textures; an invalid handle when there is none.
    TextureHandle GetTexture(HashGuid name, const char* requester) const;
    // The handle currently registered for the name, or the invalid handle; records no use and
    // loads nothing.
    TextureHandle FindTextureHandle(HashGuid name) const;
    // True for a handle that leads to no texture, and for the missing texture's own handle: a
    // placeholder that caches must not keep.
    bool IsMissingTexture(TextureHandle handle) const;
    // Makes a texture known under its name (what a package load does for each of its textures).
    void AddTexture(HashGuid name, TextureHandle texture) { mTextures[name] = texture; }

    uint32_t mPackageDirectory = kPackagePathUnset;
    std::unordered_map<HashGuid, TextureHandle, HashGuidHash> mTextures;
};

}  // namespace vel
