/*
 * Draws the light system's debug window and, over the world, the grid squares of one chosen draw
 * group. DrawDebugWindow brings the running maxima up to date, settles which group is selected,
 * fills the window from the system's own state and last hands the selected grid to
 * DrawGridSquares. The selection lives in mDebugGroup, so it carries over from one call to the
 * next. The squares are placed with mGridGeometry, the one geometry used for whichever group is
 * selected.
 */
#include "Code/Things/Systems/LightSystem.h"

#include "Code/GUI/Input/CursorManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Light.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <imgui.h>

#include <algorithm>

namespace vel
{

namespace
{

constexpr Color kSquareColor = Color(0xFFF1F0EAu);
constexpr Color kCursorSquareColor = Color(0xFFBB1E10u);
constexpr Color kLightBoundsColor = Color(0xFF00FFFFu);
constexpr float kSquareAlpha = 0.15f;
constexpr float kLightBoundsAlpha = 0.35f;
// Squares are drawn this much smaller than their side, so neighbours stay apart.
constexpr float kSquareGap = 2.0f;

// Gives null when there is no world or the world has no group manager, so the result must be
// tested before use.
MapThingGroup* FindGroup(HashGuid name)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    return groups != nullptr ? groups->GetGroup(name) : nullptr;
}

// Draws four separate lines, each starting where the last one ended. A rectangle at (10, 20) of 30
// by 40 runs between the corners (10, 20) and (40, 60).
void OutlineRect(const Rectangle& rect, Color colour)
{
    const float left = static_cast<float>(rect.x);
    const float top = static_cast<float>(rect.y);
    const float right = left + static_cast<float>(rect.width);
    const float bottom = top + static_cast<float>(rect.height);
    DrawManager::DrawLine(Vector2(left, top), Vector2(right, top), 1.0f, colour, false, 1.0f, 0.0f);
    DrawManager::DrawLine(Vector2(right, top), Vector2(right, bottom), 1.0f, colour, false, 1.0f, 0.0f);
    DrawManager::DrawLine(Vector2(right, bottom), Vector2(left, bottom), 1.0f, colour, false, 1.0f, 0.0f);
    DrawManager::DrawLine(Vector2(left, bottom), Vector2(left, top), 1.0f, colour, false, 1.0f, 0.0f);
}

// The selected group's squares under the view; the lights of a square under the cursor outlined.
void DrawGridSquares(LightGrid& grid, const SpatialHash32& geometry)
{
    const Rectangle& view = Camera::Instance().mViewRect;
    // The cells of the view's two opposite corners bound the loops below. Both ends are included,
    // so squares that the view's edge cuts through are drawn too.
    const SpatialHash32::Cell first = geometry.GetCell(static_cast<float>(view.x), static_cast<float>(view.y));
    const SpatialHash32::Cell last = geometry.GetCell(static_cast<float>(view.x + view.width),
                                                      static_cast<float>(view.y + view.height));
    const int32_t side = geometry.GetSquareSize();
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            // Turns a cell back into world coordinates: the cell number times the square's side,
            // plus the origin. With a shift of 8 and an origin x of -100, cell 3 starts at 768 -
            // 100 = 668.
            const Rectangle square(static_cast<int32_t>(static_cast<float>(x << geometry.mGridSquareShift) + geometry.mOrigin.x),
                                   static_cast<int32_t>(static_cast<float>(y << geometry.mGridSquareShift) + geometry.mOrigin.y),
                                   side, side);
            const bool underCursor = CursorManager::IsAnyCursorOverWorldRect(square);
            DrawManager::DrawRectangle(RectangleF(static_cast<float>(square.x), static_cast<float>(square.y),
                                                  static_cast<float>(side) - kSquareGap, static_cast<float>(side) - kSquareGap),
                                       Color::WithAlpha(underCursor ? kCursorSquareColor : kSquareColor, kSquareAlpha));
            // A square beyond the grid's cell list is still drawn but has no lights to read. As
            // the index is unsigned, a negative one would become huge and fail the same test.
            const size_t index = static_cast<size_t>(geometry.GetSquareIndex(SpatialHash32::Cell{x, y}));
            if (!underCursor || index >= grid.mCells.size())
                continue;
            for (const LightGridEntry& entry : grid.mCells[index])
                OutlineRect(entry.mLight->GetBounds(false), Color::WithAlpha(kLightBoundsColor, kLightBoundsAlpha));
        }
    }
}

}  // namespace

void LightSystem::DrawDebugWindow()
{
    // Sampled before the early return, so the maxima are kept up even while there are no grids. A
    // maximum of 40 stays at 40 when the count falls to 25.
    mMaxAnimated = std::max(mMaxAnimated, mAnimatedCount);
    mMaxTotal = std::max(mMaxTotal, static_cast<uint32_t>(GetLightCount()));
    if (mGrids.empty())
        return;
    // The selection may be unset, or its grid may be gone since the last call; either way the
    // first grid in the map's own order takes over. The lookup that follows therefore cannot fail.
    if (mDebugGroup.empty() || mGrids.find(mDebugGroup) == mGrids.end())
        mDebugGroup = mGrids.begin()->first;
    LightGrid& selected = mGrids.find(mDebugGroup).value();

    if (ImGui::Begin("Debug LightSystem"))
    {
        if (ImGui::BeginCombo("##mapGroups", mDebugGroup.c_str()))
        {
            for (const auto& [group, grid] : mGrids)
            {
                if (ImGui::Selectable(group.c_str(), group == mDebugGroup))
                    mDebugGroup = group;
            }
            ImGui::EndCombo();
        }
        ImGui::Text("Grid %d x %d, %d", mGridGeometry.mGridWidth, mGridGeometry.GetGridHeight(),
                    mGridGeometry.GetSquareSize());
        ImGui::Text("Origin: %.2f, %.2f", static_cast<double>(mGridGeometry.mOrigin.x),
                    static_cast<double>(mGridGeometry.mOrigin.y));
        ImGui::Text("Updated (max): %d (%d)", static_cast<int32_t>(mAnimatedCount), static_cast<int32_t>(mMaxAnimated));
        ImGui::Text("Total (max): %d (%d)", static_cast<int32_t>(GetLightCount()), static_cast<int32_t>(mMaxTotal));
        ImGui::Text("In Group: %d", static_cast<int32_t>(selected.GetLightCount()));
        if (MapThingGroup* group = FindGroup(mDebugGroup))
            ImGui::Checkbox("Half Res", &group->mDef.mLightGroup);
    }
    // ImGui wants End after each Begin, whatever Begin returned, while EndCombo is called only
    // when BeginCombo returned true.
    ImGui::End();

    // Looked up again because the combo may have changed mDebugGroup since `selected` was bound;
    // the squares follow the new choice at once.
    const auto grid = mGrids.find(mDebugGroup);
    if (grid != mGrids.end())
        DrawGridSquares(grid.value(), mGridGeometry);
}

}  // namespace vel
