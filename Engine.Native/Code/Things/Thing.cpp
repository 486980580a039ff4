/*
 * Builds live things, computes their draw-order key, steps them and handles body alpha and the
 * ambient sound. The location constructors delegate to the type-mask one, then apply the records
 * through ReloadData. UpdateSortKey picks a depth, packs it with the bounds' x and passes the
 * result on through SyncRenderState. Tick turns Update's end report into mDead, the flag MarkDead
 * and QueueRemoval also set.
 */
#include "Code/Things/Thing.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Light.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace vel
{

namespace
{

constexpr float kAmbientSoundFadeSeconds = 0.2f;

}  // namespace

Thing::Thing(uint32_t type) : IRenderComponent(type), mSpawnTime(World::CurrentTime()) {}

Thing::Thing(Vector2 location) : Thing(location, nullptr, nullptr) {}

Thing::Thing(Vector2 location, ThingData* data, MapThing* mapThing) : Thing(kType)
{
    mDisposed = false;
    mLocation = location;
    mSpawnLocation = location;
    mData = data;
    mMapThing = mapThing;
    // Comes last because it applies the records stored above. Called from a constructor, it runs
    // Thing's own version, not a derived kind's override.
    ReloadData();
}

uint64_t Thing::PackSortKey(int32_t depth, int32_t boundsX)
{
    // The bias keeps the order of signed values within the 26-bit fields; values beyond wrap.
    const uint64_t top = static_cast<uint64_t>(static_cast<int64_t>(depth) + kSortKeyBias) & kSortKeyFieldMask;
    const uint64_t middle = static_cast<uint64_t>(static_cast<int64_t>(boundsX) + kSortKeyBias) & kSortKeyFieldMask;
    // Depth sits above x, so x only breaks ties. Depth -1 is stored as 0x1FFFFFE and 0 as
    // 0x1FFFFFF, so -1 compares lower.
    return (top << 38) | (middle << 12);
}

void Thing::UpdateSortKey()
{
    if (!IsVisible() && mLight == nullptr)
        return;
    int32_t depth;
    if (mSortMode == SortMode::Id)
        depth = mId;
    else if (mGeometry)
    {
        depth = TruncateToInt32(mGeometry->mSortY);
        mSortValue = static_cast<uint32_t>(depth);
        UpdateSortBounds();
    }
    else
        depth = static_cast<int32_t>(static_cast<int64_t>(mBounds.y) + mBounds.height);
    mSortKey = PackSortKey(depth, mBounds.x);
    SyncRenderState();
}

bool Thing::Tick(float dt)
{
    if (Update(dt))
    {
        // Set directly, so a kind's MarkDead override does not run here.
        mDead = true;
        return true;
    }
    mGrannyModel.AdvancePhases(dt);
    return false;
}

bool Thing::Update(float dt)
{
    return false;
}

void Thing::MarkDead()
{
    mDead = true;
}

void Thing::QueueRemoval()
{
    mDead = true;
}

float Thing::GetAlpha() const
{
    VEL_ASSERT(mBody != nullptr);
    return mBody != nullptr ? static_cast<float>(mBody->GetColor().Alpha()) / 255.0f : 1.0f;
}

void Thing::SetAlpha(float alpha)
{
    VEL_ASSERT(mBody != nullptr);
    if (mBody != nullptr)
        mBody->SetColor(Color::WithAlpha(mBody->GetColor(), alpha));
}

void Thing::MarkUseableDirty()
{
    UseableManager::MarkDirty(this);
}

void Thing::StartAmbientSound(int32_t limit)
{
    if (mData == nullptr || !mData->mDef.mAmbientSound.IsValid())
        return;
    // mAmbientSoundId holds a single sound, so the old one must be stopped before its id is
    // overwritten.
    if (mAmbientSoundId != 0)
        AudioManager::StopSound(mAmbientSoundId, true);
    mAmbientSoundId = SoundCue(mData->mDef.mAmbientSound).PlayOnThing(this, nullptr, limit);
}

void Thing::StopAmbientSound()
{
    if (mAmbientSoundId == 0)
        return;
    AudioManager::FadeOutSound(mAmbientSoundId, kAmbientSoundFadeSeconds);
    // Forgetting the id makes a repeated call do nothing and keeps a later StartAmbientSound from
    // stopping the fading sound.
    mAmbientSoundId = 0;
}

}  // namespace vel
