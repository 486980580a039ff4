// The player manager's slots and lookups, and the player's rumble and input blocks, over the
// player unit's headless world (player 0 on controller 0 steering a "Hero").
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/PlayerTestSupport.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Adds one helper to the player unit's world: a clock step that reaches the rumble alone. The
// tests otherwise set state directly on the player, its unit or the options and read the result
// back from public members.
class PlayerTest : public test::PlayerUnitFixture
{
protected:
    // Moves the world clock by hand and updates only the rumble, since a rumble's end is a point
    // in world time. Zero seconds applies the queued requests without any time passing.
    void StepRumble(float seconds)
    {
        mWorld->mWorldTime += seconds;
        PlayerManager::Instance().GetPlayer(0)->UpdateRumble();
    }
};

TEST_F(PlayerTest, ControllersMoveToTheNewHolderAndLookupsAnswerNullForBadSlots)
{
    PlayerManager& players = PlayerManager::Instance();
    Player* first = players.GetPlayer(0);
    // Taken before the controller changes hands, to compare later: the handler belongs to the
    // controller slot and not to the player holding it.
    InputHandler* handler = players.GetInput(0);
    Player* second = players.AddPlayer(1);
    EXPECT_EQ(second->mControllerIndex, Player::kNoController) << "a new player has no controller";
    players.AssignController(second, 0);
    EXPECT_EQ(first->mControllerIndex, Player::kNoController) << "the old holder lost it";
    EXPECT_EQ(second->mControllerIndex, 0);
    EXPECT_EQ(players.GetInput(0), handler) << "the slot's handler is made once";
    EXPECT_EQ(players.GetPlayerByControllerIndex(0), second);

    // Slots 0 and 1 are filled by now, so these are a negative index, the first slot without a
    // player and one further out.
    for (int32_t index : {-1, 2, 7})
        EXPECT_EQ(players.GetPlayer(index), nullptr) << index;
    EXPECT_EQ(players.GetInput(5), nullptr);
    // Only player 0 answers for the first player's unit, whoever else has one.
    second->mActiveUnit = mPlayer;
    // The second player still has a unit here, so a lookup that searched on past player 0 would
    // return it instead of null.
    first->mActiveUnit = nullptr;
    EXPECT_EQ(players.GetFirstPlayerUnit(), nullptr);
    EXPECT_EQ(players.GetFirstPlayer(), first);
}

// Adding to a taken slot raises one assert and hands back the existing player. Pointers held
// elsewhere stay valid, and the player keeps its unit.
TEST_F(PlayerTest, ASecondAddPlayerKeepsThePlayerOthersPointAt)
{
    // Has to exist before the second AddPlayer, so that the assert raised there is recorded and
    // can be counted.
    test::AssertRecorder asserts;
    Player* first = PlayerManager::Instance().GetPlayer(0);
    EXPECT_EQ(PlayerManager::Instance().AddPlayer(0), first);
    EXPECT_EQ(asserts.Records().size(), 1u);
    EXPECT_EQ(first->mActiveUnit, mPlayer);
}

TEST_F(PlayerTest, AllPlayersAreReadyWithTheMouseOrWhenEachHadItsInputPass)
{
    PlayerManager& players = PlayerManager::Instance();
    // With the flag down, only the mouse option can make the first check true; the second shows
    // that the flag decides once the option is off.
    players.GetPlayer(0)->mInputReady = false;
    ConfigOptions::UseMouse = true;
    EXPECT_TRUE(players.AreAllPlayersReady());
    ConfigOptions::UseMouse = false;
    EXPECT_FALSE(players.AreAllPlayersReady());
    players.GetPlayer(0)->mInputReady = true;
    EXPECT_TRUE(players.AreAllPlayersReady());
}

