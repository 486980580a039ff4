#pragma once
// DrawManager: the engine's drawing interface, a static class over file-level state. The main
// thread records each frame through it into the write slot of the frame ring (RenderCommands.h):
// commands in recording order and the Drawables they name. The render thread replays the read
// slot (Finish) through the executors (DrawManagerExecute.cpp), which turn the commands into the
// renderer's batches.
//
// Drawables: AllocDrawable and AllocDrawableExt take the next index from per-frame atomic counters
// (the first of a frame is 1), callers copy kDefaultDrawable (or Reset the extension) and fill it,
// and a submission appends the ring's Draw command. EndFrameRecording stores the frame's counts
// (the highest index plus 1) and starts both counters again at 0. An index the slot cannot hold is
// reported and answered by a scratch record that is never drawn.
//
// Batches: Begin (effect, blend and depth state numbers of the renderer, flag, parameters, view
// matrix) ... End. Every command goes to the ring and, for tests, every batch and submission is
// also handed to sRecorder as a DrawRequest. Without a frame ring (before Init, after Exit) the
// commands are not recorded anywhere but sRecorder.
//
// Effects: Load reads each effect's ".shader" file (resource directory 0, "<bare name>.shader",
// its first 1024 bytes) for the "#vertex NAME" and "#fragment NAME" directives and registers the
// effect with NAME.vert and NAME.frag. A missing or short file, a name the file system must not
// be asked for, and a file without both directives are reported; such an effect takes the Default
// effect's shader files. A name longer than kMaxShaderNameLength is reported and cut.
//
// Threads: recording, Init, Load and Exit on the main thread, except that records may be taken
// and filled from any thread; Finish and the executors on the render thread.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/RenderParams.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class AnimationData;
struct Drawable;
struct DrawableExt;
class ForgeTexture;
class HashGuid;
class RenderMesh;
class RenderTarget2D;
class RenderTargetManager;
enum class BlendMode : int32_t;
struct Matrix4;
struct RenderCommandCapacities;
struct RenderCommandDraw;
struct RenderCommandDraw3D;
struct RenderCommandDrawString;
struct TextDrawable;
struct Vector4;
namespace Bink
{
class Movie;
}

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
        Circle,
        Ellipse,
        Arc,
        SetRenderTarget,  // mTexture: the colour target as given (null: the default one)
        Clear,            // mColor; mFlag: bit 0 colour, bit 1 depth
        // Model draws that were recorded, each with mDrawableIndex: the model into the open batch,
        // its shadow pass, its ground shadow, and its image composited from model target mFlag.
        Model,
        ModelShadow,
        ShadowCast,
        ModelSprite,
        // A text run of DrawString: mText, mStart (position), mColor and mScale.
        Text,
    };

    Kind mKind = Kind::Line;
    Vector2 mStart;  // line start; text position; circle and ellipse centre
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
    float mScale = 1.0f;  // text run
    uint8_t mAlignment = 0;
    uint32_t mDrawableIndex = 0;  // Drawable: the submitted record of the write slot
    float mDepth = 0.0f;          // Drawable: the depth it was submitted at (0 without one)
    float mRadius = 0.0f;         // circle, ellipse, arc
    Vector2 mFactor{1.0f, 1.0f};  // ellipse: the x and y factors of the radius
    float mSegments = 0.0f;       // circle, ellipse, arc: the number of line segments
    Vector2 mAngles;              // arc: the start and end angles
};

// The file names one ".shader" file gives an effect: base name plus ".vert" and ".frag".
struct ShaderFileNames
{
    // Each name buffer also holds the extension and the terminator.
    static constexpr uint32_t kNameBufferSize = 64;
    static constexpr uint32_t kExtensionLength = 5;
    char mVertex[kNameBufferSize] = {};
    char mFragment[kNameBufferSize] = {};
};

