#pragma once
// GridManager: the spatial index of the game world, a static class. Every unit and obstacle is
// filed by 32-bit id (a unit's thing id, an obstacle's handle; the grid never dereferences them)
// in the square cells of a uniform grid laid over the map, separately per GridCategory.
//
// Filing is deferred: QueueRefile records the categories and packed cell range a thing should be
// filed under, and Update applies every queued refile once per world step (a second refile of an
// id before the update replaces the first). Remove is immediate and also drops a queued refile.
// Queries therefore see the grid as of the last update. Init sizes the grid to a map's area
// (SpatialHash32 picks 128- to 1024-pixel squares); Clear empties every cell and entry but keeps
// queued refiles, so every filed thing is removed before the map changes. The operations that
// change the grid run under a single-thread check that reports, never blocks. Main thread only.
//
// The collision query and the debug window are stand-ins until they are built
// (GridManagerLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vel
{

struct CollisionParameters;
class Thing;

// The grids a thing can be filed in; the value is the bit number in a category mask. The names
// are also the grid titles of the debug window.
enum class GridCategory : uint32_t
{
    Units = 0,
    AllObstacles = 1,
    StopsProjectileObstacles = 2,
    StopUnitObstacles = 3,
    MovementReactionObstacles = 4,
    FoostepReactionObstacles = 5,
    Count = 6,
};

constexpr uint32_t GridCategoryBit(GridCategory category)
{
    return 1u << static_cast<uint32_t>(category);
}

class GridManager
{
public:
    // What an id is filed under: a category mask and a packed cell range.
    struct GridEntry
    {
        uint32_t mCategories = 0;
        uint32_t mCellRange = 0;
    };

    // The result of a collision query: the units and obstacles hit, in examination order, and how
    // far the query shape must move to separate from them.
    struct CollisionResult
    {
        std::vector<Thing*> mUnits;
        std::vector<Thing*> mObstacles;
        Vector2 mTranslation;

        // The first obstacle hit, else the first unit hit, else null.
        Thing* GetFirst() const;
    };

    using Cell = std::unordered_set<uint32_t>;

    // Clears the grid and sizes it to the map's area.
    static void Init(const Rectangle& mapArea);
    // Empties every cell and forgets every filed id; queued refiles stay.
    static void Clear();
    // Clear, and the queued refiles are dropped too (the world exits).
    static void Shutdown();
    // Applies every queued refile and empties the queue.
    static void Update();
    // Queues the id to be filed under `categories` over the packed cell range at the next Update.
    static void QueueRefile(uint32_t id, uint32_t categories, uint32_t cellRange);
    // Takes the id out of every cell and forgets it, at once; its queued refile is dropped. An id
    // never filed changes nothing.
    static void Remove(uint32_t id);
    // Takes the id out of one category's cells at once; its entry, bit included, stays.
    static void RemoveFromCategory(uint32_t id, GridCategory category);

    // The cell holding a world point, clamped into the grid.
    static SpatialHash32::Cell GetCell(float x, float y) { return sHash.GetCell(x, y); }
    static SpatialHash32::Cell GetCell(Vector2 point) { return sHash.GetCell(point); }
    // The cells a rectangle covers, packed: (index of the top-left cell << 16) | index of the
    // bottom-right cell (x + width, y + height).
    static uint32_t GetCellRange(const Rectangle& rect);
    // The ids filed in one category at a cell; an empty set outside the sized grid.
    static const Cell& GetCellIds(GridCategory category, SpatialHash32::Cell cell);
    // What the id was filed under at the last Update; null when it was never filed.
    static const GridEntry* FindEntry(uint32_t id);
    // The id is filed or has a refile queued.
    static bool IsFiledOrQueued(uint32_t id);
    static const SpatialHash32& GetHash() { return sHash; }

    // The units and obstacles the query shape collides with.
    static CollisionResult DetectCollisions(CollisionParameters& parameters);
    // The grid's debug window at the given screen slot.
    static void DrawDebugWindow(Vector2 slot);

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    static SpatialHash32 sHash;
};

}  // namespace vel
