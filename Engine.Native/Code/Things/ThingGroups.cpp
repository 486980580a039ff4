/*
 * Answers questions about a thing's groups, its defences and its lighting and drawing flags,
 * mostly by combining several records. The main animation's data can impose a state on its owner,
 * the life component holds the combat state, and a map thing can override flags of the thing data.
 * The group list is ordered: its front name is the thing's group, so a change there also refiles
 * the thing for drawing, and adding or removing a name drops the cached debug name.
 */
#include "Code/App.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Rendering/DrawGridManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Thing.h"

#include <algorithm>

namespace vel
{
namespace
{

// Heights closer to 0 than this (relative) count as on the ground for occlusion.
constexpr float kGroundRelativeTolerance = 0.0001f;

// A map thing's override of a data flag: Undefined defers to the data, True means yes, any other
// value no.
bool ResolveOverride(OverrideBool value, bool dataValue)
{
    if (value == OverrideBool::Undefined)
        return dataValue;
    return value == OverrideBool::True;
}

const AnimationData* MainAnimationData(const Animation* animation)
{
    return animation != nullptr ? animation->pData : nullptr;
}

}  // namespace

// The grid is given a handle, not a bare pointer, because the removal is queued and the thing may
// be gone when it is carried out. Projectiles are left out of this.
void Thing::RefileAfterDrawGroupChange()
{
    if (!is<Projectile>())
        DrawGridManager::QueueRemove(ThingHandle(this));
    if (mLight != nullptr && App::Exists())
        App::Instance()->mLightSystem.MarkOwnerDirty(mLight);
}

// A thing without groups answers with its own name, as GetLastGroup does too.
HashGuid Thing::GetGroup() const
{
    return mGroupNames.empty() ? GetName() : mGroupNames.front();
}

HashGuid Thing::GetLastGroup() const
{
    return mGroupNames.empty() ? GetName() : mGroupNames.back();
}

bool Thing::IsInGroup(HashGuid name) const
{
    return std::find(mGroupNames.begin(), mGroupNames.end(), name) != mGroupNames.end();
}

bool Thing::IsInGroupNamed(const char* text) const
{
    return std::any_of(mGroupNames.begin(), mGroupNames.end(), [text](HashGuid name) { return name.Equals(text); });
}

bool Thing::IsInAnyGroup(const std::vector<HashGuid>& names) const
{
    return std::any_of(names.begin(), names.end(), [this](HashGuid name) { return IsInGroup(name); });
}

void Thing::AddToGroup(HashGuid name, bool front)
{
    VEL_CHECK(!name.empty(), "!groupName.empty()", nullptr, "invalid group");
    auto found = std::find(mGroupNames.begin(), mGroupNames.end(), name);
    if (found == mGroupNames.end())
    {
        // The first name of an empty list becomes the front one whatever the caller asked, so it
        // also causes the refiling below.
        front = front || mGroupNames.empty();
        mGroupNames.push_back(name);
        // push_back can move the storage, so the iterator is taken afresh.
        found = mGroupNames.end() - 1;
    }
    if (front)
    {
        // The name trades places with the front one and the others stay put: bringing C forward in
        // [A, B, C] gives [C, B, A], not [C, A, B].
        std::iter_swap(found, mGroupNames.begin());
        RefileAfterDrawGroupChange();
    }
    mDebugName.clear();
}

void Thing::AddToGroups(const std::vector<HashGuid>& names)
{
    for (HashGuid name : names)
        AddToGroup(name, false);
}

void Thing::RemoveFromGroup(HashGuid name)
{
    std::erase(mGroupNames, name);
    RefileAfterDrawGroupChange();
    mDebugName.clear();
}

void Thing::SetGroups(const std::vector<HashGuid>& names)
{
    mGroupNames.clear();
    AddToGroups(names);
}

bool Thing::IsInvulnerable() const
{
    const AnimationData* data = MainAnimationData(mAnimation);
    if (data != nullptr && data->mDef.mOwnerInvulnerable)
        return true;
    return mLife != nullptr && mLife->mIsInvulnerable;
}

// True when the thing is invulnerable now but its life data does not say so, which leaves a cause
// such as the current animation or the life component's own flag.
bool Thing::IsTemporarilyInvulnerable() const
{
    const bool invulnerableByData = mLife != nullptr && mLife->GetData() != nullptr && mLife->GetData()->mInvulnerable;
    return IsInvulnerable() && !invulnerableByData;
}

// An animation that makes its owner untargetable, or death, wins over the life component's flag. A
// thing without life is not targetable.
bool Thing::IsTargetable() const
{
    const AnimationData* data = MainAnimationData(mAnimation);
    if ((data != nullptr && data->mDef.mOwnerUntargetable) || mDead)
        return false;
    return mLife != nullptr && mLife->mTargetable;
}

bool Thing::GetLifeFlag() const
{
    return mLife != nullptr && mLife->GetData() != nullptr && mLife->GetData()->mHomingEligible;
}

bool Thing::ShouldReflect(float angle, const Thing* source) const
{
    // Written as a negated comparison, so a reflection that is not a number is turned away too. No
    // random roll is spent on a thing that cannot reflect.
    if (mLife == nullptr || !(mLife->GetReflection() > 0.0f))
        return false;
    const LifeData* data = mLife->GetData();
    if (!RandomChance(data != nullptr ? data->mReflectionChance : 1.0f))
        return false;
    // With a source, the direction from it to this thing replaces the angle passed in.
    if (source != nullptr)
        angle = AngleTo(source->GetLocation(), GetLocation());
    // Half a turn makes the angle point back to where the hit came from, which is what the body
    // must face. A hit travelling at angle 0 is met head on by a body at pi.
    angle += kPi;
    const float bodyAngle = mBody != nullptr ? mBody->GetAngle() : 0.0f;
    // The covered arc is centred on the body's angle, so half of it counts: a coverage of 2
    // radians needs a difference below 1.
    return AngleDifference(bodyAngle, angle) < mLife->mArmorCoverage / 2.0f;
}

bool Thing::AreForcesBlocked() const
{
    const AnimationData* data = MainAnimationData(mAnimation);
    return data != nullptr && data->mDef.mOwnerImmobile;
}

bool Thing::CreatesShadows() const
{
    if (!ConfigOptions::LightAndShadowEffect)
        return false;
    const bool dataValue = mData != nullptr && mData->mDef.mCreatesShadows;
    // With a data flag of true, an Undefined override gives true and a False one gives false.
    // Without a map thing the data decides alone.
    return mMapThing != nullptr ? ResolveOverride(mMapThing->mDef.mCreatesShadows, dataValue) : dataValue;
}

// The flag and its override come from the arguments, but attachment and height from the thing
// itself. A thing attached to another, or off the ground, does not stop light whatever the records
// say.
bool Thing::StopsLight(const ThingData* data, const MapThing* mapThing) const
{
    if (mMapThing != nullptr && mMapThing->mDef.mAttachToID > 0)
        return false;
    if (!NearlyEqual(GetZLocation(), 0.0f, kGroundRelativeTolerance))
        return false;
    const bool dataValue = data != nullptr && data->mDef.mStopsLight;
    return mapThing != nullptr ? ResolveOverride(mapThing->mDef.mStopsLight, dataValue) : dataValue;
}

// Here the two records are simply joined: a map thing can add occlusion but cannot cancel what the
// data asks for.
bool Thing::CausesOcclusion() const
{
    if (mData != nullptr && mData->mDef.mCausesOcclusion)
        return true;
    return mMapThing != nullptr && mMapThing->mDef.mCausesOcclusion;
}

bool Thing::DrawVfxOnTop() const
{
    const bool dataValue = mData != nullptr && mData->mDef.mDrawVfxOnTop;
    return mMapThing != nullptr ? ResolveOverride(mMapThing->mDef.mDrawVfxOnTop, dataValue) : dataValue;
}

bool Thing::UsesBoundsForSortDrawArea() const
{
    const bool dataValue = mData != nullptr && mData->mDef.mUseBoundsForSortDrawArea;
    return mMapThing != nullptr ? ResolveOverride(mMapThing->mDef.mUseBoundsForSortDrawArea, dataValue) : dataValue;
}

}  // namespace vel
