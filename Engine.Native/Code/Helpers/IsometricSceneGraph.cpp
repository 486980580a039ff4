/*
 * Maintains a graph of which node is drawn in front of which and turns it into one draw number per
 * node, lower numbers lying further back. UpdateNodes stores the nodes, files their draw areas in
 * coarse squares to find neighbours, decides each touching pair again and tells whether the
 * numbers need renewing. The caller then runs Sort, which groups nodes into strongly connected
 * components and numbers these from back to front, with OrderCycle settling the groups that have
 * no consistent order. Each edge is held three ways, in the outgoing set of the front node, the
 * incoming set of the back node and the order lists of both, and these must change together.
 * Updates and sorts share member buffers and the thread's scratch allocator, so they must not
 * overlap.
 */
#include "Code/Helpers/IsometricSceneGraph.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/Containers/FixedStack.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/RingBuffer.h"
#include "Code/Helpers/ScratchArray.h"

#include <algorithm>
#include <bit>

namespace vel
{
namespace
{

// The entity index (slot) bits of an entity word: cycle numbering and the walk's lookup table
// key on them.
constexpr uint32_t kEntityIndexMask = 0x3FFFFF;
constexpr int32_t kGridShift = 4;  // grid squares of 16 world units
constexpr uint32_t kMinCycleQueue = 32;

uint32_t Word(Entity entity)
{
    return entity.ToWord();
}

// Words with the top bit set come first here, as negative numbers. The edge sets keep this order,
// while mNodes and mNodeKeys are sorted by the unsigned word, so the two kinds of search cannot be
// exchanged.
bool SignedLess(Entity a, Entity b)
{
    return static_cast<int32_t>(a.ToWord()) < static_cast<int32_t>(b.ToWord());
}

// Adding an entity already present changes nothing, so applying the same edge twice leaves a
// single entry. The set must already be in SignedLess order for the binary search to hold.
void InsertSorted(IsometricSceneGraph::EntitySet& set, Entity entity)
{
    auto it = std::lower_bound(set.begin(), set.end(), entity, SignedLess);
    if (it == set.end() || !(*it == entity))
        set.insert(it, entity);
}

void EraseSorted(IsometricSceneGraph::EntitySet& set, Entity entity)
{
    auto it = std::lower_bound(set.begin(), set.end(), entity, SignedLess);
    if (it != set.end() && *it == entity)
        set.erase(it);
}

// A stable least-significant-digit radix sort of (store position, grid index) pairs by the grid
// index read as unsigned, 8-bit digits; a pass whose digit is the same for every pair is skipped.
// Answers the buffer that holds the result.
struct RootPair
{
    // Index into mNodes; it travels with the key so that the sorted pairs lead back to their
    // nodes.
    uint32_t mPosition;
    uint32_t mGridIndex;
};

// Each pass keeps the order left by the lower digits, which is what makes the digits add up to a
// full sort. It also leaves nodes of equal grid index in store order, so the roots of the walk
// come in a repeatable order. Both arrays must hold count pairs.
RootPair* RadixSortByGridIndex(RootPair* pairs, RootPair* buffer, uint32_t count)
{
    RootPair* from = pairs;
    RootPair* to = buffer;
    for (uint32_t shift = 0; shift < 32; shift += 8)
    {
        uint32_t counts[256] = {};
        for (uint32_t i = 0; i < count; ++i)
            ++counts[(from[i].mGridIndex >> shift) & 0xFF];
        // The empty case is tested first because from[0] does not exist then. A skipped pass does
        // not swap the buffers, which is why the result may end up in either one.
        if (count == 0 || counts[(from[0].mGridIndex >> shift) & 0xFF] == count)
            continue;
        uint32_t offsets[256];
        uint32_t sum = 0;
        for (uint32_t digit = 0; digit < 256; ++digit)
        {
            // Start of each digit's run: counts of 2, 0 and 3 give offsets 0, 2 and 2. The loop
            // below then advances an offset with each pair it places.
            offsets[digit] = sum;
            sum += counts[digit];
        }
        for (uint32_t i = 0; i < count; ++i)
            to[offsets[(from[i].mGridIndex >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    return from;
}

// Packs a square into one key. The row goes through uint32_t so that a negative one does not
// spread its sign into the column half: column 1, row -1 gives 0x00000001FFFFFFFF.
uint64_t SquareKey(int32_t column, int32_t row)
{
    return (uint64_t{static_cast<uint32_t>(column)} << 32) | static_cast<uint32_t>(row);
}

}  // namespace

// The edge changes of one updated node: room for maxEdges records in scratch memory, growing onto
// the heap when an update needs more (after the report), so no change is ever dropped.
class IsometricSceneGraph::EdgeChangeList
{
public:
    // mData takes its pointer from mScratch, so mScratch has to stay declared before it.
    EdgeChangeList(ThreadBumpAllocator& allocator, uint32_t maxEdges)
        : mScratch(allocator, maxEdges), mData(mScratch.Data()), mCapacity(maxEdges)
    {
    }

    // Keeps the storage, grown or not, for the next node of the batch.
    void Clear() { mCount = 0; }
    uint32_t Count() const { return mCount; }
    const EdgeChange* begin() const { return mData; }
    const EdgeChange* end() const { return mData + mCount; }

    // Direction counts: an edge from a to b does not match one from b to a. The pointer holds
    // until the next Append, which may move the records.
    EdgeChange* Find(Entity a, Entity b)
    {
        for (uint32_t i = 0; i < mCount; ++i)
        {
            if (mData[i].A == a && mData[i].B == b)
                return &mData[i];
        }
        return nullptr;
    }

    void Append(const EdgeChange& change)
    {
        if (mCount == mCapacity)
            Grow();
        mData[mCount++] = change;
    }

private:
    // mData may point into mHeap itself, so the records are copied before the swap releases the
    // old vector. Capacity 100 becomes 200, and capacity 0 becomes 16 rather than staying at 0.
    void Grow()
    {
        std::vector<EdgeChange> bigger(std::max<uint32_t>(mCapacity * 2, 16));
        std::copy(mData, mData + mCount, bigger.begin());
        mHeap.swap(bigger);
        mData = mHeap.data();
        mCapacity = static_cast<uint32_t>(mHeap.size());
    }

    ScratchArray<EdgeChange> mScratch;
    std::vector<EdgeChange> mHeap;
    EdgeChange* mData;
    uint32_t mCapacity;
    uint32_t mCount = 0;
};

// Sets up the grid that orders the roots of the component walk. The row shift is the bit count of
// the largest row number, so rows fit below the column: a ground height of 1000 units gives 1000
// >> 4 = 62, which needs 6 bits.
IsometricSceneGraph::IsometricSceneGraph(const Rectangle& mapBounds)
{
    const IsoBox ground = IsoBox::FromScreenRectangle(mapBounds);
    mOriginX = ground.minX;
    mOriginY = ground.minY;
    const uint32_t rows = static_cast<uint32_t>(TruncateToInt64(ground.maxY - ground.minY)) >> kGridShift;
    mRowShift = static_cast<uint32_t>(std::bit_width(rows));
    mComponents.reserve(kReservedComponents);
}

// Creates an empty set when the entity has none, so use find where a lookup must not change the
// map.
IsometricSceneGraph::EntitySet& IsometricSceneGraph::OutgoingOf(Entity entity)
{
    return mOutgoing[Word(entity)];
}

IsometricSceneGraph::EntitySet& IsometricSceneGraph::IncomingOf(Entity entity)
{
    return mIncoming[Word(entity)];
}

// Packs column and row into one sort key. The column falls as ground x grows: with the origin at
// 0, maxX = 160 gives -10 and maxX = 16 gives -1. Read as unsigned, -10 comes before -1, so among
// such columns the nodes further back come first.
int32_t IsometricSceneGraph::GetGridIndex(const Node& node) const
{
    // Wrapping 32-bit arithmetic: unsigned for the shift and sum, arithmetic shifts on the parts.
    const int32_t column = TruncateToInt32(mOriginX - node.Box.maxX) >> kGridShift;
    const int32_t row = TruncateToInt32(node.Box.minY - mOriginY) >> kGridShift;
    // The mask keeps the shift below 32, as a shift by the full width would be undefined.
    const uint32_t index = (static_cast<uint32_t>(column) << (mRowShift & 31)) + static_cast<uint32_t>(row);
    return static_cast<int32_t>(index);
}

int32_t IsometricSceneGraph::StoredGridIndex(Entity entity) const
{
    const Node* node = FindNode(entity);
    return node != nullptr ? GetGridIndex(*node) : 0;
}

// The first node is the one in front. The state starts as Add; AddEdgeChange turns it into Keep
// when the edge exists already.
EdgeChange IsometricSceneGraph::MakeChange(const Node& from, const Node& to, SortOrder order) const
{
    return EdgeChange{from.Key, GetGridIndex(from), to.Key, GetGridIndex(to), order, EdgeState::Add};
}

void IsometricSceneGraph::AddEdgeChange(EdgeChangeList& changes, const EdgeChange& change) const
{
    // The same edge recorded before (as Remove: it exists now) stays, with its new order. An edge
    // the other way is not merged: its Remove stands, so the edge is reversed.
    if (EdgeChange* existing = changes.Find(change.A, change.B))
    {
        *existing = change;
        // The assignment above brought in the state Add, which has to be replaced so that
        // ApplyEdgeChanges leaves the sets alone and renews only the stored order.
        existing->State = EdgeState::Keep;
        return;
    }
    changes.Append(change);
}

// Records at most one edge for a pair whose draw areas touch. The overlay rules come first and
// override the boxes. Returning without an edge is a decision too: an edge the pair had before is
// already marked Remove and will go.
void IsometricSceneGraph::DecidePair(const Node& a, const Node& b, EdgeChangeList& changes) const
{
    if (a.OverlayVfx && b.DrawVfxOnTop)
        return AddEdgeChange(changes, MakeChange(a, b, SortOrder::OverlayVfxDrawVfxOnTop));
    if (a.OverlayVfx && a.SortFromParent)
        return;
    if (b.OverlayVfx && a.DrawVfxOnTop)
        return AddEdgeChange(changes, MakeChange(b, a, SortOrder::OverlayVfxDrawVfxOnTop));
    if (b.OverlayVfx && b.SortFromParent)
        return;

    // The cast below needs SortOrder to use the same numbers as IsoDrawOrder for the six results.
    const uint8_t result = IsoBox::CompareDrawOrder(a.Box, a.Footprint, b.Box, b.Footprint);
    const SortOrder order = static_cast<SortOrder>(result);
    switch (order)
    {
    case SortOrder::DontMatter:
        return;
    case SortOrder::Overlap:
        // The larger tie value goes in front. Equal values give no edge, which leaves the pair
        // free for the rest of the graph to order.
        if (b.TieValue > a.TieValue)
            AddEdgeChange(changes, MakeChange(b, a, order));
        else if (a.TieValue > b.TieValue)
            AddEdgeChange(changes, MakeChange(a, b, order));
        return;
    case SortOrder::AInFrontOfB:
        return AddEdgeChange(changes, MakeChange(a, b, order));
    case SortOrder::BInFrontOfA:
        return AddEdgeChange(changes, MakeChange(b, a, order));
    case SortOrder::AEmbeddedInB:
        // The embedded node is drawn in front of its host unless the host has DrawEmbeddedBehind
        // set.
        return AddEdgeChange(changes, b.DrawEmbeddedBehind ? MakeChange(b, a, order) : MakeChange(a, b, order));
    case SortOrder::BEmbeddedInA:
        return AddEdgeChange(changes, a.DrawEmbeddedBehind ? MakeChange(a, b, order) : MakeChange(b, a, order));
    default:
        VEL_REPORT("false", nullptr, "unresolved sort order: %d", static_cast<int32_t>(result));
        return;
    }
}

// Finds the block of squares an area covers, both ends included, so an area of zero size still has
// one square. The shift rounds down, which puts coordinate -1 in square -1 and not together with
// 0.
IsometricSceneGraph::SquareRange IsometricSceneGraph::SquaresOf(const Rectangle& area)
{
    // The span between both edges, whichever way the size points, holds every point that
    // Rectangle::Intersects can meet, so two areas that touch always share a square.
    const int64_t x0 = area.x;
    const int64_t x1 = x0 + area.width;
    const int64_t y0 = area.y;
    const int64_t y1 = y0 + area.height;
    SquareRange range;
    range.mFirstColumn = static_cast<int32_t>(std::min(x0, x1) >> kNeighbourSquareShift);
    range.mLastColumn = static_cast<int32_t>(std::max(x0, x1) >> kNeighbourSquareShift);
    range.mFirstRow = static_cast<int32_t>(std::min(y0, y1) >> kNeighbourSquareShift);
    range.mLastRow = static_cast<int32_t>(std::max(y0, y1) >> kNeighbourSquareShift);
    const int64_t squares =
        (int64_t{range.mLastColumn} - range.mFirstColumn + 1) * (int64_t{range.mLastRow} - range.mFirstRow + 1);
    // An area over the limit is not spread over squares; FileNode lists it in mWideNodes and
    // GatherCandidates turns it down.
    range.mWide = squares > kMaxNeighbourSquares;
    return range;
}

// Enters the node's draw area in the squares it covers. A node that moved only in depth keeps its
// area and returns early.
void IsometricSceneGraph::FileNode(const Node& node)
{
    const uint32_t key = Word(node.Key);
    const auto filed = mFiled.find(key);
    if (filed != mFiled.end())
    {
        if (filed->second.mArea == node.DrawArea)
            return;
        // The old entries go first: emplace would keep the old filing, and the squares would hold
        // the node under two areas.
        UnfileNode(node.Key);
    }
    const SquareRange range = SquaresOf(node.DrawArea);
    mFiled.emplace(key, Filing{range, node.DrawArea});
    const FiledArea entry{key, node.DrawArea};
    if (range.mWide)
    {
        mWideNodes.push_back(entry);
        return;
    }
    for (int32_t column = range.mFirstColumn; column <= range.mLastColumn; ++column)
    {
        for (int32_t row = range.mFirstRow; row <= range.mLastRow; ++row)
            mSquares[SquareKey(column, row)].push_back(entry);
    }
}

// Takes the node out of the squares recorded when it was filed, not those of its present area,
// since the stored node may have changed by now. An entity that was never filed is passed over.
void IsometricSceneGraph::UnfileNode(Entity entity)
{
    const uint32_t key = Word(entity);
    const auto filed = mFiled.find(key);
    if (filed == mFiled.end())
        return;
    // Copied because the erase below ends the life of the filing.
    const SquareRange range = filed->second.mRange;
    mFiled.erase(filed);
    // The last entry fills the gap, which disturbs the order within a square. GatherCandidates
    // sorts what it collects, so nothing depends on that order.
    const auto eraseKey = [key](std::vector<FiledArea>& entries) {
        const auto it =
            std::find_if(entries.begin(), entries.end(), [key](const FiledArea& entry) { return entry.mKey == key; });
        if (it != entries.end())
        {
            *it = entries.back();
            entries.pop_back();
        }
    };
    if (range.mWide)
    {
        eraseKey(mWideNodes);
        return;
    }
    for (int32_t column = range.mFirstColumn; column <= range.mLastColumn; ++column)
    {
        for (int32_t row = range.mFirstRow; row <= range.mLastRow; ++row)
        {
            const auto square = mSquares.find(SquareKey(column, row));
            if (square == mSquares.end())
                continue;
            eraseKey(square.value());
            // Empty squares are dropped so that nodes moving across the map do not leave a trail
            // of them behind.
            if (square->second.empty())
                mSquares.erase(square);
        }
    }
}

// Collects the keys of filed nodes whose areas meet this one, the node itself included when it is
// filed. When the area is too wide it answers false and leaves mCandidates as it was, so the
// caller must not read it and has to go through all nodes.
bool IsometricSceneGraph::GatherCandidates(const Rectangle& area)
{
    const SquareRange range = SquaresOf(area);
    if (range.mWide)
        return false;
    mCandidates.clear();
    const auto take = [&](const std::vector<FiledArea>& entries) {
        for (const FiledArea& entry : entries)
        {
            // Sharing a square only makes two areas close, so the exact test is still needed.
            if (Rectangle::Intersects(entry.mArea, area))
                mCandidates.push_back(entry.mKey);
        }
    };
    // Wide nodes are in no square, so they are tried for each search.
    take(mWideNodes);
    for (int32_t column = range.mFirstColumn; column <= range.mLastColumn; ++column)
    {
        for (int32_t row = range.mFirstRow; row <= range.mLastRow; ++row)
        {
            const auto square = mSquares.find(SquareKey(column, row));
            if (square != mSquares.end())
                take(square->second);
        }
    }
    // A node is found once per shared square, and the sort brings its copies together for unique.
    // It also yields ascending words, the order of mNodes, so the search by squares and the full
    // scan decide pairs in the same order.
    std::sort(mCandidates.begin(), mCandidates.end());
    mCandidates.erase(std::unique(mCandidates.begin(), mCandidates.end()), mCandidates.end());
    return true;
}

namespace
{
// A template so that it serves both const and mutable lists. The list must be sorted by mOther as
// unsigned; the result may be the end or the place where the entry would go, so callers compare
// the key.
template <typename List>
auto FindEdgeOrder(List& list, uint32_t other)
{
    return std::lower_bound(list.begin(), list.end(), other,
                            [](const auto& entry, uint32_t key) { return entry.mOther < key; });
}

template <typename List>
void SetInEdgeOrders(List& list, uint32_t other, SortOrder order)
{
    const auto it = FindEdgeOrder(list, other);
    if (it != list.end() && it->mOther == other)
        it->mOrder = order;
    else
        list.insert(it, {other, order});
}

template <typename List>
void EraseFromEdgeOrders(List& list, uint32_t other)
{
    const auto it = FindEdgeOrder(list, other);
    if (it != list.end() && it->mOther == other)
        list.erase(it);
}
}  // namespace

// Recorded under both nodes, so GetEdgeOrder answers alike for either order of its arguments, and
// removing a node finds its partners from its own list.
void IsometricSceneGraph::SetEdgeOrder(Entity a, Entity b, SortOrder order)
{
    SetInEdgeOrders(mEdgeOrders[Word(a)], Word(b), order);
    SetInEdgeOrders(mEdgeOrders[Word(b)], Word(a), order);
}

// Looks up with find so that erasing never creates an empty list.
void IsometricSceneGraph::EraseEdgeOrder(Entity a, Entity b)
{
    auto it = mEdgeOrders.find(Word(a));
    if (it != mEdgeOrders.end())
        EraseFromEdgeOrders(it.value(), Word(b));
    it = mEdgeOrders.find(Word(b));
    if (it != mEdgeOrders.end())
        EraseFromEdgeOrders(it.value(), Word(a));
}

// Brings sets and order lists in line with the changes of one node and answers whether the present
// numbers break a new edge. Removed and kept edges never ask for a sort, since numbers that
// satisfied more edges still satisfy fewer.
bool IsometricSceneGraph::ApplyEdgeChanges(const Node& updated, const EdgeChangeList& changes)
{
    bool needsSort = false;
    for (const EdgeChange& change : changes)
    {
        if (change.State == EdgeState::Add)
        {
            const auto front = mOrder.find(Word(change.A));
            const auto back = mOrder.find(Word(change.B));
            // The front node needs the higher number. Front 7 over back 3 already fits; front 2
            // over back 5 does not, and a node without a number has to get one.
            if (front == mOrder.end() || back == mOrder.end() || front->second < back->second)
                needsSort = true;
            InsertSorted(OutgoingOf(change.A), change.B);
            InsertSorted(IncomingOf(change.B), change.A);
        }
        else if (change.State == EdgeState::Remove)
        {
            EraseSorted(OutgoingOf(change.A), change.B);
            EraseSorted(IncomingOf(change.B), change.A);
        }
    }

    // UpdateNodes reads these sets through OutgoingOf and IncomingOf, which create missing ones,
    // so sets of the updated node that stayed empty are dropped here.
    const auto outgoing = mOutgoing.find(Word(updated.Key));
    if (outgoing != mOutgoing.end() && outgoing->second.empty())
        mOutgoing.erase(outgoing);
    const auto incoming = mIncoming.find(Word(updated.Key));
    if (incoming != mIncoming.end() && incoming->second.empty())
        mIncoming.erase(incoming);

    // List order matters. For a reversed edge the Remove of the old direction precedes the Add of
    // the new one, and both share the same order entries; the other way round, the erase would
    // delete the new order.
    for (const EdgeChange& change : changes)
    {
        if (change.State == EdgeState::Remove)
            EraseEdgeOrder(change.A, change.B);
        else
            SetEdgeOrder(change.A, change.B, change.Order);
    }
    return needsSort;
}

// Searches mNodeKeys, which mirrors the keys of mNodes place by place, so the result is an index
// into both. For a key that is not stored it is the place to insert it.
size_t IsometricSceneGraph::LowerBoundOf(uint32_t key) const
{
    return static_cast<size_t>(std::lower_bound(mNodeKeys.begin(), mNodeKeys.end(), key) - mNodeKeys.begin());
}

// Answers from the hash map while it is valid, else by binary search. A key that is not stored
// yields an insertion place, possibly past the end, so callers unsure of the key must compare it.
size_t IsometricSceneGraph::PositionOf(uint32_t key) const
{
    if (mPositionsValid)
    {
        const auto found = mPositions.find(key);
        if (found != mPositions.end())
            return found->second;
    }
    return LowerBoundOf(key);
}

// Call it after the key has been inserted. An append moves no other node: adding 40 to 10, 20, 30
// just records place 3. Adding 15 shifts 20 and 30, so the whole map is given up until
// RebuildPositions.
void IsometricSceneGraph::NotePosition(uint32_t key, size_t position)
{
    if (!mPositionsValid)
        return;
    if (position + 1 == mNodeKeys.size())
        mPositions[key] = static_cast<uint32_t>(position);
    else
        mPositionsValid = false;
}

void IsometricSceneGraph::RebuildPositions()
{
    mPositions.clear();
    mPositions.reserve(mNodeKeys.size());
    for (size_t i = 0; i < mNodeKeys.size(); ++i)
        mPositions.emplace(mNodeKeys[i], static_cast<uint32_t>(i));
    mPositionsValid = true;
}

// Works in stages over the whole batch: store, file, then decide edges. Pairs are decided only
// after every node is in place, so nodes of one batch meet each other's new boxes. A pair with
// both nodes in the batch is decided twice, and the second time starts from the edge the first one
// made. The answer true means the numbers are out of date until Sort runs.
bool IsometricSceneGraph::UpdateNodes(Span<const Node> nodes)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::IsometricSceneGraph::UpdateNodes", __FILE__, __LINE__);
    ++mUpdateCount;
    bool needsSort = false;

    // A large batch (a scene's first build) sizes the stores once instead of growing them step by
    // step; nothing observable depends on their capacity.
    const size_t expected = mNodes.size() + static_cast<size_t>(nodes.Size());
    if (expected > mNodes.capacity())
    {
        mNodes.reserve(expected);
        mNodeKeys.reserve(expected);
        mFiled.reserve(expected);
        mOutgoing.reserve(expected);
        mPositions.reserve(expected);
        mIncoming.reserve(expected);
        mEdgeOrders.reserve(expected);
    }
    for (const Node& node : nodes)
    {
        const size_t position = LowerBoundOf(Word(node.Key));
        const auto it = mNodes.begin() + static_cast<std::ptrdiff_t>(position);
        if (it == mNodes.end() || !(it->Key == node.Key))
        {
            mNodes.insert(it, node);
            mNodeKeys.insert(mNodeKeys.begin() + static_cast<std::ptrdiff_t>(position), Word(node.Key));
            NotePosition(Word(node.Key), position);
            // A new node needs a number even if it touches nothing.
            needsSort = true;
        }
        else
        {
            *it = node;
        }
    }
    // Filed from the stored copy: when a batch names a node twice, the last one is kept.
    for (const Node& node : nodes)
        FileNode(*FindNode(node.Key));

    // Rebuilding the places costs about as much as a sixteenth of the nodes' neighbour searches.
    if (!mPositionsValid && static_cast<size_t>(nodes.Size()) * 16 >= mNodes.size())
        RebuildPositions();

    // Opened before the change list, which is therefore destroyed before its scratch memory is
    // given back.
    ScratchScope scratch(ThreadBumpAllocator::Current());
    const uint64_t storedCount = mNodes.size();
    // Room for 1.25 changes per stored node: 100 nodes give 125, unless kMinEdgeChanges is larger.
    const uint32_t maxEdges = static_cast<uint32_t>(std::max<uint64_t>(kMinEdgeChanges, 5 * storedCount / 4));
    EdgeChangeList changes(scratch.GetAllocator(), maxEdges);

    for (const Node& updated : nodes)
    {
        changes.Clear();
        const int32_t updatedGrid = GetGridIndex(updated);
        // Every edge the node has now is first marked for removal; the pass below keeps or
        // reverses the ones that still hold.
        for (Entity behind : OutgoingOf(updated.Key))
            changes.Append({updated.Key, updatedGrid, behind, StoredGridIndex(behind), SortOrder::AInFrontOfB,
                            EdgeState::Remove});
        for (Entity front : IncomingOf(updated.Key))
            changes.Append({front, StoredGridIndex(front), updated.Key, updatedGrid, SortOrder::BInFrontOfA,
                            EdgeState::Remove});
        if (GatherCandidates(updated.DrawArea))
        {
            for (uint32_t key : mCandidates)
            {
                // The updated node is filed as well and so turns up in its own search.
                if (key != Word(updated.Key))
                    DecidePair(updated, mNodes[PositionOf(key)], changes);
            }
        }
        else
        {
            // The area was too wide for the squares, so each stored node is tested directly.
            for (const Node& stored : mNodes)
            {
                if (!(stored.Key == updated.Key) && Rectangle::Intersects(stored.DrawArea, updated.DrawArea))
                    DecidePair(updated, stored, changes);
            }
        }

        const int32_t edgeCount = static_cast<int32_t>(changes.Count());
        // Measures the expected limit, not the real storage: Append has already grown the list if
        // it had to.
        VEL_CHECK(edgeCount >= 0 && edgeCount <= static_cast<int32_t>(maxEdges),
                  "edgeCount >= 0 && edgeCount <= maxEdges", nullptr,
                  "edgeCount out of bounds: 0 <= %d <= %d (node count %d)", edgeCount, static_cast<int32_t>(maxEdges),
                  static_cast<int32_t>(storedCount));

        // The call has to run for each node because it changes the graph, so it must not be
        // skipped once needsSort is true.
        if (ApplyEdgeChanges(updated, changes))
            needsSort = true;
    }
    return needsSort;
}

// Splits the graph into strongly connected components and fills mComponents from back to front.
// Edges lead from front to back, so a component finishes only after all components behind it. The
// walk keeps its own stacks instead of recursing, so a long chain of nodes cannot exhaust the call
// stack.
void IsometricSceneGraph::TarjanScc()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::IsometricSceneGraph::TarjanScc", __FILE__, __LINE__);
    ScratchScope scratch(ThreadBumpAllocator::Current());
    ThreadBumpAllocator& allocator = scratch.GetAllocator();
    const uint32_t count = static_cast<uint32_t>(mNodes.size());

    ScratchArray<RootPair> pairs(allocator, count);
    ScratchArray<RootPair> pairBuffer(allocator, count);
    for (uint32_t i = 0; i < count; ++i)
        pairs[i] = RootPair{i, static_cast<uint32_t>(GetGridIndex(mNodes[i]))};
    // Where the edges leave the order open, the order of the roots decides it, so starting by grid
    // index keeps the result tied to places on the map.
    const RootPair* roots = RadixSortByGridIndex(pairs.Data(), pairBuffer.Data(), count);

    // Entity -> store position, open addressing on the entity index.
    const uint64_t tableSize = count == 0 ? 1 : std::bit_ceil(uint64_t{count} * 2);
    ScratchArray<int32_t> table(allocator, tableSize);
    {
        ProfileZone hashingZone;
        ProfileZone::Begin(hashingZone, "hashing", __FILE__, __LINE__);
        std::fill(table.begin(), table.end(), -1);
        for (uint32_t i = 0; i < count; ++i)
        {
            // The table is at least twice the node count, 16 slots for 5 nodes, so a probe always
            // meets an empty slot and ends. Entities that share index bits take neighbouring
            // slots, and lookups tell them apart by the full key.
            uint64_t slot = (Word(mNodes[i].Key) & kEntityIndexMask) & (tableSize - 1);
            while (table[slot] != -1)
                slot = (slot + 1) & (tableSize - 1);
            table[slot] = static_cast<int32_t>(i);
        }
    }
    // Every entity of an edge set is a stored node; one that is not (which removal rules out) is
    // met at an empty slot and the walk passes over it.
    const auto positionOf = [&](Entity entity) {
        uint64_t slot = (Word(entity) & kEntityIndexMask) & (tableSize - 1);
        while (table[slot] != -1 && !(mNodes[table[slot]].Key == entity))
            slot = (slot + 1) & (tableSize - 1);
        return table[slot];
    };

    // Pearce's iterative variant of Tarjan's algorithm: rindex doubles as the visit index while a
    // node is on the walk and as its component number (counting down from N - 1) once finished.
    ScratchArray<uint32_t> rindex(allocator, count, 0u);
    // Stays 1 while no earlier visited node has been reached from this one; a node that ends with
    // 1 is the first of its component.
    ScratchArray<uint8_t> root(allocator, count, uint8_t{0});
    ScratchArray<uint32_t> walkStorage(allocator, count);
    ScratchArray<uint32_t> positionStorage(allocator, count);
    ScratchArray<uint32_t> componentStorage(allocator, count);
    // Each node is pushed at most once on each stack, so count places are enough. walk and
    // positions rise and fall together: the top of positions is the next successor to look at for
    // the top of walk.
    FixedStack<uint32_t> walk(walkStorage.Data(), count);
    FixedStack<uint32_t> positions(positionStorage.Data(), count);
    FixedStack<uint32_t> pending(componentStorage.Data(), count);
    // Starts at 1 because 0 marks a node not yet visited. Component number 0 does not clash with
    // this: it is given out only when every node forms its own component, and then to the last one
    // to finish.
    uint32_t index = 1;
    int64_t component = static_cast<int64_t>(count) - 1;

    const auto enter = [&](uint32_t node) {
        walk.Push(node);
        positions.Push(0);
        root[node] = 1;
        rindex[node] = index++;
    };

    for (uint32_t r = 0; r < count; ++r)
    {
        if (rindex[roots[r].mPosition] != 0)
            continue;
        enter(roots[r].mPosition);
        while (!walk.IsEmpty())
        {
            const uint32_t v = walk.Top();
            const EntitySet& successors = OutgoingOf(mNodes[v].Key);
            const uint32_t successorCount = static_cast<uint32_t>(successors.size());
            bool descended = false;
            // Each round first takes in the result of successor p - 1, then looks at successor p,
            // hence the extra round at the end. With two successors, round 0 looks at the first,
            // round 1 takes it in and looks at the second, and round 2 takes in the second.
            for (uint32_t p = positions.Top(); p <= successorCount; ++p)
            {
                const int32_t previous = p > 0 ? positionOf(successors[p - 1]) : -1;
                // Finished nodes never pass this test: visit indices are given back as components
                // close, so those in use do not exceed any component number handed out.
                if (previous >= 0 && rindex[previous] < rindex[v])
                {
                    rindex[v] = rindex[previous];
                    root[v] = 0;
                }
                if (p < successorCount)
                {
                    const int32_t next = positionOf(successors[p]);
                    if (next >= 0 && rindex[next] == 0)
                    {
                        // Must come before enter, which pushes a new top. On return the walk
                        // resumes at p + 1 and so takes in the child's result first.
                        positions.ReplaceTop(p + 1);
                        enter(static_cast<uint32_t>(next));
                        descended = true;
                        break;
                    }
                }
            }
            if (descended)
                continue;

            walk.Pop();
            positions.Pop();
            if (root[v] != 0)
            {
                // Gives back the index of v; the loop below gives back one for each other member.
                --index;
                // Pending nodes with an index at or above that of v were reached from v and belong
                // to its component. The first lower one belongs to a component still open.
                while (!pending.IsEmpty() && rindex[v] <= rindex[pending.Top()])
                {
                    rindex[pending.Pop()] = static_cast<uint32_t>(component);
                    --index;
                }
                rindex[v] = static_cast<uint32_t>(component);
                --component;
            }
            else
            {
                // Not the first of its component, so it waits until that node finishes and
                // collects it.
                pending.Push(v);
            }
        }
    }

    // Cleared rather than destroyed, so the vectors that survive the resize keep their memory for
    // the next sort.
    for (std::vector<Entity>& members : mComponents)
        members.clear();
    // With 5 nodes and 3 components the counter went from 4 to 1, and 4 - 1 = 3.
    const int64_t componentCount = static_cast<int64_t>(count) - 1 - component;
    mComponents.resize(static_cast<uint64_t>(componentCount));
    // The first component to finish has number count - 1 and lands at place 0, furthest back.
    // Going through mNodes in order leaves the members of each component sorted by their unsigned
    // word.
    for (uint32_t i = 0; i < count; ++i)
        mComponents[count - 1 - rindex[i]].push_back(mNodes[i].Key);
}

// Numbers a group whose edges form cycles, where no numbering can satisfy them all. It walks
// breadth first from the member with the smallest entity index toward the nodes in front, so the
// result depends on the edges and entity words alone. The counter runs on from the components
// before, and the group takes one unbroken range.
void IsometricSceneGraph::OrderCycle(const std::vector<Entity>& component, int32_t& counter)
{
    ScratchScope scratch(ThreadBumpAllocator::Current());
    ThreadBumpAllocator& allocator = scratch.GetAllocator();
    const uint32_t memberCount = static_cast<uint32_t>(component.size());

    // A member is queued at most once, so room for all members is enough: 3 members get the
    // minimum of 32, 40 get 64.
    const uint32_t queueSize = std::max(kMinCycleQueue, std::bit_ceil(memberCount));
    ScratchArray<uint32_t> queueStorage(allocator, queueSize);
    RingBuffer<uint32_t> queue(queueStorage.Data(), queueSize);
    enum : uint8_t
    {
        kNew = 0,
        kQueued = 1,
        kNumbered = 2,
    };
    ScratchArray<uint8_t> state(allocator, memberCount, uint8_t{kNew});
    // Member -> place in the component, open addressing on the entity index: a large cycle would
    // make a walk through the members for every edge cost the square of its size.
    const uint32_t tableSize = std::bit_ceil(memberCount * 2);
    ScratchArray<int32_t> places(allocator, tableSize, -1);
    for (uint32_t i = 0; i < memberCount; ++i)
    {
        uint32_t slot = (Word(component[i]) & kEntityIndexMask) & (tableSize - 1);
        while (places[slot] != -1)
            slot = (slot + 1) & (tableSize - 1);
        places[slot] = static_cast<int32_t>(i);
    }
    const auto placeOf = [&](Entity entity) {
        uint32_t slot = (Word(entity) & kEntityIndexMask) & (tableSize - 1);
        while (places[slot] != -1 && !(component[static_cast<uint32_t>(places[slot])] == entity))
            slot = (slot + 1) & (tableSize - 1);
        return places[slot];
    };

    uint32_t start = 0;
    for (uint32_t i = 1; i < memberCount; ++i)
    {
        // With equal index bits the later member wins, which is the one with the larger word.
        if ((Word(component[i]) & kEntityIndexMask) <= (Word(component[start]) & kEntityIndexMask))
            start = i;
    }
    queue.Push(start);

    uint32_t numbered = 0;
    while (queue.Count() != 0)
    {
        const uint32_t member = queue.Pop();
        if (state[member] == kNumbered)
            continue;
        state[member] = kNumbered;
        ++numbered;
        mOrder[Word(component[member])] = counter++;

        // Nodes in front of this member are numbered after it, nearest entity index first.
        const EntitySet& inFront = IncomingOf(component[member]);
        // The stored set is sorted by the signed word and must stay so for InsertSorted and
        // EraseSorted, hence the sort by index on a copy.
        ScratchArray<Entity> fronts(allocator, inFront.size());
        std::copy(inFront.begin(), inFront.end(), fronts.begin());
        std::sort(fronts.begin(), fronts.end(), [](Entity a, Entity b) {
            const uint32_t ia = Word(a) & kEntityIndexMask;
            const uint32_t ib = Word(b) & kEntityIndexMask;
            return ia != ib ? ia < ib : Word(a) < Word(b);
        });
        for (Entity front : fronts)
        {
            const int32_t place = placeOf(front);
            // This front node belongs to another component, which Sort numbers later.
            if (place < 0)
                continue;
            const uint32_t position = static_cast<uint32_t>(place);
            if (state[position] == kNew)
            {
                state[position] = kQueued;
                queue.Push(position);
            }
        }
    }
    // In a strongly connected group the edges reach every member from any start, in either
    // direction. A miss means the incoming sets disagree with the outgoing sets that formed the
    // group.
    VEL_CHECK(numbered == memberCount, "pathSize == nodeCount", nullptr, "Not all nodes were visited!");
}

// Renumbers all nodes from 0 without gaps. Clearing first also drops the numbers of nodes removed
// since the last sort. As components come from back to front, an edge between two of them always
// gives its front node the higher number.
void IsometricSceneGraph::Sort()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::IsometricSceneGraph::Sort", __FILE__, __LINE__);
    ++mSortCount;
    mOrder.clear();
    TarjanScc();

    int32_t counter = 0;
    for (const std::vector<Entity>& members : mComponents)
    {
        if (members.size() == 1)
            mOrder[Word(members.front())] = counter++;
        else
            OrderCycle(members, counter);
    }
}

// Uses the entity's own sets to reach the other end of each edge and erase the mirrored entry
// there, so the cost follows its neighbours and not the whole graph. The partner entries have to
// go before the entity's own, which name those partners.
bool IsometricSceneGraph::RemoveNodeFromSets(Entity entity)
{
    bool found = false;
    const auto outgoing = mOutgoing.find(Word(entity));
    if (outgoing != mOutgoing.end())
    {
        found = true;
        for (Entity behind : outgoing->second)
        {
            const auto other = mIncoming.find(Word(behind));
            if (other != mIncoming.end())
                EraseSorted(other.value(), entity);
        }
        mOutgoing.erase(Word(entity));
    }
    const auto incoming = mIncoming.find(Word(entity));
    if (incoming != mIncoming.end())
    {
        found = true;
        for (Entity front : incoming->second)
        {
            const auto other = mOutgoing.find(Word(front));
            if (other != mOutgoing.end())
                EraseSorted(other.value(), entity);
        }
        mIncoming.erase(Word(entity));
    }
    const auto orders = mEdgeOrders.find(Word(entity));
    if (orders != mEdgeOrders.end())
    {
        found = true;
        for (const EdgeOrderEntry& entry : orders->second)
        {
            const auto otherOrders = mEdgeOrders.find(entry.mOther);
            if (otherOrders != mEdgeOrders.end())
                EraseFromEdgeOrders(otherOrders.value(), Word(entity));
        }
        mEdgeOrders.erase(Word(entity));
    }
    return found;
}

// Drops the node from the store, the squares and the edges. The answer tells whether it had any
// entry in the edge maps, so it can be false for a node that was stored.
bool IsometricSceneGraph::RemoveNode(Entity entity)
{
    const size_t position = LowerBoundOf(Word(entity));
    const auto it = mNodes.begin() + static_cast<std::ptrdiff_t>(position);
    if (it != mNodes.end() && it->Key == entity)
    {
        mNodes.erase(it);
        mNodeKeys.erase(mNodeKeys.begin() + static_cast<std::ptrdiff_t>(position));
        // The last node leaves no other out of place.
        if (position == mNodeKeys.size())
            mPositions.erase(Word(entity));
        else
            mPositionsValid = false;
        UnfileNode(entity);
        return RemoveNodeFromSets(entity);
    }
    VEL_CHECK(!RemoveNodeFromSets(entity), "!RemoveNodeFromSets( node )", nullptr);
    return false;
}

// Answers from the last Sort; an entity that was not stored at that time has no value.
std::optional<int32_t> IsometricSceneGraph::FindOrder(Entity entity) const
{
    const auto it = mOrder.find(Word(entity));
    if (it == mOrder.end())
        return std::nullopt;
    return it->second;
}

// The position may be an insertion place or past the end, so both the range and the key are
// checked. The pointer refers into mNodes and holds only until a node is inserted or removed.
const IsometricSceneGraph::Node* IsometricSceneGraph::FindNode(Entity entity) const
{
    const size_t position = PositionOf(Word(entity));
    return position < mNodes.size() && mNodes[position].Key == entity ? &mNodes[position] : nullptr;
}

// Reflects the components of the last Sort, not edges changed since, and searches the members of
// each larger group in turn.
bool IsometricSceneGraph::IsInCycle(Entity entity) const
{
    for (const std::vector<Entity>& members : mComponents)
    {
        if (members.size() > 1 && std::find(members.begin(), members.end(), entity) != members.end())
            return true;
    }
    return false;
}

bool IsometricSceneGraph::IsUnconstrained(Entity entity) const
{
    return !mOutgoing.contains(Word(entity)) && !mIncoming.contains(Word(entity));
}

const IsometricSceneGraph::EntitySet* IsometricSceneGraph::GetOutgoing(Entity entity) const
{
    const auto it = mOutgoing.find(Word(entity));
    return it != mOutgoing.end() ? &it->second : nullptr;
}

// The value does not tell which of the two is in front; the outgoing sets do.
std::optional<SortOrder> IsometricSceneGraph::GetEdgeOrder(Entity a, Entity b) const
{
    const auto outer = mEdgeOrders.find(Word(a));
    if (outer == mEdgeOrders.end())
        return std::nullopt;
    const auto inner = FindEdgeOrder(outer->second, Word(b));
    if (inner == outer->second.end() || inner->mOther != Word(b))
        return std::nullopt;
    return inner->mOrder;
}

// Share of possible pairs that have an edge, each edge counted once from its front node: 4 nodes
// with 3 edges give 3 / 6 = 0.5. Fewer than two nodes have no pairs to divide by.
float IsometricSceneGraph::GetDensity() const
{
    const uint64_t n = mNodes.size();
    if (n < 2)
        return 0.0f;
    uint64_t edges = 0;
    for (const auto& entry : mOutgoing)
        edges += entry.second.size();
    const uint64_t pairs = n * (n - 1) / 2;
    return static_cast<float>(edges) / static_cast<float>(pairs);
}

}  // namespace vel
