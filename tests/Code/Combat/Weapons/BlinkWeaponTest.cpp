/*
 * Runs a blink weapon by hand on a turret at (500, 500) and checks where it lands, when it drops
 * projectiles and how its end is reported. A test edits the "Blink" record through MakeBlink,
 * fires a request from Along, advances clock and weapon with StepBlink, then reads the owner's
 * location, the pending projectiles or the recorded triggers. MakeBlink has to come first, because
 * it sets mOwner, which Along dereferences. The turret also carries an idle "Dash", and its ending
 * shows up in the trigger list when "Blink" is fired.
 */
#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/Helpers/MathHelpers.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"

#include <cmath>
#include <limits>
#include <memory>

namespace vel
{
namespace
{

class BlinkWeaponTest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the records below are added to the game data it
        // works with.
        WeaponFixture::SetUp();
        mScripts = std::make_unique<test::TriggerRecorder>(std::initializer_list<Trigger>{Trigger::OnBlinkFinished});
        ProjectileData* mine = VEL_NEW(ProjectileData);
        mine->mName = HashGuid("Mine");
        // With this off the blink follows the request's angle. Two tests switch it on to let
        // TargetLocation decide instead.
        mine->mDef.mAutoAdjustForTarget = false;
        mine->GetThingData()->mDef.mSize = Vector2(8.0f, 8.0f);
        GameDataManager::sProjectileDataMap[mine->mName] = mine;
        for (const char* name : {"Blink", "Dash", "Hop"})
        {
            // All three blinks cover 200 px in 0.2 s, so 1000 px a second, and the tests take
            // their expected times and distances from that.
            WeaponData& blink = AddWeaponData(name);
            blink.mDef.mType = WeaponType::BLINK;
            blink.mDef.mWeaponRange = 200.0f;
            blink.mDef.mBlinkDuration = 0.2f;
            blink.mDef.mBlinkMaxRange = 300.0f;
            blink.mDef.mReloadOnCreation = false;
        }
    }

    void TearDown() override
    {
        // Taken down in the reverse order of SetUp, so the recorder goes before the fixture under
        // it.
        mScripts.reset();
        WeaponFixture::TearDown();
    }

    // A turret at (500, 500) carrying "Blink" (its record first changed by `edit`) and "Dash".
    template <typename Edit>
    BlinkWeapon& MakeBlink(Edit edit)
    {
        // The record is shared and keeps its edits, so a test that calls this in a loop must set
        // every field that differs between its cases. Each call arms a new unit and moves mOwner
        // to it.
        edit(GameDataManager::GetWeaponData(HashGuid("Blink"))->mDef);
        mOwner = &ArmedUnit({"Blink", "Dash"});
        mScripts->AttachTable(*mOwner);
        return *WeaponOf(*mOwner, "Blink").cast<BlinkWeapon>();
    }

    // Angles are in radians: 0 points along +x and kPi along -x. TargetLocation keeps its default,
    // which the test with the destination at the origin relies on.
    FireRequest Along(float angle) const
    {
        FireRequest request;
        request.OwnerId = mOwner->mId;
        request.Angle = angle;
        return request;
    }

    // Updates this one weapon after moving the clock. "Dash" and the projectile manager are not
    // stepped.
    void StepBlink(BlinkWeapon& blink, int32_t steps = 1)
    {
        for (int32_t i = 0; i < steps; ++i)
        {
            mWorld->mWorldTime += kStep;
            blink.Update(kStep);
        }
    }

    // Counts the pending projectiles of every weapon, so tests compare with a count taken before
    // the fire.
    size_t Pending() const { return ProjectileManager::sPendingProjectiles.size(); }

    // Gives one entry for each finished blink in the order of the calls: "true" if it was cut off,
    // "false" if it ran out. No filter is needed, as the recorder is created for OnBlinkFinished
    // alone.
    std::vector<std::string> Finishes() const
    {
        std::vector<std::string> canceled;
        for (const test::TriggerCall& call : mScripts->Calls())
            canceled.push_back(call.Field("Canceled"));
        return canceled;
    }

