#pragma once
// Support for tests of the still-image kinds (constant and dataless): the animation fixture plus
// the texture handles, an asset manager that knows the textures a test makes and a small frame ring
// for the draw records they prepare.
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Support/SmallRenderRing.h"
#include "Support/TestTextures.h"

#include <memory>
#include <vector>

namespace vel::test
{

class SpriteKindFixture : public AnimationFixture
{
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(mRing);
        DrawManager::EndFrameRecording();
        TextureHandleManager::Init();
        GameAssetManager::sInstance = &mAssets;
    }

    void TearDown() override
    {
        GameAssetManager::sInstance = nullptr;
        TextureHandleManager::Exit();
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        AnimationFixture::TearDown();
    }

    // A texture of the size known to the asset manager under `name`.
    TextureHandle MakeTexture(const char* name, int32_t width, int32_t height)
    {
        return MakeTestTexture(mAssets, mTextures, name, width, height);
    }

    // A pooled animation of the record taken as a fresh slot is: disposed, holding its new entity.
    static Animation* TakeFresh(AnimationData& record, uint32_t layer = 0)
    {
        Animation* taken =
            AnimationManager::sManagers[layer]->CreateFromData(&record, Vector2(), nullptr, true, nullptr);
        const Entity entity = taken->mEntity;
        taken->Dispose();
        taken->mEntity = entity;
        return taken;
    }

    RenderCommandCapacities mRing = SmallRingCapacities();
    GameAssetManager mAssets;
    std::vector<std::unique_ptr<Texture2D>> mTextures;
};

}  // namespace vel::test
