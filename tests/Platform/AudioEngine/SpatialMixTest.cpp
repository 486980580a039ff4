// 3D events around the listener and virtual voices, on the manual output: distance attenuation by
// inverse and linear roll-off, constant-power panning on the listener's right (up x forward), the
// pan DSP's 3D pan blend, the 3D settings' distance factor and roll-off scale, and voices that go
// virtual by level and by count while their timelines move on.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
constexpr double kLevelTolerance = 1e-3;
constexpr int16_t kQuarterLevel = 8192;  // mixes to 0.25

// A looping level of 0.25 as a 3D event with the given distances and roll-off, and a 2D one.
BankContent SpatialBank(RollOff rollOff, float minDistance, float maxDistance)
{
    BankContent bank = Bank("Spatial");
    bank.mBuses = {Bus("bus:/", nullptr)};
    bank.mSamples = {Level("Level", kQuarterLevel, 100)};
    BankEvent spatial = Event("event:/Spatial");
    spatial.mIs3D = true;
    spatial.mRollOff = rollOff;
    spatial.mMinDistance = minDistance;
    spatial.mMaxDistance = maxDistance;
    spatial.mLengthMs = 1000;
    spatial.mHasLoop = true;
    spatial.mLoopEndMs = 1000;
    spatial.mInstruments = {SampleInstrument(0, 0, 1000, true)};
    BankEvent flat = spatial;
    flat.mPath = "event:/Flat";
    flat.mId = DeriveGuid(flat.mPath);
    flat.mIs3D = false;
    bank.mEvents = {spatial, flat};
    return bank;
}

Attributes3D Listener(Vector position, Vector forward, Vector up)
{
    Attributes3D listener;
    listener.mPosition = position;
    listener.mForward = forward;
    listener.mUp = up;
    return listener;
}

Attributes3D At(float x, float y, float z)
{
    Attributes3D attributes;
    attributes.mPosition = Vector{x, y, z};
    return attributes;
}

struct ChannelLevels
{
    double mLeft = 0.0;
    double mRight = 0.0;
};

// Plays the 3D event at `where` around `listener` and measures both speakers.
ChannelLevels Measure(ManualSystem& system, const Attributes3D& listener, const Attributes3D& where)
{
    EXPECT_EQ(system.mStudio.setListenerAttributes(0, &listener, nullptr), kOk);
    Studio::EventInstance instance = system.Start(IdText("event:/Spatial").c_str());
    EXPECT_EQ(instance.set3DAttributes(&where), kOk);
    system.Update();
    std::vector<float> stereo = system.Mix(20);
    EXPECT_EQ(instance.stop(StopMode::Immediate), kOk);
    EXPECT_EQ(instance.release(), kOk);
    system.Update();
    return ChannelLevels{Rms(LeftChannel(stereo)), Rms(RightChannel(stereo))};
}

