// Render mesh assignment: before a recorded frame is replayed, every command that draws through a
// render mesh gets a record, from the per-frame pool or, for static Drawables, from the static-mesh
// cache, and the meshes of the frame's Drawables and movies are built.
#include "Code/Rendering/RenderCommands.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/Span.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderCommandStorage.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureAtlasEntry.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

namespace vel
{

namespace
{
constexpr uint32_t kRenderThread = 1;
constexpr uint32_t kMinimumBuildBatch = 50;
constexpr uint32_t kBuildBatchDivisor = 20;
// The pieces handed to the workers while the assignment goes on are this share of a batch: the
// last piece a slower thread still holds at the end, which the render thread then waits for, is
// that much shorter, on a busy machine most of all.
constexpr uint32_t kPiecesPerBatch = 4;
constexpr float kCacheResetLoad = 0.75f;
constexpr uint32_t kQuadVertexBytes = 4 * sizeof(RenderMeshVertex);
constexpr uint32_t kQuadIndexBytes = 4 * sizeof(uint16_t);
constexpr float kTurnSlope = 0.4636476f;
constexpr float kHalfPi = 1.57079637f;
constexpr uint32_t kSecondPlane = 1;

// A build-list entry whose pool mesh is cleared by the builder rather than by the assignment.
constexpr uint32_t kClearBeforeBuild = 1u << 31;

// A static mesh this frame's assignment listed for building. The mesh may be in a worker's hands
// while the assignment goes on, so the mark keeps what the assignment needs of it: the vertices it
// had before (the w of later hits goes there, as it would ahead of the build) and whether the
// assignment left it cached.
struct StaticMeshMark
{
    uint32_t mFrame = 0;
    RenderMeshVertex* mVertices = nullptr;
    uint32_t mVertexCount = 0;
    bool mCached = false;
};

UntouchedArray<RenderMesh> sRenderMeshes;  // RENDER_MESHES, used from its end towards its start
uint32_t sRenderMeshesCount = 0;        // RENDER_MESHES_COUNT: records still free
std::vector<RenderMesh> sStaticMeshes;  // the static-mesh cache
std::vector<StaticMeshMark> sStaticMarks;  // beside sStaticMeshes
uint32_t sAssignFrame = 0;                 // counts assignments, so marks of earlier ones are stale
std::vector<uint32_t> sDrawIndices;     // Draw commands whose meshes are built this frame
uint32_t sDrawIndicesCount = 0;
std::atomic<uint32_t> sResetRequest{0};

void ReportEmptyPool()
{
    VEL_LOG(kLogError, "Ran out of usable RENDER_MESHES, please add more.");
    VEL_REPORT("false", nullptr, "Ran out of usable RENDER_MESHES, please add more.");
}

void WriteW(RenderMeshVertex* vertices, uint32_t count, float w)
{
    for (uint32_t i = 0; vertices && i < count; ++i)
        vertices[i].mPosition[3] = w;
}

void BuildPieceJob(Job* job)
{
    Span<const uint32_t> piece;
    std::memcpy(static_cast<void*>(&piece), JobSystem::GetData(job), sizeof(piece));
    RenderCommands::BuildMeshesFromDrawables(piece);
}

// Hands the build list to the workers a piece at a time while the assignment is still filling
// it, so that the builds overlap the rest of the assignment. Every mesh of a piece has been given
// everything the build reads before the piece is queued.
class BuildPipeline
{
public:
    BuildPipeline(bool parallel, uint32_t piece) : mParallel(parallel), mPiece(piece) {}

    void DispatchFullPiece()
    {
        if (mParallel && sDrawIndicesCount - mDispatched >= mPiece)
            Dispatch();
    }

