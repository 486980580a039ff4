/*
 * Runs the script actions that cancel fire requests, end blinks and rams, and release target
 * locks, and checks that each stops what it should and spares the rest. The fixture defines a ram
 * and a blink weapon, arms a turret with them and keeps typed pointers to both. Arguments come
 * from small Lua tables naming units by id, and results are read from the weapons and from each
 * player's input state.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// A turret carrying a pistol, a ram and a blink weapon, in the player unit fixture.
class ScriptActionWeaponFireTest : public test::PlayerUnitFixture
{
protected:
    void SetUp() override
    {
        // Other tests of this program may have cleaned up the world manager's systems.
        EntityManager::InitializeSystems();
        test::PlayerUnitFixture::SetUp();
        // The types are set before the unit is armed, since the casts below depend on the weapons
        // being made as their own classes.
        AddWeaponData("Ram").mDef.mType = WeaponType::RAM;
        WeaponData& blink = AddWeaponData("Blink");
        blink.mDef.mType = WeaponType::BLINK;
        blink.mDef.mWeaponRange = 200.0f;
        blink.mDef.mBlinkDuration = 0.2f;
        blink.mDef.mBlinkMaxRange = 300.0f;
        mUnit = &ArmedUnit({"Pistol", "Ram", "Blink"});
        mRam = WeaponOf(*mUnit, "Ram").cast<RamWeapon>();
        mBlink = WeaponOf(*mUnit, "Blink").cast<BlinkWeapon>();
    }

    ScriptActionArgs TargetArgs()
    {
        const int32_t id = mUnit->mId;
        return Args([id](const LuaTable& table) { table.SetInt("Id", id); });
    }

    // A request for calling Fire directly, without going through a pending request first.
    FireRequest Along(float angle) const
    {
        FireRequest request;
        request.OwnerId = mUnit->mId;
        request.Angle = angle;
        return request;
    }

    Unit* mUnit = nullptr;
    RamWeapon* mRam = nullptr;
    BlinkWeapon* mBlink = nullptr;
};

TEST_F(ScriptActionWeaponFireTest, CancellingClearsTheRequestAndTheReleaseItWouldLeave)
{
    Weapon& pistol = WeaponOf(*mUnit, "Pistol");
    ASSERT_TRUE(Request(pistol));
    // Imitates a request that was also held in the previous update; if it were left in place, the
    // weapon could take the cancelling for a release.
    pistol.mPreviousRequest = pistol.mPendingRequest;
    ScriptActionArgs args = TargetArgs();
    ScriptAction::CancelWeaponFireRequests(args);
    EXPECT_FALSE(pistol.mPendingRequest.has_value());
    EXPECT_FALSE(pistol.mPreviousRequest.has_value());
}

TEST_F(ScriptActionWeaponFireTest, EndingBlinksLeavesRamsRunningAndTheOtherWayRound)
{
    ASSERT_NE(mRam, nullptr);
    ASSERT_NE(mBlink, nullptr);
    // Ram and blink run at the same time, so that ending the blink can be seen to leave the ram
    // alone.
    FireRequest ramRequest = Along(0.0f);
    mRam->Fire(ramRequest);
    FireRequest blinkRequest = Along(0.0f);
    mBlink->Fire(blinkRequest);
    ASSERT_TRUE(mRam->mRamming);
    ASSERT_TRUE(mBlink->IsBlinking());

    ScriptActionArgs blinks = TargetArgs();
    ScriptAction::EndBlinkWeapons(blinks);
    EXPECT_FALSE(mBlink->IsBlinking());
    EXPECT_TRUE(mRam->mRamming);

    ScriptActionArgs rams = TargetArgs();
    ScriptAction::EndRamWeapons(rams);
    EXPECT_FALSE(mRam->mRamming);
}

TEST_F(ScriptActionWeaponFireTest, ClearAutoLockReleasesOneLockOnTheDestinationsElseEvery)
{
    PlayerUnit& first = *mPlayer;
    PlayerUnit& second = SpawnPlayer(Vector2(900.0f, 500.0f));
    PlayerUnit* players[] = {&first, &second};
    auto lockBoth = [&] {
        for (PlayerUnit* player : players)
            player->mInput.mLockTarget = ThingHandle(mUnit);
    };
    // Counts the players that hold a lock, so the checks do not depend on which of the two is
    // released first.
    auto locked = [&] {
        int32_t count = 0;
        for (PlayerUnit* player : players)
            count += player->mInput.mLockTarget.Get() != nullptr ? 1 : 0;
        return count;
    };
    const int32_t firstId = first.mId;
    const int32_t secondId = second.mId;
    const int32_t targetId = mUnit->mId;

    // Arguments naming both players, with the destination when above 0.
    auto bothPlayers = [&](int32_t destinationId) {
        // The new table is left on top of the Lua stack, where the LuaTable on the next line takes
        // hold of it.
        lua_newtable(mLua);
        const LuaTable ids(mLua);
        ids.SetInt(1, firstId);
        ids.SetInt(2, secondId);
        return Args([&](const LuaTable& table) {
            table.SetTable("Ids", ids);
            if (destinationId > 0)
                table.SetInt("DestinationId", destinationId);
        });
    };

    lockBoth();
    // The destination is the second player, while both locks are on the turret, so nothing
    // matches.
    ScriptActionArgs elsewhere = bothPlayers(secondId);
    ScriptAction::ClearAutoLock(elsewhere);
    EXPECT_EQ(locked(), 2) << "neither is locked on the destination";

    ScriptActionArgs onTarget = bothPlayers(targetId);
    ScriptAction::ClearAutoLock(onTarget);
    EXPECT_EQ(locked(), 1) << "the first match ends the action";

    // One lock was released above, so both are set again before the call without a destination.
    lockBoth();
    // A 0 leaves DestinationId out of the table, and without it the action goes through both
    // players instead of stopping at the first.
    ScriptActionArgs every = bothPlayers(0);
    ScriptAction::ClearAutoLock(every);
    EXPECT_EQ(locked(), 0);
}

}  // namespace
}  // namespace vel
