#include "Code/Things/OutlineList.h"

#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class OutlineListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mFirst.mId = 1;
        mFirst.mAnimation = &mFirstAnimation;
        mSecond.mId = 2;
        mSecond.mAnimation = &mSecondAnimation;
        Animation::sCallRecorder = [this](const std::string& call) {
            if (call.rfind("DrawOutline", 0) == 0)
            {
                mDraws.push_back(call);
            }
        };
    }

    void TearDown() override { Animation::sCallRecorder = nullptr; }

    bool AddInWorld(Thing& thing, float duration, Color color = Color(0xFF00FF00u))
    {
        return mList.Add(&thing, color, 1.0f, 2.0f, 0.5f, duration, -1.0f, false, false);
    }

    bool AddOverlay(Thing& thing, float duration)
    {
        return mList.Add(&thing, Color(0xFFFF0000u), 0.5f, 3.0f, 0.25f, duration, -1.0f, true, true);
    }

    OutlineList mList;
    // Outlines are drawn by the things' main animations.
    test::TestAnimation mFirstAnimation{HashGuid("First"), Vector2()};
    test::TestAnimation mSecondAnimation{HashGuid("Second"), Vector2()};
    Thing mFirst;
    Thing mSecond;
    std::vector<std::string> mDraws;
};

TEST_F(OutlineListTest, ASecondRequestBeforeTheCommitReplacesTheFirst)
{
    EXPECT_TRUE(AddInWorld(mFirst, -1.0f, Color(0xFF0000FFu)));
    EXPECT_TRUE(AddInWorld(mFirst, -1.0f, Color(0xFF00FF00u)));
    mList.Commit();
    ASSERT_NE(mList.FindThingOutline(&mFirst), nullptr);
    EXPECT_EQ(mList.FindThingOutline(&mFirst)->color, Color(0xFF00FF00u));
    EXPECT_TRUE(mFirst.mHighlighted);

    mList.DrawThingOutline(&mFirst);
    mList.DrawThingOutline(&mSecond);
    ASSERT_EQ(mDraws.size(), 1u);
    EXPECT_EQ(mDraws[0], "DrawOutline First FF00FF00 2 0.5 0");
}

TEST_F(OutlineListTest, DurationsExpireAsTheListAges)
{
    AddInWorld(mFirst, -1.0f);
    AddInWorld(mSecond, 0.0f);
    mList.Commit();
    mList.Advance(0.1f);
    EXPECT_NE(mList.FindThingOutline(&mFirst), nullptr);
    // A zero duration is gone in the update that commits it, though the flag stays.
    EXPECT_EQ(mList.FindThingOutline(&mSecond), nullptr);
    EXPECT_TRUE(mSecond.mHighlighted);

    AddOverlay(mSecond, 0.0f);
    mList.Commit();
    mList.Advance(0.1f);
    EXPECT_EQ(mList.GetOverlayCount(), 1u);
    mList.Advance(0.1f);
    EXPECT_EQ(mList.GetOverlayCount(), 0u);

    for (int i = 0; i < 100; ++i)
    {
        mList.Advance(1.0f);
    }
    EXPECT_NE(mList.FindThingOutline(&mFirst), nullptr);
}

TEST_F(OutlineListTest, AFullOverlayListRefusesEveryRequestAndCommitDropsTheSurplus)
{
    std::vector<Thing> things(OutlineList::kMaxOutlines + 2);
    for (Thing& thing : things)
    {
        thing.mAnimation = &mSecondAnimation;
        EXPECT_TRUE(AddOverlay(thing, -1.0f));
    }
    mList.Commit();
    EXPECT_EQ(mList.GetOverlayCount(), OutlineList::kMaxOutlines);
    EXPECT_FALSE(AddOverlay(mFirst, -1.0f));
    EXPECT_FALSE(AddInWorld(mFirst, -1.0f));

    mList.DrawOverlayOutlines();
    ASSERT_EQ(mDraws.size(), OutlineList::kMaxOutlines);
    // Overlays draw with their own opacity: 0.5 gives alpha 0x7F.
    EXPECT_NE(mDraws[0].find(" 7FFF0000 3 0.25 1"), std::string::npos);

    mList.Clear();
    EXPECT_EQ(mList.GetOverlayCount(), 0u);
    EXPECT_TRUE(AddOverlay(mFirst, -1.0f));
}

TEST_F(OutlineListTest, RemoveDropsTheThingFromEveryList)
{
    AddInWorld(mFirst, -1.0f);
    mList.Commit();
    AddOverlay(mFirst, -1.0f);
    mList.Commit();
    AddInWorld(mFirst, -1.0f);
    mList.Remove(&mFirst);
    EXPECT_FALSE(mFirst.mHighlighted);
    EXPECT_EQ(mList.FindThingOutline(&mFirst), nullptr);
    EXPECT_EQ(mList.GetOverlayCount(), 0u);
    mList.Commit();
    EXPECT_EQ(mList.FindThingOutline(&mFirst), nullptr);
}

}  // namespace
}  // namespace vel
