/*
 * Tests when a thing can be used, by whom, and what using it does to its owner. The fixture sets
 * up a door and a user, and an interaction on the door reads its rules from a record that the test
 * fills in and may go on changing. Readiness depends on the owner and the world clock, while
 * fitness of the user depends on heights and animation flags. Using or disabling the door shows in
 * its animation, in its useable state and in the triggers that a recorder collects as text.
 */
#include "Code/Things/Interact.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/Unit.h"
#include "Platform/Os/Memory.h"

#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class InteractTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        // The ids 7 for the door and 3 for the user turn up again in the recorded trigger texts.
        MakeLive(mDoor, 7);
        mDoor.EnsureBody();
        // The graphic the door goes back to when it is enabled again.
        mDoorData.mDef.mGraphic = HashGuid("DoorShut");
        mDoor.Thing::mData = &mDoorData;
        MakeLive(mUser, 3);
        // The user's own height limit is not what these tests look at.
        mUser.mUnitData->mDef.mMaxUseZ = std::numeric_limits<float>::max();
        mScriptCalls = std::make_unique<test::TriggerRecorder>(
            std::initializer_list<Trigger>{Trigger::OnUsed, Trigger::OnMouseOff});
    }

    void TearDown() override
    {
        mScriptCalls.reset();
        // Options are static, and the gamepad test changes UseMouse, which would otherwise reach
        // later tests.
        test::RestoreEveryOptionDefault();
        // The door's graphic lives in the managers the fixture ends; the door outlives them.
        mDoor.mSpawnedAnimations.clear();
        ThingFixture::TearDown();
    }

    // The door's interaction over mData (which the test fills in first).
    Interact& Attach()
    {
        // The interaction keeps a pointer to mData, so fields changed after attaching, such as the
        // height limits, take effect on the next call.
        mDoor.mInteract = VEL_NEW(Interact, &mDoor, &mData);
        return *mDoor.mInteract;
    }

    // Gives the user a main animation whose data the test may flag.
    AnimationData& GiveUserAnimation()
    {
        AnimationManager* world = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        mUser.mAnimation = world->CreateAnimationAtLocation(AddAnimationRecord("Walk").mName, Vector2());
        // Points the animation at the fixture's own data, so a test can set flags without touching
        // the record the animation was created from.
        mUser.mAnimation->pData = &mUserAnimationData;
        return mUserAnimationData;
    }

    // The records are declared before the door and the user, so they outlive both and the pointers
    // held there stay valid to the end.
    InteractData mData;
    AnimationData mUserAnimationData;
    ThingData mDoorData;
    // An obstacle: the draw grid files obstacles and units only.
    Obstacle mDoor;
    Unit mUser;
    std::unique_ptr<test::TriggerRecorder> mScriptCalls;
};

TEST_F(InteractTest, WithoutARecordItMakesADefaultOneThatStartsUseable)
{
    Interact interact(&mDoor, nullptr);
    EXPECT_TRUE(interact.mOwnsData);
    EXPECT_TRUE(interact.IsUseable());
    // The largest float serves as "no height limit".
    EXPECT_EQ(interact.mData->mMaxZ, std::numeric_limits<float>::max());
    EXPECT_TRUE(interact.IsReady());

    mData.mStartsUseable = false;
    EXPECT_FALSE(Attach().IsUseable());
    // A record passed in still belongs to the caller. Only the default one made above is owned by
    // the interaction.
    EXPECT_FALSE(mDoor.mInteract->mOwnsData);
}

TEST_F(InteractTest, TheCooldownEndsOnlyAfterItsLastInstant)
{
    mData.mCooldown = 2.0f;
    Interact& interact = Attach();
    mWorld->mWorldTime = 10.0f;
    interact.Use(&mUser, false);
    EXPECT_FLOAT_EQ(interact.mLastUseTime, 10.0f);
    mWorld->mWorldTime = 12.0f;
    EXPECT_FALSE(interact.IsReady());
    // The next float after 12. Used at 10 with a cooldown of 2, the door is still cooling at
    // exactly 12, so the comparison is strict.
    mWorld->mWorldTime = std::nextafter(12.0f, 13.0f);
    EXPECT_TRUE(interact.IsReady());

    // Starting cool: a new thing waits for its first cooldown from its creation.
    Thing chest;
    MakeLive(chest, 8);
    InteractData cooling;
    cooling.mCooldown = 3.0f;
    cooling.mStartsCoolingDown = true;
    // The clock must be set before the interaction is built, as its first cooldown counts from
    // then: 5 + 3 = 8 is still too early.
    mWorld->mWorldTime = 5.0f;
    Interact fresh(&chest, &cooling);
    mWorld->mWorldTime = 8.0f;
    EXPECT_FALSE(fresh.IsReady());
    mWorld->mWorldTime = 8.5f;
    EXPECT_TRUE(fresh.IsReady());
}

