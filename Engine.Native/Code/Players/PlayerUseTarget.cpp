// The player's use target (the useable thing its unit would use, chosen every world step) and the
// searches behind it and behind the cursor: the useables near a point or under the cursor, and the
// targetable thing under a point.
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vel
{
namespace
{
// The band of parallax a cursor search covers, so that things of near and far layers under the
// cursor are found.
constexpr float kNearParallax = 0.75f;
// Close to 1 / kNearParallax (1 / 0.75 = 1.3333), so the band reaches equally far, by ratio, to
// both sides of parallax 1.
constexpr float kFarParallax = 1.333f;
// A thing's height lifts its extents by the isometric view's cosine of 30 degrees.
constexpr float kHeightLift = 0.8660254f;
// An aim target is easier to keep under the cursor than to find.
constexpr float kAimTargetRadiusScale = 1.4f;

// The targetable things under the point of the last FindTargetAt, reused between searches.
std::vector<Thing*> sTargetCandidates;

float DistanceSquared(Vector2 a, Vector2 b)
{
    const Vector2 offset = a - b;
    return offset.x * offset.x + offset.y * offset.y;
}

// A thing without an interact counts as unusable; otherwise the interact decides for the unit.
bool CanUse(const Thing* thing, Thing* unit)
{
    return thing->mInteract != nullptr && thing->mInteract->CanBeUsedBy(cast<Unit>(unit));
}

bool IsAutoActivating(const Thing* thing)
{
    return thing->mInteract != nullptr && thing->mInteract->mData != nullptr && thing->mInteract->mData->mAutoActivate;
}

// The point is cut to whole numbers first and the right and bottom edges are outside: with x 10
// and width 5, 14.9 becomes 14 and hits, while 15.0 misses.
bool InRect(Vector2 point, const Rectangle& rect)
{
    const int32_t x = static_cast<int32_t>(point.x);
    const int32_t y = static_cast<int32_t>(point.y);
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

// The best candidate so far of a use-target search.
struct UseTargetBest
{
    Thing* mThing = nullptr;
    float mDistanceSquared = std::numeric_limits<float>::max();
    // Starting at 0 means that a candidate of priority -1 does not beat even an empty best, while
    // one of priority 0 does at any distance below the float maximum.
    int32_t mPriority = 0;

    // A thing of a group later in the group order wins; within one group the nearer one.
    bool Beats(int32_t priority, float distanceSquared) const
    {
        // Priority 3 at squared distance 400 beats priority 2 at 1. A full tie keeps the earlier
        // candidate, which is the one with the lower id because FindUseTarget sorts by id.
        return priority > mPriority || (priority == mPriority && distanceSquared < mDistanceSquared);
    }
    void Take(Thing* thing, float distanceSquared, int32_t priority)
    {
        mThing = thing;
        mDistanceSquared = distanceSquared;
        mPriority = priority;
    }
};

// A "UseExtents" thing hit by its extents polygon, scaled by the thing's scale, at `probe` (the
// point already moved into the thing's own parallax); the probe is lifted by the thing's height.
void TestExtents(Thing* thing, Vector2 probe, float scale, int32_t priority, UseTargetBest& best)
{
    // The distance is taken before the height lift and tested first, so a candidate that could not
    // win costs no polygon work.
    const float distanceSquared = DistanceSquared(thing->mInteract->GetUseLocation(false), probe);
    if (!best.Beats(priority, distanceSquared))
        return;
    // A height of 100 at scale 0.5 moves the probe by 100 * 0.8660254 * 0.5, about 43.3. Only the
    // polygon test below sees the moved probe; the ranking distance does not include it.
    probe.y += thing->GetZLocation() * kHeightLift * scale;
    if (!thing->mGeometry.has_value())
        return;
    Polygon extents = Polygon::FromPolygon(*thing->mGeometry);
    extents.Scale(thing->GetLocation(), scale);
    if (Polygon::ContainsPoint(extents.mPoints, probe))
        best.Take(thing, distanceSquared, priority);
}
}  // namespace

// True while the player may hold no use target at all: in editing mode, without a living active
// unit, or when that thing is not a Unit or cannot interact now. UpdateUseTarget then drops the
// held target instead of searching.
bool Player::IsUseTargetingSuspended() const
{
    if (ConfigOptions::EditingMode || mActiveUnit == nullptr || mActiveUnit->mDead || mActiveUnit->mDisposed)
        return true;
    const Unit* unit = cast<Unit>(mActiveUnit);
    return unit == nullptr || !unit->CanInteract();
}

// Searches around the active unit, tells the scripts when the target changes, then uses the target
// at once when it activates by itself. Each early exit through ClearUseTarget also sends the
// scripts their lost call, so a target does not vanish silently.
void Player::UpdateUseTarget()
{
    if (IsUseTargetingSuspended())
    {
        ClearUseTarget();
        return;
    }
    UseTargetQuery query;
    query.mNearPoint = true;
    Thing* candidate = FindUseTarget(mActiveUnit, mActiveUnit->GetLocation(), query);
    // While input is not allowed, a candidate stays eligible only if its data sets
    // mUseableWhileInputDisabled; one without data is dropped.
    if (candidate == nullptr || candidate->mInteract == nullptr || !candidate->mInteract->IsUseable() ||
        (!IsInputAllowed() &&
         (candidate->mInteract->mData == nullptr || !candidate->mInteract->mData->mUseableWhileInputDisabled)))
    {
        ClearUseTarget();
        return;
    }
    Thing* held = mUseTarget.Get();
    // An unchanged target raises no script calls. On a change the lost call comes first, since it
    // needs the old mUseTargetId, which is overwritten after the new target is announced. During
    // both calls mUseTarget still refers to the old target.
    if (candidate != held)
    {
        if (held != nullptr)
            ScriptManager::OnActiveUseTargetLost(held, cast<Unit>(mActiveUnit), mUseTargetId);
        ScriptManager::OnActiveUseTarget(candidate, cast<Unit>(mActiveUnit));
        mUseTargetId = candidate->mId;
    }
    mUseTarget = ThingHandle(candidate);
    // Read back through the handle because the script calls above ran in between; from here on a
    // target that no longer resolves is left alone.
    Thing* target = mUseTarget.Get();
    if (target == nullptr || target->mInteract == nullptr || !target->mInteract->IsAutoActivate())
        return;
    const InteractData* data = target->mInteract->mData;
    // This is reached on every update that holds a self-activating target, not just on the one
    // that found it, so Use is called repeatedly for as long as the target stays eligible.
    if (IsInputAllowed() || (data != nullptr && data->mUseableWhileInputDisabled))
        UseActiveTarget();
}

void Player::ClearUseTarget()
{
    // Tests the stored entity, not the resolved thing: a target that is already gone still gets
    // its lost call, with a null thing and mUseTargetId to tell which one it was.
    if (!mUseTarget.mEntity.IsNull())
    {
        // A target its use destroyed counts as gone, though its entity may live to the step's end.
        Thing* target = mUseTarget.Get();
        ScriptManager::OnActiveUseTargetLost(target != nullptr && !target->mDead ? target : nullptr,
                                             cast<Unit>(mActiveUnit), mUseTargetId);
    }
    mUseTarget.Clear();
}

// The result says that there was a target to use, not that the use had an effect: a target without
// an interact also gives true.
bool Player::UseActiveTarget()
{
    Thing* target = mUseTarget.Get();
    if (target == nullptr)
        return false;
    if (target->mInteract != nullptr)
        target->mInteract->Use(cast<Unit>(mActiveUnit), false);
    // A use can kill or remove its own target. Clearing here tells the scripts at once rather than
    // on the next update.
    if (target->mDead || mUseTarget.Get() == nullptr)
        ClearUseTarget();
    return true;
}

// Picks by the first difference: the one that exists, then the one the unit can use, then the one
// that activates by itself, then the nearer one. On equal distance b wins, so argument order
// matters.
Thing* Player::ChooseUseTarget(Thing* unit, Thing* a, Thing* b)
{
    if (a == nullptr || b == nullptr)
        return a != nullptr ? a : b;
    const bool aUsable = CanUse(a, unit);
    if (aUsable != CanUse(b, unit))
        return aUsable ? a : b;
    const bool aAuto = IsAutoActivating(a);
    if (aAuto != IsAutoActivating(b))
        return aAuto ? a : b;
    const Vector2 from = unit != nullptr ? unit->GetLocation() : Vector2();
    return DistanceSquared(a->GetLocation(), from) < DistanceSquared(b->GetLocation(), from) ? a : b;
}

// Gathers candidates from the useable grid at the cursor, near the point or both, filters them by
// group and usability, then tests each by its kind. Cursor-only and extents things compete through
// UseTargetBest, the others through ChooseUseTarget. Null when the unit is null or nothing is hit.
Thing* Player::FindUseTarget(Thing* unit, Vector2 point, const UseTargetQuery& query) const
{
    if (unit == nullptr)
        return nullptr;
    const Camera& camera = Camera::Instance();
    const PlayerCursor* cursor = CursorManager::GetCursor(mControllerIndex);
    const Vector2 raw = cursor != nullptr ? cursor->mPosition : Vector2();
    const Vector2 world = camera.ScreenToWorld(raw);
    const bool mousePlayer = mControllerIndex == InputHandler::MousePlayerIndex;

    // Each thing once: the grid's answers share one set, so each is copied out before the next.
    std::vector<Thing*> candidates;
    const auto add = [&candidates](const UseableManager::ThingSet& things) {
        for (Thing* thing : things)
            if (std::find(candidates.begin(), candidates.end(), thing) == candidates.end())
                candidates.push_back(thing);
    };
    if (query.mAtCursor && mousePlayer)
    {
        // The grid is asked with the raw screen position as well as with world positions, because
        // things with mUseScreenLocation are probed in screen coordinates below.
        add(UseableManager::GetUseablesAt(raw));
        if (query.mApplyParallax)
        {
            Vector2 nearCorner = world;
            Vector2 farCorner = world;
            camera.ApplyParallax(nearCorner, kNearParallax);
            camera.ApplyParallax(farCorner, kFarParallax);
            // Either shifted corner may be the smaller one, so the rectangle takes the minimum of
            // each axis as its origin and the absolute difference as its size.
            const float left = std::min(nearCorner.x, farCorner.x);
            const float top = std::min(nearCorner.y, farCorner.y);
            add(UseableManager::GetUseablesInRect(
                Rectangle(static_cast<int32_t>(left), static_cast<int32_t>(top),
                          static_cast<int32_t>(std::fabs(farCorner.x - nearCorner.x)),
                          static_cast<int32_t>(std::fabs(farCorner.y - nearCorner.y)))));
        }
        else
        {
            add(UseableManager::GetUseablesAt(world));
        }
    }
    if (query.mNearPoint)
        add(UseableManager::GetUseablesAt(point));
    // Ties and group order must not follow the hash set's order.
    std::sort(candidates.begin(), candidates.end(), [](const Thing* a, const Thing* b) { return a->mId < b->mId; });

    World* worldState = World::Instance();
    const GroupManager* groups = worldState != nullptr ? worldState->GetGroupManager() : nullptr;
    UseTargetBest best;
    for (Thing* thing : candidates)
    {
        if (thing->mInteract == nullptr || (groups != nullptr && !groups->IsGroupVisible(thing->GetGroup())))
            continue;
        // The exclusive group limits any query that includes the cursor, including the candidates
        // such a query found near the point.
        if (query.mAtCursor && !ConfigOptions::ExclusiveInteractGroup.empty() &&
            !thing->IsInGroupNamed(ConfigOptions::ExclusiveInteractGroup.c_str()))
            continue;
        if (!CanUse(thing, unit))
            continue;
        const InteractData* data = thing->mInteract->mData;
        const bool cursorOnly = data != nullptr && data->mCursorOnly;
        const bool useExtents = data != nullptr && data->mUseExtents;
        const Vector2 probe = thing->mUseScreenLocation ? raw : world;
        // A scale of 0 counts as 1, which keeps the divisions by scale below finite.
        const float scale = thing->GetScale() != 0.0f ? thing->GetScale() : 1.0f;
        const int32_t priority = groups != nullptr ? groups->GetGroupIndex(thing->GetGroup()) : -1;
        if (cursorOnly)
        {
            if (!query.mAtCursor || !mousePlayer)
                continue;
            if (useExtents)
            {
                // The probe is moved by the inverse of the thing's scale, so a thing of scale 2 is
                // tested at parallax 0.5.
                Vector2 scaled = probe;
                camera.ApplyParallax(scaled, 1.0f / scale);
                TestExtents(thing, scaled, scale, priority, best);
                // Text boxes of a thing are hits too; things carry none yet.
                continue;
            }
            const float reach = thing->GetUseDistance();
            const float distanceSquared =
                DistanceSquared(thing->mInteract->GetUseLocation(query.mApplyParallax), probe);
            // Squares are compared to avoid a root, and the limit itself is outside: a reach of 50
            // accepts squared distances below 2500. A reach of 0 accepts nothing.
            if (distanceSquared < reach * reach && best.Beats(priority, distanceSquared))
                best.Take(thing, distanceSquared, priority);
            continue;
        }
        if (!query.mNearPoint)
            continue;
        if (useExtents && query.mExtentsNearPoint)
        {
            // The data is not null here, since useExtents is false without it. Offsets shrink with
            // the scale: an mOffsetX of 20 at scale 2 shifts the probe by 10.
            Vector2 shifted = world - Vector2(data->mOffsetX, data->mOffsetY + data->mExtentOffsetY) / scale;
            camera.ApplyParallax(shifted, 1.0f / scale);
            TestExtents(thing, shifted, scale, priority, best);
            continue;
        }
        const float reach = thing->GetUseDistance();
        // Group priority plays no part in this choice. Only mThing changes; the distance and
        // priority that Beats compares against stay those of the last Take.
        if (DistanceSquared(point, thing->mInteract->GetUseLocation(query.mApplyParallax)) < reach * reach)
            best.mThing = ChooseUseTarget(unit, best.mThing, thing);
    }
    return best.mThing;
}

// First collects every living, targetable, vulnerable thing under the point except the active
// unit, then picks among them. Each is tested by its selection box if it has both sizes, else by
// its selection radius, else by its extents.
Thing* Player::FindTargetAt(Vector2 point) const
{
    sTargetCandidates.clear();
    const Unit* unit = cast<Unit>(mActiveUnit);
    const Thing* aimTarget = unit != nullptr ? unit->GetAimTarget() : nullptr;
    for (Thing* thing : ThingEntityMap::sTargetables)
    {
        if (thing == nullptr || thing->mDead || !thing->IsTargetable() || thing->IsInvulnerable() ||
            thing == mActiveUnit)
            continue;
        const float s = thing->mBody != nullptr ? thing->mBody->GetScale() : 1.0f;
        const ThingData* data = thing->mData;
        // Without data all three sizes are 0, which leads to the extents test below.
        float radius = data != nullptr ? data->mDef.mSelectionRadius * s : 0.0f;
        const float width = data != nullptr ? data->mDef.mSelectionWidth * s : 0.0f;
        const float height = data != nullptr ? data->mDef.mSelectionHeight * s : 0.0f;
        const Vector2 location = thing->GetLocation();
        bool hit = false;
        if (width != 0.0f && height != 0.0f)
        {
            const float shift = data->mDef.mSelectionShiftY * s;
            const int32_t w = static_cast<int32_t>(width);
            const int32_t h = static_cast<int32_t>(height);
            // The box stands on the thing's location: at y 200 with height 80 and no shift the
            // centre is y 160, so it covers 120 up to 200.
            const Vector2 centre(location.x, location.y - 0.5f * height + shift);
            hit = InRect(point, Rectangle(static_cast<int32_t>(centre.x - 0.5f * static_cast<float>(w)),
                                          static_cast<int32_t>(centre.y - 0.5f * static_cast<float>(h)), w, h));
        }
        else if (radius != 0.0f)
        {
            // Only the radius test favours the aim target: a radius of 50 becomes 70. Its box or
            // extents stay as they are.
            if (thing == aimTarget)
                radius *= kAimTargetRadiusScale;
            hit = DistanceSquared(location, point) < radius * radius;
        }
        else
        {
            hit = InRect(point, thing->GetExtentsAt(location));
        }
        if (hit)
            sTargetCandidates.push_back(thing);
    }
    Thing* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (Thing* thing : sTargetCandidates)
    {
        // The current aim target wins whenever it was hit, even if another hit is nearer, so
        // overlapping things do not pull the aim away from it.
        if (thing == aimTarget)
            return thing;
        const float distance = DistanceSquared(thing->GetLocation(), point);
        if (nearest == nullptr || distance < nearestDistance)
        {
            nearest = thing;
            nearestDistance = distance;
        }
    }
    return nearest;
}

}  // namespace vel
