// The targets homing and beam projectiles choose: the allegiance and eligibility filters, and the
// ring search that widens over the unit grid from the projectile's own cells until a ring holds a
// target. The search takes its visited-cell memory from the thread's scratch allocator and
// records its rings for the grid's debug view.
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/DataStructures/LifeData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstdint>

namespace vel
{

namespace
{
constexpr const char* kProjectileTargetingOwner = "Engine.Native/Code/Combat/Projectiles/Projectile";

using GridCell = SpatialHash32::Cell;

// The cells of one ring of the search inside the search bounds.
struct SearchRing
{
    // Both corners belong to the ring. Cells inside its border were covered by the rings before
    // it.
    GridCell mMin;
    GridCell mMax;
};

// Visited-cell memory and the debug record of one search.
class RingWalk
{
public:
    // The caller supplies one zeroed byte for each cell of the bounds and keeps that memory alive
    // as long as the walk. Starting a walk also restarts the shared debug record, which therefore
    // shows the latest search.
    RingWalk(GridCell minCell, GridCell maxCell, uint8_t* visited)
        : mMinCell(minCell),
          mMaxCell(maxCell),
          mHeight(maxCell.y - minCell.y + 1),
          mVisited(visited)
    {
        mMaxVisited = (maxCell.x - minCell.x + 1) * mHeight;
        GridManager::GetClosestRecord& record = GridManager::sGetClosestRecord;
        record.mMinCell = minCell;
        record.mMaxCell = maxCell;
        record.mSearchCount = 0;
    }

    // Marks the cell visited; false when it already was.
    bool Visit(GridCell cell)
    {
        // Cells are numbered column by column. For bounds (3,5) to (5,8) the height is 4 and there
        // are 12 cells: (4,7) gives 1 * 4 + 2 = 6, and the last cell, (5,8), gives 11.
        const int32_t hash = (cell.x - mMinCell.x) * mHeight + (cell.y - mMinCell.y);
        VEL_CHECK(hash >= 0 && hash < mMaxVisited, "hash >= 0 && hash < maxVisitedCells", kProjectileTargetingOwner);
        // The range is tested again besides the check, so a cell outside the bounds counts as
        // visited instead of writing past the array.
        if (hash < 0 || hash >= mMaxVisited || mVisited[hash] != 0)
            return false;
        mVisited[hash] = 1;
        // The debug record keeps as many cells as it holds; the search itself goes on past them.
        GridManager::GetClosestRecord& record = GridManager::sGetClosestRecord;
        if (mVisitedCount < static_cast<int32_t>(record.mSearches.size()))
            record.mSearches[static_cast<size_t>(mVisitedCount)] = GridManager::GetHash().GetSquareIndex(cell);
        ++mVisitedCount;
        return true;
    }

    // Notes where the ring's cells end in the recorded list. The end is capped at the size of that
    // list, since the search may visit more cells than the record keeps.
    void EndRing()
    {
        GridManager::GetClosestRecord& record = GridManager::sGetClosestRecord;
        if (record.mSearchCount < static_cast<int32_t>(record.mSearchEnds.size()))
        {
            record.mSearchEnds[static_cast<size_t>(record.mSearchCount)] =
                std::min(mVisitedCount, static_cast<int32_t>(record.mSearches.size()));
            ++record.mSearchCount;
        }
    }

