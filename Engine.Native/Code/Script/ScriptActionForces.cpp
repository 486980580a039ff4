// Script actions that push things and switch their gravity.
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <cfloat>
#include <cmath>

namespace vel
{
namespace
{

constexpr float kForceDegreesToRadians = 0.017453292519943295f;
// The script's "no angle given": it reaches the physics unchanged, as a script that leaves the
// angle out has always pushed.
constexpr float kForceDefaultAngle = -999999.0f;

// These actions take their thing from "Id" alone; `idRequired` also refuses a call without one.
void CheckForceLookup(const ScriptActionArgs& args, const char* actionName, bool idRequired)
{
    const bool supported =
        !args.HasKey("Name") && !args.HasKey("Names") && !args.HasKey("Ids") && (!idRequired || args.HasKey("Id"));
    LuaAssert(args, supported, "Unsupported %s lookup", actionName);
}

// The thing of "Id" when the key holds a number naming a live thing.
Thing* ForceTargetThing(const ScriptActionArgs& args)
{
    World* world = World::Instance();
    if (world == nullptr || args.mTable.GetType("Id") != LuaValueType::Number)
        return nullptr;
    return world->GetThing(args.GetInt("Id", 0));
}

}  // namespace

void ScriptAction::IgnoreGravity(ScriptActionArgs& args)
{
    CheckForceLookup(args, "IgnoreGravity", true);
    Thing* thing = ForceTargetThing(args);
    if (thing == nullptr || thing->mPhysics == nullptr)
        return;
    thing->mPhysics->mIgnoreGravity = true;
    thing->mPhysics->mUpwardVelocity = 0.0f;
}

void ScriptAction::ObeyGravity(ScriptActionArgs& args)
{
    CheckForceLookup(args, "ObeyGravity", true);
    if (Thing* thing = ForceTargetThing(args))
        thing->ObeyGravity();
}

void ScriptAction::ApplyForce(ScriptActionArgs& args)
{
    CheckForceLookup(args, "ApplyForce", false);
    const bool usingRadians = args.GetBool("UsingRadians", false);
    const bool selfApplied = args.GetBool("SelfApplied", false);
    Thing* thing = ForceTargetThing(args);
    if (thing == nullptr || thing->mPhysics == nullptr)
        return;
    float angle = args.GetFloat("Angle", kForceDefaultAngle);
    if (!usingRadians)
        angle *= kForceDegreesToRadians;
    const float speed = args.GetFloat("Speed", 0.0f);
    // A negative speed pushes the other way at its size, so the cap it gives by default is its size
    // too: a negative cap would stop the push.
    const float maxSpeed = args.GetFloat("MaxSpeed", std::fabs(speed));
    const float loseFootingTime = args.GetFloat("LoseFootingTime", 0.0f);
    thing->mPhysics->ApplyForceAtAngle(angle, speed, selfApplied, maxSpeed, loseFootingTime);
}

void ScriptAction::ApplyUpwardForce(ScriptActionArgs& args)
{
    CheckForceLookup(args, "ApplyUpwardForce", false);
    Thing* thing = ForceTargetThing(args);
    if (thing == nullptr)
        return;
    PhysicsComponent* physics = thing->EnsurePhysics();
    if (physics == nullptr)
        return;
    float speed = args.GetFloat("Speed", 0.0f);
    const float hangTime = args.GetFloat("HangTime", 0.0f);
    if (hangTime > 0.0f)
        speed = physics->GetGravity() * hangTime * 0.5f;
    physics->ApplyUpwardForce(speed, args.GetBool("SelfApplied", true), FLT_MAX);
}

}  // namespace vel
