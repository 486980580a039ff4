#include "Code/Things/OutlineList.h"

#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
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
        // Room for the outlines of a full list: each takes a preparation, its copy and an extension.
        RenderCommandCapacities capacities = test::SmallRingCapacities();
        for (uint32_t& count : capacities.mCommands)
            count = 64;
        capacities.mDrawables = 64;
        capacities.mDrawableExts = 32;
        mFrame = std::make_unique<test::AnimationDrawFrame>(capacities);
        mFirstAnimation.mTexture = mFrame->MakeTexture("First", 10, 10);
        mSecondAnimation.mTexture = mFrame->MakeTexture("Second", 10, 10);
        mFirst.mId = 1;
        mFirst.mAnimation = &mFirstAnimation;
        mSecond.mId = 2;
        mSecond.mAnimation = &mSecondAnimation;
    }

    void TearDown() override { mFrame.reset(); }

    // The outlines drawn so far: "<texture> <argb in hex> <thickness> <threshold>".
    std::vector<std::string> Draws() const
    {
        std::vector<std::string> draws;
        for (const Drawable* drawable : mFrame->Submitted())
        {
            const DrawableExt* extension = test::AnimationDrawFrame::ExtensionOf(*drawable);
            if (extension == nullptr)
                continue;
            const TextureData* texture = TextureHandleManager::Get(drawable->mTexture);
            const float thickness = extension->mStepSize.x * static_cast<float>(texture->mAtlasEntry.mRect.width);
            char text[96];
            std::snprintf(text, sizeof(text), "%s %08X %g %g", texture->mName.c_str(), drawable->mColor.ToArgb(),
                          static_cast<double>(thickness), static_cast<double>(extension->mOutlineThreshold));
            draws.push_back(text);
        }
        return draws;
    }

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
    std::unique_ptr<test::AnimationDrawFrame> mFrame;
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
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0], "First FF00FF00 2 0.5");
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
    const std::vector<std::string> draws = Draws();
    ASSERT_EQ(draws.size(), OutlineList::kMaxOutlines);
    // Overlays draw with their own opacity: 0.5 gives alpha 0x7F.
    EXPECT_EQ(draws[0], "Second 7FFF0000 3 0.25");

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