TEST_F(InteractTest, InvisibleRisingOrDisabledThingsAreNotReady)
{
    Interact& interact = Attach();
    EXPECT_TRUE(interact.IsReady());
    mDoor.SetAlpha(0.0f);
    EXPECT_FALSE(interact.IsReady());
    mDoor.SetAlpha(1.0f);

    PhysicsComponent* physics = VEL_NEW(PhysicsComponent, &mDoor);
    // The component is attached by hand, both as the door's physics pointer and in its component
    // list.
    mDoor.mPhysics = physics;
    mDoor.AddComponent(physics);
    physics->mUpwardVelocity = 5.0f;
    EXPECT_FALSE(interact.IsReady());
    physics->mUpwardVelocity = 0.0f;
    EXPECT_TRUE(interact.IsReady());

    interact.Disable(false);
    EXPECT_FALSE(interact.IsReady());
    // Without an owner there is nothing to use, and the answer is a plain false.
    Interact ownerless(nullptr, &mData);
    EXPECT_FALSE(ownerless.IsReady());
}

TEST_F(InteractTest, UsersAreCheckedForHeightAndManualUse)
{
    Interact& interact = Attach();
    struct Case
    {
        const char* mName;
        float mDoorZ;
        float mUserZ;
        float mMaxZ;
        float mDistanceZ;
        bool mUsable;
    };
    // DistanceZ includes its bound: 30 - 20 = 10 passes and 31 - 20 = 11 does not. The row above
    // MaxZ keeps both heights equal, so only the absolute limit can refuse it.
    const Case cases[] = {
        {"no limits", 500.0f, 0.0f, std::numeric_limits<float>::max(), 0.0f, true},
        {"DistanceZ 0 skips the height difference", 100.0f, 0.0f, 100.0f, 0.0f, true},
        {"above MaxZ", 101.0f, 101.0f, 100.0f, 0.0f, false},
        {"within DistanceZ", 30.0f, 20.0f, 100.0f, 10.0f, true},
        {"beyond DistanceZ", 31.0f, 20.0f, 100.0f, 10.0f, false},
    };
    for (const Case& c : cases)
    {
        mDoor.mZLocation = c.mDoorZ;
        mUser.mZLocation = c.mUserZ;
        mData.mMaxZ = c.mMaxZ;
        mData.mDistanceZ = c.mDistanceZ;
        EXPECT_EQ(interact.CanBeUsedBy(&mUser), c.mUsable) << c.mName;
    }
    // Clears the heights left by the last row. MaxZ stays at 100, which a height of 0 meets.
    mDoor.mZLocation = 0.0f;
    mUser.mZLocation = 0.0f;
    mData.mDistanceZ = 0.0f;

    // The flags pile up from here. The manual ban stays set while auto-activation lifts its
    // effect, and the ban on all interaction then overrides both.
    AnimationData& animation = GiveUserAnimation();
    animation.mDef.mDisableOwnerManualInteract = true;
    EXPECT_FALSE(interact.CanBeUsedBy(&mUser));
    mData.mAutoActivate = true;
    EXPECT_TRUE(interact.CanBeUsedBy(&mUser)) << "auto-activating things stay usable";
    animation.mDef.mDisableOwnerInteract = true;
    EXPECT_FALSE(interact.CanBeUsedBy(&mUser)) << "the unit may not interact at all";
    EXPECT_FALSE(interact.CanBeUsedBy(nullptr));
}

