/*
 * Plays the game for a player by writing pad buttons and stick positions into that player's input
 * handler, so the game reads them like input from a real pad. A step of HandleInput first passes a
 * row of early exits, then drops stale targets, gathers and weighs new ones, presses buttons for
 * the chosen one and steers the left stick towards it along the path follower's waypoints. Targets
 * are held in handles that can go empty between steps, and two entity lists remember what was
 * tried lately and what no path reached. Most decisions are gated by the world's frame count and a
 * random draw. PlayerAIRandom ignores targets and holds a random direction and button for short
 * spells.
 */
#include "Code/Players/PlayerAI.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Random.h"
#include "Code/Players/Player.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/LuaInterface.h"
#include "Code/Script/LuaTableExtentions.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/AI/UnitAI.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GameEvents.h"
#include "Code/World/GridManager.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <imgui.h>
#include <lua.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <regex>
#include <set>
#include <unordered_set>

namespace vel
{

namespace
{

// ChooseTarget weighs a candidate nearer than this 4, one from here up to kFarTargetDistance 1,
// and one beyond that 0.25.
constexpr float kNearTargetDistance = 1000.0f;
constexpr float kFarTargetDistance = 3000.0f;
// A trigger target counts as reached, and so stops being valid, once the unit is closer than this.
constexpr float kTriggerReachedDistance = 100.0f;
// With a manually aimed weapon the stick rests once the aim point is this close to the target.
constexpr float kManualAimSlack = 100.0f;
// Taken off the target's remaining time when no path leads to it, so that an unreachable target is
// given up sooner.
constexpr float kNoPathPenaltySeconds = 4.0f;
// A path is searched anew on each multiple of this frame count even if the goal stands still; the
// assist is considered on the same beat.
constexpr int32_t kRepathFrames = 600;
constexpr uint32_t kArrowColour = 0xFFE6E6FAu;

float BotDistance(Vector2 a, Vector2 b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

// For comparisons, which need no root; limits compared with it must be squared too, as 64 stands
// for 8 units.
float BotDistanceSquared(Vector2 a, Vector2 b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

Vector2 BotNormalised(Vector2 v)
{
    // A zero vector comes back as zero instead of being divided by its length, which leaves the
    // stick at rest.
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vector2(v.x / length, v.y / length) : Vector2();
}

// A world direction as a stick takes it: y up on the stick, down in the world.
Vector2 ToStick(Vector2 direction)
{
    return Vector2(direction.x, -direction.y);
}

bool BotIsGone(const Thing* thing)
{
    // The null test comes first, so callers may pass the result of an empty handle directly.
    return thing == nullptr || thing->mDead || thing->mDisposed;
}

const Control* FindControl(const char* name)
{
    // The control is looked up by name at each call; the callers here test the result for null
    // before they read it.
    return Controls::GetControl(HashGuid(name));
}

bool IsCursorUsed(const Thing* thing)
{
    // Needs a thing that is not null. One without interact data counts as used in the world, not
    // with the cursor.
    return thing->mInteract != nullptr && thing->mInteract->mData != nullptr && thing->mInteract->mData->mCursorOnly;
}

bool BotIsAutoActivating(const Thing* thing)
{
    return thing != nullptr && thing->mInteract != nullptr && thing->mInteract->mData != nullptr &&
           thing->mInteract->mData->mAutoActivate;
}

std::string ThingName(const Thing* thing)
{
    // Null gives an empty name, so comparisons with a fixed name simply fail.
    return thing != nullptr ? std::string(thing->mName.c_str()) : std::string();
}

bool Contains(const std::vector<Thing*>& list, const Thing* thing)
{
    return std::find(list.begin(), list.end(), thing) != list.end();
}

// The whole map name matches the rule's pattern; a pattern that is no valid expression matches
// nothing and is reported once.
bool MatchesWholeName(const std::string& pattern, const std::string& mapName)
{
    // Kept for the life of the program, so a bad rule is logged at its first use and not again at
    // each persona choice.
    static std::set<std::string> sReported;
    try
    {
        // The whole name has to match: "Hub" does not match "Hub_Main", while "Hub.*" does.
        return std::regex_match(mapName, std::regex(pattern, std::regex::ECMAScript));
    }
    catch (const std::regex_error&)
    {
        if (sReported.insert(pattern).second)
            VEL_LOG(kLogError, "AutoPlay persona map rule \"%s\" is no valid regular expression", pattern.c_str());
        return false;
    }
}

// The camera's bounds, grown by half the viewport on every side when `widen` is set and the bounds
// lie below and right of the origin; bounds that do not admit every location.
bool PassesSearchRect(Vector2 location, bool widen)
{
    const Camera& camera = Camera::Instance();
    Rectangle rect = camera.GetBoundsRect();
    if (widen && rect.x > 0 && rect.y > 0)
    {
        // With a viewport of 1920 by 1080 and bounds at (2000, 1500) of the same size, the halves
        // are 960 and 540, so the grown rectangle starts at (1040, 960), measures 3840 by 2160 and
        // admits x from 1040 up to but not including 4880.
        const int32_t halfWidth = camera.mViewportWidth / 2;
        const int32_t halfHeight = camera.mViewportHeight / 2;
        rect.x -= halfWidth;
        rect.y -= halfHeight;
        rect.width += 2 * halfWidth;
        rect.height += 2 * halfHeight;
    }
    // Tested after the widening, which can itself push an edge past the origin: bounds starting at
    // x 500 become -460 with a half width of 960, and then every location passes.
    if (rect.x <= 0 || rect.y <= 0)
        return true;
    // The 64-bit sums keep the right and bottom edges from overflowing; the left and top edges
    // belong to the rectangle, the right and bottom ones do not.
    const auto px = static_cast<int64_t>(location.x);
    const auto py = static_cast<int64_t>(location.y);
    return rect.x <= px && px < static_cast<int64_t>(rect.x) + rect.width && rect.y <= py &&
           py < static_cast<int64_t>(rect.y) + rect.height;
}

std::vector<Thing*> SortedById(const std::unordered_set<Thing*>& things)
{
    // Orders by id because pointer sets iterate in an order that can differ between runs, which
    // would make equal random draws pick different things.
    std::vector<Thing*> sorted(things.begin(), things.end());
    std::sort(sorted.begin(), sorted.end(), [](const Thing* a, const Thing* b) { return a->mId < b->mId; });
    return sorted;
}

// A draw in [0, the sum of the weights) picks the first index whose running sum reaches it.
size_t PickWeighted(const std::vector<float>& weights)
{
    // The list must not be empty, as the last line would wrap below zero; both callers return
    // before that. With weights 4, 1 and 0.25 the total is 5.25, and a draw of 4.5 passes the sum
    // 4 and picks index 1 at the sum 5.
    float total = 0.0f;
    for (float weight : weights)
        total += weight;
    const float draw = RandomFloatRange(0.0f, total);
    float sum = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i)
    {
        sum += weights[i];
        if (sum >= draw)
            return i;
    }
    // Fallback for a draw that no running sum reached.
    return weights.size() - 1;
}

}  // namespace

PlayerAI::PlayerAI(Player* player) : mPlayer(player)
{
}

int32_t PlayerAI::GetFrame() const
{
    // The beat for the frame-gated decisions. Without a world it is 0, which passes any test of
    // the form frame % n == 0.
    const World* world = World::Instance();
    return world != nullptr ? world->mFrameCount : 0;
}

bool PlayerAI::IsListed(const std::vector<Entity>& list, const Thing* thing) const
{
    // The lists store entities and not pointers, so an entry whose thing has been destroyed can
    // stay without being read through.
    return thing != nullptr && std::find(list.begin(), list.end(), thing->mEntity) != list.end();
}

void PlayerAI::PressControl(InputHandler& input, const Control* control)
{
    // Reports the button as down and sends no release; a control without a pad button, or a null
    // one, is skipped.
    if (control != nullptr && control->mHasGamepadButton)
        input.SetGamepadButtonState(control->mGamepadButton, true);
}

void PlayerAI::Press(InputHandler& input, const char* controlName, bool log)
{
    // Does nothing for an unknown control name, yet still prints the name when `log` is set.
    PressControl(input, FindControl(controlName));
    if (log)
        DebugPrintf(kPrintCategory, "%s", controlName);
}

void PlayerAI::SetMoveStick(InputHandler& input, Vector2 v)
{
    input.SetGamepadAxis(GamepadButtonId::LeftStickX, v.x);
    input.SetGamepadAxis(GamepadButtonId::LeftStickY, v.y);
}

void PlayerAI::SetAimStick(InputHandler& input, Vector2 v)
{
    input.SetGamepadAxis(GamepadButtonId::RightStickX, v.x);
    input.SetGamepadAxis(GamepadButtonId::RightStickY, v.y);
}

void PlayerAI::SetSticks(InputHandler& input, Vector2 left, Vector2 right)
{
    // Writes both sticks, so a caller that steers with one passes zero for the other to bring it
    // to rest.
    SetMoveStick(input, left);
    SetAimStick(input, right);
}

void PlayerAI::Reset()
{
    // Leaves the held targets and the no-path list alone. The flag makes a later HandleInput draw
    // a persona, and ChoosePersona drops the targets only when the persona changes.
    mRecentTargets.clear();
    mChoosePersona = true;
}

void PlayerAI::ResetTargets()
{
    // Forgets the world targets and the weapon and restarts both timers. The screen target and the
    // recent and no-path lists survive, since FindTarget still needs those lists for the choice
    // that follows.
    mWorldUseTarget.Clear();
    mTriggerTarget.Clear();
    mAttackTarget.Clear();
    mChosenWeapon = HashGuid();
    // A zero last goal lies more than 8 units from nearly any real one, so the next MoveTowardGoal
    // asks for a fresh path.
    mLastGoal = Vector2();
    mTargetTimeout = kTargetSeconds;
    mWeaponTimeout = kWeaponSeconds;
}

void PlayerAI::SwitchAutoPlayOff(bool enemiesOnlyOff)
{
    ConfigOptions::FastForward = false;
    // Left on when the enemies ran out, cleared when the player ends autoplay with the Use
    // control.
    if (enemiesOnlyOff)
        ConfigOptions::AutoPlayEnemiesOnly = false;
    ConfigOptions::DamageMultiplier = 1.0f;
    ConfigOptions::DamageTakenMultiplier = 1.0f;
    // Called last, when the options already hold their new values.
    ScriptManager::CallFunction("UpdateConfigOptionCache");
}

// --- Validity ---

bool PlayerAI::IsProtectedTarget(Thing* thing)
{
    if (thing == nullptr)
        return false;
    if (thing->mLife != nullptr && thing->mLife->mIsInvulnerable)
        return true;
    // An animation that keeps its owner unhurt protects it only while it lasts on (a loop or a
    // held last frame); a short one is waited out.
    const AnimationData* animation = thing->mAnimation != nullptr ? thing->mAnimation->pData : nullptr;
    if (animation != nullptr && animation->mDef.mOwnerInvulnerable &&
        (animation->mDef.mLoop || animation->mDef.mHoldLastFrame))
        return true;
    // Things of this name count as protected whatever their life says, so they are attacked only
    // in the window that IsAttackTargetValid opens.
    return ThingName(thing) == "Sheep";
}

bool PlayerAI::IsWorldUseTargetValid(Thing* thing) const
{
    // BotIsGone has to come first, as the other tests read through the pointer. Things used with
    // the cursor are refused here and required by IsScreenUseTargetValid, so no thing is valid for
    // both.
    return !BotIsGone(thing) && thing->mInteract != nullptr && thing->mInteract->IsUseable() && !IsCursorUsed(thing) &&
           thing->mInteract->IsReady();
}

bool PlayerAI::IsScreenUseTargetValid(Thing* thing) const
{
    if (BotIsGone(thing) || thing->mInteract == nullptr || !thing->mInteract->IsUseable() || !IsCursorUsed(thing))
        return false;
    // The test above passes only when the interact and its data exist, so both can be read here
    // without another check.
    if (!thing->mInteract->mData->mFreeFormSelectable)
        return false;
    const std::string& group = ConfigOptions::ExclusiveInteractGroup;
    // While an exclusive group is set, only its members can be chosen on the screen.
    return group.empty() || thing->IsInGroupNamed(group.c_str());
}

bool PlayerAI::IsTriggerTargetValid(const Unit& unit, Thing* thing) const
{
    // Coming within 100 units makes the target invalid; that is how ValidateTargets notices that
    // the bot has arrived.
    return !BotIsGone(thing) && BotDistance(thing->GetLocation(), unit.GetLocation()) >= kTriggerReachedDistance;
}

bool PlayerAI::IsAttackTargetValid(Thing* thing) const
{
    if (BotIsGone(thing))
        return false;
    if (!IsProtectedTarget(thing))
        return true;
    // With a period of 300 and 120 skipped frames, a protected thing is refused on frames 0 to 119
    // of each period and accepted on 120 to 299. With 1800 and 1500 only the last 300 frames
    // accept it. A period of 0 refuses it throughout and also avoids a division by zero.
    return mProtectedPeriod > 0 && GetFrame() % mProtectedPeriod >= mProtectedSkipFrames;
}

void PlayerAI::ValidateTargets(Unit& unit)
{
    // Cursor screens and the world use separate targets, so entering one mode drops those of the
    // other.
    if (ConfigOptions::GamepadCursorControl)
    {
        mWorldUseTarget.Clear();
        mAttackTarget.Clear();
        mTriggerTarget.Clear();
    }
    else
        mScreenUseTarget.Clear();
    // Time is up for the current choice. The timer is not restarted here; ResetTargets does that
    // when FindTarget looks for something new.
    if (mTargetTimeout < 0.0f)
    {
        mWorldUseTarget.Clear();
        mAttackTarget.Clear();
        mTriggerTarget.Clear();
        mScreenUseTarget.Clear();
    }
    // A handle whose entity died answers null, so a disposed target is dropped before any read.
    if (Thing* attack = mAttackTarget.Get(); attack == nullptr || !IsAttackTargetValid(attack))
        mAttackTarget.Clear();
    if (Thing* use = mWorldUseTarget.Get(); use == nullptr || !IsWorldUseTargetValid(use))
        mWorldUseTarget.Clear();
    if (Thing* screen = mScreenUseTarget.Get(); screen == nullptr || !IsScreenUseTargetValid(screen))
        mScreenUseTarget.Clear();
    // Tests the stored entity and not Get(), which is null both for an empty handle and for one
    // whose thing died. This way only a target that was really held is reported as completed.
    if (mTriggerTarget.mEntity != Entity::Null())
    {
        Thing* trigger = mTriggerTarget.Get();
        if (trigger == nullptr || !IsTriggerTargetValid(unit, trigger))
        {
            mTriggerTarget.Clear();
            DebugPrintf(kPrintCategory, "TriggerTarget Completed");
        }
    }
}

// --- Gathering and choosing ---

void PlayerAI::GatherUseTargets(std::vector<Thing*>& out, const char* name, bool onScreenOnly) const
{
    // Collected apart from `out`, so that the sort leaves what the caller gathered earlier in its
    // place.
    std::vector<Thing*> found;
    for (Thing* thing : UseableManager::GetAllUseables())
    {
        // Validity is tested first, because the lines below read the interact without a check of
        // their own.
        if (!IsWorldUseTargetValid(thing) || IsListed(mNoPathTargets, thing))
            continue;
        // A null name admits every useable.
        if (name != nullptr && ThingName(thing) != name)
            continue;
        if (onScreenOnly && !thing->IsOnScreen())
            continue;
        // Measured where the unit would stand to use the thing, which need not be the thing's own
        // location.
        if (!PassesSearchRect(thing->mInteract->GetUseLocation(false), true))
            continue;
        found.push_back(thing);
    }
    // The registry is a hash set: its order changes from run to run, the bot's draws must not.
    std::sort(found.begin(), found.end(), [](const Thing* a, const Thing* b) { return a->mId < b->mId; });
    out.insert(out.end(), found.begin(), found.end());
}

void PlayerAI::GatherEnemies(Unit& unit, std::vector<Thing*>& reachable, std::vector<Thing*>& unreachable,
                             bool onScreenOnly) const
{
    for (Unit* other : UNITS)
    {
        if (other == nullptr || other == &unit || other->mDisposed || other->mDead || unit.IsSameAllegiance(other))
            continue;
        // The bot only hunts the units that must move along their facing.
        if (other->mUnitData == nullptr || !other->mUnitData->mDef.mCanOnlyMoveForward)
            continue;
        // Enemies that no path reached go to a list of their own instead of being dropped, so
        // FindTarget can tell "none left" from "some left but out of reach".
        if (!IsAttackTargetValid(other) || (onScreenOnly && !other->IsOnScreen()))
            continue;
        (IsListed(mNoPathTargets, other) ? unreachable : reachable).push_back(other);
    }
    // Obstacles the scripts count blows on (something that breaks after a few hits) are fought too,
    // looked for farther away while nothing else is there.
    ObstacleManager* obstacles = ObstacleManager::Instance();
    if (obstacles == nullptr)
        return;
    // FindTarget passes its candidate list as `reachable`, which may already hold "RespawnEgg"
    // useables; one of those is enough to narrow the square to 400.
    const Rectangle area = SquareAround(unit.GetLocation(), reachable.empty() ? 1500.0f : 400.0f);
    std::vector<Thing*> struck;
    for (uint32_t handle : GridManager::GetObstacles(area, true, false, false))
    {
        Obstacle* obstacle = obstacles->GetObstacle(handle);
        if (BotIsGone(obstacle) || obstacle->mLife == nullptr || obstacle->mLife->GetData() == nullptr ||
            !obstacle->mLife->GetData()->mTriggerOnHit)
            continue;
        // An obstacle whose table lacks the count reads 0 and is passed over.
        if (obstacle->mScriptTable.IsValid() && obstacle->mScriptTable.GetInt("HealthTicks", 0) >= 1)
            struck.push_back(obstacle);
    }
    // The grid answers in no particular order; the bot's draws must not depend on it.
    std::sort(struck.begin(), struck.end(), [](const Thing* a, const Thing* b) { return a->mId < b->mId; });
    reachable.insert(reachable.end(), struck.begin(), struck.end());
}

// Looks through the running script waits that involve the unit and adds the things on their other
// side as places to walk to. It returns whether the held trigger target is still among them, and
// lets go of it when it is not.
bool PlayerAI::GatherTriggerTargets(Unit& unit, std::vector<Thing*>& out)
{
    static const HashGuid kNotifyKey = HashGuid::Intern("Notify");
    static const char* const kSkippedNotifies[] = {"GhostWall", "BrambleTrap", "GoldenLeaves", "MiasmaGeyser"};
    // Near distance waits need a place the thing itself could stand on.
    constexpr float kFreePlaceDistance = 160.0f;
    World* world = World::Instance();
    Thing* current = mTriggerTarget.Get();
    bool currentListed = false;
    if (world != nullptr)
    {
        // The search rectangle grows only while the camera has clamp softness; otherwise the plain
        // camera bounds decide.
        const bool widen = Camera::Instance().mClampSoftness > 0.0f;
        for (const std::unique_ptr<GameEvent>& gameEvent : world->mGameEvents)
        {
            auto* update = gameEvent != nullptr ? gameEvent->cast<ScriptUpdateGameEvent>() : nullptr;
            if (update == nullptr || update->mFinished || update->mName.find("Outside") != std::string::npos)
                continue;
            CachedScriptActionArgs& args = update->mArgs;
            const std::string notify = args.GetString(kNotifyKey, "");
            // Matches parts of the name, so a notify that merely contains one of these words is
            // skipped too.
            if (std::any_of(std::begin(kSkippedNotifies), std::end(kSkippedNotifies),
                            [&notify](const char* skipped) { return notify.find(skipped) != std::string::npos; }))
                continue;
            const float distance = args.GetDistance();
            std::unordered_set<Thing*> sources;
            std::unordered_set<Thing*> destinations;
            args.GetThingIds(sources);
            args.GetDestinationThingIds(destinations);
            const std::unordered_set<Thing*>* others = nullptr;
            // The unit can stand on either side of the wait. If it is a source the bot heads for
            // the destinations, else for the sources; a wait that does not name the unit is no
            // business of the bot.
            if (sources.count(&unit) != 0)
                others = &destinations;
            else if (destinations.count(&unit) != 0)
                others = &sources;
            if (others == nullptr)
                continue;
            // The sets answer in hash order; the bot's draws must not depend on it.
            for (Thing* candidate : SortedById(*others))
            {
                if (candidate == nullptr || candidate == &unit || !IsTriggerTargetValid(unit, candidate) ||
                    IsListed(mNoPathTargets, candidate))
                    continue;
                // Waits with a distance of 160 or more skip this test, as the unit need not come
                // so close to the thing.
                if (distance < kFreePlaceDistance &&
                    !candidate->MoveTo(candidate->GetLocation(), CollisionCheckType::PolygonContainsPoint,
                                       CollisionCheckType::PolygonContainsPoint, false, true, false))
                    continue;
                if (!PassesSearchRect(candidate->GetLocation(), widen))
                    continue;
                out.push_back(candidate);
                currentListed = currentListed || candidate == current;
            }
        }
    }
    // No running wait asks for the held target any more, perhaps because its event finished, so
    // the bot stops walking there.
    if (mTriggerTarget.mEntity != Entity::Null() && !currentListed)
        mTriggerTarget.Clear();
    return currentListed;
}

// Draws one candidate at random, favouring those near the active unit. With one at 500 units and
// one at 3500 the weights are 4 and 0.25, so the near one is picked about 94 times in 100. Null
// comes back only for an empty list.
Thing* PlayerAI::ChooseTarget(const std::vector<Thing*>& candidates)
{
    if (candidates.empty())
        return nullptr;
    const Thing* unit = mPlayer != nullptr ? mPlayer->mActiveUnit : nullptr;
    std::vector<float> weights;
    for (const Thing* candidate : candidates)
    {
        float weight = 1.0f;
        // Distance in the world means nothing for things used with the cursor, so they keep the
        // weight 1.
        if (!IsCursorUsed(candidate) && unit != nullptr)
        {
            const float d = BotDistance(candidate->GetLocation(), unit->GetLocation());
            weight = d < kNearTargetDistance ? 4.0f : 1.0f;
            if (d > kFarTargetDistance)
                weight *= 0.25f;
        }
        weights.push_back(weight);
    }
    return candidates[PickWeighted(weights)];
}

// Draws one of the weapons that are ready, weighted by the pad button that fires it; null when all
// of them are cooling down or reloading.
Weapon* PlayerAI::ChooseWeapon(const std::vector<Weapon*>& weapons)
{
    const Control* attack2 = FindControl("Attack2");
    const Control* attack3 = FindControl("Attack3");
    const Control* rush = FindControl("Rush");
    const Control* shout = FindControl("Shout");
    // Buttons are compared instead of controls, so a weapon bound to another control on the same
    // button gets the same weight.
    auto buttonOf = [](const Control* control) {
        return control != nullptr ? control->mGamepadButton : kPadButtonNone;
    };
    std::vector<Weapon*> ready;
    std::vector<float> weights;
    for (Weapon* weapon : weapons)
    {
        if (weapon == nullptr || weapon->IsCoolingDown() || weapon->IsReloading())
            continue;
        const PadButtonCode button = weapon->mControl != nullptr ? weapon->mControl->mGamepadButton : kPadButtonNone;
        float weight = 1.0f;
        // Without the test for no button, a weapon that has none would match a control that is
        // missing, since buttonOf answers kPadButtonNone for it.
        if (button != kPadButtonNone && button == buttonOf(attack2))
            weight = 2.0f;
        else if (button != kPadButtonNone && button == buttonOf(attack3))
            weight = 1.0f;
        else if (button != kPadButtonNone && (button == buttonOf(rush) || button == buttonOf(shout)))
            weight = 0.3f;
        // Stands on top of the button's weight: a swapped-in weapon on the Attack2 button gets 2
        // times 3, that is 6.
        if (weapon->mSwappedFromWeapon != nullptr && weapon->mSwappedFromWeapon != weapon)
            weight *= 3.0f;
        ready.push_back(weapon);
        weights.push_back(weight);
    }
    if (ready.empty())
        return nullptr;
    return ready[PickWeighted(weights)];
}

// Decides for a single frame whether the weapon's button is down. Holding a charge means answering
// true frame after frame, and letting go means answering false once.
bool PlayerAI::ShouldPressWeapon(Weapon* weapon, Thing* target) const
{
    if (weapon == nullptr || weapon->IsAwaitingRelease())
        return false;
    const WeaponData& data = weapon->GetWeaponData();
    const int32_t frame = GetFrame();
    // Even frames never press such a weapon and odd ones do so half the time, about one frame in
    // four. The gaps let the button come up between shots; a charge under way is exempt, as a gap
    // would end it.
    if (!data.mDef.mFullyAutomatic && !weapon->mCharging && (frame % 2 == 0 || !RandomChance(0.5)))
        return false;
    if (target != nullptr)
        if (const Unit* owner = weapon->Owner())
        {
            // A range of 1 or less sets no limit. Callers without a target, such as the dash in
            // MoveTowardGoal, skip the distance test altogether.
            const float reach = weapon->GetRange(false, false, true);
            if (reach > 1.0f && BotDistance(owner->GetLocation(), target->GetLocation()) > reach)
                return false;
        }
    if (!(weapon->GetChargeTime() > 0.0f))
        return true;
    // Below the minimum charge the button stays down without any draw, so the bot does not let go
    // too early.
    if (weapon->GetChargeFraction() < data.mDef.mMinChargeToFire)
        return true;
    // Past the minimum the charge ends by chance: here on 1 frame in 300 on average, and once the
    // remaining time has fallen to -1 or less, on about 1 in 67.
    if (weapon->mChargeTimeRemaining > -1.0f)
        return !(frame % 3 == 0 && RandomChance(0.01));
    return !(frame % 2 == 0 && RandomChance(0.03));
}

// --- Acting on a target ---

Thing* PlayerAI::ApproachUseTarget(Unit&, Thing* target, InputHandler& input)
{
    // What the game itself offers the player to use now, chosen by Player::UpdateUseTarget. Until
    // it is the bot's own target, the unit is not yet in reach.
    Thing* useTarget = mPlayer->mUseTarget.Get();
    const int32_t frame = GetFrame();
    if (target == useTarget)
    {
        if (frame % 3 != 0)
            return target;
        // Of the frames that get here, half use the thing, a twentieth press Gift and the rest
        // wait for another try.
        if (RandomChance(0.5))
        {
            // An auto-activating thing is used without a press, so it only remains to forget it
            // below.
            if (!BotIsAutoActivating(useTarget))
                Press(input, "Use", true);
            if (ThingName(target) == "ShipsRopeSwing")
            {
                // The swing may bring the unit to enemies that had no path before, so they get
                // another chance. The flag makes HandleInput let one Use press pass instead of
                // taking it as the player's wish to end autoplay.
                mNoPathTargets.clear();
                mRopeSwingUsed = true;
            }
        }
        else if (RandomChance(0.1))
            Press(input, "Gift", true);
        else
            return target;
        // Forgetting the target makes FindTarget choose another in the next step; the used one
        // stays in mRecentTargets and is not picked again at once.
        ResetTargets();
        return nullptr;
    }
    // Now and then the bot uses whatever is in reach, though it is on its way to something else.
    if (frame % 567 == 0 && useTarget != nullptr && !BotIsAutoActivating(useTarget))
        Press(input, "Use", true);
    return target;
}

// Keeps or redraws the weapon, then presses its button when ShouldPressWeapon agrees. The target
// is returned either way, so the unit goes on closing in while it fights.
Thing* PlayerAI::ApproachAttackTarget(Unit& unit, Thing* target, InputHandler& input)
{
    if (target == nullptr)
        return nullptr;
    const std::vector<Weapon*>& equipped = unit.mWeapons.mControlledWeapons;
    Weapon* weapon = unit.mWeapons.GetWeapon(mChosenWeapon);
    // A weapon is kept for a spell so that charges and combos can play out. It is given up when
    // its time runs out, when it cools down or reloads, or when it is no longer equipped.
    const bool keep = weapon != nullptr && mWeaponTimeout >= 0.0f && !weapon->IsCoolingDown() &&
                      !weapon->IsReloading() && std::find(equipped.begin(), equipped.end(), weapon) != equipped.end();
    if (!keep)
    {
        weapon = ChooseWeapon(equipped);
        if (weapon != nullptr)
        {
            mChosenWeapon = weapon->GetName();
            mWeaponTimeout = RandomFloatRange(0.5f, 5.0f);
        }
        else
            mChosenWeapon = HashGuid();
    }
    // Answers false for a null weapon, so the lines below may read it.
    if (!ShouldPressWeapon(weapon, target))
        return target;
    if (weapon->mControl == nullptr)
        Press(input, "Shout", true);
    else
    {
        PressControl(input, weapon->mControl);
        DebugPrintf(kPrintCategory, "%s (%s)", weapon->mControl->mName.c_str(), weapon->GetName().c_str());
    }
    return target;
}

bool PlayerAI::CanFireAssist() const
{
    const LuaInterface& lua = ScriptManager::LuaInterface;
    if (lua.GetState() == nullptr)
        return false;
    LuaFunction function;
    // Scripts that do not define the function never get the assist pressed.
    if (!lua.GetGlobals().TryGetFunction("CanFireAssist", function))
        return false;
    lua.Push(function);
    // After an error the message lies where the result would: only the boolean true counts.
    lua.PCall(0, 1);
    lua_State* state = lua.GetState();
    const bool result = lua_isboolean(state, -1) && lua_toboolean(state, -1) != 0;
    // The call leaves one value on the Lua stack, a result or an error message, and it has to come
    // off in both cases.
    lua.Pop(1);
    return result;
}

// The mouse player's cursor where `thing` is measured: the screen point for a thing placed on the
// screen, else the world point under it; (0, 0) without a cursor.
Vector2 PlayerAI::CursorProbe(const Thing* thing)
{
    const PlayerCursor* cursor = CursorManager::GetMouseCursor();
    if (cursor == nullptr)
        return Vector2();
    return thing != nullptr && thing->mUseScreenLocation ? cursor->mPosition : cursor->GetWorldPosition();
}

// Returns the point the cursor should move to, or (0, 0) to let it rest. A target is kept until it
// is selected or becomes invalid.
Vector2 PlayerAI::HandleCursorMenu(InputHandler& input)
{
    if (mScreenUseTarget.Get() == nullptr)
    {
        std::vector<Thing*> selectable;
        for (Thing* thing : UseableManager::GetAllUseables())
            if (IsScreenUseTargetValid(thing))
                selectable.push_back(thing);
        std::sort(selectable.begin(), selectable.end(), [](const Thing* a, const Thing* b) { return a->mId < b->mId; });
        if (!selectable.empty())
        {
            Thing* chosen = ChooseTarget(selectable);
            if (chosen == nullptr)
                chosen = selectable[RandomIndex(static_cast<uint32_t>(selectable.size()))];
            mScreenUseTarget = ThingHandle(chosen);
        }
    }
    const int32_t frame = GetFrame();
    Thing* target = mScreenUseTarget.Get();
    // On 22 of 23 frames the bot works on its target; the remaining one goes to the menu presses
    // at the end.
    if (frame % 23 != 0)
    {
        if (target == nullptr)
            return Vector2();
        const Vector2 cursor = CursorProbe(target);
        const InteractData* data = target->mInteract != nullptr ? target->mInteract->mData : nullptr;
        Vector2 goal;
        bool onIt = false;
        // Things with an extents polygon are hit-tested against it and aimed at by their location;
        // the others use their rectangle and their use location.
        if (data != nullptr && data->mUseExtents && target->mGeometry.has_value())
        {
            goal = target->GetLocation();
            onIt = Polygon::ContainsPoint(target->mGeometry->mPoints, cursor);
        }
        else
        {
            goal = target->mInteract != nullptr ? target->mInteract->GetUseLocation(false) : target->GetLocation();
            const Rectangle rect = target->GetExtentsAt(target->GetLocation());
            const auto px = static_cast<int64_t>(cursor.x);
            const auto py = static_cast<int64_t>(cursor.y);
            onIt = rect.x <= px && px < static_cast<int64_t>(rect.x) + rect.width && rect.y <= py &&
                   py < static_cast<int64_t>(rect.y) + rect.height;
        }
        if (!onIt)
            return goal;
        // Once the cursor is on the thing, Select comes on average every 35 frames; "ButtonTalent"
        // does not wait. Clearing the target lets the next step choose another.
        if ((frame % 7 == 0 && RandomChance(0.2)) || ThingName(target) == "ButtonTalent")
        {
            Press(input, "Select", false);
            mScreenUseTarget.Clear();
        }
        return Vector2();
    }
    struct MenuPress
    {
        const char* control;
        double chance;
    };
    // Tried in order until one succeeds, so at most one is pressed and later entries are a little
    // less likely than their number: MenuRight gets 0.97 times 0.1.
    static constexpr MenuPress kMenuPresses[] = {{"Cancel", 0.03}, {"MenuRight", 0.1}, {"MenuLeft", 0.1},
                                                 {"MenuUp", 0.1},  {"MenuDown", 0.1},  {"ItemPin", 0.05}};
    for (const MenuPress& press : kMenuPresses)
    {
        if (RandomChance(press.chance))
        {
            Press(input, press.control, true);
            break;
        }
    }
    return Vector2();
}

void PlayerAI::HandleBlockedInput(InputHandler& input)
{
    // Scripts that wait for a control's press are answered now and then.
    World* world = World::Instance();
    // Outside every third frame nothing is pressed, which leaves gaps between the presses.
    if (world == nullptr || GetFrame() % 3 != 0)
        return;
    for (const std::unique_ptr<GameEvent>& gameEvent : world->mGameEvents)
    {
        auto* update = gameEvent != nullptr ? gameEvent->cast<ScriptUpdateGameEvent>() : nullptr;
        if (update == nullptr)
            continue;
        for (const std::string& name : update->mArgs.GetNamesOrDefault())
        {
            // A script can wait for names that belong to no control; those find nothing and are
            // skipped.
            const Control* control = Controls::GetControl(HashGuid::Intern(name.c_str()));
            if (control != nullptr && RandomChance(0.2))
            {
                PressControl(input, control);
                DebugPrintf(kPrintCategory, "%s", control->mName.c_str());
            }
        }
    }
}

// Returns the target for this step. It gathers everything worth going to, keeps the held target
// while that is still among the candidates, and otherwise chooses a new one and stores it in the
// handle of its role, by which HandleInput decides how to act on it.
Thing* PlayerAI::FindTarget(Unit& unit, float dt)
{
    const std::string mapName = World::GetCurrentMapName();
    const bool inHub = mapName.find("Hub_Main") != std::string::npos;
    const bool inCombatHub = mapName.find("H_Combat") != std::string::npos;
    const bool enemiesOnly = ConfigOptions::AutoPlayEnemiesOnly;
    std::vector<Thing*> candidates;
    std::vector<Thing*> unreachable;
    if (!inHub)
    {
        bool onScreenUseables = false;
        // In such a map a useable thing on the screen limits the hunt to enemies that are on the
        // screen as well.
        if (enemiesOnly && inCombatHub)
        {
            std::vector<Thing*> onScreen;
            GatherUseTargets(onScreen, nullptr, true);
            onScreenUseables = !onScreen.empty();
        }
        GatherUseTargets(candidates, "RespawnEgg", false);
        GatherEnemies(unit, candidates, unreachable, onScreenUseables);
    }
    if (enemiesOnly)
    {
        // These two values drive IsAttackTargetValid for protected things, which get attacked in
        // 180 of 300 frames here and in 300 of 1800 in the other mode. The gathering above still
        // ran with the values of the step before.
        mProtectedPeriod = 300;
        mProtectedSkipFrames = 120;
        // The countdown to switching off runs only while there is neither a reachable nor an
        // unreachable enemy; either kind restarts it in full, so a short pause between waves does
        // not end autoplay.
        if (!candidates.empty())
            mEnemiesClearedTimeout = kEnemiesClearedSeconds;
        else if (unreachable.empty())
        {
            mEnemiesClearedTimeout -= dt;
            if (mEnemiesClearedTimeout < 0.0f)
            {
                DebugPrintf(kDebugPrintCategoryDefault, "Enemies Cleared, AutoPlay Off");
                SwitchAutoPlayOff(false);
                mRopeSwingUsed = false;
            }
        }
        else
        {
            // Only enemies out of reach are left, so the rope swing becomes a target as a way to
            // get to them.
            GatherUseTargets(candidates, "ShipsRopeSwing", false);
            mEnemiesClearedTimeout = kEnemiesClearedSeconds;
        }
    }
    else
    {
        mProtectedPeriod = 1800;
        mProtectedSkipFrames = 1500;
        GatherUseTargets(candidates, nullptr, false);
        GatherTriggerTargets(unit, candidates);
    }

    // The held target is looked for before recent targets are filtered out; it is in that list
    // itself from the moment it was chosen and would otherwise be lost after one step.
    if (Thing* attack = mAttackTarget.Get(); attack != nullptr && Contains(candidates, attack))
    {
        mPlayer->mActiveUnit->cast<PlayerUnit>()->mInput.mPathFollower->mData.mDef.mSuccessDistance = 192.0f;
        return attack;
    }
    if (Thing* use = mWorldUseTarget.Get(); use != nullptr && Contains(candidates, use))
    {
        // HandleInput puts a distance based on the thing's use distance in its place later in the
        // step, as long as the target is still held.
        mPlayer->mActiveUnit->cast<PlayerUnit>()->mInput.mPathFollower->mData.mDef.mSuccessDistance = 96.0f;
        return use;
    }
    if (Thing* trigger = mTriggerTarget.Get(); trigger != nullptr && Contains(candidates, trigger))
    {
        mPlayer->mActiveUnit->cast<PlayerUnit>()->mInput.mPathFollower->mData.mDef.mSuccessDistance = 96.0f;
        return trigger;
    }

    ResetTargets();
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [this](const Thing* thing) { return IsListed(mRecentTargets, thing); }),
                     candidates.end());
    // Everything in reach has been tried. Both lists are emptied, so the next step may choose the
    // same things again; this step goes without a target.
    if (candidates.empty())
    {
        mRecentTargets.clear();
        mNoPathTargets.clear();
        DebugPrintf(kPrintCategory, "No valid targets, resetting restrictions");
        return nullptr;
    }
    Thing* target = ChooseTarget(candidates);
    // When only enemies matter the nearest one replaces the weighted draw; of two equally near,
    // the first in the list wins.
    if (enemiesOnly)
    {
        float best = FLT_MAX;
        for (Thing* candidate : candidates)
        {
            const float d = BotDistanceSquared(candidate->GetLocation(), unit.GetLocation());
            if (d < best)
            {
                best = d;
                target = candidate;
            }
        }
    }
    if (target == nullptr)
        target = candidates[RandomIndex(static_cast<uint32_t>(candidates.size()))];
    DebugPrintf(kPrintCategory, "New Target: %s", target->GetDebugName());
    const auto* targetUnit = target->cast<Unit>();
    // The order matters: a thing that can be used is used even if it could also be hit. What
    // remains is walked up to when it cannot be fought, and attacked otherwise.
    if (IsWorldUseTargetValid(target))
        mWorldUseTarget = ThingHandle(target);
    // A thing without life (an archway a script waits at) takes no blows: the bot walks up to it.
    else if (!IsAttackTargetValid(target) || target->mLife == nullptr ||
             (targetUnit != nullptr && unit.IsSameAllegiance(targetUnit)))
        mTriggerTarget = ThingHandle(target);
    else
        mAttackTarget = ThingHandle(target);
    // From here on the thing is passed over in new choices until the list is emptied.
    mRecentTargets.push_back(target->mEntity);
    return target;
}