    std::unique_ptr<test::TriggerRecorder> mScripts;
    Unit* mOwner = nullptr;
};

TEST_F(BlinkWeaponTest, ABlinkGlidesItsOwnerToTheDestinationAndFinishes)
{
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def&) {});
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(blink.Fire(request));
    EXPECT_EQ(mOwner->GetLocation(), Vector2(500.0f, 500.0f)) << "the fire only plans the blink";
    EXPECT_EQ(blink.mBlinkEnd, Vector2(700.0f, 500.0f));
    // Six steps are about 0.1 s, half of the 0.2 s blink, so the owner is 100 px along.
    StepBlink(blink, 6);
    EXPECT_NEAR(mOwner->GetLocation().x, 600.0f, 1.0f);
    // That makes 13 steps where 12 fill the duration, because the blink ends only once its time
    // left drops below 0.
    StepBlink(blink, 7);
    EXPECT_NEAR(mOwner->GetLocation().x, 700.0f, 0.01f);
    EXPECT_FALSE(blink.IsBlinking());
    EXPECT_EQ(Finishes(), (std::vector<std::string>{"true", "false"})) << "the idle Dash ended first";
}

TEST_F(BlinkWeaponTest, EndProjectilesComeAtTheEndBeforeItOrDelayedAsTheDelaySays)
{
    struct Case
    {
        float delay;
        int32_t stepsToSpawn;  // from the fire, 0.5 s blink
        float startDelay;
    };
    // 0: the update in which the time left drops below 0; -0.2: 0.2 s before that; +0.2: at the
    // end, the projectile's start held back by 0.2 s.
    for (const Case& c : {Case{0.0f, 30, 0.0f}, Case{-0.2f, 19, 0.0f}, Case{0.2f, 30, 0.2f}})
    {
        BlinkWeapon& blink = MakeBlink([&](WeaponData::Def& def) {
            def.mBlinkDuration = 0.5f;
            def.mProjectile = HashGuid("Mine");
            def.mBlinkDetonateAtEndpoint = true;
            def.mBlinkDetonateAtEndpointDelay = c.delay;
        });
        // Mines of earlier cases may still be pending, so the count does not start at 0.
        const size_t before = Pending();
        FireRequest request = Along(0.0f);
        ASSERT_TRUE(blink.Fire(request));
        int32_t steps = 0;
        while (Pending() == before && steps < 60)
        {
            StepBlink(blink);
            ++steps;
        }
        // The 0.5 s blink takes 30 steps. With -0.2 the mine is due after 0.3 s, 18 steps, plus
        // one to pass the mark. One step either way allows for float rounding.
        EXPECT_NEAR(steps, c.stepsToSpawn, 1) << "delay " << c.delay;
        ASSERT_EQ(Pending(), before + 1);
        Projectile* mine = nullptr;
        // The highest id is taken as the newest projectile, which tells this case's mine from
        // those of earlier cases.
        for (const auto& [id, projectile] : ProjectileManager::sPendingProjectiles)
            if (mine == nullptr || projectile->mId > mine->mId)
                mine = projectile;
        EXPECT_FLOAT_EQ(mine->mStartDelayRemaining, c.startDelay);
        EXPECT_EQ(mine->mVolley, -1);
        EXPECT_FLOAT_EQ(blink.GetProjectileData()->mDef.mStartDelay, 0.0f) << "the delay is taken back";
        // Lets the blink run out before the next case, also when the mine came 0.2 s early.
        StepBlink(blink, 40);
    }
}

