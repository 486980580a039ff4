/*
 * Finds unit paths with a best-first search over cells generated on demand. CalcPath seeds the
 * shared open list with the start, then repeatedly pops the entry with the lowest priority, tests
 * its cell with the unit's collision query and pushes its neighbours through PathSearch::PushNode.
 * When the goal is near enough or a limit is hit, PathSearch::BuildPath walks the came-from map
 * back to the start and writes the turn points. Smooth can then thin a path that runs start first.
 * Because the storage is static, a search must finish before another begins.
 */
#include "Code/Things/Units/AI/Pathfinder.h"

#include "Code/DataStructures/MoveAIData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/CollisionParameters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace vel
{

std::vector<Pathfinder::OpenEntry> Pathfinder::sOpenList;
tsl::robin_map<uint64_t, PathNode, PackedKeyHash> Pathfinder::sCameFrom;
// FreeBuffers leaves these three tables empty; SetUpDirections sizes and fills them again for each
// search that gets past the early returns.
std::vector<Vector2> Pathfinder::sDirections(6);
std::vector<std::pair<int32_t, int32_t>> Pathfinder::sOffsets(6);
std::vector<int32_t> Pathfinder::sCosts(6);
std::vector<PathNode> Pathfinder::sSmoothInput;
std::vector<Pathfinder::DebugRecord> Pathfinder::sDebugRecords;

namespace
{

constexpr uint32_t kPathGoalMarkerColour = 0xFFFFA500;
constexpr uint32_t kPathOpenColour = 0xFF008000;
constexpr uint32_t kPathBlockedColour = 0xFFFF0000;
constexpr uint32_t kPathOnPathColour = 0xFFFFFF00;
constexpr float kPathRecordScale = 0.8f;
constexpr float kPathOnPathSize = 12.0f;
// Alternate steps cost this much over their length, so they win only where short steps cannot go.
constexpr int32_t kAlternateStepPenalty = 300;

// Truncation toward zero that saturates at the 32-bit range (NaN gives 0): search numbers come
// from data and distances, and an out-of-range value must bound the search, not wrap it.
int32_t SaturateToInt32(double value)
{
    // NaN has to be caught here, since clamp lets it through and converting it to an integer is
    // undefined.
    if (std::isnan(value))
        return 0;
    // A double holds both 32-bit limits exactly, so the clamped value fits the cast.
    constexpr double kLow = static_cast<double>(std::numeric_limits<int32_t>::min());
    constexpr double kHigh = static_cast<double>(std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(std::clamp(std::trunc(value), kLow, kHigh));
}

// The nearest integer, halves away from zero, saturated like SaturateToInt32.
int32_t RoundToCell(double value)
{
    return SaturateToInt32(std::round(value));
}

// For sums of 32-bit numbers made in 64 bits, so coordinates and costs stop at the range's end
// instead of overflowing.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The estimate counts double, which pulls the search toward the goal at the price of not
// guaranteeing the shortest path. An estimate of 105 with a cost of 40 gives 250. The 64-bit
// product cannot overflow.
int64_t PriorityOf(int32_t estimate, int32_t cost)
{
    return int64_t{estimate} * 20 / 10 + cost;
}

// The standard heap functions keep the greatest element on top, so the reversed comparison brings
// up the smallest priority. Nodes themselves are not compared.
bool OpenEntryAfter(const Pathfinder::OpenEntry& a, const Pathfinder::OpenEntry& b)
{
    return a.first > b.first;
}

// The state of one CalcPath, shared by its node pushes and path building.
struct PathSearch
{
    Vector2 mGoal;
    // How many nodes in a row BuildPath may leave out on a straight run before it keeps one.
    int32_t mSkippedNodeLimit = 0;
    bool mRecord = false;
    // The caller's vector, which must outlive the search.
    std::vector<PathNode>* mOut = nullptr;

    // Takes 64-bit coordinates so that a step from a cell at the edge of the range is clamped. The
    // parent must not refer into sCameFrom, because the insertion below may move its entries.
    void PushNode(const PathNode& parent, int64_t x, int64_t y, int32_t stepCost, bool alternate) const
    {
        PathNode node;
        node.x = ClampToInt32(x);
        node.y = ClampToInt32(y);
        node.cost = ClampToInt32(int64_t{parent.cost} + stepCost);
        node.alternate = alternate;
        const uint64_t key = Pathfinder::PackCell(node.x, node.y);
        // The stored node is the cell's previous parent: a new way in must be cheaper than that
        // parent's cost to replace it.
        const auto found = Pathfinder::sCameFrom.find(key);
        // With a stored parent of cost 64, a new way costing 60 replaces it and one costing 64
        // does not. The start is stored with cost 0, so no way back into it can replace its entry.
        if (found != Pathfinder::sCameFrom.end() && node.cost >= found->second.cost)
            return;
        node.estimate = SaturateToInt32(Vector2Length(node.GetPosition() - mGoal));
        // Entries pushed earlier for the same cell stay in the heap and may still be popped.
        Pathfinder::sCameFrom[key] = parent;
        // Ranked by the parent's cost, not the new node's.
        Pathfinder::sOpenList.emplace_back(PriorityOf(node.estimate, parent.cost), node);
        std::push_heap(Pathfinder::sOpenList.begin(), Pathfinder::sOpenList.end(), OpenEntryAfter);
    }

    // Walks from the given node back to the start and keeps the nodes where the step changes, plus
    // one whenever the skip limit is reached. With a limit of 2 and five equal steps, the first
    // and fourth nodes from the goal end are kept. A limit of 0 keeps each node.
    void BuildPath(PathNode node) const
    {
        std::vector<PathNode>& out = *mOut;
        out.clear();
        int32_t run = 0;
        int64_t previousX = 0;
        int64_t previousY = 0;
        // Every step leads to a cell reached earlier, so the walk ends at the start; the bound only
        // guards against a map that was not filled by this search.
        for (size_t guard = 0; guard <= Pathfinder::sCameFrom.size(); ++guard)
        {
            const auto found = Pathfinder::sCameFrom.find(Pathfinder::PackCell(node.x, node.y));
            if (found == Pathfinder::sCameFrom.end())
                break;
            const PathNode from = found->second;
            // The start maps to itself, which ends the walk; its own cell is not written here.
            if (from.IsSameCell(node))
                break;
            if (run >= mSkippedNodeLimit)
            {
                out.push_back(node);
                run = 0;
            }
            else
            {
                const int64_t stepX = int64_t{node.x} - from.x;
                const int64_t stepY = int64_t{node.y} - from.y;
                const double dx = static_cast<double>(previousX - stepX);
                const double dy = static_cast<double>(previousY - stepY);
                // Steps that differ by one unit on one axis still count as straight: (32, 16) then
                // (32, 17) is one run, while (32, 16) then (32, -16) is a turn. The previous step
                // begins as zero, so the node at the goal end is kept.
                if (dx * dx + dy * dy > 1.0)
                {
                    out.push_back(node);
                    run = 0;
                }
                else
                {
                    ++run;
                }
                previousX = stepX;
                previousY = stepY;
            }
            node = from;
        }
        // Happens when the walk began at the start, so a built path holds at least one node.
        if (out.empty())
            out.push_back(node);
        if (!mRecord)
            return;
        for (size_t i = 0; i < out.size(); ++i)
        {
            Pathfinder::DebugRecord record;
            record.mPosition = out[i].GetPosition();
            record.mOpen = true;
            record.mOnPath = true;
            record.mIndex = static_cast<int32_t>(i + 1);
            record.mSize = kPathRecordScale * kPathOnPathSize;
            record.mCost = out[i].cost;
            record.mEstimate = out[i].estimate;
            Pathfinder::sDebugRecords.push_back(record);
        }
    }
};

void RecordSearchNode(const PathNode& node, bool open, int32_t iteration, float nodeDistance)
{
    Pathfinder::DebugRecord record;
    record.mPosition = node.GetPosition();
    record.mOpen = open;
    record.mIndex = iteration;
    record.mSize = kPathRecordScale * nodeDistance;
    record.mCost = node.cost;
    record.mEstimate = node.estimate;
    Pathfinder::sDebugRecords.push_back(record);
}

// The neighbours form staggered columns: two steps along y and four diagonal ones, with none
// purely along x. With r = 16 the offsets are (±32, ±16) at cost 36, rounded from 35.78, and (0,
// ±32) at cost 32.
void SetUpDirections(float r)
{
    const Vector2 directions[6] = {{2.0f * r, r},  {-2.0f * r, r}, {2.0f * r, -r},
                                   {-2.0f * r, -r}, {0.0f, 2.0f * r}, {0.0f, -2.0f * r}};
    Pathfinder::sDirections.assign(std::begin(directions), std::end(directions));
    Pathfinder::sOffsets.resize(6);
    Pathfinder::sCosts.resize(6);
    for (size_t k = 0; k < 6; ++k)
    {
        const Vector2 d = directions[k];
        Pathfinder::sCosts[k] = RoundToCell(Vector2Length(d));
        Pathfinder::sOffsets[k] = {RoundToCell(d.x), RoundToCell(d.y)};
    }
}

}  // namespace

const char* GetPathResultName(PathResult result)
{
    switch (result)
    {
    case PathResult::AlreadyThere:
        return "AlreadyThere";
    case PathResult::Found:
        return "Found";
    case PathResult::Partial:
        return "Partial";
    case PathResult::BackwardsProgress:
        return "BackwardsProgress";
    case PathResult::Exhausted:
        return "Exhausted";
    }
    // Reached by a value outside the enum; the switch has no default.
    return "Unknown";
}

// The output is emptied before the first return, so the early results leave no stale path behind.
PathResult Pathfinder::CalcPath(Unit& unit, Vector2 goal, Thing* target, float successDistance, float lookAheadScale,
                                const MoveAIData& data, std::vector<PathNode>& out)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::Pathfinder::CalcPath", __FILE__, __LINE__);
    ClearSearch();
    out.clear();
    sDebugRecords.clear();
    const MoveAIData::Def& def = data.mDef;
    const bool record = ConfigOptions::DebugDrawPathfinding;
    // Rounding would turn a NaN coordinate into 0 and send the search toward a place nobody asked
    // for.
    if (!std::isfinite(goal.x) || !std::isfinite(goal.y))
        return PathResult::Exhausted;
    if (record)
        Debug::DrawFadingCircle(goal, Color(kPathGoalMarkerColour), 0.5f, 0.23f, 0.0f);

    // Cells are laid out from the start, so the goal's own cell is often not among them; such
    // searches end by the success distance instead.
    const int32_t goalX = RoundToCell(goal.x);
    const int32_t goalY = RoundToCell(goal.y);
    const Vector2 start = unit.GetLocation();
    const int32_t startDistance = SaturateToInt32(Vector2Length(goal - start));
    const int32_t successInt = SaturateToInt32(successDistance);
    if (startDistance < successInt && (!def.mRequiresLoS || unit.HasLineOfSightTo(goal)))
        return PathResult::AlreadyThere;

    PathSearch search;
    search.mGoal = goal;
    search.mSkippedNodeLimit = def.mSkippedNodeLimit;
    search.mRecord = record;
    search.mOut = &out;

    PathNode startNode;
    startNode.x = RoundToCell(start.x);
    startNode.y = RoundToCell(start.y);
    startNode.estimate = startDistance;
    sOpenList.emplace_back(PriorityOf(startDistance, 0), startNode);
    // The self-reference marks the end of the walk in BuildPath.
    sCameFrom[PackCell(startNode.x, startNode.y)] = startNode;
    PathNode best = startNode;

    SetUpDirections(def.mNodeDistance);
    // The budget is bounded to the 32-bit range before truncation and the far limit summed wide,
    // so a huge look-ahead is a search without a cost limit rather than a wrapped one.
    const int32_t budget = SaturateToInt32(double{def.mLookAheadDistance} * def.mLookAheadMultiplier * lookAheadScale);
    // With a start distance of 400 and a budget of 900, a node estimated at more than 1300 from
    // the goal ends the search.
    const int64_t farLimit = int64_t{startDistance} + budget;
    const int32_t countLimit = def.mNodeCountLimit;
    const float alternateDistance = def.mAlternateNodeDistance;
    // An alternate distance of 80 gives a step cost of 380.
    const int32_t alternateCost = ClampToInt32(int64_t{SaturateToInt32(alternateDistance)} + kAlternateStepPenalty);
    // The unit's move AI settings make the grid keep away from the locations it avoids.
    CollisionParameters parameters = unit.MakePathCollisionParameters();
    Camera& camera = Camera::Instance();

    int32_t iterations = 0;
    while (!sOpenList.empty())
    {
        std::pop_heap(sOpenList.begin(), sOpenList.end(), OpenEntryAfter);
        // Copied before pop_back, because the pushes below may reallocate the list.
        const PathNode node = sOpenList.back().second;
        sOpenList.pop_back();
        // Blocked and off-camera nodes count too, but the limit is tested only at a clear node, so
        // the count can pass it.
        ++iterations;
        // Tested before the camera and collision checks, so a goal cell that is itself blocked can
        // still be reached.
        if (node.x == goalX && node.y == goalY)
        {
            search.BuildPath(node);
            return PathResult::Found;
        }
        const Vector2 position = node.GetPosition();
        if (def.mStayOnCamera && !camera.IsInExtendedView(position))
            continue;
        // The start is expanded even where it stands blocked, so a unit can walk out of a wall.
        if (node.cost > 0 && unit.TestPathLocation(parameters, position, target) != Unit::kLocationClear)
        {
            if (record)
                RecordSearchNode(node, false, iterations, def.mNodeDistance);
            continue;
        }
        if (record)
            RecordSearchNode(node, true, iterations, def.mNodeDistance);
        if (node.estimate <= successInt &&
            (!def.mRequiresLoS || Thing::HasLineOfSight(position, goal, nullptr, false, 0.0f, 12.0f, 0.0f)))
        {
            search.BuildPath(node);
            return PathResult::Found;
        }
        bool stop = false;
        PathResult status = PathResult::Partial;
        if (node.estimate > farLimit)
        {
            stop = true;
            status = PathResult::BackwardsProgress;
        }
        else if (node.cost >= budget || iterations >= countLimit)
        {
            stop = true;
            // With a start distance of 400, stopping at an estimate of 420 is backwards progress
            // and stopping at 400 is partial.
            status = node.estimate > startDistance ? PathResult::BackwardsProgress : PathResult::Partial;
        }
        if (stop)
        {
            // The best node is the nearest to the goal among those expanded earlier, and may be
            // the start itself. The status still describes the node where the search stopped.
            search.BuildPath(def.mOnFailBehavior == MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL ? best : node);
            return status;
        }
        if (node.estimate < best.estimate)
            best = node;
        for (size_t k = 0; k < 6; ++k)
        {
            search.PushNode(node, int64_t{node.x} + sOffsets[k].first, int64_t{node.y} + sOffsets[k].second,
                            sCosts[k], false);
            if (alternateDistance > 0.0f)
            {
                // Uses the unrounded direction and truncates the result: along (32, 16) a distance
                // of 80 gives (71, 35). Such cells can lie off the regular grid, and only the
                // landing cell is tested, not the way to it.
                const Vector2 step = Vector2Normalize(sDirections[k]) * alternateDistance;
                search.PushNode(node, int64_t{node.x} + SaturateToInt32(step.x),
                                int64_t{node.y} + SaturateToInt32(step.y), alternateCost, true);
            }
        }
    }
    // The open list ran dry, so every cell that could be reached was dropped or expanded without
    // success.
    out.clear();
    return PathResult::Exhausted;
}

// The input must be a different vector from the output, which is cleared first. Neighbouring nodes
// are taken as passable, so sweeps begin two nodes ahead of the last kept one.
void Pathfinder::Smooth(Unit& unit, const std::vector<PathNode>& input, std::vector<PathNode>& out, Thing* ignored,
                        bool checkUnits, bool checkObstacles)
{
    out.clear();
    const int64_t size = static_cast<int64_t>(input.size());
    if (size < 2)
    {
        out = input;
        return;
    }
    out.push_back(input[0]);
    int64_t j = 0;
    // The signed size makes the bound -1 for two nodes, which skips the loop. With five nodes,
    // where 0 to 2 is clear, 0 to 3 is blocked and 2 to 4 is clear, nodes 0, 2 and 4 remain.
    while (j <= size - 3)
    {
        int64_t i = j + 2;
        for (; i < size; ++i)
        {
            if (!unit.SweepTest(input[j].GetPosition(), input[i].GetPosition(), ignored, checkUnits, checkObstacles))
            {
                out.push_back(input[i - 1]);
                break;
            }
        }
        j = i - 1;
    }
    out.push_back(input.back());
}

void Pathfinder::ClearSearch()
{
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<OpenEntry>().swap(sOpenList);
    sCameFrom.clear();
}

void Pathfinder::FreeBuffers()
{
    std::vector<OpenEntry>().swap(sOpenList);
    tsl::robin_map<uint64_t, PathNode, PackedKeyHash>().swap(sCameFrom);
    std::vector<Vector2>().swap(sDirections);
    std::vector<std::pair<int32_t, int32_t>>().swap(sOffsets);
    std::vector<int32_t>().swap(sCosts);
    std::vector<PathNode>().swap(sSmoothInput);
}

void Pathfinder::DrawDebug()
{
    for (const DebugRecord& record : sDebugRecords)
    {
        // Uses the node's own cost, so the number drawn differs from the heap priority, which was
        // ranked by the parent's cost.
        const int64_t score = PriorityOf(record.mEstimate, record.mCost);
        Color colour(kPathOnPathColour);
        if (!record.mOnPath)
        {
            // Higher scores are fainter: 2500 is drawn at alpha 0.75, and 10000 or more is
            // invisible.
            const float fade = std::min(static_cast<float>(score) / 10000.0f, 1.0f);
            colour = Color::WithAlpha(Color(record.mOpen ? kPathOpenColour : kPathBlockedColour), 1.0f - fade);
        }
        const RectangleF square(record.mPosition.x - record.mSize, record.mPosition.y - record.mSize,
                                2.0f * record.mSize, 2.0f * record.mSize);
        DrawManager::DrawRectangle(square, colour);
        // Labels indices 1, 6, 11 and so on, to keep the text readable.
        if (record.mIndex % 5 == 1)
        {
            // A 64-bit number needs at most 20 characters and the terminator.
            char text[24];
            std::snprintf(text, sizeof(text), "%lld", static_cast<long long>(score));
            Vector2 size;
            DrawManager::DrawDebugString(size, text, record.mPosition, Color(0xFFFFFFFF), 0);
        }
    }
}

}  // namespace vel
