// Batch drawing on the real renderer, headless (SDL's offscreen driver on the software
// rasteriser): closing a batch of 1,000 sprite quads with one texture and with a texture change
// every 10 sprites, beside the naive path on the same layer that closes one batch per sprite (a
// uniform upload and an indexed draw each, straight on OpenGL); and the replay of a recorded frame of 10,000 Drawables
// through the draw manager's executors. Each iteration is one whole frame (begin, work, submit),
// presented, so the GPU's work is in the figure; the naive frame ends with glFinish for the same
// reason. The naive path runs last: its own GL state is not the renderer's.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Linux/Code/AppWindow.h"
#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Memory.h"
#include "Support/HeadlessBenchRenderer.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
using namespace vel;

// The naive vertex shader divides pixels by 128, half of this side, so a change to either
// dimension needs a matching change to that divisor.
constexpr uint32_t kWidth = 256;
constexpr uint32_t kHeight = 256;
constexpr uint32_t kSprites = 1000;
constexpr uint32_t kDrawables = 10000;
// The replayed frame draws 10 Drawables in a row per texture, so its 10,000 Drawables go through
// this set ten times.
constexpr uint32_t kTextures = 100;
// The screen-quad effect binds up to 16 texture sets a frame: the changing batch cycles through 8.
constexpr uint32_t kBatchTextures = 8;

// The renderer and what the frames draw, made once for the program.
struct Renderer
{
    AppWindow mWindow;
    // Entry t of mTextures and of mHandles is the same texture: sprite meshes take the pointer,
    // recorded Drawables take the handle.
    std::vector<Texture2D*> mTextures;
    std::vector<TextureHandle> mHandles;
    // Sized once and not resized afterwards: every mesh keeps a pointer into this vector, and a
    // reallocation would leave those pointers dangling.
    std::vector<RenderMeshVertex> mVertices = std::vector<RenderMeshVertex>(kSprites * 4);
    std::vector<RenderMesh> mMeshes = std::vector<RenderMesh>(kSprites);
    // Set as the constructor's last step, so an early return leaves it false and the benchmarks
    // skip instead of indexing empty texture lists.
    bool mReady = false;

    Renderer()
    {
        if (!bench::StartHeadlessRenderer(mWindow, "Batch drawing", kWidth, kHeight))
            return;
        TextureHandleManager::Init();
        DrawManager::Load();
        RenderCommandCapacities capacities;
        // Recording uses slots 1 to kDrawables, so the highest index is 10,000 and the pool needs
        // one slot more than there are draws.
        capacities.mDrawables = kDrawables + 1;
        capacities.mRenderMeshes = kDrawables + 64;
        capacities.mMeshBuildList = kDrawables;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(capacities);
        ConfigOptions::UseSwapchainBlit = false;
        ConfigOptions::MultiThreadMeshFromDrawable = false;
        MakeTextures();
        MakeSprites();
        mReady = true;
    }

    void MakeTextures()
    {
        for (uint32_t t = 0; t < kTextures; ++t)
        {
            auto* pixels = static_cast<uint8_t*>(VEL_ALLOC(16 * 16 * 4));
            // Bytes wrap at 256. As 7 shares no factor with 256, the 100 textures all start on a
            // different value: texture 0 begins 0, 1, 2 and texture 1 begins 7, 8, 9.
            for (uint32_t i = 0; i < 16 * 16 * 4; ++i)
                pixels[i] = static_cast<uint8_t>(t * 7 + i);
            Texture2D* texture =
                ForgeRenderer::CreateTexture2D(16, 16, SurfaceFormat::Color, pixels, 16 * 16 * 4, "sprite", 0, 1, true);
            mTextures.push_back(texture);
            mHandles.push_back(TextureHandleManager::CreateHandle(texture, HashGuid("benchSprite")));
        }
    }