// Advances the path follower towards mGoal and turns its next waypoint into a stick direction.
// `leftStick` is left as it was when there is no waypoint or the unit already stands on it.
void PlayerAI::MoveTowardGoal(float dt, Unit& unit, Thing* target, InputHandler& input, Vector2& leftStick)
{
    auto* playerUnit = unit.cast<PlayerUnit>();
    if (playerUnit == nullptr || playerUnit->mInput.mPathFollower == nullptr)
        return;
    PlayerPathFollower& follower = *playerUnit->mInput.mPathFollower;
    const int32_t frame = GetFrame();
    // Compares squared distances, so a goal that moved 8 units or more needs a new path: a shift
    // of (6, 6) gives 72 and repaths, (5, 5) gives 50 and does not.
    bool forceRepath = BotDistanceSquared(mGoal, mLastGoal) >= 64.0f;
    // Taken before the periodic repath below, so it still tells that the goal stayed put when that
    // one forces a search.
    const bool near = !forceRepath;
    if (near && frame % kRepathFrames == 0)
        forceRepath = true;
    if (frame % 29 == 0 && RandomChance(0.1))
        Press(input, "Rush", true);
    const std::vector<Weapon*>& equipped = unit.mWeapons.mControlledWeapons;
    auto isEquipped = [&equipped](const Weapon* weapon) {
        return weapon != nullptr && std::find(equipped.begin(), equipped.end(), weapon) != equipped.end();
    };
    Weapon* dash = unit.mWeapons.GetWeapon(HashGuid("WeaponBlink"));
    Weapon* sprint = unit.mWeapons.GetWeapon(HashGuid("WeaponSprint"));
    // A ready dash takes precedence and holds back the sprint. If it deals damage and there is an
    // enemy to attack, the follower's alternate distance becomes the range of the dash.
    if (dash != nullptr && isEquipped(dash) && dash->CanFire())
    {
        if (mAttackTarget.Get() != nullptr && dash->DealsDamage() && dash->GetProjectileData() != nullptr)
            follower.mData.mDef.mAlternateNodeDistance = dash->GetProjectileData()->mDef.mRange;
    }
    else if (isEquipped(sprint) && RandomChance(0.99))
        Press(input, "Rush", true);
    bool newPath = false;
    bool alternate = false;
    mWaypoint = playerUnit->mInput.StepAutoMove(dt, mGoal, target, forceRepath, near, newPath, alternate);
    // Stored after the step, so the next call measures how far the goal moved since this one.
    mLastGoal = mGoal;
    if (newPath && (follower.mLastResult == 3 || follower.mLastResult == 4) && target != nullptr)
    {
        // Things without an interact lose 4 seconds of their time at each failed search; useable
        // ones keep theirs.
        if (target->mInteract == nullptr)
            mTargetTimeout -= kNoPathPenaltySeconds;
        DebugPrintf(kPrintCategory, "No Path: %s", target->GetDebugName());
        // The path search cannot reach it: the gatherers skip it until the restrictions reset.
        if (!IsListed(mNoPathTargets, target))
            mNoPathTargets.push_back(target->mEntity);
    }
    // (0, 0) stands for no waypoint here.
    if (mWaypoint != Vector2() && mWaypoint != unit.GetLocation())
        leftStick = ToStick(BotNormalised(mWaypoint - unit.GetLocation()));
    // The follower reports that the alternate move applies. The null target skips the range test,
    // as the dash covers ground instead of hitting something.
    if (alternate && dash != nullptr && ShouldPressWeapon(dash, nullptr) && dash->mControl != nullptr)
    {
        PressControl(input, dash->mControl);
        DebugPrintf(kPrintCategory, "%s (%s)", dash->mControl->mName.c_str(), dash->GetName().c_str());
    }
}

