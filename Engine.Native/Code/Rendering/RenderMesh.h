#pragma once
// The render meshes. Present so far: the z-pass cull radius (a mesh within it of the view takes
// part in the z pass), 40.0 at start and copied from the option ZPassCullRadius when options are
// applied. Mesh assignment and drawing come with the renderer. Written on the main thread.

namespace vel
{

class RenderMesh
{
public:
    static float sZPassCullRadius;
};

}  // namespace vel
