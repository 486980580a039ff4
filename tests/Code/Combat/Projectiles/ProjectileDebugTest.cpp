/*
 * Checks what a projectile draws for debugging by calling DrawDebug directly and looking at the
 * result. The fixture switches the extents on and installs a recorder in DrawManager that copies
 * round shapes into mShapes, so one test can read them back in draw order. The other test reads
 * the Debug layer's animation list, where an instant blast leaves its mark.
 */
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/AnimationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class ProjectileDebugTest : public test::ProjectileFixture
{
protected:
    void SetUp() override
    {
        test::ProjectileFixture::SetUp();
        ConfigOptions::DrawExtents = true;
        // The lambda captures the fixture, so it must not outlive it. Requests of other kinds are
        // dropped, which keeps the indices into mShapes stable.
        DrawManager::sRecorder = [this](const DrawRequest& request) {
            if (request.mKind == DrawRequest::Kind::Circle || request.mKind == DrawRequest::Kind::Ellipse ||
                request.mKind == DrawRequest::Kind::Arc)
                mShapes.push_back(request);
        };
    }

    void TearDown() override
    {
        // Recorder and flag are static: left set, the recorder would write into a destroyed
        // fixture and the flag would carry over into the next test.
        DrawManager::sRecorder = nullptr;
        ConfigOptions::DrawExtents = false;
        test::ProjectileFixture::TearDown();
    }

    std::vector<DrawRequest> mShapes;
};

TEST_F(ProjectileDebugTest, TheExtentsShowTheDefenseReachAndTheBlastWithItsHollowCore)
{
    ProjectileData& guard = AddProjectileData("Guard");
    guard.mDef.mProjectileDefenseRadius = 100.0f;
    guard.mDef.mMultiDetonate = true;
    guard.mDef.mDamageRadiusScaleY = 0.5f;
    guard.mDef.mHollowBlastRadiusBand = 20.0f;
    Projectile* projectile = Fire("Guard", Vector2(500.0f, 500.0f), 0.0f);
    projectile->mBlastRadius = 60.0f;
    projectile->DrawDebug();
    // In draw order: the defence reach of 100, the blast of 60 squashed to half its height, then
    // the hollow core at 60 - 20 = 40.
    ASSERT_EQ(mShapes.size(), 3u);
    EXPECT_EQ(mShapes[0].mKind, DrawRequest::Kind::Circle);
    EXPECT_FLOAT_EQ(mShapes[0].mRadius, 100.0f);
    EXPECT_FLOAT_EQ(mShapes[0].mSegments, 64.0f);
    EXPECT_EQ(mShapes[0].mColor, Color(0xFF00FFFFu));
    EXPECT_EQ(mShapes[1].mKind, DrawRequest::Kind::Ellipse);
    EXPECT_FLOAT_EQ(mShapes[1].mRadius, 60.0f);
    EXPECT_EQ(mShapes[1].mFactor, Vector2(1.0f, 0.5f));
    EXPECT_EQ(mShapes[1].mColor, Color(0xFFFF0000u));
    EXPECT_FLOAT_EQ(mShapes[2].mRadius, 40.0f);
    EXPECT_EQ(mShapes[2].mColor, Color(0xFFFFA500u));

    mShapes.clear();
    ConfigOptions::DrawExtents = false;
    projectile->DrawDebug();
    EXPECT_TRUE(mShapes.empty());
}

TEST_F(ProjectileDebugTest, AnInstantBlastLeavesOneFadingCirclePerDetonation)
{
    AddAnimationData("FadingCircle");
    const AnimationManager& debug = *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Debug)];
    ProjectileData& flash = AddProjectileData("Flashbang");
    flash.mDef.mBlastStartRadius = 30.0f;
    flash.mDef.mDamageRadius = 80.0f;
    Projectile* projectile = Fire("Flashbang", Vector2(500.0f, 500.0f), 0.0f);
    projectile->DrawDebug();
    EXPECT_EQ(debug.GetAnimationCount(), 0u) << "a starting radius is no blast yet";
    projectile->Detonate();
    projectile->DrawDebug();
    // The second call after the detonation must not add another animation; the count of 1 below
    // proves it.
    projectile->DrawDebug();
    ASSERT_EQ(debug.GetAnimationCount(), 1u);
    EXPECT_EQ(debug.GetAnimations()[0]->mName, HashGuid("FadingCircle"));
    EXPECT_EQ(debug.GetAnimations()[0]->mLocation, Vector2(500.0f, 500.0f));
}

}  // namespace
}  // namespace vel
