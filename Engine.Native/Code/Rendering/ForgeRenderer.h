#pragma once
// ForgeRenderer: the engine's renderer over the GPU layer (Platform/Gpu), a set of static
// functions over module state.
//
// Lifetime (main thread): InitForgeRenederer creates the device, the graphics queue, the fences,
// semaphores, command pools and buffers of the three frame slots, the locks and the texture pools;
// Load creates the swap chain and the screen-sized targets (the swap-chain target, the BLIT
// target, the screenshot buffer); Unload releases them (Resize is Unload and Load keeping the swap
// chain); Exit releases everything and refuses to run twice or while loaded. The device draws
// with the window's GL driver: an adapter named by the option GraphicsAdapter that is not that
// driver's fails creation, which then reverts the option to "AUTO".
//
// Threads and contexts: every thread works in a GL context of its own. The render thread takes
// the device's render context at its first frame begin and keeps it until ReleaseFrameContext;
// the main thread and loading threads make and fill objects in their own contexts. The render lock
// serialises the GPU-facing steps (frame begin, frame end, the screenshot read-back, Unload); it
// is not held from frame begin to frame end.
//
// A frame (render thread): CmdRecord_BeginFrame acquires the next swap-chain image only after a
// frame that presented, waits for its slot's fence, frees the GPU textures released while the
// slot was last current, creates the pending textures and runs the pending buffer updates; the
// frame's commands follow; CmdRecord_EndFrame submits them and presents only when something drew
// into the swap-chain image. A frame that draws nothing there neither presents nor acquires.
//
// Textures (any thread): a created texture object is returned at once; its GPU texture is made at
// the next frame begin, or on the calling thread when asked for immediately. Pixel data handed to
// a create call comes from the tagged allocator (VEL_ALLOC) and belongs to the renderer from the
// call on, also when the texture is refused. Removal with deferral hands the GPU texture to the
// current frame slot, which frees it at its next frame begin, after the GPU has finished with it;
// removing a texture whose creation is still pending cancels the creation. Render targets are
// created and removed at once on the calling thread. Creation gives null while the renderer is
// not loaded.
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderTargetType.h"
#include "Code/Rendering/SurfaceFormat.h"

#include <cstdint>
#include <string>
#include <vector>

struct ImDrawData;
struct SDL_Window;

namespace vel
{

template <typename T>
class Span;
class GpuDevice;
class HashGuid;
class RenderMesh;
struct GpuPipeline;
struct Matrix4;
struct ShaderResourceElement;
struct Vector2;
class GpuSwapChain;
struct DeferredResource;
struct GpuBuffer;
struct GpuCmd;
struct ModelVertexSource;
enum class ShaderEffectType : uint8_t;

class ForgeRenderer
{
public:
    // Adapter names are copied into slots of this many characters, terminator included.
    static constexpr uint32_t kAdapterNameLength = 64;

    // The texture bound in place of a released one; the draw manager sets it to its blank texture.
    static Texture2D* BLANK_TEXTURE_PTR;

    // Lifetime (main thread).
    static bool InitForgeRenederer(const char* appName, SDL_Window* window);
    // Shows why the device could not be created; a named adapter reverts GraphicsAdapter to
    // "AUTO" (saving the option is the caller's).
    static void OnRendererCreationFailed(bool rendererMissing);
    // The swap chain takes swapWidth x swapHeight (0: width or height); the targets the render
    // size. A loaded renderer is unloaded first, with the same keepSwapChain. False when there is
    // no device or no swap chain.
    static bool Load(uint32_t width, uint32_t height, bool vsync, SDL_Window* window, uint32_t swapWidth,
                     uint32_t swapHeight, bool keepSwapChain);
    static void Resize(uint32_t width, uint32_t height, bool vsync, SDL_Window* window, uint32_t swapWidth,
                       uint32_t swapHeight);
    static void Unload(bool keepSwapChain);
    static void Exit();
    static bool IsLoaded();
    // The two steps of adding the shader effects (main thread, before the first frame): each of
    // the 49 effects from its vertex and fragment shader files in the shader folder, then their
    // root signatures and descriptor sets.
    static void AddShader(const char* shader, const char* vertexFile, const char* fragmentFile,
                          const char* entryPointName);
    static void FinishAddingShaders();
    // "ShaderEffectType::Name", or "UNKNOWN_EFFECT" for 49 and above.
    static const char* GetShaderEffectName(uint8_t effect);
    // The pipeline of an effect for a batch's blend and depth states, made on first use (render
    // thread): without a depth target every depth state takes None's entry, with one None takes
    // DepthRead's; a multisampled target takes the 4-sample pipelines of Granny3D and Shadow3D.
    // Null for an effect without a shader or states out of range.
    static GpuPipeline* GetBatchPipeline(uint8_t effect, uint8_t blendState, uint8_t depthState, bool depthTargetBound,
                                         bool multisampledTarget);

