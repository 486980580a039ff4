#pragma once
// Quaternion and matrix arithmetic of the runtime. Quaternions are (x, y, z, w); matrices are 16
// floats, column-major for column vectors.
#include "Platform/Model/GrannyRuntime.h"

namespace vel::granny_math
{

struct Quat
{
    float x, y, z, w;
};

Quat LoadQuat(const float* q);
void StoreQuat(const Quat& q, float* out);
Quat Multiply(const Quat& a, const Quat& b);  // a after b
Quat Conjugate(const Quat& q);
// The unit quaternion in the direction of q; the identity when q has no length.
Quat Normalize(const Quat& q);
// Normalised lerp from a to b along the shorter arc.
Quat NlerpShortest(const Quat& a, const Quat& b, float t);
// Spherical interpolation from the identity to q along the shorter arc.
Quat SlerpFromIdentity(const Quat& q, float t);

void SetIdentity(float* m);
// out = a x b; out may be a or b.
void Multiply4x4(const float* a, const float* b, float* out);
// The same for a b whose last row is (0, 0, 0, 1), as the matrices of transforms are.
void MultiplyByAffine(const float* a, const float* b, float* out);
// translation x rotation x scale.
void TransformToMatrix(const GrannyTransform& transform, float* m);
// The inverse of m; false (and the identity) when m is singular.
bool Invert4x4(const float* m, float* out);
// Translation, rotation and scale of an affine matrix; shear is dropped.
void MatrixToTransform(const float* m, GrannyTransform& out);

void LerpTransform(const GrannyTransform& a, const GrannyTransform& b, float t, GrannyTransform& out);

}  // namespace vel::granny_math
