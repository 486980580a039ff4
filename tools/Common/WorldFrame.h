#pragma once
// One frame of the running world drawn the way the sample tools draw it on the headless renderer:
// World::Draw on the five targets of the application's render-target manager, the answered target
// put onto the swap chain one texel per pixel, and the frame recorded, replayed and finished.
// Header only: tools/Common holds no program of its own.
#include "Code/App.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderTargetManager.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Code/World/World.h"

#include <stb/stb_image_write.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

// The world's picture onto the swap chain, one texel per pixel.
inline void PresentSampleWorldTarget(RenderTarget2D* target, const Rectangle& viewport)
{
    DrawManager::End();
    DrawManager::SetRenderTarget(nullptr, nullptr, nullptr);
    DrawManager::SetViewport(viewport);
    const Matrix4 view = Matrix4::Identity();
    DrawManager::Begin(static_cast<uint32_t>(ShaderEffectType::Blit2D), ForgeCommonBlendState::Opaque,
                       ForgeCommonDepthState::None, 0, nullptr, &view);
    if (target != nullptr)
        DrawManager::Draw2D(target, viewport, Color(0xFFFFFFFFu), Rectangle(0, 0, -1, -1));
    DrawManager::End();
}

// Draws the world on the five targets of the application's render-target manager and puts the
// target the draw answered onto the swap chain as the gameplay screen will, one texel per pixel;
// the target drawn, or null. The frame's recording stays open.
inline RenderTarget2D* DrawSampleWorld(App& app, World& world, const Rectangle& viewport)
{
    RenderTargetManager& targets = app.mRenderTargetManager;
    DrawManager::SetViewport(viewport);
    RenderTarget2D* result = world.Draw(targets.GetRenderTarget(RenderTargetType::BACKBUFFER),
                                        targets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET1),
                                        targets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET2),
                                        targets.GetRenderTarget(RenderTargetType::FULLSCREEN_TARGET4),
                                        targets.GetRenderTarget(RenderTargetType::FULLSCREEN_DEPTH));
    PresentSampleWorldTarget(result, viewport);
    return result;
}

// Ends the frame's recording and replays it on the renderer, on this thread.
inline void FinishSampleFrame()
{
    DrawManager::EndFrameRecording();
    RenderCommands::FinishWrite();
    DrawManager::Finish();
    RenderCommands::FinishRead(false);
}

// Draws the world once into the viewport and finishes the frame; answers the target World::Draw
// answered.
inline RenderTarget2D* DrawSampleWorldFrame(App& app, World& world, const Rectangle& viewport)
{
    RenderTarget2D* result = DrawSampleWorld(app, world, viewport);
    FinishSampleFrame();
    return result;
}

// Four bytes a pixel, rows top first; false for no pixels or a file that cannot be written.
inline bool WriteSampleRgbaPng(const std::string& path, const std::vector<uint8_t>& pixels, uint32_t width,
                               uint32_t height)
{
    return !pixels.empty() && stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 4,
                                             pixels.data(), static_cast<int>(width * 4)) != 0;
}

// The swap chain's last picture, read back (rows top first, four bytes a pixel).
struct SampleScreenshot
{
    std::vector<uint8_t> mPixels;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;

    static SampleScreenshot ReadBack()
    {
        SampleScreenshot shot;
        ForgeRenderer::ReadBackScreenshot(shot.mPixels, shot.mWidth, shot.mHeight);
        return shot;
    }

    bool WritePng(const std::string& path) const { return WriteSampleRgbaPng(path, mPixels, mWidth, mHeight); }
};

}  // namespace vel
