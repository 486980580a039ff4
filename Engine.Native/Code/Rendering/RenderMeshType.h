#pragma once
// RenderMeshType: how a Drawable's mesh lies in the isometric view (the Drawable's mMeshType, one
// byte). The mesh builders handle Flat and Vertical; Mesh and Sprite are further values of the
// thing data's "MeshType" key, which the quad builders report as unhandled.
#include <cstdint>

namespace vel
{

enum class RenderMeshType : uint8_t
{
    Flat = 0,      // lies on the ground
    Vertical = 1,  // stands upright
    Mesh = 2,
    Sprite = 3,
};

}  // namespace vel
