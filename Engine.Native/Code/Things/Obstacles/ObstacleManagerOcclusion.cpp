// The occlusion pass of the step: occluders fade out while a unit or occludable obstacle stands
// hidden behind their tree, and fade back once nothing is.
#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/RingBuffer.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/OutlineList.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace vel
{
namespace
{

constexpr const char* kOcclusionPassOwner = "ObstacleManager";
constexpr int32_t kOcclusionSquareSize = 256;
constexpr int32_t kMaxOcclusionSquares = 3600;
// One bit per candidate in a square's mask.
constexpr size_t kMaxGridCandidates = 64;
constexpr uint64_t kMinTreeQueueSize = 32;

// Scratch memory of the pass, from the heap once the thread's scratch is spent.
template <typename T>
T* OcclusionScratch(uint64_t count, std::vector<T>& heapFallback)
{
    auto* block = static_cast<T*>(ThreadBumpAllocator::Current().Alloc(count * sizeof(T), alignof(T)));
    if (block != nullptr)
        return block;
    heapFallback.resize(count);
    return heapFallback.data();
}

struct OcclusionGrid
{
    Rectangle mView;
    int32_t mNumX = 0;
    int32_t mNumY = 0;
    uint64_t* mMasks = nullptr;

    // The squares a rectangle covers, clipped to the grid; false when none lies inside.
    bool Range(const Rectangle& rect, int32_t& x0, int32_t& x1, int32_t& y0, int32_t& y1) const
    {
        x0 = std::max((rect.x - mView.x) / kOcclusionSquareSize, 0);
        x1 = std::min((rect.x + rect.width - mView.x) / kOcclusionSquareSize, mNumX - 1);
        y0 = std::max((rect.y - mView.y) / kOcclusionSquareSize, 0);
        y1 = std::min((rect.y + rect.height - mView.y) / kOcclusionSquareSize, mNumY - 1);
        return x0 <= x1 && y0 <= y1;
    }

    uint64_t& Mask(int32_t x, int32_t y) const { return mMasks[x * mNumY + y]; }
};

uint8_t ChannelByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

bool IsInVisibleOcclusionGroup(const Thing& thing)
{
    World* world = World::Instance();
    const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    return groups != nullptr && groups->IsGroupVisible(thing.GetGroup());
}

void AddOcclusionOutline(Thing& hidden)
{
    const ThingData* data = hidden.GetData();
    World* world = World::Instance();
    OutlineList* outlines = world != nullptr ? world->GetOutlineList() : nullptr;
    if (!ConfigOptions::ShowUIAnimations || data == nullptr || outlines == nullptr ||
        data->mDef.mOcclusionOutlineOpacity <= 0.0f)
        return;
    const ThingData::Def& def = data->mDef;
    const Color color(ChannelByte(def.mOcclusionOutlineRed), ChannelByte(def.mOcclusionOutlineGreen),
                      ChannelByte(def.mOcclusionOutlineBlue), 255);
    outlines->Add(&hidden, color, def.mOcclusionOpacity, def.mOcclusionOutlineThickness, def.mOcclusionOutlineThreshold,
                  0.0f, 1.0f, false, false);
}

}  // namespace

Rectangle ObstacleManager::GetOcclusionRect(Obstacle* occluder)
{
    const ThingData* data = occluder->GetData();
    if (data != nullptr && data->mDef.mOcclusionWidth > 0.0f && data->mDef.mOcclusionHeight > 0.0f)
    {
        const float scale = occluder->mAnimation != nullptr ? occluder->mAnimation->GetScale() : 1.0f;
        const Vector2 centre = occluder->GetOffsetLocation(occluder->GetLocation(), occluder->GetScale());
        return RectangleCenteredScaled(centre, static_cast<int32_t>(data->mDef.mOcclusionWidth),
                                       static_cast<int32_t>(data->mDef.mOcclusionHeight), scale);
    }
    return occluder->GetVisibleRect(false);
}

ObstacleManager::OcclusionCounts ObstacleManager::UpdateOcclusion()
{
    OcclusionCounts counts;
    if (!ConfigOptions::UseOcclusion || (ConfigOptions::UseOcclusionUnderUnitCount > 0 &&
                                         COMBAT_UNIT_COUNT > ConfigOptions::UseOcclusionUnderUnitCount))
        return counts;
    ProfileZone zone;
    ProfileZone::Begin(zone, "Obstacle Occlusion", __FILE__, __LINE__);

    std::vector<Thing*> candidates;
    for (Unit* unit : UNITS)
    {
        if (unit != nullptr && unit->CanBeOccluded() && unit->mAnimation != nullptr &&
            (unit->mAnimation->pData == nullptr || !unit->mAnimation->pData->mDef.mOwnerUntargetable))
            candidates.push_back(unit);
    }
    for (uint32_t handle : mLists[static_cast<size_t>(ObstacleListKey::Occludable)])
    {
        Obstacle* obstacle = GetObstacle(handle);
        if (obstacle != nullptr && obstacle->mAnimation != nullptr)
            candidates.push_back(obstacle);
    }

    // Occluders attached since the last step are filed under their tree's root.
    HandleList& roots = mLists[static_cast<size_t>(ObstacleListKey::OccluderRoots)];
    HandleList attached;
    for (uint32_t handle : roots)
    {
        const uint32_t root = GetRootHandle(handle);
        if (root != handle)
        {
            attached.push_back(handle);
            mScratchHandles.push_back(root);
        }
    }
    for (uint32_t handle : attached)
        roots.erase(std::lower_bound(roots.begin(), roots.end(), handle));
    for (uint32_t root : mScratchHandles)
    {
        const auto place = std::lower_bound(roots.begin(), roots.end(), root);
        if (place == roots.end() || *place != root)
            roots.insert(place, root);
    }
    mScratchHandles.clear();

    OcclusionGrid grid;
    const Camera& camera = Camera::Instance();
    grid.mView = camera.GetViewRect();
    grid.mNumX = (grid.mView.width + kOcclusionSquareSize - 1) / kOcclusionSquareSize;
    grid.mNumY = (grid.mView.height + kOcclusionSquareSize - 1) / kOcclusionSquareSize;
    const int32_t numSquares = grid.mNumX * grid.mNumY;
    VEL_CHECK(numSquares >= 0, "kNumGridSquares >= 0", kOcclusionPassOwner,
              "Invalid camera dimensions: %d x %d, zoom: %f, debug zoom: %f", grid.mView.width, grid.mView.height,
              static_cast<double>(camera.GetZoom() / camera.mDebugZoom), static_cast<double>(camera.mDebugZoom));
    if (numSquares <= 0 || numSquares >= kMaxOcclusionSquares)
        return counts;

    std::vector<uint64_t> heapMasks;
    grid.mMasks = OcclusionScratch(static_cast<uint64_t>(numSquares), heapMasks);
    memset(grid.mMasks, 0, static_cast<size_t>(numSquares) * sizeof(uint64_t));
    VEL_CHECK(candidates.size() <= kMaxGridCandidates, "couldBeOccludedSize <= 64", kOcclusionPassOwner,
              "Too many occluded candidates (%d)", static_cast<int32_t>(candidates.size()));
    // Only the first 64 candidates have a bit of their own; the rest are found by screen-space
    // occluders alone.
    const size_t gridCandidates = std::min(candidates.size(), kMaxGridCandidates);
    for (size_t m = 0; m < gridCandidates; ++m)
    {
        int32_t x0, x1, y0, y1;
        if (!grid.Range(candidates[m]->GetExtentsAtUnion(false), x0, x1, y0, y1))
            continue;
        for (int32_t x = x0; x <= x1; ++x)
        {
            for (int32_t y = y0; y <= y1; ++y)
                grid.Mask(x, y) |= uint64_t{1} << m;
        }
    }

    const uint64_t queueSize =
        std::max<uint64_t>(std::bit_ceil(static_cast<uint64_t>(roots.size())), kMinTreeQueueSize);
    std::vector<uint32_t> heapQueue;
    RingBuffer<uint32_t> queue(OcclusionScratch(queueSize, heapQueue), queueSize);
    HandleList settled;
    for (uint32_t root : roots)
    {
        const Obstacle* rootObstacle = GetObstacle(root);
        if (rootObstacle == nullptr || !IsInVisibleOcclusionGroup(*rootObstacle))
            continue;
        Thing* hidden = nullptr;
        queue.Push(root);
        while (queue.Count() > 0)
        {
            Obstacle* occluder = GetObstacle(queue.Pop());
            if (occluder == nullptr)
                continue;
            if (occluder->CausesOcclusion())
            {
                ++counts.mOccluders;
                mScratchHandles.push_back(occluder->mHandle);
                if (hidden == nullptr && !occluder->mUseScreenLocation)
                {
                    int32_t x0, x1, y0, y1;
                    if (grid.Range(GetOcclusionRect(occluder), x0, x1, y0, y1))
                    {
                        for (int32_t x = x0; x <= x1; ++x)
                        {
                            for (int32_t y = y0; y <= y1; ++y)
                            {
                                for (uint64_t bits = grid.Mask(x, y); bits != 0; bits &= bits - 1)
                                {
                                    const int32_t k = std::countr_zero(bits);
                                    if (occluder->Occludes(candidates[k]))
                                    {
                                        hidden = candidates[k];
                                        break;
                                    }
                                }
                            }
                        }
                    }
                }
                else if (hidden == nullptr)
                {
                    ++counts.mScreenSpaceOccluders;
                    for (Thing* candidate : candidates)
                    {
                        if (occluder->Occludes(candidate))
                        {
                            hidden = candidate;
                            break;
                        }
                    }
                }
            }
            for (uint32_t child : occluder->mChildren)
                queue.Push(child);
        }
        if (hidden != nullptr)
        {
            AddOcclusionOutline(*hidden);
            for (uint32_t handle : mScratchHandles)
            {
                if (Obstacle* occluder = GetObstacle(handle))
                    occluder->Occlude();
            }
        }
        else
        {
            bool isSettled = true;
            queue.Push(root);
            while (queue.Count() > 0)
            {
                Obstacle* obstacle = GetObstacle(queue.Pop());
                if (obstacle == nullptr)
                    continue;
                isSettled = obstacle->Unocclude() && !obstacle->CausesOcclusion() && isSettled;
                for (uint32_t child : obstacle->mChildren)
                    queue.Push(child);
            }
            if (isSettled)
                settled.push_back(root);
        }
        mScratchHandles.clear();
    }
    for (uint32_t root : settled)
        roots.erase(std::lower_bound(roots.begin(), roots.end(), root));
    return counts;
}

}  // namespace vel
