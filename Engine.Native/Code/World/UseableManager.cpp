/*
 * Keeps a two-way index between things and grid cells: sCells tells which things touch a cell, and
 * sFiled remembers the cells a thing was entered under, so that it can be taken out after it has
 * moved. Marking a thing dirty just queues it; the update turns its use rectangle into a packed
 * range of cells and rewrites the cells when the range differs. The queries merge cell sets into
 * one shared result. Keys have meaning for one grid size, so sizing comes before filing and
 * clearing before a resize.
 */
#include "Code/World/UseableManager.h"

#include "Code/DataStructures/InteractData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"

#include <imgui.h>

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace vel
{

namespace
{

using CellKey = uint32_t;
// A filed thing's cells: the key of its top-left cell in the upper 16 bits, of its bottom-right
// cell in the lower 16.
using CellRange = uint32_t;

struct CellRecord
{
    UseableManager::ThingSet mThings;
};

SpatialHash32 sGrid;
std::unordered_map<CellKey, CellRecord> sCells;
// The range each thing was last entered under. Removal walks this range and not the thing's
// present rectangle, which may have moved since.
std::unordered_map<Thing*, CellRange> sFiled;
UseableManager::ThingSet sDirty;
// Handed out by reference from the three queries, so a query made while a caller still walks this
// set would change it under the walk.
UseableManager::ThingSet sResult;

constexpr float kWindowX = 1574.4f;
constexpr float kWindowY = 81.0f;
constexpr float kWindowWidthFraction = 0.15f;
constexpr Color kScreenRelativeColor{0xFF00FFFFu};
constexpr float kScreenRelativeAlpha = 0.15f;
constexpr Color kCursorCellColor{0xFFBB1E10u};
constexpr Color kCellColor{0xFFF1F0EAu};
constexpr float kCellAlpha = 0.25f;
constexpr Color kHighlightColor{0xFFF7B500u};
constexpr float kHighlightThickness = 2.0f;
constexpr float kHighlightAlpha = 0.25f;
// Grid squares are drawn this much smaller than a cell, so that neighbours stay apart.
constexpr int32_t kCellGap = 2;

CellKey KeyOf(SpatialHash32::Cell cell)
{
    return static_cast<CellKey>(sGrid.GetSquareIndex(cell));
}

// Reverses KeyOf: the row takes the lowest mGridHeightShift bits and the column sits above them.
// With a shift of 4, key 37 is column 2, row 5.
SpatialHash32::Cell CellOfKey(CellKey key)
{
    const int32_t shift = sGrid.mGridHeightShift;
    return SpatialHash32::Cell{static_cast<int32_t>(key >> shift), static_cast<int32_t>(key & ((1u << shift) - 1u))};
}

// Equal ranges mean equal cells, so Update can compare one integer. Keys 37 and 54 pack to 37 *
// 65536 + 54 = 2424886. Each key has to fit in 16 bits, or the first would lose its upper bits in
// the shift.
CellRange PackRange(SpatialHash32::Cell first, SpatialHash32::Cell last)
{
    return (KeyOf(first) << 16) | (KeyOf(last) & 0xFFFFu);
}

// Calls `visit` with the key of every cell from `first` to `last`, column by column.
template <typename Visit>
void ForEachUseCell(SpatialHash32::Cell first, SpatialHash32::Cell last, Visit&& visit)
{
    // Both ends are inclusive, so a rectangle inside one cell still visits that cell. With a
    // height shift of 4, columns 2 to 3 and rows 5 to 6 visit keys 37, 38, 53 and 54.
    for (int32_t column = first.x; column <= last.x; ++column)
    {
        for (int32_t row = first.y; row <= last.y; ++row)
            visit(KeyOf(SpatialHash32::Cell{column, row}));
    }
}

template <typename Visit>
void ForEachUseCell(CellRange range, Visit&& visit)
{
    ForEachUseCell(CellOfKey(range >> 16), CellOfKey(range & 0xFFFFu), visit);
}

// Erasing never creates a record: cells that never held anything stay absent.
void EraseFromCells(Thing* thing, CellRange range)
{
    ForEachUseCell(range, [thing](CellKey key) {
        const auto cell = sCells.find(key);
        if (cell != sCells.end())
            cell->second.mThings.erase(thing);
    });
}

// The set removes duplicates: a thing that spans four visited cells lands in sResult once. A cell
// without a record adds nothing.
void AddCellThings(CellKey key)
{
    const auto cell = sCells.find(key);
    if (cell != sCells.end())
        sResult.insert(cell->second.mThings.begin(), cell->second.mThings.end());
}

// The world rectangle of a grid cell.
RectangleF CellRect(SpatialHash32::Cell cell)
{
    // Cell (2, 1) of 1024-unit squares with the grid's origin at (100, 0) starts at x = 2148, y =
    // 1024.
    const float size = static_cast<float>(sGrid.GetSquareSize());
    return RectangleF(sGrid.mOrigin.x + static_cast<float>(cell.x) * size,
                      sGrid.mOrigin.y + static_cast<float>(cell.y) * size, size, size);
}

void DrawUseRect(Thing* thing)
{
    DrawManager::DrawRectangle(ToRectangleF(UseableManager::GetUseRect(thing)),
                               Color::WithAlpha(kScreenRelativeColor, kScreenRelativeAlpha));
}

void DrawStatistics()
{
    const int64_t gridCells = sGrid.GridSquareCount();
    const float cellShare =
        gridCells > 0 ? static_cast<float>(sCells.size()) / static_cast<float>(gridCells) : 0.0f;
    ImGui::Text("Grid Size: %d x %d, %d", sGrid.mGridWidth, sGrid.GetGridHeight(), sGrid.GetSquareSize());
    ImGui::Text("Grid Origin: %d, %d", TruncateToInt32(sGrid.mOrigin.x), TruncateToInt32(sGrid.mOrigin.y));
    ImGui::Text("%d / %d %.2f", static_cast<int32_t>(sCells.size()), static_cast<int32_t>(gridCells),
                static_cast<double>(cellShare));

    int32_t screenRelative = 0;
    int32_t textBoxes = 0;
    const UseableManager::ThingSet& useables = UseableManager::GetAllUseables();
    for (const Thing* thing : useables)
    {
        screenRelative += thing->mUseScreenLocation ? 1 : 0;
        textBoxes += thing->mText != nullptr ? 1 : 0;
    }
    ImGui::Text("Num useable: %d", static_cast<int32_t>(useables.size()));
    ImGui::Text("Num screen relative: %d", screenRelative);
    ImGui::Text("Num textboxes: %d", textBoxes);

    size_t most = 0;
    // Starts at the largest value so that the first cell lowers it; without cells it must start at
    // 0, or the window would show that largest value. Records emptied by moving things count too,
    // so the minimum can be 0.
    size_t fewest = sCells.empty() ? 0 : std::numeric_limits<size_t>::max();
    size_t total = 0;
    for (const auto& [key, cell] : sCells)
    {
        most = std::max(most, cell.mThings.size());
        fewest = std::min(fewest, cell.mThings.size());
        total += cell.mThings.size();
    }
    const double average = sCells.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(sCells.size());
    ImGui::Text("Max / Square: %d", static_cast<int32_t>(most));
    ImGui::Text("Min / Square: %d", static_cast<int32_t>(fewest));
    ImGui::Text("Avg / Square: %.2f", average);
}

// The use rectangles of the things in the cell under the mouse cursor, whose position is taken
// as a point of the grid as it is.
void DrawScreenRelative()
{
    const PlayerCursor* cursor = CursorManager::GetMouseCursor();
    if (cursor == nullptr)
        return;
    for (Thing* thing : UseableManager::GetUseablesAt(cursor->mPosition))
        DrawUseRect(thing);
}

// Every cell in view; the one under a cursor with its things highlighted.
void DrawGrid()
{
    const Rectangle& view = Camera::Instance().mViewRect;
    const SpatialHash32::Cell first = sGrid.GetCell(static_cast<float>(view.x), static_cast<float>(view.y));
    const SpatialHash32::Cell last = sGrid.GetCell(static_cast<float>(view.x) + static_cast<float>(view.width),
                                                   static_cast<float>(view.y) + static_cast<float>(view.height));
    for (int32_t column = first.x; column <= last.x; ++column)
    {
        for (int32_t row = first.y; row <= last.y; ++row)
        {
            const SpatialHash32::Cell cell{column, row};
            RectangleF square = CellRect(cell);
            // Tested on the whole cell, before the gap is taken off, so a cursor in the gap still
            // counts as over the cell.
            const bool underCursor = CursorManager::IsAnyCursorOverWorldRect(ToRectangle(square));
            square.width -= static_cast<float>(kCellGap);
            square.height -= static_cast<float>(kCellGap);
            DrawManager::DrawRectangle(square, Color::WithAlpha(underCursor ? kCursorCellColor : kCellColor, kCellAlpha));
            if (!underCursor)
                continue;
            // Looked up with find because operator[] would create a record and change the counts
            // shown in the window.
            const auto record = sCells.find(KeyOf(cell));
            if (record == sCells.end())
                continue;
            for (Thing* thing : record->second.mThings)
            {
                thing->DrawHighlight(kHighlightColor, kHighlightThickness, kHighlightAlpha, false, false);
                DrawUseRect(thing);
            }
        }
    }
}

}  // namespace

bool UseableManager::sShowGrid = false;
bool UseableManager::sScreenRelative = false;

void UseableManager::Init(const Rectangle& mapArea)
{
    sGrid.Init(mapArea, kRequestedSquareSize);
}

// Null is ignored, and a thing marked several times before the next Update is filed once.
void UseableManager::MarkDirty(Thing* thing)
{
    if (thing == nullptr)
        return;
    VEL_CHECK(thing->mInteract != nullptr, "thing->Interaction()", nullptr, "Thing has no interaction defined");
    if (thing->mInteract != nullptr)
        sDirty.insert(thing);
}

// Works from the stored range, so neither the thing's rectangle nor its interaction is needed. The
// dirty entry goes before the early return: a thing queued but not yet filed would otherwise still
// be read by the next Update after it was freed.
void UseableManager::Remove(Thing* thing)
{
    sDirty.erase(thing);
    const auto filed = sFiled.find(thing);
    if (filed == sFiled.end())
        return;
    EraseFromCells(thing, filed->second);
    sFiled.erase(filed);
}

// A new thing is entered in its cells, one with an unchanged range is skipped, and a moved one
// leaves its old cells first. Going from key 37 alone to the range 37 to 53 (shift 4) erases it
// from 37, then enters it in 37 and 53.
void UseableManager::Update()
{
    // Nothing called from this loop may mark or remove a thing, since changing sDirty can
    // invalidate the walk.
    for (Thing* thing : sDirty)
    {
        const Rectangle rect = GetUseRect(thing);
        const SpatialHash32::Cell first = sGrid.GetCell(static_cast<float>(rect.x), static_cast<float>(rect.y));
        const SpatialHash32::Cell last =
            sGrid.GetCell(static_cast<float>(rect.x) + static_cast<float>(rect.width),
                          static_cast<float>(rect.y) + static_cast<float>(rect.height));
        const CellRange range = PackRange(first, last);
        // try_emplace leaves an existing entry as it was, so below filed->second still holds the
        // old range.
        const auto [filed, isNew] = sFiled.try_emplace(thing, range);
        if (!isNew)
        {
            if (filed->second == range)
                continue;
            // Must come before the range is overwritten: no other record names the old cells, and
            // the thing's pointer would stay in them.
            EraseFromCells(thing, filed->second);
            filed->second = range;
        }
        ForEachUseCell(first, last, [thing](CellKey key) { sCells[key].mThings.insert(thing); });
    }
    sDirty.clear();
}

const UseableManager::ThingSet& UseableManager::GetUseablesAt(Vector2 point)
{
    sResult.clear();
    AddCellThings(KeyOf(sGrid.GetCell(point)));
    return sResult;
}

const UseableManager::ThingSet& UseableManager::GetUseablesInRect(const Rectangle& rect)
{
    sResult.clear();
    const SpatialHash32::Cell first = sGrid.GetCell(static_cast<float>(rect.x), static_cast<float>(rect.y));
    const SpatialHash32::Cell last = sGrid.GetCell(static_cast<float>(rect.x) + static_cast<float>(rect.width),
                                                   static_cast<float>(rect.y) + static_cast<float>(rect.height));
    ForEachUseCell(first, last, AddCellThings);
    return sResult;
}

// Gathers from the cells, so a thing that is dirty but not yet filed is missing.
const UseableManager::ThingSet& UseableManager::GetAllUseables()
{
    sResult.clear();
    for (const auto& [key, cell] : sCells)
        sResult.insert(cell.mThings.begin(), cell.mThings.end());
    return sResult;
}

Rectangle UseableManager::GetUseRect(Thing* thing)
{
    const Interact* interact = thing->mInteract;
    VEL_CHECK(interact != nullptr, "thing->Interaction()", nullptr, "Thing has no interaction defined");
    if (interact == nullptr)
        return Rectangle(TruncateToInt32(thing->GetLocation().x), TruncateToInt32(thing->GetLocation().y), 0, 0);
    const InteractData& data = *interact->mData;
    if (data.mUseExtents)
    {
        // A thing shown by its text alone has no drawn rectangle (asking would report it as an
        // invisible thing drawn): its text boxes are its extent.
        Rectangle rect = thing->mAnimation != nullptr ? thing->GetVisibleRect(true) : Rectangle();
        if (thing->mText != nullptr)
        {
            for (GUIComponentTextBox* box : thing->mText->GetTextBoxes())
                rect = Rectangle::Union(rect, box->GetBounds());
        }
        return rect;
    }
    // The fraction is cut off after doubling: a distance of 75.3 gives a side of 150.
    const int32_t side = TruncateToInt32(2.0f * data.mDistance);
    return RectangleCentered(interact->GetUseLocation(false), side, side);
}

// The containers are emptied together with the grid because keys and ranges left over would name
// cells of the old size.
void UseableManager::Clear()
{
    sGrid = SpatialHash32();
    sDirty.clear();
    sCells.clear();
    sFiled.clear();
    sResult.clear();
}

void UseableManager::DrawDebugWindow()
{
    if (!ConfigOptions::DebugDrawUseableManager)
        return;
    ImGui::SetNextWindowPos(ImVec2(kWindowX, kWindowY), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(ImGui::GetMainViewport()->Size.x * kWindowWidthFraction, 0.0f));
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    bool open = true;
    if (ImGui::Begin("Debug Useable Manager", &open))
    {
        ImGui::Checkbox("Show Grid", &sShowGrid);
        ImGui::Checkbox("Screen Relative", &sScreenRelative);
        DrawStatistics();
    }
    // ImGui needs End after Begin whatever Begin returned; just the contents depend on the result.
    ImGui::End();
    if (!open)
        ConfigOptions::DebugDrawUseableManager = false;

    // Outside the Begin test, so a collapsed window keeps its overlay.
    if (sScreenRelative)
        DrawScreenRelative();
    else if (sShowGrid)
        DrawGrid();
}

const SpatialHash32& UseableManager::GetGrid()
{
    return sGrid;
}

bool UseableManager::IsDirty(const Thing* thing)
{
    return sDirty.contains(const_cast<Thing*>(thing));
}

bool UseableManager::IsFiled(const Thing* thing)
{
    return sFiled.contains(const_cast<Thing*>(thing));
}

size_t UseableManager::GetCellRecordCount()
{
    return sCells.size();
}

}  // namespace vel