    // Fills in geometry only. Each mesh's mTexture is left to AssignTextures, which a benchmark
    // must call before it draws the meshes.
    void MakeSprites()
    {
        // The corners go round the edge of the quad. The naive path lists them in the same order
        // because both share RenderMesh::sQuadIndices.
        static const float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
        for (uint32_t s = 0; s < kSprites; ++s)
        {
            for (uint32_t c = 0; c < 4; ++c)
            {
                RenderMeshVertex& vertex = mVertices[s * 4 + c];
                // Sprites step one pixel to the right and start a new row 16 pixels down after 240
                // of them, so they overlap heavily. Sprite 999 starts at x 39, y 64. The largest
                // start, 239, plus 16 gives 255, which keeps every quad inside the 256-pixel
                // target.
                vertex.mPosition[0] = static_cast<float>(s % 240) + kCorners[c][0] * 16.0f;
                vertex.mPosition[1] = static_cast<float>((s / 240) * 16 % 240) + kCorners[c][1] * 16.0f;
                vertex.mPosition[3] = 1.0f;
                vertex.mTexCoords[0] = kCorners[c][0];
                vertex.mTexCoords[1] = kCorners[c][1];
                vertex.mColor = 0xFFFFFFFFu;
            }
            RenderMesh& mesh = mMeshes[s];
            mesh.mVertices = &mVertices[s * 4];
            mesh.mVertexCount = 4;
            mesh.mIndices = RenderMesh::sQuadIndices;
            mesh.mIndexCount = 6;
        }
    }

    // `run` sprites per texture; 0: one texture for all.
    void AssignTextures(uint32_t run)
    {
        // With a run of 10, sprites 0 to 9 take texture 0, 10 to 19 take texture 1, and 80 to 89
        // are back at texture 0, which makes 100 runs a frame. A run of 0 is tested first, so the
        // division is not reached with it.
        for (uint32_t s = 0; s < kSprites; ++s)
            mMeshes[s].mTexture = mTextures[run == 0 ? 0 : (s / run) % kBatchTextures];
    }

    // The batch state of a screen-quad batch into the swap chain.
    static void OpenBatch()
    {
        ForgeRenderer::SetRenderTargets(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        ForgeRenderer::SetViewport(0, 0, kWidth, kHeight);
        ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(ShaderEffectType::Blit2D));
        ForgeRenderer::SetTransform(Matrix4::Identity());
        ForgeRenderer::SetBlendState(ForgeCommonBlendState::AlphaBlend);
        ForgeRenderer::SetDepthState(ForgeCommonDepthState::None);
    }
};

// Built on the first call and shared by the benchmarks after that. A failed start is not tried
// again: later callers get the same object with mReady still false.
Renderer& GetRenderer()
{
    static Renderer renderer;
    return renderer;
}

