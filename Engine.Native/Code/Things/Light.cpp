/*
 * Binds a light sprite to a thing or an animation and derives its place, bounds and drawing from
 * that owner. InitForThing and InitForAnimation first Reset the old binding, then store the new
 * owner and the light animation. In the queries a living owner thing takes precedence over an
 * owner animation, and a fallback answers when there is neither. GetBounds gathers location,
 * scale, angle and height from the owner and passes them to ComputeExtents, which caches the
 * turned half size. PrepareDraw tints the light animation, lets it prepare its drawable and links
 * the shadow map record to it; Draw then only forwards the depth.
 */
#include "Code/Things/Light.h"

#include "Code/Debug/Assert.h"
#include "Code/App.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/ShadowMapComponent.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vel
{

namespace
{

constexpr const char* kNoOwnerMessage = "Light must be attached to a either a Thing or an Animation";

HashGuid OverlayGroup()
{
    // The name is interned on the first call and the same value is returned from then on.
    static const HashGuid kOverlay = HashGuid::Intern("Overlay");
    return kOverlay;
}

// The thing's parallax times its parent's while it is attached.
float ThingParallaxFactor(const Thing& thing)
{
    // Only the direct parent counts: a thing at 1.2 under a parent at 1.5 gives 1.8, whatever that
    // parent is attached to.
    const Thing* parent = thing.mParent.Get();
    return parent != nullptr ? thing.mParallax * parent->mParallax : thing.mParallax;
}

float ThingAngle(const Thing& thing)
{
    return thing.mBody != nullptr ? thing.mBody->GetAngle() : 0.0f;
}

// The point at which the owner is drawn, its parallax applied.
Vector2 OffsetAt(Vector2 location, float parallax)
{
    Camera::Instance().ApplyParallax(location, parallax);
    return location;
}

}  // namespace

Light::Light() : IRenderComponent(kType) {}

// The light takes the entity of its light animation, so this has to run after mAnim changes, or
// mEntity would still name the previous one.
void Light::SyncEntity()
{
    mEntity = mAnim != nullptr ? mAnim->mEntity : Entity::Null();
}

bool Light::HasOwner() const
{
    if (GetOwnerThing() != nullptr || mOwnerAnimation != nullptr)
        return true;
    VEL_REPORT("mOwner || mOwnerAnimation", nullptr, "%s", kNoOwnerMessage);
    return false;
}

// An id of -1 means unbound to Reset, so a bound light needs another id or its animation would not
// be released on the next binding.
void Light::InitForThing(Animation* anim, Thing* thing, int32_t id)
{
    Reset();
    // A thing whose entity is already dead is not stored, which leaves the light without an owner.
    if (thing != nullptr && EntityManager::IsAlive(thing->mEntity))
        mOwner = ThingHandle(thing);
    mAnim = anim;
    if (mAnim != nullptr)
    {
        // OwnerCreatesShadows reads mOwner, so the owner must be stored before this line.
        mAnim->mLightMode = OwnerCreatesShadows() ? kShadowModeShadow : kShadowModeNoShadow;
        Animation::ClearFlashSync(mAnim);
    }
    mId = id;
    mSortMode = thing != nullptr && thing->IsVisible() ? SortMode::FromParent : SortMode::Isometric;
    SyncEntity();
}

// The owner animation is kept as a plain pointer, unlike the handle used for a thing. It has to
// stay valid until the light is Reset, because nothing here can tell that it is gone.
void Light::InitForAnimation(Animation* anim, Animation* ownerAnimation, int32_t id)
{
    Reset();
    mOwnerAnimation = ownerAnimation;
    mAnim = anim;
    if (mAnim != nullptr)
    {
        mAnim->mLightMode = kShadowModeNoShadow;
        Animation::ClearFlashSync(mAnim);
    }
    mId = id;
    mSortMode = SortMode::FromParent;
    SyncEntity();
}

void Light::Reset()
{
    if (mId == -1)
        return;
    // Release looks at the owner to decide whether to leave the world's registries, so it must run
    // before the owner fields are cleared below.
    Release();
    mIntensity = 1.0f;
    // No real angle equals this value, so the next ComputeExtents works out the half size afresh
    // for the new binding.
    mCachedAngle = kUncachedAngle;
    mCachedScale = Vector2();
    mHalfExtents = Vector2();
    mOwner.Clear();
    mAnim = nullptr;
    mOwnerAnimation = nullptr;
    mId = -1;
}

void Light::Release()
{
    if ((GetOwnerThing() != nullptr || mOwnerAnimation != nullptr) && World::Instance() != nullptr)
        World::Instance()->RemoveRenderComponent(this);
    if (mAnim != nullptr)
    {
        // The world layer's manager may already be gone, in which case there is nothing to hand
        // the animation to. The pointer is cleared either way, so a second Release does not
        // destroy the animation again.
        if (AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)])
            manager->DestroyAnimation(mAnim);
        mAnim = nullptr;
        SyncEntity();
    }
    mTextureData = nullptr;
}

