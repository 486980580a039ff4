// The autoplay bot over the player unit's headless world: the persona rules of the scripts'
// table, the target roles and their validity, the weapon choice and the press rules.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Players/PlayerAI.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"
#include "Code/World/GameEvents.h"
#include "Code/World/UseableManager.h"
#include "Support/LuaTestState.h"

#include <string>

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
        // Their argument tables go before the state.
        mWorld->mGameEvents.clear();
        mWorld->mPendingGameEvents.clear();
        test::CloseLuaTestState(ScriptManager::LuaInterface.state);
        PlayerUnitFixture::TearDown();
    }

    void Lua(const char* chunk) { ASSERT_EQ(luaL_dostring(ScriptManager::LuaInterface.state, chunk), 0) << chunk; }

    // A script's wait on the world, with the argument table `fields` and the wait's label.
    void AddWait(const std::string& fields, const char* label)
    {
        lua_State* state = ScriptManager::LuaInterface.state;
        ASSERT_EQ(luaL_dostring(state, ("return { " + fields + " }").c_str()), 0) << fields;
        mWorld->AddScriptUpdateEvent([](CachedScriptActionArgs&, float) { return false; },
                                     ScriptActionArgs(LuaTable(state)), 100.0f, label);
        // Live from the next step on, as the world's step takes it in.
        for (std::unique_ptr<GameEvent>& pending : mWorld->mPendingGameEvents)
            mWorld->mGameEvents.push_back(std::move(pending));
        mWorld->mPendingGameEvents.clear();
    }

    std::unique_ptr<PlayerAI> mBot;
    InteractData mInteractData;  // outlives the things, which release their interactions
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
    // Only a unit that must move along its facing is hunted, however near the others are.
    Unit& enemy = SpawnUnitNamed("Turret", kPlayerStart + Vector2(400.0f, 0.0f));
    enemy.mUnitData->mDef.mCanOnlyMoveForward = true;
    const Unit& roamer = SpawnUnitNamed("Turret", kPlayerStart + Vector2(200.0f, 0.0f));
    ASSERT_FALSE(roamer.mUnitData->mDef.mCanOnlyMoveForward);
    mWorld->mUnitManager->Update(0.0f);  // the unit list takes the new units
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

// A script waiting to see the player unit near a thing (an archway that leads on) sends the bot
// there, from either side of the wait; the waits that only look like one do not.
TEST_F(PlayerAITest, TheOtherSideOfADistanceWaitOnThePlayerUnitIsATriggerTarget)
{
    AddObstacleData("Arch", false, false).mDef.mNeedsLife = false;
    Obstacle& arch = ObstacleOf(Spawn("Arch", kPlayerStart + Vector2(0.0f, -500.0f)));
    const std::string player = std::to_string(mPlayer->mId);
    const std::string door = std::to_string(arch.mId);
    struct Case
    {
        std::string fields;
        const char* label;
        bool walksThere;
    };
    const Case cases[] = {
        {"Id = " + player + ", DestinationId = " + door + ", Distance = 140, Notify = 'Door'", "", true},
        {"Id = " + door + ", DestinationId = " + player + ", Distance = 400, Notify = 'Door'", "", true},
        {"Id = " + player + ", DestinationId = " + door + ", Distance = 140, Notify = 'GhostWallDown'", "", false},
        {"Id = " + player + ", DestinationId = " + door + ", Distance = 140, Notify = 'Away'", "NotifyOutsideDistance",
         false},
        {"Id = " + door + ", DestinationId = " + door + ", Distance = 140, Notify = 'Door'", "", false},
    };
    for (const Case& c : cases)
    {
        mWorld->mGameEvents.clear();
        mBot = std::make_unique<PlayerAI>(PlayerManager::Instance().GetPlayer(0));
        AddWait(c.fields, c.label);
        mWorld->mFrameCount = 1;
        mBot->HandleInput(1.0f / 60.0f, *PlayerManager::Instance().GetInput(0));
        EXPECT_EQ(mBot->mTriggerTarget.Get(), c.walksThere ? &arch : nullptr) << c.fields << " " << c.label;
        EXPECT_EQ(mBot->mAttackTarget.Get(), nullptr) << "nothing to fight at an archway";
        EXPECT_EQ(mBot->mGoal, c.walksThere ? arch.GetLocation() : Vector2()) << c.fields;
    }

    // Once the player unit stands within 100 units the wait is as good as met: the bot lets go.
    mWorld->mGameEvents.clear();
    AddWait(cases[0].fields, "");
    mPlayer->SetLocation(arch.GetLocation() + Vector2(0.0f, 90.0f));
    mBot->mTriggerTarget = ThingHandle(&arch);
    mBot->HandleInput(1.0f / 60.0f, *PlayerManager::Instance().GetInput(0));
    EXPECT_EQ(mBot->mTriggerTarget.Get(), nullptr);
}

