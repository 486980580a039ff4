/*
 * Turns a render component into a printable name by trying one cast after another, with the first
 * match deciding.
 */
#include "Code/World/WorldDebug.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Light.h"
#include "Code/Things/Thing.h"

namespace vel
{
namespace
{
const char* AnimationNameOf(const Animation* animation)
{
    // Null arrives here from a light that has no animation; it gets an empty name instead of a
    // dereference.
    if (animation == nullptr)
        return "";
    return animation->Data() != nullptr ? animation->Data()->mName.c_str() : animation->mName.c_str();
}
}  // namespace

const char* GetRenderComponentName(const IRenderComponent* component)
{
    if (const auto* animation = cast<Animation>(component))
        return AnimationNameOf(animation);
    if (const auto* light = cast<Light>(component))
        return AnimationNameOf(light->mAnim);
    if (const auto* thing = cast<Thing>(component))
        return thing->GetName().c_str();
    VEL_REPORT("false", nullptr, "No name conversion defined for component");
    return "";
}

}  // namespace vel
