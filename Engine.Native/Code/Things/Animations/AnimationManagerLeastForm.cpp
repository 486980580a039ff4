// Stand-ins of the animation runtime's side of the managers until it is built. The creation steps
// take bare animations from the manager's pools: the registering ones (CreateAnimation,
// CreateAnimationAtLocation, CreateAnimationOnThing, and the texture steps through them) hand them
// to Register, with or without a record; child chains are not made (CreateAnimation keeps no
// parent); the steps that do not register (CreateFromData, NewDatalessAnimationOnThing) list their
// animations too, with no registration checks. No
// animation data is played by
// name: CreateByName answers null. Each call but the Random
// pick reports through AnimationManager::sCallRecorder, prefixed with the layer name: "Debug
// CreateAnimationAtLocation FadingCircle 10 20", "World CreateAnimation <name> <owner id> <x> <y>",
// "World CreateFromData <record name> <owner id> <0 or 1>", "World NewDatalessAnimationOnThing
// <texture> <thing id>", "World CreateByName <name>", ...
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Code/Things/Thing.h"

#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder AnimationManager::sCallRecorder;

namespace
{

std::string FormatFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
    return text;
}

}  // namespace

Animation* AnimationManager::CreateFromData(AnimationData* data, Vector2 location, Thing* owner, bool muted,
                                            Animation* spawner)
{
    static_cast<void>(spawner);
    VEL_CHECK(data != nullptr, "data", nullptr, "data == null");
    data = ResolveRandomData(ResolveSwappedData(data), location, owner);
    if (data == nullptr)
        return nullptr;
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateFromData " + data->mName.c_str() + " " +
                            std::to_string(owner != nullptr ? owner->mId : -1) + " " + (muted ? "1" : "0"));
    Animation* animation = TakeNamed(data->mName, location, owner, data);
    if (animation != nullptr)
        List(animation);
    return animation;
}

Animation* AnimationManager::NewDatalessAnimationOnThing(HashGuid textureName, Thing* owner, Vector2 drawOffset)
{
    if (textureName.empty())
        return nullptr;
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " NewDatalessAnimationOnThing " + textureName.c_str() + " " +
                            std::to_string(owner != nullptr ? owner->mId : -1));
    Animation* animation = TakeFromPool(DatalessAnimation::kPoolType, textureName,
                                        owner != nullptr ? owner->GetLocation() : Vector2(), owner, nullptr);
    if (animation != nullptr)
    {
        animation->mOffset = drawOffset;
        List(animation);
    }
    return animation;
}

Animation* AnimationManager::CreateAnimationAtLocation(HashGuid name, Vector2 location)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateAnimationAtLocation " + name.c_str() + " " +
                            FormatFloat(location.x) + " " + FormatFloat(location.y));
    Animation* animation = TakeNamed(name, location, nullptr);
    return Register(animation) ? animation : nullptr;
}

Animation* AnimationManager::CreateAnimation(HashGuid name, Thing* owner, Vector2 location, Animation* parent)
{
    static_cast<void>(parent);
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateAnimation " + name.c_str() + " " +
                            std::to_string(owner != nullptr ? owner->mId : -1) + " " + FormatFloat(location.x) + " " +
                            FormatFloat(location.y));
    Animation* animation = TakeNamed(name, location, owner);
    return Register(animation) ? animation : nullptr;
}

Animation* AnimationManager::CreateAnimationOnThing(HashGuid name, Thing* owner)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateAnimationOnThing " + name.c_str());
    Animation* animation = TakeNamed(name, owner != nullptr ? owner->GetLocation() : Vector2(), owner);
    return Register(animation) ? animation : nullptr;
}

Animation* AnimationManager::CreateByName(HashGuid name, Thing* owner)
{
    static_cast<void>(owner);
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateByName " + name.c_str());
    return nullptr;
}

Animation* AnimationManager::CreateByName(HashGuid name, Animation* owner)
{
    static_cast<void>(owner);
    ReportLeastFormCall(sCallRecorder, "The animation runtime",
                        std::string(GetLayerName()) + " CreateByName " + name.c_str());
    return nullptr;
}

}  // namespace vel
