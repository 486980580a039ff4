/*
 * Tests the limits and lifetimes behind text boxes: named format containers, the box pool and the
 * time each box is stepped with. The first tests own a TextSystem directly, because its static
 * functions work on state that is set up and torn down with the instance. The later ones use a
 * scripted world, creating and destroying boxes through script and comparing the system's counters
 * with the boxes the things hold.
 */
#include "Code/Things/Systems/TextSystem.h"

#include "Support/AssertRecorder.h"
#include "Support/TextThings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vel
{
namespace
{

TEST(TextSystemTest, FormatContainersAreHandedOutOncePerNameUpToTheirLimit)
{
    auto system = std::make_unique<TextSystem>();
    GUIComponentTextBox* title = TextSystem::CreateFormatContainer("Title");
    ASSERT_NE(title, nullptr);
    // Asking again for a known name returns the same container and uses no further slot, which is
    // why the count below is still 1.
    EXPECT_EQ(TextSystem::CreateFormatContainer("Title"), title);
    EXPECT_EQ(TextSystem::FindFormatContainer("Title"), title);
    EXPECT_EQ(TextSystem::FindFormatContainer("Body"), nullptr);
    EXPECT_EQ(TextSystem::GetFormatContainerCount(), 1);

    // Starts at 1 because Title already holds a slot; the loop fills the rest exactly.
    for (int32_t i = 1; i < TextSystem::kMaxFormatContainers; ++i)
        ASSERT_NE(TextSystem::CreateFormatContainer("Format" + std::to_string(i)), nullptr);
    test::AssertRecorder asserts;
    EXPECT_EQ(TextSystem::CreateFormatContainer("OneTooMany"), nullptr);
    EXPECT_TRUE(asserts.Saw("Created too many FormatContainers!"));
    EXPECT_EQ(TextSystem::GetFormatContainerCount(), TextSystem::kMaxFormatContainers);
}

TEST(TextSystemTest, ANewSystemAfterTheOldOneWasDestroyedStartsWithAFreshPoolAndContainers)
{
    auto system = std::make_unique<TextSystem>();
    // The text is a marker: if the container survived the reset, the new Title at the end would
    // still read "old".
    TextSystem::CreateFormatContainer("Title")->SetText("old");
    // The old system has to be gone before the next is made, since both would share the same
    // static pool and containers.
    system.reset();
    EXPECT_FALSE(TextSystem::sTextBoxPool.IsInitialised());
    EXPECT_EQ(TextSystem::GetFormatContainerCount(), 0);
    EXPECT_EQ(TextSystem::FindFormatContainer("Title"), nullptr);

    system = std::make_unique<TextSystem>();
    ASSERT_TRUE(TextSystem::sTextBoxPool.IsInitialised());
    // Taking and returning a box shows that the new pool really works and is not merely flagged as
    // initialised.
    GUIComponentTextBox* box = TextSystem::sTextBoxPool.Allocate();
    ASSERT_NE(box, nullptr);
    TextSystem::sTextBoxPool.Free(box);
    GUIComponentTextBox* title = TextSystem::CreateFormatContainer("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetText(), "");
    EXPECT_EQ(TextSystem::GetFormatContainerCount(), 1);
}

}  // namespace
}  // namespace vel

namespace vel
{
namespace
{

using TextThingsTest = testing::Test;

TEST_F(TextThingsTest, ThePoolHandsOut511BoxesAndCountsEveryBoxTakenAndReturned)
{
    test::TextThings world;
    // The created and deleted counters are static and keep running across tests, so only
    // differences from this start are compared.
    const int32_t created = TextSystem::GetCreatedCount();
    test::AssertRecorder asserts;
    // Runs from 1 to 511, one fewer than kMaxTextBoxes, because the pool of 512 hands out 511. The
    // remainder spreads the boxes over the ids 1 to 3.
    for (uint32_t i = 1; i < TextSystem::kMaxTextBoxes; ++i)
        ASSERT_TRUE(world.Run("CreateTextBox({ Id = 1 + " + std::to_string(i % 3) + ", RawText = 'box' })"));
    EXPECT_EQ(TextSystem::GetActiveCount(), 511);
    EXPECT_EQ(asserts.Count(), 1u) << "the warning at 90% comes once";
    EXPECT_TRUE(asserts.Saw("GUIComponentTextBox Pool is at 90% capacity"));

    const size_t boxes = world.Boxes(1).size();
    ASSERT_TRUE(world.Run("CreateTextBox({ Id = 1, RawText = 'one too many' })"));
    EXPECT_TRUE(asserts.Saw("GUIComponentTextBox Pool overflow, out of items (512)"));
    // The script call itself succeeds on a full pool; the failure shows only in the report and in
    // the box that was not added.
    EXPECT_EQ(world.Boxes(1).size(), boxes);
    EXPECT_EQ(TextSystem::GetCreatedCount() - created, 511);

    ASSERT_TRUE(world.Run("DestroyTextBox({ Ids = { 1, 2 } })"));
    EXPECT_EQ(TextSystem::GetCreatedCount() - TextSystem::GetDeletedCount(), TextSystem::GetActiveCount());
    // Only the boxes of id 3 remain: 170 of the 511, for the multiples of 3 among the loop's
    // numbers.
    EXPECT_EQ(TextSystem::GetActiveCount(), static_cast<int32_t>(world.Boxes(3).size()));
}

TEST_F(TextThingsTest, ABoxStepsWithTheWorldsSpeedUnlessItsThingKeepsItsOwnTime)
{
    test::TextThings world;
    for (int32_t id = 1; id <= 3; ++id)
        ASSERT_TRUE(world.Run("CreateTextBox({ Id = " + std::to_string(id) + ", RawText = 'tick' })"));
    world.Get(1).mTimeModifierFraction = 0.0f;
    world.Get(2).mTimeModifierFraction = 1.0f;
    world.Get(3).mTimeModifierFraction = 0.5f;
    world.Step();
    // Speed and target are equal, so the world stays at half speed during the step that is
    // measured.
    world.GetWorld().mSpeedModifier = 0.5f;
    world.GetWorld().mSpeedModifierTarget = 0.5f;
    world.GetWorld().mSpeedModifierDuration = 100.0f;
    const auto stepped = [&](int32_t id) { return world.Boxes(id).at(0)->mTimeSinceDrawn; };
    // Read after a first step at normal speed, so that the differences below cover the slowed step
    // alone.
    const float before[] = {stepped(1), stepped(2), stepped(3)};
    world.Step(0.1f);
    EXPECT_FLOAT_EQ(stepped(1) - before[0], 0.1f);
    EXPECT_FLOAT_EQ(stepped(2) - before[1], 0.05f);
    // The three results fit 0.05 / (0.5 + 0.5 * fraction). A fraction of 0 cancels the slowdown
    // and gives 0.1, 1 keeps it and gives 0.05, and 0.5 lies between at about 0.067.
    EXPECT_FLOAT_EQ(stepped(3) - before[2], 0.05f / 0.75f);
}

}  // namespace
}  // namespace vel
