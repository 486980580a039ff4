/*
 * Checks how the world layer's AnimationManager creates animations: which creation calls list
 * their result, report a missing record or refuse, and how swaps, random records, record
 * conditions and draw groups shape what comes back. Each test adds records through the fixture,
 * calls the manager that World() returns and inspects the animation, the listed count or the
 * recorded asserts. ConfigOptions and the manager's swap table are static and outlive a test body,
 * so the fixture puts back the options that the tests change.
 */
#include "Code/Things/Animations/AnimationManager.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Animations/AnimationTestSupport.h"
#include "Code/Things/Animations/DatalessAnimation.h"
#include "Support/AssertRecorder.h"

#include <functional>
#include <string>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

class AnimationManagerCreateTest : public test::AnimationFixture
{
protected:
    void TearDown() override
    {
        // gtest runs TearDown even when an ASSERT leaves the test early, so a changed option
        // cannot reach the next test.
        ConfigOptions::EnableVfx = true;
        ConfigOptions::GraphicsQualityPreset = mSavedPreset;
        test::AnimationFixture::TearDown();
    }

    // Read while the fixture object is built, which gtest does anew for each test before its body
    // runs, so it holds the preset from before any change.
    std::string mSavedPreset = ConfigOptions::GraphicsQualityPreset;

    static AnimationManager& World() { return *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]; }
};