    // The current batch (render thread).
    static void SetShaderEffect(uint8_t effect);
    static uint8_t GetShaderEffect();
    static void SetTransform(const Matrix4& transform);
    static void SetBlendState(uint8_t state);
    static uint8_t GetBlendState();
    static void SetDepthState(uint8_t state);
    static void SetLast2DEffect(uint8_t effect);
    static uint8_t GetLast2DEffect();
    static void SetCameraPosition(float x, float y, float unused);
    static void SetCameraZoom(float zoom);
    // From camera position, zoom, viewport and transform.
    static void UpdateCameraMatrices();
    static void SetAmbientLight(float red, float green, float blue);
    static void SetScissorEnabled(int32_t enabled);
    static void SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
    static void SetScissorRect(int32_t x, int32_t y, int32_t width, int32_t height);
    static void SetRenderTargets(RenderTarget2D* colorTarget, RenderTarget2D* secondColorTarget,
                                 RenderTarget2D* depthTarget);
    // Pending clears of the bound targets (flags equal to 1 clear); nothing without a colour target.
    static void SetClearActions(int32_t clearColor, int32_t clearDepth, bool clearSecond, float red, float green,
                                float blue, float alpha, float depth, float stencil);
    // The view-projection of the isometric camera at `position` with `scale` (any thread).
    static Matrix4 GetIsometricViewProjection(Vector2 position, float scale, Vector2 viewportSize);

    // Appends a mesh to the current batch. A mesh of another kind than the batch's closes the batch
    // first (when it holds meshes) and switches to the last 2D effect.
    static void AddToBatch(RenderMesh* mesh, bool kind);
    // Closes the current batch into the frame's command buffer: see ForgeRendererBatchEnd.cpp. The
    // batch is emptied (meshes, kind, scissor); effect, states, targets and camera stay.
    static void CmdRecord_End();

    // Values of the current effect's variables by name (render thread): per effect, or queued per
    // batch until ResetResourceData. Every variable of the name, in every uniform buffer, gets it.
    static void CmdRecord_SetResourceDataFloat(HashGuid name, float value);
    static void CmdRecord_SetResourceDataFloat2(HashGuid name, float x, float y);
    static void CmdRecord_SetResourceDataFloat3(HashGuid name, float x, float y, float z);
    static void CmdRecord_SetResourceDataFloat4(HashGuid name, float x, float y, float z, float w);
    // Value k goes to the first float of 16-byte slot k.
    static void CmdRecord_SetResourceDataFloatArray(HashGuid name, const float* values, uint32_t count);
    static void CmdRecord_SetResourceDataFloat2Array(HashGuid name, Span<const Vector2> values);
    static void CmdRecord_SetResourceDataFloatPerBatch(HashGuid name, float value);
    static void CmdRecord_SetResourceDataFloat4PerBatch(HashGuid name, float x, float y, float z, float w);
    // Matrices are always per-batch values.
    static void CmdRecord_SetResourceDataMatrix(HashGuid name, const Matrix4& matrix);
    static void CmdRecord_SetResourceDataMatrixPerBatch(HashGuid name, const Matrix4& matrix);
    static void CmdRecord_SetResourceDataMatrixArray(HashGuid name, Span<const Matrix4> matrices);
    static void CmdRecord_SetResourceDataMatrixArrayPerBatch(HashGuid name, Span<const Matrix4> matrices);
    // Sees every value handed to the setters above (render thread), whether or not the current
    // effect has a variable of the name: a matrix array as its matrices' floats in order. Tests set
    // it to observe the executors; null by default.
    using ResourceDataRecorder = void (*)(HashGuid name, const float* values, uint32_t floatCount);
    static ResourceDataRecorder sResourceDataRecorder;
    // Empties the per-batch queues of `variableName` in the named effect (not the current one).
    static void ResetResourceData(HashGuid effectName, HashGuid variableName);
    // Binds the texture to the current effect's first resource whose name starts with `name` (up to
    // a "Sampler" in it); that resource, or null after a report. The texture's name is not used.
    static ShaderResourceElement* SetResourceTexture(HashGuid name, const char* textureName, ForgeTexture* texture);
    static ShaderResourceElement* SetResourceTexture3D(HashGuid name, const char* textureName, Texture3D* texture);

