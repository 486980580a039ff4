// The draw grid's budgets and debug view. The budgets watch how much a frame draws and name the
// worst offender when a budget is exceeded, so whoever builds the map sees what to thin out; the
// counting and sorting happen only then, so a frame within its budgets costs only the comparisons.
#include "Code/Rendering/DrawGridManager.h"

#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugText.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/RankWorstOffenders.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderMeshType.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Code/World/WorldDebug.h"
#include "Platform/Os/Log.h"

#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The square budget is reported from the value itself on, at 200, while the two below are reported
// only above theirs. Those are floats so that the quiet scale can be applied: 900 becomes 1125 and
// 800 becomes 1000.
constexpr uint32_t kSquareDrawBudget = 200;
constexpr float kObjectDrawBudget = 900.0f;
constexpr float kMapThingDrawBudget = 800.0f;
// Quiet moments (no control, hardly a fight) may draw more.
constexpr float kQuietBudgetScale = 1.25f;
// The highest combat unit count that still passes for quiet.
constexpr int32_t kQuietCombatUnits = 2;

constexpr float kDebugViewLineHeight = 20.0f;
constexpr float kDebugViewWidthFraction = 0.1f;
constexpr float kDebugSquareAlpha = 0.25f;
constexpr float kDebugHighlightWidth = 4.0f;
constexpr float kDebugHighlightStrength = 0.5f;
constexpr Color kDebugSquareColor(0xFFF1F0EAu);
constexpr Color kDebugCursorSquareColor(0xFFBB1E10u);
constexpr Color kDebugHighlightColor(0xFFF7B500u);
constexpr Color kDebugFilingRectColor(0xFF00FFFFu);
constexpr Color kDebugTextColor(0xFFFFFFFFu);

// Whether the frame's overall budgets may be reported at all: the script says the weapon zoom is
// off. Written on the main thread before the gather, read by the finish job it starts.
std::atomic<bool> sBudgetScriptAllows{false};
// Each count list is logged once per run, the first time its budget is reported.
std::atomic<bool> sObjectCountsLogged{false};
std::atomic<bool> sMapThingCountsLogged{false};
// Raised only in DrawDebug, so it is the highest count seen while the debug view was being drawn,
// and it is not lowered again.
int32_t sMaxDrawnThings = 0;
std::string sDebugText;

bool IsDebugZoomedOut()
{
    return Camera::Instance().mDebugZoom < 1.0f;
}

// False also when there is no first player, which CheckBudgets then treats as a quiet moment.
bool IsFirstPlayerInputAllowed()
{
    const Player* player = PlayerManager::Instance().GetFirstPlayer();
    return player != nullptr && player->IsInputAllowed();
}

void LogCountsOnce(std::atomic<bool>& logged, const char* title, const std::vector<WorstOffender>& ranking)
{
    // exchange sets the flag and returns its old value in one step, so exactly one caller gets
    // past this line even if two threads arrive together.
    if (logged.exchange(true))
        return;
    VEL_LOG(kLogInfo, "%s", title);
    for (const WorstOffender& offender : ranking)
        VEL_LOG(kLogInfo, "  %s = %d ", offender.mKey.c_str(), static_cast<int32_t>(offender.mCount));
}

// The names already are the keys to count by, so the key function hands them back unchanged.
// Callers take the front of the result as the worst offender.
std::vector<WorstOffender> RankNames(const std::vector<HashGuid>& names)
{
    return RankWorstOffenders(Span<const HashGuid>(names.data(), names.size()), [](HashGuid name) { return name; });
}

// The display names of the frame's drawn entries; only things with a map record when `mapThings`.
std::vector<HashGuid> DrawnNames(const GatherJobData* records, uint32_t count, bool mapThings)
{
    // Repeats are kept on purpose: how often a name occurs here is the count it is ranked by.
    std::vector<HashGuid> names;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (records[i].mDrawList == nullptr)
            continue;
        for (const IRenderComponent* component : *records[i].mDrawList)
        {
            if (mapThings)
            {
                // The cast gives null for a component that is not a Thing, so such components drop
                // out of the map thing ranking along with things that have no map record.
                const Thing* thing = cast<Thing>(component);
                if (thing == nullptr || thing->GetMapThing() == nullptr)
                    continue;
            }
            names.push_back(HashGuid::Intern(GetRenderComponentName(component)));
        }
    }
    return names;
}