// Argument: sprites per texture (0: one texture for all).
void BM_CloseBatchOf1000Sprites(benchmark::State& state)
{
    Renderer& renderer = GetRenderer();
    if (!renderer.mReady)
    {
        state.SkipWithError("no renderer");
        return;
    }
    // Done before the loop, so choosing textures is not part of the measured frame.
    renderer.AssignTextures(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        ForgeRenderer::CmdRecord_BeginFrame();
        Renderer::OpenBatch();
        for (RenderMesh& mesh : renderer.mMeshes)
            ForgeRenderer::AddToBatch(&mesh, false);
        ForgeRenderer::CmdRecord_End();
        ForgeRenderer::CmdRecord_EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
// Real time is reported because work done on other threads, and waiting for it, would not show in
// this thread's CPU time.
BENCHMARK(BM_CloseBatchOf1000Sprites)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// A recorded frame of 10,000 sprite Drawables in one batch, replayed by the render thread's step.
void BM_ReplayFrameOf10000Drawables(benchmark::State& state)
{
    Renderer& renderer = GetRenderer();
    if (!renderer.mReady)
    {
        state.SkipWithError("no renderer");
        return;
    }
    for (auto _ : state)
    {
        // Recording is kept out of the figure: the clock runs only for DrawManager::Finish and
        // FinishRead.
        state.PauseTiming();
        RenderCommands::AddSetRenderTarget(ForgeRenderer::GetSwapChainTarget(), nullptr, nullptr);
        RenderCommands::AddSetViewport(Rectangle(0, 0, kWidth, kHeight));
        RenderCommands::AddBegin(ForgeCommonBlendState::AlphaBlend, ForgeCommonDepthState::None, 0,
                                 static_cast<uint8_t>(ShaderEffectType::Default), RenderParams(), Matrix4::Identity());
        for (uint32_t i = 1; i <= kDrawables; ++i)
        {
            // The same slots are filled again each iteration, so each one is reset to a default
            // Drawable before its texture and position are set.
            Drawable* drawable = RenderCommands::GetDrawable(i);
            *drawable = Drawable();
            // Indices 1 to 9 use handle 0, 10 to 19 use handle 1, and index 1000 comes back to
            // handle 0.
            drawable->mTexture = renderer.mHandles[(i / 10) % kTextures];
            drawable->mPosition = Vector4{static_cast<float>(i % 240), static_cast<float>(i % 200), 0.0f, 0.0f};
            RenderCommands::AddDraw(i);
        }
        // A count of slots, not of draws: it includes slot 0, which is not drawn.
        RenderCommands::SetDrawableCount(kDrawables + 1);
        RenderCommands::AddEnd();
        // Recording must be finished before the replay below reads the commands. FinishRead then
        // ends the read side before the next iteration records again.
        RenderCommands::FinishWrite();
        state.ResumeTiming();
        DrawManager::Finish();
        RenderCommands::FinishRead(false);
    }
    state.SetItemsProcessed(state.iterations() * kDrawables);
}
BENCHMARK(BM_ReplayFrameOf10000Drawables)->Unit(benchmark::kMillisecond)->UseRealTime();

// The naive path on the same OpenGL context: one program, one quad, and per sprite a uniform
// upload (its place), its texture bound and one glDrawElements, into a target of the window's size.
struct NaiveSprites
{
    GLuint mProgram = 0;
    GLuint mVertexArray = 0;
    GLuint mVertices = 0;
    GLuint mIndices = 0;
    GLuint mUniforms = 0;
    GLuint mSampler = 0;
    GLuint mTarget = 0;
    GLuint mFramebuffer = 0;
    bool mReady = false;

    // A failed compile is printed but its shader is still returned. The failure then shows up at
    // the link, which keeps mReady false.
    static GLuint Compile(GLenum stage, const char* source)
    {
        const GLuint shader = gl::CreateShader(stage);
        gl::ShaderSource(shader, 1, &source, nullptr);
        gl::CompileShader(shader);
        GLint compiled = 0;
        gl::GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
        if (!compiled)
        {
            char log[512] = {};
            gl::GetShaderInfoLog(shader, sizeof(log), nullptr, log);
            fprintf(stderr, "naive sprite shader: %s\n", log);
        }
        return shader;
    }

    NaiveSprites()
    {
        GpuDevice* device = ForgeRenderer::GetRenderer();
        // Every GL call below needs a current context. Without a device or a context the
        // constructor leaves with all names at 0 and mReady false.
        if (!device || (!device->IsRenderContextCurrent() && !device->MakeCurrent()))
            return;
        // uPlace holds the corner in xy and the size in zw, both in pixels. Pixel 0 maps to -1, 16
        // to -0.875 and 256 to 1.
        static const char* kVertex = R"(#version 450
layout(location = 0) in vec2 aCorner;
layout(std140, binding = 0) uniform Sprite { vec4 uPlace; };
out vec2 vUv;
void main()
{
    vUv = aCorner;
    vec2 pixel = uPlace.xy + aCorner * uPlace.zw;
    gl_Position = vec4(pixel / 128.0 - 1.0, 0.0, 1.0);
})";
        static const char* kFragment = R"(#version 450
layout(binding = 0) uniform sampler2D uTexture;
in vec2 vUv;
out vec4 oColour;
void main() { oColour = texture(uTexture, vUv); })";
        const GLuint vertex = Compile(GL_VERTEX_SHADER, kVertex);
        const GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragment);
        mProgram = gl::CreateProgram();
        gl::AttachShader(mProgram, vertex);
        gl::AttachShader(mProgram, fragment);
        gl::LinkProgram(mProgram);
        // The linked program no longer needs the shader objects. GL only marks them here and frees
        // them once they are not attached to a program.
        gl::DeleteShader(vertex);
        gl::DeleteShader(fragment);
        GLint linked = 0;
        gl::GetProgramiv(mProgram, GL_LINK_STATUS, &linked);

        static const float kCorners[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
        gl::CreateBuffers(1, &mVertices);
        gl::NamedBufferStorage(mVertices, sizeof(kCorners), kCorners, 0);
        gl::CreateBuffers(1, &mIndices);
        // The buffer size here and GL_UNSIGNED_SHORT in DrawFrame both rely on 16-bit indices and
        // must change together.
        gl::NamedBufferStorage(mIndices, 6 * sizeof(uint16_t), RenderMesh::sQuadIndices, 0);
        gl::CreateBuffers(1, &mUniforms);
        // DrawFrame rewrites this buffer with NamedBufferSubData, which GL rejects on immutable
        // storage created without the dynamic storage bit.
        gl::NamedBufferStorage(mUniforms, 4 * sizeof(float), nullptr, GL_DYNAMIC_STORAGE_BIT);
        gl::CreateVertexArrays(1, &mVertexArray);
        gl::VertexArrayVertexBuffer(mVertexArray, 0, mVertices, 0, 2 * sizeof(float));
        gl::VertexArrayElementBuffer(mVertexArray, mIndices);
        gl::EnableVertexArrayAttrib(mVertexArray, 0);
        gl::VertexArrayAttribFormat(mVertexArray, 0, 2, GL_FLOAT, GL_FALSE, 0);
        gl::VertexArrayAttribBinding(mVertexArray, 0, 0);
        gl::CreateSamplers(1, &mSampler);
        // A sampler's default minifying filter reads mipmaps. Linear reads the base level alone,
        // so the textures need no further levels.
        gl::SamplerParameteri(mSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl::SamplerParameteri(mSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl::CreateTextures(GL_TEXTURE_2D, 1, &mTarget);
        gl::TextureStorage2D(mTarget, 1, GL_RGBA8, kWidth, kHeight);
        gl::CreateFramebuffers(1, &mFramebuffer);
        gl::NamedFramebufferTexture(mFramebuffer, GL_COLOR_ATTACHMENT0, mTarget, 0);
        mReady = linked && gl::CheckNamedFramebufferStatus(mFramebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    void DrawFrame(const Renderer& renderer) const
    {
        gl::BindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
        gl::Viewport(0, 0, kWidth, kHeight);
        // Framebuffer clears obey the scissor test, so a scissor left on by the renderer would
        // limit the clear below as well as the draws.
        gl::Disable(GL_SCISSOR_TEST);
        gl::Disable(GL_DEPTH_TEST);
        gl::Enablei(GL_BLEND, 0);
        // The alpha factors keep the target opaque: over the cleared alpha of 1, a source alpha of
        // 0.25 gives 0.25 + 1 x 0.75 = 1.
        gl::BlendFuncSeparatei(0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        static const float kClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        gl::ClearNamedFramebufferfv(mFramebuffer, GL_COLOR, 0, kClear);
        gl::UseProgram(mProgram);
        gl::BindVertexArray(mVertexArray);
        gl::BindBufferRange(GL_UNIFORM_BUFFER, 0, mUniforms, 0, 4 * sizeof(float));
        gl::BindSampler(0, mSampler);
        for (uint32_t s = 0; s < kSprites; ++s)
        {
            const RenderMesh& mesh = renderer.mMeshes[s];
            // Vertex 0 is the (0, 0) corner, so its position is the sprite's place, and 16 repeats
            // the size used in MakeSprites. Sprite 250 gives 10, 16, 16, 16.
            const float place[4] = {mesh.mVertices[0].mPosition[0], mesh.mVertices[0].mPosition[1], 16.0f, 16.0f};
            // One small buffer serves all the sprites. GL keeps command order, so each draw sees
            // the place uploaded just before it, not a later one.
            gl::NamedBufferSubData(mUniforms, 0, sizeof(place), place);
            // Bound for every sprite even if the texture has not changed, so the single-texture
            // case pays for 1,000 binds too.
            gl::BindTextureUnit(0, mesh.mTexture->pTexture->mGlName);
            gl::DrawElementsBaseVertex(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 0);
        }
        gl::Finish();
    }
};

// Argument: sprites per texture (0: one texture for all).
void BM_NaivePerSpriteDraws(benchmark::State& state)
{
    Renderer& renderer = GetRenderer();
    // Constructed after GetRenderer has run, because its constructor takes the device and context
    // that the renderer's start sets up.
    static NaiveSprites naive;
    if (!renderer.mReady || !naive.mReady)
    {
        state.SkipWithError("no renderer");
        return;
    }
    renderer.AssignTextures(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
        naive.DrawFrame(renderer);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
// Takes the same arguments as the batch benchmark so the rows compare directly. Benchmarks run in
// registration order by default, so this one has to stay below the others.
BENCHMARK(BM_NaivePerSpriteDraws)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
