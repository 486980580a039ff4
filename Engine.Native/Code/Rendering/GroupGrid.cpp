#include "Code/Rendering/GroupGrid.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Rendering/GatherHelpers.h"
#include "Code/Things/Thing.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{

constexpr uint32_t kSquareIndexMask = 0xFFFF;

SpatialHash32::Cell CellAt(const SpatialHash32& grid, int64_t x, int64_t y)
{
    return grid.GetCell(static_cast<float>(x), static_cast<float>(y));
}

// The first and last squares of a rectangle, packed into one word.
uint32_t PackArea(const SpatialHash32& grid, const Rectangle& rect)
{
    const SpatialHash32::Cell first = CellAt(grid, rect.x, rect.y);
    const SpatialHash32::Cell last =
        CellAt(grid, int64_t{rect.x} + rect.width, int64_t{rect.y} + rect.height);
    return (static_cast<uint32_t>(grid.GetSquareIndex(first)) << 16) |
           (static_cast<uint32_t>(grid.GetSquareIndex(last)) & kSquareIndexMask);
}

void ReportGoneThing(const ThingHandle& handle)
{
    VEL_LOG(kLogError, "Invalid ThingHandle %d", static_cast<int32_t>(handle.mEntity.ToWord()));
    VEL_REPORT("false", nullptr, "Invalid ThingHandle %d", static_cast<int32_t>(handle.mEntity.ToWord()));
}

}  // namespace

const ThingSquareEntry* ThingSquare::Find(const ThingHandle& handle) const
{
    const auto it = mMap.find(handle);
    return it != mMap.end() ? &it->second : nullptr;
}

void ThingSquare::Insert(const ThingHandle& handle, uint32_t area)
{
    if (mMap.emplace(handle, ThingSquareEntry{area, 0, Rectangle(), 0}).second)
        mWalkStale = true;
}

void ThingSquare::Erase(const ThingHandle& handle)
{
    if (mMap.erase(handle) != 0)
        mWalkStale = true;
}

void ThingSquare::SetKept(const ThingHandle& handle, uint8_t kept, const Rectangle& rect)
{
    const auto it = mMap.find(handle);
    if (it == mMap.end())
        return;
    ThingSquareEntry& entry = it.value();
    entry.mKept = kept;
    entry.mVisibleRect = rect;
    if (!mWalkStale)
    {
        Slot& slot = mWalk[entry.mWalkIndex];
        slot.mKept = kept;
        slot.mVisibleRect = rect;
    }
}

const std::vector<ThingSquare::Slot>& ThingSquare::Walk()
{
    if (!mWalkStale)
        return mWalk;
    mWalk.clear();
    mWalkManagers = 0;
    for (auto it = mMap.begin(); it != mMap.end(); ++it)
    {
        ThingSquareEntry& entry = it.value();
        entry.mWalkIndex = static_cast<uint32_t>(mWalk.size());
        mWalk.push_back(Slot{it->first.mThing, entry.mVisibleRect, it->first.mEntity,
                             static_cast<uint16_t>(entry.mArea >> 16), entry.mKept});
        mWalkManagers |= 1u << it->first.mEntity.mManager;
    }
    mWalkStale = false;
    mAllAliveAt = 0;
    return mWalk;
}

GroupGrid::GroupGrid(const SpatialHash32* geometry)
    : mGeometry(geometry), mSquares(static_cast<uint64_t>(geometry->GridSquareCount()))
{
}

ThingSquare* GroupGrid::SquareAt(int64_t index)
{
    return index >= 0 && index < static_cast<int64_t>(mSquares.size()) ? &mSquares[static_cast<uint64_t>(index)]
                                                                        : nullptr;
}

const ThingSquare* GroupGrid::GetSquare(int64_t index) const
{
    return index >= 0 && index < static_cast<int64_t>(mSquares.size()) ? &mSquares[static_cast<uint64_t>(index)]
                                                                        : nullptr;
}

bool GroupGrid::FindArea(ThingHandle handle, uint32_t& packed) const
{
    const auto it = mAreas.find(handle);
    if (it == mAreas.end())
        return false;
    packed = it->second;
    return true;
}

// Calls `visit` with every square of a packed area that the grid has: each column from the first
// square's to the last's, each row likewise.
template <typename Visit>
void GroupGrid::ForEachSquare(uint32_t packed, Visit visit)
{
    const int32_t shift = mGeometry->mGridHeightShift;
    const uint32_t rowMask = (1u << shift) - 1;
    const uint32_t first = packed >> 16;
    const uint32_t last = packed & kSquareIndexMask;
    for (uint32_t column = first >> shift; column <= last >> shift; ++column)
    {
        for (uint32_t row = first & rowMask; row <= (last & rowMask); ++row)
        {
            if (ThingSquare* square = SquareAt((int64_t{column} << shift) + row))
                visit(*square);
        }
    }
}