// `message` is a format string that has to take these four arguments in this order: drawn count,
// budget, name and count of the worst offender. An empty ranking reports a default WorstOffender
// in place of reading front() of an empty vector.
void ReportOverall(const char* message, uint32_t drawn, float budget, const std::vector<WorstOffender>& ranking)
{
    const WorstOffender worst = ranking.empty() ? WorstOffender{} : ranking.front();
    VEL_REPORT("false", nullptr, message, static_cast<int32_t>(drawn), static_cast<int32_t>(budget), worst.mKey.c_str(),
               static_cast<int32_t>(worst.mCount));
}

void DrawDebugSquare(const RectangleF& area, Color colour)
{
    DrawManager::DrawTexturedQuad(DrawManager::GetWhiteTextureHandle(), area,
                                  Color::WithAlpha(colour, kDebugSquareAlpha), 0.0f, 1.0f, Vector2(), 0,
                                  static_cast<uint8_t>(RenderMeshType::Flat), 1.0f);
}

// The chosen group's squares over the visible part of the world, the one under a cursor marked and
// its things highlighted with their filing rectangles.
void DrawGroupSquares(const GroupGrid& grid)
{
    // Turns the camera's view into a range of cells and draws one square for each. Both end cells
    // are included, so squares that are only partly in view are drawn too.
    const SpatialHash32& geometry = *grid.mGeometry;
    const Rectangle& view = Camera::Instance().mViewRect;
    const SpatialHash32::Cell first = geometry.GetCell(static_cast<float>(view.x), static_cast<float>(view.y));
    const SpatialHash32::Cell last =
        geometry.GetCell(static_cast<float>(view.x + view.width), static_cast<float>(view.y + view.height));
    const float side = static_cast<float>(geometry.GetSquareSize());
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            // The square is drawn 2 units short of its side to leave a visible gap to its
            // neighbours: with a side of 256 and the origin at 0, cell (3, 1) is drawn at (768,
            // 256) with a size of 254.
            const RectangleF area(geometry.mOrigin.x + static_cast<float>(x) * side,
                                  geometry.mOrigin.y + static_cast<float>(y) * side, side - 2.0f, side - 2.0f);
            const bool underCursor = CursorManager::IsAnyCursorOverWorldRect(ToRectangle(area));
            DrawDebugSquare(area, underCursor ? kDebugCursorSquareColor : kDebugSquareColor);
            // The grid is asked only for the square under a cursor. Null covers both the other
            // squares and those for which the grid has nothing.
            const ThingSquare* square = underCursor ? grid.GetSquare(geometry.GetSquareIndex({x, y})) : nullptr;
            if (square == nullptr)
                continue;
            for (const auto& entry : *square)
            {
                const Thing* thing = entry.first.Get();
                // An entry can outlast its thing; Get then gives null and the entry is skipped.
                if (thing == nullptr)
                    continue;
                thing->DrawHighlight(kDebugHighlightColor, kDebugHighlightWidth, kDebugHighlightStrength, false, false);
                DrawDebugSquare(ToRectangleF(thing->GetVisibleRect(true)), kDebugFilingRectColor);
            }
        }
    }
}