TEST_F(AnimationManagerCreateTest, EachPathChecksWhatItsTableSays)
{
    AddRecord("Puff", AnimationType::Constant);
    AddRecord("Doomed", AnimationType::Constant).mDef.mDieWithOwner = true;
    using Path = std::function<Animation*(HashGuid)>;
    // One creation call and what is expected of it. The three Create calls list what they make and
    // refuse while EnableVfx is off; the three New calls do neither.
    struct Case
    {
        const char* path;
        Path create;
        bool registers;
        bool reportsMissing;
        bool refusedWithoutVfx;
        // True when a record with mDieWithOwner still yields an animation although no owner is
        // passed. CreateAnimationAtLocation and NewAnimation return null instead.
        bool makesDieWithOwnerAlone;
    };
    const Case cases[] = {
        {"CreateAnimation", [](HashGuid name) { return World().CreateAnimation(name, nullptr, Vector2(), nullptr); },
         true, true, true, true},
        {"CreateAnimationAtLocation", [](HashGuid name) { return World().CreateAnimationAtLocation(name, Vector2()); },
         true, true, true, false},
        {"CreateAnimationOnThing", [](HashGuid name) { return World().CreateAnimationOnThing(name, nullptr); }, true,
         false, true, true},
        {"NewAnimation", [](HashGuid name) { return World().NewAnimation(name, Vector2(), nullptr, false, nullptr); },
         false, true, false, false},
        {"NewAnimationQuiet", [](HashGuid name) { return World().NewAnimationQuiet(name, Vector2(), nullptr, false); },
         false, false, false, true},
        {"NewAnimationOnThing", [](HashGuid name) { return World().NewAnimationOnThing(name, nullptr, false); }, false,
         false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        test::AssertRecorder reports;
        // Taken afresh for each path, because animations listed by earlier paths stay in the
        // manager; only the difference of one or none counts.
        const uint32_t listed = World().GetAnimationCount();
        EXPECT_EQ(c.create(HashGuid()), nullptr);
        EXPECT_EQ(c.create(HashGuid("null")), nullptr);
        EXPECT_EQ(reports.Count(), 0u) << "a null name is no error";

        Animation* puff = c.create(HashGuid("Puff"));
        ASSERT_NE(puff, nullptr);
        EXPECT_EQ(World().GetAnimationCount(), listed + (c.registers ? 1u : 0u));
        EXPECT_EQ(c.create(HashGuid("Doomed")) != nullptr, c.makesDieWithOwnerAlone);

        EXPECT_EQ(c.create(HashGuid("Nowhere")), nullptr);
        EXPECT_EQ(reports.Saw("Unable to find animation data: Nowhere"), c.reportsMissing);

        ConfigOptions::EnableVfx = false;
        EXPECT_EQ(c.create(HashGuid("Puff")) == nullptr, c.refusedWithoutVfx);
        // Switched on again because the next path must be able to make its Puff.
        ConfigOptions::EnableVfx = true;
    }
}

TEST_F(AnimationManagerCreateTest, SwapsAreFollowedUntilTheManagerClears)
{
    AddRecord("First");
    AddRecord("Second");
    AddRecord("Third");
    // The entries chain from First through Second to Third, so a lookup of a single step would
    // wrongly give Second. Clear empties the table, after which the same name creates First
    // itself.
    AnimationManager::sSwapTable[HashGuid("First")] = HashGuid("Second");
    AnimationManager::sSwapTable[HashGuid("Second")] = HashGuid("Third");
    Animation* swapped = World().CreateAnimation(HashGuid("First"), nullptr, Vector2(), nullptr);
    ASSERT_NE(swapped, nullptr);
    EXPECT_EQ(swapped->mName, HashGuid("Third"));
    World().Clear();
    Animation* plain = World().CreateAnimation(HashGuid("First"), nullptr, Vector2(), nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->mName, HashGuid("First"));
}

TEST_F(AnimationManagerCreateTest, ARandomRecordCreatesOneOfItsEntries)
{
    AddRecord("Left");
    AddRecord("Right");
    AddRecord("Either", AnimationType::Random).mDef.mRandom = {HashGuid("Left"), HashGuid("Right")};
    bool seen[2] = {};
    // With an even pick, 40 draws all landing on the same side have a chance of 2 in 2^40, so a
    // missing side means the choice is broken.
    for (int i = 0; i < 40; ++i)
    {
        Animation* animation = World().CreateAnimation(HashGuid("Either"), nullptr, Vector2(), nullptr);
        ASSERT_NE(animation, nullptr);
        ASSERT_TRUE(animation->mName == HashGuid("Left") || animation->mName == HashGuid("Right"));
        seen[animation->mName == HashGuid("Right") ? 1 : 0] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
}

TEST_F(AnimationManagerCreateTest, TheRecordsConditionsRefuseCreation)
{
    AddRecord("Detail").mDef.mIgnoreIfMinConfigPreset = true;
    ConfigOptions::GraphicsQualityPreset = kGraphicsQualityPresetNames[1];
    EXPECT_NE(World().CreateAnimation(HashGuid("Detail"), nullptr, Vector2(), nullptr), nullptr);
    // The flag refuses under the name at index 0 only: the same record was created just above
    // under index 1.
    ConfigOptions::GraphicsQualityPreset = kGraphicsQualityPresetNames[0];
    EXPECT_EQ(World().CreateAnimation(HashGuid("Detail"), nullptr, Vector2(), nullptr), nullptr);

    test::AssertRecorder reports;
    AddRecord("Grafted", AnimationType::Graft);
    // There is no pool to take a Graft animation from, so creation reports that and returns null.
    EXPECT_EQ(World().CreateAnimation(HashGuid("Grafted"), nullptr, Vector2(), nullptr), nullptr);
    EXPECT_TRUE(reports.Saw("pool == null"));
}

TEST_F(AnimationManagerCreateTest, TheDrawGroupIsTheRecordsElseTheSpawners)
{
    AddRecord("Grouped").mDef.mGroupName = HashGuid("Sky");
    AddRecord("Plain");
    Animation* grouped = World().CreateAnimation(HashGuid("Grouped"), nullptr, Vector2(), nullptr);
    ASSERT_NE(grouped, nullptr);
    EXPECT_EQ(grouped->GetGroup(), HashGuid("Sky"));
    // The last argument is the spawner. Plain names no group of its own, so it takes Sky from
    // grouped.
    Animation* spawned = World().CreateAnimation(HashGuid("Plain"), nullptr, Vector2(), grouped);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->GetGroup(), HashGuid("Sky"));
}

TEST_F(AnimationManagerCreateTest, ADatalessAnimationShowsItsTextureUnregistered)
{
    EXPECT_EQ(World().NewDatalessAnimation(HashGuid(), Vector2(), Vector2()), nullptr);
    // No record is added for this name; it is kept as the animation's name without a lookup
    // failing. The two vectors differ, so swapping location and draw offset would show.
    Animation* icon = World().NewDatalessAnimation(HashGuid("Icons/Star"), Vector2(4.0f, 5.0f), Vector2(1.0f, 2.0f));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetType(), DatalessAnimation::kType);
    EXPECT_EQ(icon->mName, HashGuid("Icons/Star"));
    EXPECT_EQ(icon->mLocation, Vector2(4.0f, 5.0f));
    EXPECT_EQ(icon->mDrawOffset, Vector2(1.0f, 2.0f));
    EXPECT_EQ(World().GetAnimationCount(), 0u);
}

}  // namespace
}  // namespace vel
