/*
 * Builds a scale matrix, then writes the translation that moves centre to the clip-space origin;
 * size must be nonzero.
 */
#include "Code/Rendering/ViewMatrix2D.h"

namespace vel
{

Matrix4 CreateViewMatrix2D(Vector2 centre, float scale, Vector2 size)
{
    const float sx = 2.0f * scale / size.x;
    const float sy = -2.0f * scale / size.y;
    Matrix4 m = Matrix4::Scale(sx, sy, 1.0f);
    m.mColumns[3][0] = -centre.x * sx;
    m.mColumns[3][1] = -centre.y * sy;
    return m;
}

}  // namespace vel