void DrawDebugWindow(Vector2 position, const GroupGrid* selectedGrid, GroupManager* groups)
{
    const Vector2 at = GameToImGuiScreenPos(position);
    // Positioned only when the window appears, so a user can drag it afterwards without the next
    // frame putting it back.
    ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Appearing, ImVec2(0.0f, 0.0f));
    // A tenth of the display's width; the height of 0 lets ImGui fit it to the content.
    ImGui::SetNextWindowSize(ImVec2(ImGui::GetIO().DisplaySize.x * kDebugViewWidthFraction, 0.0f));
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    bool open = true;
    if (ImGui::Begin("Debug DrawGrid", &open, sDebugWindowFlags | ImGuiWindowFlags_NoResize))
    {
        const ImGuiStyle& style = ImGui::GetStyle();
        // Widens the combo box to the window's inner width, since ImGui's default item width would
        // leave part of the narrow window empty.
        ImGui::SetNextItemWidth(ImGui::GetWindowWidth() - 2.0f * style.FramePadding.x - style.WindowPadding.x);
        // The part of the label after ## serves as the ID and is not shown. EndCombo may be called
        // only when BeginCombo returned true, hence its place inside the block.
        if (ImGui::BeginCombo("##mapGroups", ConfigOptions::DebugSortGroupName.c_str()))
        {
            if (groups != nullptr)
            {
                for (const MapThingGroup& group : groups->GetGroups())
                {
                    if (!group.IsVisible())
                        continue;
                    const char* name = group.GetName().c_str();
                    const bool selected = ConfigOptions::DebugSortGroupName == name;
                    if (ImGui::Selectable(name, selected))
                        ConfigOptions::DebugSortGroupName = name;
                    if (selected)
                        ImGui::SetItemDefaultFocus();
                }
            }
            ImGui::EndCombo();
        }
        const SpatialHash32& geometry = DrawGridManager::GetGrid();
        ImGui::Text("Drawn Things: %4d", static_cast<int32_t>(DrawGridManager::GetDrawnThings()));
        ImGui::Text("Max Drawn: %4d", sMaxDrawnThings);
        ImGui::Text("Grid Size: %d x %d", geometry.mGridWidth, geometry.GetGridHeight());
        if (selectedGrid != nullptr)
            ImGui::Text("Num Things: %4d", static_cast<int32_t>(selectedGrid->GetThingCount()));
    }
    // ImGui wants End for each Begin, even when Begin returns false for a collapsed window, so
    // this stays outside the if.
    ImGui::End();
    // The window's close button clears `open`. Turning the option off carries that over to later
    // frames, since `open` starts as true on each call.
    if (!open)
        ConfigOptions::DebugDrawGridManager = false;
}
}  // namespace

void DrawGridManager::CheckSquareBudget(uint32_t count, int32_t x, int32_t y, const ThingSquare& square)
{
    // A count of 199 returns here and 200 goes on. The view tests leave out frames in which debug
    // settings change what is drawn.
    if (ConfigOptions::DrawExtents || IsDebugZoomedOut() || count < kSquareDrawBudget)
        return;
    std::vector<HashGuid> names;
    for (const auto& entry : square)
    {
        const Thing* thing = entry.first.Get();
        // An entry whose thing is gone is counted under the empty name, so the ranking covers the
        // square's entries in full.
        names.push_back(thing != nullptr ? thing->GetName() : HashGuid());
    }
    const std::vector<WorstOffender> ranking = RankNames(names);
    const WorstOffender worst = ranking.empty() ? WorstOffender{} : ranking.front();
    VEL_REPORT("false", nullptr,
               "GridSquare Drawn Object Budget Exceeded: (%d / %d) at (%d, %d).  Worst offender: %s (%d)",
               static_cast<int32_t>(count), static_cast<int32_t>(kSquareDrawBudget), x, y, worst.mKey.c_str(),
               static_cast<int32_t>(worst.mCount));
}

// Reads the script state ahead of time, so that CheckBudgets needs only the atomic flag and does
// not touch Lua from the finish job. Has to run before the gather whose budgets it governs.
void DrawGridManager::PrepareBudgetCheck()
{
    // Stays false without a valid Lua state or without the table, which silences the overall
    // budgets. A table that lacks the field counts as zoom off and allows them.
    bool allows = false;
    LuaInterface& lua = ScriptManager::LuaInterface;
    LuaTable state;
    if (lua.IsValid() && lua.GetGlobals().TryGetTable("SessionMapState", state))
        allows = !state.GetBool("WeaponZoomActive", false);
    // Relaxed order is enough because the flag stands for itself and no other data is published
    // through it.
    sBudgetScriptAllows.store(allows, std::memory_order_relaxed);
}