// --- The step ---

void PlayerAI::HandleInput(float dt, InputHandler& input)
{
    // After a script crash or while the world is paused nothing is injected at all, not even
    // resting sticks.
    if (ScriptManager::HasCrashed.load())
        return;
    World* world = World::Instance();
    if (world == nullptr || world->IsPaused())
        return;
    // Waits until the world has counted a frame, so that a map that has just been loaded is not
    // judged before it runs.
    if (mChoosePersona && world->mFrameCount >= 1)
        ChoosePersona(World::GetCurrentMapName());
    auto* unit = mPlayer != nullptr ? cast<Unit>(mPlayer->mActiveUnit) : nullptr;
    if (unit == nullptr || unit->mDisposed)
        return;
    // Death asks for a new persona, which is drawn in the next step. A dead unit also passes the
    // movement test below, so the bot can still answer screens.
    if (unit->mDead)
        mChoosePersona = true;
    // An animation that holds the unit keeps the bot's hands off.
    if (!unit->mDead && !unit->CanMove() && !unit->CanRotate())
        return;
    // A vacuum that pulls the unit along has it.
    if (unit->mPhysics != nullptr && unit->mPhysics->mBeingVacuumed)
        return;
    // Success comes about once in 200 steps; when the draw fails, the step goes on as usual.
    if (unit->mScriptTable.IsValid() && unit->mScriptTable.GetBool("FishingStarted", false) && RandomChance(0.005))
    {
        Press(input, "Use", true);
        return;
    }
    // These two blocks wait for particular buttons, so they are answered before the general
    // handling of blocked input below. Each button is drawn on its own, and both may go down
    // together.
    if (mPlayer->mInputBlocks.count("ActivateCosmeticPresentation") != 0 ||
        mPlayer->mInputBlocks.count("UseExorcismPoint") != 0)
    {
        if (RandomChance(0.5))
            Press(input, "ExorcismLeft", false);
        if (RandomChance(0.5))
            Press(input, "ExorcismRight", false);
        return;
    }
    // Use pressed while only enemies are hunted hands control back to the player. The one
    // exception is the press that follows the bot's own rope swing, which uses up the flag
    // instead.
    if (ConfigOptions::AutoPlayEnemiesOnly && input.IsControlPressed(FindControl("Use")))
    {
        if (mRopeSwingUsed)
            mRopeSwingUsed = false;
        else
        {
            SwitchAutoPlayOff(true);
            return;
        }
    }
    // The cheap tests come first, so the scripts are asked at most once in 600 frames; a press
    // follows on average after 3000 frames or more.
    if (world->mFrameCount % kRepathFrames == 0 && RandomChance(0.2) && CanFireAssist())
    {
        Press(input, "Assist", true);
        return;
    }
    // Counted down before the validation, so a target whose time has just run out is dropped in
    // this same step.
    mTargetTimeout -= dt;
    mWeaponTimeout -= dt;
    ValidateTargets(*unit);
    Vector2 leftStick;
    // Cleared each step, since a zero goal means there is nowhere to go and an old one would keep
    // the unit walking.
    mGoal = Vector2();
    mCursorGoal = Vector2();
    Thing* target = nullptr;
    const int32_t frame = world->mFrameCount;
    // With the player's input blocked no target is sought. Sometimes a random push, Confirm or
    // Cancel is sent to get past whatever blocks it; otherwise the sticks are brought to rest at
    // the end.
    if (!mPlayer->IsInputAllowed())
    {
        HandleBlockedInput(input);
        if (frame % 23 == 0 && RandomChance(0.3))
        {
            SetSticks(input, RandomUnitVector(), Vector2());
            return;
        }
        if (frame % 27 == 0 && RandomChance(0.1))
        {
            Press(input, "Confirm", false);
            return;
        }
        if (frame % 29 == 0 && RandomChance(0.1))
        {
            Press(input, "Cancel", false);
            return;
        }
    }
    else if (ConfigOptions::GamepadCursorControl)
        mCursorGoal = HandleCursorMenu(input);
    else
    {
        target = FindTarget(*unit, dt);
        // The handle that holds the target tells its role. A trigger target matches neither and is
        // simply walked to.
        if (target != nullptr && target == mAttackTarget.Get())
            target = ApproachAttackTarget(*unit, target, input);
        else if (target != nullptr && target == mWorldUseTarget.Get())
            target = ApproachUseTarget(*unit, target, input);
    }
    auto* playerUnit = unit->cast<PlayerUnit>();
    PlayerPathFollower* follower = playerUnit != nullptr ? playerUnit->mInput.mPathFollower : nullptr;
    if (follower != nullptr)
    {
        if (Thing* use = mWorldUseTarget.Get())
        {
            const std::string name = ThingName(use);
            const float share = name.find("Door") != std::string::npos || name == "ShipsRopeSwing" ? 0.8f : 0.5f;
            // A door with a use distance of 200 is approached to 160, another thing to 100. The
            // floor of 64 applies to short distances: 0.5 times 100 would be 50.
            follower->mData.mDef.mSuccessDistance = std::max(64.0f, share * use->GetUseDistance());
        }
        follower->mData.mDef.mOnFailBehavior = static_cast<MoveAIFailBehavior>(0);
    }
    if (target != nullptr)
        mGoal = target->mInteract != nullptr ? target->mInteract->GetUseLocation(false) : target->GetLocation();
    if (mGoal != Vector2())
        MoveTowardGoal(dt, *unit, target, input, leftStick);
    // The cursor is steered by the left stick too, but in nudges: on every third frame, and then
    // half the time, so it does not rush past its goal.
    if (mCursorGoal != Vector2() && frame % 3 == 0 && RandomChance(0.5))
    {
        const Vector2 cursor = CursorProbe(mScreenUseTarget.Get());
        if (cursor != mCursorGoal)
            leftStick = ToStick(BotNormalised(mCursorGoal - cursor));
    }
    Weapon* weapon = unit->mWeapons.GetWeapon(mChosenWeapon);
    // Such a weapon is aimed with the left stick, so the walking direction found above is replaced
    // by the way from the aim point to the target.
    if (weapon != nullptr && target != nullptr && weapon->GetWeaponData().mDef.mManualAiming)
    {
        const Vector2 aim = playerUnit != nullptr ? playerUnit->GetAimPoint().GetLocation() : unit->GetLocation();
        const Vector2 to = target->GetLocation();
        leftStick = BotDistance(aim, to) > kManualAimSlack ? ToStick(BotNormalised(to - aim)) : Vector2();
    }
    // Written even when nothing was decided, so that the stick rests instead of keeping an earlier
    // direction.
    SetSticks(input, leftStick, Vector2());
}