    int32_t GetVisitedCount() const { return mVisitedCount; }
    int32_t GetMaxVisited() const { return mMaxVisited; }

private:
    GridCell mMinCell;
    GridCell mMaxCell;
    int32_t mHeight = 0;
    int32_t mMaxVisited = 0;
    int32_t mVisitedCount = 0;
    uint8_t* mVisited = nullptr;
};

// The ring's border cells not yet visited: the bottom and top rows across, then the left and right
// columns between them.
std::vector<GridCell> BorderCells(const SearchRing& ring)
{
    // The tests for equal edges keep a ring one row or one column wide from listing a cell twice.
    // A 3 by 3 ring gives 6 cells from the rows and 2 from the columns. Where a side is held back
    // by the search bounds, its cells may have been visited already; Visit filters those out.
    std::vector<GridCell> cells;
    for (int32_t x = ring.mMin.x; x <= ring.mMax.x; ++x)
    {
        cells.push_back({x, ring.mMax.y});
        if (ring.mMin.y != ring.mMax.y)
            cells.push_back({x, ring.mMin.y});
    }
    for (int32_t y = ring.mMin.y + 1; y < ring.mMax.y; ++y)
    {
        cells.push_back({ring.mMin.x, y});
        if (ring.mMin.x != ring.mMax.x)
            cells.push_back({ring.mMax.x, y});
    }
    return cells;
}
}  // namespace

// Without an owner there is no side to compare, so anything matches. An owner or a target that is
// not a unit leaves sameSide to the unit comparison or false: an owner that is no unit passes
// ENEMIES and fails FRIENDS.
bool Projectile::MatchesAllegiance(const Thing* unit, ProjectileAllegiance mode) const
{
    const Thing* owner = Owner();
    if (owner == nullptr)
        return true;
    const Unit* ownerUnit = owner->cast<Unit>();
    const bool sameSide =
        ownerUnit != nullptr && ownerUnit->IsSameAllegiance(unit != nullptr ? unit->cast<Unit>() : nullptr);
    if (mode == ProjectileAllegiance::ENEMIES)
        return !sameSide;
    if (mode == ProjectileAllegiance::FRIENDS)
        return sameSide;
    return true;
}

// Needs life data that allows homing. A thing that is not a unit passes on that and on being
// targetable; units go on to the effect, allegiance and repeat-hit tests.
bool Projectile::IsValidHomingTarget(const Thing* thing) const
{
    const LifeData* life = thing != nullptr && thing->mLife != nullptr ? thing->mLife->GetData() : nullptr;
    if (life == nullptr || !life->mHomingEligible || !thing->IsTargetable())
        return false;
    const Unit* unit = thing->cast<Unit>();
    if (unit == nullptr)
        return true;
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (!def.mIgnoreTargetsWithEffect.empty() && unit->mStatus.HasEffect(def.mIgnoreTargetsWithEffect))
        return false;
    if (!def.mRequireTargetsHaveEffect.empty() && !unit->mStatus.HasEffect(def.mRequireTargetsHaveEffect))
        return false;
    const Thing* owner = Owner();
    // Stands before the allegiance and hit-list tests, so a projectile allowed to return to its
    // owner can choose it even after hitting it.
    if (def.mAllowRepeatedOwnerJumpHit && unit == owner)
        return true;
    if (owner == nullptr)
    {
        if (!CanAffect(unit))
            return false;
    }
    else
    {
        const Unit* ownerUnit = owner->cast<Unit>();
        const bool sameSide = ownerUnit != nullptr && ownerUnit->IsSameAllegiance(unit);
        if ((AffectsFriends() && !sameSide) || (AffectsEnemies() && sameSide))
            return false;
    }
    if (def.mAllowRepeatedJumpHit)
        return true;
    // The hit list holds entity words, not thing ids, so the comparison has to use the unit's
    // entity.
    return std::find(mHitThings.begin(), mHitThings.end(), unit->mEntity.ToWord()) == mHitThings.end();
}

// Returns the unit with the lowest score in the first ring that offers an acceptable one, or null
// when the whole range has none. Ids in ignoredIds are passed over; a null set ignores nobody.
Thing* Projectile::FindClosestTarget(const FixedHashSet32* ignoredIds)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 location = GetLocation();
    // A negative range becomes 0, which keeps the lower bound from passing the upper one and
    // leaves at least the projectile's own cell to search.
    const float range = mRange > 0.0f ? mRange : 0.0f;
    const GridCell minCell = GridManager::GetCell(location.x - range, location.y - range);
    const GridCell maxCell = GridManager::GetCell(location.x + range, location.y + range);
    const int32_t width = maxCell.x - minCell.x + 1;
    const int32_t height = maxCell.y - minCell.y + 1;
    const int32_t maxVisitedCells = width * height;
    VEL_CHECK(maxVisitedCells <= static_cast<int32_t>(GridManager::GetClosestRecord::kMaxVisitedCells),
              "maxVisitedCells <= ArrayCount( GridManager::sGetClosestRecord.Searches )", kProjectileTargetingOwner);

    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    // Declared before the arrays that draw on the allocator, so it is destroyed after them.
    ScratchScope scope(allocator);
    ScratchArray<uint8_t> visited(allocator, static_cast<uint64_t>(maxVisitedCells), uint8_t{0});
    // Twice the live units, so the seen set stays below its load warning.
    const uint64_t filedUnits = static_cast<uint64_t>(std::max(UnitManager::sLiveUnitCount, 0));
    // A negative count was raised to 0 above, as the cast would turn it into a huge number. 100
    // live units ask for 200 buckets and get 256, the next power of two; with few units the
    // minimum applies.
    const uint64_t buckets = std::max<uint64_t>(FixedHashSet32::kMinBuckets, std::bit_ceil(filedUnits * 2));
    ScratchArray<uint32_t> seenStorage(allocator, buckets);
    FixedHashSet32 seen;
    seen.Init(seenStorage.Data(), buckets);
    RingWalk walk(minCell, maxCell, visited.Data());

