#pragma once
// IsometricSceneGraph: the back-to-front draw order of the objects of one draw group. Objects
// sorted isometrically cannot be ordered by one number: one may be in front of a second and behind
// a third, even cyclically. The graph keeps, for every pair of nodes whose draw areas touch, at most
// one directed edge A -> B meaning "A is in front of B" (B is drawn first), decided from their
// boxes and overlay flags, and numbers the nodes 0..N-1 in draw order.
//
// Incremental: UpdateNodes compares only the given nodes with the stored ones whose draw areas may
// touch theirs (found through a grid of squares over the draw areas, see below) and answers true
// when the current numbers may be wrong (a new node, or an added edge the numbers contradict);
// only then need the caller run Sort. Removing nodes or edges never asks for a sort: a removed
// node keeps its number until the next Sort.
//
// Orders that decide the numbers, kept exactly: nodes stored ascending by key as unsigned 32-bit;
// edge sets ascending by entity as signed 32-bit; walks rooted in ascending grid index read as
// unsigned (back rows first); cycle members numbered breadth-first over incoming edges from the
// member with the smallest entity index. Members of a cycle get consecutive numbers.
//
// Neighbour grid: every stored node is listed in each square of kNeighbourSquareShift pixels that
// its draw area covers; a node covering more than kMaxNeighbourSquares squares is kept in one list
// that every update reads. Candidates are compared in ascending key order, as the store holds
// them, so the edge changes (and any report) come in the same order as comparing every node.
//
// Scratch memory comes from the calling thread's ThreadBumpAllocator and is released before each
// call returns; when it runs out (reported by the allocator), or an update needs more edge changes
// than planned (reported here), the work goes on in heap memory: no edge is ever dropped.
//
// No lock: one thread at a time per graph; different graphs may be updated on different threads.
#include "Code/ECS/Entity.h"
#include "Code/Helpers/IsoBox.h"
#include "Code/Helpers/PackedKeyHash.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Span.h"

