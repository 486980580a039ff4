/*
 * Checks the script actions that swap, control, reset, equip and unequip a unit's weapons. A test
 * writes its arguments as a Lua table, Call turns them into ScriptActionArgs, and one static
 * ScriptAction function is run on them. The outcome is read back from the unit's weapon container,
 * the weapons' own fields, or the asset manager that the fixture installs as the global instance.
 * Later steps of a test build on the control state left by earlier ones, so their order matters.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Platform/Os/LogCapture.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vel
{
namespace
{

// A turret carrying the swap chain (ChainA in control, bringing ChainB and ChainC) and a pistol,
// with an asset manager of its own that records which packages are loaded.
class ScriptActionWeaponSetsTest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        // Other tests of this program may have cleaned up the world manager's systems.
        EntityManager::InitializeSystems();
        test::WeaponFixture::SetUp();
        mUnit = &ArmedUnit({"ChainA", "Pistol"});
        GameAssetManager::sInstance = &mAssets;
    }

    void TearDown() override
    {
        // The global instance points at a member of this fixture, so it is cleared before the
        // fixture object is destroyed; otherwise it would dangle into the next test.
        GameAssetManager::sInstance = nullptr;
        test::WeaponFixture::TearDown();
    }

    // Arguments of a Lua table expression in which UNIT stands for the turret's id.
    ScriptActionArgs Call(std::string expression)
    {
        // Restarts from the beginning after a replacement and still ends, because a decimal id
        // cannot contain UNIT. With id 12, '{ Ids = { UNIT }, DestinationId = UNIT }' becomes '{
        // Ids = { 12 }, DestinationId = 12 }'.
        for (size_t at = expression.find("UNIT"); at != std::string::npos; at = expression.find("UNIT"))
            expression.replace(at, 4, std::to_string(mUnit->mId));
        EXPECT_EQ(luaL_dostring(mLua, ("return " + expression).c_str()), 0) << expression;
        return ScriptActionArgs(LuaTable(mLua));
    }

    Weapon& Chain(const char* letter) { return WeaponOf(*mUnit, (std::string("Chain") + letter).c_str()); }

    bool IsControlled(const Weapon& weapon) const
    {
        const std::vector<Weapon*>& controlled = mUnit->mWeapons.mControlledWeapons;
        return std::find(controlled.begin(), controlled.end(), &weapon) != controlled.end();
    }

    bool IsPackageLoaded(const char* name) { return mAssets.FindPackage(HashGuid(name)) != nullptr; }

    GameAssetManager mAssets;
    Unit* mUnit = nullptr;
};

TEST_F(ScriptActionWeaponSetsTest, SwapHandsControlOverAndOtherLookupsAreReportedOnce)
{
    test::AssertRecorder asserts;
    // The extra Ids entry is the lookup that raises the assert; the swap itself still goes ahead
    // through DestinationId.
    ScriptActionArgs args =
        Call("{ Ids = { UNIT }, DestinationId = UNIT, Name = 'ChainA', SwapWeaponName = 'ChainB' }");
    ScriptAction::SwapWeapon(args);
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(asserts.Saw("Unsupported SwapWeapon lookup"));
    EXPECT_FALSE(IsControlled(Chain("A")));
    EXPECT_TRUE(IsControlled(Chain("B")));
    EXPECT_EQ(Chain("B").mSwappedFromWeapon, &Chain("A"));
    EXPECT_FLOAT_EQ(Chain("B").mControlTime, 0.5f);

    // StompOriginalWeapon would clear the origin link if the swap were carried out, so the
    // surviving link to ChainA shows that an unknown target stops the action early.
    ScriptActionArgs toNothing = Call("{ DestinationId = UNIT, Name = 'ChainB', SwapWeaponName = 'Nothing', "
                                      "StompOriginalWeapon = true }");
    ScriptAction::SwapWeapon(toNothing);
    EXPECT_TRUE(IsControlled(Chain("B")));
    EXPECT_EQ(Chain("B").mSwappedFromWeapon, &Chain("A")) << "no swap, so nothing else is applied";
}

TEST_F(ScriptActionWeaponSetsTest, SwappingToItselfStillClearsTheRequestAndRelinksTheOrigin)
{
    Weapon& a = Chain("A");
    ASSERT_TRUE(Request(a));
    // Both requests are filled first, as the check on mPreviousRequest would otherwise hold
    // without the action doing anything.
    a.mPreviousRequest = a.mPendingRequest;
    a.mSwappedFromWeapon = &Chain("C");
    ScriptActionArgs relink = Call("{ DestinationId = UNIT, Name = 'ChainA', SwapWeaponName = 'ChainA', "
                                   "ClearFireRequest = 'true', GainedControlFrom = 'Pistol' }");
    ScriptAction::SwapWeapon(relink);
    EXPECT_TRUE(IsControlled(a));
    EXPECT_FALSE(a.mPendingRequest.has_value());
    EXPECT_FALSE(a.mPreviousRequest.has_value()) << "no release is left behind";
    EXPECT_EQ(a.mSwappedFromWeapon, &WeaponOf(*mUnit, "Pistol"));

    // With both options given, StompOriginalWeapon wins: the link that the previous call set to
    // Pistol ends as null.
    ScriptActionArgs stomp = Call("{ DestinationId = UNIT, Name = 'ChainA', SwapWeaponName = 'ChainA', "
                                  "StompOriginalWeapon = true, GainedControlFrom = 'Pistol' }");
    ScriptAction::SwapWeapon(stomp);
    EXPECT_EQ(a.mSwappedFromWeapon, nullptr);
}

TEST_F(ScriptActionWeaponSetsTest, RequiringControlSwapsNothingButMayRefillTheSwappedWeaponsWindow)
{
    ScriptActionArgs swap = Call("{ DestinationId = UNIT, Name = 'ChainA', SwapWeaponName = 'ChainB' }");
    ScriptAction::SwapWeapon(swap);
    // Lowered from the full 0.5 so that the two following calls can be told apart: a refused swap
    // leaves 0.1, a refill brings back 0.5.
    Chain("B").mControlTime = 0.1f;

    ScriptActionArgs required = Call("{ DestinationId = UNIT, Name = 'ChainA', SwapWeaponName = 'ChainB', "
                                     "RequireCurrentControl = true }");
    ScriptAction::SwapWeapon(required);
    EXPECT_FALSE(IsControlled(Chain("A")));
    EXPECT_FLOAT_EQ(Chain("B").mControlTime, 0.1f);

    ScriptActionArgs extend = Call("{ DestinationId = UNIT, Name = 'ChainA', SwapWeaponName = 'ChainB', "
                                   "RequireCurrentControl = true, ExtendControlIfSwapActive = true }");
    ScriptAction::SwapWeapon(extend);
    EXPECT_FALSE(IsControlled(Chain("A")));
    EXPECT_FLOAT_EQ(Chain("B").mControlTime, 0.5f);

    Chain("C").mCharging = true;
    mUnit->mWeapons.AddControl(&Chain("C"));
    ScriptActionArgs charging = Call("{ DestinationId = UNIT, Name = 'ChainC', SwapWeaponName = 'ChainA', "
                                     "RequireNotCharging = true }");
    ScriptAction::SwapWeapon(charging);
    EXPECT_TRUE(IsControlled(Chain("C")));
    EXPECT_FALSE(IsControlled(Chain("A")));
}

TEST_F(ScriptActionWeaponSetsTest, AddWeaponControlTakesNameBeforeNames)
{
    // ChainC appears in the Names list alone and gains no control, so a Name that is present makes
    // the list irrelevant.
    ScriptActionArgs args = Call("{ DestinationId = UNIT, Name = 'ChainB', Names = { 'ChainC' } }");
    ScriptAction::AddWeaponControl(args);
    EXPECT_TRUE(IsControlled(Chain("B")));
    EXPECT_FALSE(IsControlled(Chain("C")));
}

TEST_F(ScriptActionWeaponSetsTest, ResetWeaponCopiesTheStoredRecordAndKeepsTheCopyWithoutOne)
{
    Weapon& pistol = WeaponOf(*mUnit, "Pistol");
    // Changes the weapon's own copy to 9; the stored record keeps 3, which is the value the reset
    // must bring back.
    pistol.GetWeaponData().mDef.mClipSize = 9;
    ScriptActionArgs reset = Call("{ DestinationId = UNIT, Names = { 'Pistol', 'Bow' } }");
    ScriptAction::ResetWeapon(reset);
    EXPECT_EQ(pistol.GetWeaponData().mDef.mClipSize, 3);

    pistol.GetWeaponData().mDef.mClipSize = 9;
    WeaponData* record = GameDataManager::GetWeaponData(HashGuid("Pistol"));
    // Takes the record out of the shared map while the local pointer keeps hold of it, so the
    // entry can be put back. That happens before the expectations, since the map is static and
    // outlives this test.
    GameDataManager::sWeaponDataMap.erase(record->mName);
    test::AssertRecorder asserts;
    ScriptActionArgs orphan = Call("{ DestinationId = UNIT, Name = 'Pistol' }");
    ScriptAction::ResetWeapon(orphan);
    GameDataManager::sWeaponDataMap[record->mName] = record;
    EXPECT_TRUE(asserts.Saw("WeaponData does not exist: Pistol"));
    EXPECT_EQ(pistol.GetWeaponData().mDef.mClipSize, 9);
}

TEST_F(ScriptActionWeaponSetsTest, EquipAddsOnlyMissingWeaponsAndLoadsPackagesEvenWithoutAUnit)
{
    // The address is kept to prove that equipping a weapon already held leaves the same object in
    // place instead of building a new one.
    Weapon* pistol = &WeaponOf(*mUnit, "Pistol");
    ScriptActionArgs equip = Call("{ DestinationId = UNIT, Names = { 'Pistol', 'Bow' } }");
    ScriptAction::EquipWeapon(equip);
    EXPECT_EQ(mUnit->mWeapons.GetWeapon(HashGuid("Pistol")), pistol);
    EXPECT_NE(mUnit->mWeapons.GetWeapon(HashGuid("Bow")), nullptr);
    EXPECT_FALSE(IsPackageLoaded("Bow")) << "packages only when asked";

    LogCapture log;
    // Id 0 names no unit here, yet the package is loaded, so loading does not depend on the
    // lookup.
    ScriptActionArgs nobody = Call("{ DestinationId = 0, Name = 'Priority', LoadPackages = true }");
    ScriptAction::EquipWeapon(nobody);
    EXPECT_TRUE(IsPackageLoaded("Priority"));
    EXPECT_TRUE(log.Contains("bank: Priority")) << "the bank of the same name is asked for too";
}

TEST_F(ScriptActionWeaponSetsTest, PackageNamesThatLeaveTheirFolderAreRefused)
{
    // The names try a parent folder, a subfolder, a drive prefix and a backslash path. The last is
    // escaped twice: C++ turns four backslashes into two, and Lua reads those two as one, giving
    // ..\Secret.
    for (const char* name : {"../Secret", "Maps/Other", "C:Other", "..\\\\Secret"})
    {
        SCOPED_TRACE(name);
        test::AssertRecorder asserts;
        ScriptActionArgs args =
            Call(std::string("{ DestinationId = UNIT, Name = '") + name + "', LoadPackages = true }");
        ScriptAction::SwapWeapon(args);
        EXPECT_TRUE(asserts.Saw("Refused weapon package name"));
        EXPECT_TRUE(mAssets.mPackages.empty());
    }
}

TEST_F(ScriptActionWeaponSetsTest, UnequipUnloadsThePackageUnlessToldAndRemovesTheBundledWeaponsWhenAsked)
{
    ScriptActionArgs load = Call("{ DestinationId = UNIT, Names = { 'Pistol', 'ChainA' }, LoadPackages = true }");
    ScriptAction::EquipWeapon(load);
    ASSERT_TRUE(IsPackageLoaded("Pistol"));

    ScriptActionArgs keep = Call("{ DestinationId = UNIT, Name = 'Pistol', UnloadPackages = false }");
    ScriptAction::UnequipWeapon(keep);
    EXPECT_FALSE(mUnit->mWeapons.HasWeapon(HashGuid("Pistol")));
    EXPECT_TRUE(IsPackageLoaded("Pistol"));

    // Without UnloadPackages the package is unloaded by default, while IncludeBundled = false
    // leaves ChainB on the unit.
    ScriptActionArgs alone = Call("{ DestinationId = UNIT, Name = 'ChainA', IncludeBundled = false }");
    ScriptAction::UnequipWeapon(alone);
    EXPECT_FALSE(mUnit->mWeapons.HasWeapon(HashGuid("ChainA")));
    EXPECT_TRUE(mUnit->mWeapons.HasWeapon(HashGuid("ChainB")));
    EXPECT_FALSE(IsPackageLoaded("ChainA"));

    // ChainA is put back so that the default, bundled removal has its owner to start from. Pistol
    // is already gone, so taking ChainA with ChainB and ChainC empties the list, and the unknown
    // name Missing does not disturb this.
    mUnit->mWeapons.AddWeaponByName(HashGuid("ChainA"));
    ScriptActionArgs bundled = Call("{ DestinationId = UNIT, Names = { 'ChainA', 'Missing' } }");
    ScriptAction::UnequipWeapon(bundled);
    EXPECT_TRUE(mUnit->mWeapons.mWeaponList.empty());
}

}  // namespace
}  // namespace vel
