// The grid's debug window and world overlays: the squares in view, the contents of the square under
// a cursor per category, the last line queries, the last projectile target search, the occupancy
// of the six grids and the last closest-free-location searches.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugText.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderMeshType.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GridManager.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

// DrawWorldQuad puts its own alpha in place of the one in these constants, so their alpha byte
// counts only where a colour goes straight to text, lines, arrows or highlights.
constexpr Color kGridHighlightColor(0xFFBB1E10u);
constexpr Color kGridLightGreyColor(0xFFF1F0EAu);
constexpr Color kGridCastGreenColor(0xFF33A532u);
constexpr Color kGridWhiteColor(0xFFFFFFFFu);
constexpr Color kGridRed = DebugPalette[0];
constexpr Color kGridGreen = DebugPalette[1];

constexpr float kGridSquareAlpha = 0.25f;
constexpr float kGridObstacleAlpha = 0.15f;
constexpr float kGridSearchAlpha = 0.33f;
constexpr float kGridUnitHighlightWidth = 4.0f;
constexpr float kGridUnitHighlightStrength = 0.5f;
constexpr float kGridObstacleHighlightWidth = 2.0f;
constexpr float kGridObstacleHighlightStrength = 0.25f;
constexpr float kGridArrowThickness = 2.0f;
constexpr float kGridRecordLineThickness = 2.0f;
constexpr float kGridRecordResultThickness = 5.0f;
constexpr float kGridWindowWidthFraction = 0.1f;
constexpr float kGridTextScale = 0.75f;
// The text column's width, and the widest bar of a distribution line in characters (274 / 16).
constexpr int32_t kGridTextColumnWidth = 274;
// Integer division gives 17. With the scale DrawCellDistribution derives from it, a bar comes out
// at 16 characters or fewer.
constexpr int64_t kGridBarCharacters = kGridTextColumnWidth / 16;

// Indexed by the numeric value of GridCategory, side by side with sGrids in DrawDebugWindow, so
// the order must follow the enum. The check box table below has another order (Stops Units comes
// before Stops Projectiles), so an index into one table must not be used on the other.
constexpr std::array<const char*, kGridCategoryCount> kGridCategoryNames{
    "Units", "AllObstacles", "StopsProjectileObstacles", "StopUnitObstacles", "MovementReactionObstacles",
    "FoostepReactionObstacles",
};
// The check boxes of show-mask bits 1 to 6, one per category grid in this order.
constexpr std::array<std::pair<const char*, GridCategory>, kGridCategoryCount> kGridCategoryBoxes{{
    {"Units", GridCategory::Units},
    {"All Obstacles", GridCategory::AllObstacles},
    {"Stops Units", GridCategory::StopUnitObstacles},
    {"Stops Projectiles", GridCategory::StopsProjectileObstacles},
    {"Movement Reactions", GridCategory::MovementReactionObstacles},
    {"Footstep Reactions", GridCategory::FoostepReactionObstacles},
}};

// Splits a flat cell index into column (high bits) and row (low bits), undoing the packing RayCast
// writes. It relies on the grid height being 1 << mGridHeightShift: with shift 6 and height 64,
// index 200 gives column 200 >> 6 = 3 and row 200 & 63 = 8, and 3 * 64 + 8 is 200 again.
SpatialHash32::Cell GridDebugCellOf(int32_t index)
{
    const SpatialHash32& hash = GridManager::GetHash();
    return SpatialHash32::Cell{index >> hash.mGridHeightShift, index & (hash.GetGridHeight() - 1)};
}

// World rectangle of a cell, measured from the hash's origin rather than from world zero. With
// origin (-100, -100) and side 50, cell (2, 3) starts at (0, 50) and is 50 by 50.
RectangleF SquareOf(SpatialHash32::Cell cell)
{
    const SpatialHash32& hash = GridManager::GetHash();
    const float side = static_cast<float>(hash.GetSquareSize());
    return RectangleF(hash.mOrigin.x + static_cast<float>(cell.x) * side,
                      hash.mOrigin.y + static_cast<float>(cell.y) * side, side, side);
}

// The alpha argument replaces the colour's own, which lets one constant serve for squares,
// obstacle bounds and search results at different strengths.
void DrawWorldQuad(const RectangleF& area, Color colour, float alpha)
{
    DrawManager::DrawTexturedQuad(TextureHandle(), area, Color::WithAlpha(colour, alpha), 0.0f, 1.0f, Vector2(), 0,
                                  static_cast<uint8_t>(RenderMeshType::Flat), 1.0f);
}