HashGuid Light::GetGroup() const
{
    if (const Thing* thing = GetOwnerThing())
        return thing->GetGroup();
    if (mOwnerAnimation != nullptr)
        return mOwnerAnimation->GetGroup();
    // Unlike the location queries, a missing owner is not reported here.
    return OverlayGroup();
}

Vector2 Light::GetLocation() const
{
    if (!HasOwner())
        return Vector2();
    if (const Thing* thing = GetOwnerThing())
        return thing->GetLocation();
    return mOwnerAnimation->GetLocation();
}

float Light::GetParallax() const
{
    if (!HasOwner())
        return 1.0f;
    if (const Thing* thing = GetOwnerThing())
        return ThingParallaxFactor(*thing);
    return mOwnerAnimation->GetParallax();
}

Vector2 Light::GetOffsetLocation() const
{
    if (!HasOwner())
        return Vector2();
    if (const Thing* thing = GetOwnerThing())
        return OffsetAt(thing->GetLocation(), ThingParallaxFactor(*thing));
    return OffsetAt(mOwnerAnimation->GetLocation(), mOwnerAnimation->GetParallax());
}

float Light::GetZLocation() const
{
    if (const Thing* thing = GetOwnerThing())
        return thing->GetZLocation();
    return mOwnerAnimation != nullptr ? mOwnerAnimation->GetZLocation() : 0.0f;
}

RectangleF Light::GetDrawBounds() const
{
    if (const Thing* thing = GetOwnerThing())
        return ToRectangleF(thing->GetVisibleRect(false));
    if (mOwnerAnimation != nullptr)
        return ToRectangleF(mOwnerAnimation->GetBounds(mOwnerAnimation->GetParallax()));
    return RectangleF();
}

IsoBox Light::GetIsoBox() const
{
    if (const Thing* thing = GetOwnerThing())
        return thing->GetIsoBox();
    if (mOwnerAnimation != nullptr && mOwnerAnimation->mOwner != nullptr)
        return mOwnerAnimation->mOwner->GetIsoBox();
    // With an owner animation that no thing carries, the box is built around the animation's own
    // location: x 5 gives 4.99 to 5.01. Without an owner, GetLocation reports that and answers (0,
    // 0).
    const Vector2 location = mOwnerAnimation != nullptr ? mOwnerAnimation->GetLocation() : GetLocation();
    const float z = GetZLocation();
    return IsoBox{location.x - 0.01f, location.x + 0.01f, location.y - 0.01f,
                  location.y + 0.01f, z - 0.01f,          z + 0.01f};
}

int32_t Light::GetSortY() const
{
    if (const Thing* thing = GetOwnerThing())
        return static_cast<int32_t>(thing->GetLocation().y);
    if (mOwnerAnimation != nullptr)
    {
        // An animation carried by a thing sorts at the carrier's y, so its light keeps the same
        // order as that thing. The fraction is cut off: 120.9 gives 120.
        const Thing* carrier = mOwnerAnimation->mOwner;
        return static_cast<int32_t>(carrier != nullptr ? carrier->GetLocation().y : mOwnerAnimation->GetLocation().y);
    }
    return static_cast<int32_t>(GetLocation().y);
}

bool Light::OwnerCreatesShadows() const
{
    const Thing* thing = GetOwnerThing();
    return thing != nullptr && thing->CreatesShadows();
}

std::string Light::GetDebugName() const
{
    const char* animText = mAnim != nullptr ? mAnim->mName.c_str() : "null";
    // Longer text is cut to 511 characters and the terminating zero. For an owner animation the
    // last number is 1 when it is stopped, else 0.
    char text[512];
    if (Thing* thing = GetOwnerThing())
        std::snprintf(text, sizeof(text), "%s %s", animText, thing->GetDebugName());
    else if (mOwnerAnimation != nullptr)
        std::snprintf(text, sizeof(text), "%s %s %d", animText, mOwnerAnimation->mName.c_str(),
                      mOwnerAnimation->mStopped ? 1 : 0);
    else
        std::snprintf(text, sizeof(text), "%s", animText);
    return text;
}

