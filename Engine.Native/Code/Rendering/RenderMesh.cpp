#include "Code/Rendering/RenderMesh.h"

namespace vel
{

float RenderMesh::sZPassCullRadius = 40.0f;

}  // namespace vel