TEST_F(BlinkWeaponTest, ABlinkIntoAWallLandsAtTheNearestFreePointBeyondIt)
{
    AddObstacleData("Wall", true, false);
    Spawn("Wall", Vector2(650.0f, 500.0f));
    // 500 + 150 puts the plain destination right on the wall's centre.
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def& def) { def.mWeaponRange = 150.0f; });
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(blink.Fire(request));
    EXPECT_GT(blink.mBlinkEnd.x, 650.0f + 32.0f + 16.0f) << "clear of the wall";
    // The search may go past the weapon range of 150 but not past mBlinkMaxRange: 500 + 300 = 800.
    EXPECT_LE(blink.mBlinkEnd.x, 800.0f);
    EXPECT_FLOAT_EQ(blink.mBlinkEnd.y, 500.0f);
    const Vector2 end = blink.mBlinkEnd;
    StepBlink(blink, 20);
    EXPECT_NEAR(mOwner->GetLocation().x, end.x, 0.01f);
}

TEST_F(BlinkWeaponTest, ABlinkWithNowhereToLandIsPushedShortOrRefusedWhileRunning)
{
    // A wall from x = 530 on, so wide that no point of the landing search is free.
    AddObstacleData("Rampart", true, false, 1000.0f);
    // 1000 px wide around x = 1030, it spans 530 to 1530, well beyond the farthest landing point
    // at 800.
    Spawn("Rampart", Vector2(1030.0f, 500.0f));
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def&) {});
    FireRequest into = Along(0.0f);
    ASSERT_TRUE(blink.Fire(into));
    EXPECT_LT(blink.mBlinkEnd.x, 530.0f - 16.0f + 1.0f) << "pushed with collision, it stops at the wall";
    EXPECT_EQ(mOwner->GetLocation(), Vector2(500.0f, 500.0f));
    // 20 steps outlast the 0.2 s blink, so the next fire does not meet a running one.
    StepBlink(blink, 20);

    // The way to the left is free, so this is an ordinary blink that is still running when the
    // next fire asks for a push.
    FireRequest away = Along(kPi);
    ASSERT_TRUE(blink.Fire(away));
    const Vector2 end = blink.mBlinkEnd;
    EXPECT_FALSE(blink.Fire(into)) << "a running blink is not turned into a push";
    EXPECT_EQ(blink.mBlinkEnd, end);
}

TEST_F(BlinkWeaponTest, IntervalProjectilesDropAlongThePath)
{
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def& def) {
        def.mProjectile = HashGuid("Mine");
        def.mBlinkDetonateOnInterval = 50.0f;
    });
    const size_t before = Pending();
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(blink.Fire(request));
    // The distance is turned into a time by the blink's speed: 200 px / 0.2 s = 1000 px a second,
    // and 50 / 1000 = 0.05 s.
    EXPECT_FLOAT_EQ(blink.mDetonateInterval, 0.05f) << "50 px at 1000 px a second";
    StepBlink(blink, 13);
    // 0.2 s holds four intervals of 0.05 s. One drop more or less is allowed for rounding at the
    // ends.
    EXPECT_NEAR(static_cast<double>(Pending() - before), 4.0, 1.0);
}

TEST_F(BlinkWeaponTest, FiringABlinkEndsTheOwnersOtherIdleBlinkAsInterrupted)
{
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def&) {});
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(blink.Fire(request));
    EXPECT_EQ(Finishes(), std::vector<std::string>{"true"}) << "the idle Dash needs no charge, so it qualifies";
}

TEST_F(BlinkWeaponTest, AFinishTriggerThatTakesAWeaponAwayDoesNotUpsetTheEnding)
{
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def&) {});
    mOwner->mWeapons.AddWeaponByName(HashGuid("Hop"));
    Unit* owner = mOwner;
    mScripts->SetSink([owner](const std::string&) {
        // Runs inside the fire, while the owner's other blinks are being ended, so the weapon list
        // shrinks in the middle of that work. The check keeps a later trigger from removing "Hop"
        // twice.
        if (owner->mWeapons.GetWeapon(HashGuid("Hop")) != nullptr)
            owner->mWeapons.RemoveWeaponByName("Hop", false);
    });
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(blink.Fire(request));
    EXPECT_EQ(Finishes(), std::vector<std::string>{"true"}) << "Dash ended; Hop was gone before its turn";
    EXPECT_EQ(owner->mWeapons.GetWeapon(HashGuid("Hop")), nullptr);
}