// Both corners are included, so (2, 3) to (4, 3) draws three squares. If last lies below first on
// either axis the loops draw nothing.
void DrawSquares(SpatialHash32::Cell first, SpatialHash32::Cell last, Color colour, float alpha)
{
    for (int32_t column = first.x; column <= last.x; ++column)
    {
        for (int32_t row = first.y; row <= last.y; ++row)
            DrawWorldQuad(SquareOf({column, row}), colour, alpha);
    }
}

ImVec4 ToImGuiColor(Color colour)
{
    constexpr float kByte = 255.0f;
    return ImVec4(static_cast<float>(colour.Red()) / kByte, static_cast<float>(colour.Green()) / kByte,
                  static_cast<float>(colour.Blue()) / kByte, static_cast<float>(colour.Alpha()) / kByte);
}

// Multiplies before dividing, in 64 bits, and truncates: 1 of 3 gives 33 and 1 of 200 gives 0. A
// whole of zero gives 0 instead of a division by zero.
int32_t Percent(int64_t part, int64_t whole)
{
    return whole > 0 ? static_cast<int32_t>(part * 100 / whole) : 0;
}

// Writes one line of the text column and moves the column down.
void WriteGridLabel(DebugOverlayText& text, const char* label, const std::string& value, Color colour)
{
    DrawDebugLabel(label, value, text.mPosition, colour, kGridTextScale);
    text.mPosition.y += GetDebugOverlayLineHeight() * kGridTextScale;
}

// The text position is a cursor shared by the whole column: it has to move by the line height
// times the same scale the label is drawn with, or the following rows overlap or drift apart.
void WriteGridNumber(DebugOverlayText& text, const char* label, int32_t value)
{
    DrawDebugLabel(label, value, text.mPosition, kGridLightGreyColor, kGridTextScale);
    text.mPosition.y += GetDebugOverlayLineHeight() * kGridTextScale;
}

// Goes from the ids filed in the cell to live units. An id that no longer resolves to a unit is
// skipped, so a stale entry in the grid draws nothing. The quad shows the unit's bounds, which can
// reach beyond the cell.
void DrawSquareUnits(SpatialHash32::Cell cell)
{
    for (uint32_t id : GridManager::GetCellIds(GridCategory::Units, cell))
    {
        const Unit* unit = UnitManager::GetUnit(static_cast<int32_t>(id));
        if (unit == nullptr)
            continue;
        unit->DrawHighlight(kGridGreen, kGridUnitHighlightWidth, kGridUnitHighlightStrength, false, false);
        DrawWorldQuad(ToRectangleF(unit->mBounds), kGridGreen, kGridSquareAlpha);
    }
}

// Bit 0 of the mask has already been tested by DrawDebugWindow; here bits 1 to 6 choose which
// contents to show. Contents are drawn only for squares under a cursor, while the other squares in
// view get just the grey quad.
void DrawGridSquares(int32_t showMask)
{
    const Rectangle& view = Camera::Instance().GetViewRect();
    const SpatialHash32::Cell first = GridManager::GetCell(static_cast<float>(view.x), static_cast<float>(view.y));
    // The far corner is summed in 64 bits, so a view near the limit of int32_t cannot overflow
    // before the conversion to float. The cell found is itself drawn, because the loops below
    // include it.
    const SpatialHash32::Cell last =
        GridManager::GetCell(static_cast<float>(static_cast<int64_t>(view.x) + view.width),
                             static_cast<float>(static_cast<int64_t>(view.y) + view.height));
    const SpatialHash32& hash = GridManager::GetHash();
    for (int32_t column = first.x; column <= last.x; ++column)
    {
        for (int32_t row = first.y; row <= last.y; ++row)
        {
            const SpatialHash32::Cell cell{column, row};
            const RectangleF square = SquareOf(cell);
            const bool underCursor = CursorManager::IsAnyCursorOverWorldRect(ToRectangle(square));
            DrawWorldQuad(square, underCursor ? kGridHighlightColor : kGridLightGreyColor, kGridSquareAlpha);
            if (!underCursor)
                continue;
            // Units have a branch of their own because their cell entries are unit ids, looked up
            // through UnitManager, whereas the other five categories hold obstacle handles.
            if ((showMask & (1 << 1)) != 0)
                DrawSquareUnits(cell);
            // Mask bits count from 1 and the table from 0, hence the inclusive upper bound and the
            // bit - 1: bit 2 reads entry 1, All Obstacles, and bit 6 reads entry 5, Footstep
            // Reactions. The palette is indexed by the bit, as in CategoryCheckbox, so the overlay
            // has the colour of its check box label.
            for (int32_t bit = 2; bit <= static_cast<int32_t>(kGridCategoryCount); ++bit)
            {
                if ((showMask & (1 << bit)) != 0)
                    GridManager::DrawCellObstacles(hash.GetSquareIndex(cell), kGridCategoryBoxes[bit - 1].second,
                                                   DebugPalette[static_cast<size_t>(bit) % kDebugPaletteSize]);
            }
        }
    }
}

