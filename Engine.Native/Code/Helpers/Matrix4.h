#pragma once
// Matrix4: a 4x4 float matrix stored column by column (the layout OpenGL uploads as is), a
// plain value: element (row, column) is mColumns[column][row].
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

    constexpr bool operator==(const Matrix4& o) const = default;
};

// The ordinary product for column vectors: (a * b) * v == a * (b * v).
constexpr Matrix4 operator*(const Matrix4& a, const Matrix4& b)
{
    Matrix4 m;
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.mColumns[k][row] * b.mColumns[column][k];
            m.mColumns[column][row] = sum;
        }
    }
    return m;
}

}  // namespace vel