// Invulnerable life protects; an unhurt-owner animation only when it lasts (a loop or a held last
// frame); "Sheep" always.
TEST_F(PlayerAITest, WhatProtectsATarget)
{
    Unit& unit = SpawnUnitNamed("Turret", kPlayerStart + Vector2(400.0f, 0.0f));
    EXPECT_FALSE(PlayerAI::IsProtectedTarget(&unit));
    ASSERT_NE(unit.mLife, nullptr);
    unit.mLife->SetInvulnerable();
    EXPECT_TRUE(PlayerAI::IsProtectedTarget(&unit));

    ASSERT_NE(mPlayer->mAnimation, nullptr);
    auto& idle = const_cast<AnimationData&>(*mPlayer->mAnimation->pData);
    const auto saved = idle.mDef;
    struct Case
    {
        bool loop;
        bool hold;
        bool isProtected;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}})
    {
        idle.mDef.mOwnerInvulnerable = true;
        idle.mDef.mLoop = c.loop;
        idle.mDef.mHoldLastFrame = c.hold;
        EXPECT_EQ(PlayerAI::IsProtectedTarget(mPlayer), c.isProtected) << c.loop << c.hold;
    }
    idle.mDef = saved;
}

// An obstacle the scripts count blows on is fought while it has ticks left.
TEST_F(PlayerAITest, AnObstacleTheScriptsCountBlowsOnIsFoughtWhileItHasTicksLeft)
{
    ObstacleData& record = AddObstacleData("Crate", true, true);
    if (record.mDef.mLife == nullptr)
        record.mDef.mLife = VEL_NEW(LifeData);
    record.mDef.mLife->mTriggerOnHit = true;
    Obstacle& crate = ObstacleOf(Spawn("Crate", kPlayerStart + Vector2(300.0f, 0.0f)));
    ASSERT_NE(crate.mLife, nullptr);
    lua_State* state = ScriptManager::LuaInterface.state;
    for (const auto& [ticks, fought] : {std::pair{2, true}, std::pair{0, false}})
    {
        ASSERT_EQ(luaL_dostring(state, ("return { HealthTicks = " + std::to_string(ticks) + " }").c_str()), 0);
        crate.mScriptTable = LuaTable(state);
        mBot = std::make_unique<PlayerAI>(PlayerManager::Instance().GetPlayer(0));
        mWorld->mFrameCount = 1;
        mBot->HandleInput(1.0f / 60.0f, *PlayerManager::Instance().GetInput(0));
        EXPECT_EQ(mBot->mAttackTarget.Get(), fought ? &crate : nullptr) << ticks;
    }
    crate.mScriptTable = LuaTable();
}

// In a menu with a free pad cursor the bot steers the cursor to a selectable screen thing and,
// once on it, selects it now and then, a talent button at once.
TEST_F(PlayerAITest, InACursorMenuTheBotSteersTheCursorToAScreenThingAndSelectsATalentAtOnce)
{
    UseableManager::Init(Rectangle(0, 0, kMapWidth, kMapHeight));
    ConfigOptions::GamepadCursorControl = true;
    const PlayerCursor* cursor = CursorManager::GetMouseCursor();
    ASSERT_NE(cursor, nullptr);
    InteractData& data = mInteractData;
    data.mCursorOnly = true;
    data.mFreeFormSelectable = true;
    Unit& button = SpawnUnitNamed("Turret", cursor->mPosition + Vector2(400.0f, 0.0f));
    button.mUseScreenLocation = true;
    button.mInteract = VEL_NEW(Interact, &button, &data);
    UseableManager::MarkDirty(&button);
    UseableManager::Update();
    InputHandler& input = *PlayerManager::Instance().GetInput(0);
    for (const char* name : {"Button", "ButtonTalent"})
    {
        button.mName = HashGuid(name);
        button.SetLocation(cursor->mPosition + Vector2(400.0f, 0.0f));
        mBot = std::make_unique<PlayerAI>(PlayerManager::Instance().GetPlayer(0));
        mWorld->mFrameCount = 5;
        mBot->HandleInput(1.0f / 60.0f, input);
        EXPECT_EQ(mBot->mScreenUseTarget.Get(), &button) << name;
        EXPECT_EQ(mBot->mCursorGoal, button.mInteract->GetUseLocation(false)) << "off it: the cursor goes there";

        button.SetLocation(cursor->mPosition);
        mWorld->mFrameCount = 8;  // no 7th frame: only the talent button is selected at once
        mBot->HandleInput(1.0f / 60.0f, input);
        EXPECT_EQ(mBot->mScreenUseTarget.Get() == nullptr, std::string(name) == "ButtonTalent") << name;
        EXPECT_EQ(mBot->mCursorGoal, Vector2()) << "on it: the cursor stays";
    }
}

}  // namespace
}  // namespace vel