    // Builds what is left of the list and waits for every piece.
    void Finish()
    {
        if (!mParallel)
        {
            RenderCommands::BuildMeshesFromDrawables(Span<const uint32_t>(sDrawIndices.data(), sDrawIndicesCount));
            return;
        }
        if (sDrawIndicesCount > mDispatched)
            Dispatch();
        if (mRoot)
        {
            JobSystem::Run(mRoot);
            JobSystem::Wait(mRoot);
        }
    }

private:
    void Dispatch()
    {
        if (!mRoot)
            mRoot = JobSystem::CreateJob(JobSystem::EmptyJob, "MeshFromDrawable");
        const Span<const uint32_t> piece(sDrawIndices.data() + mDispatched, sDrawIndicesCount - mDispatched);
        Job* job = JobSystem::CreateJobAsChild(mRoot, BuildPieceJob, "MeshFromDrawable piece");
        JobSystem::SetData(job, &piece, sizeof(piece));
        JobSystem::Run(job);
        mDispatched = sDrawIndicesCount;
    }

    bool mParallel;
    uint32_t mPiece;
    uint32_t mDispatched = 0;
    Job* mRoot = nullptr;
};

// Takes one record after CheckRenderMeshes: the pool is not empty.
RenderMesh* TakeChecked()
{
    --sRenderMeshesCount;
    return &sRenderMeshes.Use(sRenderMeshesCount);
}

// False (the command is not drawn) when the list is full.
bool AddToBuildList(uint32_t drawIndex)
{
    if (sDrawIndicesCount >= sDrawIndices.size())
    {
        VEL_REPORT("(int)drawIndicesCount < kLargeCmdSize", nullptr);
        return false;
    }
    sDrawIndices[sDrawIndicesCount++] = drawIndex;
    return true;
}

bool IsQuadType(RenderMeshType type)
{
    return type == RenderMeshType::Flat || type == RenderMeshType::Vertical;
}

bool HasExplicitSize(const Drawable& drawable)
{
    return drawable.mDestRect.width != -1.0f && drawable.mDestRect.height != -1.0f;
}

// A Drawable with a given rectangle of no area draws nothing.
bool HasEmptyRectangle(const Drawable& drawable)
{
    return HasExplicitSize(drawable) && (drawable.mDestRect.width == 0.0f || drawable.mDestRect.height == 0.0f);
}

const DrawableExt* ExtOf(const Drawable& drawable)
{
    return drawable.mDrawableExtIndex != 0 ? RenderCommands::GetReadDrawableExt(drawable.mDrawableExtIndex) : nullptr;
}

// Stretch, turn or plain rotation of a sprite or hull, by the Drawable's transform fields.
void TransformSprite(RenderMesh& mesh, const Drawable& drawable)
{
    const float stretchAngle = drawable.mDiscardHeight;
    const float stretchFactor = drawable.mHeightScale;
    const uint32_t turnMode = drawable.mUserValue;
    if ((stretchAngle > 0.0f && stretchAngle < kHalfPi) || stretchFactor != 1.0f)
        RenderMesh::Stretch(mesh, stretchFactor, stretchAngle, drawable.mMeshType, drawable.mRotation,
                            drawable.mVerticalOffset, drawable.mPostRotateScale);
    else if (turnMode == 0)
        RenderMesh::RotateScale(mesh, drawable.mPostRotateScale, drawable.mRotation);
    else
        RenderMesh::Turn(mesh, drawable.mRotation + (turnMode == 2 ? kHalfPi : 0.0f), kTurnSlope,
                         drawable.mShaderParams[0]);
}

void BuildSpriteOrHull(RenderMesh& mesh, const Drawable& drawable, ForgeTexture* texture,
                       const TextureAtlasEntry& entry, const Rectangle& region, Vector2 origin)
{
    const Vector2 factor(drawable.mScale.x * entry.mScale.x, drawable.mScale.y * entry.mScale.y);
    const Vector2 scaledOrigin(origin.x * factor.x, origin.y * factor.y);
    const bool wholeEntry = drawable.mSourceRect.width == -1 || drawable.mSourceRect.height == -1;
    Rectangle uvRect;
    Vector2 uvMin;
    Vector2 uvMax;
    const Vector4& position = drawable.mPosition;
    if (!entry.mHullPoints.empty() && wholeEntry)
    {
        RenderMesh::ComputeUVs(texture, region, 0, uvRect, uvMin, uvMax);
        const Vector2 size(static_cast<float>(uvRect.width) * factor.x, static_cast<float>(uvRect.height) * factor.y);
        RenderMesh::BuildHullFan(mesh, drawable, scaledOrigin, size, texture, uvMin, uvMax, entry.mHullPoints.data(),
                                 static_cast<uint32_t>(entry.mHullPoints.size()));
    }
    else
    {
        RenderMesh::ComputeUVs(texture, region, drawable.mFlip, uvRect, uvMin, uvMax);
        const Vector2 size(static_cast<float>(uvRect.width) * factor.x, static_cast<float>(uvRect.height) * factor.y);
        RenderMesh::BuildSpriteQuad(mesh, drawable, position.x, position.y, position.z, scaledOrigin,
                                    drawable.mVerticalOffset, size, texture, uvMin, uvMax, nullptr, Vector2(),
                                    Vector2());
    }
    TransformSprite(mesh, drawable);
}
}  // namespace

void RenderCommands::InitializeRenderMeshes(const RenderCommandCapacities& capacities)
{
    if (!sRenderMeshes.Allocate(capacities.mRenderMeshes))
        VEL_LOG(kLogError, "RenderCommands: no memory for %u render meshes", capacities.mRenderMeshes);
    sRenderMeshesCount = sRenderMeshes.Capacity();
    sStaticMeshes.assign(capacities.mStaticMeshes, RenderMesh());
    sStaticMarks.assign(capacities.mStaticMeshes, StaticMeshMark());
    sDrawIndices.assign(capacities.mMeshBuildList, 0);
    sDrawIndicesCount = 0;
    sResetRequest = 0;
    RenderMesh::ResetArenaCounters(true);
    RenderMesh::ResetArenaCounters(false);
}

void RenderCommands::ExitRenderMeshes()
{
    sRenderMeshes.Release();
    sStaticMeshes = std::vector<RenderMesh>();
    sStaticMarks = std::vector<StaticMeshMark>();
    sDrawIndices = std::vector<uint32_t>();
    sRenderMeshesCount = 0;
    sDrawIndicesCount = 0;
}

uint32_t RenderCommands::GetFreeRenderMeshCount()
{
    return sRenderMeshesCount;
}

void RenderCommands::RestoreRenderMeshes(uint32_t savedCount)
{
    sRenderMeshesCount = savedCount;
}

RenderMesh* RenderCommands::TakeRenderMesh()
{
    if (sRenderMeshesCount == 0)
    {
        ReportEmptyPool();
        return nullptr;
    }
    return TakeChecked();
}

bool RenderCommands::CheckRenderMeshes(uint32_t savedCount)
{
    if (sRenderMeshesCount != 0)
        return true;
    ReportEmptyPool();
    sRenderMeshesCount = savedCount;
    return false;
}

void RenderCommands::RequestMeshCacheReset()
{
    sResetRequest.exchange(1);
}

bool RenderCommands::ShouldResetMeshCaches(uint32_t extraQuads)
{
    uint32_t vertexBudget = 0;
    uint32_t indexBudget = 0;
    uint32_t vertexBytes = 0;
    uint32_t indexBytes = 0;
    RenderMesh::GetBudget(vertexBudget, indexBudget);
    RenderMesh::GetUsage(vertexBytes, indexBytes);
    vertexBytes += extraQuads * kQuadVertexBytes;
    indexBytes += extraQuads * kQuadIndexBytes;
    const float vertexLoad = static_cast<float>(vertexBytes) / static_cast<float>(vertexBudget);
    const float indexLoad = static_cast<float>(indexBytes) / static_cast<float>(indexBudget);
    const float maxLoad = vertexLoad > indexLoad ? vertexLoad : indexLoad;
    const bool request = sResetRequest.exchange(0) != 0;
    if (!request && !(maxLoad > kCacheResetLoad))
        return false;
    VEL_LOG(kLogInfo, "Resetting RenderMesh Caches. ResetRequest: %d, BufferMaxLoad: %.2f", request ? 1 : 0,
            static_cast<double>(maxLoad));
    return true;
}

void RenderCommands::ResetMeshCaches()
{
    std::fill(sStaticMeshes.begin(), sStaticMeshes.end(), RenderMesh());
    RenderMesh::ResetArenaCounters(true);
}

bool RenderCommands::AssignRenderMeshes(uint32_t savedCount)
{
    const bool useCache = ConfigOptions::UseRenderMeshCache;
    if (useCache && ShouldResetMeshCaches(0))
        ResetMeshCaches();
    const uint32_t count = GetReadOrderCount();
    sDrawIndicesCount = 0;
    ++sAssignFrame;
    // A thread without a job queue cannot run jobs: it builds the list itself.
    const bool parallel = ConfigOptions::MultiThreadMeshFromDrawable && JobSystem::GetThreadQueueIndex() >= 0;
    int32_t cacheHits = 0;
    BuildPipeline builds(parallel, std::max(GetMeshBuildBatch(count) / kPiecesPerBatch, kMinimumBuildBatch));
    // A frame that ends early leaves its cached meshes with the w it would have written in place,
    // and builds the meshes it listed: a static mesh it marked cached is not reused without them.
    auto endEarly = [&builds]
    {
        builds.Finish();
        return false;
    };
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Assign meshes", __FILE__, __LINE__);
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t entry = GetReadOrder(i);
            const auto kind = static_cast<RenderCommandKind>((entry >> 24) & 0xFFu);
            const uint32_t index = entry & 0xFFFFFFu;
            switch (kind)
            {
            case RenderCommandKind::Draw:
            {
                if (!CheckRenderMeshes(savedCount))
                    return endEarly();
                RenderCommandDraw* cmd = GetReadCommand<RenderCommandDraw>(index);
                if (cmd->mDrawableIndex == 0 || cmd->mDrawableIndex >= GetDrawablesCapacity())
                {
                    VEL_LOG(kLogError, "mDrawableIndex out of bounds: %d", static_cast<int>(cmd->mDrawableIndex));
                    VEL_REPORT("false", nullptr, "mDrawableIndex out of bounds: %d",
                               static_cast<int>(cmd->mDrawableIndex));
                    return endEarly();
                }
                cmd->mSkip = false;
                const Drawable& drawable = *GetReadDrawable(cmd->mDrawableIndex);
                if (HasEmptyRectangle(drawable))
                {
                    cmd->mSkip = true;
                    break;
                }
                if (useCache && (drawable.mMeshCacheKey & Drawable::kMeshCacheStatic))
                {
                    const uint32_t id = drawable.mMeshCacheKey & Drawable::kMeshCacheIdMask;
                    // An id past the cache is reported and drawn from the pool instead.
                    VEL_CHECK(id < sStaticMeshes.size(), "drawableId < STATIC_MESHES_COUNT", nullptr);
                    if (id < sStaticMeshes.size())
                    {
                        RenderMesh& mesh = sStaticMeshes[id];
                        StaticMeshMark& mark = sStaticMarks[id];
                        cmd->mMesh = &mesh;
                        const bool building = mark.mFrame == sAssignFrame;
                        const bool cached = building ? mark.mCached : mesh.mCached;
                        if (!(drawable.mMeshCacheKey & Drawable::kMeshCacheRebuild) && cached)
                        {
                            ++cacheHits;
                            // Written here, in the order of the draws, also while workers build:
                            // no build touches a mesh not listed yet, and a listed one's old
                            // vertices are no longer its build's. Its stores overlap the reads
                            // around them, where a pass of their own after the assignment would
                            // wait for each line of vertices in turn.
                            if (building)
                                WriteW(mark.mVertices, mark.mVertexCount, drawable.mDepth);
                            else
                                RenderMesh::SetVertexW(mesh, drawable.mDepth);
                            break;
                        }
                        if (!building)
                            mark = StaticMeshMark{sAssignFrame, mesh.mVertices, mesh.mVertexCount, mesh.mCached};
                        if (!AddToBuildList(index))
                        {
                            cmd->mSkip = true;
                            break;
                        }
                        // Written once, before the mesh's first build is queued.
                        if (!mark.mCached)
                        {
                            mesh.mCached = true;
                            mark.mCached = true;
                        }
                        builds.DispatchFullPiece();
                        break;
                    }
                }
                cmd->mMesh = TakeChecked();
                // The builder clears the mesh it builds, off the assignment.
                if (!AddToBuildList(index | kClearBeforeBuild))
                {
                    RenderMesh::Clear(*cmd->mMesh);
                    cmd->mSkip = true;
                }
                builds.DispatchFullPiece();
                break;
            }
            case RenderCommandKind::Draw2D:
                if (!CheckRenderMeshes(savedCount))
                    return endEarly();
                GetReadCommand<RenderCommandDraw2D>(index)->mMesh = TakeChecked();
                break;
            case RenderCommandKind::Draw3D:
            {
                RenderCommandDraw3D* cmd = GetReadCommand<RenderCommandDraw3D>(index);
                cmd->mMeshes.resize(cmd->mMeshCount);
                for (RenderMesh*& mesh : cmd->mMeshes)
                {
                    if (!CheckRenderMeshes(savedCount))
                        return endEarly();
                    mesh = TakeChecked();
                }
                break;
            }
            case RenderCommandKind::DrawMovie:
                if (!CheckRenderMeshes(savedCount))
                    return endEarly();
                GetReadCommand<RenderCommandDrawMovie>(index)->mMesh = TakeChecked();
                break;
            default:
                break;
            }
        }
    }
    if (useCache)
    {
        PerfDash::AddToCounter(kRenderThread, PerfCountId::RenderMeshCache, cacheHits);
        PerfDash::AddToCounter(kRenderThread, PerfCountId::UncachedMeshes, static_cast<int32_t>(sDrawIndicesCount));
    }
    builds.Finish();
    if (count > 0)
        BuildMovieMeshes();
    return true;
}

