// Whether an obstacle hides another thing, and its fade out and back while it does.
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/IsoBox.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/BodyTransition.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

namespace vel
{
namespace
{

constexpr const char* kOcclusionOwner = "Obstacles";

// The centre stays put and the results are cut to whole numbers: 100 by 50 at the origin, scaled
// by 0.5, becomes 50 by 25 at (25, 12).
Rectangle ScaledAboutCentre(const Rectangle& rect, float scale)
{
    const float width = static_cast<float>(rect.width) * scale;
    const float height = static_cast<float>(rect.height) * scale;
    const Vector2 centre = rect.GetCenter();
    return Rectangle(static_cast<int32_t>(centre.x - width / 2.0f), static_cast<int32_t>(centre.y - height / 2.0f),
                     static_cast<int32_t>(width), static_cast<int32_t>(height));
}

// A thing without an animation is reduced to an empty rectangle at its location, so callers need
// no case of their own for it.
Rectangle MainBounds(const Thing& thing, float parallax)
{
    if (thing.mAnimation == nullptr)
        return Rectangle(static_cast<int32_t>(thing.mLocation.x), static_cast<int32_t>(thing.mLocation.y), 0, 0);
    return thing.mAnimation->GetChainBounds(thing.GetLocation(), thing.GetZLocation(), parallax);
}

// The span is the full width and both ends count: a centre of 100 with a span of 40 accepts 80 to
// 120.
bool WithinHalf(float value, float centre, float span)
{
    return value >= centre - span / 2.0f && value <= centre + span / 2.0f;
}

void SetOcclusionBaseAlpha(Animation& animation, float alpha)
{
    animation.mBody.SetColor(Color::WithAlpha(animation.mBody.GetColor(), alpha));
}

}  // namespace

bool Obstacle::Occludes(Thing* other)
{
    // The draw order is settled first, because an obstacle that is not in front cannot hide
    // anything. Only then are the areas compared.
    if (other == nullptr || other == this || GetScale() != 1.0f)
        return false;
    const ThingData* data = GetData();
    const float occlusionWidth = data != nullptr ? data->mDef.mOcclusionWidth : 0.0f;
    const float occlusionHeight = data != nullptr ? data->mDef.mOcclusionHeight : 0.0f;
    World* world = World::Instance();
    if (const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr)
    {
        // A lower group index rules out hiding before any sort value is read. Equal groups go on
        // to the sort tests.
        if (groups->GetGroupIndex(GetGroup()) < groups->GetGroupIndex(other->GetGroup()))
            return false;
    }
    // One secondary thing is enough to make the sort values decide, and a tie lets the obstacle go
    // on to the area tests.
    if (mSortMode == SortMode::Secondary || other->mSortMode == SortMode::Secondary)
    {
        if (mSortValue < other->mSortValue)
            return false;
    }
    else if (mSortMode == SortMode::Isometric)
    {
        const uint8_t order = IsoBox::CompareDrawOrder(mIsoBox, other->mIsoBox);
        // Behind the other box, or inside it, the obstacle hides nothing of it.
        if (order == kIsoDrawOrderBInFront || order == kIsoDrawOrderAInsideB)
            return false;
        // Boxes that lie apart give no order, so the obstacle goes on only if its data sets an
        // occlusion width or height.
        if (order == kIsoDrawOrderApart && occlusionWidth <= 0.0f && occlusionHeight <= 0.0f)
            return false;
        if (order != kIsoDrawOrderApart && mSortValue < other->mSortValue)
            return false;
    }
    else if (other->mSortKey > mSortKey)
    {
        return false;
    }

    const float parallax = mAnimation != nullptr ? mAnimation->GetParallax() : 1.0f;
    const float areaScale = data != nullptr ? data->mDef.mOcclusionAreaScalar : 1.0f;
    // For an obstacle placed on the screen only the overlap of the two scaled rectangles counts.
    // The other one is converted from world to screen first if needed, and the occlusion width and
    // height play no part.
    if (mUseScreenLocation)
    {
        const Rectangle mine = ScaledAboutCentre(MainBounds(*this, parallax), areaScale);
        Rectangle theirs = ScaledAboutCentre(MainBounds(*other, parallax), areaScale);
        if (!other->mUseScreenLocation)
            theirs = Camera::Instance().WorldToScreenRect(theirs);
        return Rectangle::Intersects(mine, theirs);
    }

    const Vector2 point = other->GetLocation();
    const Vector2 location = GetLocation();
    const float animationScale = mAnimation != nullptr ? mAnimation->GetScale() : 1.0f;
    // Without a width in the data, the obstacle's own bounds limit the point from left to right. A
    // width given there is centred on the location and grows with the animation.
    if (occlusionWidth <= 0.0f)
    {
        if (point.x < static_cast<float>(mBounds.x) || point.x > static_cast<float>(mBounds.x + mBounds.width))
            return false;
    }
    else if (!WithinHalf(point.x, location.x, occlusionWidth * animationScale))
    {
        return false;
    }
    if (occlusionHeight > 0.0f)
        return WithinHalf(point.y, location.y, occlusionHeight * animationScale);
    const Rectangle mine = MainBounds(*this, parallax);
    const Rectangle theirs = MainBounds(*other, parallax);
    // Without a height the other thing's lower edge decides. For bounds from 100 to 300, a lower
    // edge at 250 is hidden and one at 320 is not.
    const int32_t theirBottom = theirs.y + theirs.height;
    return mine.y <= theirBottom && theirBottom <= mine.y + mine.height;
}

void Obstacle::Occlude()
{
    const ThingData* data = GetData();
    VEL_CHECK(data != nullptr, "GetThingData() != nullptr", kOcclusionOwner, "%s: no thing data", GetDebugName());
    // A negative opacity in the data means that the obstacle does not fade for what it hides.
    // Unocclude makes the same test.
    if (data == nullptr || data->mDef.mOcclusionOpacity < 0.0f)
        return;
    BodyComponent* body = EnsureBody();
    BodyTransitionParams fade;
    fade.mTarget = data->mDef.mOcclusionOpacity;
    fade.mStart = 1.0f;
    fade.mDuration = data->mDef.mOcclusionInterpolateDuration;
    fade.mSmoothStep = true;
    body->StartAlphaTransition(mEntity, fade);
    const HashGuid baseName = data->mDef.mOcclusionBaseAnim;
    if (baseName.empty())
        return;
    // Repeated calls keep the same base animation. A new one is made only when there is none or
    // the last has finished.
    if (mOcclusionAnimation == nullptr || mOcclusionAnimation->IsFinished())
    {
        AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        // Creation can leave the pointer null, so the attaching and the alpha below are both
        // guarded.
        mOcclusionAnimation = animations != nullptr ? animations->CreateAnimationOnThing(baseName, this) : nullptr;
        if (mOcclusionAnimation != nullptr)
            AttachAnimationFront(mOcclusionAnimation);
    }
    // The base fades in as the obstacle fades out.
    if (mOcclusionAnimation != nullptr)
        SetOcclusionBaseAlpha(*mOcclusionAnimation, body->mAlphaTransition.mProgress);
}

// Returns true when nothing is left to undo. False means the base is still fading, so it has to be
// called again.
bool Obstacle::Unocclude()
{
    const ThingData* data = GetData();
    VEL_CHECK(data != nullptr, "GetThingData() != nullptr", kOcclusionOwner, "%s: no thing data", GetDebugName());
    if (data == nullptr || data->mDef.mOcclusionOpacity < 0.0f)
        return true;
    BodyComponent* body = EnsureBody();
    BodyTransitionParams fade;
    fade.mTarget = 1.0f;
    fade.mStart = 1.0f;
    fade.mDuration = data->mDef.mOcclusionInterpolateDuration;
    fade.mSmoothStep = true;
    body->StartAlphaTransition(mEntity, fade);
    if (mOcclusionAnimation == nullptr)
        return true;
    // This mirrors Occlude: at a progress of 0.3 the base still shows at 0.7, and it is removed
    // once the progress reaches 1.
    const float alpha = 1.0f - body->mAlphaTransition.mProgress;
    if (alpha > 0.0f)
    {
        SetOcclusionBaseAlpha(*mOcclusionAnimation, alpha);
        return false;
    }
    Animation::Stop(mOcclusionAnimation, false, false);
    // Clearing the pointer makes the next Occlude create a new base instead of using the stopped
    // one.
    mOcclusionAnimation = nullptr;
    return true;
}

}  // namespace vel
