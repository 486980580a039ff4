/*
 * Creates, finds, switches and deletes the components of a thing. A component is held twice, in a
 * typed member such as mBody and in the mComponents list, and code that adds or deletes one has to
 * keep both in step. The Ensure methods return the existing component or make one, and adding or
 * removing reports the thing to the World. Copies of a thing share the same component objects, so
 * mOwner records which copy a component currently answers to. Flashing and shaking are built on
 * top of this and also refresh the main animation.
 */
#include "Code/Audio/SpeechComponent.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/LightOccluderComponent.h"
#include "Code/Things/Components/MagnetismComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Components/PlayerNearbyComponent.h"
#include "Code/Things/Components/ShakeComponent.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Components/TranslateComponent.h"
#include "Code/Things/Components/VacuumComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <array>

namespace vel
{
namespace
{

// Does nothing while no World exists, so components can still be added and removed then.
void MarkComponentsChanged(Thing* thing)
{
    if (World* world = World::Instance())
        world->MarkComponentsChanged(thing);
}

// The creators of body, flash and shake: an existing component only re-sorts the thing.
template <typename Component>
Component* EnsureResorting(Thing* thing, Component*& member, const char* function)
{
    if (member != nullptr)
    {
        MarkComponentsChanged(thing);
        return member;
    }
    // member refers to the thing's own field, so this assignment is what makes the next call find
    // the component.
    member = TaggedNew<Component>(__FILE__, __LINE__, function, thing);
    thing->AddComponent(member);
    return member;
}

// The other creators leave an existing component alone.
template <typename Component>
Component* EnsureQuietly(Thing* thing, Component*& member, const char* function)
{
    if (member == nullptr)
    {
        member = TaggedNew<Component>(__FILE__, __LINE__, function, thing);
        thing->AddComponent(member);
    }
    return member;
}

// Every component member of the thing, the absent ones as null.
std::array<IThingComponent*, 12> ComponentMembersOf(const Thing& thing)
{
    return {thing.mBody,         thing.mLife,  thing.mPhysics, thing.mVacuum, thing.mMagnetism,     thing.mTranslate,
            thing.mPlayerNearby, thing.mFlash, thing.mShake,   thing.mText,   thing.mLightOccluder, thing.mSpeech};
}

// Takes the pointer by reference so that the thing's field itself becomes null. The mComponents
// entry is left to the caller.
template <typename Component>
void DeleteComponent(Component*& member)
{
    VEL_DELETE(member);
    member = nullptr;
}

}  // namespace

// JoinShareOf calls this on the copy that has just joined, so ownership passes to the latest one.
void Thing::AdoptComponents()
{
    for (IThingComponent* component : ComponentMembersOf(*this))
    {
        if (component != nullptr)
            component->mOwner = this;
    }
}

// Takes over just the components that still name the leaving copy as owner. Once one copy has
// claimed a component, the test fails for the copies asked after it, so the order of the calls
// decides who gets it.
void Thing::ClaimComponentsOf(const Thing* leaving)
{
    for (IThingComponent* component : ComponentMembersOf(*this))
    {
        if (component != nullptr && component->mOwner == leaving)
            component->mOwner = this;
    }
}

// Drops the pointers without deleting anything, because after a move the components live on in the
// thing that took them.
void Thing::ForgetComponents()
{
    ForgetDrawGridRect();
    mBody = nullptr;
    mLife = nullptr;
    mPhysics = nullptr;
    mVacuum = nullptr;
    mMagnetism = nullptr;
    mLightOccluder = nullptr;
    mTranslate = nullptr;
    mPlayerNearby = nullptr;
    mFlash = nullptr;
    mShake = nullptr;
    mText = nullptr;
    mSpeech = nullptr;
    mComponents.clear();
}

void Thing::AddComponent(IThingComponent* component)
{
    // Adding a component twice keeps a single entry, but the thing is marked as changed both
    // times.
    if (std::find(mComponents.begin(), mComponents.end(), component) == mComponents.end())
        mComponents.push_back(component);
    MarkComponentsChanged(this);
}

// Takes the component off the list without deleting it. Call it before DeleteComponent, which
// nulls the member: afterwards it would look for null and leave the old pointer listed.
void Thing::RemoveComponent(IThingComponent* component)
{
    std::erase(mComponents, component);
    MarkComponentsChanged(this);
}

bool Thing::HasComponentOfType(ThingComponentType type) const
{
    // Disabled components count too, since mEnabled is not consulted.
    return std::any_of(mComponents.begin(), mComponents.end(),
                       [type](const IThingComponent* component) { return component->GetType() == type; });
}

void Thing::DisableComponentsNamed(const std::string& name)
{
    // The walk does not stop at the first match, so all components sharing the name are switched
    // off. They stay listed.
    for (IThingComponent* component : mComponents)
    {
        if (component->GetName() == name)
            component->mEnabled = false;
    }
}

void Thing::EnableComponentsNamed(const std::string& name)
{
    for (IThingComponent* component : mComponents)
    {
        if (component->GetName() == name)
            component->mEnabled = true;
    }
}

BodyComponent* Thing::EnsureBody()
{
    return EnsureResorting(this, mBody, "vel::Thing::EnsureBody");
}

FlashComponent* Thing::EnsureFlash()
{
    return EnsureResorting(this, mFlash, "vel::Thing::EnsureFlash");
}

ShakeComponent* Thing::EnsureShake()
{
    return EnsureResorting(this, mShake, "vel::Thing::EnsureShake");
}

// Gravity is read only on creation: a later call with other data returns the existing component
// unchanged.
PhysicsComponent* Thing::EnsurePhysics(ThingData* data)
{
    if (mPhysics != nullptr)
        return mPhysics;
    // Data passed by the caller wins over the thing's own mData.
    const ThingData* source = data != nullptr ? data : mData;
    VEL_CHECK(source != nullptr, "data || mData", nullptr, "EnsurePhysics needs thing data");
    mPhysics = VEL_NEW(PhysicsComponent, this);
    // If execution continues past the check without a source, the component keeps the gravity it
    // was constructed with.
    if (source != nullptr)
        mPhysics->SetGravity(source->mDef.mGravity);
    AddComponent(mPhysics);
    return mPhysics;
}

TextComponent* Thing::EnsureText()
{
    // Tested before EnsureQuietly fills mText, so the rectangle is dropped only when text is
    // really being added.
    if (mText == nullptr)
        ForgetDrawGridRect();
    return EnsureQuietly(this, mText, "vel::Thing::EnsureText");
}

TranslateComponent* Thing::EnsureTranslate()
{
    return EnsureQuietly(this, mTranslate, "vel::Thing::EnsureTranslate");
}

PlayerNearbyComponent* Thing::EnsurePlayerNearby()
{
    return EnsureQuietly(this, mPlayerNearby, "vel::Thing::EnsurePlayerNearby");
}

// Brings the occluder in line with StopsLight, so it may be called repeatedly: a missing one is
// created, a present one is kept or, when light now passes, removed.
void Thing::InitLightOccluder(ThingData* data, MapThing* mapThing)
{
    if (StopsLight(data, mapThing))
    {
        EnsureQuietly(this, mLightOccluder, "vel::Thing::InitLightOccluder");
    }
    else if (mLightOccluder != nullptr)
    {
        RemoveComponent(mLightOccluder);
        DeleteComponent(mLightOccluder);
    }
}

void Thing::Flash(Color colour, float speed)
{
    StartFlash(colour, speed);
    MarkAnimationForFlash();
}

void Thing::FlashFor(Color colour, float speed, float duration)
{
    // Written as a negation so that NaN is turned away along with zero and negative durations.
    if (!(duration > 0.0f))
        return;
    // The duration goes in after StartFlash has run Init, so that Init cannot overwrite it.
    StartFlash(colour, speed).mRemaining = duration;
    Animation::ClearFlashSync(mAnimation);
}

FlashState& Thing::StartFlash(Color colour, float speed)
{
    FlashState& flash = EnsureFlash()->mFlash;
    // A flash already running is restarted from the initial state, not blended with the new one.
    flash.Init();
    flash.mColor = colour;
    flash.mActive = true;
    // The speed is stored multiplied by pi: 2 becomes about 6.28.
    flash.mSpeed = speed * kPi;
    return flash;
}

// Creates the flash component if needed but does not touch mActive, so setting a range does not
// itself start a flash.
void Thing::SetFlashRange(float minimum, float maximum)
{
    FlashState& flash = EnsureFlash()->mFlash;
    flash.mMinValue = minimum;
    flash.mMaxValue = maximum;
}

void Thing::Shake(float speed, float amplitude, float duration, float axisAngle)
{
    EnsureShake()->Start(speed, amplitude, duration, axisAngle);
    MarkAnimationForFlash();
}

// Shake uses this as well as Flash.
void Thing::MarkAnimationForFlash()
{
    if (mAnimation == nullptr)
        return;
    Animation::MarkDirty(mAnimation);
    Animation::ClearFlashSync(mAnimation);
}

void Thing::StopFlashing()
{
    if (mFlash != nullptr)
    {
        mFlash->mFlash.mActive = false;
        Animation::StopFlashing(mAnimation);
        RemoveComponent(mFlash);
        DeleteComponent(mFlash);
    }
    // Also reached when there was no flash component, so the thing is marked as changed on every
    // call.
    MarkComponentsChanged(this);
}

void Thing::ResetComponents()
{
    // All components are reset and notified before the first is deleted, so none of them is called
    // after a sibling has gone.
    for (IThingComponent* component : mComponents)
    {
        component->Reset();
        component->OnOwnerEvent();
    }
    DeleteComponents();
    // The list still holds pointers to the components just deleted, so it has to be emptied before
    // anything walks it again.
    mComponents.clear();
}

// Works through the typed members and leaves mComponents as it is. A caller whose list may still
// have entries must clear it, as ResetComponents does.
void Thing::DeleteComponents()
{
    ForgetDrawGridRect();
    ForgetLightBounds();
    DeleteComponent(mBody);
    DeleteComponent(mLife);
    DeleteComponent(mPhysics);
    DeleteComponent(mVacuum);
    DeleteComponent(mMagnetism);
    DeleteComponent(mTranslate);
    DeleteComponent(mPlayerNearby);
    DeleteComponent(mFlash);
    DeleteComponent(mShake);
    DeleteComponent(mLightOccluder);
    DeleteComponent(mText);
    ReleaseSpeech();
}

// Speech is counted, so the thing gives up its use and its reference instead of deleting the
// component.
void Thing::ReleaseSpeech()
{
    if (mSpeech == nullptr)
        return;
    SpeechComponent* speech = mSpeech;
    // Cleared before the calls below, so that anything they reach through this thing no longer
    // finds the component.
    mSpeech = nullptr;
    speech->DecrementUseCount();
    speech->Release();
}

}  // namespace vel
