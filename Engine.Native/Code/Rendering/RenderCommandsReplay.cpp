// The replay of a recorded frame (render thread): the depth pre-pass over the marked sections,
// the copy of the full-screen depth into the half-screen targets, and the walk that hands every
// command to the draw manager's executor of its kind.
#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/BatchState.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandDrawImGui.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Code/Rendering/TextureHandleManager.h"

#include <algorithm>

namespace vel
{
namespace
{

constexpr Color kWhite(0xFFFFFFFFu);
// The whole texture as a source rectangle.
const Rectangle kWholeTexture(0, 0, -1, -1);
// A Draw2D with this float destination uses its integer one.
const RectangleF kNoFloatDestination(0.0f, 0.0f, -1.0f, -1.0f);
constexpr uint8_t kZOnlyEffect = static_cast<uint8_t>(ShaderEffectType::ZOnly);
constexpr uint8_t kBlit2DDepthEffect = static_cast<uint8_t>(ShaderEffectType::Blit2DDepth);

// The highest order count seen, kept across frames.
uint32_t sHighestOrderCount = 0;
// NoteOrderCount reports once fewer than kLargeCmdMargin slots are left below this size. With
// 131072 and 100, a count of 130972 leaves exactly 100 and stays quiet, while 130973 leaves 99 and
// reports.
constexpr uint32_t kLargeCmdSize = 131072;
constexpr uint32_t kLargeCmdMargin = 100;

// Resolves an order entry to its recorded command. The entry packs a kind and an index, and only
// the index is used here, so T has to be the record type of the entry's kind; the callers switch
// on GetOrderKind first. The callers also test the result for null and then pass over the entry.
template <typename T>
T* Command(uint32_t entry)
{
    return RenderCommands::GetReadCommand<T>(GetOrderIndex(entry));
}

// Exact float comparison is enough here, because the rectangle it is compared with is a marker
// that is stored as it stands and not computed.
bool SameRect(const RectangleF& a, const RectangleF& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

void ExecuteSetRenderTarget(const RenderCommandSetRenderTarget& command)
{
    DrawManager::ExecuteSetRenderTarget(command.mColorTarget, command.mSecondTarget, command.mDepthTarget);
}

// Clears without looking at mDone. ExecuteEntry tests that flag before it calls this, while
// RunZPrePass sets the flag and then calls it directly.
void ExecuteClear(const RenderCommandClear& command)
{
    DrawManager::ExecuteClear(command.mClearColor, command.mClearDepth, command.mColor, 1.0f, 0.0f,
                              command.mClearSecond);
}

// The render camera is kept in two places, and both have to change together: RenderCommands holds
// its own copy and ForgeRenderer gets the position with z fixed at 0.
void ExecuteSetCamera(const RenderCommandSetCameraPosition& command)
{
    RenderCommands::SetRenderCamera(command.mPosition, command.mZoom);
    ForgeRenderer::SetCameraPosition(command.mPosition.x, command.mPosition.y, 0.0f);
    ForgeRenderer::SetCameraZoom(command.mZoom);
}

void ExecuteDraw2D(const RenderCommandDraw2D& command)
{
    // The float destination wins whenever it differs from the marker in at least one field; the
    // integer rectangle is read only when all four fields match it.
    if (!SameRect(command.mDestinationF, kNoFloatDestination))
        DrawManager::ExecuteDraw2DF(command.mTexture, command.mDestinationF, command.mSource, command.mColor,
                                    command.mVertexExtra, command.mMesh);
    else
        DrawManager::ExecuteDraw2D(command.mTexture, command.mDestination, command.mSource, command.mColor,
                                   command.mVertexExtra, command.mMesh);
}

void ExecuteDraw3D(const RenderCommandDraw3D& command)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "Draw3DCmd", __FILE__, __LINE__);
    // The flags are tested in a fixed order, so a command with several of them set takes the first
    // branch that matches: shadow cast, shadow pass, thumbnail, then the plain model. A shadow
    // cast passes on just the first mesh, or null when the list is empty; the other three get the
    // whole command.
    if (command.mShadowCast)
        DrawManager::ExecuteShadowCast(command.mMeshes.empty() ? nullptr : command.mMeshes[0],
                                       command.mDrawableIndex, command.mValue);
    else if (command.mShadowPass)
        DrawManager::ExecuteDrawModelShadow(command, command.mDrawableIndex, command.mBoneOffset, command.mModelId);
    else if (command.mThumbnail)
        DrawManager::ExecuteDrawModelThumbnail(command, command.mDrawableIndex, command.mBoneOffset, command.mModelId);
    else
        DrawManager::ExecuteDrawModel(command, command.mDrawableIndex, command.mBoneOffset, command.mModelId);
}

// A movie's Drawable samples the movie's first two planes. A command that queued a new frame
// waits for its decode and shows it before the draw, and starts the next decode after it.
void ExecuteDrawMovie(RenderCommandDrawMovie& command)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "DrawMovieCmd", __FILE__, __LINE__);
    // Null unless this command started a decode. Both the wait before the draw and the call after
    // it depend on this one local, so they happen as a pair or not at all.
    Bink::Movie* movie = command.mGotoStarted ? command.mMovie : nullptr;
    if (movie)
        movie->EndGoto();
    const Drawable* drawable = RenderCommands::GetReadDrawable(command.mDrawableIndex);
    const TextureData* data = TextureHandleManager::Get(drawable->mTexture);
    AtlasNameSuffix kind = data ? data->mAtlasEntry.mNameSuffix : AtlasNameSuffix::None;
    if (kind == AtlasNameSuffix::None && command.mMovie)
        kind = AtlasNameSuffix::Bink;
    constexpr uint8_t kMovieOwnBlendMode = 8;
    // The planes are looked up at replay time, after EndGoto, so the mesh gets the textures the
    // movie holds at that point. A drawable with draw mode 8 keeps the textures its mesh already
    // has, as does a command without a movie.
    if (command.mMesh && command.mMovie && drawable->mDrawMode != kMovieOwnBlendMode)
    {
        command.mMesh->mTexture = command.mMovie->mHandles[0].GetTexture();
        command.mMesh->mSecondTexture = command.mMovie->mHandles[1].GetTexture();
    }
    DrawManager::ExecuteDraw(command.mMesh, command.mDrawableIndex);
    if (movie)
        movie->OnTextureUsedInDraw();
    // The record drops its movie once drawn, which is why this executor takes a non-const command.
    command.mMovie = nullptr;
}

