#include "Code/Things/Systems/TextSystem.h"

#include "Support/AssertRecorder.h"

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
    EXPECT_EQ(TextSystem::CreateFormatContainer("Title"), title);
    EXPECT_EQ(TextSystem::FindFormatContainer("Title"), title);
    EXPECT_EQ(TextSystem::FindFormatContainer("Body"), nullptr);
    EXPECT_EQ(TextSystem::GetFormatContainerCount(), 1);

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
    TextSystem::CreateFormatContainer("Title")->SetText("old");
    system.reset();
    EXPECT_FALSE(TextSystem::sTextBoxPool.IsInitialised());
    EXPECT_EQ(TextSystem::GetFormatContainerCount(), 0);
    EXPECT_EQ(TextSystem::FindFormatContainer("Title"), nullptr);

    system = std::make_unique<TextSystem>();
    ASSERT_TRUE(TextSystem::sTextBoxPool.IsInitialised());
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
