#pragma once
// The game asset manager: texture packages and the textures in them. One exists, created by the
// application, which also publishes it process-wide. Present so far: its life, the package folder
// in use and package loading by name, which finds no packages yet: textures and packages come
// with the asset system. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"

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

    // Loads the package `name` unless it is loaded; logs that none can be loaded yet.
    void LoadPackage(HashGuid name, int32_t flags);
    // Unloads the loaded packages of the package group (0 or 1) ("UnloadPackageGroup <group>").
    void UnloadPackageGroup(int32_t group);
    // Forgets the packages queued for loading ("ClearPendingList").
    void ClearPendingList();

    // Sees the calls that change nothing yet (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    uint32_t mPackageDirectory = kPackagePathUnset;
};

}  // namespace vel