class DrawManager
{
public:
    // The bytes of a ".shader" file that are read.
    static constexpr uint32_t kShaderFileReadSize = 1024;
    // Longest base name used whole.
    static constexpr uint32_t kMaxShaderNameLength = ShaderFileNames::kNameBufferSize - ShaderFileNames::kExtensionLength - 1;
    // Frames reset the text budget to this many text runs.
    static constexpr int32_t kTextBudgetPerFrame = 500;

    // The primitives (DrawManagerPrimitives.cpp). Each takes Drawables from the write slot, starts
    // them as copies of kDefaultDrawable with the white texture unless a texture is given, and
    // submits them; without a frame ring nothing is recorded but the request to sRecorder. Lines
    // are quads of RenderMeshType Vertical from the start point, as long as the line and
    // `thickness` high, turned about half their thickness by the negative screen angle (AngleTo).
    //
    // A filled rectangle without parallax. This, DrawTexturedQuad and DrawLine return their Draw
    // command (null when nothing was recorded).
    static RenderCommandDraw* DrawRectangle(const RectangleF& rect, Color colour);
    // A texture at `position` (x, y, z, w), uniformly scaled, without parallax.
    static void DrawTextureAt(TextureHandle texture, const Vector4& position, Color colour, float scale,
                              float rotation, Vector2 origin, uint8_t flip, uint8_t meshType, float vertexScalar);
    // A texture over `destination`, without parallax, or with the given parallax.
    static void DrawTexturedQuadNoParallax(TextureHandle texture, const RectangleF& destination, Color colour,
                                           float rotation, Vector2 origin, uint8_t flip, uint8_t meshType,
                                           float vertexScalar);
    static RenderCommandDraw* DrawTexturedQuad(TextureHandle texture, const RectangleF& destination, Color colour,
                                               float rotation, float parallax, Vector2 origin, uint8_t flip,
                                               uint8_t meshType, float vertexScalar);
    // A triangle fan over `points` (copied into a DrawableExt), turned about the first point.
    static void DrawPolygon(TextureHandle texture, const std::vector<Vector2>& points, Color colour, float rotation,
                            float parallax, bool noParallax);
    static RenderCommandDraw* DrawLine(Vector2 start, Vector2 end, float thickness, Color colour, bool noParallax,
                                       float parallax, float verticalOffset);
    // A line of `length` from `start` at the screen angle `angle`, parallax 1.
    static void DrawRotatedLine(Vector2 start, float angle, float length, float thickness, Color colour,
                                bool noParallax);
    // The shaft and two head lines of length max(10, 0.075 x length), a third of the way along.
    static void DrawArrow(Vector2 from, Vector2 to, float thickness, Color colour, bool noParallax);
    // A ring of line quads of thickness 3; a fractional count draws the next whole number of
    // segments, radius 0 draws nothing. One sine and one cosine per call.
    static void DrawCircle(Vector2 centre, float radius, float segments, Color colour, bool noParallax);
    // A ring of `segments` lines of thickness 3 whose points on the circle of `radius` are scaled by
    // the x and y factors about `centre`.
    static void DrawEllipse(Vector2 centre, float radius, float xFactor, float yFactor, float segments, Color colour,
                            bool noParallax);
    // The two radii and `segments` chords over the shorter sweep between the two angles, whichever
    // way it runs.
    static void DrawArc(Vector2 centre, float radius, float startAngle, float endAngle, float segments, Color colour,
                        bool noParallax);