TEST_F(InteractTest, UseRunsTheTriggerAndDisablesOrEndsTheOwnerAsTheDataSays)
{
    mData.mDisableOnUse = true;
    mData.mUnuseableAnimation = HashGuid("DoorBroken");
    Interact& interact = Attach();
    // The second argument says that the use was automatic, and the trigger text repeats it.
    interact.Use(&mUser, true);
    EXPECT_EQ(mScriptCalls->Texts(), (std::vector<std::string>{"OnUsed DidAutoActivate=true UserId=3 triggeredById=7"}));
    EXPECT_FALSE(interact.IsUseable());
    EXPECT_FALSE(interact.mShowsUseable);
    EXPECT_TRUE(interact.mUsedOnce);
    ASSERT_NE(mDoor.mAnimation, nullptr);
    EXPECT_EQ(mDoor.mAnimation->mName, HashGuid("DoorBroken"));
    EXPECT_FALSE(mDoor.mDead);

    interact.Enable();
    EXPECT_TRUE(interact.mShowsUseable);
    EXPECT_EQ(mDoor.mAnimation->mName, HashGuid("DoorShut")) << "back to the data's graphic";

    // Destroy on use ends the owner on the first use only.
    mData.mDisableOnUse = false;
    mData.mDestroyOnUse = true;
    // The door was already used above, and enabling it did not reset that, so this use does not
    // end it.
    interact.Use(nullptr, false);
    EXPECT_FALSE(mDoor.mDead) << "not the first use";
    Thing pickup;
    MakeLive(pickup, 9);
    // A fresh interaction over the same record has its first use still ahead, so the destroy rule
    // applies to it.
    Interact once(&pickup, &mData);
    once.Use(nullptr, false);
    EXPECT_TRUE(pickup.mDead);
    // Ending the owner also makes the interaction unuseable, although DisableOnUse is off by now.
    EXPECT_FALSE(once.IsUseable());
    // A use by nobody that was not automatic leaves both the user id and the automatic flag out of
    // the text.
    EXPECT_EQ(mScriptCalls->Texts().back(), "OnUsed triggeredById=9");
}

TEST_F(InteractTest, DisableWithNotifyDropsTheHighlightAndTellsTheScripts)
{
    mData.mHighlightOffAnimation = HashGuid("DoorIdle");
    Interact& interact = Attach();
    interact.Disable(false);
    EXPECT_TRUE(mScriptCalls->Calls().empty());
    // The door is already disabled by the quiet call, yet asking for the notice still sends it and
    // still changes the animation.
    interact.Disable(true);
    EXPECT_EQ(mScriptCalls->Texts(), (std::vector<std::string>{"OnMouseOff triggeredById=7"}));
    ASSERT_NE(mDoor.mAnimation, nullptr);
    EXPECT_EQ(mDoor.mAnimation->mName, HashGuid("DoorIdle"));
}

TEST_F(InteractTest, GamepadAutoActivationHoldsOnlyWithoutTheMouse)
{
    Interact& interact = Attach();
    mData.mAutoActivateWithGamepad = true;
    ConfigOptions::UseMouse = true;
    EXPECT_FALSE(interact.IsAutoActivate());
    ConfigOptions::UseMouse = false;
    EXPECT_TRUE(interact.IsAutoActivate());
}

TEST_F(InteractTest, TheUsePointMirrorsItsOffsetWithTheOwnersFlips)
{
    mData.mOffsetX = 10.0f;
    mData.mOffsetY = 4.0f;
    mDoor.mLocation = Vector2(100.0f, 50.0f);
    Interact& interact = Attach();
    // The offset is added to the owner's location: (100 + 10, 50 + 4).
    EXPECT_EQ(interact.GetUseLocation(false), Vector2(110.0f, 54.0f));

    mDoor.mBody->FlipHorizontal();
    EXPECT_EQ(interact.GetUseLocation(false), Vector2(90.0f, 54.0f));
    // The horizontal flip is still in force, so both parts of the offset are now negative.
    mDoor.mBody->FlipVertical();
    EXPECT_EQ(interact.GetUseOffset(), Vector2(-10.0f, -4.0f));

    // Cursor-only use points sit where the thing is drawn, lifted by its height.
    mData.mCursorOnly = true;
    mDoor.mZLocation = 20.0f;
    const Vector2 lifted = interact.GetUseLocation(false);
    // The height of 20 lifts the point by about 17.32, and the offset subtracts 4 because the
    // vertical flip still holds: 50 - 17.32 - 4 is about 28.68.
    EXPECT_FLOAT_EQ(lifted.y, 50.0f - 20.0f * 0.8660254f - 4.0f);
    // A parallax of 1 leaves the location where it is.
    EXPECT_EQ(interact.GetUseLocation(true), lifted);
}

}  // namespace
}  // namespace vel
