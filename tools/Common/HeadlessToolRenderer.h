#pragma once
// The real renderer on a hidden window of SDL's offscreen driver, for the tools that draw or load
// textures without a display. Header only: tools/Common holds no program of its own.
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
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

private:
    AppWindow mWindow;
    bool mStarted = false;
};

}  // namespace vel
