#pragma once
// The vertex writing shared by the render mesh builders (their sources only): the values every
// vertex of one mesh shares, and the writers of one vertex and of a four-corner quad.
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"

#include <cstdint>

namespace vel
{

class RenderMesh;
struct RenderMeshVertex;

struct MeshVertexConstants
{
    float mW = 0.0f;
    float mNormal[3] = {0.0f, 0.0f, -1.0f};
    Vector2 mGlyphUvMax;
    uint32_t mColor = 0;
    Vector4 mExtra;  // x, y, z used
    float mCenterX = 0.0f;
    float mCenterY = 0.0f;
    float mParam2 = 0.0f;
    float mDepth = -1.0f;
    float mParam = 1.0f;
};

void WriteMeshVertex(RenderMeshVertex& vertex, const MeshVertexConstants& constants, float x, float y, float z,
                     Vector2 uv, Vector2 secondUv);
// Writes the corners top-left, top-right, bottom-left, bottom-right from left/right xs and
// top/bottom ys (flat; zs[0] for all) or zs (upright; ys[0] for all), and gives the mesh the
// shared quad index table.
void WriteQuadVertices(RenderMesh& mesh, RenderMeshVertex* vertices, const MeshVertexConstants& constants,
                       const float xs[2], const float ys[2], const float zs[2], bool upright, Vector2 uvMin,
                       Vector2 uvMax, Vector2 secondUvMin, Vector2 secondUvMax);

}  // namespace vel