    // The first ring: the projectile's cell and its neighbours toward the side of the cell it lies on.
    const GridCell cell = GridManager::GetCell(location);
    const int32_t squareSize = GridManager::GetHash().GetSquareSize();
    const Vector2 origin = GridManager::GetHash().mOrigin;
    const float centreX = origin.x + (static_cast<float>(cell.x) + 0.5f) * static_cast<float>(squareSize);
    const float centreY = origin.y + (static_cast<float>(cell.y) + 0.5f) * static_cast<float>(squareSize);
    // With squares of 100 and an origin of 0, cell 2 has its centre at 250: a projectile at x =
    // 230 takes cell 1 as its neighbour, one at 270 takes cell 3. At the edge of the bounds the
    // clamp gives back the own cell, and the ring is one cell wide.
    const int32_t nextX = std::clamp(cell.x + (location.x < centreX ? -1 : 1), minCell.x, maxCell.x);
    const int32_t nextY = std::clamp(cell.y + (location.y < centreY ? -1 : 1), minCell.y, maxCell.y);
    SearchRing ring{{std::min(cell.x, nextX), std::min(cell.y, nextY)},
                    {std::max(cell.x, nextX), std::max(cell.y, nextY)}};
    VEL_CHECK(ring.mMin.x <= ring.mMax.x, "startX <= endX", kProjectileTargetingOwner,
              "startX coord %d <= endX coord %d", ring.mMin.x, ring.mMax.x);
    VEL_CHECK(ring.mMin.y <= ring.mMax.y, "startY <= endY", kProjectileTargetingOwner,
              "startY coord %d <= endY coord %d", ring.mMin.y, ring.mMax.y);

    std::vector<GridCell> cells;
    // The first ring is at most 2 by 2 and has no earlier ring inside it, so all its cells are
    // listed; later rings list their border.
    for (int32_t x = ring.mMin.x; x <= ring.mMax.x; ++x)
    {
        for (int32_t y = ring.mMin.y; y <= ring.mMax.y; ++y)
            cells.push_back({x, y});
    }
    // A slow-turning projectile prefers what lies ahead; one that cannot turn weighs distance alone.
    const float turnWeight = def.mMaxAdjustRate > 0.0f ? 64.0f / (kPi * def.mMaxAdjustRate) : 0.0f;
    Thing* best = nullptr;
    float bestScore = FLT_MAX;
    while (true)
    {
        // The border of the full bounds is the longest a ring can have. The extra 1 covers bounds
        // of a single cell, where the first term is 0.
        const size_t maxCells = static_cast<size_t>(2 * (width + height - 2) + 1);
        VEL_CHECK(cells.size() <= maxCells, "count < maxCells", kProjectileTargetingOwner);
        for (GridCell ringCell : cells)
        {
            if (!walk.Visit(ringCell))
                continue;
            for (uint32_t id : GridManager::GetCellIds(GridCategory::Units, ringCell))
            {
                // A unit can be filed in several cells. The set lets it be judged once, whether it
                // was accepted or rejected the first time.
                if (!seen.Insert(id))
                    continue;
                Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
                if (unit == nullptr || !IsValidHomingTarget(unit) || !CanAffect(unit) ||
                    !MatchesAllegiance(unit, def.mHomingAllegiance) ||
                    (ignoredIds != nullptr && ignoredIds->Contains(static_cast<uint32_t>(unit->mId))))
                    continue;
                if (!unit->IsTargetable() || (unit->IsInvulnerable() && !def.mAllowTargetInvulnerable) ||
                    unit->GetZLocation() > def.mMaxVictimZ || unit->IsAnimationFlagSet())
                    continue;
                // Both sides are squared, which spares a square root. Cells at the corners of the
                // bounds reach beyond the range, so each unit has to be tested as well.
                const float distance = Vector2LengthSquared(unit->GetLocation() - location);
                if (distance > mRangeSqrd)
                    continue;
                const float turn = AngleDifference(GetAngle(), AngleTo(location, unit->GetLocation()));
                // Turning makes a target count as farther away. With turn * turnWeight at 1, a
                // unit at squared distance 100 scores 200 and loses to one straight ahead at 150.
                // On equal scores the first one found stays.
                const float score = distance * (1.0f + turn * turnWeight);
                if (score < bestScore)
                {
                    bestScore = score;
                    best = unit;
                }
            }
        }
        walk.EndRing();
        // A ring that covers the bounds leaves no cell to search, so this ends the loop when
        // nothing was found. A ring is always finished before best is looked at, so all its units
        // compete.
        const bool spansBounds = ring.mMin.x <= minCell.x && ring.mMin.y <= minCell.y && ring.mMax.x >= maxCell.x &&
                                 ring.mMax.y >= maxCell.y;
        if (best != nullptr || spansBounds)
            break;
        // Grows by one cell on each side but stops at the bounds, side by side, so an off-centre
        // start still reaches the far edges.
        ring = {{std::max(ring.mMin.x - 1, minCell.x), std::max(ring.mMin.y - 1, minCell.y)},
                {std::min(ring.mMax.x + 1, maxCell.x), std::min(ring.mMax.y + 1, maxCell.y)}};
        cells = BorderCells(ring);
    }
    VEL_CHECK(walk.GetVisitedCount() <= walk.GetMaxVisited(), "visited <= maxVisitedCells", kProjectileTargetingOwner,
              "visited %d > %d (maxVisitedCells)", walk.GetVisitedCount(), walk.GetMaxVisited());
    // Tallies searches by the number of cells they visited.
    GridManager::sQuerySizeHistogram[walk.GetVisitedCount()] += 1;
    return best;
}

}  // namespace vel
