// The notify-distance overlay: the rings and names that the script waits draw around the things
// on the other side of the first player's unit, only while DrawExtents is on.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Script/CachedScriptActionArgs.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Sets a scene with the player's unit at the centre of a small view, one thing inside it and one
// far outside, and collects the draw requests in order so that tests can check them by index.
class NotifyDistanceOverlayTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The camera is reset and sized before its location is read, since the things are placed
        // relative to that centre.
        Camera::Instance().Reset();
        Camera::Instance().SetViewportSize(200, 200);
        mSavedScale = Resolution::sScale;
        Resolution::sScale = {1.0f, 1.0f};
        const Vector2 centre = Camera::Instance().GetLocation();
        mPlayerUnit.SetLocation(centre);
        // In a view 200 wide, 50 from the centre is well inside; a million units is far outside.
        mNear.SetLocation({centre.x + 50.0f, centre.y});
        mOffView.SetLocation({centre.x + 1.0e6f, centre.y});
        PlayerManager::Instance().AddPlayer(0)->mActiveUnit = &mPlayerUnit;
        DrawManager::sRecorder = [this](const DrawRequest& request) { mRequests.push_back(request); };
    }

    void TearDown() override
    {
        // The recorder captures this fixture, so it has to go before the fixture is destroyed.
        DrawManager::sRecorder = nullptr;
        ConfigOptions::DrawExtents = false;
        Resolution::sScale = mSavedScale;
        PlayerManager::Instance().ShutDown();
        Camera::Instance().Reset();
    }

    // Adds a wait that cannot be met: its condition returns false, and the time-out of 100 is not
    // reached because the tests update with a step of 0. The wait is thus still there to be drawn.
    void Wait(const std::string& args)
    {
        mHost.GetWorld().AddScriptUpdateEvent([](CachedScriptActionArgs&, float) { return false; },
                                              mHost.MakeArgs(args), 100.0f, "Wait");
    }

    // Members are initialised in declaration order, and the three things below are created through
    // the host, so it must stay above them.
    test::ScriptTestHost mHost;
    Thing& mPlayerUnit = mHost.AddThing(1, {"Hero"});
    Thing& mNear = mHost.AddThing(2, {"Door"});
    Thing& mOffView = mHost.AddThing(3, {"Far"});
    Vector2 mSavedScale;
    std::vector<DrawRequest> mRequests;
};

TEST_F(NotifyDistanceOverlayTest, DrawsTheOtherSideOfThePlayersUnitInView)
{
    // The player among the targets: a circle around the destination in view, none off view.
    Wait("{ Id = 1, DestinationIds = { 2, 3 }, Distance = 100, Notify = 'Near' }");
    // The player among the destinations: an ellipse around the target.
    Wait("{ Id = 2, DestinationId = 1, Distance = 80, ScaleX = 2, ScaleY = 0.5, Notify = 'Oval' }");
    // The player on neither side: nothing.
    Wait("{ Id = 2, DestinationId = 3, Distance = 100, Notify = 'Apart' }");
    // A step of 0 runs the events without using up any of their time-out.
    mHost.GetWorld().UpdateGameEvents(0.0f);
    ASSERT_EQ(mHost.GetWorld().GetGameEventCount(), 3u);

    ConfigOptions::DrawExtents = true;
    mHost.GetWorld().DrawNotifyDistances();

    const Color orange(0xFFFF8C00u);
    // Two shapes with a name each. The off-view destination 3 and the wait without the player add
    // nothing, so any extra request would shift the indices below.
    ASSERT_EQ(mRequests.size(), 4u);
    EXPECT_EQ(mRequests[0].mKind, DrawRequest::Kind::Circle);
    EXPECT_EQ(mRequests[0].mStart, mNear.GetLocation());
    EXPECT_EQ(mRequests[0].mRadius, 100.0f);
    EXPECT_EQ(mRequests[0].mSegments, 64.0f);
    EXPECT_EQ(mRequests[0].mColor, orange);
    EXPECT_EQ(mRequests[1].mKind, DrawRequest::Kind::DebugString);
    EXPECT_EQ(mRequests[1].mText, "Near");
    EXPECT_EQ(mRequests[1].mStart, mNear.GetLocation());
    EXPECT_EQ(mRequests[1].mAlignment, 2);
    EXPECT_EQ(mRequests[2].mKind, DrawRequest::Kind::Ellipse);
    EXPECT_EQ(mRequests[2].mStart, mNear.GetLocation());
    EXPECT_EQ(mRequests[2].mRadius, 80.0f);
    // The scales travel apart from the radius: the request carries 80 and (2, 0.5), not a product
    // of them.
    EXPECT_EQ(mRequests[2].mFactor, Vector2(2.0f, 0.5f));
    EXPECT_EQ(mRequests[2].mColor, orange);
    EXPECT_EQ(mRequests[3].mText, "Oval");
}

TEST_F(NotifyDistanceOverlayTest, NamesAreLeftOutBelowAZoomScaleOfThreeTenths)
{
    Wait("{ Id = 1, DestinationId = 2, Distance = 100, Notify = 'Near' }");
    mHost.GetWorld().UpdateGameEvents(0.0f);
    // Set after the fixture's scale of 1 and below the 0.3 limit, so the name goes while the
    // circle stays. TearDown restores the saved value.
    Resolution::sScale = {0.25f, 0.25f};
    ConfigOptions::DrawExtents = true;
    mHost.GetWorld().DrawNotifyDistances();
    ASSERT_EQ(mRequests.size(), 1u);
    EXPECT_EQ(mRequests[0].mKind, DrawRequest::Kind::Circle);
}

TEST_F(NotifyDistanceOverlayTest, DrawsNothingWithDrawExtentsOff)
{
    Wait("{ Id = 1, DestinationId = 2, Distance = 100, Notify = 'Near' }");
    mHost.GetWorld().UpdateGameEvents(0.0f);
    // DrawExtents is not touched here. The test counts on TearDown having switched it off after
    // tests that turned it on.
    mHost.GetWorld().DrawNotifyDistances();
    EXPECT_TRUE(mRequests.empty());
}

}  // namespace
}  // namespace vel
