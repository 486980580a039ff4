#pragma once
// Matrix4: a 4x4 float matrix stored column by column (the layout OpenGL uploads as is), a
// plain value: element (row, column) is mColumns[column][row]. Rotations are for column vectors
// and right-handed: a positive angle turns y toward z about x, and x toward y about z.
#include <cmath>

namespace vel
{

struct Matrix4
{
    float mColumns[4][4] = {};

    static constexpr Matrix4 Scale(float x, float y, float z)
    {
        Matrix4 m;
        m.mColumns[0][0] = x;
        m.mColumns[1][1] = y;
        m.mColumns[2][2] = z;
        m.mColumns[3][3] = 1.0f;
        return m;
    }

    static constexpr Matrix4 Identity() { return Scale(1.0f, 1.0f, 1.0f); }

    static constexpr Matrix4 Translation(float x, float y, float z)
    {
        Matrix4 m = Identity();
        m.mColumns[3][0] = x;
        m.mColumns[3][1] = y;
        m.mColumns[3][2] = z;
        return m;
    }

    static Matrix4 RotationX(float angle)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        Matrix4 m = Identity();
        m.mColumns[1][1] = c;
        m.mColumns[1][2] = s;
        m.mColumns[2][1] = -s;
        m.mColumns[2][2] = c;
        return m;
    }

    // A positive angle turns z toward x about y.
    static Matrix4 RotationY(float angle)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        Matrix4 m = Identity();
        m.mColumns[0][0] = c;
        m.mColumns[0][2] = -s;
        m.mColumns[2][0] = s;
        m.mColumns[2][2] = c;
        return m;
    }

    static Matrix4 RotationZ(float angle)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        Matrix4 m = Identity();
        m.mColumns[0][0] = c;
        m.mColumns[0][1] = s;
        m.mColumns[1][0] = -s;
        m.mColumns[1][1] = c;
        return m;
    }

    constexpr bool operator==(const Matrix4& o) const = default;
};

// The ordinary product for column vectors: (a * b) * v == a * (b * v).
// The row loop stays innermost: a matrix is 4-aligned and may sit at any such offset, also inside a
// 16-aligned object, and GCC 12's outer-loop vectoriser took a left operand at an offset of 4 from a
// 16-aligned object for 16-aligned and read it with aligned vector loads that fault. Each element
// is still summed over k in order from 0, so the result is the same to the bit.
// Each column is summed in a local of its own, which the compiler keeps in a register, rather than
// in the result, which it would load and store again for every term; unrolled, the four columns'
// sums run side by side instead of one after the other.
constexpr Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 m;
#pragma GCC unroll 4
    for (int column = 0; column < 4; ++column)
    {
        float sum[4] = {};
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
        {
            const float factor = b.mColumns[column][k];
            for (int row = 0; row < 4; ++row)
                sum[row] += a.mColumns[k][row] * factor;
        }
        for (int row = 0; row < 4; ++row)
            m.mColumns[column][row] = sum[row];
    }
    return m;
}

// m * (v[0], v[1], v[2], v[3]) written to out (which may be v).
constexpr void TransformVector(const Matrix4& m, const float v[4], float out[4])
{
    float result[4] = {};
    for (int row = 0; row < 4; ++row)
        result[row] = m.mColumns[0][row] * v[0] + m.mColumns[1][row] * v[1] + m.mColumns[2][row] * v[2] +
                      m.mColumns[3][row] * v[3];
    for (int row = 0; row < 4; ++row)
        out[row] = result[row];
}

}  // namespace vel
