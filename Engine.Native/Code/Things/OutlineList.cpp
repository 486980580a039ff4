/*
 * Carries an outline request from the pending list through Commit into the overlay vector or the
 * per-thing map, ages it there and turns it into a Thing::DrawHighlight call. Add reads the commit
 * flag and the overlay count without the lock, so each method that edits mOverlay finishes by
 * storing its new size. Entries hold plain Thing pointers that are dereferenced later, so a thing
 * must leave the list before it is destroyed.
 */
#include "Code/Things/OutlineList.h"

#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"

#include <algorithm>

namespace vel
{

namespace
{

constexpr Color kOpaqueBlack = Color(0xFF000000u);

// The last entry moves into the removed one's place.
void RemoveEntryOf(std::vector<OutlineEntry>& entries, const Thing* thing)
{
    auto it = std::find_if(entries.begin(), entries.end(), [thing](const OutlineEntry& e) { return e.thing == thing; });
    if (it == entries.end())
    {
        return;
    }
    *it = entries.back();
    entries.pop_back();
}

uint32_t AlphaByte(float alpha)
{
    // The product is truncated before the clamp: 0.5 gives 127, 1.2 gives 306 and then 255, and a
    // negative alpha gives 0.
    return static_cast<uint32_t>(std::clamp(static_cast<int>(alpha * 255.0f), 0, 255));
}

Color WithAlpha(Color rgb, uint32_t alpha)
{
    return Color((alpha << 24) | (rgb.ToArgb() & 0xFFFFFFu));
}

}  // namespace

OutlineList::OutlineList()
{
    mLock.Init(Mutex::kDefaultSpinCount, "OutlineList");
}

bool OutlineList::Add(Thing* thing, Color color, float opacity, float thickness, float threshold, float duration,
                      float fadeIn, bool asOverlay, bool allAnimations)
{
    // Both tests run before the lock, so a caller is refused at once instead of waiting out a
    // running commit. If a commit starts just after them, the request waits for the lock and stays
    // pending until the next one.
    if (mCommitting.load(std::memory_order_acquire) != 0 ||
        mOverlayCount.load(std::memory_order_acquire) >= kMaxOutlines)
    {
        return false;
    }
    OutlineEntry entry;
    entry.asOverlay = asOverlay ? 1 : 0;
    entry.allAnimations = allAnimations ? 1 : 0;
    // Zero is a finite duration; NaN fails the comparison and counts as infinite.
    entry.infinite = duration >= 0.0f ? 0 : 1;
    entry.color = color;
    entry.opacity = opacity;
    entry.timeLeft = duration;
    entry.thickness = thickness;
    entry.threshold = threshold;
    entry.fadeIn = fadeIn;
    entry.thing = thing;

    MutexLock lock(mLock);
    auto it = std::find_if(mPending.begin(), mPending.end(), [thing](const OutlineEntry& e) { return e.thing == thing; });
    if (it != mPending.end())
    {
        *it = entry;
    }
    else
    {
        mPending.push_back(entry);
    }
    return true;
}

void OutlineList::Remove(Thing* thing)
{
    {
        MutexLock lock(mLock);
        RemoveEntryOf(mPending, thing);
    }
    RemoveEntryOf(mOverlay, thing);
    mOverlayCount.store(mOverlay.size(), std::memory_order_release);
    mByThing.erase(thing);
    if (thing != nullptr)
    {
        thing->mHighlighted = false;
    }
}

void OutlineList::Clear()
{
    MutexLock lock(mLock);
    mPending.clear();
    mOverlay.clear();
    mOverlayCount.store(0, std::memory_order_release);
}

void OutlineList::Commit()
{
    MutexLock lock(mLock);
    mCommitting.store(1, std::memory_order_release);
    for (const OutlineEntry& entry : mPending)
    {
        // A full overlay ends the filing of both kinds. With 15 overlay entries and an overlay
        // request followed by two in-world ones, the first takes place 16 and the others are
        // dropped with the pending list.
        if (mOverlay.size() >= kMaxOutlines)
        {
            break;
        }
        if (entry.asOverlay != 0)
        {
            mOverlay.push_back(entry);
            continue;
        }
        // Replaces an outline the thing already has, so its time and fade start again.
        mByThing[entry.thing] = entry;
        if (entry.thing != nullptr)
        {
            entry.thing->mHighlighted = true;
        }
    }
    mPending.clear();
    mOverlayCount.store(mOverlay.size(), std::memory_order_release);
    mCommitting.store(0, std::memory_order_release);
}

void OutlineList::Advance(float dt)
{
    // An overlay entry goes in the first Advance that finds its time already below zero.
    auto kept = std::remove_if(mOverlay.begin(), mOverlay.end(), [dt](OutlineEntry& entry) {
        // With 0.25 seconds and a dt of 0.1, the third call leaves about -0.05 and the fourth
        // removes the entry.
        if (entry.infinite == 0 && entry.timeLeft < 0.0f)
        {
            return true;
        }
        entry.timeLeft -= dt;
        return false;
    });
    mOverlay.erase(kept, mOverlay.end());
    mOverlayCount.store(mOverlay.size(), std::memory_order_release);

    // An in-world entry goes in the Advance that takes its time below zero.
    mScratch.clear();
    for (auto& [thing, entry] : mByThing)
    {
        entry.timeLeft -= dt;
        entry.elapsed += dt;
        // Erasing from the map while the loop walks it would invalidate the iterator in use, so
        // the second loop walks these copies.
        mScratch.push_back(entry);
    }
    for (const OutlineEntry& entry : mScratch)
    {
        if (entry.infinite == 0 && entry.timeLeft < 0.0f)
        {
            mByThing.erase(entry.thing);
        }
    }
}

const OutlineEntry* OutlineList::FindThingOutline(const Thing* thing) const
{
    auto it = mByThing.find(thing);
    return it == mByThing.end() ? nullptr : &it->second;
}

void OutlineList::DrawThingOutline(Thing* thing) const
{
    const OutlineEntry* entry = thing == nullptr || !thing->is<Thing>() ? nullptr : FindThingOutline(thing);
    if (entry == nullptr)
    {
        return;
    }
    float fade = 1.0f;
    if (thing->mAnimation != nullptr && thing->mAnimation->IsModel() && entry->fadeIn > 0.0f)
    {
        // The fade moves the colour, not the opacity: 0.5 seconds into a fadeIn of 2 gives 0.25, a
        // quarter of the way from black.
        fade = std::clamp(entry->elapsed / entry->fadeIn, 0.0f, 1.0f);
    }
    const Color rgb = LerpColorU32(kOpaqueBlack, entry->color, fade);
    // The outline fades with its body: opacity 0.8 over a body alpha of 128 gives an alpha byte of
    // 102.
    const float bodyAlpha = thing->mBody == nullptr ? 1.0f : thing->mBody->GetCurrentColor().Alpha() / 255.0f;
    thing->DrawHighlight(WithAlpha(rgb, AlphaByte(entry->opacity * bodyAlpha)), entry->thickness, entry->threshold,
                         entry->asOverlay != 0, entry->allAnimations != 0);
}

void OutlineList::DrawOverlayOutlines() const
{
    for (const OutlineEntry& entry : mOverlay)
    {
        if (entry.thing == nullptr)
        {
            continue;
        }
        entry.thing->DrawHighlight(WithAlpha(entry.color, AlphaByte(entry.opacity)), entry.thickness, entry.threshold,
                                   entry.asOverlay != 0, entry.allAnimations != 0);
    }
}

}  // namespace vel
