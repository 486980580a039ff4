#include "Code/Things/Systems/LightGrid.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Things/Light.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <bit>
#include <memory>

namespace vel
{

namespace
{

uint32_t PackRange(int32_t first, int32_t last)
{
    return (static_cast<uint32_t>(first) << 16) | (static_cast<uint32_t>(last) & 0xFFFFu);
}

// A light the gathering may draw: a live light animation not yet seen whose owner thing, while it
// lives, is not hidden.
bool IsDrawable(Light& light)
{
    if (light.mAnim == nullptr)
        return false;
    const Thing* owner = light.GetOwnerThing();
    return owner == nullptr || owner->mVisible;
}

}  // namespace

void LightGrid::Init(const SpatialHash32* geometry)
{
    Clear();
    mSpatialHash = geometry;
    mCells.resize(geometry != nullptr ? static_cast<size_t>(geometry->GridSquareCount()) : 0);
}

void LightGrid::Clear()
{
    std::vector<std::vector<Light*>>().swap(mCells);
    tsl::robin_map<Light*, uint32_t>().swap(mRanges);
}

void LightGrid::ForEachSquare(uint32_t packedRange, Light* light, bool insert)
{
    const int32_t heightShift = mSpatialHash->mGridHeightShift;
    const int32_t rowMask = (1 << heightShift) - 1;
    const int32_t first = static_cast<int32_t>(packedRange >> 16);
    const int32_t last = static_cast<int32_t>(packedRange & 0xFFFFu);
    for (int32_t column = first >> heightShift; column <= (last >> heightShift); ++column)
    {
        for (int32_t row = first & rowMask; row <= (last & rowMask); ++row)
        {
            const size_t index = static_cast<size_t>((column << heightShift) + row);
            if (index >= mCells.size())
                continue;
            std::vector<Light*>& cell = mCells[index];
            if (insert)
            {
                cell.push_back(light);
                continue;
            }
            const auto found = std::find(cell.begin(), cell.end(), light);
            if (found != cell.end())
                cell.erase(found);
        }
    }
}

void LightGrid::Insert(Light* light)
{
    VEL_CHECK(light != nullptr, "light", nullptr);
    if (light == nullptr || mSpatialHash == nullptr)
        return;
    const Rectangle rect = light->GetBounds(true);
    const SpatialHash32::Cell first =
        mSpatialHash->GetCell(static_cast<float>(rect.x), static_cast<float>(rect.y));
    const SpatialHash32::Cell last =
        mSpatialHash->GetCell(static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height));
    const uint32_t packed = PackRange(mSpatialHash->GetSquareIndex(first), mSpatialHash->GetSquareIndex(last));

    const auto found = mRanges.find(light);
    if (found != mRanges.end())
    {
        if (found->second == packed)
            return;
        ForEachSquare(found->second, light, false);
        mRanges[light] = packed;
    }
    else
    {
        mRanges.emplace(light, packed);
    }
    ForEachSquare(packed, light, true);
}

void LightGrid::Remove(Light* light)
{
    const auto found = mRanges.find(light);
    if (found == mRanges.end())
        return;
    ForEachSquare(found->second, light, false);
    mRanges.erase(found);
}

uint64_t LightGatherBuckets(uint64_t lightCount)
{
    const uint64_t wanted = std::bit_ceil(lightCount * 2);
    return wanted > FixedHashSet32::kMinBuckets ? wanted : FixedHashSet32::kMinBuckets;
}

void LightDrawGrid(LightGrid& grid, const Rectangle& view, std::vector<IRenderComponent*>& drawList, uint64_t buckets)
{
    const SpatialHash32* geometry = grid.mSpatialHash;
    if (geometry == nullptr)
        return;
    const SpatialHash32::Cell first = geometry->GetCell(static_cast<float>(view.x), static_cast<float>(view.y));
    const SpatialHash32::Cell last =
        geometry->GetCell(static_cast<float>(view.x + view.width), static_cast<float>(view.y + view.height));

    // The set's buckets come from the thread's scratch memory; when that runs out the heap serves,
    // so a crowded frame still draws every light once.
    ThreadBumpAllocator& scratch = ThreadBumpAllocator::Current();
    const uint64_t mark = scratch.mOffset;
    std::unique_ptr<uint32_t[]> heapBuckets;
    auto* bucketArray = static_cast<uint32_t*>(scratch.Alloc(buckets * sizeof(uint32_t), alignof(uint32_t)));
    if (bucketArray == nullptr)
    {
        heapBuckets = std::make_unique<uint32_t[]>(buckets);
        bucketArray = heapBuckets.get();
    }
    FixedHashSet32 seen;
    seen.Init(bucketArray, buckets);

    const int32_t side = geometry->GetSquareSize();
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            const Rectangle square(static_cast<int32_t>(static_cast<float>(x << geometry->mGridSquareShift) + geometry->mOrigin.x),
                                   static_cast<int32_t>(static_cast<float>(y << geometry->mGridSquareShift) + geometry->mOrigin.y),
                                   side, side);
            const bool inside = Rectangle::Contains(view, square);
            const int32_t index = (x << geometry->mGridHeightShift) + y;
            if (index < 0 || static_cast<size_t>(index) >= grid.mCells.size())
            {
                VEL_LOG(kLogError, "Grid index invalid, Index %d out of %d, Coords: (%d,%d)", index,
                        static_cast<int32_t>(grid.mCells.size()), x, y);
                VEL_REPORT("index < cells", nullptr, "Grid index invalid, Index %d out of %d, Coords: (%d,%d)", index,
                           static_cast<int32_t>(grid.mCells.size()), x, y);
                continue;
            }
            for (Light* light : grid.mCells[static_cast<size_t>(index)])
            {
                if (light == nullptr)
                {
                    VEL_LOG(kLogError, "Light in GridSquare is nullptr");
                    VEL_REPORT("light", nullptr, "Light in GridSquare is nullptr");
                    continue;
                }
                // Seen first: a light listed in several squares pays the liveness check once.
                if (!seen.Insert(light->mEntity.ToWord()) || !EntityManager::IsAlive(light->mEntity))
                    continue;
                if (!IsDrawable(*light))
                    continue;
                if (inside || Rectangle::Intersects(light->GetBounds(true), view))
                    drawList.push_back(light);
            }
        }
    }
    scratch.Rewind(mark);
}

void LightGatherJob(Job* job)
{
    LightGatherEntry* entry = nullptr;
    __builtin_memcpy(&entry, JobSystem::GetData(job), sizeof(entry));
    LightDrawGrid(*entry->mGrid, Camera::Instance().mViewRect, *entry->mDrawList,
                  LightGatherBuckets(entry->mLightCount));
}

void LightGatherRootJob(Job* job)
{
    LightGatherRootData data;
    __builtin_memcpy(&data, JobSystem::GetData(job), sizeof(data));
    for (uint64_t i = 0; i < data.mCount; ++i)
    {
        LightGatherEntry* entry = &data.mEntries[i];
        Job* child = JobSystem::CreateJobAsChild(job, &LightGatherJob, "LightGather %s", entry->mGroup.c_str());
        JobSystem::SetData(child, &entry, sizeof(entry));
        JobSystem::Run(child);
    }
}

}  // namespace vel
