/*
 * Checks the system that keeps a world animation stretched and aimed at a thing. A test pairs a
 * beam with a thing's id through Add, runs Update and reads the scale and angle off the beam's
 * body. The pairs are static state shared by the whole process, so the fixture clears them after
 * each test. The tests cover following a moving thing, dropping pairs that lost either side, the
 * limit on pairs, data that gives no usable stretch length, and clearing the world.
 */
#include "Code/Things/Systems/StretchAnimToIdSystem.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <array>

namespace vel
{
namespace
{

// Puts four live things in the world with the ids 10 to 13, stacked at (300, 0). A beam at the
// origin therefore starts out 300 away from whichever of them it is paired with.
class StretchAnimToIdSystemTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        // The stretch is distance divided by this length, so a thing 300 away gives an x scale of
        // 3.
        mBeamData.mDef.mScaleLength = 100.0f;
        for (size_t i = 0; i < mTargets.size(); ++i)
        {
            MakeLive(mTargets[i], 10 + static_cast<int32_t>(i));
            mTargets[i].mLocation = Vector2(300.0f, 0.0f);
            mTargets[i].mGroupNames = {HashGuid("Targets")};
            mWorld->ActivateThing(&mTargets[i]);
        }
    }

    void TearDown() override
    {
        // Pairs are held statically and would carry over into the next test. They go before the
        // base tear-down, while the animations they refer to have not yet been torn down with the
        // world.
        StretchAnimToIdSystem::Clear();
        ThingFixture::TearDown();
    }

    // A live world animation at the location drawn with `data`.
    Animation* Beam(Vector2 location, AnimationData* data)
    {
        Animation* beam = CreateWorldAnimation("Beam", location);
        beam->pData = data;
        return beam;
    }

    AnimationData mBeamData;
    // Records of beams that live until the fixture's tear-down.
    AnimationData mFlatData;
    AnimationData mInvertedData;
    std::array<Thing, 4> mTargets;
};

TEST_F(StretchAnimToIdSystemTest, TheAnimationStretchesAndTurnsTowardItsThingEveryUpdate)
{
    Animation* beam = Beam(Vector2(0.0f, 0.0f), &mBeamData);
    // Add returns the number of pairs held afterwards, so the first pair gives 1 and a refused one
    // gives 0.
    EXPECT_EQ(StretchAnimToIdSystem::Add(beam, 10), 1);
    StretchAnimToIdSystem::Update();
    EXPECT_FLOAT_EQ(beam->mBody.GetScaleXY().x, 3.0f);
    // Only the length follows the distance; the beam keeps its width.
    EXPECT_FLOAT_EQ(beam->mBody.GetScaleXY().y, 1.0f);
    EXPECT_FLOAT_EQ(beam->mBody.GetAngle(), AngleTo(Vector2(0.0f, 0.0f), Vector2(300.0f, 0.0f)));

    // The new distance is 400, so the scale must become 4 and not 3 times 4: each update computes
    // the stretch afresh instead of multiplying the last one.
    mTargets[0].mLocation = Vector2(0.0f, 400.0f);
    StretchAnimToIdSystem::Update();
    EXPECT_FLOAT_EQ(beam->mBody.GetScaleXY().x, 4.0f);
    EXPECT_FLOAT_EQ(beam->mBody.GetAngle(), AngleTo(Vector2(0.0f, 0.0f), Vector2(0.0f, 400.0f)));
    EXPECT_NE(beam->mBody.GetAngle(), AngleTo(Vector2(0.0f, 0.0f), Vector2(300.0f, 0.0f)));
}

