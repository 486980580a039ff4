#pragma once
// GridManager: the spatial index of the game world, a static class. Every unit and obstacle is
// filed by 32-bit id (a unit's thing id, an obstacle's handle; the grid never dereferences them)
// in the square cells of a uniform grid laid over the map, separately per GridCategory.
//
// Units and obstacles are numbered by different managers whose numbers meet (map unit ids and the
// handles of a fresh obstacle table both start low), so the grid keeps the filing state of each
// kind apart: a unit and an obstacle of the same number never touch each other's entry. A unit is
// filed only under Units and an obstacle never is, so a refile's categories tell its kind; removal
// names it.
//
// Filing is deferred: QueueRefile records the categories and packed cell range a thing should be
// filed under, and Update applies every queued refile once per world step (a second refile of an
// id before the update replaces the first). Remove is immediate and also drops a queued refile.
// Queries therefore see the grid as of the last update. Init sizes the grid to a map's area
// (SpatialHash32 picks 128- to 1024-pixel squares) and drops refiles queued under the previous
// geometry; Clear empties every cell and entry but keeps queued refiles. A refile whose range does
// not fit the current grid is reported and skipped; an area too large for 16-bit cell indices is
// reported and leaves the grid without cells (it files nothing). The operations that change the
// grid run under a single-thread check that reports, never blocks. Main thread only.
//
// Line queries (GridLineQueries.cpp) walk the cells a segment enters, in order, and test the
// candidates of those cells against their polygons; each writes a line record for the debug window
// (GridDebugWindow.cpp).
#include "Code/Helpers/SingleThreadGuard.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Helpers/Vector2.h"

#include <tsl/robin_map.h>
#include <tsl/robin_set.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

class DebugOverlayText;
struct Color;
struct CollisionParameters;
struct Rectangle;
class Thing;
class Unit;
class Weapon;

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

constexpr uint32_t kGridCategoryCount = static_cast<uint32_t>(GridCategory::Count);

constexpr uint32_t GridCategoryBit(GridCategory category)
{
    return 1u << static_cast<uint32_t>(category);
}

// Whose number a filed id is.
enum class GridIdKind : uint8_t
{
    Unit = 0,      // a unit's thing id
    Obstacle = 1,  // an obstacle manager handle
    Count = 2,
};

