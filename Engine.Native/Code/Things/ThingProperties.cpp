// Values of a thing changed by name: its own reflected fields (and its kind's), the keys of its
// data record with what depends on them, its interaction's data, its model's textures and
// attachments, and its time multiplier.
#include "Code/Things/Thing.h"

#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/UseableManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <cstring>
#include <strings.h>

namespace vel
{

namespace
{

constexpr const char* kThingPropertiesOwner = "Thing";

// The value a "Default" data value stands for: the key's value in the record registered under the
// thing's data type and name. None (after a report) when there is no such record or key.
Value RegisteredDataValue(const Thing& thing, const char* name)
{
    // Reads from the registered record rather than the thing's mData, which may already have been
    // changed by name.
    GameData* record = GameDataManager::GetData(thing.GetDataType(), thing.GetName());
    ThingData* data = record != nullptr ? record->GetThingData() : nullptr;
    if (data == nullptr)
    {
        VEL_LOG(kLogError, "SetDataValue %s: %s has no registered record to take the default from", name,
                thing.GetDebugName());
        return Value();
    }
    const PropertyInfo info = data->GetFieldByName(name);
    if (info.mType == TypeId::None)
    {
        VEL_LOG(kLogError, "SetDataValue %s: the registered record of %s has no such key", name,
                thing.GetDebugName());
        return Value();
    }
    return ReflectionHelper::GetValue(info);
}

bool IsDefaultText(const Value& value)
{
    // Only text can mean the default, and case does not matter: "default" and "DEFAULT" both
    // match, while a number or a bool goes through as it is.
    const TypeId type = value.GetType();
    const bool isText = type == TypeId::CString || type == TypeId::String || type == TypeId::StringId;
    const char* text = isText ? value.ToCString() : nullptr;
    return text != nullptr && strcasecmp(text, "Default") == 0;
}

}  // namespace

// Looks among the thing's own fields first, then asks the unit or the projectile it may be, so a
// name listed here hides the same name there. The result carries the field's address, so a write
// through it passes no setter; OnFieldWrittenByName drops the rectangles and bounds derived from
// such fields. A null or unknown name gives an empty PropertyInfo.
PropertyInfo Thing::GetFieldByName(const char* name)
{
    if (name == nullptr)
        return PropertyInfo();
    NamedField field;
    // The hash only picks a candidate. Matches then compares it with the name asked for, so
    // another name with the same hash falls through to the unit or projectile lookup.
    switch (HashStringFnv1a(name))
    {
    case HashStringFnv1a("Visible"): field = {"Visible", TypeId::Bool, &mVisible}; break;
    case HashStringFnv1a("AnimFreeze"): field = {"AnimFreeze", TypeId::Bool, &mAnimFreeze}; break;
    case HashStringFnv1a("SuppressSounds"): field = {"SuppressSounds", TypeId::Bool, &mSuppressSounds}; break;
    case HashStringFnv1a("AttachOffsetZ"): field = {"AttachOffsetZ", TypeId::Float, &mAttachOffsetZ}; break;
    case HashStringFnv1a("ZLocation"): field = {"ZLocation", TypeId::Float, &mZLocation}; break;
    case HashStringFnv1a("TimeModifierFraction"):
        field = {"TimeModifierFraction", TypeId::Float, &mTimeModifierFraction};
        break;
    case HashStringFnv1a("ElapsedTimeMultiplier"):
        field = {"ElapsedTimeMultiplier", TypeId::Float, &mElapsedTimeMultiplier};
        break;
    case HashStringFnv1a("Parallax"): field = {"Parallax", TypeId::Float, &mParallax}; break;
    default: break;
    }
    if (field.Matches(name))
        return PlainFieldInfo(field.mType, field.mAddress);
    // Obstacles publish no reflected fields of their own.
    if (Unit* unit = cast<Unit>())
        return unit->GetPropertyInfo(name);
    if (Projectile* projectile = cast<Projectile>())
        return projectile->GetFieldByName(name);
    return PropertyInfo();
}

bool Thing::SetEnumProperty(const char*, const char*)
{
    return false;
}

// Resolves a "Default" text to the registered value, writes the record, then lets ApplyDataValue
// bring the live thing in line. If no default can be found, nothing is written.
void Thing::SetDataValue(const char* name, const Value& value, ValueChangeType change)
{
    if (name == nullptr)
    {
        VEL_LOG(kLogError, "SetDataValue without a key on %s", GetDebugName());
        return;
    }
    // A copy, because the argument is const and a default may take its place.
    Value written = value;
    if (IsDefaultText(value))
    {
        written = RegisteredDataValue(*this, name);
        if (written.GetType() == TypeId::None)
            return;
    }
    // This key goes to the map record only when the thing has one; otherwise it takes the ordinary
    // path below.
    if (mMapThing != nullptr && std::strcmp(name, "ParallaxAmount") == 0)
    {
        // Has to be read before the write, since GetScale is asked again afterwards to see what
        // the new parallax changed.
        const float scaleBefore = GetScale();
        // The write is Absolute whatever change the caller asked for.
        ReflectionHelper::SetPropertyByName(mMapThing, name, written, ValueChangeType::Absolute, true);
        const float scaleAfter = GetScale();
        // The new parallax would move the thing on screen; it stays where it was seen. The camera
        // maps through the scale, so a scale of 0 or one that is not finite has no screen point.
        const bool mappable = scaleBefore != 0.0f && scaleAfter != 0.0f && IsValid(scaleBefore) && IsValid(scaleAfter);
        // Equal scales take neither branch, so the location is then not touched at all.
        if (scaleAfter != scaleBefore && !mappable)
        {
            VEL_LOG(kLogError, "SetDataValue ParallaxAmount: %s keeps its location, its parallax scale %g has no screen point",
                    GetDebugName(), scaleAfter);
        }
        else if (scaleAfter != scaleBefore)
        {
            const Camera& camera = Camera::Instance();
            // The screen point is worked out with the old scale although the record already holds
            // the new one; mapping it back with the new scale gives the location to move to.
            const Vector2 screen = camera.WorldToScreenParallax(GetOffsetLocationOfSelf(scaleBefore), scaleBefore);
            SetLocation(camera.ScreenToWorldParallax(screen, scaleAfter));
        }
        // The key belongs to the map record alone; the data record has none to write.
        OnFieldWrittenByName();
        OnVisibilityChanged();
        return;
    }
    if (mData == nullptr)
        return;
    ReflectionHelper::SetPropertyByName(mData, name, written, change, true);
    // Must follow the write, because ApplyDataValue reads the new value from mData and is given
    // only the key.
    ApplyDataValue(name);
    OnFieldWrittenByName();
    OnVisibilityChanged();
}

// The visible rectangle kept by the draw grid and the kept light bounds may rest on the field just
// written, and a write by name goes round the setters that would drop them.
void Thing::OnFieldWrittenByName()
{
    ForgetDrawGridRect();
    ForgetLightBounds();
}

// Carries a changed data key over to the parts of the thing that hold their own copy or state
// built from it. Needs mData to be set. Keys without a case need no such step here.
void Thing::ApplyDataValue(const char* name)
{
    const ThingData::Def& data = mData->mDef;
    Obstacle* obstacle = cast<Obstacle>();
    switch (HashStringFnv1a(name))
    {
    case HashStringFnv1a("LerpCueParamDistance"): EnsurePlayerNearby(); break;
    case HashStringFnv1a("StopsLight"): InitLightOccluder(mData, mMapThing); break;
    case HashStringFnv1a("CausesOcclusion"):
        if (data.mCausesOcclusion && obstacle != nullptr)
        {
            ObstacleManager* obstacles = ObstacleManager::Instance();
            // The list holds roots, so an obstacle within a group enters its root's handle instead
            // of its own; an obstacle with no valid root is not listed.
            const uint32_t root = obstacles->GetRootHandle(obstacle->mHandle);
            if (root != Obstacle::kInvalidHandle)
                obstacles->AddToList(root, ObstacleListKey::OccluderRoots);
        }
        else if (!data.mCausesOcclusion && data.mOcclusionOpacity >= 0.0f && mBody != nullptr)
        {
            // With occlusion turned off, the alpha is sent to 1 over the data's interpolation
            // time. A negative mOcclusionOpacity skips this, as does a thing without a body.
            BodyTransitionParams params;
            params.mTarget = 1.0f;
            params.mStart = 1.0f;
            params.mDuration = data.mOcclusionInterpolateDuration;
            params.mSmoothStep = true;
            mBody->StartAlphaTransition(mEntity, params);
        }
        break;
    case HashStringFnv1a("Graphic"):
        SetAnimation(data.mGraphic, false, true, false, HashGuid());
        // Woken after the new animation is set, so the obstacle manager meets the obstacle with
        // its new graphic.
        if (obstacle != nullptr)
            ObstacleManager::Instance()->Wake(obstacle->mHandle);
        break;
    case HashStringFnv1a("Ambient"):
        if (mBody != nullptr)
            mBody->SetAmbient(data.mAmbient);
        break;
    case HashStringFnv1a("SortMode"):
        // A thing that sorts by its parent keeps doing so whatever the data says.
        if (mSortMode != SortMode::FromParent)
            mSortMode = data.mSortMode;
        break;
    case HashStringFnv1a("Gravity"):
        if (mPhysics != nullptr)
            mPhysics->SetGravity(data.mGravity);
        break;
    case HashStringFnv1a("GrannyMaskAlpha"): mGrannyModel.mMaskAlpha = data.mGrannyMaskAlpha; break;
    case HashStringFnv1a("GrannyModel"): SwitchGrannyModel(data.mGrannyModel); break;
    default: break;
    }
}

// Swaps the model in a fixed order: stop what plays on the old one, dispose of it, load the new
// model's data, then initialise from that data. An empty name leaves the present model in place.
void Thing::SwitchGrannyModel(HashGuid model)
{
    if (model.empty())
        return;
    VEL_CHECK(!mAnimFreeze, "!mAnimFreeze", kThingPropertiesOwner, "Cannot switch GrannyModel while AnimFreeze is true (%s)",
              GetDebugName());
    // Only a model animation is stopped and destroyed; an animation of another sort does not
    // depend on the model and keeps playing.
    if (mAnimation != nullptr && mAnimation->IsModel())
    {
        Animation::Stop(mAnimation, true, true);
        DestroyMainAnimation();
    }
    // Takes the new model's name, as what counts is which spawned animations would find no bone on
    // it.
    StopSpawnedAnimationsWithoutBone(model);
    // A thing that had no model so far has nothing to dispose of.
    if (!mGrannyModel.mModelFileName.empty())
        mGrannyModel.Dispose();
    Granny3D::LoadModelData(model);
    mGrannyModel.Init(HashGuid(), model);
}

void Thing::SetInteractProperty(const char* name, const Value& value, ValueChangeType change)
{
    if (mInteract == nullptr)
    {
        // The interaction is made on first use, and marked dirty at once because its existence
        // alone changes what can be used. If it has no data, the value is dropped after that.
        mInteract = VEL_NEW(Interact, this, nullptr);
        MarkUseableDirty();
    }
    if (mInteract->mData == nullptr)
        return;
    ReflectionHelper::SetPropertyByName(mInteract->mData, name, value, change, true);
    MarkUseableDirty();
}

void Thing::SetGrannyTexture(HashGuid texture, HashGuid meshName)
{
    // An empty mesh name addresses the whole model; otherwise only the child model of that name is
    // changed, and an unknown name is ignored.
    if (meshName.empty())
    {
        mGrannyModel.mTextureOverride = texture;
        return;
    }
    const auto child = mGrannyModel.mChildModels.find(meshName);
    if (child != mGrannyModel.mChildModels.end())
        child->second->mTextureOverride = texture;
}

void Thing::SetAlternateModelAttachment(HashGuid model, HashGuid replacedModel)
{
    if (model.empty())
        return;
    // Keyed by the model being replaced, so a second call for the same one overwrites the first
    // choice.
    mGrannyModel.mActiveAttachments[replacedModel] = model;
}

void Thing::SetElapsedTimeMultiplier(float multiplier)
{
    mElapsedTimeMultiplier = multiplier;
    VEL_ASSERT_VALID(mElapsedTimeMultiplier);
}

// Factors build up in place: 0.5 followed by 2 returns to the start, but after a factor of 0 no
// later factor brings the multiplier back. SetElapsedTimeMultiplier does.
void Thing::MultiplyElapsedTimeMultiplier(float factor)
{
    mElapsedTimeMultiplier *= factor;
    VEL_ASSERT_VALID(mElapsedTimeMultiplier);
}

}  // namespace vel
