#pragma once
// The engine's renderer on a hidden window of SDL's offscreen driver, reading the shaders of the
// build's own content tree, for the benchmarks that draw, load or pose models.
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Os/FileSystem.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace vel::bench
{

// False when the window or the renderer cannot be started; the benchmark then skips its runs.
inline bool StartHeadlessRenderer(AppWindow& window, const char* title, int32_t width, int32_t height)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    FileSystem::SetResourceDirectory(kResourceShaderBinaries,
                                     (program.parent_path().parent_path() / "Content/Shaders/D3D12/bin/").string());
    WindowSettings settings;
    settings.mTitle = title;
    settings.mWidth = width;
    settings.mHeight = height;
    settings.mHidden = true;
    return window.Create(settings) && ForgeRenderer::InitForgeRenederer(title, window.GetSdlWindow()) &&
           ForgeRenderer::Load(width, height, false, window.GetSdlWindow(), 0, 0, false);
}

}  // namespace vel::bench
