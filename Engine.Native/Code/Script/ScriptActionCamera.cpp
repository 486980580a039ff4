// Script actions that drive the camera: zoom, pans and locks, clamps and walls, and shake.
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/Curve.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <unordered_set>
#include <vector>

namespace vel
{

namespace
{

// This is pi / 180, so 180 degrees give pi radians.
constexpr float kDegreesToRadians = 0.017453292519943295f;
// "Angle" holds this when the call gives no shake direction.
constexpr float kNoShakeAngle = -999999.0f;

// Going through a set means a thing reached both by id and by name comes out once. The order of
// the vector is whatever the set yields, so callers must not treat the first entry as special.
std::vector<Thing*> GetCameraTargets(ScriptActionArgs& args)
{
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    return std::vector<Thing*>(things.begin(), things.end());
}

Vector2 GetCameraOffset(const ScriptActionArgs& args)
{
    return Vector2(args.GetFloat("OffsetX", 0.0f), args.GetFloat("OffsetY", 0.0f));
}

}  // namespace

void ScriptAction::AdjustZoom(ScriptActionArgs& args)
{
    const float lerpTime = args.GetFloat("LerpTime", 0.0f);
    Camera::Instance().AdjustZoom(args.GetFraction(), lerpTime);
}

void ScriptAction::FocusCamera(ScriptActionArgs& args)
{
    // Copied into a string because GetString returns text that lives in the Lua state, and more
    // reads follow before it is used.
    const std::string zoomType = args.GetString("ZoomType", "");
    const float fraction = args.GetFraction();
    // GetFraction answers 0 when no fraction key is given, so 0 stands for "missing" here and an
    // explicit 0 trips the assert too. The value is read once and kept, since a ranged fraction
    // would be drawn anew at each call.
    LuaAssert(args, fraction != 0.0f, "Nil entered as fraction for FocusCamera.");
    const bool relative = args.GetBool("Relative", false);
    const float duration = args.GetDuration();
    Camera& camera = Camera::Instance();
    if (duration > 0.0f)
    {
        camera.FocusZoom(fraction, duration, relative, zoomType.c_str());
        return;
    }
    // Without a duration the zoom arrives at once rather than at a speed of 2 / 0.
    camera.mCurves.mZoom = Curve();
    // A relative fraction scales the zoom of this moment: 0.5 at a zoom of 1.2 sets 0.6, while the
    // absolute form sets 0.5.
    camera.SetZoom(relative ? fraction * camera.mZoom : fraction);
}

void ScriptAction::PanCamera(ScriptActionArgs& args)
{
    const std::vector<Thing*> things = GetCameraTargets(args);
    // When no target resolves the camera is not touched, so whatever it was doing goes on.
    if (things.empty())
        return;
    Camera::Instance().Pan(things, args.GetDuration(), args.GetFloat("EaseIn", -1.0f), args.GetFloat("EaseOut", -1.0f),
                           GetCameraOffset(args), args.GetBool("Retarget", false), args.GetBool("ResetWeights", true),
                           args.GetBool("FromCurrentLocation", false));
}

void ScriptAction::LockCamera(ScriptActionArgs& args)
{
    const bool resetWeights = args.GetBool("ResetWeights", true);
    const std::vector<Thing*> things = GetCameraTargets(args);
    if (things.empty())
        return;
    // The ease values default to 0 here but to -1 in PanCamera, so the two argument lists are not
    // interchangeable.
    Camera::Instance().Lock(things, args.GetDuration(), args.GetFloat("Speed", 0.0f),
                            args.GetFloat("Acceleration", 0.0f), args.GetFloat("SpeedTarget", 0.0f),
                            GetCameraOffset(args), resetWeights, args.GetFloat("EaseIn", 0.0f),
                            args.GetFloat("EaseOut", 0.0f));
}

void ScriptAction::UnlockCamera(ScriptActionArgs&)
{
    Camera::Instance().ClearFollowTargets(true);
}

void ScriptAction::SetCameraZoomWeight(ScriptActionArgs& args)
{
    const float weight = args.GetFloat("Weight", 1.0f);
    Camera& camera = Camera::Instance();
    // Weights are stored under the thing's id, so calling again for the same thing overwrites its
    // weight instead of adding a second entry.
    for (Thing* thing : GetCameraTargets(args))
        camera.mZoomWeights[thing->mId] = weight;
    const float zoomSpeed = args.GetFloat("ZoomSpeed", 0.0f);
    // The speed changes only for a positive value, so a call that leaves "ZoomSpeed" out keeps the
    // current one. This runs even when no target was found.
    if (zoomSpeed > 0.0f)
        camera.mZoomSpeed = zoomSpeed;
}

void ScriptAction::SetCameraClamp(ScriptActionArgs& args)
{
    Camera& camera = Camera::Instance();
    // This mode changes the softness alone and returns before the clear, so the things already
    // clamped to stay in place.
    if (args.GetBool("SoftClampOnly", false))
    {
        camera.mClampSoftness = args.GetFloat("SoftClamp", 0.0f);
        return;
    }
    // Clearing first makes the new ids replace the old clamp instead of adding to it. It comes
    // before the World check, so a call whose ids match nothing still removes the old clamp.
    camera.ClearClamp(0.0f, 0.0f);
    const float softness = args.GetFloat("SoftClamp", 0.0f);
    const World* world = World::Instance();
    if (world == nullptr)
        return;
    // Only ids are read here; names in the arguments are not resolved, unlike in the pan and lock
    // actions. Ids without a thing are skipped.
    for (int32_t id : args.GetIds())
    {
        if (const Thing* thing = world->GetThing(id))
            camera.AddClampThing(thing, softness);
    }
}

void ScriptAction::ClearCameraClamp(ScriptActionArgs& args)
{
    Camera::Instance().ClearClamp(args.GetFloat("LerpTime", 0.0f), args.GetFloat("Speed", 0.0f));
}

// Offsets count inward from each edge of the current view. With x = 100, width = 800 and OffsetX =
// 50 the side walls stand at 150 and 850; a negative offset puts them outside the view. The view
// is read once, at the time of the call.
void ScriptAction::CreateCameraWalls(ScriptActionArgs& args)
{
    Camera& camera = Camera::Instance();
    const Rectangle& view = camera.GetViewRect();
    const float offsetX = args.GetFloat("OffsetX", 0.0f);
    const float offsetY = args.GetFloat("OffsetY", 0.0f);
    const float left = static_cast<float>(view.x) + offsetX;
    const float right = static_cast<float>(view.x + view.width) - offsetX;
    const float top = static_cast<float>(view.y) + offsetY;
    const float bottom = static_cast<float>(view.y + view.height) - offsetY;
    camera.CreateWalls(left, right, top, bottom);
}

void ScriptAction::ShakeScreen(ScriptActionArgs& args)
{
    const float degrees = args.GetFloat("Angle", kNoShakeAngle);
    // Any negative angle, not just the marker for a missing one, becomes -1, so a direction must
    // be given as 0 or more: 90 gives about 1.571 radians, while -90 counts as no direction and
    // has to be written as 270.
    const float angle = degrees >= 0.0f ? degrees * kDegreesToRadians : -1.0f;
    Camera::Instance().Shake(args.GetFloat("Speed", 0.0f), args.GetFloat("Distance", 0.0f), args.GetDuration(), angle,
                             args.GetFloat("FalloffSpeed", 0.0f));
}

}  // namespace vel
