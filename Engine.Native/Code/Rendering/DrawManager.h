#pragma once
// DrawManager: the engine's drawing interface, a static class. The main thread records each
// frame's drawing through it into the frame ring (RenderCommands.h); the render thread executes
// the recorded frame (Finish).
//
// Load makes the white and blank textures (the blank one is the renderer's BLANK_TEXTURE_PTR) and
// adds the 49 shader effects from a table of shader file names (the ".shader" description files
// come with scene drawing). The record side puts the frame's depth pre-pass marks, render targets
// (the swap-chain target for none), viewports, clears and full-screen textures (a batch of one
// screen quad) into the frame ring; Finish replays the frame through the executors into the
// renderer's batches, which reach the swap chain and present. Every drawing request and every
// batch opened by Begin (with its effect, blend and depth states, flag and parameter block; End)
// is handed to sRecorder as a DrawRequest as well. A full-screen texture reaches sRecorder as its
// Begin, the texture and its End, and the ring as one Begin, one Draw2D and one End.
//
// Scene drawing (lines, rectangles, text, the camera, the draw modes with effects of their own,
// models and shadows) comes later; until then those requests and executors are stand-ins
// (DrawManagerLeastForm.cpp).
//
// Drawables are real records of the frame ring's write slot: AllocDrawable and AllocDrawableExt take
// the next index from per-frame atomic counters (the first of a frame is 1), callers copy
// kDefaultDrawable (or Reset the extension) and fill it, and a submission appends the ring's Draw
// command and hands sRecorder a Drawable request with the index and depth. EndFrameRecording
// stores the frame's counts in the slot and starts both counters again at 0. An index the slot
// cannot hold is reported and answered by a scratch record that is never submitted.
//
// Recording and Init/Exit: main thread, except that records may be taken and filled from any
// thread. Finish and the executors: render thread.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vel
{

struct Drawable;
struct DrawableExt;
class ForgeTexture;
class HashGuid;
class RenderMesh;
class RenderTarget2D;
struct Matrix4;
struct RenderCommandDraw3D;
struct RenderCommandDrawString;
struct Vector4;

struct DrawRequest
{
    enum class Kind : uint8_t
    {
        Line,
        Rectangle,
        DebugString,
        FullscreenTexture,
        Begin,
        End,
        Drawable,
    };

    Kind mKind = Kind::Line;
    Vector2 mStart;  // line start; text position
    Vector2 mEnd;    // line end
    RectangleF mRectangle;  // rectangle; full-screen texture: (0, 0, width, height)
    const ForgeTexture* mTexture = nullptr;
    uint32_t mEffect = 0;  // full-screen texture, Begin
    uint8_t mBlendState = 0;  // Begin
    uint8_t mDepthState = 0;
    uint8_t mFlag = 0;
    RenderParams mParams;  // Begin: a copy of the batch's parameters (empty when none was given)
    float mThickness = 0.0f;
    Color mColor;
    bool mNoParallax = false;
    float mParallax = 1.0f;
    float mVerticalOffset = 0.0f;
    std::string mText;
    uint8_t mAlignment = 0;
    uint32_t mDrawableIndex = 0;  // Drawable: the submitted record of the write slot
    float mDepth = 0.0f;          // Drawable: the depth it was submitted at (0 without one)
};

class DrawManager
{
public:
    // A line as a quad of the white texture, `thickness` wide.
    static void DrawLine(Vector2 start, Vector2 end, float thickness, Color colour, bool noParallax, float parallax,
                         float verticalOffset);
    // A filled rectangle of the white texture, without parallax.
    static void DrawRectangle(const RectangleF& rect, Color colour);
    // Text in the debug font; alignment 1 right, 2 centred, otherwise left. `outSize` receives the
    // text's measured size ((0, 0) while no font is loaded).
    static void DrawDebugString(Vector2& outSize, std::string text, Vector2 position, Color colour,
                                uint8_t alignment);

    // One quad of `texture` at `width` x `height` in a batch of its own (blend state 5, depth state
    // 1) with shader effect `effect`. Opening that batch inside another is reported.
    static void DrawFullscreenTexture(const ForgeTexture* texture, int32_t width, int32_t height, uint32_t effect);

    // Opens a batch drawn with shader effect `effect`; a batch already open is reported ("!IN_BEGIN")
    // and the new one replaces it. End closes the open batch; without one it does nothing.
    static void Begin(uint32_t effect, uint8_t blendState, uint8_t depthState, uint8_t flag,
                      const RenderParams* params = nullptr);
    static void End();
    static bool IsInBegin();
    // The effect of the batch opened last.
    static uint32_t GetCurrentEffect();
    // The 4 x 4 white texture the plain quads draw with; null while the renderer is not loaded.
    static const ForgeTexture* GetWhiteTexture();
    // Whole-texture handles of the white and blank textures; invalid while they do not exist.
    static TextureHandle GetWhiteTextureHandle();
    static TextureHandle GetBlankTextureHandle();

    // The record every new Drawable starts as a copy of.
    static const Drawable kDefaultDrawable;
    // The next Drawable (DrawableExt) of the frame being recorded and its index; any thread. The
    // record is not reset.
    static Drawable* AllocDrawable(uint32_t& index);
    static DrawableExt* AllocDrawableExt(uint32_t& index);
    static Drawable* GetDrawable(uint32_t index);
    static DrawableExt* GetDrawableExt(uint32_t index);
    // Not 0 and below the slot's capacity.
    static bool IsValidDrawableIndex(uint32_t index);
    static bool IsValidDrawableExtIndex(uint32_t index);
    // Appends the Draw command of the drawable (the depth form sets its mDepth first). Index 0 is
    // reported ("Draw index is 0") and an index past the slot is reported by the ring; neither
    // records anything.
    static void SubmitDrawable(uint32_t index);
    static void SubmitDrawableWithDepth(uint32_t index, float depth);

    // Asks for the shader effects to be loaded again, which the draw manager does at its next frame.
    static void RequestEffectReload() { sEffectReloadRequested = true; }

    // Once per process: keeps the full viewport and the second rectangle, allocates the frame ring's
    // slots and loads; later calls do nothing.
    static void Init(const Rectangle& fullViewport, const Rectangle& secondViewport, int32_t unused);
    // Makes the white and blank textures ("whiteTexture", "blankTexture": 4 x 4 texels of format
    // Color, every byte 255 and 0) with whole-texture handles of the same names, and hands the blank
    // one to the renderer as its fallback; then
    // adds the shader effects in effect order and finishes them, logging "Finished adding shader
    // files" and "Finished adding shader resources".
    static void Load();
    // Releases the two textures' handles and removes the textures at once, unloads and exits the
    // renderer when there is one, then frees the frame ring (after the render thread has ended).
    static void Exit();
    static bool IsInitialized();

    // Recording (main thread).
    static void MarkZPass(bool begin);
    // Null colour target: the default target. The viewport becomes the target's size.
    static void SetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* depthTarget, uint32_t flags);
    static void Clear(Color color, bool clearColor, bool clearDepth, bool clearStencil);
    static void SetViewport(const Rectangle& viewport);
    static Rectangle GetViewport();
    static void SetCameraPosition(Vector2 position, float zoom);
    // Ends the frame's recording: per-frame budgets start again and queued disposals join the frame.
    static void EndFrameRecording();
    // Any thread. Hands a texture over for removal once every frame that may still draw with it has
    // been replayed: the frame being recorded takes it at EndFrameRecording (what its slot cannot
    // take waits for the next frame) and the render thread removes it after replaying that frame;
    // Exit removes what is still waiting. Without a frame ring no frame can draw with it, so it is
    // removed at once. Null does nothing.
    static void DisposeTexture(ForgeTexture* texture);
    // Any thread: the renderer resets its static-mesh cache at its next replay (the load screen
    // asks for it).
    static void RequestRenderMeshCacheReset();

    // Execution (render thread): one recorded frame into the renderer's next image, then the texture
    // handles released in that frame are freed. Without a loaded renderer the frame is dropped.
    static void Finish();

    // The executors of the replayed commands (render thread; DrawManagerExecute.cpp). A Begin with
    // effect Max sets no renderer state but is still remembered. Draw, DrawCurrentMesh and the
    // screen-quad forms append to the open batch.
    static void ExecuteBegin(uint8_t blendState, uint8_t depthState, uint8_t rendererFlag, uint8_t effect,
                             const RenderParams& params, const Matrix4& transform);
    static void ExecuteEnd();
    static void ExecuteDraw(RenderMesh* mesh, uint32_t drawableIndex);
    // The depth pre-pass's draw: the mesh joins the batch as `kind`.
    static void ExecuteDrawDepth(RenderMesh* mesh, uint8_t kind);
    static void DrawCurrentMesh(RenderMesh* mesh);
    // A screen quad of `texture` (source width or height -1: the whole texture) built into `mesh`.
    static void ExecuteDraw2D(ForgeTexture* texture, const Rectangle& destination, const Rectangle& source,
                              Color colour, const Vector4& vertexExtra, RenderMesh* mesh);
    static void ExecuteDraw2DF(ForgeTexture* texture, const RectangleF& destination, const Rectangle& source,
                               Color colour, const Vector4& vertexExtra, RenderMesh* mesh);
    static void ExecuteDrawString(const RenderCommandDrawString& command);
    static void ExecuteDrawModel(const RenderCommandDraw3D& command, uint32_t drawableIndex, uint32_t boneOffset,
                                 HashGuid modelId);
    static void ExecuteDrawModelPlain(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                      uint32_t boneOffset, HashGuid modelId);
    static void ExecuteDrawModelShadowMap(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                          uint32_t boneOffset, HashGuid modelId);
    static void ExecuteDrawGroundShadow(RenderMesh* mesh, uint32_t drawableIndex, uint32_t value);
    // Pending clears of the bound targets, performed by the next batch that writes them.
    static void ExecuteClear(bool clearColor, bool clearDepth, Color colour, float depth, float stencil,
                             bool clearSecond);
    // The viewport becomes the colour target's size, or the full viewport for a target without one.
    static void ExecuteSetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* secondTarget,
                                       RenderTarget2D* depthTarget);
    static void ExecuteSetViewport(const Rectangle& viewport);
    static void ExecuteSetScissor(const Rectangle& scissor);
    static void ExecuteResetAmbientLight();
    static void ExecuteSetAmbientLight(float red, float green, float blue);
    // The render-side batch kind goes back to 0 (the replay, before its walk).
    static void ClearRenderBatchKind();
    static Rectangle GetFullViewport();
    // Sees the calls of the executors' stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sExecuteRecorder;

    static std::function<void(const DrawRequest&)> sRecorder;
    // Hands the request to sRecorder when one is set.
    static void Record(const DrawRequest& request);
    // The shader effect of every GUI batch; the application sets it at start-up.
    static uint32_t sGuiEffect;
    // The effect the world's draw pass opens its group batches with.
    static uint32_t sWorldEffect;
    // Model triangles submitted in the frame being recorded; the application resets it per frame.
    static uint32_t sActiveModelTriangles;
    // Set by RequestEffectReload; cleared once the effects have been loaded again.
    static bool sEffectReloadRequested;
};

}  // namespace vel