// Draws a persona among those with a rule that matches the map. Each match adds its weight to a
// running total kept with the name: weights 1 and 3 give totals 1 and 4, and a draw of 2.5 picks
// the second.
void PlayerAI::ChoosePersona(const std::string& mapName)
{
    const std::string previous = mPersona;
    float total = 0.0f;
    std::vector<std::pair<std::string, float>> options;
    // Without a script state or a map name the table is empty, the loops do not run and the
    // persona becomes "Default".
    const LuaTable personas = ScriptManager::LuaInterface.GetState() != nullptr && !mapName.empty()
                                  ? ScriptManager::LuaInterface.GetGlobals().GetTable("PlayerAIPersonaData")
                                  : LuaTable();
    for (LuaKey key = personas.IsValid() ? personas.Next(LuaKey()) : LuaKey(); key.IsSet(); key = personas.Next(key))
    {
        LuaTable persona;
        if (!LuaTableGetTable(personas, key, persona))
            continue;
        const LuaTable maps = LuaTableExtentions::GetTable(persona, "Maps", LuaTable());
        for (LuaKey entry = maps.IsValid() ? maps.Next(LuaKey()) : LuaKey(); entry.IsSet(); entry = maps.Next(entry))
        {
            LuaTable rule;
            if (!LuaTableGetTable(maps, entry, rule))
                continue;
            const char* pattern = LuaTableExtentions::GetString(rule, "Name", "");
            const float weight = LuaTableExtentions::GetFloat(rule, "Weight", 0.0f);
            // Several rules of one persona can match the same map; each adds an entry of its own,
            // so their weights add up.
            if (MatchesWholeName(pattern != nullptr ? pattern : "", mapName))
            {
                total += weight;
                if (weight > 0.0f)
                    options.emplace_back(key.toString(), total);
            }
        }
    }
    mPersona = "Default";
    if (!options.empty())
    {
        const float draw = RandomFloatRange(0.0f, total);
        // Set first, so a draw above the last running total still ends in a listed persona.
        mPersona = options.back().first;
        for (const auto& [name, runningTotal] : options)
            if (runningTotal >= draw)
            {
                mPersona = name;
                break;
            }
    }
    // The same persona drawn again leaves the current targets alone.
    if (mPersona != previous)
        ResetTargets();
    mChoosePersona = false;
    DebugPrintf(kDebugPrintCategoryDefault, "AutoPlay Persona: '%s' out of %d option(s).", mPersona.c_str(),
                static_cast<int32_t>(options.size()));
}

