#pragma once
// What the draw grid's and the light grid's gathers use for the many candidates of one gather:
// - GatherLiveness: EntityManager::IsAlive with each entity manager looked up once per gather
//   instead of once per entity. The same answers: an index past the table takes IsAlive's own
//   road, which reports it. DestroyedCount sums the managers' destruction counts as the gather
//   began, so that a caller may skip the entities it found alive at an equal sum.
// - GatherView: the view's edges summed once, for Rectangle::Intersects and Rectangle::Contains
//   with the view (the same tests, edges in 64 bits), inline.
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Rectangle.h"

namespace vel
{

class GatherLiveness
{
public:
    bool IsAlive(Entity entity)
    {
        if (entity.mIndex >= static_cast<uint32_t>(EntityManager::kMaxEntities))
            return EntityManager::IsAlive(entity);
        const EntityManager*& manager = mManagers[entity.mManager];
        if (manager == nullptr)
        {
            manager = EntityManager::ForEntity(entity);
            if (manager == nullptr)
                return false;
        }
        return manager->IsAliveInternal(entity);
    }

    // The sum of the destruction counts of the managers whose bits (1 << Entity::mManager) are
    // set, read once per gather. The counts only grow, so an equal sum means none of them moved.
    uint64_t DestroyedCount(uint32_t managers)
    {
        if (!mCountsRead)
        {
            for (uint32_t id = 0; id < kManagerCount; ++id)
                mCounts[id] = EntityManager::GetManager(static_cast<ManagerId>(id)).GetDestroyedCount();
            mCountsRead = true;
        }
        uint64_t sum = 0;
        for (uint32_t id = 0; id < kManagerCount; ++id)
            sum += (managers >> id & 1u) != 0 ? mCounts[id] : 0;
        return sum;
    }

private:
    static constexpr uint32_t kManagerCount = static_cast<uint32_t>(ManagerId::Count);

    // One per value of Entity::mManager's two bits.
    const EntityManager* mManagers[4] = {};
    uint64_t mCounts[kManagerCount] = {};
    bool mCountsRead = false;
};

class GatherView
{
public:
    explicit GatherView(const Rectangle& view)
        : mLeft(view.x),
          mTop(view.y),
          mRight(int64_t{view.x} + view.width),
          mBottom(int64_t{view.y} + view.height)
    {
    }
    // Rectangle::Intersects(view, rect). All four edges are compared every time: a gather's
    // candidates meet the view or not in no order the processor could guess.
    bool Meets(const Rectangle& rect) const
    {
        return (mLeft <= int64_t{rect.x} + rect.width) & (rect.x <= mRight) & (mTop <= int64_t{rect.y} + rect.height) &
               (rect.y <= mBottom);
    }
    // Rectangle::Contains(view, rect).
    bool Holds(const Rectangle& rect) const
    {
        return rect.x >= mLeft && rect.y >= mTop && int64_t{rect.x} + rect.width <= mRight &&
               int64_t{rect.y} + rect.height <= mBottom;
    }

private:
    int64_t mLeft;
    int64_t mTop;
    int64_t mRight;
    int64_t mBottom;
};

}  // namespace vel
