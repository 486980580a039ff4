/*
 * Fills a GpuDebugMessages store by hand, with no device or driver behind it, and reads it back by
 * index. Index 0 is the oldest message still kept. The tests cover what happens when the ring is
 * full, how texts are shortened on the way in and on the way out, and how a denied id is dropped.
 */
#include "Platform/Gpu/GpuDebugMessages.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace vel
{
namespace
{
std::string TextAt(const GpuDebugMessages& messages, uint32_t index)
{
    char text[GpuDebugMessages::kMaxTextLength + 1] = {};
    EXPECT_TRUE(messages.GetText(index, text, sizeof(text)));
    return text;
}

TEST(GpuDebugMessagesTest, AFullRingGivesWayToTheNewestMessages)
{
    auto messages = std::make_unique<GpuDebugMessages>();
    // Three more than fit, so messages 0, 1 and 2 are overwritten and index 0 must then read
    // "message 3".
    for (uint32_t i = 0; i < GpuDebugMessages::kCapacity + 3; ++i)
    {
        std::string text = "message " + std::to_string(i);
        messages->Add(i, text.c_str(), static_cast<uint32_t>(text.size()));
    }
    EXPECT_EQ(messages->GetCount(), GpuDebugMessages::kCapacity);
    EXPECT_EQ(TextAt(*messages, 0), "message 3");
    EXPECT_EQ(TextAt(*messages, GpuDebugMessages::kCapacity - 1),
              "message " + std::to_string(GpuDebugMessages::kCapacity + 2));
    char text[8];
    EXPECT_FALSE(messages->GetText(GpuDebugMessages::kCapacity, text, sizeof(text)));
    messages->Clear();
    EXPECT_EQ(messages->GetCount(), 0u);
}

TEST(GpuDebugMessagesTest, TextsAreCutToTheirLengthAndToTheCallersRoom)
{
    auto messages = std::make_unique<GpuDebugMessages>();
    std::string longText(GpuDebugMessages::kMaxTextLength + 100, 'x');
    messages->Add(1, longText.c_str(), static_cast<uint32_t>(longText.size()));
    // The length argument decides, not the terminator: 3 of the six characters are kept.
    messages->Add(2, "abcdef", 3);
    EXPECT_EQ(TextAt(*messages, 0), std::string(GpuDebugMessages::kMaxTextLength, 'x'));
    EXPECT_EQ(TextAt(*messages, 1), "abc");
    // Room for two characters and the terminator, so "abc" comes back as "ab"; a room of 0 is
    // refused.
    char small[3];
    ASSERT_TRUE(messages->GetText(1, small, sizeof(small)));
    EXPECT_STREQ(small, "ab");
    EXPECT_FALSE(messages->GetText(1, small, 0));
}

TEST(GpuDebugMessagesTest, ADeniedIdIsNotKept)
{
    auto messages = std::make_unique<GpuDebugMessages>();
    messages->DenyId(820);
    messages->Add(820, "denied", 6);
    messages->Add(821, "kept", 4);
    ASSERT_EQ(messages->GetCount(), 1u);
    EXPECT_EQ(TextAt(*messages, 0), "kept");
    EXPECT_EQ(messages->GetId(0), 821u);
    // Index 1 lies past the single kept message, and GetId answers that with kNoDeniedId.
    EXPECT_EQ(messages->GetId(1), GpuDebugMessages::kNoDeniedId);
}
}  // namespace
}  // namespace vel
