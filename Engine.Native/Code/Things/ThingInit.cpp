/*
 * Builds a thing from its data record and map record, and builds it again when the data is
 * reloaded. Init resets everything through Defaults, then applies the data, the map thing, physics
 * and speech, the angle, the light occluder and the graphic. Many record values are multiplied or
 * added onto the body, so the map thing adjusts what the data has set. RememberBaseValues
 * therefore captures the body before the first record, and UndoAppliedRecords returns to that
 * state so ReloadData can apply the records again without compounding them.
 */
#include "Code/App.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Audio/SpeechComponent.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vel
{
namespace
{

constexpr float kDegreesToRadians = kPi / 180.0f;
// The channel limit of the ambient sound a thing starts at its initialisation.

void CopyModelShading(GrannyModel& model, const ThingData& data)
{
    model.mMaskAlpha = data.mDef.mGrannyMaskAlpha;
    model.mPhases[0].mSpeed = data.mDef.mGrannyMaskPulseSpeed;
    model.mPhases[1].mSpeed = data.mDef.mGrannyMaskScrollSpeed;
    model.mMaskBandWidth = data.mDef.mGrannyMaskScrollSize;
    model.mMaskParameter = data.mDef.mGrannyMaskScrollAngle;
}

void AddToHsv(BodyComponent& body, float hue, float saturation, float value)
{
    const Vector4 hsv = body.GetHsv();
    body.SetHsv(Vector4{hsv.x + hue, hsv.y + saturation, hsv.z + value, hsv.w});
}

}  // namespace

void Thing::Init(Vector2 location, float angle, ThingData* data, MapThing* mapThing)
{
    Defaults();
    mLocation = location;
    ForgetLightBounds();
    mSpawnLocation = location;
    InitThing(data);
    InitMapThing(mapThing);
    InitPhysics(data, mapThing);
    // A negative angle means none was given and keeps what the map thing set. Zero or more is
    // applied after the map thing's own angle has been added.
    if (angle >= 0.0f)
        SetAngle(angle);
    InitLightOccluder(data, mapThing);
    if (data != nullptr)
        SetAnimation(data->mDef.mGraphic, false, true, false, HashGuid());
}

void Thing::Defaults()
{
    ForgetDrawGridRect();
    ForgetLightBounds();
    mDisposed = false;
    // Components, the animation, the interaction and the light are let go while the thing still
    // has its data, parent and id; the plain fields are cleared afterwards.
    ResetComponents();
    DestroyMainAnimation();
    // The interaction leaves the useable grid with it, so the grid keeps no stale entry.
    ReleaseInteract();
    RetireLight();

    mParent.Clear();
    mChildIds.clear();
    mData = nullptr;
    mMapThing = nullptr;
    mId = -1;
    mName = HashGuid();
    mGroupNames.clear();
    mSpawnedAnimations.clear();
    mAttachedAnimsFront.clear();
    mAttachedAnimsBack.clear();

    mLocation = Vector2();
    mSpawnLocation = Vector2();
    mSpawnTime = World::CurrentTime();
    mDead = false;
    mLastImpulsedFxTime = 0.0f;
    mZLocation = 0.0f;
    mTallness = 0.0f;
    mParallax = 1.0f;
    mBounds = Rectangle();
    mDirection = Vector2();
    mAttachOffset = Vector2();
    mAttachOffsetZ = 0.0f;
    mAmbientSoundId = 0;
    mSuppressSounds = false;
    mDebugName.clear();
    mScriptTable = LuaTable();

    mVisible = true;
    mUseScreenLocation = false;
    mZTransition.reset();
    mParallaxTransition.reset();

    mSortMode = SortMode::Isometric;
    mSortKey = 0;
    mSortValue = kNoSortValue;
    mHighlighted = false;
    mIsoBox = IsoBox();

    mTimeModifierFraction = 1.0f;
    mElapsedTimeMultiplier = 1.0f;
    mAnimFreeze = false;
    mUse3DShadow = true;
    mApplied = AppliedRecords();
}

void Thing::RememberBaseValues()
{
    EnsureBody();
    // InitThing and InitMapThing both call this, and only the first call may capture. With a base
    // scale of 1 and a data scale of 2, a second capture would store 2, and the next reload would
    // produce 4.
    if (mApplied.mCaptured)
        return;
    mApplied.mCaptured = true;
    mApplied.mBaseColor = mBody->GetColor();
    mApplied.mBaseHsv = mBody->GetHsv();
    mApplied.mBaseScale = mBody->GetScale();
    mApplied.mBaseSkewAngle = mBody->GetSkewAngle();
    mApplied.mBaseSkewScale = mBody->GetSkewScale();
    mApplied.mBaseIntensity = mBody->GetIntensity();
    mApplied.mBaseFlipFlags = mBody->GetFlipFlags();
}

void Thing::UndoAppliedRecords()
{
    if (!mApplied.mCaptured || mBody == nullptr)
        return;
    // Height and angle are undone by subtracting what the records added, so movement since then
    // survives: a thing lifted by 3 that now stands at 9 goes to 6. The colour, scale, skew and
    // other captured values go back to their base outright, and later changes to them are lost.
    mZLocation -= mApplied.mZOffset;
    ForgetLightBounds();
    mBody->AddAngle(-mApplied.mAngle);
    mBody->SetColor(mApplied.mBaseColor);
    mBody->SetHsv(mApplied.mBaseHsv);
    mBody->SetScale(mApplied.mBaseScale);
    mBody->SetSkewAngle(mApplied.mBaseSkewAngle);
    mBody->SetSkewScale(mApplied.mBaseSkewScale);
    mBody->SetIntensity(mApplied.mBaseIntensity);
    if (mBody->GetFlipFlags() != mApplied.mBaseFlipFlags)
        mBody->SetFlipFlags(mApplied.mBaseFlipFlags);
    // The records add to these sums again when they are applied, so they must start from zero. The
    // capture itself is kept, and a second reload returns to the same base.
    mApplied.mZOffset = 0.0f;
    mApplied.mAngle = 0.0f;
}

void Thing::InitThing(ThingData* data)
{
    if (data == nullptr)
        return;
    const ThingData::Def& def = data->mDef;
    // The old model goes even when the new data names none, so a reload can also take a model
    // away.
    mGrannyModel.Dispose();
    if (!def.mGrannyModel.empty())
    {
        Granny3D::LoadModelData(def.mGrannyModel);
        mGrannyModel.Init(HashGuid(), def.mGrannyModel);
        CopyModelShading(mGrannyModel, *data);
    }

    mData = data;
    mSortMode = def.mSortMode;
    mUseScreenLocation = def.mUseScreenLocation;

    // This must come before the colour, scale and height changes below, or the base would already
    // contain them.
    RememberBaseValues();
    mZLocation += def.mOffsetZ;
    ForgetLightBounds();
    // The offset is added up here because InitMapThing may add its own; undoing subtracts the sum
    // of both.
    mApplied.mZOffset += def.mOffsetZ;
    mBody->MultiplyColor(def.mColor);
    AddToHsv(*mBody, def.mHue, def.mSaturation, def.mValue);
    mBody->MultiplyScale(def.mScale);

    if (def.mInteract != nullptr)
    {
        // A reload keeps the interaction the thing has: it is registered with the useable grid.
        if (mInteract == nullptr)
            mInteract = VEL_NEW(Interact, this, def.mInteract);
        MarkUseableDirty();
    }

    if (!def.mLight.empty())
    {
        if (mLight != nullptr)
        {
            VEL_REPORT("mLight == nullptr", nullptr, "Light leak detected: a light has already been created for thing");
            RetireLight();
        }
        if (App::Exists())
            mLight = App::Instance()->mLightSystem.AddLight(def.mLight, this);
    }

    if (def.mAmbientSound.IsValid())
    {
        // With the distance check the sound is not started here.
        if (def.mAmbientSoundDistanceCheck)
            EnsurePlayerNearby();
        else
            StartAmbientSound(Thing::kAmbientSoundLimit);
    }

    mBody->SetAmbient(def.mAmbient);
    mBody->SetMeshType(def.mMeshType);
    AttachShadowAnimation(data);
    mTimeModifierFraction = def.mTimeModifierFraction;
}

// Chooses between a 3D shadow and the attached animation. A graphic that supports 3D shadows uses
// one while the limit allows, and then no attached animation is made; otherwise the attached one
// is created if the data names it. mUse3DShadow is changed only for graphics that support 3D
// shadows.
void Thing::AttachShadowAnimation(const ThingData* data)
{
    const ThingData::Def& def = data->mDef;
    bool useShadowAnimation = true;
    const AnimationData* graphic = GameDataManager::GetAnimationData(def.mGraphic);
    if (graphic != nullptr && graphic->mDef.mEnable3DShadow && !graphic->mDef.mGrannyAnimation.empty())
    {
        // A limit of 0 or less means no limit on 3D shadows.
        const int32_t limit = ConfigOptions::Max3DShadows;
        // The count must stay below the limit: with a limit of 10, a thing set up while 9 units
        // live gets a 3D shadow, and one set up while 10 live does not.
        if (limit > 0 && UnitManager::sLiveUnitCount >= limit)
        {
            mUse3DShadow = false;
        }
        else
        {
            mUse3DShadow = true;
            useShadowAnimation = false;
        }
    }
    if (Debug::sHotLoading || !useShadowAnimation || def.mAttachedAnim.empty())
        return;
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    Animation* shadow = animations != nullptr ? animations->CreateAnimationOnThing(def.mAttachedAnim, this) : nullptr;
    if (shadow == nullptr)
        return;
    Animation::AddDrawOffset(shadow, def.mOffset);
    Animation::ClearFlashSync(shadow);
    if (!shadow->DiesWithOwner())
        VEL_REPORT("DieWithOwner", nullptr, "Shadow animation %s needs DieWithOwner = true", def.mAttachedAnim.c_str());
}

void Thing::InitMapThing(MapThing* mapThing)
{
    if (mapThing == nullptr)
    {
        // A thing without a map record has the id -1; nothing else is changed.
        mId = -1;
        return;
    }
    const MapThingDef& def = mapThing->mDef;
    mMapThing = mapThing;
    ForgetDrawGridRect();
    mId = def.mId;
    // A reload meets the names it appended before: each name is listed once.
    for (HashGuid group : def.mGroupNames)
    {
        if (std::find(mGroupNames.begin(), mGroupNames.end(), group) == mGroupNames.end())
            mGroupNames.push_back(group);
    }

    // The body exists before the flips: a map thing without data has none yet.
    RememberBaseValues();
    if (def.mFlipHorizontal)
        mBody->FlipHorizontal();
    if (def.mFlipVertical)
        mBody->FlipVertical();

    mBody->MultiplyColor(def.mColor);
    AddToHsv(*mBody, def.mHue, def.mSaturation, def.mValue);
    const float angle = def.mAngle * kDegreesToRadians;
    // The record holds degrees and the body radians, so 90 becomes about 1.571. The amount is also
    // noted in mApplied so that a reload can subtract it.
    mBody->AddAngle(angle);
    mApplied.mAngle += angle;
    mZLocation += def.mOffsetZ;
    ForgetLightBounds();
    mApplied.mZOffset += def.mOffsetZ;
    mBody->MultiplyScale(def.mScale);
    // Skew and intensity are set, not multiplied, so the map thing's values replace whatever the
    // body had.
    mBody->SetSkewAngle(def.mSkewAngle * kDegreesToRadians);
    mBody->SetSkewScale(def.mSkewScale);
    mBody->SetIntensity(def.mIntensity);
    // A negative ambient means the map thing has no opinion, and the value InitThing took from the
    // data stays.
    if (def.mAmbient >= 0.0f)
        mBody->SetAmbient(def.mAmbient);
}

// Speech is handled before the physics tests, so a thing that gets no physics can still speak.
void Thing::InitPhysics(ThingData* data, MapThing* mapThing)
{
    if (data != nullptr && data->mDef.mSpeechCapable)
    {
        if (mSpeech != nullptr)
        {
            VEL_REPORT("pSpeech == nullptr", nullptr, "Memory leak");
            // The component leaves the list before it is released, or the list would keep a
            // pointer to a released component.
            RemoveComponent(mSpeech);
            ReleaseSpeech();
        }
        mSpeech = SpeechComponent::Create(this);
        if (mSpeech != nullptr)
            AddComponent(mSpeech);
    }
    // A grip at or above this limit means the thing has no physics, and so does being attached to
    // another map thing below.
    if (data == nullptr || data->mDef.mGrip >= kNoPhysicsGrip)
        return;
    if (mapThing != nullptr && mapThing->mDef.mAttachToID > 0)
        return;
    EnsurePhysics(data);
}

// Undoing comes first, while mApplied still describes the old application. The steps then follow
// the order of Init, but Defaults is not run, so the location, the groups and the interaction are
// kept.
void Thing::ReloadData()
{
    UndoAppliedRecords();
    // The records make the light again; the old one is retired first, so a reload is no leak.
    RetireLight();
    // The speech component is made again only when the data still asks for one.
    if (mSpeech != nullptr)
    {
        RemoveComponent(mSpeech);
        ReleaseSpeech();
    }
    InitThing(mData);
    InitMapThing(mMapThing);
    InitPhysics(mData, mMapThing);
    InitLightOccluder(mData, mMapThing);
    if (mData != nullptr)
        SetAnimation(mData->mDef.mGraphic, false, true, false, HashGuid());
}

void Thing::RefreshLocation()
{
    // The geometry is brought up to date before the unchanged location is set again, so
    // SetLocation works with the new shape.
    UpdateGeometry();
    SetLocation(mLocation);
}

void Thing::HotLoad(const char* key)
{
    UpdateGeometry();
    // A null key becomes an empty text, which the animations can be given and strstr can search.
    // It does not contain "Text", so the texts are left alone in that case.
    const char* changedKey = key != nullptr ? key : "";
    if (mAnimation != nullptr)
        mAnimation->HotLoad(changedKey);
    for (Animation* animation : mSpawnedAnimations)
        animation->HotLoad(changedKey);
    if (mData != nullptr && !mData->mDef.mGrannyModel.empty())
        CopyModelShading(mGrannyModel, *mData);
    if (mText != nullptr && std::strstr(changedKey, "Text") != nullptr)
        mText->ShowDataTexts();
}

}  // namespace vel
