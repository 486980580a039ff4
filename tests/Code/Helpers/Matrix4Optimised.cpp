// The matrix product compiled with optimisation and without sanitizers, whatever the preset: the
// vectoriser only acts there, and it once read a left operand that sits at an offset of 4, 8 or
// 12 inside a 16-aligned object with aligned vector loads, which fault.
#include "Code/Helpers/Matrix4.h"

#include <gtest/gtest.h>

#include <memory>

namespace vel
{
namespace
{

struct alignas(16) Quad
{
    float mValues[4] = {};
};

// A matrix after `Pad` floats of a 16-aligned object, as a model animation holds its
// view-projection after its bounds.
template <int Pad>
struct Holder
{
    Quad mAligned;
    float mPad[Pad] = {};
    Matrix4 mMatrix;
};

Matrix4 Numbered()
{
    Matrix4 m;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            m.mColumns[column][row] = static_cast<float>(1 + column * 4 + row);
    return m;
}

template <int Pad>
[[gnu::noinline]] Matrix4 MemberTimes(const Holder<Pad>& holder, const Matrix4& right)
{
    return holder.mMatrix * right;
}

template <int Pad>
void CheckMemberProduct()
{
    SCOPED_TRACE(testing::Message() << "offset " << offsetof(Holder<Pad>, mMatrix));
    const auto holder = std::make_unique<Holder<Pad>>();
    holder->mMatrix = Numbered();
    EXPECT_EQ(MemberTimes(*holder, Matrix4::Identity()), Numbered());
    const Matrix4 scaled = MemberTimes(*holder, Matrix4::Scale(2.0f, 3.0f, 4.0f));
    const float factors[4] = {2.0f, 3.0f, 4.0f, 1.0f};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(scaled.mColumns[column][row], Numbered().mColumns[column][row] * factors[column]);
}

TEST(Matrix4Optimised, AMemberAtAnyOffsetOfASixteenAlignedObjectMultipliesOnTheLeft)
{
    CheckMemberProduct<1>();
    CheckMemberProduct<2>();
    CheckMemberProduct<3>();
    CheckMemberProduct<4>();
}

}  // namespace
}  // namespace vel