// Records hold only a name and two end points, so the cells are walked again here on each draw.
// The walk is the thin one, even for queries that had a width. Calling RayCast directly keeps this
// drawing out of both the ring of recent rays and the query size histogram.
void DrawRayRecords()
{
    const Camera& camera = Camera::Instance();
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    const int32_t capacity = GridManager::GetLineCellCapacity();
    ScratchArray<int32_t> cells(allocator, static_cast<uint64_t>(capacity));
    for (size_t i = 0; i < GridManager::kRecentRayCount; ++i)
    {
        // Oldest first: the slot the next record takes holds the oldest once all are used.
        const GridManager::RayRecord& record =
            GridManager::sRecentRays[(GridManager::sNextRecentRay + i) % GridManager::kRecentRayCount];
        // The queries record themselves under a string literal, so a null name marks a slot that
        // none of them has filled yet.
        if (record.mName == nullptr)
            continue;
        const SpatialHash32::Cell first = GridManager::GetCell(record.mStart);
        const SpatialHash32::Cell last = GridManager::GetCell(record.mEnd);
        if (last.x >= first.x && last.y >= first.y)
            DrawSquares(first, last, kGridLightGreyColor, kGridSquareAlpha);
        const int32_t count = GridManager::RayCast(record.mStart, record.mEnd, cells.Data(), capacity);
        for (int32_t c = 0; c < count; ++c)
            DrawWorldQuad(SquareOf(GridDebugCellOf(cells[static_cast<uint64_t>(c)])), kGridCastGreenColor,
                          kGridSquareAlpha);
        DrawManager::DrawArrow(record.mStart, record.mEnd, kGridArrowThickness, kGridHighlightColor, false);
        DrawDebugText(record.mName, camera.WorldToScreen(record.mStart), kGridLightGreyColor, 1.0f);
    }
}

// mSearches is one flat list of cell indexes for all passes, and mSearchEnds[t] is where pass t
// stops. Ends of 1, 9 and 25 mean that pass 0 owns entry 0, pass 1 entries 1 to 8 and pass 2
// entries 9 to 24, each pass in its own palette colour.
void DrawGetClosestRecord()
{
    const GridManager::GetClosestRecord& record = GridManager::sGetClosestRecord;
    if (record.mSearchCount < 1)
        return;
    DrawSquares(record.mMinCell, record.mMaxCell, kGridLightGreyColor, kGridSquareAlpha);
    // The writer keeps within both arrays; a record that does not is drawn only as far as it holds.
    const int32_t searches = std::min(record.mSearchCount, static_cast<int32_t>(record.mSearchEnds.size()));
    int32_t begin = 0;
    for (int32_t t = 0; t < searches; ++t)
    {
        // std::clamp needs its lower bound no higher than its upper one. That holds because begin
        // starts at 0 and afterwards takes the previous clamped end, which is at most the list's
        // size. An end below begin becomes an empty pass.
        const int32_t end = std::clamp(record.mSearchEnds[static_cast<size_t>(t)], begin,
                                       static_cast<int32_t>(record.mSearches.size()));
        const Color colour = DebugPalette[static_cast<size_t>(t) % kDebugPaletteSize];
        for (int32_t i = begin; i < end; ++i)
            DrawWorldQuad(SquareOf(GridDebugCellOf(record.mSearches[static_cast<size_t>(i)])), colour,
                          kGridSearchAlpha);
        begin = end;
    }
}

// Lines fan out from a record's first point: thin ones to the points in between, then a thick one
// to the last point, red if the search failed and green otherwise. With a single point, front and
// back are the same and only the thick line is issued, with no length.
void DrawClosestLocationRecords()
{
    for (const GridManager::ClosestLocationRecord& record : GridManager::sClosestLocationRecords)
    {
        const std::vector<Vector2>& points = record.mPoints;
        if (points.empty())
            continue;
        const int32_t count = static_cast<int32_t>(points.size());
        for (int32_t i = 1; i + 1 < count; ++i)
        {
            // Later points are more opaque. With 10 points the step is 191 / 10 + 1 = 20, so i = 1
            // gives 52 and i = 8 gives 192. With 500 points the step is 1 and i = 300 would give
            // 332; the cap at 255 must come before the cast to a byte, which would wrap.
            const int32_t alpha = std::min(255, i * (191 / count + 1) + 32);
            DrawManager::DrawLine(points.front(), points[static_cast<size_t>(i)], kGridRecordLineThickness,
                                  Color::WithAlphaByte(kGridRed, static_cast<uint8_t>(alpha)), false, 1.0f, 0.0f);
        }
        DrawManager::DrawLine(points.front(), points.back(), kGridRecordResultThickness,
                              record.mFailed ? kGridRed : kGridGreen, false, 1.0f, 0.0f);
    }
}

