#pragma once
// The renderer's 2D view matrix: an orthographic projection of the world (y down) onto clip space
// (y up) that puts `centre` in the middle of a viewport of `size` pixels at `scale` pixels per world
// unit. Depth passes through unchanged.
#include "Code/Helpers/Matrix4.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

Matrix4 CreateViewMatrix2D(Vector2 centre, float scale, Vector2 size);

}  // namespace vel