TEST(SpatialMix, TheListenersRightIsUpCrossForwardInBothOrientations)
{
    ManualSystem system;
    system.Load(SpatialBank(RollOff::Inverse, 1.0f, 100.0f), "Spatial.bank");
    struct Orientation
    {
        const char* mName;
        Vector mForward;
        Vector mUp;
    };
    for (const Orientation& orientation : {Orientation{"forward +z, up +y", {0, 0, 1}, {0, 1, 0}},
                                           Orientation{"forward -y, up +z", {0, -1, 0}, {0, 0, 1}}})
    {
        SCOPED_TRACE(orientation.mName);
        Attributes3D listener = Listener(Vector{}, orientation.mForward, orientation.mUp);
        ChannelLevels right = Measure(system, listener, At(1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(right.mLeft, 0.0, kLevelTolerance);
        EXPECT_NEAR(right.mRight, 0.25 * std::sqrt(2.0), kLevelTolerance);
        ChannelLevels left = Measure(system, listener, At(-1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(left.mLeft, 0.25 * std::sqrt(2.0), kLevelTolerance);
        EXPECT_NEAR(left.mRight, 0.0, kLevelTolerance);
        // Straight ahead is centred at the 2D level.
        ChannelLevels ahead = Measure(system, listener,
                                      At(orientation.mForward.x, orientation.mForward.y, orientation.mForward.z));
        EXPECT_NEAR(ahead.mLeft, 0.25, kLevelTolerance);
        EXPECT_NEAR(ahead.mRight, 0.25, kLevelTolerance);
    }
}

TEST(SpatialMix, DistanceAttenuatesByTheEventsRollOff)
{
    struct Case
    {
        RollOff mRollOff;
        float mDistance;
        double mGain;
    };
    // Minimum 10, maximum 50.
    const Case cases[] = {
        {RollOff::Inverse, 5.0f, 1.0},   {RollOff::Inverse, 10.0f, 1.0},  {RollOff::Inverse, 20.0f, 0.5},
        {RollOff::Inverse, 40.0f, 0.25}, {RollOff::Inverse, 60.0f, 0.0},  {RollOff::Linear, 5.0f, 1.0},
        {RollOff::Linear, 30.0f, 0.5},   {RollOff::Linear, 40.0f, 0.25},  {RollOff::Linear, 51.0f, 0.0},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(testing::Message() << "roll-off " << uint32_t(entry.mRollOff) << " at " << entry.mDistance);
        ManualSystem system;
        system.Load(SpatialBank(entry.mRollOff, 10.0f, 50.0f), "Spatial.bank");
        // Straight ahead, so the pan keeps both speakers at the attenuated level.
        ChannelLevels levels = Measure(system, Listener(Vector{}, Vector{0, 0, 1}, Vector{0, 1, 0}),
                                       At(0.0f, 0.0f, entry.mDistance));
        EXPECT_NEAR(levels.mLeft, 0.25 * entry.mGain, kLevelTolerance);
        EXPECT_NEAR(levels.mRight, 0.25 * entry.mGain, kLevelTolerance);
    }
}

TEST(SpatialMix, DistancesAreMeasuredFromTheAttenuationPosition)
{
    ManualSystem system;
    system.Load(SpatialBank(RollOff::Linear, 10.0f, 50.0f), "Spatial.bank");
    Attributes3D listener = Listener(Vector{}, Vector{0, 0, 1}, Vector{0, 1, 0});
    Vector attenuation{0.0f, 0.0f, 100.0f};
    ASSERT_EQ(system.mStudio.setListenerAttributes(0, &listener, &attenuation), kOk);
    Studio::EventInstance instance = system.Start(IdText("event:/Spatial").c_str());
    Attributes3D where = At(0.0f, 0.0f, 130.0f);
    ASSERT_EQ(instance.set3DAttributes(&where), kOk);
    system.Update();
    EXPECT_NEAR(Rms(system.Mix(20)), 0.125, kLevelTolerance);
}

TEST(SpatialMix, TheDistanceFactorAndRollOffScaleScaleTheCurve)
{
    struct Case
    {
        float mDistanceFactor;
        float mRollOffScale;
        double mGain;
    };
    // Linear from 10 to 50, the event 30 units ahead: 0.5 as it stands; a distance factor of 2
    // makes those 30 units 15.
    const Case cases[] = {{1.0f, 1.0f, 0.5}, {2.0f, 1.0f, 0.875}, {1.0f, 2.0f, 0.0}, {1.0f, 0.5f, 0.75}};
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(testing::Message() << entry.mDistanceFactor << ", " << entry.mRollOffScale);
        ManualSystem system;
        ASSERT_EQ(system.mCore.set3DSettings(0.0f, entry.mDistanceFactor, entry.mRollOffScale), kOk);
        system.Load(SpatialBank(RollOff::Linear, 10.0f, 50.0f), "Spatial.bank");
        ChannelLevels levels =
            Measure(system, Listener(Vector{}, Vector{0, 0, 1}, Vector{0, 1, 0}), At(0.0f, 0.0f, 30.0f));
        EXPECT_NEAR(levels.mLeft, 0.25 * entry.mGain, kLevelTolerance);
    }
}

TEST(SpatialMix, APanBlendOfZeroCentresA3DEvent)
{
    ManualSystem system;
    system.Load(SpatialBank(RollOff::Linear, 1.0f, 50.0f), "Spatial.bank");
    Attributes3D listener = Listener(Vector{}, Vector{0, 0, 1}, Vector{0, 1, 0});
    ASSERT_EQ(system.mStudio.setListenerAttributes(0, &listener, nullptr), kOk);
    Studio::EventInstance instance = system.Start(IdText("event:/Spatial").c_str());
    Attributes3D where = At(1000.0f, 0.0f, 0.0f);
    ASSERT_EQ(instance.set3DAttributes(&where), kOk);
    ChannelGroup group;
    EXPECT_EQ(instance.getChannelGroup(&group), kErrUninitialized);
    system.Update();
    EXPECT_NEAR(Rms(system.Mix(20)), 0.0, kLevelTolerance);

    ASSERT_EQ(instance.getChannelGroup(&group), kOk);
    DSP pan;
    ASSERT_EQ(group.getDSP(0, &pan), kOk);
    float blend = 0.0f;
    EXPECT_EQ(pan.getParameterFloat(kPanDsp3DPanBlend, &blend), kOk);
    EXPECT_EQ(blend, 1.0f);
    ASSERT_EQ(pan.setParameterFloat(kPanDsp3DPanBlend, 0.0f), kOk);
    std::vector<float> centred = system.Mix(20);
    EXPECT_NEAR(Rms(LeftChannel(centred)), 0.25, kLevelTolerance);
    EXPECT_NEAR(Rms(RightChannel(centred)), 0.25, kLevelTolerance);

    // Halfway: half the 2D mix plus half the (silent) 3D one.
    ASSERT_EQ(pan.setParameterFloat(kPanDsp3DPanBlend, 0.5f), kOk);
    EXPECT_NEAR(Rms(system.Mix(20)), 0.125, kLevelTolerance);
}

TEST(SpatialMix, TwoDimensionalEventsIgnoreTheirPosition)
{
    ManualSystem system;
    system.Load(SpatialBank(RollOff::Linear, 1.0f, 50.0f), "Spatial.bank");
    Studio::EventInstance instance = system.Start(IdText("event:/Flat").c_str());
    Attributes3D where = At(1000.0f, 0.0f, 0.0f);
    ASSERT_EQ(instance.set3DAttributes(&where), kOk);
    system.Update();
    std::vector<float> stereo = system.Mix(20);
    EXPECT_NEAR(Rms(LeftChannel(stereo)), 0.25, kLevelTolerance);
    EXPECT_NEAR(Rms(RightChannel(stereo)), 0.25, kLevelTolerance);
}

bool IsVirtual(const Studio::EventInstance& instance)
{
    bool isVirtual = false;
    EXPECT_EQ(instance.isVirtual(&isVirtual), kOk);
    return isVirtual;
}

TEST(VirtualVoices, AnInstanceBelowTheVirtualLevelIsNotMixedButMovesOn)
{
    ManualSystem system(SpeakerMode::Stereo, kInitVol0BecomesVirtual, 64, 0.001f);
    system.Load(SpatialBank(RollOff::Linear, 1.0f, 50.0f), "Spatial.bank");
    Studio::EventInstance instance = system.Start(IdText("event:/Flat").c_str());
    EXPECT_FALSE(IsVirtual(instance));
    system.Update();
    ASSERT_EQ(instance.setVolume(0.002f), kOk);
    EXPECT_GT(Rms(system.Mix(10)), 0.0);
    EXPECT_FALSE(IsVirtual(instance));

    ASSERT_EQ(instance.setVolume(0.0005f), kOk);
    int32_t before = PositionOf(instance);
    EXPECT_EQ(Rms(system.Mix(100)), 0.0);
    EXPECT_TRUE(IsVirtual(instance));
    EXPECT_EQ(PositionOf(instance), before + 100);

    // A 3D event far beyond its maximum distance is inaudible too.
    ASSERT_EQ(instance.setVolume(1.0f), kOk);
    Studio::EventInstance far = system.Start(IdText("event:/Spatial").c_str());
    Attributes3D where = At(0.0f, 0.0f, 500.0f);
    ASSERT_EQ(far.set3DAttributes(&where), kOk);
    system.Update();
    system.Mix(10);
    EXPECT_FALSE(IsVirtual(instance));
    EXPECT_TRUE(IsVirtual(far));

    // Stopped, nothing is virtual.
    ASSERT_EQ(far.stop(StopMode::Immediate), kOk);
    system.Update();
    EXPECT_FALSE(IsVirtual(far));
}

TEST(VirtualVoices, WithoutTheFlagQuietInstancesStayReal)
{
    ManualSystem system(SpeakerMode::Stereo, 0, 64, 0.001f);
    system.Load(SpatialBank(RollOff::Linear, 1.0f, 50.0f), "Spatial.bank");
    Studio::EventInstance instance = system.Start(IdText("event:/Flat").c_str());
    system.Update();
    ASSERT_EQ(instance.setVolume(0.0f), kOk);
    system.Mix(10);
    EXPECT_FALSE(IsVirtual(instance));
}

TEST(VirtualVoices, TheQuietestBeyondTheSoftwareChannelsAreVirtual)
{
    ManualSystem system(SpeakerMode::Stereo, 0, 2);
    system.Load(SpatialBank(RollOff::Linear, 1.0f, 50.0f), "Spatial.bank");
    const float volumes[] = {0.5f, 1.0f, 0.25f, 0.75f};
    std::vector<Studio::EventInstance> instances;
    for (float volume : volumes)
    {
        instances.push_back(system.Start(IdText("event:/Flat").c_str()));
        ASSERT_EQ(instances.back().setVolume(volume), kOk);
    }
    system.Update();
    std::vector<float> mix = system.Mix(10);
    // The two loudest play: 0.25 x (1 + 0.75).
    EXPECT_NEAR(Rms(mix), 0.25 * 1.75, kLevelTolerance);
    const bool expected[] = {true, false, true, false};
    for (size_t i = 0; i < instances.size(); ++i)
        EXPECT_EQ(IsVirtual(instances[i]), expected[i]) << i;

    // One of the playing two stops: the loudest virtual one takes its channel.
    ASSERT_EQ(instances[1].stop(StopMode::Immediate), kOk);
    system.Update();
    EXPECT_NEAR(Rms(system.Mix(10)), 0.25 * 1.25, kLevelTolerance);
    EXPECT_FALSE(IsVirtual(instances[0]));
    EXPECT_TRUE(IsVirtual(instances[2]));
    EXPECT_EQ(PositionOf(instances[2]), PositionOf(instances[3]));
}

}  // namespace
}  // namespace vel::test::audio