void GroupGrid::Refile(ThingHandle handle)
{
    Thing* thing = handle.Get();
    if (thing == nullptr)
    {
        RemoveThing(handle);
        return;
    }
    const uint32_t packed = PackArea(*mGeometry, thing->GetVisibleRect(true));
    const auto it = mAreas.find(handle);
    if (it != mAreas.end())
    {
        if (it->second == packed)
            return;
        ForEachSquare(it->second, [&handle](ThingSquare& square) { square.Erase(handle); });
        mAreas.erase(it);
    }
    mAreas.emplace(handle, packed);
    ForEachSquare(packed, [&handle, packed](ThingSquare& square) { square.Insert(handle, packed); });
}

void GroupGrid::RemoveThing(ThingHandle handle)
{
    const auto it = mAreas.find(handle);
    if (it == mAreas.end())
        return;
    ForEachSquare(it->second, [&handle](ThingSquare& square) { square.Erase(handle); });
    mAreas.erase(it);
}

void GroupGrid::ForgetVisibleRect(ThingHandle handle)
{
    const auto it = mAreas.find(handle);
    if (it == mAreas.end())
        return;
    ForEachSquare(it->second, [&handle](ThingSquare& square) { square.SetKept(handle, 0, Rectangle()); });
}

void GroupGrid::Keep(Thing& thing, const ThingHandle& handle, const Rectangle& rect)
{
    uint32_t area = 0;
    if (!FindArea(handle, area))
        return;
    uint8_t kept = ThingSquareEntry::kKept;
    if (thing.GetMapThing() != nullptr)
        kept |= ThingSquareEntry::kMapThing;
    if (thing.mText != nullptr)
        kept |= ThingSquareEntry::kText;
    if (thing.IsModel())
        kept |= ThingSquareEntry::kModel;
    thing.mDrawGridKeepsRect = true;
    ForEachSquare(area, [&handle, &rect, kept](ThingSquare& square) { square.SetKept(handle, kept, rect); });
}

void GroupGrid::Clear()
{
    mSquares.clear();
    mSquares.shrink_to_fit();
    mAreas.clear();
}

Rectangle GroupGrid::VisibleRectOf(Thing& thing, const ThingHandle& handle)
{
    const Rectangle rect = thing.GetVisibleRect(false);
    if (thing.IsVisibleRectSettled())
        Keep(thing, handle, rect);
    return rect;
}

