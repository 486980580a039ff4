/*
 * Runs methods by name from script arguments on weapons, things, interactions, physics, the
 * in-game UI and the debug functions. Most tests build a table around the fixture's turret, pass
 * it through Run and look at both the returned value and the state the method left behind. Names
 * that are not known and parameters that are missing show up as asserts, which a recorder catches.
 * Debug calls go to a recorder too, so no debug function has to be observed by its effect.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenType.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/Value.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptPropertyFixture.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Interact.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class ScriptActionMethodsTest : public test::ScriptPropertyFixture
{
protected:
    void SetUp() override
    {
        test::ScriptPropertyFixture::SetUp();
        // With a reload time above zero, a forced reload leaves the weapon reloading, which is how
        // the tests see that the method ran.
        for (const char* name : {"Pistol", "Charger"})
            WeaponOf(*mTurret, name).GetWeaponData().mDef.mReloadTime = 0.5f;
        DebugFunctions::sCallRecorder = [this](const std::string& call) { mDebugCalls.push_back(call); };
    }

    void TearDown() override
    {
        // The recorder captured this fixture, so it must be gone before the fixture is; a later
        // debug call would otherwise write to a dead object.
        DebugFunctions::sCallRecorder = nullptr;
        // The counter is static and would carry over into the next test, which expects it to start
        // at 0.
        ProgressManager::sDebugToolsUsed = 0;
        test::ScriptPropertyFixture::TearDown();
    }

    Value Run(ScriptActionType action, const std::string& expression)
    {
        ScriptActionArgs args = Call(expression);
        return ScriptAction::RunValue(action, args);
    }

    // Script nil comes back as a string value with a null pointer, which is different from a value
    // of type None.
    static bool IsNil(const Value& value) { return value.GetType() == TypeId::CString && value.ToCString() == nullptr; }

    std::vector<std::string> mDebugCalls;
};

struct WeaponsCase
{
    const char* mWeapon;
    bool mPistolReloads;
    bool mChargerReloads;
};

TEST_F(ScriptActionMethodsTest, AWeaponSetRunsTheMethodOnEachOfItsWeapons)
{
    // Sets the two weapons apart, so that the set of weapons without multi-fire requests is the
    // pistol alone.
    WeaponOf(*mTurret, "Charger").GetWeaponData().mDef.mAllowMultiFireRequest = true;
    // The Weapon key takes either the name of a set or the name of one weapon. A name that the
    // turret does not carry selects none, and the call still returns nil.
    const WeaponsCase cases[] = {
        {"All", true, true},
        {"NonMultiFireRequestWeapons", true, false},
        {"Charger", false, true},
        {"Bow", false, false},
    };
    for (const WeaponsCase& weapons : cases)
    {
        SCOPED_TRACE(weapons.mWeapon);
        // Reloads started by the previous case would still be running and would hide a weapon that
        // this case skips.
        for (Weapon* weapon : mTurret->mWeapons.mWeaponList)
            weapon->mReloadTimeRemaining = 0.0f;
        const Value result =
            Run(ScriptActionType::RunWeaponMethod, std::string("{ Id = TURRET, Method = 'forceReload', "
                                                               "Weapon = '") +
                                                       weapons.mWeapon + "' }");
        EXPECT_TRUE(IsNil(result));
        EXPECT_EQ(WeaponOf(*mTurret, "Pistol").IsReloading(), weapons.mPistolReloads);
        EXPECT_EQ(WeaponOf(*mTurret, "Charger").IsReloading(), weapons.mChargerReloads);
    }
}

// A set of weapons has no single answer, so the call returns nil for 'All' even though the method
// itself yields a number.
TEST_F(ScriptActionMethodsTest, CalcVelocityMultiplierAnswersANumberForOneWeaponOnly)
{
    const Value multiplier = Run(ScriptActionType::RunWeaponMethod, "{ Id = TURRET, Method = 'CalcVelocityMultiplier', "
                                                                    "Weapon = 'Charger', Parameters = { 0.5 } }");
    ASSERT_EQ(multiplier.GetType(), TypeId::Float);
    EXPECT_FLOAT_EQ(multiplier.ToFloat(), WeaponOf(*mTurret, "Charger").CalcVelocityMultiplier(0.5f));
    EXPECT_TRUE(IsNil(Run(ScriptActionType::RunWeaponMethod, "{ Id = TURRET, Method = 'CalcVelocityMultiplier', "
                                                             "Weapon = 'All', Parameters = { 0.5 } }")));
}

TEST_F(ScriptActionMethodsTest, TheParameterListEndsAtTheFirstEntryThatIsNoNumber)
{
    Weapon& pistol = WeaponOf(*mTurret, "Pistol");
    test::AssertRecorder asserts;
    // Reading stops at 'x', so the method gets 1.5 and 2 and never sees the 4. The assert reports
    // that the table goes on after the point where reading ended. The cooldown takes the first
    // value, 1.5.
    Run(ScriptActionType::RunWeaponMethod,
        "{ Id = TURRET, Method = 'forceCooldown', Weapon = 'Pistol', Parameters = { 1.5, 2, 'x', 4 } }");
    EXPECT_TRUE(asserts.Saw("!luaParameters.HasKey( index )"));
    EXPECT_FLOAT_EQ(pistol.mCooldownTimeRemaining, 1.5f);

    // Short of its parameter the method is reported and left alone.
    asserts.Clear();
    pistol.mCooldownTimeRemaining = 0.0f;
    EXPECT_TRUE(IsNil(Run(ScriptActionType::RunWeaponMethod,
                          "{ Id = TURRET, Method = 'forceCooldown', Weapon = 'Pistol', Parameters = { 'x' } }")));
    // With 'x' in front the list is empty, and the method checks its size before touching the
    // weapon, so the cooldown stays at the 0 set above.
    EXPECT_TRUE(asserts.Saw("params.size() >= 1"));
    EXPECT_EQ(pistol.mCooldownTimeRemaining, 0.0f);
}

TEST_F(ScriptActionMethodsTest, ThingsHaveNoMethodsAndInteractionsOnlyHighlightOn)
{
    test::AssertRecorder asserts;
    EXPECT_TRUE(IsNil(Run(ScriptActionType::RunThingMethod, "{ Id = TURRET, Method = 'Explode' }")));
    EXPECT_TRUE(asserts.Saw("Method Name Not Found: Explode"));

    asserts.Clear();
    // The turret has no interaction yet, so there is nothing to run the method on; that is no
    // error and raises no assert.
    EXPECT_TRUE(IsNil(Run(ScriptActionType::RunInteractMethod, "{ Id = TURRET, Method = 'HighlightOn' }")));
    EXPECT_EQ(asserts.Count(), 0u);
    // Setting a property creates the interaction, and only from here on is the method name looked
    // at.
    mTurret->SetInteractProperty("HighlightOnAnimation", Value("WalkerStart"), ValueChangeType::Absolute);
    ASSERT_NE(mTurret->mInteract, nullptr);
    EXPECT_TRUE(IsNil(Run(ScriptActionType::RunInteractMethod, "{ Id = TURRET, Method = 'HighlightOff' }")));
    EXPECT_TRUE(asserts.Saw("Method Name Not Found: HighlightOff"));
    EXPECT_TRUE(IsNil(Run(ScriptActionType::RunInteractMethod, "{ Id = TURRET, Method = 'HighlightOn' }")));
    ASSERT_NE(mTurret->mAnimation, nullptr);
    ASSERT_NE(mTurret->mAnimation->Data(), nullptr);
    EXPECT_EQ(mTurret->mAnimation->Data()->mName, HashGuid("WalkerStart"));
}

// A pause screen's type: a game and menu screen without the in-game UI's bit.
class PauseTypeScreen : public GameScreen
{
public:
    PauseTypeScreen()
        : GameScreen(static_cast<uint32_t>(ScreenType::PauseScreen | ScreenType::GameScreen | ScreenType::MenuScreen))
    {
    }
    const char* GetName() const override { return "PauseScreen"; }
};

struct PhysicsCase
{
    const char* mParameters;
    // False when the call is expected to return nil because no parameter was given.
    bool mAnswers;
    float mDistance;
};

TEST_F(ScriptActionMethodsTest, PhysicsMethodsTakeTheFirstOfTheirParameters)
{
    // Unlike the weapon methods, these count a position that holds text as a parameter, so { 'x' }
    // still gets an answer, the force for a distance of 0. Entries after the first have no effect.
    const PhysicsCase cases[] = {
        {"Parameters = { 3 }", true, 3.0f},
        {"Parameters = { 2.5, 'x' }", true, 2.5f},
        // A position without a number holds nothing, which reads as 0.
        {"Parameters = { 'x' }", true, 0.0f},
        {"Parameters = {}", false, 0.0f},
        {"", false, 0.0f},
    };
    for (const PhysicsCase& physics : cases)
    {
        SCOPED_TRACE(physics.mParameters);
        const Value result = Run(ScriptActionType::RunPhysicsMethod, std::string("{ Id = TURRET, Method = "
                                                                                 "'GetRequiredForce', ") +
                                                                         physics.mParameters + " }");
        // The expected force comes from the turret's own physics, so the test does not depend on
        // the turret's mass or friction.
        if (physics.mAnswers)
            EXPECT_FLOAT_EQ(result.ToFloat(), mTurret->mPhysics->GetRequiredForce(physics.mDistance));
        else
            EXPECT_TRUE(IsNil(result));
    }
}

TEST_F(ScriptActionMethodsTest, TheInGameUIsMethodsNeedItsScreenType)
{
    InGameUI ui(nullptr);
    GUIComponentTextBox& timer = *ui.mElapsedBiomeTimeText;
    // Called directly and not through Run, so the plain None value is seen here instead of a
    // script nil.
    EXPECT_EQ(CallInGameUIMethod(&ui, "PulseExpiredBiomeTimeText").GetType(), TypeId::None);
    // The two pulses set different scales, 1.4 and 1.2, so the scale tells which of them ran last.
    EXPECT_FLOAT_EQ(timer.mScaleModifier, 1.4f) << "the expired pulse ran";
    CallInGameUIMethod(&ui, "PulseElapsedBiomeTimeText");
    EXPECT_FLOAT_EQ(timer.mScaleModifier, 1.2f) << "the elapsed pulse ran";

    test::AssertRecorder asserts;
    CallInGameUIMethod(&ui, "Pulse");
    EXPECT_TRUE(asserts.Saw("Method Name Not Found: Pulse"));
    PauseTypeScreen pause;
    asserts.Clear();
    // The name is a valid one, but the screen's type lacks the in-game UI's bit, so it is reported
    // as unknown. The timer staying at 1.2 shows that the expired pulse, which would set 1.4, did
    // not run.
    CallInGameUIMethod(&pause, "PulseExpiredBiomeTimeText");
    EXPECT_TRUE(asserts.Saw("Method Name Not Found: PulseExpiredBiomeTimeText"));
    EXPECT_FLOAT_EQ(timer.mScaleModifier, 1.2f) << "no other screen pulses the HUD";
}

TEST_F(ScriptActionMethodsTest, DebugFunctionsRunOnlyByNameAndWithTheDebugKeys)
{
    test::AssertRecorder asserts;
    ScriptActionArgs args = Call("{}");
    ScriptAction::RunDebugFunction(args);
    EXPECT_TRUE(asserts.Saw("RunDebugFunction has no function name"));

    // The name is known, but the keys are still off: the call is reported, nothing is run and the
    // use of debug tools is not counted.
    args = Call("{ Name = 'ToggleExtents' }");
    ScriptAction::RunDebugFunction(args);
    EXPECT_TRUE(asserts.Saw("RunDebugFunction ToggleExtents needs DebugKeysEnabled"));
    EXPECT_TRUE(mDebugCalls.empty());
    EXPECT_EQ(ProgressManager::sDebugToolsUsed, 0);

    ConfigOptions::DebugKeysEnabled = true;
    // Given a list, only its first name is run, so the second entry leaves no call in the record.
    args = Call("{ Names = { 'ToggleExtents', 'DoCrash' } }");
    ScriptAction::RunDebugFunction(args);
    EXPECT_EQ(mDebugCalls, std::vector<std::string>{"CallByName ToggleExtents"});
    EXPECT_NE(ProgressManager::sDebugToolsUsed, 0);
}

}  // namespace
}  // namespace vel
