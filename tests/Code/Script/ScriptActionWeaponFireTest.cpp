#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/EntityManager.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// A turret carrying a pistol, a ram and a blink weapon.
class ScriptActionWeaponFireTest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        // Other tests of this program may have cleaned up the world manager's systems.
        EntityManager::InitializeSystems();
        test::WeaponFixture::SetUp();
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

}  // namespace
}  // namespace vel