    // Screen quads of a texture in the open batch; a source width or height of -1 is the whole
    // texture. A null texture is reported and records nothing.
    static void Draw2D(ForgeTexture* texture, const Rectangle& destination, Color colour, const Rectangle& source);
    static void Draw2DF(ForgeTexture* texture, const RectangleF& destination, Color colour, const Rectangle& source);
    // One quad of `texture` at (0, 0, width, height) in a batch of its own (blend state 5, depth
    // state 1, identity view) with shader effect `effect` and the parameters. Opening that batch
    // inside another is reported. Without a texture (no renderer loaded) the batch stays empty.
    static void DrawFullscreenTexture(const ForgeTexture* texture, int32_t width, int32_t height, uint32_t effect,
                                      const RenderParams* params = nullptr);
    // The same with batch flag 1, clipped to `scissor`; the scissor in force before is set again
    // afterwards.
    static void DrawFullscreenTextureScissored(const ForgeTexture* texture, int32_t width, int32_t height,
                                               const Rectangle& scissor, uint32_t effect,
                                               const RenderParams* params = nullptr);
    // The same quad as a grid of `tileSize` tiles (the last row and column cut to fit) over a texture
    // of width x height pixels: each tile reads the pixels under it and carries its column and row
    // (at most 255) in its colour's red and green bytes, for an effect whose vertex stage drops
    // the tiles it need not draw. A tile size of 0 draws the one quad; with a scissor the draw is
    // clipped to it as DrawFullscreenTextureScissored is.
    static void DrawFullscreenTiles(const ForgeTexture* texture, int32_t width, int32_t height, int32_t tileSize,
                                    uint32_t effect, const RenderParams* params, const Rectangle* scissor = nullptr);
    // A render target copied whole (Blit2D, or Blit2DInv when `inverted`), clipped to `scissor`.
    static void DrawRenderTarget(RenderTarget2D* target, const Rectangle& scissor, bool inverted);

    // One text run inside a batch. The text budget allows kTextBudgetPerFrame + 1 runs after each
    // frame end and one before the first; past it nothing is recorded or reported. An empty text
    // records nothing but uses its unit. Outside a batch, or with a font without texture, the run
    // is reported and dropped.
    static void DrawString(const TextDrawable& drawable);
    // Text in the debug font ("MonospaceTypewriterBold" at 14), outlined in black; alignment 1
    // puts its right edge at `position`, 2 its centre, otherwise its left edge. `outSize`
    // receives the measured size times the font's scale; (0, 0) while the font is not loaded,
    // when nothing is drawn.
    static void DrawDebugString(Vector2& outSize, std::string text, Vector2 position, Color colour,
                                uint8_t alignment);
    // Composites the image model drawing rendered into model target `targetIndex` (0 to 2; their
    // multisampled twins while the option MSAA is on) as the quad of drawable `drawableIndex`
    // through the Granny3DSprite effect. A missing target, a target index past 2 or an invalid
    // drawable index is reported and draws nothing. `unused` is not read.
    static void DrawModelSprite(uint32_t drawableIndex, int32_t unused, const Rectangle& viewport,
                                uint32_t targetIndex);
    static constexpr uint32_t kModelTargetCount = 3;

    // Models (DrawManagerModels.cpp; main thread). A model draw appends the instance's world-pose
    // matrices (Granny3D::GetBoneCount of them, from `boneMatrices`) to the write slot's bone
    // matrices and a Draw3D command; it adds the model's triangles to the frame's count and reports
    // a frame at or over Granny3D::kMaxTriangleCount, except on a "Hub_Main" map, at a debug zoom
    // other than 1 or with the live editor up (the draw is recorded all the same). A model missing
    // from the registry is reported and records nothing. Recorded inside a batch of "Granny3D"
    // ("Thumbnail3D" for thumbnails).
    static void DrawModel(uint32_t drawableIndex, HashGuid model, const Matrix4* boneMatrices, uint8_t thumbnail);
    // Starts the per-batch values of one uniform of an effect afresh at replay.
    static void ResetResourceData3D(HashGuid effect, HashGuid uniform);
    // The shadow pass of a model (its shadow meshes, into the open "Shadow3D" batch); nothing for a
    // drawable that casts no shadow or a model without meshes (reported). The budget is not touched.
    static void DrawModelShadow(uint32_t drawableIndex, HashGuid model, const Matrix4* boneMatrices);
    // The quad on the ground under the model that samples the shadow target, in a "ShadowCast3D"
    // batch of its own: `width` x `height` with the pivot (pivotX, pivotY). Nothing for a drawable
    // that casts no shadow.
    static void DrawShadowCast(uint32_t drawableIndex, HashGuid model, float width, float height, float pivotX,
                               float pivotY);
    // Renders the model, posed by `animation` (its first frame; null: the bind pose), fitted into
    // `viewport` of the asset-swatch target through a fixed camera, and hands out that target's
    // handle. The first thumbnail of the process clears the whole target. The open batch is closed
    // and opened again afterwards with its effect and blend state; a missing target or model is
    // reported and draws nothing.
    static void DrawModelThumbnail(HashGuid model, const AnimationData* animation, const Rectangle& viewport,
                                   TextureHandle& outTexture);
    // The orthographic shadow projection centred on (centreX, centreY): the module's shared camera
    // at height 1900 looking down, x and y within +-2 x size mapped to clip +-1, depth 200 to 2000.
    static Matrix4 BuildShadowProjection(float centreX, float centreY, float size);
    // The pixel size model drawing gives each model target, filled by the world's draw pass. A size
    // of 0 takes the target's own size.
    static Vector2 sModelTargetSizes[kModelTargetCount];
    // The application's render targets, which model sprites take their model targets from; null
    // without an application.
    static RenderTargetManager* sRenderTargets;

