// The autoplay bot over the player unit's headless world: the persona rules of the scripts'
// table, the target roles and their validity, the weapon choice and the press rules.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/PlayerAI.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"
#include "Support/LuaTestState.h"

#include <gtest/gtest.h>

#include <lauxlib.h>

namespace vel
{
namespace
{

class PlayerAITest : public test::PlayerUnitFixture
{
protected:
    void SetUp() override
    {
        PlayerUnitFixture::SetUp();
        ScriptManager::LuaInterface.state = test::OpenLuaTestState();
        mBot = std::make_unique<PlayerAI>(PlayerManager::Instance().GetPlayer(0));
    }

    void TearDown() override
    {
        mBot.reset();
        test::CloseLuaTestState(ScriptManager::LuaInterface.state);
        PlayerUnitFixture::TearDown();
    }

    void Lua(const char* chunk) { ASSERT_EQ(luaL_dostring(ScriptManager::LuaInterface.state, chunk), 0) << chunk; }

    std::unique_ptr<PlayerAI> mBot;
};

TEST_F(PlayerAITest, ThePersonaIsTheMatchingRuleOfPositiveWeightAndAChangeClearsTheTargets)
{
    Lua("PlayerAIPersonaData = {"
        "  A = { Maps = { { Name = 'Court.*', Weight = 2 } } },"
        "  B = { Maps = { { Name = 'Crypt.*', Weight = '3' } } },"
        "  C = { Maps = { { Name = 'Courtyard01', Weight = 0 } } },"
        "  D = { Maps = { { Name = 'Court', Weight = 5 } } },"
        "  E = { Maps = { { Name = '([', Weight = 9 } } } }");
    struct Case
    {
        const char* map;
        const char* persona;
    };
    // A weight of 0 and a part match never count; a pattern that is no expression matches nothing.
    const Case cases[] = {{"Courtyard01", "A"}, {"Crypt01", "B"}, {"Hub", "Default"}, {"", "Default"}};
    for (const Case& c : cases)
    {
        mBot->ChoosePersona(c.map);
        EXPECT_EQ(mBot->mPersona, c.persona) << c.map;
        EXPECT_FALSE(mBot->mChoosePersona);
    }
    mBot->mAttackTarget = ThingHandle(mPlayer);
    mBot->ChoosePersona("Hub");
    EXPECT_EQ(mBot->mAttackTarget.Get(), mPlayer) << "the same persona keeps the targets";
    mBot->ChoosePersona("Crypt02");
    EXPECT_EQ(mBot->mAttackTarget.Get(), nullptr) << "a new persona clears them";
}

TEST_F(PlayerAITest, BeforeTheWorldsFirstFrameThePersonaWaits)
{
    mWorld->mFrameCount = 0;
    InputHandler& input = *PlayerManager::Instance().GetInput(0);
    mBot->HandleInput(1.0f / 60.0f, input);
    EXPECT_TRUE(mBot->mChoosePersona);
    mWorld->mFrameCount = 1;
    mBot->HandleInput(1.0f / 60.0f, input);
    EXPECT_FALSE(mBot->mChoosePersona);
}

TEST_F(PlayerAITest, TheBotFilesAnEnemyAsItsAttackTargetAndATriggerTargetIsReachedAt100Units)
{
    Unit& enemy = SpawnUnitNamed("Turret", kPlayerStart + Vector2(400.0f, 0.0f));
    mWorld->mUnitManager->Update(0.0f);  // the unit list takes the new unit
    mWorld->mFrameCount = 1;
    mBot->HandleInput(1.0f / 60.0f, *PlayerManager::Instance().GetInput(0));
    EXPECT_EQ(mBot->mAttackTarget.Get(), &enemy);
    EXPECT_EQ(mBot->mRecentTargets.size(), 1u);
    EXPECT_NE(mBot->mGoal, Vector2()) << "it walks toward the enemy";

    for (const auto& [distance, kept] : {std::pair{150.0f, true}, std::pair{99.0f, false}})
    {
        enemy.SetLocation(kPlayerStart + Vector2(distance, 0.0f));
        mBot->mTriggerTarget = ThingHandle(&enemy);
        mBot->ValidateTargets(*mPlayer);
        EXPECT_EQ(mBot->mTriggerTarget.Get() != nullptr, kept) << distance;
    }
}

TEST_F(PlayerAITest, AProtectedTargetIsValidOnlyInTheLastFramesOfItsPeriod)
{
    Unit& sheep = SpawnUnitNamed("Turret", kPlayerStart + Vector2(400.0f, 0.0f));
    sheep.mName = HashGuid("Sheep");
    const std::pair<int32_t, bool> frames[] = {{1499, false}, {1500, true}, {1799, true}, {1800, false}};
    for (const auto& [frame, valid] : frames)
    {
        mWorld->mFrameCount = frame;
        EXPECT_EQ(mBot->IsAttackTargetValid(&sheep), valid) << frame;
    }
}

TEST_F(PlayerAITest, ANonAutomaticWeaponIsNeverPressedOnEvenFramesAndACoolingOneNeverChosen)
{
    Unit& unit = ArmedUnit({"Pistol", "Charger"}, kPlayerStart + Vector2(0, 300));
    Weapon& pistol = *unit.mWeapons.GetWeapon(HashGuid("Pistol"));
    const_cast<WeaponData&>(pistol.GetWeaponData()).mDef.mFullyAutomatic = false;
    mWorld->mFrameCount = 10;
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(mBot->ShouldPressWeapon(&pistol, nullptr));

    Weapon& charger = *unit.mWeapons.GetWeapon(HashGuid("Charger"));
    charger.mCooldownTimeRemaining = 1.0f;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(mBot->ChooseWeapon({&pistol, &charger}), &pistol);
    pistol.mCooldownTimeRemaining = 1.0f;
    EXPECT_EQ(mBot->ChooseWeapon({&pistol, &charger}), nullptr);
}

}  // namespace
}  // namespace vel