TEST_F(BlinkWeaponTest, ADestinationAtTheOriginStartsNoBlinkButTheFireStillRuns)
{
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def& def) { def.mProjectile = HashGuid("Mine"); });
    // The target now decides, and the request leaves it at its default, the origin.
    blink.GetProjectileData()->mDef.mAutoAdjustForTarget = true;
    // A time other than 0 shows that mLastFireTime was really written by this fire.
    mWorld->mWorldTime = 3.0f;
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(blink.Fire(request));
    EXPECT_FALSE(blink.IsBlinking());
    EXPECT_FLOAT_EQ(blink.mLastFireTime, 3.0f);
    StepBlink(blink, 20);
    EXPECT_EQ(mOwner->GetLocation(), Vector2(500.0f, 500.0f));
}

TEST_F(BlinkWeaponTest, ABlinkWithoutRangeStaysOnTheSpotAndFinishesAtOnce)
{
    // Range and duration are both 0, so the speed behind the drop interval would be 0 / 0. The
    // interval has to stay 0 although 50 px are asked for.
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def& def) {
        def.mWeaponRange = 0.0f;
        def.mBlinkDuration = 0.0f;
        def.mBlinkDetonateOnInterval = 50.0f;
    });
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(blink.Fire(request));
    EXPECT_EQ(blink.mBlinkEnd, Vector2(500.0f, 500.0f)) << "no direction to search along, nothing to divide by";
    EXPECT_FLOAT_EQ(blink.mDetonateInterval, 0.0f);
    // Drops the "true" that "Dash" left during the fire, so only this blink's own finish is
    // counted.
    mScripts->Clear();
    blink.PostFire(kStep);
    EXPECT_EQ(Finishes(), std::vector<std::string>{"false"}) << "a blink of no duration finishes in its fire";
    StepBlink(blink, 5);
    EXPECT_EQ(mOwner->GetLocation(), Vector2(500.0f, 500.0f));
}

TEST_F(BlinkWeaponTest, ATargetThatIsNotFiniteKeepsTheOwnerWhereItIs)
{
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def& def) { def.mProjectile = HashGuid("Mine"); });
    blink.GetProjectileData()->mDef.mAutoAdjustForTarget = true;
    FireRequest request = Along(0.0f);
    request.TargetLocation = Vector2(std::numeric_limits<float>::quiet_NaN(), 10.0f);
    {
        // Records the failed check so that the test can go on and read its expression. The scope
        // ends before the steps, which are expected to raise none.
        test::AssertRecorder asserts;
        ASSERT_TRUE(blink.Fire(request));
        ASSERT_EQ(asserts.Count(), 1u);
        EXPECT_EQ(asserts.Records()[0].mExpression, "IsValid( dir )");
    }
    StepBlink(blink, 20);
    EXPECT_EQ(mOwner->GetLocation(), Vector2(500.0f, 500.0f));
}

TEST_F(BlinkWeaponTest, AnOwnerThatMayNotFireEndsTheBlinkAtOnce)
{
    BlinkWeapon& blink = MakeBlink([](WeaponData::Def&) {});
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(blink.Fire(request));
    mScripts->Clear();
    // Three steps are about 0.05 s, so the owner is some 50 of 200 px along when firing is
    // forbidden.
    StepBlink(blink, 3);
    mOwner->mAllowAnyFire = false;
    StepBlink(blink);
    EXPECT_FALSE(blink.IsBlinking());
    EXPECT_EQ(Finishes(), std::vector<std::string>{"true"});
    EXPECT_LT(mOwner->GetLocation().x, 600.0f) << "stopped part way";
}

}  // namespace
}  // namespace vel
