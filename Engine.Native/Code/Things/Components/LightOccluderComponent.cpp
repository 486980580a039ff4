/*
 * Copies a thing's collision polygon and turns a stored outline into the drawable and point list
 * that the renderer takes, shifting the points when the owner's layer has another parallax scale.
 */
#include "Code/Things/Components/LightOccluderComponent.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"

namespace vel
{

Polygon LightOccluderComponent::CopyOwnerGeometry(const Thing& thing)
{
    VEL_CHECK(thing.GetData() != nullptr, "thingData", nullptr);
    return thing.mGeometry.has_value() ? *thing.mGeometry : Polygon();
}

bool LightOccluderComponent::BuildDrawCommand(Drawable& drawable, DrawableExt& points)
{
    // Without an owner or any points this answers false and leaves both outputs untouched.
    if (mOwner == nullptr || !mPolygon.has_value() || mPolygon->mPoints.empty())
        return false;
    BuildDrawCommand(*mPolygon, mOwner->GetScale(), mOwner->GetOffsetLocationOfSelf(1.0f), drawable, points);
    return true;
}

void LightOccluderComponent::BuildDrawCommand(const Polygon& polygon, float scale, Vector2 location,
                                              Drawable& drawable, DrawableExt& points)
{
    drawable = Drawable();
    drawable.mTexture = DrawManager::GetWhiteTextureHandle();
    drawable.mColor = Color(kOccluderColor);
    drawable.mDepth = 0.0f;
    points.mPoints = polygon.mPoints;
    Vector2 offset;
    if (scale != 1.0f)
    {
        // The outline is in world units; a layer of another parallax shows it elsewhere on screen.
        const Camera& camera = Camera::Instance();
        // Projects the location to the screen at the layer's scale and back at scale 1. The
        // difference is the shift that every point needs, so the outline keeps its shape.
        offset = camera.ScreenToWorldParallax(camera.WorldToScreenParallax(location, scale), 1.0f) - location;
        for (Vector2& point : points.mPoints)
            point += offset;
    }
    // An empty polygon has no front point, so the position falls back to zero.
    const Vector2 first = polygon.mPoints.empty() ? Vector2() : polygon.mPoints.front() + offset;
    drawable.mPosition = Vector4{first.x, first.y, 0.0f, 0.0f};
}

}  // namespace vel
