#pragma once
// The real renderer on a hidden window of SDL's offscreen driver, for the tools that draw or load
// textures without a display. Header only: tools/Common holds no program of its own.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/ProgramPath.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace vel
{

class HeadlessToolRenderer
{
public:
    HeadlessToolRenderer() = default;
    HeadlessToolRenderer(const HeadlessToolRenderer&) = delete;
    HeadlessToolRenderer& operator=(const HeadlessToolRenderer&) = delete;

    // The draw manager and the texture handles are shut down as well, whichever of them the tool
    // started after Open.
    ~HeadlessToolRenderer()
    {
        if (mStarted)
        {
            DrawManager::Exit();
            TextureHandleManager::Exit();
        }
        mWindow.Destroy();
    }

    // Opens the window and loads the renderer at the given swap-chain size, with the shaders of
    // the build's Content folder.
    bool Open(const char* title, uint32_t width, uint32_t height)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // Mesa's rasteriser threads can leave the process in a state that crashes the leak
        // checker of the checking builds; these small frames are rasterised on the drawing thread.
        setenv("LP_NUM_THREADS", "0", 1);
        const std::filesystem::path content =
            std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "Content";
        FileSystem::SetResourceDirectory(kResourceShaderBinaries, (content / "Shaders/D3D12/bin/").string());
        WindowSettings settings;
        settings.mTitle = title;
        settings.mWidth = width;
        settings.mHeight = height;
        settings.mHidden = true;
        if (!mWindow.Create(settings) || !ForgeRenderer::InitForgeRenederer(title, mWindow.GetSdlWindow()))
            return false;
        mStarted = true;
        return ForgeRenderer::Load(width, height, false, mWindow.GetSdlWindow(), 0, 0, false);
    }

    // Open, with scene units in pixels of the swap chain (viewports and scale), the texture handles
    // and the draw manager on a small frame ring of `records` commands of each kind, drawables and
    // meshes to build.
    bool OpenPixelDrawing(const char* title, uint32_t width, uint32_t height, uint32_t records)
    {
        if (!Open(title, width, height))
            return false;
        const Rectangle viewport(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height));
        Resolution::sFullViewport = viewport;
        Resolution::sViewport = viewport;
        Resolution::sScale = Vector2(1.0f, 1.0f);
        Resolution::sScaleMatrix = Matrix4::Identity();
        ConfigOptions::UseSwapchainBlit = false;
        TextureHandleManager::Init();
        const RenderCommandCapacities capacities = SmallCapacities(records, 4, 256);
        DrawManager::Init(viewport, viewport, &capacities);
        RenderCommands::CreateSyncObjects();
        return true;
    }

    // A small frame ring: `records` commands of each kind, drawables and meshes to build.
    static RenderCommandCapacities SmallCapacities(uint32_t records, uint32_t renderParams, uint32_t renderMeshes)
    {
        RenderCommandCapacities capacities;
        for (uint32_t& count : capacities.mCommands)
            count = records;
        capacities.mOrder = 4 * records;
        capacities.mRenderParams = renderParams;
        capacities.mDrawables = records;
        capacities.mDrawableExts = 2;
        capacities.mRenderMeshes = renderMeshes;
        capacities.mStaticMeshes = 1;
        capacities.mMeshBuildList = records;
        return capacities;
    }

    SDL_Window* GetSdlWindow() const { return mWindow.GetSdlWindow(); }

private:
    AppWindow mWindow;
    bool mStarted = false;
};

}  // namespace vel
