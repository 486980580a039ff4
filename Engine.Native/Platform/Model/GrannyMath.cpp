/*
 * Does quaternion, matrix and transform arithmetic on plain values, keeping no state and
 * allocating nothing. TransformToMatrix turns a position, rotation and scale into a matrix, the
 * two multiplies chain such matrices, and Invert4x4 with MatrixToTransform leads back from a
 * matrix to a transform. Interpolation works on the transforms instead, blending rotations as
 * quaternions. Degenerate input gets an identity in place of a division by nearly zero, whether it
 * is a quaternion without length, a flattened axis or a singular matrix.
 */
#include "Platform/Model/GrannyMath.h"

#include <cmath>
#include <cstring>

namespace vel::granny_math
{
namespace
{
// Below this a quaternion or scale counts as having no length.
constexpr float kGrannyTinyLength = 1e-12f;
// Below this sine of the half angle a slerp falls back to the normalised lerp.
constexpr float kGrannyTinySine = 1e-6f;

// t is not clamped, so a value outside 0 to 1 extrapolates: from 2 to 4, t = 1.5 gives 5.
float Lerp(float a, float b, float t)
{
    return a + (b - a) * t;
}

// For unit quaternions this is the cosine of half the angle between the two rotations, up to sign.
// A negative result means that the two lie on opposite halves of the sphere, which NlerpShortest
// tests for.
float Dot(const Quat& a, const Quat& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

}  // namespace

Quat LoadQuat(const float* q)
{
    return Quat{q[0], q[1], q[2], q[3]};
}

void StoreQuat(const Quat& q, float* out)
{
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}

// The Hamilton product. The order matters: rotating a vector by the result turns it by b first and
// then by a.
Quat Multiply(const Quat& a, const Quat& b)
{
    return Quat{a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// This undoes the rotation of q only when q has unit length, so normalise first if that is in
// doubt.
Quat Conjugate(const Quat& q)
{
    return Quat{-q.x, -q.y, -q.z, q.w};
}

Quat Normalize(const Quat& q)
{
    float lengthSquared = Dot(q, q);
    // The test is on the squared length, so a quaternion shorter than about 1e-6 becomes the
    // identity. The negated comparison also catches NaN, and the finite check catches an
    // overflowed length, which would otherwise scale all four parts to zero.
    if (!(lengthSquared > kGrannyTinyLength) || !std::isfinite(lengthSquared))
        return Quat{0.0f, 0.0f, 0.0f, 1.0f};
    float scale = 1.0f / std::sqrt(lengthSquared);
    return Quat{q.x * scale, q.y * scale, q.z * scale, q.w * scale};
}

Quat NlerpShortest(const Quat& a, const Quat& b, float t)
{
    // q and -q are the same rotation, so b may be flipped to the side of a. Without this, halfway
    // from (0, 0, 0, 1) to (0, 0, 0, -1) would be all zeros, although both ends are the same
    // rotation.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    return Normalize(
        Quat{Lerp(a.x, sign * b.x, t), Lerp(a.y, sign * b.y, t), Lerp(a.z, sign * b.z, t), Lerp(a.w, sign * b.w, t)});
}

Quat SlerpFromIdentity(const Quat& q, float t)
{
    // A negative w means a turn of more than 180 degrees; negating all four parts gives the same
    // rotation the short way round.
    Quat shortest = q.w < 0.0f ? Quat{-q.x, -q.y, -q.z, -q.w} : q;
    shortest = Normalize(shortest);
    float sineHalf = std::sqrt(shortest.x * shortest.x + shortest.y * shortest.y + shortest.z * shortest.z);
    if (sineHalf < kGrannyTinySine)
        return NlerpShortest(Quat{0.0f, 0.0f, 0.0f, 1.0f}, shortest, t);
    // atan2 of sine and cosine stays accurate for small angles, where an arc cosine of w would
    // lose digits. For a quarter turn about z, q is (0, 0, 0.707, 0.707) and the half angle is 45
    // degrees; t = 0.5 scales it to 22.5, and the result (0, 0, 0.383, 0.924) is a turn of 45
    // degrees.
    float halfAngle = std::atan2(sineHalf, shortest.w);
    float scaledHalf = halfAngle * t;
    float axisScale = std::sin(scaledHalf) / sineHalf;
    return Quat{shortest.x * axisScale, shortest.y * axisScale, shortest.z * axisScale, std::cos(scaledHalf)};
}

void SetIdentity(float* m)
{
    memset(m, 0, 16 * sizeof(float));
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void Multiply4x4(const float* a, const float* b, float* out)
{
    // Column by column: out's column j is a's columns weighted by b's column j, which the compiler
    // turns into four-wide vector arithmetic.
    float result[16];
    for (int column = 0; column < 4; ++column)
    {
        const float* weights = b + column * 4;
        for (int row = 0; row < 4; ++row)
            result[column * 4 + row] =
                a[row] * weights[0] + a[4 + row] * weights[1] + a[8 + row] * weights[2] + a[12 + row] * weights[3];
    }
    // The product is finished in a local array before out is written, since out may be the same
    // memory as a or b.
    memcpy(out, result, sizeof(result));
}

// Leaves out the terms that b's last row makes zero, which takes 48 multiplications where the full
// product takes 64. Only b has to be affine; all four rows of a are used.
void MultiplyByAffine(const float* a, const float* b, float* out)
{
    float result[16];
    for (int column = 0; column < 3; ++column)
    {
        const float* weights = b + column * 4;
        for (int row = 0; row < 4; ++row)
            result[column * 4 + row] = a[row] * weights[0] + a[4 + row] * weights[1] + a[8 + row] * weights[2];
    }
    // b's translation is carried through a, then a's own translation is added with weight one.
    // With a moving by (1, 0, 0) and b by (0, 2, 0) the result moves by (1, 2, 0).
    for (int row = 0; row < 4; ++row)
        result[12 + row] = a[row] * b[12] + a[4 + row] * b[13] + a[8 + row] * b[14] + a[12 + row];
    memcpy(out, result, sizeof(result));
}

void TransformToMatrix(const GrannyTransform& transform, float* m)
{
    // In double precision, so that quarter turns give exact zeros and ones.
    const float* o = transform.Orientation;
    double x = o[0], y = o[1], z = o[2], w = o[3];
    double lengthSquared = x * x + y * y + z * z + w * w;
    // Same fallback as in Normalize, so a transform with a zero or NaN orientation still gives an
    // unrotated matrix.
    if (!(lengthSquared > kGrannyTinyLength) || !std::isfinite(lengthSquared))
    {
        x = y = z = 0.0;
        w = 1.0;
    }
    else
    {
        double scale = 1.0 / std::sqrt(lengthSquared);
        x *= scale;
        y *= scale;
        z *= scale;
        w *= scale;
    }
    double xx = x * x, yy = y * y, zz = z * z;
    double xy = x * y, xz = x * z, yz = y * z;
    double wx = w * x, wy = w * y, wz = w * z;
    const float* s = transform.Scale;
    // Each column is a rotated axis times its own scale, so scaling happens along the local axes
    // before the rotation. For a quarter turn about z, zz and wz are both 0.5: m[0] is 1 - 2 * 0.5
    // = 0 and m[1] is 2 * 0.5 = 1, which turns the x axis onto y.
    m[0] = static_cast<float>((1.0 - 2.0 * (yy + zz)) * s[0]);
    m[1] = static_cast<float>(2.0 * (xy + wz) * s[0]);
    m[2] = static_cast<float>(2.0 * (xz - wy) * s[0]);
    m[3] = 0.0f;
    m[4] = static_cast<float>(2.0 * (xy - wz) * s[1]);
    m[5] = static_cast<float>((1.0 - 2.0 * (xx + zz)) * s[1]);
    m[6] = static_cast<float>(2.0 * (yz + wx) * s[1]);
    m[7] = 0.0f;
    m[8] = static_cast<float>(2.0 * (xz + wy) * s[2]);
    m[9] = static_cast<float>(2.0 * (yz - wx) * s[2]);
    m[10] = static_cast<float>((1.0 - 2.0 * (xx + yy)) * s[2]);
    m[11] = 0.0f;
    m[12] = transform.Position[0];
    m[13] = transform.Position[1];
    m[14] = transform.Position[2];
    m[15] = 1.0f;
}

// Builds the matrix of cofactors, already transposed, and divides it by the determinant. The input
// is copied first, so out may be m itself.
bool Invert4x4(const float* m, float* out)
{
    // Cofactor expansion in double precision, so that ordinary bone chains invert exactly enough.
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = m[i];
    double inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The first row of the cofactors times the first column of m gives the determinant without
    // further products. For a uniform scale of 2, inv[0] is 4 and the determinant 8, so out[0]
    // becomes 0.5.
    double determinant = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The bound is far below what small scales give: a uniform scale of 1e-5 has a determinant of
    // about 1e-15 and still inverts. NaN fails the first comparison and takes the identity path
    // too.
    if (!(std::fabs(determinant) > 1e-30) || !std::isfinite(determinant))
    {
        SetIdentity(out);
        return false;
    }
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(inv[i] / determinant);
    return true;
}

// Reads the scale as the lengths of the first three columns, divides it out, and turns the
// remaining axes into a quaternion. The last row is not looked at.
void MatrixToTransform(const float* m, GrannyTransform& out)
{
    out.Position[0] = m[12];
    out.Position[1] = m[13];
    out.Position[2] = m[14];
    float axes[3][3];
    float scale[3];
    for (int column = 0; column < 3; ++column)
    {
        const float* axis = m + column * 4;
        scale[column] = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    }
    // A mirrored matrix keeps a proper rotation by taking the mirror into the x scale.
    float determinant =
        m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) + m[8] * (m[1] * m[6] - m[5] * m[2]);
    // Lengths are never negative, so the mirror has to be put back by sign. A matrix mirrored in y
    // alone, with diagonal (1, -1, 1), comes out as scale (-1, 1, 1) with a half turn about z,
    // which multiplies back to the same matrix.
    if (determinant < 0.0f)
        scale[0] = -scale[0];
    for (int column = 0; column < 3; ++column)
    {
        const float* axis = m + column * 4;
        // An axis scaled to nothing has no direction left, so the matching unit axis stands in for
        // it and the division by zero is avoided. The near-zero scale itself is still written out.
        bool flat = !(std::fabs(scale[column]) > kGrannyTinyLength);
        for (int row = 0; row < 3; ++row)
            axes[column][row] = flat ? (row == column ? 1.0f : 0.0f) : axis[row] / scale[column];
        out.Scale[column] = scale[column];
    }
    // The largest of w, x, y, z is found from the diagonal first, which keeps the division stable.
    float r00 = axes[0][0], r11 = axes[1][1], r22 = axes[2][2];
    float trace = r00 + r11 + r22;
    Quat q;
    if (trace > 0.0f)
    {
        // The trace of a rotation is 4ww - 1, so s is 4w, and a positive trace keeps it above 2. A
        // quarter turn about z has trace 1: s is 2.83, z is (1 + 1) / 2.83 = 0.707 and w is 0.707.
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = Quat{(axes[1][2] - axes[2][1]) / s, (axes[2][0] - axes[0][2]) / s, (axes[0][1] - axes[1][0]) / s,
                 0.25f * s};
    }
    else if (r00 > r11 && r00 > r22)
    {
        // Near a half turn w approaches zero and cannot be divided by. The largest diagonal entry
        // then marks the largest of x, y and z, and s is four times that part, here x.
        float s = std::sqrt(1.0f + r00 - r11 - r22) * 2.0f;
        q = Quat{0.25f * s, (axes[1][0] + axes[0][1]) / s, (axes[2][0] + axes[0][2]) / s,
                 (axes[1][2] - axes[2][1]) / s};
    }
    else if (r11 > r22)
    {
        float s = std::sqrt(1.0f + r11 - r00 - r22) * 2.0f;
        q = Quat{(axes[1][0] + axes[0][1]) / s, 0.25f * s, (axes[2][1] + axes[1][2]) / s,
                 (axes[2][0] - axes[0][2]) / s};
    }
    else
    {
        float s = std::sqrt(1.0f + r22 - r00 - r11) * 2.0f;
        q = Quat{(axes[2][0] + axes[0][2]) / s, (axes[2][1] + axes[1][2]) / s, 0.25f * s,
                 (axes[0][1] - axes[1][0]) / s};
    }
    // With shear the axes are not perpendicular and q is not quite of unit length, so it is
    // normalised before it is stored.
    StoreQuat(Normalize(q), out.Orientation);
}

void LerpTransform(const GrannyTransform& a, const GrannyTransform& b, float t, GrannyTransform& out)
{
    // Built in a local so that out may be a or b.
    GrannyTransform result;
    for (int i = 0; i < 3; ++i)
    {
        result.Position[i] = Lerp(a.Position[i], b.Position[i], t);
        result.Scale[i] = Lerp(a.Scale[i], b.Scale[i], t);
    }
    StoreQuat(NlerpShortest(LoadQuat(a.Orientation), LoadQuat(b.Orientation), t), result.Orientation);
    out = result;
}

}  // namespace vel::granny_math