uint32_t RenderCommands::GetMeshBuildBatch(uint32_t buildCount)
{
    return std::max(buildCount / kBuildBatchDivisor, kMinimumBuildBatch);
}

void RenderCommands::BuildMeshesFromDrawables(Span<const uint32_t> drawIndices)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "Mesh from Drawables", __FILE__, __LINE__);
    for (const uint32_t entry : drawIndices)
    {
        RenderCommandDraw* cmd = GetReadCommand<RenderCommandDraw>(entry & ~kClearBeforeBuild);
        VEL_CHECK(!cmd->mSkip, "!drawCmd.mSkip", nullptr, "processing mesh for skipped drawCmd");
        if (entry & kClearBeforeBuild)
            RenderMesh::Clear(*cmd->mMesh);
        if (!BuildDrawableMesh(cmd->mMesh, *GetReadDrawable(cmd->mDrawableIndex)))
        {
            cmd->mSkip = true;
            // A static mesh that could not be built is built again next time instead of being
            // reused without geometry.
            cmd->mMesh->mCached = false;
        }
    }
}

bool RenderCommands::BuildDrawableMesh(RenderMesh* mesh, const Drawable& drawable)
{
    TextureData* level = TextureHandleManager::SelectMip(drawable.mTexture, drawable.mScale.x);
    if (!level)
    {
        VEL_REPORT("false", "RenderMesh", "null texture");
        return false;
    }
    ForgeTexture* texture = level->mTexturePtr;
    if (!texture || texture->mPoolIndex == -1)
        return false;
    TextureAtlasEntry& entry = *level->GetAtlasMapPtr();
    if (drawable.mMovie && entry.mNameSuffix == AtlasNameSuffix::None)
        entry.mNameSuffix = AtlasNameSuffix::Bink;
    const Rectangle region = entry.Clip(&drawable.mSourceRect);
    const Vector2 origin = entry.ToAtlasSpace(drawable.mOrigin, drawable.mFlip, region);
    if (entry.mNameSuffix == AtlasNameSuffix::Bink)
    {
        ForgeTexture* secondPlane = nullptr;
        if (drawable.mMovie && drawable.mMovie->mHandles.size() > kSecondPlane)
            secondPlane = drawable.mMovie->mHandles[kSecondPlane].GetTexture();
        RenderMesh::BuildTexturedQuad(*mesh, drawable, texture, region, origin, drawable.mScale, secondPlane,
                                      region);
        return mesh->mVertexCount > 0;
    }
    const DrawableExt* ext = ExtOf(drawable);
    const bool hasPoints = ext && !ext->mPoints.empty();
    const bool explicitSize = HasExplicitSize(drawable);
    if (!hasPoints && ConfigOptions::EnableHulls && IsQuadType(drawable.mMeshType) && !explicitSize)
    {
        BuildSpriteOrHull(*mesh, drawable, texture, entry, region, origin);
    }
    else if (!hasPoints && !explicitSize)
    {
        RenderMesh::BuildTexturedQuad(*mesh, drawable, texture, region, origin, drawable.mScale, nullptr,
                                      Rectangle(-1, -1, -1, -1));
    }
    else if (!hasPoints)
    {
        Rectangle uvRect;
        Vector2 uvMin;
        Vector2 uvMax;
        RenderMesh::ComputeUVs(texture, region, drawable.mFlip, uvRect, uvMin, uvMax);
        VEL_CHECK(IsQuadType(drawable.mMeshType),
                  "RenderMeshType::Flat == drawable.mMeshType || RenderMeshType::Vertical == drawable.mMeshType",
                  nullptr, "Unhandled RenderMeshType!");
        const RectangleF& rect = drawable.mDestRect;
        RenderMesh::BuildSpriteQuad(*mesh, drawable, rect.x, rect.y, 0.0f, origin, 0.0f,
                                    Vector2(rect.width, rect.height), texture, uvMin, uvMax, nullptr, Vector2(),
                                    Vector2());
        RenderMesh::RotateScale(*mesh, Vector2(1.0f, 1.0f), drawable.mRotation);
    }
    else
    {
        const Rectangle whole = entry.Clip(nullptr);
        if (RenderMesh::BuildPolygon(*mesh, ext->mPoints.data(), static_cast<uint32_t>(ext->mPoints.size()), texture,
                                     whole, drawable))
            RenderMesh::RotateScale(*mesh, Vector2(1.0f, 1.0f), drawable.mRotation);
    }
    if (drawable.mDrawMode >= 2 && drawable.mDrawMode <= 4)
        mesh->mZPass = false;
    return mesh->mVertexCount > 0;
}

void RenderCommands::BuildMovieMeshes()
{
    const uint32_t count = GetReadCommandCount<RenderCommandDrawMovie>();
    for (uint32_t i = 0; i < count; ++i)
    {
        RenderCommandDrawMovie* cmd = GetReadCommand<RenderCommandDrawMovie>(i);
        Drawable& drawable = *GetReadDrawable(cmd->mDrawableIndex);
        // The movie's pixels are scaled by its own factor: the Drawable's scale undoes it.
        const float scale = cmd->mMovie ? 1.0f / cmd->mMovie->mScale : 1.0f;
        drawable.mScale.x = scale * drawable.mScale.x;
        drawable.mScale.y = drawable.mScale.x;
        BuildDrawableMesh(cmd->mMesh, drawable);
    }
}

}  // namespace vel