void DrawGridWindow(Vector2 slot, int32_t& showMask)
{
    const Vector2 position = GameToImGuiScreenPos(slot);
    // The position is applied only when the window appears, so it can be dragged afterwards. The
    // width is set again on each call, and a height of 0 lets ImGui fit it to the contents.
    ImGui::SetNextWindowPos(ImVec2(position.x, position.y), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x * kGridWindowWidthFraction, 0.0f));
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    bool open = true;
    if (ImGui::Begin("Debug Grid Manager", &open, ImGuiWindowFlags_NoResize))
    {
        // Clearing bit 0 hides the category boxes but leaves their bits alone, so the same
        // selection is back when the grid is shown again.
        ImGui::CheckboxFlags("Show Grid", &showMask, 1);
        if ((showMask & 1) != 0)
        {
            ImGui::Indent();
            // CategoryCheckbox expects a bit number, not a mask: entry 0 becomes bit 1, since bit
            // 0 belongs to Show Grid.
            for (size_t i = 0; i < kGridCategoryBoxes.size(); ++i)
                GridManager::CategoryCheckbox(kGridCategoryBoxes[i].first, showMask, static_cast<int32_t>(i) + 1);
            ImGui::Unindent();
        }
        ImGui::Checkbox("Ray Cast", &GridManager::sDebugShowRayCast);
        ImGui::Checkbox("Get Closest", &GridManager::sDebugShowGetClosest);
        ImGui::Checkbox("Distribs", &GridManager::sDebugShowDistribs);
        ImGui::Checkbox("Closest Records", &GridManager::sDebugShowClosestRecords);
    }
    // ImGui requires End after Begin even when Begin returned false for a collapsed window, so
    // this call stays outside the branch.
    ImGui::End();
    // The close button clears the local flag. Turning the option off makes DrawDebugWindow return
    // early from the next call on, overlays included; the toggles keep their values for when it is
    // turned on again.
    if (!open)
        ConfigOptions::DebugGridManager = false;
}

}  // namespace

// These toggles outlive the window: DrawDebugWindow acts on them even when UseNewDebugDisplays is
// off and no window is drawn.
int32_t GridManager::sDebugShowMask = 0;
bool GridManager::sDebugShowRayCast = false;
bool GridManager::sDebugShowGetClosest = false;
bool GridManager::sDebugShowDistribs = false;
bool GridManager::sDebugShowClosestRecords = false;

// Takes a bit number and shifts it itself, so bit 3 toggles mask value 8. The style push and pop
// must stay paired, or the label colour leaks into the widgets that follow.
void GridManager::CategoryCheckbox(const char* label, int32_t& showMask, int32_t bit)
{
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ToImGuiColor(DebugPalette[static_cast<size_t>(bit) % kDebugPaletteSize]));
    ImGui::CheckboxFlags(label, &showMask, 1 << bit);
    ImGui::PopStyleColor();
}

void GridManager::DrawCellObstacles(int32_t cellIndex, GridCategory category, Color colour)
{
    // The cast to an unsigned type turns a negative category into a huge number, so the single
    // comparison below guards sGrids at both ends.
    const size_t grid = static_cast<size_t>(category);
    if (grid >= kGridCategoryCount)
        return;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint32_t handle : sGrids[grid].GetCell(cellIndex))
    {
        const Obstacle* obstacle = obstacles->GetObstacle(handle);
        if (obstacle == nullptr)
            continue;
        obstacle->DrawHighlight(colour, kGridObstacleHighlightWidth, kGridObstacleHighlightStrength, false, false);
        DrawWorldQuad(ToRectangleF(obstacle->mBounds), colour, kGridObstacleAlpha);
    }
}