TEST_F(PlayerTest, RumbleDrivesTheStrongestRequestForTheLongestRemainingTime)
{
    Player& player = test::RumblingPlayer();
    player.Rumble(0.5f, 0.5f, 1.0f);
    // Two equal requests tell the strongest from the sum: the motors get 0.5, where adding them up
    // would give 1.0.
    player.Rumble(0.5f, 0.5f, 1.0f);
    StepRumble(0.0f);
    EXPECT_FLOAT_EQ(player.mRumbleLow, 0.5f);
    EXPECT_FLOAT_EQ(player.mRumbleHigh, 0.5f);
    const float end = player.mRumbleEndTime;
    EXPECT_FLOAT_EQ(end, mWorld->mWorldTime + 1.0f);
    // A weaker, shorter request replaces the strengths, not the end of the longer one.
    player.Rumble(0.2f, 0.2f, 0.1f);
    // One frame on, the short request would end about 0.1 seconds after it was made, while the
    // first still has nearly a second left, so the later end is kept.
    StepRumble(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(player.mRumbleLow, 0.2f);
    EXPECT_FLOAT_EQ(player.mRumbleEndTime, end);
    // Past the end the motors count as idle; a stop clears everything at once.
    StepRumble(2.0f);
    EXPECT_EQ(player.mRumbleLow, 0.0f);
    player.Rumble(1.0f, 0.0f, 1.0f);
    // No update runs between the request and the stop, so StopRumble itself has to empty the queue
    // and zero the end time.
    player.StopRumble();
    EXPECT_TRUE(player.mRumbleRequests.empty());
    EXPECT_EQ(player.mRumbleEndTime, 0.0f);
}

TEST_F(PlayerTest, RumbleIsIgnoredWithoutStrengthOffOrForAKeyboardMousePlayer)
{
    Player& player = test::RumblingPlayer();
    struct Case
    {
        const char* what;
        float low;
        float high;
        float seconds;
        bool rumbleOn;
        bool mousePlayer;
    };
    // Each row breaks one condition and leaves the others good, so a failure points at a single
    // check.
    const Case cases[] = {
        {"no strength", 0.0f, 0.0f, 1.0f, true, false},
        {"no duration", 0.5f, 0.5f, 0.0f, true, false},
        {"option off", 0.5f, 0.5f, 1.0f, false, false},
        {"keyboard and mouse", 0.5f, 0.5f, 1.0f, true, true},
    };
    for (const Case& c : cases)
    {
        ConfigOptions::Rumble = c.rumbleOn;
        PlayerManager::Instance().GetInput(0)->mIsMousePlayer = c.mousePlayer;
        player.Rumble(c.low, c.high, c.seconds);
        // The queue is read without an update in between, so an empty one means that Rumble turned
        // the request away at the call.
        EXPECT_TRUE(player.mRumbleRequests.empty()) << c.what;
    }
    ConfigOptions::Rumble = true;
    PlayerManager::Instance().GetInput(0)->mIsMousePlayer = false;
    ConfigOptions::GeneralRumbleMultiplier = 2.0f;
    // The multiplier of 2 makes 0.75 into 1.5, which is clamped to 1.00, and 0.25 into 0.50.
    player.Rumble(0.75f, 0.25f, 1.0f);
    EXPECT_EQ(test::QueuedRumbles(player), std::vector<std::string>{"1.00 0.50"}) << "scaled, then clamped";
}

// Blocks are kept by name and not counted, so one removal undoes two adds of the same name. Input
// is allowed only with no block held and the separate enabled switch on.
TEST_F(PlayerTest, AnInputBlockIsHeldOnceAndInputOffResetsTheUnitsInput)
{
    Player& player = *PlayerManager::Instance().GetPlayer(0);
    player.AddInputBlock("Cutscene");
    player.AddInputBlock("Cutscene");
    EXPECT_FALSE(player.IsInputAllowed());
    player.RemoveInputBlock("Cutscene");
    EXPECT_TRUE(player.IsInputAllowed());
    player.AddInputBlock("A");
    player.AddInputBlock("B");
    player.Reset();
    EXPECT_TRUE(player.IsInputAllowed()) << "a reset drops every block";
    // No named block is left after the reset, so the refusal that follows comes from the switch
    // alone.
    player.SetInputEnabled(false);
    EXPECT_FALSE(player.IsInputAllowed());
}

TEST_F(PlayerTest, WhileInputIsBlockedAnOrderedWalkGoesOnOnlyBeyondTheMinimumDistance)
{
    Player& player = *PlayerManager::Instance().GetPlayer(0);
    player.AddInputBlock("Cutscene");
    for (const float distance : {4.0f, 300.0f})
    {
        // Puts the unit back at the start, so that the second walk doesn't begin where the first
        // one ended.
        mPlayer->SetLocation(kPlayerStart);
        mPlayer->mInput.MoveTo(kPlayerStart + Vector2(distance, 0.0f), true);
        StepWorld(20);
        // The expected outcome follows the option's value, not a distance written into the test. A
        // walk that goes on must cover more than 20 units within the 20 steps.
        if (distance < ConfigOptions::MinMoveDistance)
            EXPECT_NEAR(mPlayer->GetLocation().x, kPlayerStart.x, 0.01f) << "near enough: it stays";
        else
            EXPECT_GT(mPlayer->GetLocation().x, kPlayerStart.x + 20.0f) << "the walk goes on";
    }
}

// Writes a velocity and a facing straight onto the unit, runs one player update and reads what the
// model was given. In the row with a move angle of half pi and facing 0, the unit moves a quarter
// turn off its facing at half speed, which gives the way (0, -1) and the amount 0.5.
TEST_F(PlayerTest, TheUnitsModelTakesItsShareOfFullSpeedAndItsWayRelativeToTheFacing)
{
    Player& player = *PlayerManager::Instance().GetPlayer(0);
    GrannyModel& model = mPlayer->mGrannyModel;
    const float fullSpeed = mPlayer->GetSpeed();
    // The rows give speeds as shares of this value; at zero each row would describe a standing
    // unit.
    ASSERT_GT(fullSpeed, 0.0f);
    ASSERT_NE(mPlayer->mPhysics, nullptr);
    // Screen angles: the velocity's way and the facing. The model's way is (1, 0) straight ahead,
    // otherwise in the view's convention (y down the screen) turned with the facing.
    const struct
    {
        float mMoveAngle;
        float mFacing;
        // The velocity's length as a fraction of full speed. It may exceed 1, while the expected
        // amount stops at 1.
        float mSpeedShare;
        Vector2 mDirection;
        float mAmount;
    } cases[] = {
        {0.0f, 0.0f, 0.5f, {1.0f, 0.0f}, 0.5f},
        {kPi / 2.0f, kPi / 2.0f, 1.0f, {1.0f, 0.0f}, 1.0f},
        {1.0f, 1.0f, 2.0f, {1.0f, 0.0f}, 1.0f},  // a foreign push beyond full speed counts as full
        {kPi, 0.0f, 0.25f, {-1.0f, 0.0f}, 0.25f},
        {kPi / 2.0f, 0.0f, 0.5f, {0.0f, -1.0f}, 0.5f},
        {3.0f * kPi / 2.0f, 0.0f, 0.5f, {0.0f, 1.0f}, 0.5f},
        {0.0f, 0.0f, 0.0f, {0.0f, 0.0f}, 0.0f},  // standing: no way at all
    };
    for (const auto& test : cases)
    {
        mPlayer->SetAngle(test.mFacing);
        mPlayer->mPhysics->mVelocity = DirectionFromAngle(test.mMoveAngle) * (fullSpeed * test.mSpeedShare);
        player.Update(kStep);
        EXPECT_NEAR(model.mMovementAmount, test.mAmount, 1e-4f) << test.mMoveAngle << " " << test.mFacing;
        // The flattening is undone by table, to half a degree.
        EXPECT_NEAR(model.mMovementDirection.x, test.mDirection.x, 0.01f) << test.mMoveAngle << " " << test.mFacing;
        // Half a degree is about 0.0087 radians, so a unit direction that far off still lies
        // within 0.01 on both axes. The amount above has a much tighter limit.
        EXPECT_NEAR(model.mMovementDirection.y, test.mDirection.y, 0.01f) << test.mMoveAngle << " " << test.mFacing;
    }
}

TEST_F(PlayerTest, TheInputDisplayListsTheControlsThatWentDownOrUpButNoMenuControl)
{
    ConfigOptions::EnableDebugDisplayInput = true;
    std::vector<std::string> prints;
    // Searching backwards from position 0 can match only at the very start, so this keeps the
    // prints that begin with the prefix and drops other debug output.
    sDebugPrintRecorder = [&prints](const std::string& call) {
        if (call.rfind("DebugPrintf 256 ", 0) == 0)
            prints.push_back(call);
    };
    Press("Attack2");
    Press("Confirm");
    Release("Rush");
    PlayerManager::Instance().GetPlayer(0)->HandleInput(kStep, *mInput);
    // The recorder holds a reference to the local list, and a failing ASSERT leaves the function
    // at once, so it is taken off before the first one.
    sDebugPrintRecorder = nullptr;
    ASSERT_EQ(prints.size(), 1u);
    const std::string& line = prints[0];
    const size_t pressed = line.find("{x=100}Pressed: ");
    const size_t released = line.find("{x=600}Released: ");
    // Both headings must be found before their positions are compared, as npos is the largest
    // value and would distort the order checks.
    ASSERT_NE(pressed, std::string::npos) << line;
    ASSERT_NE(released, std::string::npos) << line;
    // The line shows display names, so the expected text is looked up from the controls by the
    // same names that were pressed and released.
    const std::string attack = Controls::GetControl(HashGuid("Attack2"))->GetDisplayName();
    const std::string rush = Controls::GetControl(HashGuid("Rush"))->GetDisplayName();
    EXPECT_LT(line.find(" " + attack + " "), released) << line;
    EXPECT_GT(line.find(" " + rush + " ", released), released) << line;
    EXPECT_EQ(line.find(Controls::GetControl(HashGuid("Confirm"))->GetDisplayName()), std::string::npos) << line;
}

}  // namespace
}  // namespace vel
