#pragma once
// The hand-over of recorded frames between the main thread, which records a frame, and the render
// thread, which replays it. Three frame slots; two signed 64-bit counters, WRITE (frames recorded)
// and READ (frames replayed), only ever grow. The write slot is WRITE mod 3, the read slot READ
// mod 3; the main thread records only while WRITE - READ < 3, so it never writes the slot that
// the render thread reads.
//
// Both counters are compared as signed values: when the render thread ends it adds one more READ
// (FinishRead with duringExit), so READ may pass WRITE by one, and every predicate must then say
// "free" rather than wrap. Both sides wait and signal under the one frame lock that their
// predicates are tested under, so a signal can never fall between a waiter's test and its sleep.
//
// A slot holds one recorded frame: a fixed-capacity list per command kind (RenderCommandRecords.h),
// the order list naming (kind, index) of every command in recording order, parameter blocks, the
// frame's Drawables and DrawableExts, bone matrices, ambient light and the movies, textures and
// values whose disposal waits until the frame has been drawn. Everything is allocated by Initialize
// (capacities default to the game's; tests pass small ones) and recording never allocates. A full
// list, or a full order list, reports "CmdList<%s> ran out of Cmds (max %d)!" and drops the command
// together with its order entry. A full disposal list takes what fits, reports, and leaves the rest
// in the caller's list for the next frame.
//
// Run replays the read slot (the depth pre-pass, the depth copy, then every command through the
// draw manager's executors) and then empties the whole slot, also when it ends early: list counts to 0, the used Drawables back to the default record, the used
// DrawableExts reset, and the disposal lists moved to the final lists, which the render loop
// empties after the frame (FinallyDisposeBinks, DisposeTextures).
//
// Threads: the main thread calls CreateSyncObjects, Initialize, the Add operations, CanWrite,
// WaitCanWrite, WaitUntilCanWrite, WaitUntilDrained, FinishWrite and HasNoPendingFrames; the render
// thread calls WaitCanRead, Run, the read accessors, FinishRead, FinallyDisposeBinks and
// DisposeTextures. Drawables of the write slot may be filled from any thread (their indices come
// from atomic counters); the lists have no lock. Exit runs after the render thread ended.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Rendering/RenderCommandKind.h"

#include <cstdint>
#include <vector>

struct ImDrawData;

namespace vel
{

class ForgeTexture;
class HashGuid;
class RenderParams;
class RenderMesh;
class RenderTarget2D;
template <typename T>
class Span;
struct Drawable;
struct DrawableExt;
struct Matrix4;
struct Rectangle;
struct RectangleF;
struct RenderCommandBegin;
struct RenderCommandClear;
struct RenderCommandDraw;
struct RenderCommandDrawMovie;
struct RenderCommandDrawString;
struct RenderCommandMarkZPass;
struct RenderCommandSetCameraPosition;
struct RenderCommandSetRenderTarget;
struct RenderCommandSetScissor;
struct RenderCommandSetViewport;
struct RenderCommandDrawImGui;
struct TextDrawable;
namespace Bink
{
class Movie;
}

// Records per frame slot. The defaults are the game's.
struct RenderCommandCapacities
{
    // Per command kind, indexed by RenderCommandKind.
    // Draw2D holds the bloom's tiles too: four grids of 32 x 32 tiles over the picture a frame and
    // one of 64 x 64 fill blocks.
    uint32_t mCommands[kRenderCommandListKinds] = {8192, 2048, 2048, 131072, 16384, 2048, 2048, 16384, 1536,
                                                   16384, 1536, 512, 1536, 1536, 1536, 1024, 2048};
    uint32_t mOrder = 262144;
    uint32_t mRenderParams = 1536;
    uint32_t mDrawables = 524288;
    uint32_t mDrawableExts = 32768;
    uint32_t mBoneMatrices = 2400;  // reserved; the list grows past it
    uint32_t mMovieDisposals = 256;
    uint32_t mValueDisposals = 256;
    uint32_t mTextureDisposals = 8192;
    uint32_t mFinalMovies = 32;
    uint32_t mFinalValues = 100;
    uint32_t mFinalTextures = 8192;
    // Render mesh records: the per-frame pool (RENDER_MESHES), the static-mesh cache and the list
    // of Draw commands whose meshes a frame builds.
    uint32_t mRenderMeshes = 524288;
    uint32_t mStaticMeshes = 32768;
    uint32_t mMeshBuildList = 131072;
    // The Dear ImGui copy's buffers, reserved per slot so that ordinary frames copy without
    // allocating: draw commands, 16-bit indices, vertices.
    uint32_t mImGuiCommands = 4096;
    uint32_t mImGuiIndices = 65536;
    uint32_t mImGuiVertices = 65536;
};

class RenderCommands
{
public:
    static constexpr uint32_t kFrameSlots = 3;