GatherResult GroupGrid::Gather(const Rectangle& view)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "Draw Grid", __FILE__, __LINE__);
    mTexts.clear();
    mModels.clear();

    const SpatialHash32& grid = *mGeometry;
    const int32_t squareShift = grid.mGridSquareShift;
    const int32_t heightShift = grid.mGridHeightShift;
    const uint32_t rowMask = (1u << heightShift) - 1;
    const int32_t side = 1 << squareShift;
    const SpatialHash32::Cell first = CellAt(grid, view.x, view.y);
    const SpatialHash32::Cell last = CellAt(grid, int64_t{view.x} + view.width, int64_t{view.y} + view.height);

    const GatherView edges(view);
    GatherLiveness live;
    GatherResult result;
    size_t taken = 0;
    for (int32_t x = first.x; x <= last.x; ++x)
    {
        for (int32_t y = first.y; y <= last.y; ++y)
        {
            const float left = grid.mOrigin.x + static_cast<float>(x << squareShift);
            const float top = grid.mOrigin.y + static_cast<float>(y << squareShift);
            const int64_t index = (int64_t{x} << heightShift) + y;
            ThingSquare* square = SquareAt(index);
            if (square == nullptr)
            {
                VEL_REPORT("false", nullptr, "Grid index invalid, Index %d out of %d, Coords: (%d,%d), World Coords (%.2f,%.2f)",
                           static_cast<int32_t>(index), static_cast<int32_t>(mSquares.size()), x, y,
                           static_cast<double>(left), static_cast<double>(top));
                continue;
            }
            if (square->IsEmpty())
                continue;
            const Rectangle squareRect(static_cast<int32_t>(left), static_cast<int32_t>(top), side, side);
            const bool fully = edges.Holds(squareRect);
            // A thing is judged in the first of its squares the walk reaches: the square of its
            // own first column, or the view's first column when that lies further right; rows
            // alike. A thing listed here starts in this column or a column to its left, and in
            // this row or a row above, so in the view's first column any first column will do
            // and in the others only this one. The mask keeps the parts of the first square's
            // index that must equal this square's.
            const uint32_t ownMask = (x == first.x ? 0u : ~rowMask) | (y == first.y ? 0u : rowMask);
            const uint32_t ownIndex = static_cast<uint32_t>(index) & ownMask;

            const std::vector<ThingSquare::Slot>& walk = square->Walk();
            // Every thing here was alive at the last look and no entity of theirs died since:
            // they are all alive now.
            const uint64_t destroyed = live.DestroyedCount(square->GetWalkManagers());
            const bool allAlive = square->WereAllAliveAt(destroyed);
            bool noneGone = true;
            // Every slot is written at the end of the finds and counted only when it is taken,
            // so whether a thing is taken costs no guess of the processor's.
            const size_t squareStart = taken;
            if (mFound.size() < taken + walk.size())
                mFound.resize(taken + walk.size());
            // Nothing the loop calls changes the list's size: its start stays in a register.
            const ThingSquare::Slot** found = mFound.data();
            for (const ThingSquare::Slot& slot : walk)
            {
                // ThingHandle::Get, with the entity managers looked up once.
                Thing* thing = slot.mThing;
                if (!allAlive && (thing == nullptr || !live.IsAlive(slot.mEntity)))
                {
                    ReportGoneThing(ThingHandle(slot.mThing, slot.mEntity));
                    noneGone = false;
                    continue;
                }
                const bool own = (slot.mFirstSquare & ownMask) == ownIndex;
                bool take = false;
                if ((slot.mKept & ThingSquareEntry::kKept) != 0 || !own || fully)
                {
                    const bool meets = edges.Meets(slot.mVisibleRect);
                    take = own & (fully | meets);
                }
                else
                {
                    take = edges.Meets(VisibleRectOf(*thing, ThingHandle(slot.mThing, slot.mEntity)));
                }
                found[taken] = &slot;
                taken += take ? 1 : 0;
            }
            if (!allAlive && noneGone)
                square->SetAllAliveAt(destroyed);
            const uint32_t count = static_cast<uint32_t>(taken - squareStart);
            result.mMaxInSquare = std::max(result.mMaxInSquare, count);
            DrawGridManager::CheckSquareBudget(count, x, y, *square);
        }
    }
    mFound.resize(taken);
    result.mDrawn = static_cast<uint32_t>(taken);
    SortDrawn(result);
    return result;
}

void GroupGrid::SortDrawn(GatherResult& result)
{
    // Each find is read a few finds ahead of its turn, so that the reads of several things wait
    // for memory at once instead of one after another.
    constexpr size_t kReadAhead = 6;
    const size_t count = mFound.size();
    // Written through their starts and cut to length after: no find changes the lists' sizes.
    mDrawn.resize(count);
    mTexts.resize(count);
    mModels.resize(count);
    const ThingSquare::Slot* const* found = mFound.data();
    IRenderComponent** drawn = mDrawn.data();
    IRenderComponent** texts = mTexts.data();
    IRenderComponent** models = mModels.data();
    size_t textCount = 0;
    size_t modelCount = 0;
    uint32_t mapThings = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (i + kReadAhead < count && (found[i + kReadAhead]->mKept & ThingSquareEntry::kKept) == 0)
        {
            const Thing* ahead = found[i + kReadAhead]->mThing;
            __builtin_prefetch(ahead);
            __builtin_prefetch(&ahead->mMapThing);
            __builtin_prefetch(&ahead->mText);
        }
        // The slot still holds what the square kept of the thing when it was found: only the
        // thing's own squares are written by keeping it, and each thing is found once.
        const ThingSquare::Slot& slot = *found[i];
        Thing* thing = slot.mThing;
        drawn[i] = thing;
        uint8_t kinds = slot.mKept;
        if ((kinds & ThingSquareEntry::kKept) == 0)
        {
            kinds = 0;
            if (thing->GetMapThing() != nullptr)
                kinds |= ThingSquareEntry::kMapThing;
            if (thing->mText != nullptr)
                kinds |= ThingSquareEntry::kText;
            if (thing->IsModel())
                kinds |= ThingSquareEntry::kModel;
            // Settled, the rectangle is the one the thing keeps: asking for it changes nothing.
            if (thing->IsVisibleRectSettled())
                Keep(*thing, ThingHandle(slot.mThing, slot.mEntity), thing->GetVisibleRect(false));
        }
        mapThings += (kinds & ThingSquareEntry::kMapThing) != 0 ? 1 : 0;
        texts[textCount] = thing;
        textCount += (kinds & ThingSquareEntry::kText) != 0 ? 1 : 0;
        models[modelCount] = thing;
        modelCount += (kinds & ThingSquareEntry::kModel) != 0 ? 1 : 0;
    }
    result.mMapThings += mapThings;
    mTexts.resize(textCount);
    mModels.resize(modelCount);
}

}  // namespace vel
