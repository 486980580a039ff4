#pragma once
// A frame to draw animations into for tests: a small frame ring, the texture handles (textures
// made here have an atlas entry of their size), and the Drawables submitted while it lives, by
// index. Restores the draw manager's recorder and frees its textures when it ends.
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Support/SmallRenderRing.h"

#include <memory>
#include <vector>

namespace vel::test
{

class AnimationDrawFrame
{
public:
    explicit AnimationDrawFrame(RenderCommandCapacities capacities = SmallRingCapacities()) : mCapacities(capacities)
    {
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(mCapacities);
        // The frame's Drawable counters start at 0 whatever an earlier test took.
        DrawManager::EndFrameRecording();
        TextureHandleManager::Init();
        DrawManager::sRecorder = [this](const DrawRequest& request) {
            if (request.mKind == DrawRequest::Kind::Drawable)
                mSubmitted.push_back(request.mDrawableIndex);
        };
    }
    ~AnimationDrawFrame()
    {
        DrawManager::sRecorder = nullptr;
        TextureHandleManager::Exit();
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
    }
    AnimationDrawFrame(const AnimationDrawFrame&) = delete;
    AnimationDrawFrame& operator=(const AnimationDrawFrame&) = delete;

    TextureHandle MakeTexture(const char* name, int32_t width, int32_t height)
    {
        auto texture = std::make_unique<Texture2D>();
        texture->mWidth = static_cast<uint32_t>(width);
        texture->mHeight = static_cast<uint32_t>(height);
        const Vector2 size(static_cast<float>(width), static_cast<float>(height));
        TextureAtlasEntry entry(Rectangle(0, 0, width, height), Vector2(), size, Vector2(1.0f, 1.0f), false,
                                AtlasNameSuffix::None, {}, false, false, false, false);
        const TextureHandle handle = TextureHandleManager::CreateHandle(texture.get(), std::move(entry), HashGuid(name));
        mTextures.push_back(std::move(texture));
        return handle;
    }

    // The submitted Drawables in order, with their extensions (null for none).
    std::vector<const Drawable*> Submitted() const
    {
        std::vector<const Drawable*> drawables;
        for (uint32_t index : mSubmitted)
            drawables.push_back(DrawManager::GetDrawable(index));
        return drawables;
    }
    static const DrawableExt* ExtensionOf(const Drawable& drawable)
    {
        return drawable.mDrawableExtIndex != 0 ? DrawManager::GetDrawableExt(drawable.mDrawableExtIndex) : nullptr;
    }

    std::vector<uint32_t> mSubmitted;

private:
    RenderCommandCapacities mCapacities;
    std::vector<std::unique_ptr<Texture2D>> mTextures;
};

}  // namespace vel::test
