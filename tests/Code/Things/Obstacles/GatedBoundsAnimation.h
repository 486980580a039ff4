#pragma once
// A main animation for the tests of an obstacle's cached draw rectangle: every computation of its
// bounds passes a CallGate, so a test can hold two callers inside one obstacle's computation at
// once. Made by the test, not by a pool; it draws and advances nothing.
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Animations/Animation.h"
#include "Support/CallGate.h"

namespace vel::test
{

class GatedBoundsAnimation final : public Animation
{
public:
    static constexpr int32_t kWidth = 40;
    static constexpr int32_t kHeight = 60;

    // With `widens`, each computation is one pixel wider than the one that arrived before it, so a
    // test can tell whose computation a cache keeps.
    GatedBoundsAnimation(Vector2 location, CallGate& gate, bool widens = false)
        : Animation(kType), mGate(gate), mWidens(widens)
    {
        mLocation = location;
    }

    // What a computation gives at `location`: kWidth (plus `widening`) by kHeight, centred across
    // the location and standing on it.
    static Rectangle BoundsAt(Vector2 location, int32_t widening = 0)
    {
        return Rectangle(TruncateToInt32(location.x) - kWidth / 2, TruncateToInt32(location.y) - kHeight,
                         kWidth + widening, kHeight);
    }

    Rectangle GetLocalBounds(Vector2 location, float, float) const override
    {
        const int32_t arrival = mGate.Arrive();
        return BoundsAt(location, mWidens ? arrival : 0);
    }
    void PrepareDraw() override {}
    void Draw(float) override {}
    void Update(float) override {}
    int32_t UpdateChain(float) override { return 0; }
    void SubmitDrawable(uint32_t) override {}

private:
    CallGate& mGate;
    const bool mWidens;
};

}  // namespace vel::test
