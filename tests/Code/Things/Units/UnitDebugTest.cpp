/*
 * Draws a unit's debug overlay through DrawDebug and checks the requests it makes. SetUp puts a
 * recorder on DrawManager and turns the extents view on; the recorder appends each request to
 * mDrawn, and Drawn picks them out by kind and colour. A test sets the unit's fields directly,
 * calls DrawDebug and then reads the result. The recorder and the option are static, so TearDown
 * puts them back before the base fixture goes.
 */
#include "Code/Combat/Effects/Effect.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Color.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/ModelAnimation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Support/AssertRecorder.h"
#include "UnitTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class UnitDebugTest : public test::UnitFixture
{
protected:
    void SetUp() override
    {
        test::UnitFixture::SetUp();
        DrawManager::sRecorder = [this](const DrawRequest& request) { mDrawn.push_back(request); };
        ConfigOptions::DrawExtents = true;
    }

    void TearDown() override
    {
        ConfigOptions::DrawExtents = false;
        DrawManager::sRecorder = nullptr;
        test::UnitFixture::TearDown();
    }

    // Both keys are needed: the same colour serves a circle for one effect and an arc for another,
    // and the tests count them apart.
    std::vector<DrawRequest> Drawn(DrawRequest::Kind kind, Color colour) const
    {
        std::vector<DrawRequest> found;
        for (const DrawRequest& request : mDrawn)
            if (request.mKind == kind && request.mColor == colour)
                found.push_back(request);
        return found;
    }

    std::vector<DrawRequest> mDrawn;
};

TEST_F(UnitDebugTest, TheOverlayShowsFacingArmourCoverageDefencesAndThePushOut)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    unit.mUseScreenLocation = true;
    unit.mLife->mArmorCoverage = 1.0f;
    unit.mLife->mInvulnerableCoverage = 2.0f;
    Effect bubble;
    bubble.mData.mDef.mType = EffectType::PROJECTILE_DEFENSE;
    bubble.mData.mDef.mRange = 80.0f;
    Effect shield;
    shield.mData.mDef.mType = EffectType::PROJECTILE_DEFENSE;
    shield.mData.mDef.mRange = 90.0f;
    shield.mData.mDef.mAngleCoverage = 1.0f;
    // mEffects holds plain pointers to locals, so the list has to be cleared before the test ends.
    unit.mStatus.mEffects = {&bubble, &shield};
    unit.mCollisionTranslation = Vector2(1, 0);
    unit.DrawDebug();

    const std::vector<DrawRequest> facing = Drawn(DrawRequest::Kind::Line, Color(0xFF800080u));
    ASSERT_EQ(facing.size(), 1u);
    EXPECT_EQ(facing[0].mStart, Vector2(500, 500));
    EXPECT_NEAR(facing[0].mEnd.x, 560.0f, 1e-3f);
    EXPECT_EQ(Drawn(DrawRequest::Kind::Line, Color(0xFFA9A9A9u)).size(), 2u);
    const std::vector<DrawRequest> coverage = Drawn(DrawRequest::Kind::Arc, Color(0xFF7B68EEu));
    ASSERT_EQ(coverage.size(), 1u);
    // A coverage of 2 is split evenly about the facing, 1 to each side, which gives -1 to 1.
    EXPECT_EQ(coverage[0].mAngles, Vector2(-1.0f, 1.0f));
    EXPECT_EQ(coverage[0].mRadius, 60.0f);
    const std::vector<DrawRequest> circles = Drawn(DrawRequest::Kind::Circle, Color(0xFF00FFFFu));
    ASSERT_EQ(circles.size(), 1u);
    // bubble sets no mAngleCoverage and becomes a full circle, shield sets 1 and becomes an arc;
    // the radii 80 and 90 are their mRange values.
    EXPECT_EQ(circles[0].mRadius, 80.0f);
    const std::vector<DrawRequest> arcs = Drawn(DrawRequest::Kind::Arc, Color(0xFF00FFFFu));
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_EQ(arcs[0].mRadius, 90.0f);
    EXPECT_EQ(arcs[0].mSegments, 64.0f);
    const std::vector<DrawRequest> pushOut = Drawn(DrawRequest::Kind::Line, Color(0xFFFF00FFu));
    ASSERT_EQ(pushOut.size(), 1u);
    // The push-out is drawn ten times enlarged: (1, 0) from x = 500 ends at 510.
    EXPECT_EQ(pushOut[0].mEnd, Vector2(510, 500));
    unit.mStatus.mEffects.clear();

    // Without the extents view the unit adds nothing.
    mDrawn.clear();
    ConfigOptions::DrawExtents = false;
    unit.DrawDebug();
    EXPECT_TRUE(Drawn(DrawRequest::Kind::Line, Color(0xFF800080u)).empty());
}

TEST_F(UnitDebugTest, AModelUnitWhoseModelIsNotLoadedShowsItsOverlayWithoutBones)
{
    Unit& unit = SpawnUnitNamed("Walker", Vector2(500, 500));
    unit.mUseScreenLocation = true;
    ModelAnimation model;
    model.mName = HashGuid("WalkerModel");
    model.mOwner = &unit;
    unit.mGrannyModel.mModelFileName = HashGuid("NotLoadedModel");
    Animation* own = unit.mAnimation;
    unit.mAnimation = &model;
    {
        test::AssertRecorder asserts;
        unit.DrawDebug();
        EXPECT_TRUE(asserts.Saw("Model NotLoadedModel is not loaded"));
    }
    // model is a local, so the unit gets its own animation back before model is destroyed.
    unit.mAnimation = own;
    model.mOwner = nullptr;
    unit.mGrannyModel.mModelFileName = HashGuid();
    // The facing line shows that the draw carries on after the failed model lookup.
    EXPECT_FALSE(Drawn(DrawRequest::Kind::Line, Color(0xFF800080u)).empty());
    EXPECT_TRUE(Drawn(DrawRequest::Kind::Rectangle, Color(81, 204, 250, 255)).empty());
}

TEST_F(UnitDebugTest, AStillUnitWithOneAngleAndFullArmourShowsNoFacingOrArmour)
{
    Unit& turret = SpawnUnitNamed("Turret", Vector2(500, 500));
    turret.mUseScreenLocation = true;
    // The extents view is on, so the missing lines follow from the unit's own values; the
    // collision translation is left as spawned, hence no push-out line either.
    turret.DrawDebug();
    EXPECT_TRUE(Drawn(DrawRequest::Kind::Line, Color(0xFF800080u)).empty());
    EXPECT_TRUE(Drawn(DrawRequest::Kind::Line, Color(0xFFA9A9A9u)).empty());
    EXPECT_TRUE(Drawn(DrawRequest::Kind::Line, Color(0xFFFF00FFu)).empty());
}

}  // namespace
}  // namespace vel
