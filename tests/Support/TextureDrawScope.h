#pragma once
// Drawing without a renderer for the GUI tests: a small frame ring, the texture handles and an
// asset manager that knows the textures the test makes, for the life of the scope; Recorded gives
// the draw records of one draw call and ends the frame.
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Support/SmallRenderRing.h"
#include "Support/TestTextures.h"

#include <functional>
#include <memory>
#include <vector>

namespace vel::test
{

class TextureDrawScope
{
public:
    TextureDrawScope()
    {
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(mRing);
        DrawManager::EndFrameRecording();
        TextureHandleManager::Init();
        GameAssetManager::sInstance = &mAssets;
    }
    ~TextureDrawScope()
    {
        GameAssetManager::sInstance = nullptr;
        TextureHandleManager::Exit();
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
    }
    TextureDrawScope(const TextureDrawScope&) = delete;
    TextureDrawScope& operator=(const TextureDrawScope&) = delete;

    TextureHandle MakeTexture(const char* name, int32_t width, int32_t height)
    {
        return MakeTestTexture(mAssets, mTextures, name, width, height);
    }

    // Copies of the drawables `draw` submits, in order (read before the frame ends).
    static std::vector<Drawable> Recorded(const std::function<void()>& draw)
    {
        std::vector<DrawRequest> requests;
        DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
        draw();
        DrawManager::sRecorder = nullptr;
        std::vector<Drawable> drawables;
        for (const DrawRequest& request : requests)
        {
            if (request.mKind == DrawRequest::Kind::Drawable)
                drawables.push_back(*DrawManager::GetDrawable(request.mDrawableIndex));
        }
        DrawManager::EndFrameRecording();
        RenderCommands::FinishWrite();
        RenderCommands::FinishRead(false);
        return drawables;
    }

    GameAssetManager mAssets;

private:
    RenderCommandCapacities mRing = SmallRingCapacities();
    std::vector<std::unique_ptr<Texture2D>> mTextures;
};

}  // namespace vel::test