constexpr size_t kGridIdKindCount = static_cast<size_t>(GridIdKind::Count);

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

    // The ids filed at one square: no order, no duplicates.
    using Cell = tsl::robin_set<uint32_t>;

    // The cells of one category over a geometry it does not own, indexed by square index.
    class CellGrid
    {
    public:
        // Clear, then one empty cell per square of `hash` (none when `hash` is too large for 16-bit
        // indices or not sized).
        void Init(const SpatialHash32* hash);
        // Frees every cell's storage and empties the array; its capacity stays for the next map.
        void Clear();
        // Inserts the id into every cell of the packed range.
        void Add(uint32_t id, uint32_t range);
        // Erases the id from every cell of the packed range; absent ids are ignored.
        void Remove(uint32_t id, uint32_t range);
        // Nothing for equal ranges, else Remove over the old range and Add over the new.
        void Move(uint32_t id, uint32_t newRange, uint32_t oldRange);
        // The ids at a square index; an empty set outside the grid.
        const Cell& GetCell(int64_t index) const;
        size_t GetCellCount() const { return mCells.size(); }
        // The packed range lies inside this grid (min corner not beyond max on either axis).
        bool Holds(uint32_t range) const;

    private:
        template <typename Visit>
        void ForEachCell(uint32_t range, Visit&& visit);

        const SpatialHash32* mHash = nullptr;
        std::vector<Cell> mCells;
    };

    // A crossing found by the closest-intersection line queries; the heap yields the smallest
    // squared distance from the segment start first.
    struct IntersectionCandidate
    {
        float mPriority = 0.0f;
        Vector2 mPoint;
    };

    // One line query, drawn by the debug window.
    struct RayRecord
    {
        const char* mName = nullptr;
        Vector2 mStart;
        Vector2 mEnd;
    };

    // One closest-free-location search: the requested location first, then the points tried.
    struct ClosestLocationRecord
    {
        bool mFailed = false;
        std::vector<Vector2> mPoints;
    };

    // The last projectile target search: its cell area, the cumulative end of each search's
    // cells in mSearches, and the visited cell indices.
    struct GetClosestRecord
    {
        static constexpr size_t kMaxSearches = 32;
        static constexpr size_t kMaxVisitedCells = 2048;

        SpatialHash32::Cell mMinCell;
        SpatialHash32::Cell mMaxCell;
        int32_t mSearchCount = 0;
        std::array<int32_t, kMaxSearches> mSearchEnds{};
        std::array<int32_t, kMaxVisitedCells> mSearches{};
    };

    static constexpr size_t kRecentRayCount = 4;
    static constexpr size_t kClosestLocationRecordCount = 8;

    // Clears the grid, drops queued refiles, sizes the grid to the map's area and clears the path
    // finder's search.
    static void Init(const Rectangle& mapArea);
    // Empties every cell, forgets every filed id and the query statistics; queued refiles stay.
    static void Clear();
    // The world exits: queued refiles, cells, statistics and query records are released and the
    // path finder frees its storage.
    static void Shutdown();
    // Applies every queued refile and empties the queue.
    static void Update();
    // Queues the id to be filed under `categories` over the packed cell range at the next Update.
    // Categories with the Units bit are a unit's (other bits beside it are reported and dropped),
    // any others an obstacle's.
    static void QueueRefile(uint32_t id, uint32_t categories, uint32_t cellRange);
    // Takes the id of that kind out of every cell and forgets it, at once; its queued refile is
    // dropped. An id never filed changes nothing.
    static void Remove(uint32_t id, GridIdKind kind);
    // Takes the id out of one category's cells at once (a unit's id for Units, an obstacle's for
    // the others); its queued refile is dropped, its entry, bit included, stays.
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
    static const GridEntry* FindEntry(uint32_t id, GridIdKind kind);
    // The id is filed or has a refile queued.
    static bool IsFiledOrQueued(uint32_t id, GridIdKind kind);
    static const SpatialHash32& GetHash() { return sHash; }
    // Counts one query over the cell rectangle between the two cells in sQuerySizeHistogram.
    static void RecordQuerySize(SpatialHash32::Cell minCell, SpatialHash32::Cell maxCell);

    // --- Area and point queries (the grid as of its last update; nothing changes it) ---
    // The handles filed in the covered cells of one category: stops-projectiles when asked, else
    // stops-units, else movement-reactions, else all obstacles (the first flag set wins). Each
    // handle once, in no particular order; candidates only, no bounds or polygon test.
    static std::vector<uint32_t> GetObstacles(const Rectangle& area, bool stopsProjectiles, bool stopsUnits,
                                              bool movementReactions);
    // The units filed in the covered cells, each once, in the order first met; no bounds test.
    static std::vector<Unit*> GetUnits(const Rectangle& area);
    // Whether a blocking obstacle's or unit's polygon holds the location, looking at its one cell.
    // The stop flags require that stop bit of an obstacle; requirePreferAvoid and
    // requireBlockSpawns skip units whose data lacks that flag.
    static bool IsLocationBlocked(Vector2 location, bool stopsProjectiles, bool stopsUnits, bool checkObstacles,
                                  bool checkUnits, bool requirePreferAvoid, bool requireBlockSpawns);
    // The location when it is free, else the first free point of up to maxAttempts random tries,
    // attempt i at 32 to 32 (i + 1) pixels away; (0, 0) when every try is blocked. Each search is
    // recorded for the debug window in the next of sClosestLocationRecords.
    static Vector2 FindClosestNonBlockedLocation(Vector2 location, int32_t maxAttempts, bool stopsProjectiles,
                                                 bool stopsUnits, bool checkUnits, bool requireBlockSpawns);

    // The units and obstacles the query shape collides with, each examined once (everything
    // examined joins the parameters' ignore sets); with mMovementQuery the pathfinder's fast
    // variant (first hit only, no translation). The cell list is sized from mBounds' own cells.
    static CollisionResult DetectCollisions(CollisionParameters& parameters);

    // --- Line queries (the grid as of its last update; nothing changes it) ---
    // The cells a segment enters, in walk order (ties step in x), as square indices; at most
    // `capacity`. A walk cut short by the capacity is reported. A point or a segment inside one cell
    // gives its one cell.
    static int32_t RayCast(Vector2 start, Vector2 end, int32_t* out, int32_t capacity);
    // The cells of the band's two edges (width is the band's full width): the first edge's walk,
    // then the second's cells the first lacks. Never writes past `capacity`: cells beyond it are
    // reported and dropped. A zero-length band walks the start cell.
    static int32_t RayCastWide(Vector2 start, Vector2 end, float width, int32_t* out, int32_t capacity);
    // The capacity a cell list of the line queries needs: 2 x max(columns, rows).
    static int32_t GetLineCellCapacity();
    // The handles filed along the line (a band when width > 0) in the category the flags pick as
    // GetObstacles does: each once, in walk order, at most 256.
    static std::vector<uint32_t> GetObstaclesInLine(Vector2 start, Vector2 end, float width, bool stopsProjectiles,
                                                    bool stopsUnits, bool movementReactions);
    // The first obstacle in walk order whose polygon the line (or band) meets, after the filters;
    // null for start == end.
    static Thing* GetLineOfSightBlocker(Vector2 start, Vector2 end, Thing* ignore, bool requireInvulnerable,
                                        float minimumHeight, float width, bool stopsProjectiles, bool stopsUnits);
    // The first unit in walk order whose polygon the line (or band) meets.
    static Unit* GetUnitInLineOfSight(Vector2 start, Vector2 end, float width, Thing* ignore, bool requirePreferAvoid);
    // Whether an obstacle of the asked stop categories or a unit crosses the segment or holds its
    // start.
    static bool IsLineBlocked(Vector2 start, Vector2 end, bool checkObstacles, bool checkUnits, bool stopsProjectiles,
                              bool stopsUnits, bool requirePreferAvoid, bool requireBlockSpawns);
    // The nearest crossing of the segment with a projectile-stopping outline after skipping
    // skipCount nearer ones; (0, 0) when none.
    static Vector2 GetClosestStopsProjectilesIntersection(Vector2 start, Vector2 end, Thing* ignore, float minimumZ,
                                                          float maximumZ, float grow, int32_t skipCount,
                                                          bool includeUnits, Weapon* weapon);
    // The nearest crossing with a unit-stopping obstacle's outline; (0, 0) when none.
    static Vector2 GetClosestStopsUnitsIntersection(Vector2 start, Vector2 end);
    // Registers a movement reaction for every movement-reaction obstacle the swept line (or band)
    // touches, once each, in walk order.
    static void CheckMovementReactions(Vector2 start, Vector2 end, float width);
    // Writes a line record into the next slot of sRecentRays (the oldest once all are used).
    static void RecordRay(const char* name, Vector2 start, Vector2 end);

    // --- Debug window (GridDebugWindow.cpp) ---
    // The grid's debug window and overlays at the given screen slot; nothing while the option
    // DebugGridManager is off.
    static void DrawDebugWindow(Vector2 slot);
    // A check box of one show-mask bit, its label in the bit's palette colour.
    static void CategoryCheckbox(const char* label, int32_t& showMask, int32_t bit);
    // Highlights every live obstacle of one cell of a category grid.
    static void DrawCellObstacles(int32_t cellIndex, GridCategory category, Color colour);
    // A text bar chart of a grid's occupancy (ids in a cell -> cells), written at `text`.
    static void DrawCellDistribution(DebugOverlayText& text, const char* title,
                                     const tsl::robin_map<int64_t, int64_t>& histogram, int32_t cellCount,
                                     Color colour);

    // The debug window's switches: bit 0 shows the grid, bits 1 to 6 the cell contents per
    // category under the cursor.
    static int32_t sDebugShowMask;
    static bool sDebugShowRayCast;
    static bool sDebugShowGetClosest;
    static bool sDebugShowDistribs;
    static bool sDebugShowClosestRecords;

    // Number of cells a query looked at -> number of such queries.
    static tsl::robin_map<int64_t, int64_t> sQuerySizeHistogram;
    // The work heap of the closest-intersection line queries.
    static std::vector<IntersectionCandidate> sIntersectionHeap;
    static std::array<RayRecord, kRecentRayCount> sRecentRays;
    static std::array<ClosestLocationRecord, kClosestLocationRecordCount> sClosestLocationRecords;
    // The record the next closest-location search takes, advanced modulo the record count.
    static uint32_t sNextClosestLocationRecord;
    static GetClosestRecord sGetClosestRecord;
    // The slot of sRecentRays the next line record takes.
    static uint32_t sNextRecentRay;

private:
    using EntryMap = tsl::robin_map<uint32_t, GridEntry>;

    static void ApplyRefile(uint32_t id, const GridEntry& next, EntryMap& entries);

    static SpatialHash32 sHash;
    static std::array<CellGrid, kGridCategoryCount> sGrids;
    // Per GridIdKind: what each id is filed under now, and the refiles queued since the last Update.
    static std::array<EntryMap, kGridIdKindCount> sEntries;
    static std::array<EntryMap, kGridIdKindCount> sPendingRefiles;
    static ThreadOwnerWord sAccessGuard;
};

}  // namespace vel