    // Frame (render thread). Begin is false, and no frame is begun, while the renderer is not
    // loaded.
    static bool CmdRecord_BeginFrame();
    static void CmdRecord_EndFrame();
    // Sends the calling thread's uploads to the GPU.
    static void FlushGPUResources();
    // The render thread's last step: it gives up the render context.
    static void ReleaseFrameContext();

    // The Dear ImGui pass (render thread, inside a frame): draws the copied draw data of the main
    // viewport (viewportCount 1) over the frame's swap-chain image, which keeps what the scene drew
    // there, and makes the frame present. Nothing without draw data. The pass's device objects are
    // made at its first use after a Load and go at Unload, the font texture with them; the font
    // texture is the current context's font atlas, uploaded when first drawn or changed.
    static void RenderImGui(ImDrawData* drawData, uint32_t viewportCount);
    // Main thread: marks the current Dear ImGui context as drawn by this renderer (its renderer
    // name, and vertex offsets honoured, so large windows keep 16-bit indices). Nothing without a
    // context. Initialisation calls it; a context made later calls it itself.
    static void InitImGuiBackend();
    // Any thread: the Dear ImGui texture id that draws `texture` (ImGui::Image, draw-list images):
    // the texture object itself, which the pass turns into its GPU texture when it draws the frame,
    // so a texture whose creation waits for a frame begin can be named at once. A command whose
    // texture has no GPU texture by then, or was removed meanwhile, is left out. Null (which ImGui
    // takes for its font) for null, a removed texture and volume textures.
    static void* GetImGuiTextureId(ForgeTexture* texture);

    // Diagnostics. GPU crash breadcrumbs are on when the renderer is initialised with the option
    // DebugApiValidation and its marker device and buffer can be made: batch closes and the ImGui
    // pass then record markers into a ring of kBreadcrumbCount slots of memory the CPU reads at any
    // time. RecordBreadcrumb records the GPU's write of `value` into the next slot (render thread).
    static constexpr uint32_t kBreadcrumbCount = 1000;
    static void RecordBreadcrumb(GpuCmd* cmd, uint32_t value);
    // Logs a ring of kBreadcrumbCount markers, from the oldest (slot `count` mod the ring) on.
    static void DumpBreadcrumbs(uint32_t count, const uint32_t* data);
    // A frame faulted: marks the GPU failure (no screenshot is read back after it), logs the debug
    // layer's messages and the breadcrumbs, reports "Rendering Validation Error: %s" and returns 0
    // (the fault goes on to the crash handling). The render thread runs it when it meets a lost
    // device.
    static int32_t DumpValidationErrors();
    // Logs the effects batched in each of the last three frames, starting with the current one's.
    static void DumpFrameShaders();
    // A buffer update run at the next frame begin: `size` bytes of `source` into `buffer` at
    // `offset`. With `ownsSource` the renderer frees the source (tagged allocator) afterwards.
    static void QueueBufferUpdate(GpuBuffer* buffer, uint64_t offset, uint64_t size, void* source, bool ownsSource);
    // Model geometry (the model loader's thread; one placement at a time). PrepareVertexData
    // converts a model mesh's vertex lists into a new block (tagged allocator) in the vertex layout
    // of `effect`, a model effect; null after a report when the lists are shorter than the vertex
    // count. RequestBufferUpdate places the mesh in the static buffers: its vertices at the end of
    // the effect's model vertex buffer, its indices at the end of the index buffer all model
    // effects share, and queues both copies for the next frame begin; both blocks belong to the
    // renderer from the call on. A mesh that does not fit, or an effect without model geometry, is
    // reported and refused: false, nothing queued, nothing placed.
    static void PrepareVertexData(const ModelVertexSource& source, uint8_t*& outVertices, ShaderEffectType effect);
    static bool RequestBufferUpdate(uint8_t* vertices, uint32_t vertexCount, uint16_t* indices, uint32_t indexCount,
                                    ShaderEffectType effect, int32_t& outFirstVertex, int32_t& outFirstIndex);
    // Main thread, once per frame of the main loop.
    static void AdvanceUploadTokenSlot();
    static uint32_t GetUploadTokenSlot();
    // The frame slot: the swap-chain image acquired last.
    static uint32_t GetFrameIndex();
    static uint64_t GetPresentCount();