    // While true the replay runs the depth pre-pass ("skipzpass" turns it off).
    static bool sDoZPass;

    // Creates the two events and the frame lock, starts both counters at 0 and empties every slot.
    // Main thread, before the render thread starts.
    static void CreateSyncObjects();
    // Allocates the three slots (from the draw manager's start-up).
    static void Initialize(const RenderCommandCapacities& capacities = RenderCommandCapacities());
    // Frees the slots and releases the sync objects; nothing may be recorded or waited for after.
    static void Exit();

    static bool CanWrite();
    static bool CanRead();
    static bool HasNoPendingFrames();

    // Sleeps until a slot is free, without a time-out.
    static void WaitUntilCanWrite();
    // Sleeps once, for at most `timeoutMs`, when no slot is free; the caller tests CanWrite after.
    static void WaitCanWrite(uint32_t timeoutMs);
    // Sleeps once, for at most `timeoutMs`, when no frame is ready; returns CanRead.
    static bool WaitCanRead(uint32_t timeoutMs);
    // Sleeps until the render thread has replayed every recorded frame, for at most `timeoutMs`
    // (kWaitForever: without a limit); returns HasNoPendingFrames. The render thread's last
    // FinishRead releases it too. Like the other waits for a slot, only the main thread waits here.
    // Once the render thread's exit read has run no frame is replayed any more, so the wait ends
    // then too, with the frames still pending.
    static constexpr uint32_t kWaitForever = 0xFFFFFFFFu;
    static bool WaitUntilDrained(uint32_t timeoutMs);
    // True from the render thread's exit read until the next CreateSyncObjects: frames still
    // pending are never replayed, so nothing they name is in use.
    static bool HasReaderExited();

    // Publishes the recorded frame (main thread) and wakes the render thread.
    static void FinishWrite();
    // Frees the replayed slot (render thread) and wakes the main thread; a slot that was not
    // replayed is emptied first (its disposals stay for its next replay). `duringExit` is the
    // render thread's last call: one extra READ that releases a main thread waiting for a slot.
    static void FinishRead(bool duringExit);

    static int64_t GetWriteCount();
    static int64_t GetReadCount();
    static uint32_t GetWriteSlot();
    static uint32_t GetReadSlot();

