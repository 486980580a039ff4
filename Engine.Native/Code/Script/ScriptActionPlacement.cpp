// Script actions that place things, attach them to one another and hand per-thing properties on
// to the things themselves.
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <unordered_set>

namespace vel
{
namespace
{

// SetAngle's "no angle given".
constexpr float kPlacementNoAngle = -999999.0f;
// More levels than any obstacle tree can hold: the manager's handles index 24 bits.
constexpr size_t kMaxTreeWalkDepth = size_t{1} << 24;

// The mean location of the things; (0, 0) for none.
Vector2 MeanPlacementLocation(const std::unordered_set<Thing*>& things)
{
    Vector2 sum;
    for (const Thing* thing : things)
        sum += thing->GetLocation();
    return things.empty() ? sum : sum / static_cast<float>(things.size());
}

// A teleport to a point that is not finite would carry NaN into the thing and the grid's cells:
// it is reported and the thing stays.
void TeleportChecked(const ScriptActionArgs& args, Thing& thing, Vector2 location)
{
    if (LuaAssert(args, IsFinite(location), "Teleport target of %s is not a finite point", thing.GetDebugName()))
        thing.Teleport(location);
}

// Whether `thing` is `parent` or one of its ancestors: attaching would make the chain of parents
// a loop, which every location query would then walk forever.
bool IsInParentChain(const Thing* parent, const Thing* thing)
{
    for (const Thing* step = parent; step != nullptr; step = step->mParent.Get())
    {
        if (step == thing)
            return true;
    }
    return false;
}

// Whether `ancestor` is `obstacle` or lies above it in its obstacle tree.
bool IsObstacleAncestor(const Obstacle& ancestor, const Obstacle& obstacle)
{
    const ObstacleManager* manager = ObstacleManager::Instance();
    const Obstacle* step = &obstacle;
    // The walk is bounded by the size of the handle table in case a tree already holds a loop.
    for (size_t depth = 0; step != nullptr && depth <= kMaxTreeWalkDepth; ++depth)
    {
        if (step == &ancestor)
            return true;
        step = step->mParentHandle != Obstacle::kInvalidHandle ? manager->GetObstacle(step->mParentHandle) : nullptr;
    }
    return false;
}

}  // namespace

void ScriptAction::Activate(ScriptActionArgs& args)
{
    if (World* world = World::Instance())
        world->ActivateMapThings(args.GetNames(), args.GetIds(), args.GetBool("TriggerOnSpawn", true));
}

void ScriptAction::Teleport(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    if (destinations.empty() && args.GetBool("OnlyIfDestinationExits", false))
        return;
    const Vector2 offset(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
    Vector2 destination = MeanPlacementLocation(destinations) + offset;
    if (args.GetBool("DestinationIsScreenRelative", false))
        destination = Camera::Instance().ScreenToWorld(destination);

    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    if (things.empty())
        return;
    if (args.GetBool("UseCurrentLocation", false) || args.GetBool("ShiftThingsByOffset", false))
    {
        for (Thing* thing : things)
            TeleportChecked(args, *thing, thing->GetLocation() + offset);
        return;
    }
    if (args.GetBool("KeepRelativeOffsets", false))
    {
        const World* world = World::Instance();
        const Thing* anchorThing = world != nullptr ? world->GetThing(args.GetInt("RelativeOffsetId", -1)) : nullptr;
        const Vector2 anchor = anchorThing != nullptr ? anchorThing->GetLocation() : MeanPlacementLocation(things);
        const bool ignoreChildren = args.GetBool("IgnoreChildren", false);
        for (Thing* thing : things)
        {
            // An attached obstacle follows its parent's teleport.
            const Obstacle* obstacle = thing->cast<Obstacle>();
            if (ignoreChildren && obstacle != nullptr && obstacle->mParentHandle != Obstacle::kInvalidHandle)
                continue;
            TeleportChecked(args, *thing, destination + (thing->GetLocation() - anchor));
        }
        return;
    }
    for (Thing* thing : things)
        TeleportChecked(args, *thing, destination);
}

void ScriptAction::AddChild(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> destinations;
    args.GetDestinationThingIds(destinations);
    if (!LuaAssert(args, !destinations.empty(), "No addChild destination"))
        return;
    if (!LuaAssert(args, destinations.size() == 1, "Too many addChild destination"))
        return;
    Obstacle* parent = (*destinations.begin())->cast<Obstacle>();
    if (!LuaAssert(args, parent != nullptr, "Destination not an obstacle"))
        return;

    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    bool added = false;
    for (Thing* thing : things)
    {
        Obstacle* child = thing->cast<Obstacle>();
        if (child == nullptr)
            continue;
        // An obstacle cannot hang below itself or below one of its own descendants: the tree
        // walks and the destruction of the tree would go round in a loop.
        if (!LuaAssert(args, !IsObstacleAncestor(*child, *parent),
                       "AddChild would make %s its own ancestor", child->GetDebugName()))
            continue;
        // A child leaves the list of an earlier parent, so that only one tree moves and destroys it.
        if (child->mParentHandle != Obstacle::kInvalidHandle && child->mParentHandle != parent->mHandle)
            child->DetachFromParent();
        parent->AddChild(child->mHandle);
        // The child now blocks and sorts as an attached obstacle.
        child->Refresh();
        added = true;
    }
    if (added)
        parent->AddToDrawSystems();
}

void ScriptAction::Attach(ScriptActionArgs& args)
{
    const bool supported = !args.HasKey("Name") && !args.HasKey("Names") && !args.HasKey("DestinationName") &&
                           !args.HasKey("DestinationNames") && !args.HasKey("Ids") && !args.HasKey("DestinationIds");
    LuaAssert(args, supported, "Unsupported Attach lookups");
    float offsetY = args.GetFloat("OffsetY", 0.0f);
    float offsetX = args.GetFloat("OffsetX", 0.0f);
    float offsetZ = args.GetFloat("OffsetZ", 0.0f);
    World* world = World::Instance();
    if (world == nullptr || !args.HasKey("Id") || !args.HasKey("DestinationId"))
        return;
    Thing* thing = world->GetThing(args.GetInt("Id", -1));
    Thing* destination = world->GetThing(args.GetInt("DestinationId", -1));
    if (thing == nullptr || destination == nullptr)
        return;
    if (!LuaAssert(args, !IsInParentChain(destination, thing), "Attach would make %s its own parent",
                   thing->GetDebugName()))
        return;
    // An offset that is not finite would carry NaN into every location the thing answers.
    if (!LuaAssert(args, IsFinite(Vector2(offsetX, offsetY)) && IsFinite(offsetZ), "Attach offset of %s is not finite",
                   thing->GetDebugName()))
        return;
    if (args.GetBool("DynamicScaleOffset", false))
    {
        const float scale = destination->mBody != nullptr ? destination->mBody->GetScale() : 1.0f;
        offsetX *= scale;
        offsetY *= scale;
        offsetZ *= scale;
    }
    thing->mAttachOffsetZ = offsetZ;
    const Vector2 offset(offsetX, offsetY);
    if (thing->mParent.Get() == destination)
        thing->SetAttachOffset(offset);
    else
        thing->AttachTo(destination, offset);
}

void ScriptAction::SetAngle(ScriptActionArgs& args)
{
    if (args.HasKey("ProjectileId"))
    {
        Projectile* projectile = ProjectileManager::GetProjectile(args.GetInt("ProjectileId", -1));
        if (projectile != nullptr && !projectile->mDead)
            projectile->SetAngle(args.GetFloat("Angle", kPlacementNoAngle));
    }
    RunOnThings(ScriptActionType::SetAngle, args);
}

void ScriptAction::SetParallax(ScriptActionArgs& args)
{
    RunOnThings(ScriptActionType::SetParallax, args);
    const float parallax = args.GetFloat("Parallax", 1.0f);
    const bool additive = args.GetBool("Additive", false);
    World* world = World::Instance();
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (world == nullptr || world->GetGroupManager() == nullptr || animations == nullptr)
        return;
    for (const std::string& name : args.GetNames())
    {
        const HashGuid group(name.c_str());
        if (world->GetGroupManager()->GetGroup(group) != nullptr)
            animations->SetGroupParallax(group, parallax, additive);
    }
}

void ScriptAction::AdjustZLocation(ScriptActionArgs& args)
{
    RunOnThings(ScriptActionType::AdjustZLocation, args);
}

void ScriptAction::SetGoalAngle(ScriptActionArgs& args)
{
    RunOnThings(ScriptActionType::SetGoalAngle, args);
}

void ScriptAction::FlipHorizontal(ScriptActionArgs& args)
{
    RunOnThings(ScriptActionType::FlipHorizontal, args);
}

void ScriptAction::FlipVertical(ScriptActionArgs& args)
{
    RunOnThings(ScriptActionType::FlipVertical, args);
}

void ScriptAction::Flash(ScriptActionArgs& args)
{
    RunOnThings(ScriptActionType::Flash, args);
}

void ScriptAction::Shake(ScriptActionArgs& args)
{
    RunOnThings(ScriptActionType::Shake, args);
}

}  // namespace vel
