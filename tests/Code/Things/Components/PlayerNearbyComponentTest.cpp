#include "Code/Things/Components/PlayerNearbyComponent.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Systems/PlayerNearbySystem.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vel
{
namespace
{

// A looping 3D event of the fixture banks whose maximum distance (4000) the option caps to kRadius.
const HashGuid kFireCue = HashGuid::Intern("/Ambience/Wind");
// A looping 2D event.
const HashGuid kOtherCue = HashGuid::Intern("/SFX/Engine/Loop");
constexpr float kRadius = 1000.0f;

// A visible brazier at the origin whose ambient sound reaches kRadius, with audio running.
class PlayerNearbyComponentTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        ConfigOptions::AmbienceDistanceMax = kRadius;
        mAudio.StartReady();
        mData.mDef.mAmbientSound = SoundCue(nullptr, kFireCue);
        MakeLive(mBrazier, 5);
        mBrazier.mData = &mData;
        mBrazier.EnsureBody();
        mBrazier.mAnimation = CreateWorldAnimationOn("Brazier", &mBrazier);
        mNearby = mBrazier.EnsurePlayerNearby();
    }

    void TearDown() override
    {
        mBrazier.ResetComponents();
        mAudio.Stop();
        ThingFixture::TearDown();
    }

    // The listener at that share of the radius from the brazier, then one step.
    void StepWithListenerAt(float share)
    {
        AudioManager::SetListenerLocation(Vector2(0.0f, share * kRadius));
        mSystem.UpdateThing(&mBrazier, 0.016f);
    }

    bool IsSounding() const
    {
        return mBrazier.mAmbientSoundId != 0 && AudioManager::FindChannel(mBrazier.mAmbientSoundId) != nullptr;
    }

    // Other sounds playing, so that `count` play in all; then a step, so that the sounds started
    // here do not count against the brazier's start.
    void FillChannels(int32_t count)
    {
        while (AudioManager::GetChannelCount() < count)
            ASSERT_NE(SoundCue(nullptr, kOtherCue).Play(), 0);
        mAudio.Step(0.0f);
    }

    test::AudioSession mAudio;
    ThingData mData;
    Thing mBrazier;
    PlayerNearbyComponent* mNearby = nullptr;
    PlayerNearbySystem mSystem;
};

TEST_F(PlayerNearbyComponentTest, TheSoundStartsWellInsideTheRadiusAndStopsWellOutside)
{
    ASSERT_FLOAT_EQ(mNearby->mRadiusSquared, kRadius * kRadius);
    struct Case
    {
        float mShare;
        bool mSounding;
    };
    // The factors apply to the squared distance: 0.9 r^2 is about 0.949 r, 1.1 r^2 about 1.049 r.
    const Case walk[] = {{1.5f, false}, {0.96f, false}, {0.94f, true}, {0.5f, true},
                         {1.04f, true}, {1.06f, false}, {0.96f, false}, {0.9f, true}};
    for (const Case& c : walk)
    {
        StepWithListenerAt(c.mShare);
        EXPECT_EQ(mNearby->mNear, c.mSounding) << c.mShare;
        EXPECT_EQ(IsSounding(), c.mSounding) << c.mShare;
    }
    EXPECT_TRUE(mBrazier.mPlayerNearby != nullptr && mBrazier.HasComponentOfType(ThingComponentType::PlayerNearby));
}

TEST_F(PlayerNearbyComponentTest, ThePlayingBudgetHoldsBackNewSoundsAndStopsStartedOnes)
{
    FillChannels(PlayerNearbyComponent::kStartBudget);
    StepWithListenerAt(0.5f);
    EXPECT_FALSE(mNearby->mNear);

    AudioManager::ResetAll();
    FillChannels(PlayerNearbyComponent::kStartBudget - 1);
    StepWithListenerAt(0.5f);
    EXPECT_TRUE(IsSounding());

    // Up to the stop budget a started sound plays on; above it, it stops.
    FillChannels(PlayerNearbyComponent::kStopBudget);
    StepWithListenerAt(0.5f);
    EXPECT_TRUE(IsSounding());
    FillChannels(PlayerNearbyComponent::kStopBudget + 1);
    StepWithListenerAt(0.5f);
    EXPECT_FALSE(mNearby->mNear);
    EXPECT_FALSE(IsSounding());
}

TEST_F(PlayerNearbyComponentTest, AnInvisibleOrDisabledThingStartsNothing)
{
    mBrazier.mBody->SetColor(Color(0x00FFFFFFu));
    StepWithListenerAt(0.5f);
    EXPECT_FALSE(mNearby->mNear);

    mBrazier.mBody->SetColor(Color(0xFFFFFFFFu));
    mNearby->mEnabled = false;
    StepWithListenerAt(0.5f);
    EXPECT_FALSE(mNearby->mNear);
    EXPECT_EQ(AudioManager::GetChannelCount(), 1) << "the mixing control alone";
}

TEST_F(PlayerNearbyComponentTest, ASoundWithoutAUsableDistanceRemovesTheComponentOnItsFirstUpdate)
{
    mBrazier.ResetComponents();
    mData.mDef.mAmbientSound = SoundCue(nullptr, HashGuid::Intern("/Ambience/Unknown"));
    {
        test::AssertRecorder asserts;
        mNearby = mBrazier.EnsurePlayerNearby();
        EXPECT_TRUE(asserts.Saw("which is too low"));
    }
    EXPECT_FALSE(mNearby->HasRadius());
    StepWithListenerAt(0.0f);
    EXPECT_FALSE(mNearby->mNear);
    EXPECT_FALSE(mBrazier.HasComponentOfType(ThingComponentType::PlayerNearby));
}

TEST_F(PlayerNearbyComponentTest, OnlyThingsWithAnAmbientSoundJoinTheSystem)
{
    mSystem.Refresh(&mBrazier);
    EXPECT_TRUE(mSystem.Contains(&mBrazier));

    ThingData silent;
    Thing other;
    MakeLive(other, 6);
    other.mData = &silent;
    other.EnsurePlayerNearby();
    mSystem.Refresh(&other);
    EXPECT_FALSE(mSystem.Contains(&other));
    other.ResetComponents();

    // Reset forgets the radius and the sound it started.
    StepWithListenerAt(0.5f);
    mNearby->Reset();
    EXPECT_FALSE(mNearby->mNear);
    EXPECT_FALSE(mNearby->HasRadius());
}

}  // namespace
}  // namespace vel