Rectangle Light::GetBounds(bool gatherZoom)
{
    return GetBounds(GetOwnerThing(), gatherZoom);
}

// The owner is used exactly as passed: null means the owner animation, if there is one, even when
// mOwner still resolves. The steps are the drawn location, the sprite's scale, the owner's angle
// and height lift, and last the growth for a parallax above 1.
Rectangle Light::GetBounds(const Thing* owner, bool gatherZoom)
{
    // The owner and its parent are resolved once here: each resolution asks the entity manager.
    Vector2 location;
    float parallax = 1.0f;
    if (owner != nullptr)
    {
        parallax = ThingParallaxFactor(*owner);
        location = OffsetAt(owner->GetLocation(), parallax);
    }
    else if (mOwnerAnimation != nullptr)
    {
        parallax = mOwnerAnimation->GetParallax();
        location = OffsetAt(mOwnerAnimation->GetLocation(), parallax);
    }
    else
    {
        VEL_REPORT("mOwner || mOwnerAnimation", nullptr, "%s", kNoOwnerMessage);
    }
    float scale = 1.0f;
    Vector2 size;
    if (mAnim != nullptr)
    {
        scale = mAnim->GetScale();
        size = mAnim->GetDrawScaleVector();
    }
    else
    {
        // With no light animation the size stays zero, so the result is an empty rectangle at the
        // owner's place.
        VEL_LOG(kLogError, "pAnim is null");
        VEL_REPORT("mAnim", nullptr, "pAnim is null");
    }

    // Bodies have no stretch channel yet, so the stretched bounds are the plain ones.
    float angle = 0.0f;
    if (owner != nullptr)
    {
        angle = ThingAngle(*owner);
        // Screen y grows downward, so height is subtracted. It is scaled by the parallax as well:
        // 100 units up at parallax 1.5 lift the light by about 130.
        location.y -= owner->GetZLocation() * kHeightToScreen * parallax;
    }
    else if (mOwnerAnimation != nullptr)
    {
        // The owner animation's scale multiplies the light's own, so 2 on a light at 0.5 gives 1.
        // A thing as owner adds no scale here.
        scale *= mOwnerAnimation->GetScale();
        angle = mOwnerAnimation->GetAngle();
        location.y -= mOwnerAnimation->GetZLocation() * kHeightToScreen * parallax;
    }

    Rectangle rect = ComputeExtents(location, Vector2(size.x * scale, size.y * scale), angle);
    if (parallax > 1.0f)
    {
        const Camera& camera = Camera::Instance();
        // A smaller zoom gives a larger growth, so the minimum zoom covers the closer views too,
        // and a rectangle filed with it need not follow the zoom.
        const float zoom = gatherZoom ? camera.mMinZoom : camera.mZoom * camera.mDebugZoom;
        const float share = (parallax - 1.0f) / zoom;
        // Width 1920, zoom 1, parallax 1.5 and a rectangle 200 wide give 960 + 100 + 1 = 1061.
        // Half of that, 530, moves the left edge out and the width becomes 1261, so the rectangle
        // grows about its centre. The added 1 makes up for the fraction lost in the cast.
        const int32_t dw = static_cast<int32_t>(static_cast<float>(camera.mViewportWidth) * share +
                                                static_cast<float>(rect.width) * (parallax - 1.0f) + 1.0f);
        const int32_t dh = static_cast<int32_t>(static_cast<float>(camera.mViewportHeight) * share +
                                                static_cast<float>(rect.height) * (parallax - 1.0f) + 1.0f);
        rect.x -= dw / 2;
        rect.width += dw;
        rect.y -= dh / 2;
        rect.height += dh;
    }
    return rect;
}

bool Light::AreBoundsSettled(const Thing* owner) const
{
    // The parent's stored pointer is tested without resolving the handle, so a handle still
    // holding a destroyed parent counts as attached and answers false.
    return mSystem != nullptr && owner != nullptr && owner->mLight == this && mOwnerAnimation == nullptr &&
           owner->is<Obstacle>() && owner->mParent.mThing == nullptr && owner->mParallax == 1.0f;
}

