#pragma once
// The real renderer started headless, for tests and fuzz targets that make textures: a small
// hidden window on SDL's offscreen driver (a real OpenGL context on Mesa's software rasteriser),
// the renderer initialised and loaded on it and the draw manager's textures and shader effects
// made, as the game's start-up leaves them (with the texture handle table, unless the test started
// it). The shaders, and the model folders the draw manager's start reads its fallback model from,
// come from the repository's content through the build folder's link; the effects' large vertex
// and index buffers are shrunk to a few kilobytes unless the full sizes are asked for. The calling
// thread plays the main thread and, in RunFrame, the render thread. Stop (or the destructor) unloads and releases it all and restores the environment, so
// the next test starts as a process that never had a renderer.
#include "Linux/Code/AppWindow.h"
#include "Support/ScopedEnv.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vel::test
{

class HeadlessRenderer
{
public:
    static constexpr uint32_t kWidth = 64;
    static constexpr uint32_t kHeight = 48;

    HeadlessRenderer() = default;
    ~HeadlessRenderer() { Stop(); }
    HeadlessRenderer(const HeadlessRenderer&) = delete;
    HeadlessRenderer& operator=(const HeadlessRenderer&) = delete;

    // False when the window or the renderer cannot be made (nothing is left started then).
    // `videoDriver` names SDL's driver: "x11" draws on the display DISPLAY names (a VirtualDisplay).
    // Effect buffers are small unless `fullSizeEffectBuffers`.
    bool Start(uint32_t width = kWidth, uint32_t height = kHeight, const char* videoDriver = "offscreen",
               bool fullSizeEffectBuffers = false);
    void Stop();
    bool IsStarted() const { return mStarted; }
    AppWindow& GetWindow() { return mWindow; }

    // One frame of the render thread that draws nothing: the pending textures get their GPU
    // textures and the released ones of the slot go.
    void RunFrame();
    // Inside a begun frame (render thread): clears the swap-chain image to the colour through one
    // batch that leaves the cleared pixels alone, so the frame presents.
    static void ClearSwapChain(float red, float green, float blue, float alpha);

private:
    std::optional<ScopedEnv> mDriver;
    std::optional<ScopedEnv> mRasteriserThreads;
    std::string mPreviousShaderDirectory;
    std::string mPreviousModelDirectories[2];
    bool mShaderDirectorySet = false;
    AppWindow mWindow;
    bool mStarted = false;
    // The texture handle table was started here (not by an App of the test).
    bool mOwnsTextureHandles = false;
};

}  // namespace vel::test