    // Textures and render targets. `cpuBuffer` is the address of pixel memory a movie plane keeps
    // for later uploads, 0 otherwise.
    static Texture2D* CreateTexture2D(int32_t width, int32_t height, SurfaceFormat format, uint8_t* data,
                                      uint32_t size, const char* name, uint64_t cpuBuffer, uint32_t mipLevels,
                                      bool immediate);
    // Always deferred.
    static Texture3D* CreateTexture3D(int32_t width, int32_t height, int32_t depth, SurfaceFormat format,
                                      uint8_t* data, uint32_t size, const char* name);
    // `resolveTarget` is required when sampleCount is 2 or more.
    static RenderTarget2D* CreateRenderTarget(int32_t width, int32_t height, RenderTargetType type,
                                              uint32_t sampleCount, RenderTarget2D* resolveTarget);
    // Creates the GPU texture of one record and uploads its pixels, on the calling thread.
    static bool AddDeferredResource(DeferredResource* resource, bool useFrameToken);
    // Uploads `mipLevels` levels of pixels (each level's rows packed) into the texture's GPU
    // texture. Data shorter than the texture needs is reported and copied as far as it goes.
    static void UpdateTextureResource(ForgeTexture* texture, uint32_t mipLevels, const uint8_t* data, uint32_t size,
                                      bool useFrameToken);
    // 2D and 3D textures only; null, a texture not in use and any call after Exit are ignored.
    static void RemoveTexture(ForgeTexture* texture, bool immediate);
    // Not the swap-chain target; only while loaded.
    static void RemoveRenderTarget(RenderTarget2D* target);
    static GpuImageFormat SurfaceFormatToImageFormat(SurfaceFormat format);
    static GpuImageFormat GetRenderTargetFormat(RenderTargetType type);
    static const char* GetRenderTargetTypeName(RenderTargetType type);
    static uint32_t GetFormatByteSize(GpuImageFormat format);
    static uint32_t GetRenderTargetFlags(RenderTargetType type);
    // A render target about to be sampled moves to the shader-resource state.
    static void TransitionToShaderResource(GpuCmd* cmd, ForgeTexture* texture);

    // Queries (main thread unless noted).
    static GpuDevice* GetRenderer();
    static GpuSwapChain* GetSwapChain();
    // The default target of a frame (its image is the swap chain's current one), and the target the
    // scene lands in while UseSwapchainBlit is on; null while not loaded.
    static RenderTarget2D* GetSwapChainTarget();
    static RenderTarget2D* GetBlitTarget();
    // The size the swap chain was given by the last Load.
    static void GetBackBufferSize(uint32_t& width, uint32_t& height);
    // "%s (vendor id: %s   model id: %s   rev: %s)" of the adapter, or "uninitialized".
    static std::string GetAdapterDescription();
    static uint32_t GetAdapterCount();
    // Copies each adapter's name into the next slot; null copies nothing.
    static void GetAdapterNames(char names[][kAdapterNameLength]);
    // Bytes of video memory of the active adapter. Without a device, the figure the system's
    // OpenGL driver gives for the software rasteriser this machine draws with when it has no GPU
    // (Mesa's llvmpipe), which may use all of the system's memory.
    static uint64_t GetDedicatedVideoMemory();
    // Bytes of system memory the adapter may share: the system's physical memory. Also logged as
    // "Shared system graphics memory %llu MB".
    static uint64_t GetSharedSystemMemory();
    // Flips the requested vertical sync, which the swap chain takes at the next frame begin.
    static bool ToggleVSync();
    static bool GetVSync();
    // Bytes held by the 2D and 3D textures, the render targets and the uniform buffers; for display.
    static uint64_t GetTextureMemoryUsed();
    static uint64_t GetRenderTargetMemoryUsed();
    static uint64_t GetUniformBufferMemoryUsed();

    // Screenshots (render thread, after a frame). None after a GPU failure.
    static bool CanCaptureScreenshot();
    // The current swap-chain image as rows of red, green, blue and alpha 255, top row first. After
    // a GPU failure (reported) or without a loaded renderer, `pixels` stays empty and the size 0 x 0.
    static void ReadBackScreenshot(std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height);
};

}  // namespace vel