    // Recording into the write slot (main thread). Each appends one command and its order entry and
    // returns the record (null, or a count of 0, when the command was dropped).
    // Appends the packed entry; at half the order list's room it reports that the frame is very
    // large ("cmds.Count < (uint32_t)kLargeCmdSize") and still appends; a full list drops it.
    static bool AddCommandOrder(RenderCommandKind kind, uint32_t index);
    static RenderCommandBegin* AddBegin(uint8_t blendState, uint8_t depthState, uint8_t rendererFlag, uint8_t effect,
                                        const RenderParams& params, const Matrix4& transform);
    static void AddEnd();
    static void AddResetAmbientLight();
    static void AddSetAmbientLight();
    static RenderCommandDraw* AddDraw(uint32_t drawableIndex);
    // Both return the command's vertex extra, zeroed, for the caller to fill; a null texture is
    // reported and dropped. The integer form uses `destination`, the float form `destinationF`.
    static Vector4* AddDraw2D(ForgeTexture* texture, const Rectangle& destination, Color color,
                              const Rectangle& source);
    static Vector4* AddDraw2D(ForgeTexture* texture, const RectangleF& destination, Color color,
                              const Rectangle& source);
    // Returns the list's new count.
    static uint32_t AddDraw3D(uint32_t drawableIndex, uint32_t value, uint32_t meshCount, uint32_t boneOffset,
                              HashGuid modelId, bool shadowPass, bool shadowCast, bool thumbnail);
    // Records nothing while movies are disabled; a null movie is reported and dropped. Starts the
    // decode of the movie's current frame.
    static RenderCommandDrawMovie* AddDrawMovie(uint32_t drawableIndex, Bink::Movie* movie);
    // Copies the text drawable, reusing the storage of the record's earlier text.
    static RenderCommandDrawString* AddDrawString(const TextDrawable& textDrawable);
    static RenderCommandClear* AddClear(Color color, bool clearColor, bool clearDepth, bool clearSecond);
    static RenderCommandSetViewport* AddSetViewport(const Rectangle& rect);
    static RenderCommandSetScissor* AddSetScissor(const Rectangle& rect);
    static RenderCommandSetCameraPosition* AddSetCameraPosition(Vector2 position, float zoom);
    static RenderCommandSetRenderTarget* AddSetRenderTarget(RenderTarget2D* colorTarget, RenderTarget2D* secondTarget,
                                                            RenderTarget2D* depthTarget);
    static RenderCommandMarkZPass* AddMarkZPass(bool begin);
    // Returns the list's new count.
    static uint32_t AddResetResourceData3D(HashGuid effectId, HashGuid variableId);
    // The frame's Dear ImGui draw data joins it: an ImGui command, and the write slot's copy of the
    // current context's draw data (main thread, after ImGui::Render). Without a context or draw
    // data the copy shows nothing (viewport count 0).
    static void AddImGui();
    // Merges the lists of `source` into the command's one list, with `destination` (the command's
    // draw data) describing it. A merged buffer that reaches its reserved capacity is reported
    // ("Warning: ImGui::ImDrawList ... capacity exceeded. New size: %d") and grows.
    static void CopyImGuiDrawData(uint32_t viewportIndex, RenderCommandDrawImGui& command, const ImDrawData& source,
                                  ImDrawData& destination);
    // The ImGui record of the write slot and of the read slot; null before Initialize.
    static RenderCommandDrawImGui* GetWriteImGuiCommand();
    static RenderCommandDrawImGui* GetReadImGuiCommand();
    // An empty parameter block of the write slot; a full list is reported and gives null.
    static RenderParams* NewRenderParams();

    // The slot's Drawables and DrawableExts by index. Index 0, or one at or past the array size, is
    // reported and gives a scratch record of the calling thread that is never drawn.
    static Drawable* GetDrawable(uint32_t index);
    static DrawableExt* GetDrawableExt(uint32_t index);
    static Drawable* GetReadDrawable(uint32_t index);
    static DrawableExt* GetReadDrawableExt(uint32_t index);
    // The write slot's counts (one more than the highest index used); a count over the array size is
    // reported and stored as the array size.
    static void SetDrawableCount(uint32_t value);
    static void SetDrawableExtCount(uint32_t value);
    // The read slot's counts.
    static uint32_t GetDrawableCount();
    static uint32_t GetDrawableExtCount();
    // DRAWABLES_COUNT and DRAWABLES_EXT_COUNT: the records of each slot's arrays.
    static uint32_t GetDrawablesCapacity();
    static uint32_t GetDrawableExtsCapacity();
    // The bone matrices of the write slot (appended by model drawing) and of the read slot.
    static std::vector<Matrix4>& GetBoneMatrices();
    static const std::vector<Matrix4>& GetReadBoneMatrices();

    // End of recording (main thread). The ambient colour of a slot is (1, 1, 1, 0) until set.
    static void SetFrameAmbientLight(const Vector4& colour);
    // The read slot's (render thread).
    static Vector4 GetFrameAmbientLight();
    // Each moves what fits of the caller's list into the write slot's disposal list and leaves the
    // rest in the caller's list.
    static void QueueMovieDisposals(std::vector<Bink::Movie*>& movies);
    static void QueueValueDisposals(std::vector<uint32_t>& values);
    static void QueueTextureDisposals(std::vector<ForgeTexture*>& textures);

    // The targets the replay starts each frame with; null until the application sets them.
    static void SetDefaultTargets(RenderTarget2D* colorTarget, RenderTarget2D* depthSource,
                                  RenderTarget2D* depthTarget);
    static RenderTarget2D* GetDefaultColorTarget();
    static RenderTarget2D* GetDefaultDepthSource();
    static RenderTarget2D* GetDefaultDepthTarget();