// Runs one entry of the recorded order. WalkCommands sends every entry through here, and
// RunZPrePass borrows it for the target, viewport, scissor and camera entries of a marked section,
// so a change to those four cases affects both passes. An entry whose record comes back null is
// passed over.
void ExecuteEntry(uint32_t entry)
{
    switch (GetOrderKind(entry))
    {
    case RenderCommandKind::Debug:
        break;
    case RenderCommandKind::Begin:
        if (const RenderCommandBegin* command = Command<RenderCommandBegin>(entry))
        {
            ProfileZone zone;
            ProfileZone::Begin(zone, "BeginCmd", __FILE__, __LINE__);
            DrawManager::ExecuteBegin(command->mBlendState, command->mDepthState, command->mRendererFlag,
                                      command->mEffect, command->mParams, command->mTransform);
        }
        break;
    case RenderCommandKind::End:
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "EndCmd", __FILE__, __LINE__);
        DrawManager::ExecuteEnd();
        break;
    }
    case RenderCommandKind::Draw:
        // DrawRunForDepth tests mSkip as well, so a skipped draw leaves neither colour nor depth
        // behind.
        if (const RenderCommandDraw* command = Command<RenderCommandDraw>(entry); command && !command->mSkip)
        {
            ProfileZone zone;
            ProfileZone::Begin(zone, "DrawCmd", __FILE__, __LINE__);
            DrawManager::ExecuteDraw(command->mMesh, command->mDrawableIndex);
        }
        break;
    case RenderCommandKind::DrawString:
        if (const RenderCommandDrawString* command = Command<RenderCommandDrawString>(entry))
        {
            ProfileZone zone;
            ProfileZone::Begin(zone, "DrawStringCmd", __FILE__, __LINE__);
            DrawManager::ExecuteDrawString(*command);
        }
        break;
    case RenderCommandKind::ResetAmbientLight:
        DrawManager::ExecuteResetAmbientLight();
        break;
    // The braces are needed for the initialised local: without them the later case labels would
    // jump past its initialisation, which does not compile.
    case RenderCommandKind::SetAmbientLight:
    {
        // The entry's index is not used here. The light is asked of RenderCommands for the frame,
        // so the entry only marks when it is to be applied.
        const Vector4 light = RenderCommands::GetFrameAmbientLight();
        DrawManager::ExecuteSetAmbientLight(light.x, light.y, light.z);
        break;
    }
    case RenderCommandKind::Draw2D:
        if (const RenderCommandDraw2D* command = Command<RenderCommandDraw2D>(entry))
        {
            ProfileZone zone;
            ProfileZone::Begin(zone, "Draw2DCmd", __FILE__, __LINE__);
            ExecuteDraw2D(*command);
        }
        break;
    case RenderCommandKind::Draw3D:
        if (const RenderCommandDraw3D* command = Command<RenderCommandDraw3D>(entry))
            ExecuteDraw3D(*command);
        break;
    case RenderCommandKind::ResetResourceData3D:
        if (const ResetResourceData3D* command = Command<ResetResourceData3D>(entry))
        {
            ProfileZone zone;
            ProfileZone::Begin(zone, "ResetMatrixResourceData", __FILE__, __LINE__);
            ForgeRenderer::ResetResourceData(command->mEffectId, command->mVariableId);
        }
        break;
    case RenderCommandKind::SetRenderTarget:
        if (const RenderCommandSetRenderTarget* command = Command<RenderCommandSetRenderTarget>(entry))
            ExecuteSetRenderTarget(*command);
        break;
    case RenderCommandKind::Clear:
        // A clear inside a marked section has already run in the pre-pass, which set mDone.
        // Running it again here could wipe the depth that the pre-pass laid down.
        if (const RenderCommandClear* command = Command<RenderCommandClear>(entry); command && !command->mDone)
            ExecuteClear(*command);
        break;
    case RenderCommandKind::SetViewport:
        if (const RenderCommandSetViewport* command = Command<RenderCommandSetViewport>(entry))
            DrawManager::ExecuteSetViewport(command->mRect);
        break;
    case RenderCommandKind::SetScissor:
        if (const RenderCommandSetScissor* command = Command<RenderCommandSetScissor>(entry))
            DrawManager::ExecuteSetScissor(command->mRect);
        break;
    case RenderCommandKind::SetCameraPosition:
        if (const RenderCommandSetCameraPosition* command = Command<RenderCommandSetCameraPosition>(entry))
            ExecuteSetCamera(*command);
        break;
    case RenderCommandKind::DrawMovie:
        if (RenderCommandDrawMovie* command = Command<RenderCommandDrawMovie>(entry))
            ExecuteDrawMovie(*command);
        break;
    // The marks steer RunZPrePass only; the full walk draws marked and unmarked sections alike.
    case RenderCommandKind::MarkZPass:
        break;
    case RenderCommandKind::ImGui:
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "ImGuiCmd", __FILE__, __LINE__);
        // The ImGui command does not go through Command<T>: it is fetched without an index, so the
        // entry only gives its place in the order.
        if (RenderCommandDrawImGui* command = RenderCommands::GetReadImGuiCommand())
            ForgeRenderer::RenderImGui(&command->mDrawData, command->mViewportCount);
        break;
    }
    // An unknown kind is reported and dropped, and the walk goes on with the next entry.
    default:
        VEL_REPORT("0", nullptr);
        break;
    }
}

