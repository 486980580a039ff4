#pragma once
// Animation: one played animation of an animation manager, carrying its entity.
//
// Least form: the animation runtime is not built yet. An animation only keeps what it is told
// (name, location, scale, scale radius, colour); nothing plays or draws it.
#include "Code/ECS/Entity.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

class Animation
{
public:
    Animation(HashGuid name, Vector2 location) : mName(name), mLocation(location) {}

    // Of the animation and its child chain.
    void SetScale(float scale) { mScale = scale; }
    void SetScaleRadius(float radius) { mScaleRadius = radius; }
    // An empty name filter matches every animation; without keepAlpha the colour's alpha replaces
    // the current one.
    void SetColor(Color colour, HashGuid nameFilter, bool keepAlpha, bool includeChildren);

    Entity mEntity;
    HashGuid mName;
    Vector2 mLocation;
    float mScale = 1.0f;
    float mScaleRadius = -1.0f;  // -1: unset
    Color mColor{0xFFFFFFFFu};
};

}  // namespace vel
