/*
 * Drives a ram weapon by hand and checks how it ends, what it drops on the way and how it measures
 * distance. SetUp registers a "Ram" record that drops a "Trail". MakeRam edits that record, arms a
 * unit with it and keeps the unit as the owner that Start and StepRam work on, so a test calls
 * MakeRam first, then Start, then StepRam. The script recorder counts the completions of the ram.
 */
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Support/TriggerRecorder.h"

#include <memory>

namespace vel
{
namespace
{

class RamWeaponTest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        WeaponFixture::SetUp();
        mScripts =
            std::make_unique<test::TriggerRecorder>(std::initializer_list<Trigger>{Trigger::OnRamWeaponComplete});
        ProjectileData* trail = VEL_NEW(ProjectileData);
        trail->mName = HashGuid("Trail");
        trail->GetThingData()->mDef.mSize = Vector2(8.0f, 8.0f);
        GameDataManager::sProjectileDataMap[trail->mName] = trail;
        WeaponData& ram = AddWeaponData("Ram");
        ram.mDef.mType = WeaponType::RAM;
        ram.mDef.mProjectile = trail->mName;
        ram.mDef.mReloadOnCreation = false;
    }

    void TearDown() override
    {
        mScripts.reset();
        WeaponFixture::TearDown();
    }

    // The edit goes to the shared record before the unit is armed, because a weapon works on its
    // own copy of the record and would not see a later edit.
    template <typename Edit>
    RamWeapon& MakeRam(Edit edit)
    {
        edit(GameDataManager::GetWeaponData(HashGuid("Ram"))->mDef);
        mOwner = &ArmedUnit({"Ram"});
        mScripts->AttachTable(*mOwner);
        return *WeaponOf(*mOwner, "Ram").cast<RamWeapon>();
    }

    bool Start(RamWeapon& ram)
    {
        FireRequest request;
        request.OwnerId = mOwner->mId;
        return ram.Fire(request);
    }

    // Steps the ram; with `advance` the owner is carried that far along +x each step at a speed.
    void StepRam(RamWeapon& ram, int32_t steps = 1, float advance = 0.0f)
    {
        // Time and owner move before the update, so the ram measures from the new place. An
        // advance of 10 px in a step of 1/60 s gives the matching velocity of 600 px/s.
        for (int32_t i = 0; i < steps; ++i)
        {
            mWorld->mWorldTime += kStep;
            if (advance > 0.0f)
            {
                mOwner->SetLocation(mOwner->GetLocation() + Vector2(advance, 0.0f));
                SetVelocity(*mOwner, Vector2(advance / kStep, 0.0f));
            }
            ram.Update(kStep);
        }
    }

    // StepRam updates the ram but no projectile manager, so drops stay pending and this is the
    // total dropped so far.
    static size_t Pending() { return ProjectileManager::sPendingProjectiles.size(); }

    std::unique_ptr<test::TriggerRecorder> mScripts;
    Unit* mOwner = nullptr;
};

TEST_F(RamWeaponTest, ATimedRamDropsProjectilesOnItsTimerAndEnds)
{
    RamWeapon& ram = MakeRam([](WeaponData::Def& def) {
        def.mDuration = 0.5f;
        def.mProjectileInterval = 0.1f;
        def.mFlashDuration = 0.2f;
        def.mRamEndVelocity = 300.0f;
    });
    ASSERT_TRUE(Start(ram));
    EXPECT_FALSE(Start(ram)) << "a running ram refuses another fire";
    EXPECT_TRUE(ram.mReloadPaused);
    // 17 steps are 0.283 s, just short of the 0.3 s at which 0.2 s remain. The 29 steps reached
    // below are 0.483 s, still inside the 0.5 s.
    StepRam(ram, 17);
    EXPECT_FALSE(ram.mFlashStarted);
    StepRam(ram, 12);
    EXPECT_TRUE(ram.mFlashStarted) << "0.2 s before the end";
    EXPECT_TRUE(ram.mRamming);
    EXPECT_EQ(Pending(), 5u) << "one at the first update, then every 0.1 s";
    StepRam(ram, 2);
    EXPECT_FALSE(ram.mRamming);
    EXPECT_FALSE(ram.mReloadPaused);
    EXPECT_FALSE(ram.mFlashStarted);
    EXPECT_EQ(mScripts->Calls().size(), 1u);
    EXPECT_NEAR(mOwner->mPhysics->mVelocity.x, 300.0f, 0.01f) << "the end push";
}

TEST_F(RamWeaponTest, AnOpenEndedRamRunsUntilTheOwnerDiesOrAReleaseEndsIt)
{
    RamWeapon& ram = MakeRam([](WeaponData::Def& def) { def.mEndRamWeaponOnRelease = true; });
    ASSERT_TRUE(Start(ram));
    StepRam(ram, 120);
    EXPECT_TRUE(ram.mRamming);
    FireRequest release;
    release.OwnerId = mOwner->mId;
    ram.HandleFireRequest(kStep, release);
    EXPECT_FALSE(ram.mRamming);

    ASSERT_TRUE(Start(ram));
    mOwner->mDead = true;
    StepRam(ram);
    EXPECT_FALSE(ram.mRamming);
    // One completion for the release and one for the death.
    EXPECT_EQ(mScripts->Calls().size(), 2u);
}

TEST_F(RamWeaponTest, TheDistanceCounterAddsTheDistanceFromTheLastIntervalPointEachUpdate)
{
    RamWeapon& ram = MakeRam([](WeaponData::Def& def) {
        def.mRamTotalDistance = 100.0f;
        def.mProjectile = HashGuid();
    });
    ASSERT_TRUE(Start(ram));
    // 10, 20, 30 and 40 from the start point: 100 after four steps of 10 px.
    StepRam(ram, 4, 10.0f);
    EXPECT_FLOAT_EQ(ram.mRamDistance, 100.0f);
    EXPECT_TRUE(ram.mRamming);
    // Reaching the total exactly does not end the ram; the fifth step adds 50 and passes it.
    StepRam(ram, 1, 10.0f);
    EXPECT_FALSE(ram.mRamming) << "150 passes the total though the path is 50 long";
}

TEST_F(RamWeaponTest, DistanceIntervalsDropAProjectileAndMoveTheIntervalPoint)
{
    RamWeapon& ram = MakeRam([](WeaponData::Def& def) { def.mRamDistanceInterval = 25.0f; });
    ASSERT_TRUE(Start(ram));
    StepRam(ram, 3, 10.0f);
    EXPECT_EQ(Pending(), 1u) << "30 px from the start passes 25";
    // The point moves to the owner, at 30 px and not at 25, so the next three steps measure 10, 20
    // and 30 again.
    EXPECT_EQ(ram.mIntervalLocation, mOwner->GetLocation());
    StepRam(ram, 3, 10.0f);
    EXPECT_EQ(Pending(), 2u);
}

}  // namespace
}  // namespace vel