// The histogram maps a number of ids per cell to the number of cells holding that many. Empty
// cells are not in it, so the total line gives the occupied cells out of cellCount, and the
// percentages are shares of the whole grid.
void GridManager::DrawCellDistribution(DebugOverlayText& text, const char* title,
                                       const tsl::robin_map<int64_t, int64_t>& histogram, int32_t cellCount,
                                       Color colour)
{
    DrawDebugText(title, text.mPosition, colour, kGridTextScale);
    text.mPosition.y += GetDebugOverlayLineHeight() * kGridTextScale;
    // Hash map iteration has no useful order, so the entries are copied and sorted. Pairs compare
    // by their first member, which puts the rows in order of ids per cell.
    std::vector<std::pair<int64_t, int64_t>> rows(histogram.begin(), histogram.end());
    std::sort(rows.begin(), rows.end());
    int64_t most = 0;
    int64_t occupied = 0;
    for (const auto& row : rows)
    {
        most = std::max(most, row.second);
        occupied += row.second;
    }
    // Cells per bar character; the + 1 keeps it from being zero. If the fullest row has 100 cells,
    // the scale is 100 / 17 + 1 = 6 and its bar has 16 characters, while a row of 5 cells gets no
    // bar, only its percentage.
    const int64_t scale = most / kGridBarCharacters + 1;
    char label[24];
    char percent[24];
    for (const auto& row : rows)
    {
        std::snprintf(label, sizeof(label), "%d", static_cast<int32_t>(row.first));
        std::snprintf(percent, sizeof(percent), " %d%%", Percent(row.second, cellCount));
        WriteGridLabel(text, label, std::string(static_cast<size_t>(row.second / scale), '=') + percent, colour);
    }
    char total[64];
    std::snprintf(total, sizeof(total), "%d / %d (%d%%)", static_cast<int32_t>(occupied), cellCount,
                  Percent(occupied, cellCount));
    WriteGridLabel(text, "Total", total, colour);
}

// The window comes first, so a box ticked in it takes effect on the overlays in the same call. The
// distribution column starts at the same slot as the window.
void GridManager::DrawDebugWindow(Vector2 slot)
{
    if (!ConfigOptions::DebugGridManager)
        return;
    if (ConfigOptions::UseNewDebugDisplays)
        DrawGridWindow(slot, sDebugShowMask);
    if ((sDebugShowMask & 1) != 0)
        DrawGridSquares(sDebugShowMask);
    if (sDebugShowRayCast)
        DrawRayRecords();
    if (sDebugShowGetClosest)
        DrawGetClosestRecord();
    if (sDebugShowDistribs)
    {
        const int32_t cellCount = static_cast<int32_t>(sHash.GridSquareCount());
        DebugOverlayText text;
        text.mPosition = slot;
        WriteGridNumber(text, "Num Squares", cellCount);
        WriteGridNumber(text, "Grid Squares Size", sHash.GetSquareSize());
        WriteGridNumber(text, "GridWidth", sHash.mGridWidth);
        WriteGridNumber(text, "GridHeight", sHash.GetGridHeight());
        WriteGridNumber(text, "Width", sHash.mGridWidth * sHash.GetSquareSize());
        WriteGridNumber(text, "Height", sHash.GetGridHeight() * sHash.GetSquareSize());
        // The histogram maps a line query's cell count to how often it occurred, so the mean has
        // to be weighted: three queries of 10 cells and one of 30 make 60 cells over 4 queries, an
        // average of 15.
        int64_t cells = 0;
        int64_t queries = 0;
        for (const auto& [size, count] : sQuerySizeHistogram)
        {
            cells += size * count;
            queries += count;
        }
        // Without recorded queries the row is left out, which also avoids dividing zero by zero.
        if (queries > 0)
        {
            DrawDebugLabel("Avg Size", static_cast<float>(cells) / static_cast<float>(queries), text.mPosition,
                           kGridWhiteColor, kGridTextScale);
            text.mPosition.y += GetDebugOverlayLineHeight() * kGridTextScale;
        }
        // Walks the full cell list of each grid on each call while the option is on, so the cost
        // grows with the grid size times the number of categories.
        for (size_t n = 0; n < kGridCategoryCount; ++n)
        {
            tsl::robin_map<int64_t, int64_t> histogram;
            const CellGrid& grid = sGrids[n];
            for (size_t index = 0; index < grid.GetCellCount(); ++index)
            {
                const size_t ids = grid.GetCell(static_cast<int64_t>(index)).size();
                if (ids > 0)
                    ++histogram[static_cast<int64_t>(ids)];
            }
            DrawCellDistribution(text, kGridCategoryNames[n], histogram, cellCount,
                                 DebugPalette[n % kDebugPaletteSize]);
        }
    }
    if (sDebugShowClosestRecords)
        DrawClosestLocationRecords();
}

}  // namespace vel
