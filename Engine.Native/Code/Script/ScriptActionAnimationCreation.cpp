// Script actions that create animations: several from a list of tables, or one stretched
// animation or a chain of copies between two groups of things.
#include "Code/Script/ScriptAction.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Systems/StretchAnimToIdSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <cmath>
#include <string>
#include <vector>

namespace vel
{

namespace
{

// Creates animations from script arguments in two ways. CreateAnimations walks the "Anims" table
// and, for each named entry, creates one animation per existing destination thing, or one at a
// plain location when the call lists no destinations, then passes the result to SetupAnimation.
// CreateAnimationsBetween takes the mean positions of two groups of things and either places
// evenly spaced copies in a row starting at the first mean, or makes one animation scaled to a
// length. That second way bypasses SetupAnimation, so keys such as "Scale" and "Color" aren't read
// there. Both need the world layer's animation manager and create nothing without it.
constexpr float kCreationDegreesToRadians = 0.017453292519943295f;
// A thing's height is drawn this much higher per unit (cos 30 degrees).
constexpr float kCreationHeightToScreen = 0.8660254f;
// "Angle" holds this when the call gives none.
constexpr float kNoCreationAngle = -999999.0f;

// A null or empty group, or a world without a group manager, leaves the animation's present group
// as it is. The group is looked up or created before its name is stored, so the name on the
// animation refers to a group the manager knows.
void SetAnimationGroup(Animation& animation, const char* group)
{
    World* world = World::Instance();
    if (group == nullptr || group[0] == '\0' || world == nullptr || world->GetGroupManager() == nullptr)
        return;
    const HashGuid name = HashGuid::Intern(group);
    world->GetGroupManager()->GetOrCreateGroup(name);
    animation.mGroup = name;
}

// The mean location (lifted by the height when asked) and parallax of the things of the ids that
// exist; false when none does.
bool MeanOfThings(const std::vector<int32_t>& ids, bool useHeight, Vector2& location, float& parallax, Thing** first)
{
    const World* world = World::Instance();
    Vector2 sum;
    float parallaxSum = 0.0f;
    int32_t count = 0;
    for (const int32_t id : ids)
    {
        Thing* thing = world != nullptr ? world->GetThing(id) : nullptr;
        if (thing == nullptr)
            continue;
        // The first thing found, not the first id: for ids 7 and 8 with 7 gone, this is thing 8.
        if (count == 0 && first != nullptr)
            *first = thing;
        Vector2 point = thing->GetLocation();
        // Height is subtracted because a smaller y is higher on the screen: a thing at y 500 and
        // height 100 counts as 500 - 86.6 = 413.4.
        if (useHeight)
            point.y -= thing->GetZLocation() * kCreationHeightToScreen;
        sum = sum + point;
        parallaxSum += thing->GetScale();
        ++count;
    }
    // Avoids dividing by zero. The outputs aren't written on this path, so the caller keeps the
    // values it started with.
    if (count == 0)
        return false;
    location = sum / static_cast<float>(count);
    parallax = parallaxSum / static_cast<float>(count);
    return true;
}

}  // namespace

void ScriptAction::SetupAnimation(Animation* animation, Thing* owner, ScriptActionArgs& args)
{
    // Callers pass the result of a create call straight in, so a failed creation ends here.
    if (animation == nullptr)
        return;
    const float scale = args.GetFloat("Scale", 1.0f);
    const float scaleX = args.GetFloat("ScaleX", 1.0f);
    const float scaleY = args.GetFloat("ScaleY", 1.0f);
    // 1 is the neutral value of all three factors, so an absent key makes no call. The general
    // factor goes first and the per-axis ones are applied on top of it.
    if (scale != 1.0f)
        animation->MultiplyScale(scale);
    if (scaleX != 1.0f)
        animation->MultiplyScaleX(scaleX);
    if (scaleY != 1.0f)
        animation->MultiplyScaleY(scaleY);
    const float scaleRadius = args.GetFloat("ScaleRadius", 0.0f);
    if (scaleRadius > 0.0f)
        animation->SetScaleRadius(scaleRadius);
    const float duration = args.GetDuration();
    if (duration > 0.0f)
        animation->SetDuration(duration);
    Animation::ClearTimeModifier(animation);

    float offsetX = args.GetFloat("OffsetX", 0.0f);
    const float offsetY = args.GetFloat("OffsetY", 0.0f);
    // The horizontal offset follows the way the owner faces: 30 becomes -30 on a flipped owner.
    // Without an owner nothing is mirrored.
    if (owner != nullptr && IsThingFlipped(*owner))
        offsetX = -offsetX;
    if (offsetX != 0.0f || offsetY != 0.0f)
    {
        const AnimationData* data = animation->Data();
        // Under Take or Ignore the offset moves the animation's location itself; under other modes
        // it is set as an offset. An animation without a record counts as Maintain and so gets the
        // offset.
        const OwnerInheritMode mode = data != nullptr ? data->mDef.mLocationFromOwner : OwnerInheritMode::Maintain;
        if (mode == OwnerInheritMode::Take || mode == OwnerInheritMode::Ignore)
            animation->OffsetLocation(Vector2(offsetX, offsetY));
        else
            animation->SetOffset(offsetX, offsetY);
    }
    const float offsetZ = args.GetFloat("OffsetZ", 0.0f);
    if (offsetZ != 0.0f)
        animation->AddOffsetZ(offsetZ, true);
    if ((owner != nullptr && owner->mUseScreenLocation) || args.GetBool("UseScreenLocation", false))
        Animation::SetUseScreenLocation(animation);
    if (owner != nullptr)
        animation->SetParallax(owner->GetScale());
    // A sentinel rather than 0 marks the missing key, so an explicit "Angle" of 0 is still
    // applied. The script gives degrees: 90 becomes about 1.5708 radians.
    const float angle = args.GetFloat("Angle", kNoCreationAngle);
    if (angle != kNoCreationAngle)
        Animation::SetAngle(animation, angle * kCreationDegreesToRadians, true);
    if (args.HasKey("Color"))
        animation->SetColor(args.GetColor(), HashGuid(), false, true);
    SetAnimationGroup(*animation, args.GetString("Group", nullptr));
}

void ScriptAction::CreateAnimations(ScriptActionArgs& args)
{
    const std::vector<int32_t> destinations = args.GetDestinationIds();
    const LuaTable entries = args.GetTable("Anims", LuaTable());
    AnimationManager* animations = GetWorldAnimationManager();
    World* world = World::Instance();
    if (!entries.IsValid() || animations == nullptr)
        return;
    // An unset key starts the walk and an unset key ends it. An entry that isn't a table or has no
    // name is skipped, and the later ones are still created.
    for (LuaKey key = entries.Next(LuaKey()); key.IsSet(); key = entries.Next(key))
    {
        const LuaTable table = entries.GetTable(key);
        if (!table.IsValid())
            continue;
        // Settings come from the entry's own table, while the destinations come from the outer
        // call and are shared by all entries.
        ScriptActionArgs entry(table);
        const std::string name = entry.GetString("Name", "");
        if (name.empty())
            continue;
        const HashGuid animationName = HashGuid::Intern(name.c_str());
        // Only an empty id list leads here. When ids are given but none of their things exist, the
        // loop below creates nothing.
        if (destinations.empty())
        {
            const Vector2 location(entry.GetFloat("OffsetX", 0.0f), entry.GetFloat("OffsetY", 0.0f));
            SetupAnimation(animations->CreateAnimationAtLocation(animationName, location), nullptr, entry);
            continue;
        }
        for (const int32_t id : destinations)
        {
            Thing* thing = world != nullptr ? world->GetThing(id) : nullptr;
            if (thing == nullptr)
                continue;
            SetupAnimation(animations->CreateAnimation(animationName, thing, thing->GetLocation(), nullptr), thing,
                           entry);
        }
    }
}

void ScriptAction::CreateAnimationsBetween(ScriptActionArgs& args)
{
    const bool worldSpace = args.GetBool("WorldSpace", true);
    const bool useHeight = args.GetBool("UseZLocation", true);
    const std::string animationText = args.GetString("Animation", "");
    LuaAssert(args, !animationText.empty(), "CreateAnimationsBetween script has no Animation.");
    AnimationManager* animations = GetWorldAnimationManager();
    if (animationText.empty() || animations == nullptr)
        return;
    const HashGuid name = HashGuid::Intern(animationText.c_str());

    Vector2 start;
    float parallax = 0.0f;
    Thing* startThing = nullptr;
    // The result isn't tested. If no source thing exists, parallax stays 0 and startThing null,
    // which further down skips the scaling and selects creation by location.
    MeanOfThings(args.GetIds(), useHeight, start, parallax, &startThing);
    Vector2 end;
    float endParallax = 0.0f;
    MeanOfThings(args.GetDestinationIds(), useHeight, end, endParallax, nullptr);
    end = end + Vector2(args.GetFloat("TargetXOffset", 0.0f), args.GetFloat("TargetYOffset", 0.0f));
    const std::vector<int32_t>& destinationIds = args.GetDestinationIds();
    const int32_t firstDestination = destinationIds.empty() ? 0 : destinationIds.front();

    const float distance = Vector2Length(start - end);
    const float lengthArgument = args.GetFloat("Length", 0.0f);
    // "Length" replaces the measured distance for the stretched form only; the copies go by the
    // real distance.
    const float length = lengthArgument > 0.0f ? lengthArgument : distance;
    const float angle = AngleTo(start, end) + args.GetFloat("AngleOffset", 0.0f) * kCreationDegreesToRadians;
    const char* group = args.GetString("Group", nullptr);

    if (!args.GetBool("Stretch", false))
    {
        const float spacing = args.GetFloat("Spacing", 100.0f);
        // Both conditions protect the code below: a distance of 0 would be a divisor, and with a
        // spacing of 0 the loop would never reach its end.
        if (!LuaAssert(args, spacing > 0.0f, "CreateAnimationsBetween needs a Spacing above 0") || distance <= 0.0f)
            return;
        const Vector2 step = (start - end) / distance * spacing;
        // The k-th copy lies k spacings from the start; counting them keeps rounding from adding one.
        for (int32_t k = 0; static_cast<float>(k) * spacing < distance; ++k)
        {
            Animation* copy = animations->CreateAnimationAtLocation(name, start + step * static_cast<float>(k));
            if (copy == nullptr)
                continue;
            copy->SetParallax(parallax);
            SetAnimationGroup(*copy, group);
        }
        return;
    }

    Animation* animation = nullptr;
    // startThing is the first existing source thing even when several were averaged. The two
    // create calls receive the mean start location; SetAnimation is passed the name alone.
    if (startThing != nullptr && args.GetBool("SetAnimation", false))
        animation = startThing->SetAnimation(name);
    else if (startThing != nullptr)
        animation = animations->CreateAnimation(name, startThing, start, nullptr);
    else
        animation = animations->CreateAnimationAtLocation(name, start);
    if (animation == nullptr)
        return;
    if (!worldSpace)
        Animation::SetUseScreenLocation(animation);
    const AnimationData* data = animation->Data();
    // Length the animation covers at scale 1. Parallax is divided out as well: length 600 with
    // mScaleLength 200 and parallax 1.5 gives 600 / 200 / 1.5 = 2.
    const float scaleLength = data != nullptr ? data->mDef.mScaleLength : 0.0f;
    const float scaleWidth = data != nullptr ? data->mDef.mScaleWidth : 0.0f;
    // A record without a stretch length or a parallax of 0 leaves the scale as it is.
    if (scaleLength != 0.0f && parallax != 0.0f)
        animation->mBody.SetScaleX(length / scaleLength / parallax);
    if (args.GetBool("MaintainStretch", false))
    {
        // At the limit the animation is still created and stretched once; it just isn't registered
        // with the system. The id registered is the first one listed, or 0 when the list is empty.
        if (LuaAssert(args, StretchAnimToIdSystem::GetPairCount() < StretchAnimToIdSystem::kMaxAnimIdPairs,
                      "Maximum (%d) stretch anim to id pairs exceeded", StretchAnimToIdSystem::kMaxAnimIdPairs))
            StretchAnimToIdSystem::Add(animation, firstDestination);
    }
    const float stretchWidth = args.GetFloat("StretchWidth", 0.0f);
    if (stretchWidth > 0.0f && scaleWidth != 0.0f && parallax != 0.0f)
        animation->mBody.SetScaleY(stretchWidth / scaleWidth / parallax);
    animation->SetParallax(parallax);
    // Testing for the key lets a "CustomAngle" of 0 count. It replaces the computed angle
    // entirely, "AngleOffset" included.
    const float finalAngle =
        args.HasKey("CustomAngle") ? args.GetFloat("CustomAngle", 0.0f) * kCreationDegreesToRadians : angle;
    Animation::SetAngle(animation, finalAngle, true);
    SetAnimationGroup(*animation, group);
}

}  // namespace vel