// Replays a Begin for depth: only the blended batches, whose opaque parts the pre-pass lays down.
bool BeginForDepth(const RenderCommandBegin& command)
{
    // Returns false without beginning anything for other blend states. The caller keeps the
    // result, because ExecuteEnd may only follow a Begin that was really executed.
    const uint8_t blend = command.mBlendState;
    if (blend != ForgeCommonBlendState::AlphaBlend && blend != ForgeCommonBlendState::NonPremultiplied &&
        blend != kCurrentBlendState)
        return false;
    // Depth state and effect are replaced and the recorded parameters are left out, but the
    // batch's own transform is kept so that the depth lands where the full walk draws the same
    // meshes.
    DrawManager::ExecuteBegin(blend, ForgeCommonDepthState::ZPassState, command.mRendererFlag, kZOnlyEffect,
                              RenderParams(), command.mTransform);
    return true;
}

// Draws the run of Draw entries from `start` back to front; returns the run's last entry.
uint32_t DrawRunForDepth(uint32_t start, uint32_t count)
{
    // Only directly adjacent Draw entries form a run; another kind of entry ends it, since it may
    // change the state the draws depend on.
    uint32_t end = start;
    while (end + 1 < count && GetOrderKind(RenderCommands::GetReadOrder(end + 1)) == RenderCommandKind::Draw)
        ++end;
    // Counts down with the decrement inside the test, so a run that starts at entry 0 ends without
    // the unsigned index wrapping. For a run of entries 5 to 7 it draws 7, 6, 5 and the function
    // returns 7.
    for (uint32_t i = end + 1; i-- > start;)
    {
        const RenderCommandDraw* command = Command<RenderCommandDraw>(RenderCommands::GetReadOrder(i));
        if (command && !command->mSkip && command->mMesh && command->mMesh->mZPass)
            DrawManager::ExecuteDrawDepth(command->mMesh, 0);
    }
    return end;
}

}  // namespace

// Keeps a running maximum, so a report can come only when a frame beats the earlier record; the
// same large count in the next frame stays quiet. The std::min below keeps the unsigned
// subtraction from wrapping when the count passes kLargeCmdSize. The maximum is a plain variable,
// so calls must not overlap.
void RenderCommands::NoteOrderCount(uint32_t count)
{
    if (count <= sHighestOrderCount)
        return;
    sHighestOrderCount = count;
    // The recording is approaching the order list's half, where a frame becomes too large.
    if (kLargeCmdSize - std::min(sHighestOrderCount, kLargeCmdSize) < kLargeCmdMargin)
        VEL_REPORT("0", nullptr);
}