Rectangle Light::ComputeExtents(Vector2 location, Vector2 scale, float angle)
{
    // The location is not part of the cache key because the half size does not depend on it; a
    // light that only moves skips the trigonometry.
    if (angle != mCachedAngle || !(scale == mCachedScale))
    {
        mCachedAngle = angle;
        mCachedScale = scale;
        const TextureHandle texture = mAnim != nullptr ? mAnim->GetTexture() : TextureHandle();
        if (texture.IsValid())
        {
            if (!(texture == mTextureHandle))
            {
                mTextureHandle = texture;
                mTextureData = TextureHandleManager::Get(texture);
            }
            const Vector2 half(static_cast<float>(texture.GetWidth()) * scale.x * 0.5f,
                               static_cast<float>(texture.GetHeight()) * scale.y * 0.5f);
            // Absolute values make the box enclose the sprite at any angle. A 100 by 40 texture at
            // scale 1 has halves of 50 and 20; a quarter turn swaps them to 20 and 50.
            const float cosA = std::fabs(std::cos(angle));
            const float sinA = std::fabs(std::sin(angle));
            mHalfExtents = Vector2(cosA * half.x + sinA * half.y, sinA * half.x + cosA * half.y);
        }
        else
        {
            mHalfExtents = Vector2();
        }
    }
    const Vector2 a(location.x - mHalfExtents.x, location.y - mHalfExtents.y);
    const Vector2 b(location.x + mHalfExtents.x, location.y + mHalfExtents.y);
    // A negative scale can put corner a beyond corner b, so the smaller coordinate and the
    // absolute difference keep the width and height from going negative.
    return Rectangle(static_cast<int32_t>(std::min(a.x, b.x)), static_cast<int32_t>(std::min(a.y, b.y)),
                     static_cast<int32_t>(std::fabs(a.x - b.x)), static_cast<int32_t>(std::fabs(a.y - b.y)));
}

void Light::PrepareDraw()
{
    PrepareDrawAt(GetOffsetLocation());
}

// Only an owner animation has its placement copied onto the light animation here; with a thing as
// owner the passed location is not used.
void Light::PrepareDrawAt(Vector2 location)
{
    if (mAnim == nullptr)
        return;
    Color colour(0xFFFFFFFFu);
    if (mOwnerAnimation != nullptr)
    {
        colour = mOwnerAnimation->mBody.GetColor();
        mAnim->SetColor(colour, HashGuid(), false, true);
        mAnim->SetLocation(location);
        mAnim->SetScale(mOwnerAnimation->GetScale());
        mAnim->SetParallax(mOwnerAnimation->GetParallax(), false);
        mAnim->SetZLocation(mOwnerAnimation->GetZLocation());
    }
    // The colour starts from white or from the owner's colour on each call, so the intensity does
    // not build up between frames. Alpha 128 at intensity 0.5 gives about 0.25.
    colour = Color::WithAlpha(colour, static_cast<float>(colour.Alpha()) / 255.0f * mIntensity);
    mAnim->SetColor(colour, HashGuid(), false, true);
    mAnim->PrepareDraw();

    uint32_t extIndex = 0;
    // The record is filled in before its index is checked, so the allocation must return a
    // writable record even when the slot is full.
    DrawableExt* ext = DrawManager::AllocDrawableExt(extIndex);
    ext->Reset();
    const App* app = App::Exists() ? App::Instance() : nullptr;
    if (app != nullptr && app->mShadowMapComponent != nullptr)
    {
        RenderTarget2D* shadowMap = nullptr;
        // Shadow maps are looked up by the light's id; without one the record keeps the value that
        // Reset gave it.
        if (app->mShadowMapComponent->GetShadowMap(mId, shadowMap))
            ext->mShadowMap = shadowMap;
    }
    // A record past the slot's capacity was reported and is never submitted.
    if (!DrawManager::IsValidDrawableExtIndex(extIndex))
        return;
    mAnim->mDrawableExtIndex = extIndex;
    // The drawable is looked up after the animation's PrepareDraw and may be absent, so its index
    // is checked before the link is written.
    if (DrawManager::IsValidDrawableIndex(mAnim->mDrawable))
        DrawManager::GetDrawable(mAnim->mDrawable)->mDrawableExtIndex = extIndex;
}

void Light::Draw(float depth)
{
    if (mAnim != nullptr)
        mAnim->Draw(depth);
}

void Light::UpdateLightAnimation(float dt)
{
    if (mAnim == nullptr)
    {
        VEL_LOG(kLogError, "Light {%d}, has 'pAnim' == nullptr", mId);
        VEL_REPORT("mAnim", nullptr, "Light {%d}, has 'pAnim' == nullptr", mId);
        return;
    }
    // The mode is set again on each update because the owner's answer may have changed since
    // binding. A light on an animation has no owner thing and gets the mode without shadows.
    mAnim->mLightMode = OwnerCreatesShadows() ? kShadowModeShadow : kShadowModeNoShadow;
    // The light animation is in no manager's update list: this is its only advance.
    mAnim->Update(dt);
    mAnim->UpdateChain(dt);
}

}  // namespace vel