// --- Debug display ---

void PlayerAI::DrawDebugDisplay(DebugOverlayText& text)
{
    const Player* player = PlayerManager::Instance().GetFirstPlayer();
    const PlayerAI* bot = player != nullptr ? player->mPlayerAI : nullptr;
    if (bot == nullptr)
        return;
    const Thing* unit = player->mActiveUnit;
    // Drawn only while the bot really plays and has somewhere to go; the lists below are shown as
    // long as the bot exists.
    if (ConfigOptions::FastForward && !bot->mChoosePersona && unit != nullptr && bot->mGoal != Vector2())
        DrawManager::DrawArrow(unit->GetLocation(), bot->mGoal, 3.0f, Color(kArrowColour), false);
    auto nameOf = [](const ThingHandle& handle) {
        const Thing* thing = handle.Get();
        return thing != nullptr ? thing->GetDebugName() : "";
    };
    auto listed = [](const std::vector<Entity>& entities) {
        std::vector<std::string> names;
        // Entities whose thing is gone are left out of the display, although they stay in the
        // list.
        for (Entity entity : entities)
            if (const Thing* thing = ThingEntityMap::Find(entity.ToWord()))
                names.push_back(std::string("    ") + thing->GetDebugName());
        return names;
    };
    // Without an ImGui context, or with the new displays switched off, the same facts go to the
    // plain text overlay below.
    if (ConfigOptions::UseNewDebugDisplays && ImGui::GetCurrentContext() != nullptr)
    {
        const ImGuiViewport* viewport = ImGui::GetMainViewport();
        const float width = static_cast<float>(ConfigOptions::X) * 0.5f;
        ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + width, viewport->Pos.y), ImGuiCond_Always);
        // The upper limit is held at 100 or more, so it cannot fall below the lower one in a tiny
        // window.
        ImGui::SetNextWindowSizeConstraints(ImVec2(width, 100.0f),
                                            ImVec2(width, std::max(100.0f, static_cast<float>(ConfigOptions::Y))));
        ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
        if (ImGui::Begin("debug_display_autoplay", nullptr, ImGuiWindowFlags_NoTitleBar))
        {
            ImGui::Text("Current Target - (Timeout: %1.2f)", static_cast<double>(bot->mTargetTimeout));
            const std::pair<const char*, const ThingHandle*> roles[] = {
                {"    WorldUseTarget:", &bot->mWorldUseTarget},
                {"    ScreenUseTarget:", &bot->mScreenUseTarget},
                {"    TriggerTarget:", &bot->mTriggerTarget},
                {"    AttackTarget:", &bot->mAttackTarget}};
            for (const auto& [label, handle] : roles)
            {
                ImGui::TextUnformatted(label);
                ImGui::SameLine();
                ImGui::TextUnformatted(nameOf(*handle));
            }
            ImGui::TextUnformatted("        ChosenWeapon:");
            if (bot->mChosenWeapon != HashGuid())
            {
                ImGui::SameLine();
                ImGui::Text("%s (Timeout: %1.2f)", bot->mChosenWeapon.c_str(),
                            static_cast<double>(bot->mWeaponTimeout));
            }
            ImGui::TextUnformatted("Recent Targets:");
            for (const std::string& line : listed(bot->mRecentTargets))
                ImGui::TextUnformatted(line.c_str());
            ImGui::TextUnformatted("NoPathTargets:");
            for (const std::string& line : listed(bot->mNoPathTargets))
                ImGui::TextUnformatted(line.c_str());
        }
        // ImGui wants End after each Begin, even when Begin answered false, so it stands outside
        // the condition.
        ImGui::End();
        return;
    }
    text.WriteLine("Current Targets:");
    text.WriteLine(std::string("    WorldUseTarget: ") + nameOf(bot->mWorldUseTarget));
    text.WriteLine(std::string("    ScreenUseTarget: ") + nameOf(bot->mScreenUseTarget));
    text.WriteLine(std::string("    TriggerTarget: ") + nameOf(bot->mTriggerTarget));
    text.WriteLine(std::string("    EnemyTarget: ") + nameOf(bot->mAttackTarget));
    text.WriteLine("");
    text.WriteLine("Recent Targets: ");
    for (const std::string& line : listed(bot->mRecentTargets))
        text.WriteLine(line);
    text.WriteLine("");
    text.WriteLine("NoPathTargets: ");
    for (const std::string& line : listed(bot->mNoPathTargets))
        text.WriteLine(line);
}

