#pragma once
// LightOccluderComponent: the outline by which a thing stops light and casts a shadow. It has no
// thing system; the world's light pass asks every occluder for its draw command.
//
// The outline is absent until the owner's geometry is built, which copies the owner's collision
// polygon into it (the owner mirrors it when it flips). It is drawn as one solid red polygon on
// the white texture at depth 0; an owner with a parallax scale other than 1 shifts it by where
// that parallax shows its location. Main thread only.
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Components/ThingComponent.h"
#include "Code/Things/Polygon.h"

#include <optional>

namespace vel
{

struct Drawable;
struct DrawableExt;

class LightOccluderComponent : public ThingComponent
{
public:
    // The colour of an occluder in the light pass.
    static constexpr uint32_t kOccluderColor = 0xFFFF0000u;

    explicit LightOccluderComponent(Thing* owner) : ThingComponent(owner) {}

    void Reset() override {}
    ThingComponentType GetType() const override { return ThingComponentType::LightOccluder; }

    // A copy of the thing's collision polygon (the thing must have data); the occluder takes it
    // whenever the thing's geometry is rebuilt.
    static Polygon CopyOwnerGeometry(const Thing& thing);

    // Fills the drawable and its point list with the outline at the owner's offset location and
    // parallax scale; false, leaving both alone, while there is no outline or owner.
    bool BuildDrawCommand(Drawable& drawable, DrawableExt& points);
    // The outline's drawable: the default one on the white texture, in the occluder colour at
    // depth 0, placed at the first point, with every point copied; for a scale other than 1 all of
    // it shifted by the offset that parallax gives the location on screen.
    static void BuildDrawCommand(const Polygon& polygon, float scale, Vector2 location, Drawable& drawable,
                                 DrawableExt& points);

    std::optional<Polygon> mPolygon;
};

}  // namespace vel
