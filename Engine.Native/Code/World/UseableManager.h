#pragma once
// UseableManager: files every thing that has an interaction in a coarse grid over the current map,
// so that use-target searches and input find the useables near a point or in a rectangle without
// walking all things. A static class over process-wide state of its own.
//
// Things are not filed at once: MarkDirty queues them and Update (once per world step) re-files
// each dirty thing under every cell its use rectangle covers, skipping those whose cell range did
// not change. Queries return the candidates of the touched cells; the caller does the exact
// distance and use tests. Points and rectangles outside the grid clamp to its edge cells. Every
// query answers in one shared set, emptied first: a caller finishes with one result before the
// next query. Cell records live until Clear, so moving things never churn the cell map.
//
// The cells hold raw pointers: a thing calls Remove before it is freed. Map::Load sizes the grid
// (Init); World::Clear empties everything. Main thread only.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <unordered_set>

namespace vel
{

class SpatialHash32;
class Thing;

class UseableManager
{
public:
    using ThingSet = std::unordered_set<Thing*>;

    // The square size the grid asks for; the grid turns it into 1024-unit cells.
    static constexpr int32_t kRequestedSquareSize = 512;

    // Sizes the grid to the map's area. Things filed before stay filed under their old keys until
    // they are re-filed or cleared, so a new map comes after Clear.
    static void Init(const Rectangle& mapArea);
    // Queues the thing for re-filing on the next Update. A thing without an interaction is
    // reported and left out: its use rectangle needs the interaction.
    static void MarkDirty(Thing* thing);
    // Takes the thing out of the dirty set, every cell of its range and the filed things. A thing
    // neither filed nor dirty changes nothing.
    static void Remove(Thing* thing);
    // Re-files every dirty thing and empties the dirty set.
    static void Update();

    // The things of the cell that holds the point.
    static const ThingSet& GetUseablesAt(Vector2 point);
    // The things of every cell from the one of the top-left corner to the one of the bottom-right
    // corner (x + width, y + height), both inclusive.
    static const ThingSet& GetUseablesInRect(const Rectangle& rect);
    // Every filed thing, once.
    static const ThingSet& GetAllUseables();
    // The area a thing is used from: its visible rectangle (with its text boxes) when its data uses
    // extents, else a square of twice the data's Distance centred on its use location.
    static Rectangle GetUseRect(Thing* thing);
    // Unsizes the grid and empties the dirty set, the cells, the filed things and the result.
    static void Clear();

    // The "Debug Useable Manager" window and its overlay; nothing while the option
    // DebugDrawUseableManager is off, and closing the window turns the option off. With "Screen
    // Relative" checked the overlay fills the use rectangles of the things in the cell of the mouse
    // cursor's screen position; otherwise, with "Show Grid" checked, it draws the cells in view and
    // highlights the things of the cell under a cursor.
    static void DrawDebugWindow();
    // The window's check boxes "Show Grid" and "Screen Relative".
    static bool sShowGrid;
    static bool sScreenRelative;

    // --- Introspection ---
    static const SpatialHash32& GetGrid();
    static bool IsDirty(const Thing* thing);
    static bool IsFiled(const Thing* thing);
    // Cell records created since the last Clear.
    static size_t GetCellRecordCount();
};

}  // namespace vel