// --- The random variant ---

std::vector<const Control*> PlayerAIRandom::sRandomControls;
// These statics are shared, so random bots of several players move the same way and hold the same
// buttons.
std::vector<uint32_t> PlayerAIRandom::sHeldButtons;
Vector2 PlayerAIRandom::sMoveDirection;
// Below zero from the start, so the first step draws a direction at once instead of standing
// still.
float PlayerAIRandom::sChangeTimer = -1.0f;

void PlayerAIRandom::ResetShared()
{
    // Puts back the starting values; the negative timer forces a new draw in the next step.
    sRandomControls.clear();
    sHeldButtons.clear();
    sMoveDirection = Vector2();
    sChangeTimer = -1.0f;
}

// Keeps one random direction, and half the time one random button, for 0.3 to 1 second and then
// draws again. Nothing here looks at targets or paths.
void PlayerAIRandom::HandleInput(float dt, InputHandler& input)
{
    auto* unit = mPlayer != nullptr ? cast<Unit>(mPlayer->mActiveUnit) : nullptr;
    if (unit == nullptr || unit->mDisposed || !mPlayer->IsInputAllowed())
        return;
    if (!unit->mDead && !unit->CanMove() && !unit->CanRotate())
        return;
    // A vacuum that pulls the unit along has it.
    if (unit->mPhysics != nullptr && unit->mPhysics->mBeingVacuumed)
        return;
    if (unit->mScriptTable.IsValid() && unit->mScriptTable.GetBool("FishingStarted", false) && RandomChance(0.005))
    {
        Press(input, "Use", true);
        return;
    }
    const Player* first = PlayerManager::Instance().GetFirstPlayer();
    if (first == nullptr || first->mActiveUnit == nullptr)
        return;
    // Rebuilt each step, because controls can be enabled or disabled while the game runs.
    sRandomControls.clear();
    for (const char* name : {"Rush", "Attack1", "Attack2", "Attack3"})
        if (const Control* control = FindControl(name); control != nullptr && control->mEnabled)
            sRandomControls.push_back(control);
    // Offered in only about half the steps, which makes it a rarer choice than the attack
    // controls.
    if (const Control* tooltip = FindControl("AdvancedTooltip");
        tooltip != nullptr && tooltip->mEnabled && RandomBool())
        sRandomControls.push_back(tooltip);
    // The timer is shared, so each random bot that steps shortens it.
    sChangeTimer -= dt;
    if (sChangeTimer < 0.0f)
    {
        sMoveDirection = RandomUnitVector();
        sHeldButtons.clear();
        // The button is stored instead of the control, so it is held to the end of the spell even
        // if the control is disabled meanwhile.
        if (RandomBool() && !sRandomControls.empty())
            sHeldButtons.push_back(
                sRandomControls[RandomIndex(static_cast<uint32_t>(sRandomControls.size()))]->mGamepadButton);
        sChangeTimer = RandomFloatRange(0.3f, 1.0f);
    }
    // Sent again in each step, so the button reads as held down for the whole spell instead of
    // tapped once.
    for (uint32_t button : sHeldButtons)
        input.SetGamepadButtonState(static_cast<PadButtonCode>(button), true);
    SetSticks(input, sMoveDirection, Vector2());
}

}  // namespace vel