    // The camera last replayed (render thread).
    static void SetRenderCamera(Vector2 position, float zoom);
    static Vector2 GetRenderCameraPosition();
    static float GetRenderCameraZoom();

    // The read slot (render thread): order entries in recording order, and the records of one kind.
    static uint32_t GetReadOrderCount();
    static uint32_t GetReadOrder(uint32_t index);
    template <typename T>
    static uint32_t GetReadCommandCount();
    // Null for an index at or past the list's count.
    template <typename T>
    static T* GetReadCommand(uint32_t index);

    // Render meshes (render thread; RenderMesh.h). The pool is full at the start of every replay and
    // full again at its end; a take decrements its free count and hands out the record at that
    // count. Taking from an empty pool reports "Ran out of usable RENDER_MESHES, please add more."
    // and gives null (TakeRenderMesh) or false (CheckRenderMeshes, which also restores the count
    // to `savedCount`). The static-mesh cache keeps the meshes of Drawables marked static across
    // frames (Drawable::kMeshCacheStatic, by the id in the key's low 24 bits) until a Drawable asks
    // for a rebuild or the cache is reset: on request, or before its arenas pass three quarters of
    // their budget.
    static RenderMesh* TakeRenderMesh();
    static bool CheckRenderMeshes(uint32_t savedCount);
    static uint32_t GetFreeRenderMeshCount();
    static void RestoreRenderMeshes(uint32_t savedCount);
    // Any thread: the next replay resets the cache.
    static void RequestMeshCacheReset();
    // Consumes the reset request; true, with the log line, when it was set or the cache arenas,
    // with `extraQuads` more quads, would be loaded past 75 %.
    static bool ShouldResetMeshCaches(uint32_t extraQuads);
    static void ResetMeshCaches();
    // Gives every Draw, Draw2D, Draw3D and DrawMovie command of the read slot its meshes and
    // builds those of the Draws (on the job system's workers when MultiThreadMeshFromDrawable is
    // set, handed out while the list fills in pieces of a quarter of GetMeshBuildBatch of the
    // frame's command count, at least 50) and of the movies. False when the frame must end
    // without replaying anything: the pool ran out or a Draw names no valid Drawable; the meshes
    // listed until then are built all the same.
    static bool AssignRenderMeshes(uint32_t savedCount);
    // The batch of the parallel build: a twentieth of the count given, at least 50.
    static uint32_t GetMeshBuildBatch(uint32_t buildCount);
    // Builds the meshes of the given Draw commands of the read slot (any worker); a Draw whose
    // Drawable gives no geometry is skipped.
    static void BuildMeshesFromDrawables(Span<const uint32_t> drawIndices);
    // One Drawable's mesh; false when the draw is to be skipped.
    static bool BuildDrawableMesh(RenderMesh* mesh, const Drawable& drawable);
    static void BuildMovieMeshes();

    // Replays the read slot into the renderer's current frame and empties it (render thread).
    static void Run();
    // Empties the read slot without replaying it: the renderer had no frame to draw into.
    static void DiscardReadSlot();

    // Render thread, after FinishRead: dispose of the movies and remove the textures whose frame has
    // been drawn, and empty the final lists.
    static void FinallyDisposeBinks();
    static void DisposeTextures();
    static uint32_t GetFinalMovieCount();
    static uint32_t GetFinalTextureCount();
    static uint32_t GetFinalValueCount();

private:
    // The passes of Run (RenderCommandsReplay.cpp): the largest frame so far, reported as it nears
    // the order list's limit; the depth pre-pass over the marked sections; the depth copy into the
    // half-screen targets (all three default targets set); the walk of the order list.
    static void NoteOrderCount(uint32_t count);
    static void RunZPrePass(uint32_t count);
    static void CopyDepth();
    static void WalkCommands(uint32_t count);
    // The render mesh pool, cache and build list: Initialize's last step, and Exit's.
    static void InitializeRenderMeshes(const RenderCommandCapacities& capacities);
    static void ExitRenderMeshes();
    // The ImGui records (RenderCommandsImGui.cpp): Initialize's reserve, and Exit's release.
    static void InitializeImGui(const RenderCommandCapacities& capacities);
    static void ExitImGui();
};

}  // namespace vel