// Walks the same order list as WalkCommands but acts only inside sections opened by a MarkZPass
// entry. Two flags carry the state: inMarkedZSection follows the marks, and inZValidBegin says
// that a depth batch is open. It has to run before the full walk, which relies on the mDone flags
// set here.
void RenderCommands::RunZPrePass(uint32_t count)
{
    bool inMarkedZSection = false;
    bool inZValidBegin = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t entry = GetReadOrder(i);
        switch (GetOrderKind(entry))
        {
        case RenderCommandKind::Begin:
            if (inMarkedZSection)
                if (const RenderCommandBegin* command = Command<RenderCommandBegin>(entry))
                    inZValidBegin = BeginForDepth(*command);
            break;
        case RenderCommandKind::End:
            // An End whose Begin was turned down by BeginForDepth must not reach the draw manager,
            // as no batch is open there.
            if (inZValidBegin)
            {
                VEL_CHECK(inMarkedZSection, "inMarkedZSection", nullptr);
                DrawManager::ExecuteEnd();
            }
            inZValidBegin = false;
            break;
        case RenderCommandKind::Draw:
            // Jumps to the last entry of the run, and the loop's own increment then moves on to
            // the entry after it. Without the jump every draw of the run would start another,
            // shorter run and be drawn again.
            if (inZValidBegin)
                i = DrawRunForDepth(i, count);
            break;
        case RenderCommandKind::SetRenderTarget:
        case RenderCommandKind::SetViewport:
        case RenderCommandKind::SetScissor:
        case RenderCommandKind::SetCameraPosition:
            if (inMarkedZSection)
                ExecuteEntry(entry);
            break;
        case RenderCommandKind::Clear:
            if (RenderCommandClear* command = Command<RenderCommandClear>(entry); command && inMarkedZSection)
            {
                // Set before the clear, so that the full walk leaves this command out.
                command->mDone = true;
                ExecuteClear(*command);
            }
            break;
        case RenderCommandKind::MarkZPass:
            if (const RenderCommandMarkZPass* command = Command<RenderCommandMarkZPass>(entry))
            {
                // A section may not open or close in the middle of a depth batch, and the marks
                // have to alternate: a begin only outside a section, an end only inside one.
                VEL_CHECK(!inZValidBegin, "inZValidBegin == false", nullptr);
                VEL_CHECK(command->mBegin == !inMarkedZSection, "markZCmds[index].mBegin == !inMarkedZSection", nullptr);
                inMarkedZSection = command->mBegin;
            }
            break;
        default:
            break;
        }
    }
}

void RenderCommands::CopyDepth()
{
    RenderTarget2D* color = GetDefaultColorTarget();
    RenderTarget2D* source = GetDefaultDepthSource();
    RenderTarget2D* target = GetDefaultDepthTarget();
    // Binds the half-size depth target with its colour target and covers it with a viewport of
    // that size. Nothing restores the earlier binding afterwards, so later entries have to set
    // their own.
    DrawManager::ExecuteSetRenderTarget(color, nullptr, target);
    DrawManager::ExecuteSetViewport(Rectangle(0, 0, static_cast<int32_t>(color->mWidth), static_cast<int32_t>(color->mHeight)));
    // Only the depth is cleared; the colour target keeps its contents.
    DrawManager::ExecuteClear(false, true, kWhite, 1.0f, 0.0f, false);
    // The quad below is as large as the source, and the scale of 0.5 brings it down to the
    // half-size target: a 1920 x 1080 source covers 960 x 540. The depth state must allow writes,
    // since depth is what this batch produces.
    DrawManager::ExecuteBegin(ForgeCommonBlendState::Opaque, ForgeCommonDepthState::DepthReadWrite, 0,
                              kBlit2DDepthEffect, RenderParams(), Matrix4::Scale(0.5f, 0.5f, 1.0f));
    RenderMesh* mesh = TakeRenderMesh();
    // Without a mesh only the draw is left out. Begin and End still pair up, and the target keeps
    // the cleared depth.
    if (mesh)
        DrawManager::ExecuteDraw2D(source,
                                   Rectangle(0, 0, static_cast<int32_t>(source->mWidth), static_cast<int32_t>(source->mHeight)),
                                   kWholeTexture, kWhite, Vector4(), mesh);
    DrawManager::ExecuteEnd();
}

// Replays the entries strictly in recorded order, since targets, batches and camera are state that
// the later draws depend on.
void RenderCommands::WalkCommands(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        ExecuteEntry(GetReadOrder(i));
}

}  // namespace vel