    // Opens a batch. A batch already open is reported ("!IN_BEGIN") and the new one replaces it;
    // an effect of Max or above is reported ("effect != ShaderEffectType::Max") and recorded as Max,
    // which sets no renderer state. Without `viewMatrix` the batch takes the resolution's scale
    // matrix. End closes the open batch; without one it still records its End.
    static void Begin(uint32_t effect, uint8_t blendState, uint8_t depthState, uint8_t flag,
                      const RenderParams* params = nullptr, const Matrix4* viewMatrix = nullptr);
    static void End();
    static bool IsInBegin();
    // The effect and blend state of the batch opened last (Lighting3DFast and 1 after Init).
    static uint32_t GetCurrentEffect();
    static uint8_t GetCurrentBlendState();
    // The view matrix of the batch opened last (the identity before the first), which a pass that
    // closes the batch to draw elsewhere hands to its own batches.
    static Matrix4 GetCurrentViewMatrix();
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
    // A drawable showing `movie`: a disposed or unopened movie records nothing, one still loading
    // is loaded again first, a zero x scale is reported and records nothing. Without a movie it is
    // an ordinary Draw.
    static void SubmitMovieDrawable(uint32_t index, float depth, Bink::Movie* movie);

    // Asks for the shader effects to be loaded again, which the draw manager does at its next frame.
    static void RequestEffectReload() { sEffectReloadRequested = true; }

    // Once per process until Exit; a second call does nothing. Keeps the viewport and scissor,
    // loads (unless Load already ran), allocates the frame ring (`capacities`, the game's by
    // default) and starts the model data.
    static void Init(const Rectangle& viewport, const Rectangle& scissor,
                     const RenderCommandCapacities* capacities = nullptr);
    // Makes the white and blank textures ("whiteTexture", "blankTexture": 4 x 4 texels of format
    // Color, every byte 255 and 0) with whole-texture handles of the same names, hands the blank
    // one to the renderer as its fallback, then reads the ".shader" files and adds the effects.
    static void Load();
    // Logs "Enter" and "Exit" lines; when initialised or loaded it drops the movies waiting for
    // disposal, removes the textures waiting and its own two at once, disposes of the model data,
    // frees the frame ring and unloads and exits the renderer. Init may run again afterwards.
    static void Exit();
    static bool IsInitialized();
    // The parse of one ".shader" file's bytes: true when both directives named a shader. Names
    // longer than kMaxShaderNameLength are reported and cut. Buffers of a missing directive stay
    // empty.
    static bool ParseShaderFile(const char* data, uint32_t size, ShaderFileNames& names);
    // Reads every effect's ".shader" file (resource directory 0) into the names GetShaderFileNames
    // answers. A missing or short file, a name holding "..", "/", "\\" or ":", and a file without
    // both directives are reported; such an effect takes the Default effect's names.
    static void ReadShaderFiles();
    // The file names the last Load registered for an effect (empty before Load).
    static const ShaderFileNames& GetShaderFileNames(uint32_t effect);

