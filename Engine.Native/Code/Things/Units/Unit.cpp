/*
 * Sets a unit up from its data record, steps it, answers what it may do and tests where it could
 * stand. Init copies the record into the unit's own mUnitData; speed, permission and collision
 * answers are then read from that copy together with the current animation's flags and the effects
 * held by mStatus. Update scales the time step and runs AI, locomotion, weapons and status in that
 * order, with a shorter route for the dead. Location tests build a CollisionParameters query and
 * let ClassifyCollisions reduce the outcome to clear, blocked or units only; path tests move one
 * query from point to point.
 */
#include "Code/Things/Units/Unit.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace vel
{
namespace
{

constexpr const char* kUnitOwner = "Unit";
constexpr double kUnitRadiansPerDegree = 0.017453292519943295;
// A random facing lies in [0, kUnitFullTurn).
constexpr float kUnitFullTurn = 6.2831855f;
// Units taller than this are never examined by the location test, whatever their data says.
constexpr float kUnitLocationTestMaxHeight = 150.0f;
// How close to its move target's success distance a unit counts as arrived.
constexpr float kMoveTargetSlack = 8.0f;

// A SPEED effect's share of GetSpeed: its additive bonus (fading out over its last seconds) or
// its factor (softened by the unit's resistance to slows).
void AddSpeedEffect(const Effect& effect, float slowEffectModifier, float& add, float& mul)
{
    const EffectData::Def& def = effect.mData.mDef;
    VEL_CHECK(def.mModifier != 0.0f, "def.mModifier != 0.0f", kUnitOwner,
              "Speed modifier cannot be 0, use DisableMove instead");
    const float stacks = static_cast<float>(effect.GetStackCount());
    if (def.mChangeType == EffectChangeType::ADD)
    {
        // A modifier of 50 with 2 stacks adds 100. With a threshold of 2, 0.5 left and a falloff
        // of 40, over is 1.5 and 60 is taken off again, which leaves 40. The falloff is not
        // multiplied by the stacks.
        add += def.mModifier * stacks;
        if (def.mExpiringModifierFalloff > 0.0f)
        {
            const float over = def.mExpiringTimeThreshold - effect.mTimeRemaining;
            if (over > 0.0f)
                add -= over * def.mExpiringModifierFalloff;
        }
        return;
    }
    if (def.mChangeType != EffectChangeType::MULTIPLY)
        return;
    // Only slows are softened: 0.6 with a slowEffectModifier of 0.5 becomes 1 - 0.4 * 0.5 = 0.8.
    // Factors of 1 or more pass this step unchanged.
    float factor = def.mModifier;
    if (factor > 0.0f && factor < 1.0f && slowEffectModifier != 1.0f)
        factor = 1.0f - (1.0f - factor) * slowEffectModifier;
    mul *= factor * stacks;
}

}  // namespace

// mUnitData exists from construction until the destructor resets it, so the methods may read it
// without a null check.
Unit::Unit(uint32_t type) : Thing(type), mUnitData(std::make_unique<UnitData>())
{
}

Unit::~Unit()
{
    // An id of -1 means that none was given; cast to unsigned it would turn into a huge grid id.
    if (mId != -1)
        GridManager::Remove(static_cast<uint32_t>(mId), GridIdKind::Unit);
    // A unit torn down without a disposal must not stay in the auto-lock list.
    std::erase(ThingEntityMap::sAutoLockables, static_cast<Thing*>(this));
    mStatus.Reset(true);
    mWeapons.Destroy();
    // The thing's own teardown runs after this body: it must not see the records the unit frees.
    if (mMapThing == mFlippedMapThing.get())
        mMapThing = nullptr;
    mData = nullptr;
    mUnitData.reset();
}

// --- Life ---

void Unit::Init(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location)
{
    VEL_CHECK(data != nullptr, "data != nullptr", kUnitOwner, "No UnitData for a unit");
    // The unit works on its own record, not on the one passed in. The copy must precede
    // Thing::Init, which is handed the thing data of mUnitData.
    if (data != nullptr && data != mUnitData.get())
        mUnitData->CopyFrom(*data);
    mEntity = entity;
    Thing::Init(location, -1.0f, mUnitData->GetThingData(), mapThing);
    mName = mUnitData->mName;
    ThingEntityMap::AddTargetable(this);
    // -1 stands for no id. A unit with a map thing is expected to have one by now; any other takes
    // the next one from the world, and without a world it stays at -1.
    if (mId == -1)
    {
        VEL_CHECK(mapThing == nullptr, "!mapThing", kUnitOwner);
        if (World* world = World::Instance())
            mId = world->GetNextUnitId();
    }
    const UnitData::Def& def = mUnitData->mDef;
    if (mLife == nullptr)
    {
        mLife = VEL_NEW(LifeComponent, this);
        AddComponent(mLife);
    }
    if (mUnitData->GetLifeData() != nullptr)
        mLife->Init(mUnitData->GetLifeData(), mapThing);
    mLife->mPlayerControlled = def.mPlayerControlled;

    // The random choice wins over the default angle, and a default of 0 means no default, so the
    // current angle stays. Data angles are in degrees: 90 becomes about 1.5708.
    float angle = GetAngle();
    if (def.mRandomDefaultAngle)
        angle = RandomFloat(kUnitFullTurn);
    else if (def.mDefaultAngle != 0.0f)
        angle = static_cast<float>(static_cast<double>(def.mDefaultAngle) * kUnitRadiansPerDegree);
    SnapToAngle(angle);

    mAI.Init(*mUnitData, this);
    if (!Debug::sHotLoading)
        mWeapons.Init(this);
    mStatus.Init(this);
    UpdateGeometry();
    JoinAutoLockList();
    ValidateAnimationHooks();
    mAllowAnyFire = true;
}

void Unit::RegisterInWorld()
{
    SetLocation(mLocation);
    FileInGrid();
    mWeapons.ReloadOnCreation();
    JoinAutoLockList();
}

// Init and RegisterInWorld both call this, so the search keeps the unit from being listed twice.
void Unit::JoinAutoLockList()
{
    std::vector<Thing*>& list = ThingEntityMap::sAutoLockables;
    if (mUnitData->mDef.mAutoLockable && std::find(list.begin(), list.end(), this) == list.end())
        list.push_back(this);
}

// Answers true only for a dead unit that has no ragdoll still in motion; a living unit always gets
// false.
bool Unit::Update(float dt)
{
    // Everything below runs on the scaled step: with a multiplier of 0.5, a step of 0.02 counts as
    // 0.01 for AI, locomotion, weapons and status.
    dt *= mElapsedTimeMultiplier;
    if (!ScriptManager::HasCrashed && !LiveEditor::INITIALIZED && !mScriptTable.IsValid())
        VEL_REPORT("ScriptManager::HasCrashed || LiveEditor::INITIALIZED || mAttachedLua.IsValid()", kUnitOwner,
                   "%s is missing a Lua definition!", GetDebugName());
    const UnitData::Def& def = mUnitData->mDef;
    if (mDead)
    {
        if (def.mCanAttack)
            mWeapons.Update(dt);
        // mIsMoving is cleared just below, so the stop is not reported again on later steps unless
        // something sets the flag once more.
        if (mIsMoving && IsPlayerMoveTracked())
            ScriptManager::OnPlayerMoveStopped();
        mIsMoving = false;
        mStatus.Update(dt);
        if (def.mRagDollOnDeath && mPhysics != nullptr && !mPhysics->IsStationary())
        {
            World* world = World::Instance();
            const bool updating =
                world != nullptr && (world->IsUpdatingNode(World::System::Physics, this) || world->IsDirty(this));
            VEL_CHECK(updating, "mPhysics component not updating when it should", kUnitOwner,
                      "mPhysics component not updating when it should.  If you can 100%% repro this, tell an "
                      "engineer.");
            UpdateLocomotion(dt);
            return false;
        }
        return true;
    }
    if (def.mCanMove)
    {
        mAI.Update(this, dt);
        if (mMoveOrderPending && HasReachedMoveTarget())
        {
            // Cleared before the script call: a handler that gives a new order through Move sets
            // the flag again, and clearing it afterwards would lose the notice for that order.
            mMoveOrderPending = false;
            ScriptManager::OnFinishedPath(this);
        }
        UpdateLocomotion(dt);
    }
    if (def.mCanAttack)
        mWeapons.Update(dt);
    mStatus.Update(dt);
    return false;
}

void Unit::Defaults()
{
    Thing::Defaults();
    mAllegiance = nullptr;
    mDamageOutputModifier = 1.0f;
    mInputEnabled = true;
    mSpawnedBy = 0;
    ResetLocomotion();
    mMoveOrderPending = false;
}

void Unit::ResetLocomotion()
{
    mIsMoving = false;
    mGoalAngle = 0.0f;
    mUnappliedSpeed = 0.0f;
    mMoveAmount = 0.0f;
    mStepStartLocation = Vector2();
    mLastMoveCheckLocation = Vector2();
    mCollisionTranslation = Vector2();
    mPreviousContacts.clear();
    mContacts.clear();
    mCosmeticRotationSpeedOverride = 0.0f;
    mAngleTransition = TransitionHelper();
}

void Unit::QueueRemoval()
{
    UnitManager::MarkForRemoval(this);
    Thing::QueueRemoval();
}

// --- Slots ---

void Unit::PrepareDraw()
{
    VEL_CHECK(mAnimation != nullptr, "mAnimation", kUnitOwner, "no animation");
    if (mAnimation != nullptr && IsVisible())
        Thing::PrepareDraw();
}

void Unit::OnTouchdown(float unused, float verticalSpeed)
{
    Thing::OnTouchdown(unused, verticalSpeed);
    if (mPhysics != nullptr)
        mPhysics->ScaleVelocity(mUnitData->mDef.mTouchdownVelocityRetention);
}

void Unit::OffsetZLocation(float delta, bool validate)
{
    Thing::OffsetZLocation(delta, validate);
    AddToDrawSystems();
}

HashGuid Unit::GetName() const
{
    return mUnitData->mName;
}

// Moves nothing and only answers whether the unit could stand at destination at its current
// height. Units in the way count against it as much as obstacles do, and allies are not excepted.
bool Unit::MoveTo(Vector2 destination, CollisionCheckType obstacleCheck, CollisionCheckType unitCheck,
                  bool respectAnimation, bool checkObstacles, bool checkUnits)
{
    return TestLocation(destination, GetZLocation(), false, true, true, obstacleCheck, unitCheck, respectAnimation) ==
           kLocationClear;
}

void Unit::AddSpawnedAnimation(Animation* animation)
{
    Thing::AddSpawnedAnimation(animation);
    if (animation != nullptr)
        animation->mOwner = this;
}

void Unit::Teleport(Vector2 location)
{
    SetLocation(location);
    ResetInput();
}

void Unit::Move(Vector2 destination, int32_t targetId, const ScriptActionArgs&)
{
    if (destination == Vector2())
        return;
    // Set even without a MoveAI. HasReachedMoveTarget answers true in that case, so a living unit
    // that can move gets the order reported as finished by Update instead of leaving it open.
    mMoveOrderPending = true;
    if (mAI.mMoveAI == nullptr)
        return;
    const World* world = World::Instance();
    mAI.mMoveAI->SetTarget(destination, world != nullptr ? world->GetThing(targetId) : nullptr);
    mAI.mMoveAI->mFollowIds.clear();
}

void Unit::Stop(bool cancelWeapons, bool stopRotation)
{
    ResetInput();
    if (stopRotation)
        mGoalAngle = GetAngle();
    if (mAI.mMoveAI != nullptr)
        mAI.mMoveAI->ResetForStop();
    if (cancelWeapons)
        mWeapons.CancelAllCharges();
}

std::string Unit::DescribeForDebug(const Unit& unit, const char* kind)
{
    std::string groups;
    for (HashGuid group : unit.mGroupNames)
    {
        if (!groups.empty())
            groups += ", ";
        groups += group.c_str();
    }
    return std::string(kind) + " Id = " + std::to_string(unit.mId) + ", Name = " +
           unit.mUnitData->mName.c_str() + ", Groups = (" + groups + ") )";
}

const char* Unit::GetDebugName() const
{
    return KeepDebugName(
        [](const Thing& thing) { return DescribeForDebug(static_cast<const Unit&>(thing), "Unit"); });
}

void Unit::HotLoad(const char* path)
{
    const UnitData* record = GameDataManager::GetUnitData(mUnitData->mName);
    if (record == nullptr)
        return;
    const char* file = mUnitData->mOrganization.c_str();
    // The test for an empty name matters because strstr finds an empty string in every path, which
    // would reload units that name no file.
    if (path != nullptr && *file != '\0' && std::strstr(path, file) != nullptr)
    {
        mUnitData->CopyFrom(*record);
        mData = mUnitData->GetThingData();
    }
    mWeapons.HotLoad(path);
    Thing::HotLoad(path);
}

// --- Allegiance ---

bool Unit::IsSameAllegiance(const Unit* other) const
{
    // A unit flagged mNoAllegiance sides with no one, not even with itself.
    if (other == nullptr || mUnitData->mDef.mNoAllegiance || other->mUnitData->mDef.mNoAllegiance)
        return false;
    Player* first = PlayerManager::Instance().GetFirstPlayer();
    // Units friendly to the player count as the first player's, whatever their own allegiance. Two
    // units without a player compare null with null and so are on the same side, but a charm on
    // either one makes the answer false.
    const Player* side = mUnitData->mDef.mFriendlyToPlayer ? first : mAllegiance;
    const Player* otherSide = other->mUnitData->mDef.mFriendlyToPlayer ? first : other->mAllegiance;
    return side == otherSide && !mStatus.mCharmed && !other->mStatus.mCharmed;
}

void Unit::InheritAllegiance(Unit* spawner)
{
    if (spawner == nullptr)
        return;
    mSpawnedBy = spawner->mId;
    mAllegiance = spawner->mAllegiance;
    if (!spawner->mStatus.mCharmed)
        return;
    // For a charmed spawner the new unit first takes the player saved by the charm, then is
    // charmed itself for the same time towards the spawner's current player, so it does not simply
    // keep the charmed side as its own.
    mAllegiance = spawner->mStatus.mCharmSavedPlayer;
    mStatus.SetCharmed(spawner->mStatus.mCharmTime, spawner->mAllegiance);
}

bool Unit::IsPlayerMoveTracked() const
{
    return mUnitData->mDef.mPlayerControlled;
}

// --- Speeds and permissions ---

float Unit::GetSpeed() const
{
    const UnitData::Def& def = mUnitData->mDef;
    float add = 0.0f;
    float mul = 1.0f;
    for (const Effect* effect : mStatus.mEffects)
        if (effect != nullptr && effect->mData.mDef.mType == EffectType::SPEED)
            AddSpeedEffect(*effect, def.mSlowEffectModifier, add, mul);
    // Bonuses go in before factors: a speed of 400 with a bonus of 100 and a factor of 0.8 gives
    // 400, not 420.
    return (def.mSpeed + add) * mul;
}

float Unit::GetCurrentSpeed() const
{
    return mPhysics != nullptr ? Vector2Length(mPhysics->mVelocity) : 0.0f;
}

float Unit::GetRotationSpeed() const
{
    float speed = mUnitData->mDef.mRotationSpeed;
    for (const Effect* effect : mStatus.mEffects)
        if (effect != nullptr)
            speed *= effect->mData.mDef.mRotationMultiplier;
    return speed;
}

// Null covers both no animation and an animation without data. The permission methods take it as
// no restriction.
const AnimationData* Unit::MainAnimationData() const
{
    return mAnimation != nullptr ? mAnimation->Data() : nullptr;
}

bool Unit::CanMove() const
{
    const AnimationData* animation = MainAnimationData();
    if ((animation != nullptr && animation->mDef.mOwnerImmobile) || !(GetSpeed() > 0.0f))
        return false;
    return mStatus.CanMove(false);
}

bool Unit::CanRotate() const
{
    const AnimationData* animation = MainAnimationData();
    if ((animation != nullptr && animation->mDef.mDisableOwnerRotation) || !(GetRotationSpeed() > 0.0f))
        return false;
    return mStatus.CanRotate(false);
}

// allowIgnorableBlockers reaches only the status check; an animation that disables weapons blocks
// the attack either way.
bool Unit::CanAttack(bool allowIgnorableBlockers) const
{
    if (!AnimationAllowsWeapons())
        return false;
    return mStatus.CanAttack(allowIgnorableBlockers);
}

bool Unit::AnimationAllowsWeapons() const
{
    const AnimationData* animation = MainAnimationData();
    return animation == nullptr || !animation->mDef.mDisableOwnerWeapons;
}

float Unit::GetDamageOutputMultiplier() const
{
    return mUnitData->mDef.mDamageOutputMultiplier * mDamageOutputModifier;
}

bool Unit::CanInteract() const
{
    if (GetZLocation() > mUnitData->mDef.mMaxUseZ)
        return false;
    const AnimationData* animation = MainAnimationData();
    return animation == nullptr || !animation->mDef.mDisableOwnerInteract;
}

float Unit::GetMagnetismRadius() const
{
    return mUnitData->mDef.mMagnetism;
}

bool Unit::SpawnMagnetismFx(Thing* target)
{
    const HashGuid fx = mUnitData->mDef.mMagnetismFx;
    // An empty name counts as success because there is nothing to spawn; false is left for an
    // effect that was wanted but not created.
    if (fx.empty())
        return true;
    AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (manager == nullptr || target == nullptr)
        return false;
    return manager->CreateAnimation(fx, target, target->GetLocation(), nullptr) != nullptr;
}

void Unit::DisableInput()
{
    mInputEnabled = false;
    SetTargetAngle(GetAngle());
}

// Without a MoveAI, or with a target at (0, 0), there is nothing to reach and the answer is true.
// Otherwise the slack widens the goal: with a success distance of 32, the unit has arrived once it
// is closer than 40.
bool Unit::HasReachedMoveTarget() const
{
    const MoveAI* moveAI = mAI.mMoveAI;
    if (moveAI == nullptr)
        return true;
    const Vector2 target = moveAI->mTarget.GetLocation();
    if (target == Vector2())
        return true;
    const float reach = moveAI->mData.mDef.mSuccessDistance + kMoveTargetSlack;
    return Vector2Length(target - GetLocation()) < reach;
}

bool Unit::ShouldCollideWithUnits(bool checkAnimation) const
{
    if (!mUnitData->mDef.mCollideWithUnits)
        return false;
    const AnimationData* animation = MainAnimationData();
    if (checkAnimation && animation != nullptr &&
        (animation->mDef.mOwnerHasNoCollision || animation->mDef.mOwnerHasNoUnitCollision))
        return false;
    return std::none_of(mStatus.mEffects.begin(), mStatus.mEffects.end(), [](const Effect* effect) {
        return effect != nullptr && effect->mData.mDef.mNoUnitCollision;
    });
}

// --- Location and path queries ---

CollisionParameters Unit::MakeLocationQuery(Vector2 location, float height, bool checkUnits, bool checkObstacles,
                                            CollisionCheckType obstacleCheck, CollisionCheckType unitCheck,
                                            bool respectAnimation)
{
    const UnitData::Def& def = mUnitData->mDef;
    CollisionParameters parameters;
    // The polygon is a copy, moved from the unit's place to the tested one, so mGeometry itself
    // stays where the unit is.
    if (mGeometry.has_value())
    {
        parameters.mPolygon = *mGeometry;
        parameters.mPolygon.Move(mLocation, location, 0.0f);
    }
    parameters.mBounds = GetExtentsAt(location);
    // The point the point checks test.
    parameters.mPoint = location;
    parameters.mObstacleCheck = obstacleCheck;
    parameters.mUnitCheck = unitCheck;
    parameters.mCheckObstacles =
        checkObstacles && def.mCollideWithObstacles && !(respectAnimation && IsAnimationFlagSet());
    parameters.mRequireCollidesWithUnits = true;
    parameters.mRequireStopsUnits = true;
    parameters.mMinimumZ = height;
    parameters.mCheckUnits = checkUnits && ShouldCollideWithUnits(respectAnimation);
    parameters.mRequireCollidingUnits = true;
    parameters.mSource = this;
    parameters.Ignore(this);
    if (def.mIgnoreTargetCollision)
        parameters.Ignore(GetAimTarget());
    parameters.mFirstCollisionOnly = true;
    return parameters;
}

// Obstacles outrank units: one that stops units gives kLocationBlocked at once, whatever units
// were found. Obstacles that do not stop units are passed over.
int32_t Unit::ClassifyCollisions(CollisionParameters& parameters)
{
    const GridManager::CollisionResult result = GridManager::DetectCollisions(parameters);
    for (Thing* found : result.mObstacles)
    {
        const Obstacle* obstacle = found->cast<Obstacle>();
        if (obstacle != nullptr && obstacle->StopsUnits())
            return kLocationBlocked;
    }
    return result.mUnits.empty() ? kLocationClear : kLocationUnitsOnly;
}

int32_t Unit::TestLocation(Vector2 location, float height, bool ignoreFriends, bool checkUnits, bool checkObstacles,
                           CollisionCheckType obstacleCheck, CollisionCheckType unitCheck, bool respectAnimation)
{
    // Units are left out of the test from a height of 150 upwards: at 149 they can still get in
    // the way, at 150 they cannot.
    CollisionParameters parameters =
        MakeLocationQuery(location, height, checkUnits && height < kUnitLocationTestMaxHeight, checkObstacles,
                          obstacleCheck, unitCheck, respectAnimation);
    parameters.mIgnoreAllies = ignoreFriends;
    return ClassifyCollisions(parameters);
}

// Builds a query at the current location that TestPathLocation can then move from place to place.
// Obstacles are tested by polygon, units by their bounds.
CollisionParameters Unit::MakePathCollisionParameters()
{
    CollisionParameters parameters = MakeLocationQuery(mLocation, GetZLocation(), true, true,
                                                       CollisionCheckType::Polygon, CollisionCheckType::Bounding, true);
    parameters.mBounds = mBounds;
    parameters.mMovementQuery = true;
    return parameters;
}

int32_t Unit::TestPathLocation(CollisionParameters& parameters, Vector2 location, Thing* target)
{
    // The query's point is where its polygon stands.
    parameters.mPolygon.Move(parameters.mPoint, location, 0.0f);
    // Updated only after the polygon has moved, since that move starts from the old point. If the
    // two got out of step, later calls would test the polygon in the wrong place.
    parameters.mPoint = location;
    parameters.mBounds = GetExtentsAt(location);
    parameters.mSource = this;
    // The ignore lists are rebuilt on each call because target may differ between calls; otherwise
    // an earlier target would still be ignored and the lists would keep growing.
    parameters.mIgnoredUnits.clear();
    parameters.mIgnoredObstacles.clear();
    parameters.Ignore(this);
    if (mUnitData->mDef.mIgnoreTargetCollision && target != nullptr)
        parameters.Ignore(target);
    return ClassifyCollisions(parameters);
}

// --- Properties ---

void Unit::SetUnitProperty(const char* name, const Value& value, ValueChangeType change)
{
    // The unit's own data is tried first, and only there does change apply. A name that cannot be
    // set there goes to the live MoveAI, if there is one, and to the def's, both times as an
    // absolute value.
    if (ReflectionHelper::SetPropertyByName(mUnitData.get(), name, value, change, true))
        return;
    if (mAI.mMoveAI != nullptr)
        ReflectionHelper::SetPropertyByName(&mAI.mMoveAI->mData, name, value, ValueChangeType::Absolute, true);
    ReflectionHelper::SetPropertyByName(mUnitData->mDef.mMoveAI, name, value, ValueChangeType::Absolute, true);
}

Value Unit::GetUnitDataValue(const char* name) const
{
    return ReflectionHelper::GetValue(mUnitData->GetFieldByName(name));
}

PropertyInfo Unit::GetPropertyInfo(const char* name)
{
    // Must come before strcmp, which cannot take null. Null and unknown names both get an empty
    // PropertyInfo; the known ones are described by the address of a field in this unit, so that
    // address is good only while the unit lives.
    if (name == nullptr)
        return PropertyInfo{};
    if (std::strcmp(name, "AllowAnyFire") == 0)
        return PlainFieldInfo(TypeId::Bool, &mAllowAnyFire);
    if (std::strcmp(name, "SpawnedBy") == 0)
        return PlainFieldInfo(TypeId::Int32, &mSpawnedBy);
    if (std::strcmp(name, "UnappliedSpeed") == 0)
        return PlainFieldInfo(TypeId::Float, &mUnappliedSpeed);
    return PropertyInfo{};
}

}  // namespace vel