TEST_F(StretchAnimToIdSystemTest, PairsWhoseAnimationOrThingIsGoneAreDroppedInOneUpdate)
{
    Animation* first = Beam(Vector2(), &mBeamData);
    Animation* lost = Beam(Vector2(), &mBeamData);
    Animation* kept = Beam(Vector2(), &mBeamData);
    StretchAnimToIdSystem::Add(first, 10);
    // No thing has the id 999, yet the pair is accepted. A missing thing is noticed by Update, not
    // by Add.
    StretchAnimToIdSystem::Add(Beam(Vector2(), &mBeamData), 999);
    StretchAnimToIdSystem::Add(lost, 11);
    StretchAnimToIdSystem::Add(kept, 12);
    // The list now reads first/10, a beam/999, lost/11, kept/12. The two in the middle are dead
    // for different reasons: one has no thing, the other no animation.
    AnimationManager::sManagers[0]->DestroyAnimation(lost);
    mTargets[2].mLocation = Vector2(500.0f, 0.0f);
    // Two dead pairs side by side both go, and the pair moved forward is still stepped.
    StretchAnimToIdSystem::Update();
    EXPECT_EQ(StretchAnimToIdSystem::GetPairCount(), 2);
    EXPECT_FLOAT_EQ(first->mBody.GetScaleXY().x, 3.0f);
    // The thing with id 12 stands 500 away, so a scale of 5 shows that the last pair was stepped
    // in the same update that removed the two before it.
    EXPECT_FLOAT_EQ(kept->mBody.GetScaleXY().x, 5.0f);

    // The thing leaves the world: the pair goes and the animation keeps its last stretch.
    const float angle = kept->mBody.GetAngle();
    mWorld->RemoveRenderComponent(&mTargets[2]);
    // Were the pair still followed, this move would give a scale of about 12.7 and another angle,
    // so the unchanged values below prove that it was dropped.
    mTargets[2].mLocation = Vector2(900.0f, 900.0f);
    StretchAnimToIdSystem::Update();
    EXPECT_EQ(StretchAnimToIdSystem::GetPairCount(), 1);
    EXPECT_FLOAT_EQ(kept->mBody.GetScaleXY().x, 5.0f);
    EXPECT_FLOAT_EQ(kept->mBody.GetAngle(), angle);
}

TEST_F(StretchAnimToIdSystemTest, AFifthPairIsRefused)
{
    // Several beams may aim at the same thing; the limit counts pairs, not distinct ids. The
    // return value climbs from 1 to 4.
    for (int32_t i = 1; i <= StretchAnimToIdSystem::kMaxAnimIdPairs; ++i)
        EXPECT_EQ(StretchAnimToIdSystem::Add(Beam(Vector2(), &mBeamData), 10), i);
    test::AssertRecorder asserts;
    EXPECT_EQ(StretchAnimToIdSystem::Add(Beam(Vector2(), &mBeamData), 10), 0);
    EXPECT_TRUE(asserts.Saw("Maximum (4) stretch anim to id pairs exceeded"));
    EXPECT_EQ(StretchAnimToIdSystem::GetPairCount(), 4);
}

TEST_F(StretchAnimToIdSystemTest, WithoutAPositiveScaleLengthTheStretchIsNotAppliedButTheAimIs)
{
    mInvertedData.mDef.mScaleLength = -50.0f;
    // The three rounds use a record left as constructed, one with a negative length, and no record
    // at all, which must not stop the beam from being aimed.
    for (AnimationData* data : {&mFlatData, &mInvertedData, static_cast<AnimationData*>(nullptr)})
    {
        // Drops the pair of the round before, so that the count of 1 at the end speaks for this
        // round alone.
        StretchAnimToIdSystem::Clear();
        Animation* beam = Beam(Vector2(0.0f, 100.0f), data);
        StretchAnimToIdSystem::Add(beam, 10);
        StretchAnimToIdSystem::Update();
        StretchAnimToIdSystem::Update();
        EXPECT_FLOAT_EQ(beam->mBody.GetScaleXY().x, 1.0f);
        EXPECT_FLOAT_EQ(beam->mBody.GetAngle(), AngleTo(Vector2(0.0f, 100.0f), Vector2(300.0f, 0.0f)));
        EXPECT_EQ(StretchAnimToIdSystem::GetPairCount(), 1);
    }
}

TEST_F(StretchAnimToIdSystemTest, ClearingTheWorldForgetsEveryPair)
{
    Animation* beam = Beam(Vector2(), &mBeamData);
    StretchAnimToIdSystem::Add(beam, 10);
    StretchAnimToIdSystem::Add(Beam(Vector2(), &mBeamData), 11);
    StretchAnimToIdSystem::Update();
    EXPECT_FLOAT_EQ(beam->mBody.GetScaleXY().x, 3.0f);
    // Copied out while the beam exists, because Clear destroys the animation and its pointer must
    // not be read afterwards.
    const Entity beamEntity = beam->mEntity;
    mWorld->Clear(false);
    EXPECT_EQ(StretchAnimToIdSystem::GetPairCount(), 0);
    // The world's animations go with it, through their manager.
    EXPECT_FALSE(EntityManager::IsAlive(beamEntity));
}

}  // namespace
}  // namespace vel
