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

    constexpr bool operator==(const Matrix4& o) const = default;
};

}  // namespace vel
