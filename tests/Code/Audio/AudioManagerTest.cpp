#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace vel
{
namespace
{

class AudioManagerTest : public test::ThingFixture
{
protected:
    void TearDown() override
    {
        mThing.reset();
        ConfigOptions::AmbienceDistanceMax = 1600.0f;
        test::ThingFixture::TearDown();
    }

    SoundCue Cue(const char* name) const { return SoundCue(nullptr, HashGuid::Intern(name)); }

    std::unique_ptr<Thing> mThing = std::make_unique<Thing>();
};

TEST_F(AudioManagerTest, ChannelsPlayUntilStoppedOrFadedWithinTheirCap)
{
    MakeLive(*mThing, 5);
    const uint32_t first = SoundCue::PlayOnThing(Cue("/SFX/Hum"), mThing.get(), 2);
    const uint32_t second = SoundCue::PlayOnThing(Cue("/SFX/Hum"), mThing.get(), 2);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(AudioManager::GetPlayingSoundCount(), 2);

    // The cap counts every live channel; sounds without a thing play in 2D, where none applies.
    EXPECT_EQ(SoundCue::PlayOnThing(Cue("/SFX/Other"), mThing.get(), 2), 0u);
    const uint32_t flat = SoundCue::PlayOnThing(Cue("/SFX/Menu"), nullptr, 2);
    EXPECT_NE(flat, 0u);
    EXPECT_EQ(AudioManager::GetPlayingSoundCount(), 3);

    EXPECT_TRUE(AudioManager::StopSound(first, false));
    EXPECT_FALSE(AudioManager::StopSound(first, false));
    EXPECT_FALSE(AudioManager::StopSound(0, true));
    AudioManager::FadeOutSound(second, 0.2f);
    EXPECT_FALSE(AudioManager::IsPlaying(second));
    EXPECT_TRUE(AudioManager::IsPlaying(flat));
    EXPECT_EQ(AudioManager::GetPlayingSoundCount(), 1);

    // Invalid cues and things that suppress their sounds start nothing.
    EXPECT_EQ(SoundCue::PlayOnThing(SoundCue::kEmptyCue, mThing.get(), 0), 0u);
    mThing->mSuppressSounds = true;
    EXPECT_EQ(SoundCue::PlayOnThing(Cue("/SFX/Hum"), mThing.get(), 0), 0u);
    EXPECT_EQ(AudioManager::GetPlayingSoundCount(), 1);
}

TEST_F(AudioManagerTest, TheListenerFollowsItsThingWhileItLives)
{
    AudioManager::SetListenerLocation(Vector2(1.0f, 2.0f));
    EXPECT_EQ(AudioManager::GetListenerLocation(), Vector2(1.0f, 2.0f));

    MakeLive(*mThing, 5);
    mThing->SetLocation(Vector2(30.0f, 40.0f));
    AudioManager::SetListener(mThing.get());
    mThing->SetLocation(Vector2(50.0f, 60.0f));
    EXPECT_EQ(AudioManager::GetListenerLocation(), Vector2(50.0f, 60.0f));

    // A listener whose entity is gone leaves the last location given.
    mEntities->Manager().DestroyEntity(mThing->mEntity);
    EXPECT_EQ(AudioManager::GetListenerLocation(), Vector2(30.0f, 40.0f));
    AudioManager::SetListener(nullptr);
    EXPECT_EQ(AudioManager::GetListenerLocation(), Vector2(30.0f, 40.0f));
}

TEST_F(AudioManagerTest, EventDistancesAreCappedCachedAndCheckedForUse)
{
    AudioManager::SetEventMaxDistance(HashGuid::Intern("/Amb/Wind"), 4000.0f);
    AudioManager::SetEventMaxDistance(HashGuid::Intern("/Amb/Brook"), 800.0f);
    EXPECT_EQ(AudioManager::GetEventMaxDistance(Cue("/Amb/Wind")), 1600.0f);
    EXPECT_EQ(AudioManager::GetEventMaxDistance(Cue("/Amb/Brook")), 800.0f);
    ConfigOptions::AmbienceDistanceMax = 500.0f;
    EXPECT_EQ(AudioManager::GetEventMaxDistance(Cue("/Amb/Wind")), 1600.0f) << "served from the cache";

    test::AssertRecorder asserts;
    AudioManager::SetEventMaxDistance(HashGuid::Intern("/Amb/Drip"), 50.0f);
    EXPECT_EQ(AudioManager::GetEventMaxDistance(Cue("/Amb/Drip")), 50.0f);
    EXPECT_EQ(AudioManager::GetEventMaxDistance(Cue("/Amb/Unknown")), 0.0f);
    EXPECT_EQ(asserts.Count(), 2u);
    EXPECT_TRUE(asserts.Saw("Ambience /Amb/Drip has a MaxDistance of 50.000000 which is too low"));
    EXPECT_EQ(AudioManager::GetEventMaxDistance(Cue("/Amb/Drip")), 50.0f);
    EXPECT_EQ(asserts.Count(), 2u) << "a cached distance is not reported again";
}

}  // namespace
}  // namespace vel
