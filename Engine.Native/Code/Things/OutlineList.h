#pragma once
// OutlineList: timed outline requests on things. Requests may come from any thread; they wait in a
// locked pending list and take effect at the world's next Commit. Committed outlines live either
// with their thing (drawn right after it, one per thing, its mHighlighted flag set) or in the
// overlay list (drawn on top of everything, at most kMaxOutlines). A negative duration never
// expires. Commit, Advance, Remove and the draws run on the main thread only; Add runs anywhere.
#include "Code/Helpers/Color.h"
#include "Platform/Os/Mutex.h"

#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel
{

class Thing;

struct OutlineEntry
{
    uint8_t asOverlay = 0;
    uint8_t allAnimations = 0;  // outline the child chain too
    uint8_t infinite = 0;
    Color color;
    float opacity = 1.0f;
    float timeLeft = 0.0f;
    float thickness = 0.0f;
    float threshold = 0.0f;
    float fadeIn = -1.0f;  // seconds; negative for none
    float elapsed = 0.0f;  // seconds since commit
    Thing* thing = nullptr;
};

class OutlineList
{
public:
    static constexpr size_t kMaxOutlines = 16;

    OutlineList();

    // False while a commit runs or when the overlay list is full (in-world requests included). A
    // second request for a thing before the next commit replaces the first.
    bool Add(Thing* thing, Color color, float opacity, float thickness, float threshold, float duration, float fadeIn,
             bool asOverlay, bool allAnimations);
    // Drops every outline of the thing and clears its outline flag.
    void Remove(Thing* thing);
    // Drops the pending and overlay outlines; in-world ones leave with their things.
    void Clear();
    // Files the pending requests; those beyond the overlay limit are dropped.
    void Commit();
    // Ages the outlines by dt and drops the expired ones.
    void Advance(float dt);
    void DrawThingOutline(Thing* thing) const;
    void DrawOverlayOutlines() const;

    size_t GetOverlayCount() const { return mOverlay.size(); }
    const OutlineEntry* FindThingOutline(const Thing* thing) const;

private:
    Mutex mLock;
    std::atomic<uint8_t> mCommitting{0};
    // Mirrors mOverlay.size() for Add, which other threads call while the main thread edits mOverlay.
    std::atomic<size_t> mOverlayCount{0};
    std::vector<OutlineEntry> mOverlay;
    std::vector<OutlineEntry> mPending;
    std::vector<OutlineEntry> mScratch;
    std::unordered_map<const Thing*, OutlineEntry> mByThing;
};

}  // namespace vel
