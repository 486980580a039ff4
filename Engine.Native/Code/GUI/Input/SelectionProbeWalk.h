#pragma once
// The walk of a free-form selection probe over the 1920x1080 design screen: each step moves the
// probe by its stride, and an axis allowed to wrap brings a probe that left the screen back in at
// the opposite edge, once per walk. The world's free-form cursor and the menus' selection search
// walk the same way; each keeps its own candidates and distance rules.
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

struct SelectionProbeWalk
{
    static constexpr float kScreenWidth = 1920.0f;
    static constexpr float kScreenHeight = 1080.0f;

    void Step()
    {
        mProbe += mStride;
        if (mWrapX && !mWrappedX && (mProbe.x < 0.0f || mProbe.x > kScreenWidth))
        {
            mProbe.x = WrapFloat(mProbe.x, 0.0f, kScreenWidth);
            mWrappedX = true;
        }
        if (mWrapY && !mWrappedY && (mProbe.y < 0.0f || mProbe.y > kScreenHeight))
        {
            mProbe.y = WrapFloat(mProbe.y, 0.0f, kScreenHeight);
            mWrappedY = true;
        }
    }

    Vector2 mProbe;
    Vector2 mStride;
    bool mWrapX = false;
    bool mWrapY = false;
    bool mWrappedX = false;
    bool mWrappedY = false;
};

}  // namespace vel