#include <tsl/robin_map.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vel
{

// The result of comparing two nodes A and B. Values 0 to 5 are the box comparison's
// (IsoBox::CompareDrawOrder); 6 is decided by the graph from the overlay flags.
enum class SortOrder : uint8_t
{
    DontMatter = kIsoDrawOrderApart,
    Overlap = kIsoDrawOrderOverlap,
    AInFrontOfB = kIsoDrawOrderAInFront,
    BInFrontOfA = kIsoDrawOrderBInFront,
    AEmbeddedInB = kIsoDrawOrderAInsideB,
    BEmbeddedInA = kIsoDrawOrderBInsideA,
    OverlayVfxDrawVfxOnTop = 6,
};

enum class EdgeState : uint8_t
{
    Remove = 0,
    Add = 1,
    Keep = 2,
};

// One change to the edge A -> B within an update. The grid indices travel with the record for the
// debug tools; the graph never reads them.
struct EdgeChange
{
    Entity A;
    int32_t GridIndexA = 0;
    Entity B;
    int32_t GridIndexB = 0;
    SortOrder Order = SortOrder::DontMatter;
    EdgeState State = EdgeState::Remove;
};

class IsometricSceneGraph
{
public:
    struct Node
    {
        Entity Key;
        IsoBox Box;
        IsoBox Footprint;  // IsoBox::GetScreenExtent(Box)
        Rectangle DrawArea;  // only nodes whose draw areas touch are compared
        float TieValue = 0.0f;  // the larger is in front when boxes overlap without an order
        bool DrawEmbeddedBehind = false;
        bool DrawVfxOnTop = false;
        bool OverlayVfx = false;
        bool SortFromParent = false;
    };

    // Ascending by entity read as signed 32-bit.
    using EntitySet = std::vector<Entity>;

    static constexpr uint64_t kReservedComponents = 512;
    static constexpr uint32_t kMinEdgeChanges = 200;
    static constexpr uint32_t kNeighbourSquareShift = 7;
    static constexpr int64_t kMaxNeighbourSquares = 64;

    // `mapBounds`: the map's screen rectangle; it fixes the grid origin and row shift for life.
    explicit IsometricSceneGraph(const Rectangle& mapBounds);
    IsometricSceneGraph(IsometricSceneGraph&&) noexcept = default;
    IsometricSceneGraph& operator=(IsometricSceneGraph&&) noexcept = default;
    IsometricSceneGraph(const IsometricSceneGraph&) = delete;
    IsometricSceneGraph& operator=(const IsometricSceneGraph&) = delete;

    // Stores the nodes and recomputes their edges; true when the numbering may be wrong.
    bool UpdateNodes(Span<const Node> nodes);
    // Numbers every stored node from 0 in draw order.
    void Sort();
    // Fills the components (strongly connected, back-most first) of the current edges.
    void TarjanScc();

    // Removes the node and every edge touching it; true when it had a node and any edge entry.
    bool RemoveNode(Entity entity);
    // Removes every edge of the entity; true when any of its entries existed.
    bool RemoveNodeFromSets(Entity entity);

    // The draw number of the last sort.
    std::optional<int32_t> FindOrder(Entity entity) const;
    const Node* FindNode(Entity entity) const;
    // True when the last sort found the entity in a component of more than one member.
    bool IsInCycle(Entity entity) const;
    // True when the entity has an entry in neither edge map (an entry may hold an empty set).
    bool IsUnconstrained(Entity entity) const;
    // The node's place on a grid of 16 units: back rows (larger x) and then left (smaller y) first.
    int32_t GetGridIndex(const Node& node) const;

    // Read access for the debug view.
    const EntitySet* GetOutgoing(Entity entity) const;
    std::optional<SortOrder> GetEdgeOrder(Entity a, Entity b) const;
    uint64_t GetUpdateCount() const { return mUpdateCount; }
    uint64_t GetSortCount() const { return mSortCount; }
    // The edges over the node pairs, n (n - 1) / 2; 0 without a pair of nodes.
    float GetDensity() const;
    const std::vector<Node>& GetNodes() const { return mNodes; }
    const std::vector<std::vector<Entity>>& GetComponents() const { return mComponents; }

private:
    class EdgeChangeList;

    // The squares a draw area covers, inclusive; mWide when there are too many to list it in each.
    struct SquareRange
    {
        int32_t mFirstColumn;
        int32_t mFirstRow;
        int32_t mLastColumn;
        int32_t mLastRow;
        bool mWide;
        bool operator==(const SquareRange&) const = default;
    };

    // A node as its squares list it: its area is tested there before the node itself is read.
    struct FiledArea
    {
        uint32_t mKey;
        Rectangle mArea;
    };

    struct Filing
    {
        SquareRange mRange;
        Rectangle mArea;
    };

    static SquareRange SquaresOf(const Rectangle& area);
    // Lists the stored node in the squares of its draw area, leaving the squares of its old one.
    void FileNode(const Node& node);
    void UnfileNode(Entity key);
    // Fills mCandidates with the keys of the stored nodes whose draw areas touch `area`, ascending
    // and once each; false when the area is wide, so every stored node is a candidate.
    bool GatherCandidates(const Rectangle& area);

    EntitySet& OutgoingOf(Entity entity);
    // The place of the first stored node whose id is not below `key`.
    size_t LowerBoundOf(uint32_t key) const;
    // The place of the stored node with id `key`: from mPositions while they hold.
    size_t PositionOf(uint32_t key) const;
    // Records where the node just stored at `position` went: appended, its place is known; put
    // before others, it moved theirs, and the places are rebuilt when a large batch needs them.
    void NotePosition(uint32_t key, size_t position);
    void RebuildPositions();
    EntitySet& IncomingOf(Entity entity);
    // Decides the pair (A the updated node, B a stored one) and records the edge it gives.
    void DecidePair(const Node& a, const Node& b, EdgeChangeList& changes) const;
    void AddEdgeChange(EdgeChangeList& changes, const EdgeChange& change) const;
    EdgeChange MakeChange(const Node& from, const Node& to, SortOrder order) const;
    int32_t StoredGridIndex(Entity entity) const;
    // Applies U's changes: the edge sets, then the stored orders; true when an added edge
    // contradicts the current numbers.
    bool ApplyEdgeChanges(const Node& updated, const EdgeChangeList& changes);
    void SetEdgeOrder(Entity a, Entity b, SortOrder order);
    void EraseEdgeOrder(Entity a, Entity b);
    // Numbers the members of one cycle, continuing `counter`.
    void OrderCycle(const std::vector<Entity>& component, int32_t& counter);

    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    uint32_t mRowShift = 0;
    std::vector<Node> mNodes;
    // The nodes' ids in the same order, searched instead of the wide records.
    std::vector<uint32_t> mNodeKeys;
    // Each node's place in mNodes, while mPositionsValid: a batch that compares every node with
    // its neighbours finds them without a search.
    tsl::robin_map<uint32_t, uint32_t> mPositions;
    bool mPositionsValid = true;
    tsl::robin_map<uint32_t, EntitySet> mOutgoing;
    tsl::robin_map<uint32_t, EntitySet> mIncoming;
    tsl::robin_map<uint32_t, int32_t> mOrder;
    std::vector<std::vector<Entity>> mComponents;
    uint64_t mUpdateCount = 0;
    uint64_t mSortCount = 0;
    // A node's edge orders by the other node's id, ascending: a handful per node, searched by
    // halves. A node keeps its (possibly empty) list once it has had an edge.
    struct EdgeOrderEntry
    {
        uint32_t mOther = 0;
        SortOrder mOrder{};
    };
    using EdgeOrderList = std::vector<EdgeOrderEntry>;
    tsl::robin_map<uint32_t, EdgeOrderList> mEdgeOrders;
    tsl::robin_map<uint64_t, std::vector<FiledArea>, PackedKeyHash> mSquares;
    tsl::robin_map<uint32_t, Filing> mFiled;
    std::vector<FiledArea> mWideNodes;
    std::vector<uint32_t> mCandidates;
};

}  // namespace vel