void DrawGridManager::CheckBudgets(const GatherJobData* records, uint32_t count)
{
    float objectBudget = kObjectDrawBudget;
    float mapThingBudget = kMapThingDrawBudget;
    // Either condition makes a moment quiet, but editing mode keeps the strict budgets whatever
    // the other two say. With 2 combat units the limits are 1125 and 1000, with 3 they are 900 and
    // 800.
    if ((!IsFirstPlayerInputAllowed() || COMBAT_UNIT_COUNT <= kQuietCombatUnits) && !ConfigOptions::EditingMode)
    {
        objectBudget *= kQuietBudgetScale;
        mapThingBudget *= kQuietBudgetScale;
    }
    // Leaves before the records are summed when the picture is not a normal game view or the
    // script flag is off.
    if (ConfigOptions::DrawExtents || Resolution::sNonUniformScale || IsDebugZoomedOut() ||
        !sBudgetScriptAllows.load(std::memory_order_relaxed))
        return;
    // The frame's totals are the sums of its records (the finish job publishes the same sums).
    uint32_t drawn = 0;
    uint32_t mapThings = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        drawn += records[i].mThingCount;
        mapThings += records[i].mMapThingCount;
    }
    // A total equal to the budget still passes: 900 is silent, 901 is reported. The two budgets
    // are tested independently, so one frame can report both.
    if (static_cast<float>(drawn) > objectBudget)
    {
        const std::vector<WorstOffender> ranking = RankNames(DrawnNames(records, count, false));
        // The full ranking goes to the log the first time only, while the report below is made for
        // each frame over the budget.
        LogCountsOnce(sObjectCountsLogged, "Drawn Object Counts:", ranking);
        ReportOverall("Drawn Object Budget Exceeded: (%d / %d). Worst offender: %s (%d)", drawn, objectBudget,
                      ranking);
    }
    if (static_cast<float>(mapThings) > mapThingBudget)
    {
        const std::vector<WorstOffender> ranking = RankNames(DrawnNames(records, count, true));
        LogCountsOnce(sMapThingCountsLogged, "Drawn MapThing Counts:", ranking);
        ReportOverall("Drawn MapThing Budget Exceeded: (%d / %d). Worst offender: %s (%d)", mapThings, mapThingBudget,
                      ranking);
    }
}

Vector2 DrawGridManager::DrawDebug(Vector2 position)
{
    // Updated before anything is shown, so the displayed maximum is never below the current count.
    sMaxDrawnThings = std::max(sMaxDrawnThings, static_cast<int32_t>(GetDrawnThings()));
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    // The group is found by name on each call and no pointer is kept. A name that matches no group
    // gives null, and then no squares are drawn.
    const MapThingGroup* selected =
        groups != nullptr ? groups->FindGroup(ConfigOptions::DebugSortGroupName) : nullptr;
    const GroupGrid* selectedGrid = selected != nullptr ? FindGroupGrid(selected->GetName()) : nullptr;
    if (ConfigOptions::UseNewDebugDisplays)
        DrawDebugWindow(position, selectedGrid, groups);
    else
    {
        // Two ints of up to 11 characters and the fixed text come to at most 40 characters, so the
        // line fits.
        char line[64];
        std::snprintf(line, sizeof(line), "Drawn Things: %4d (%4d) ", static_cast<int32_t>(GetDrawnThings()),
                      sMaxDrawnThings);
        sDebugText = line;
        Vector2 size;
        DrawManager::DrawDebugString(size, sDebugText, position, kDebugTextColor, 0);
    }
    // Moves down one line in both display modes; the returned position is where the caller can
    // place its next debug output.
    position.y += kDebugViewLineHeight;
    if (selectedGrid != nullptr)
        DrawGroupSquares(*selectedGrid);
    return position;
}

int32_t DrawGridManager::GetMaxDrawnThings()
{
    return sMaxDrawnThings;
}

void DrawGridManager::ReleaseDebugView()
{
    // Swapping with an empty temporary hands it the buffer, which is freed at the end of the
    // statement; clear() would keep the capacity.
    std::string().swap(sDebugText);
}

}  // namespace vel
