#include "Code/Audio/SoundCue.h"

#include <gtest/gtest.h>
#include <unordered_map>

namespace vel
{
namespace
{

TEST(SoundCueTest, ValidityAndEquality)
{
    const SoundCue none;
    const SoundCue empty = SoundCue::kEmptyCue;
    const SoundCue door(nullptr, HashGuid::Intern("/SFX/Door"));
    const SoundCue doorOnChannel(reinterpret_cast<AudioChannel*>(0x10), HashGuid::Intern("/SFX/Door"));
    const SoundCue bell(nullptr, HashGuid::Intern("/SFX/Bell"));

    EXPECT_STREQ(SoundCue::kEmptyCueName.c_str(), "/EmptyCue");
    EXPECT_EQ(empty.mChannel, nullptr);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(door.IsValid());

    EXPECT_FALSE(empty == SoundCue::kEmptyCue);  // invalid cues equal nothing
    EXPECT_FALSE(none == none);
    EXPECT_TRUE(door == door);
    EXPECT_TRUE(door == doorOnChannel);  // the channel is not part of the identity
    EXPECT_FALSE(door == bell);
}

TEST(SoundCueTest, HashDependsOnlyOnTheName)
{
    const SoundCue door(nullptr, HashGuid::Intern("/SFX/Door"));
    const SoundCue doorOnChannel(reinterpret_cast<AudioChannel*>(0x10), HashGuid::Intern("/SFX/Door"));
    EXPECT_EQ(SoundCue().Hash(), 0u);
    EXPECT_EQ(SoundCue::kEmptyCue.Hash(), 0u);
    EXPECT_EQ(door.Hash(), doorOnChannel.Hash());

    uint32_t x = door.mName.GetId();
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    EXPECT_EQ(door.Hash(), x);

    std::unordered_map<SoundCue, float, SoundCueHash> distances;
    distances[door] = 5.0f;
    EXPECT_EQ(distances.count(doorOnChannel), 1u);
}

}  // namespace
}  // namespace vel