    // Recording (main thread).
    // Reports two marks of the same kind in a row ("begin != IS_IN_Z_PASS_MAIN").
    static void MarkZPass(bool begin);
    // Whether a Z pass is marked (between MarkZPass(true) and MarkZPass(false)).
    static bool IsInZPass();
    // Null colour target: the default one. The remembered viewport becomes the target's size when
    // the target sizes itself, the full viewport otherwise; no SetViewport is recorded.
    static void SetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* depthTarget,
                                RenderTarget2D* thirdTarget);
    static void Clear(Color color, bool clearColor, bool clearDepth, bool clearThird);
    static void SetViewport(const Rectangle& viewport);
    static Rectangle GetViewport();
    static void SetScissor(const Rectangle& scissor);
    static Rectangle GetScissor();
    // The colour and depth targets set last (the swap chain's for the default colour target).
    static RenderTarget2D* GetColorTarget();
    static RenderTarget2D* GetDepthTarget();
    static void SetCameraPosition(Vector2 position, float zoom);
    // The light of SetAmbientLight is the world's, stored for the frame by EndFrameRecording.
    static void ResetAmbientLight();
    static void SetAmbientLight();
    // Ends the frame's recording: the text budget starts again, the world's ambient light, the
    // queued disposals and the record counts join the frame.
    static void EndFrameRecording();
    static int32_t GetTextBudget();
    // The movies handed to the frame at the last EndFrameRecording.
    static uint32_t GetMoviesHandedToFrame();
    // Lowers the movie's reference count; at 0 a movie never queued for a draw is disposed of and
    // freed at once, any other waits for the frame being recorded to be replayed. Null does nothing.
    static void DisposeMovie(Bink::Movie* movie);
    // Any thread. Hands a texture over for removal once every frame that may still draw with it has
    // been replayed: the frame being recorded takes it at EndFrameRecording (what its slot cannot
    // take waits for the next frame) and the render thread removes it after replaying that frame;
    // Exit removes what is still waiting. Without a frame ring no frame can draw with it, so it is
    // removed at once. Null does nothing.
    static void DisposeTexture(ForgeTexture* texture);
    // Any thread: the renderer resets its static-mesh cache at its next replay (the load screen
    // asks for it).
    static void RequestRenderMeshCacheReset();

    // A map group's blend mode as the renderer's blend state, the effect it draws with (Max: the
    // batch's own) and the colour its target is cleared to. Other values are reported ("0") and
    // give 1, Max and transparent black.
    static uint8_t GetBlendStateForBlendMode(BlendMode mode);
    static uint32_t GetEffectForBlendMode(BlendMode mode);
    static Color GetClearColorForBlendMode(BlendMode mode);
    // Appends the sixteen names and values, "Undefined" -1 first.
    static void GetBlendModeNames(std::vector<std::string>& names, std::vector<int32_t>& values);

    // Execution (render thread): one recorded frame into the renderer's next image, then the texture
    // handles released in that frame are freed. Without a loaded renderer the frame is dropped.
    static void Finish();

    // The executors of the replayed commands (render thread; DrawManagerExecute.cpp). A Begin with
    // effect Max sets no renderer state but is still remembered.
    static void ExecuteBegin(uint8_t blendState, uint8_t depthState, uint8_t rendererFlag, uint8_t effect,
                             const RenderParams& params, const Matrix4& transform);
    static void ExecuteEnd();
    // One drawable by its draw mode: modes 0, 3 and 7 share a sub-batch with the drawables of the
    // same mode before them, the others begin one each.
    static void ExecuteDraw(RenderMesh* mesh, uint32_t drawableIndex);
    // The depth pre-pass's draw: the mesh joins the batch as `kind`.
    static void ExecuteDrawDepth(RenderMesh* mesh, uint8_t kind);
    static void DrawCurrentMesh(RenderMesh* mesh);
    // Begins a renderer batch with the current camera; an effect of Max is reported ("0") and
    // begins nothing; blend state 10 keeps the renderer's current one.
    static void BeginSubBatch(const Matrix4& viewMatrix, uint8_t effect, uint8_t blendState, uint8_t depthState,
                              uint8_t flag);
    static void EndSubBatch();
    // A screen quad of `texture` (source width or height -1: the whole texture) built into `mesh`.
    static void ExecuteDraw2D(ForgeTexture* texture, const Rectangle& destination, const Rectangle& source,
                              Color colour, const Vector4& vertexExtra, RenderMesh* mesh);
    static void ExecuteDraw2DF(ForgeTexture* texture, const RectangleF& destination, const Rectangle& source,
                               Color colour, const Vector4& vertexExtra, RenderMesh* mesh);
    static void ExecuteDrawString(const RenderCommandDrawString& command);
    // Model executors (DrawManagerExecuteModels.cpp), reading the model registry under the read
    // side of its lock. A model missing from the registry, or whose mesh count differs from the
    // command's (a hot load since recording), is reported and not drawn; a bone palette entry past
    // the read slot's bone matrices ends that mesh's draw.
    static void ExecuteDrawModel(const RenderCommandDraw3D& command, uint32_t drawableIndex, uint32_t boneOffset,
                                 HashGuid modelId);
    static void ExecuteDrawModelThumbnail(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                          uint32_t boneOffset, HashGuid modelId);
    static void ExecuteDrawModelShadow(const RenderCommandDraw3D& command, uint32_t drawableIndex,
                                       uint32_t boneOffset, HashGuid modelId);
    // The shadow-cast quad of the model `drawableIndex`, placed by the Drawable `castIndex`.
    static void ExecuteShadowCast(RenderMesh* mesh, uint32_t drawableIndex, uint32_t castIndex);
    // The object-to-world matrix of an ordinary model draw at the replayed frame's camera zoom, and
    // the factor k of size-based placement (ceil(max(zoom, 0) x resolution scale x 10) / 10).
    static Matrix4 BuildModelMatrix(const Drawable& drawable, float zoom);
    static float GetModelSizeFactor(float zoom);
    // The shadow pass's model matrix: a half turn more about X than the model, scaled down by the
    // height fade clamp(1 - z / 400, 0, 1).
    static Matrix4 BuildShadowModelMatrix(const Drawable& drawable);
    static float GetShadowFade(float height);
    // Load actions of the bound targets, performed by the next batch that writes them: the colour
    // target cleared or loaded, the depth target cleared to `depth` or loaded, the third by its flag.
    static void ExecuteClear(bool clearColor, bool clearDepth, Color colour, float depth, float stencil,
                             bool clearThird);
    // The viewport becomes the colour target's size, or the full viewport for a target without one.
    static void ExecuteSetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* thirdTarget,
                                       RenderTarget2D* depthTarget);
    static void ExecuteSetViewport(const Rectangle& viewport);
    static void ExecuteSetScissor(const Rectangle& scissor);
    static void ExecuteResetAmbientLight();
    static void ExecuteSetAmbientLight(float red, float green, float blue);
    // The render-side state as at start-up: no batch, no text cache, the half-resolution option
    // to be read again (Exit, after the render thread ended).
    static void ResetRenderSide();
    // The render-side batch kind goes back to 0 (the replay, before its walk).
    static void ClearRenderBatchKind();
    static Rectangle GetFullViewport();

    static std::function<void(const DrawRequest&)> sRecorder;
    // Hands the request to sRecorder when one is set.
    static void Record(const DrawRequest& request);
    // The shader effect of every GUI batch; the application sets it at start-up.
    static uint32_t sGuiEffect;
    // The effect the world's draw pass opens its group batches with.
    static uint32_t sWorldEffect;
    // Set by RequestEffectReload; cleared once the effects have been loaded again.
    static bool sEffectReloadRequested;
};

}  // namespace vel
