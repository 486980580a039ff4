// Set-up steps and events of animations on an owner unit.
#include "Code/DataStructures/SlideData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitTestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace vel
{
namespace
{

// The steps under test run while an animation is created, so each test fills in its records first
// and creates on a unit afterwards.
class AnimationSetUpOwnerTest : public test::UnitFixture
{
protected:
    static AnimationManager& World()
    {
        return *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    }
    // The unit is both the owner and the source of the start location, so a test that needs the
    // animation elsewhere has to set mLocation afterwards.
    Animation* On(Unit& unit, const char* name)
    {
        return World().CreateAnimation(HashGuid(name), &unit, unit.GetLocation(), nullptr);
    }
};

TEST_F(AnimationSetUpOwnerTest, AChildDrawnBehindTheOwnerGoesToItsBackList)
{
    AddAnimationData("Behind").mDef.mDrawBehindOwner = true;
    AddAnimationData("Aura").mDef.mChildAnimation = HashGuid("Behind");
    Unit& walker = SpawnUnitNamed("Walker", Vector2(300.0f, 300.0f));
    Animation* aura = On(walker, "Aura");
    ASSERT_NE(aura, nullptr);
    // The child is handed to the owner's back list instead of the aura's pChildAnimation, so a
    // walk along the child links does not reach it.
    EXPECT_EQ(aura->pChildAnimation, nullptr);
    ASSERT_FALSE(walker.mAttachedAnimsBack.empty());
    EXPECT_EQ(walker.mAttachedAnimsBack.back()->mName, HashGuid("Behind"));
}

TEST_F(AnimationSetUpOwnerTest, ACancellingRecordStopsTheOwnersNamedAnimationOnly)
{
    AddAnimationData("Charge");
    AddAnimationData("Release").mDef.mCancelAnimation = HashGuid("Charge");
    Unit& walker = SpawnUnitNamed("Walker", Vector2(300.0f, 300.0f));
    // Both units share a name and both run a Charge, so only the owner tells the two animations
    // apart. A cancel that matched the animation's name alone would stop this one too.
    Unit& other = SpawnUnitNamed("Walker", Vector2(600.0f, 300.0f));
    Animation* charging = On(walker, "Charge");
    Animation* elsewhere = On(other, "Charge");
    On(walker, "Release");
    EXPECT_TRUE(charging->mStopped);
    EXPECT_FALSE(elsewhere->mStopped);
}

TEST_F(AnimationSetUpOwnerTest, TheOwnerTurnsToTheAnimationsFacingAtTheStartOrTheEnd)
{
    AnimationData& snap = AddAnimationData("Snap");
    snap.mDef.mSnapOwnerToAvailableAngle = true;
    // Four directions are a quarter turn apart, kPi / 2 or about 1.571. The angle 0.3 is less than
    // half a step (0.785) from 0, so direction 0 is the nearest.
    snap.mDef.mNumAngles = 4;
    AnimationData& finish = AddAnimationData("Finish");
    finish.mDef.mSetOwnerEndAngle = true;
    finish.mDef.mNumAngles = 4;
    Unit& walker = SpawnUnitNamed("Walker", Vector2(300.0f, 300.0f));
    walker.SetAngle(0.3f);
    ASSERT_NE(On(walker, "Snap"), nullptr);
    EXPECT_FLOAT_EQ(walker.GetAngle(), IsoProjectAngle(0.0f)) << "0.3 snaps to the first of four directions";

    // 1.4 is past half a step, so its nearest direction is kPi / 2. Creation must leave it as it
    // is, since this record asks for the turn at the end only.
    walker.SetAngle(1.4f);
    Animation* finishing = On(walker, "Finish");
    ASSERT_NE(finishing, nullptr);
    EXPECT_FLOAT_EQ(walker.GetAngle(), 1.4f) << "not at the start";
    finishing->ApplyOwnerEndAngle();
    EXPECT_FLOAT_EQ(walker.GetAngle(), IsoProjectAngle(kPi * 0.5f));
}

// A finished run turns the owner and makes the end animation for it, once: the manager, which asks
// for the end animation again as it removes the animation, gets none. An update job (a thread of
// its own here, joined before the checks) only notes the end; the manager's end carries it out.
TEST_F(AnimationSetUpOwnerTest, AFinishedRunTurnsTheOwnerAndMakesItsEndAnimationOncePerRun)
{
    AddAnimationData("Crater");
    AnimationData& finish = AddAnimationData("Finish");
    finish.mDef.mSetOwnerEndAngle = true;
    finish.mDef.mNumAngles = 4;
    finish.mDef.mCreateAnimationOnEnd = HashGuid("Crater");
    finish.mDef.mAllowRestart = true;
    Unit& walker = SpawnUnitNamed("Walker", Vector2(300.0f, 300.0f));
    walker.SetAngle(1.4f);
    Animation* finishing = On(walker, "Finish");
    ASSERT_NE(finishing, nullptr);
    // Moved off the unit's 300, 300, so the location check below shows that the crater appears
    // where the animation is and not where its owner stands.
    finishing->mLocation = Vector2(320.0f, 310.0f);
    const float endAngle = IsoProjectAngle(kPi * 0.5f);
    // Searches the manager's list anew on each call, so every check sees what is registered at
    // that moment.
    const auto craters = [] {
        std::vector<Animation*> found;
        for (Animation* animation : World().GetAnimations())
        {
            if (animation->mName == HashGuid("Crater"))
                found.push_back(animation);
        }
        return found;
    };

    std::thread job([finishing] { finishing->OnFinished(); });
    // The join makes the thread's writes visible here. Without it the reads below would race with
    // OnFinished.
    job.join();
    EXPECT_FLOAT_EQ(walker.GetAngle(), 1.4f) << "an update job leaves the owner alone";
    EXPECT_TRUE(craters().empty()) << "and registers no animation";
    finishing->CompleteEnd();
    EXPECT_FLOAT_EQ(walker.GetAngle(), endAngle);
    ASSERT_EQ(craters().size(), 1u);
    EXPECT_EQ(craters()[0]->mOwner, &walker);
    EXPECT_EQ(craters()[0]->mLocation, finishing->GetLocation());

    // A second end of the same run. The run has already made its crater, so neither call may add
    // another.
    finishing->OnFinished();
    finishing->CompleteEnd();
    EXPECT_EQ(craters().size(), 1u) << "one end animation per run";

    // The restart begins a new run, which may end once more. OnFinished now runs on the test's own
    // thread, so it makes the crater at once without CompleteEnd: 1 + 1 = 2.
    finishing->Restart();
    finishing->OnFinished();
    EXPECT_EQ(craters().size(), 2u) << "a restarted run ends with its own";
}

TEST_F(AnimationSetUpOwnerTest, ASlideEventPlaysItsEffectAndHoldsTheOwner)
{
    AddAnimationData("Dust");
    AddAnimationData("Stomp");
    Unit& walker = SpawnUnitNamed("Walker", Vector2(300.0f, 300.0f));
    Animation* stomp = On(walker, "Stomp");
    stomp->SetOwnerUnit(&walker);
    SlideData entry;
    entry.mVisualFx = HashGuid("Dust");
    entry.mDisableOwnerForDuration = 0.5f;
    // Taken after Stomp is registered, so the one extra animation is the effect alone. New
    // animations are appended, which is why back() finds it.
    const uint32_t before = World().GetAnimationCount();
    stomp->ProcessSlideEvents(entry, nullptr, false);
    EXPECT_EQ(World().GetAnimationCount(), before + 1);
    EXPECT_EQ(World().GetAnimations().back()->mName, HashGuid("Dust"));
    // No time passes between the event and this check, so the hold of 0.5 seconds is still in
    // force.
    EXPECT_FALSE(walker.mStatus.CanMove(false));
}

}  // namespace
}  // namespace vel
