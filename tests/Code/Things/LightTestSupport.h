#pragma once
// Test support for lights: the thing fixture plus a group manager in the world, the texture
// handles (so light textures have sizes), an asset manager that knows the textures a test makes,
// a small frame ring for the drawables lights prepare, and a camera put back after each test.
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Light.h"
#include "Code/Things/Systems/LightSystem.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Platform/Os/Memory.h"
#include "Support/SmallRenderRing.h"
#include "Support/TestTextures.h"

#include <memory>
#include <vector>

namespace vel::test
{

class LightFixture : public ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        mWorld->mGroupManager = VEL_NEW(GroupManager);
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(mRing);
        // The frame's drawable counters start at 0 whatever an earlier test took.
        DrawManager::EndFrameRecording();
        TextureHandleManager::Init();
        GameAssetManager::sInstance = &mAssets;
        mSavedCamera = std::make_unique<CameraValues>(CameraValues::Of(Camera::Instance()));
    }

    void TearDown() override
    {
        DeleteAllLights();
        mThings.clear();
        mSavedCamera->Restore(Camera::Instance());
        GameAssetManager::sInstance = nullptr;
        TextureHandleManager::Exit();
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        ThingFixture::TearDown();
    }

    // A texture of the size known to the asset manager under `name`.
    TextureHandle MakeTexture(const char* name, int32_t width, int32_t height)
    {
        return MakeTestTexture(mAssets, mTextures, name, width, height);
    }

    // Groups in draw order, each visible unless named in `hidden`.
    void LoadGroups(std::initializer_list<const char*> names, std::initializer_list<const char*> hidden = {})
    {
        std::vector<MapThingGroup> groups;
        for (const char* name : names)
        {
            groups.emplace_back(HashGuid(name));
            for (const char* h : hidden)
                if (std::string_view(h) == name)
                    groups.back().SetVisible(false);
        }
        mWorld->GetGroupManager()->Load(groups);
    }

    // A live thing in `group` at the location.
    Thing& AddThing(int32_t id, Vector2 location, const char* group)
    {
        mThings.push_back(std::make_unique<Thing>());
        Thing& thing = *mThings.back();
        MakeLive(thing, id);
        thing.mLocation = location;
        thing.mGroupNames = {HashGuid(group)};
        return thing;
    }

    // Every light the system holds, queued or filed, deleted (owners drop their lights in play).
    static void DeleteAllLights(LightSystem& lights)
    {
        std::vector<Light*> all(lights.mUngridded.begin(), lights.mUngridded.end());
        all.insert(all.end(), lights.mToUpdate.begin(), lights.mToUpdate.end());
        all.insert(all.end(), lights.mGroupChanged.begin(), lights.mGroupChanged.end());
        for (const auto& [group, grid] : lights.mGrids)
            for (const auto& [light, range] : grid.mRanges)
                all.push_back(light);
        for (Light* light : all)
            lights.RemoveLight(light);
        lights.CleanupLights();
    }
    void DeleteAllLights() { DeleteAllLights(mLights); }

    // The camera fields the lights read.
    struct CameraValues
    {
        Rectangle mViewRect;
        float mZoom = 1.0f;
        float mDebugZoom = 1.0f;
        float mMinZoom = 0.2f;
        int32_t mViewportWidth = 0;
        int32_t mViewportHeight = 0;
        static CameraValues Of(const Camera& camera)
        {
            return {camera.mViewRect, camera.mZoom,          camera.mDebugZoom,
                    camera.mMinZoom,  camera.mViewportWidth, camera.mViewportHeight};
        }
        void Restore(Camera& camera) const
        {
            camera.mViewRect = mViewRect;
            camera.mZoom = mZoom;
            camera.mDebugZoom = mDebugZoom;
            camera.mMinZoom = mMinZoom;
            camera.mViewportWidth = mViewportWidth;
            camera.mViewportHeight = mViewportHeight;
        }
    };

    // The frame ring's capacities; a fixture drawing many lights a frame raises them before SetUp.
    RenderCommandCapacities mRing = SmallRingCapacities();
    GameAssetManager mAssets;
    LightSystem mLights;
    std::vector<std::unique_ptr<Texture2D>> mTextures;
    std::vector<std::unique_ptr<Thing>> mThings;
    std::unique_ptr<CameraValues> mSavedCamera;
};

}  // namespace vel::test
