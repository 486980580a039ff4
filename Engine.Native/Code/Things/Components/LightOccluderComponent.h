#pragma once
// LightOccluderComponent: the outline by which a thing stops light and casts a shadow.
//
// Least form: occlusion is not drawn yet. The component answers its type code and keeps the
// occluding outline that its owner mirrors when it flips.
#include "Code/Things/Components/ThingComponent.h"
#include "Code/Things/Polygon.h"

namespace vel
{

class LightOccluderComponent : public ThingComponent
{
public:
    explicit LightOccluderComponent(Thing* owner) : ThingComponent(owner) {}
    ThingComponentType GetType() const override { return ThingComponentType::LightOccluder; }
    // A copy of the thing's collision polygon (the thing must have data); the occluder takes it
    // whenever the thing's geometry is rebuilt.
    static Polygon CopyOwnerGeometry(const Thing& thing);

    Polygon mPolygon;
};

}  // namespace vel
