// The camera, fade, outline, sound-parameter, input and subtitle actions on the player unit's
// world: what each leaves in the camera, the outline list, the audio manager's fades and the
// players.
#include "Code/Script/ScriptAction.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/PlayerTestSupport.h"
#include "Code/Script/ScriptPropertyFixture.h"
#include "Code/Things/OutlineList.h"
#include "Code/World/Camera.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{
namespace
{

// Runs actions on the fixture's world and reads the fields they leave behind. Several of those
// fields are static or belong to shared instances, so they outlive a test and have to be put back.
class ScriptActionCameraTest : public test::ScriptPropertyFixture
{
protected:
    void SetUp() override { test::ScriptPropertyFixture::SetUp(); }

    void TearDown() override
    {
        // Both maps are static. Fades or parameters left in them would be counted by the next test
        // that looks at the same sound id.
        AudioManager::mValueTargets.clear();
        AudioManager::mSetParameters.clear();
        SubtitleDisplay::sLyricsSuppressed = false;
        // Controls switched off by ToggleControl stay off beyond the test, even when a failed
        // check ends it early.
        Controls::EnableAll();
        test::ScriptPropertyFixture::TearDown();
    }

    // Evaluates the text into arguments and dispatches by type. A test that has to look into the
    // arguments afterwards cannot use this and calls the action itself.
    void Run(ScriptActionType action, const std::string& expression)
    {
        ScriptActionArgs args = Call(expression);
        ScriptAction::RunNoResult(action, args);
    }
};

TEST_F(ScriptActionCameraTest, ZoomActionsLeaveTheCurrentZoomAloneAndFocusRelativeToIt)
{
    Camera& camera = Camera::Instance();
    camera.SetZoom(0.8f);
    camera.mZoomSpeed = 1.0f;
    // The requested zoom is the one already set, so the LerpTime of 4 must not touch the speed
    // either.
    Run(ScriptActionType::AdjustZoom, "{ Fraction = 0.8, LerpTime = 4 }");
    EXPECT_EQ(camera.mBaseZoom, 0.8f);
    EXPECT_EQ(camera.mZoomSpeed, 1.0f);

    // Relative multiplies with the base zoom: 0.8 * 0.5 = 0.4. Getting there in 1 second sets the
    // speed to 2.
    Run(ScriptActionType::FocusCamera, "{ Fraction = 0.5, Relative = true, Duration = 1 }");
    EXPECT_FLOAT_EQ(camera.mBaseZoom, 0.4f);
    EXPECT_FLOAT_EQ(camera.mZoomSpeed, 2.0f);

    // Without a duration the zoom is there at once, not at an infinite speed.
    Run(ScriptActionType::FocusCamera, "{ Fraction = 0.6 }");
    // Reads mZoom, the current value, because the base zoom alone would not show that the camera
    // has already arrived. The speed is still the 2 from the call before.
    EXPECT_EQ(camera.mZoom, 0.6f);
    EXPECT_FLOAT_EQ(camera.mZoomSpeed, 2.0f);

    test::AssertRecorder asserts;
    Run(ScriptActionType::FocusCamera, "{ Duration = 1 }");
    EXPECT_TRUE(asserts.Saw("Nil entered as fraction for FocusCamera."));
}

TEST_F(ScriptActionCameraTest, ASecondPanAtTheSameThingsLeavesTheRunningPanAlone)
{
    Camera& camera = Camera::Instance();
    Run(ScriptActionType::PanCamera, "{ Id = TURRET, Duration = 2 }");
    ASSERT_EQ(camera.mFollowIds, std::vector<int32_t>{mTurret->mId});
    const float start = camera.mPanStartTime;
    const Vector2 from = camera.mPanStartLocation;
    // Moves the clock on, so that a pan started again would record a different start time and be
    // noticed.
    mWorld->mWorldTime += 1.0f;
    Run(ScriptActionType::PanCamera, "{ Id = TURRET, Duration = 2 }");
    EXPECT_EQ(camera.mPanStartTime, start);
    EXPECT_EQ(camera.mPanStartLocation, from);
    // The id finds no thing. The pan is dropped and the camera keeps following the turret, instead
    // of being left with nothing to follow.
    Run(ScriptActionType::PanCamera, "{ Id = 9999, Duration = 2 }");
    EXPECT_EQ(camera.mFollowIds, std::vector<int32_t>{mTurret->mId});
}

TEST_F(ScriptActionCameraTest, TheSoftClampAloneKeepsTheClampThings)
{
    Camera& camera = Camera::Instance();
    // The id 9999 finds no thing and is left out; the other two keep the order of the call.
    Run(ScriptActionType::SetCameraClamp, "{ Ids = { HERO, TURRET, 9999 }, SoftClamp = 0.25 }");
    EXPECT_EQ(camera.mClampIds, (std::vector<int32_t>{mPlayer->mId, mTurret->mId}));
    EXPECT_EQ(camera.mClampSoftness, 0.25f);
    // SoftClampOnly changes the softness and keeps the things, even though the call names none.
    Run(ScriptActionType::SetCameraClamp, "{ SoftClampOnly = true, SoftClamp = 0.5 }");
    EXPECT_EQ(camera.mClampIds.size(), 2u);
    EXPECT_EQ(camera.mClampSoftness, 0.5f);
    // A call without SoftClampOnly replaces the list and does not add to it: only the turret
    // remains of the two.
    Run(ScriptActionType::SetCameraClamp, "{ Id = TURRET }");
    EXPECT_EQ(camera.mClampIds, std::vector<int32_t>{mTurret->mId});
    Run(ScriptActionType::ClearCameraClamp, "{}");
    EXPECT_TRUE(camera.mClampIds.empty());
}

TEST_F(ScriptActionCameraTest, ShakesNeedASpeedAndTheOptionAndKeepAGivenDirection)
{
    Camera& camera = Camera::Instance();
    // Each row gives a call, the state of the player's shake option, whether a shake starts and
    // whether its direction is fixed. Angle = 0 differs from no Angle: it is a given direction, so
    // the presence of the key decides and not its value.
    const struct
    {
        const char* mCall;
        bool mCameraShake;
        bool mShakes;
        bool mFixed;
    } cases[] = {
        {"{ Speed = 0, Distance = 5 }", true, false, false},
        {"{ Speed = 10, Distance = 5 }", false, false, false},
        {"{ Speed = 10, Distance = 5 }", true, true, false},
        {"{ Speed = 10, Distance = 5, Angle = 0 }", true, true, true},
    };
    for (const auto& test : cases)
    {
        // Ends the shake of the row before, which would otherwise make a row that expects none
        // fail.
        camera.Reset();
        ConfigOptions::CameraShake = test.mCameraShake;
        Run(ScriptActionType::ShakeScreen, test.mCall);
        EXPECT_EQ(camera.IsShaking(), test.mShakes) << test.mCall;
        if (test.mShakes)
        {
            EXPECT_EQ(camera.mShake.mFixedAxis, test.mFixed) << test.mCall;
        }
    }
    // The last row's shake is still in the camera here, with its Angle of 0.
    EXPECT_EQ(camera.mShake.mAngle, 0.0f);
}

TEST_F(ScriptActionCameraTest, WallsWithoutOffsetsLieOnTheEdgesOfTheView)
{
    mWorld->GetGroupManager()->GetOrCreateGroup(HashGuid("Default"));
    for (const char* wall : {"ClampWall_Left", "ClampWall_Right", "ClampWall_Top", "ClampWall_Bottom"})
        AddObstacleData(wall, true, false);
    Camera& camera = Camera::Instance();
    Run(ScriptActionType::CreateCameraWalls, "{}");
    // Asserted before the list is indexed below; fewer walls would make those reads run past its
    // end.
    ASSERT_EQ(camera.mWallIds.size(), 4u);
    const Rectangle& view = camera.GetViewRect();
    // The ids are stored in a fixed order, with the left wall at 0 and the bottom wall at 3.
    const Thing* left = mWorld->GetThing(camera.mWallIds[0]);
    const Thing* bottom = mWorld->GetThing(camera.mWallIds[3]);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(left->GetLocation().x, static_cast<float>(view.x));
    // Y grows downwards, so the bottom edge is the view's y plus its height.
    EXPECT_EQ(bottom->GetLocation().y, static_cast<float>(view.y + view.height));
    // The camera is a shared instance that holds the wall ids, so the walls go while the world
    // they stand in still exists.
    camera.DestroyWalls();
}

TEST_F(ScriptActionCameraTest, FadesDriveTheCameraColourAndAColourWithoutAlphaStaysInvisible)
{
    Camera& camera = Camera::Instance();
    // A duration of 0 puts the colour in place at once, and the rate is 0 because nothing is left
    // to fade.
    Run(ScriptActionType::FadeOut, "{ Duration = 0, Color = { 0, 0, 0, 255 } }");
    EXPECT_EQ(camera.mFadeColor.w, 1.0f);
    EXPECT_EQ(camera.mFadeRate, 0.0f);
    // The rate is the inverse of the duration: 1 / 2 = 0.5 per second, towards an alpha of 0.
    Run(ScriptActionType::FadeIn, "{ Duration = 2 }");
    EXPECT_EQ(camera.mFadeTargetColor.w, 0.0f);
    EXPECT_EQ(camera.mFadeRate, 0.5f);
    // R, G and B without A give an alpha of 0, so the fade aims at a red that cannot be seen.
    Run(ScriptActionType::FadeOut, "{ Duration = 1, R = 255, G = 0, B = 0 }");
    EXPECT_EQ(camera.mFadeTargetColor.x, 1.0f);
    EXPECT_EQ(camera.mFadeTargetColor.w, 0.0f);
}

TEST_F(ScriptActionCameraTest, FadeObstacleInWritesTheShiftIntoTheCallsTable)
{
    // Calls the action directly because it writes into the table of its arguments, and Run would
    // discard them.
    ScriptActionArgs args = Call("{ Id = TURRET, Direction = 0, Distance = 50, Duration = 1 }");
    ScriptAction::FadeObstacleIn(args);
    EXPECT_TRUE(args.GetBool("SmoothStep", false));
    // The fallback is -1, so a result of 0 proves that Angle was written from Direction and is not
    // just missing.
    EXPECT_EQ(args.GetFloat("Angle", -1.0f), 0.0f);
    ASSERT_NE(mTurret->mBody, nullptr);

    ScriptActionArgs plain = Call("{ Id = TURRET, Duration = 1 }");
    ScriptAction::FadeObstacleIn(plain);
    // Without a Direction and a Distance there is no shift, and the table gets no extra key.
    EXPECT_FALSE(plain.HasKey("SmoothStep"));
}

TEST_F(ScriptActionCameraTest, OutlinesDefaultToWhiteAndTheListTakesSixteen)
{
    OutlineList& outlines = *mWorld->GetOutlineList();
    Run(ScriptActionType::AddOutline, "{ Id = HERO, Thickness = 2 }");
    // An added outline is looked up after Commit, while the removal below shows without one.
    outlines.Commit();
    const OutlineEntry* outline = outlines.FindThingOutline(mPlayer);
    ASSERT_NE(outline, nullptr);
    // The call gives no colour. The default is opaque white, with alpha included in the packed
    // value.
    EXPECT_EQ(outline->color.ToArgb(), 0xFFFFFFFFu);
    EXPECT_EQ(outline->thickness, 2.0f);
    Run(ScriptActionType::RemoveOutline, "{ Id = HERO }");
    EXPECT_EQ(outlines.FindThingOutline(mPlayer), nullptr);

    test::AssertRecorder asserts;
    // Outlines are addressed by id only: a group name is reported, and so is a removal without an
    // id.
    Run(ScriptActionType::AddOutline, "{ Name = 'Things' }");
    EXPECT_TRUE(asserts.Saw("Unsupported AddOutline lookups"));
    Run(ScriptActionType::RemoveOutline, "{}");
    EXPECT_TRUE(asserts.Saw("Unsupported RemoveOutline lookups"));

    // One unit more than the list takes, each a different thing so that no entry can replace
    // another.
    std::vector<Unit*> units;
    for (int32_t i = 0; i < 17; ++i)
        units.push_back(&ArmedUnit({}, Vector2(500.0f + 40.0f * static_cast<float>(i), 500.0f)));
    for (size_t i = 0; i < 16; ++i)
        Run(ScriptActionType::AddOutline, "{ AsOverlay = true, Id = " + std::to_string(units[i]->mId) + " }");
    outlines.Commit();
    EXPECT_EQ(outlines.GetOverlayCount(), 16u);
    // The seventeenth is turned away and the count stays at 16.
    Run(ScriptActionType::AddOutline, "{ AsOverlay = true, Ids = { " + std::to_string(units[16]->mId) + " } }");
    outlines.Commit();
    EXPECT_EQ(outlines.GetOverlayCount(), 16u);
}

TEST_F(ScriptActionCameraTest, ACueValueWithoutDurationCancelsTheRunningFade)
{
    Run(ScriptActionType::SetSoundCueValue, "{ Ids = { 7 }, Name = 'Intensity', Value = 1, Duration = 2 }");
    // Uses count before indexing by name, since indexing would create a missing entry and hide
    // that the fade was never stored.
    ASSERT_EQ(AudioManager::mValueTargets[7].count("Intensity"), 1u);
    // A change of 1 over 2 seconds is a rate of 0.5 per second.
    EXPECT_FLOAT_EQ(AudioManager::mValueTargets[7]["Intensity"].mRate, 0.5f);
    // Without a duration the value is set directly. The fade towards 1 has to go, or it would go
    // on to overwrite the new value.
    Run(ScriptActionType::SetSoundCueValue, "{ Id = 7, Name = 'Intensity', Value = 0.25 }");
    EXPECT_EQ(AudioManager::mValueTargets[7].count("Intensity"), 0u);
    EXPECT_EQ(AudioManager::mSetParameters[7].count("Intensity"), 1u);
    // Without a Name nothing is set: the sound still has its one parameter.
    Run(ScriptActionType::SetSoundCueValue, "{ Id = 7, Value = 0.25 }");
    EXPECT_EQ(AudioManager::mSetParameters[7].size(), 1u);
}

TEST_F(ScriptActionCameraTest, RumbleTakesEachSidesFractionOrTheSharedOne)
{
    Player& player = test::RumblingPlayer();
    // The left side has its own fraction of 1, while the right side has none and takes the shared
    // 0.5.
    Run(ScriptActionType::Rumble, "{ Fraction = 0.5, LeftFraction = 1, Duration = 1 }");
    EXPECT_EQ(test::QueuedRumbles(player), std::vector<std::string>{"1.00 0.50"});
    // The triggers are handled apart from the motors: a duration of 0 clears the queued rumbles,
    // yet the left trigger, at index 0, still starts. The right one was not named and stays off.
    Run(ScriptActionType::Rumble, "{ Duration = 0, LeftTriggerStrengthFraction = 0.5, LeftTriggerTimeout = 2 }");
    EXPECT_TRUE(player.mRumbleRequests.empty()) << "no duration stops the rumble";
    EXPECT_TRUE(player.mTriggerRumble[0].mActive);
    EXPECT_FALSE(player.mTriggerRumble[1].mActive);
}

TEST_F(ScriptActionCameraTest, PlayerActionsOutsideThePlayerListDoNothing)
{
    test::RumblingPlayer();
    // Taken before the calls, to compare with the position afterwards.
    const Vector2 cursor = PlayerManager::Instance().GetInput(0)->GetCursorPosition();
    // PlayerIndex counts from 1 in scripts, so 0 and -1 lie before the first player and 3 lies
    // past the list. Each must be ignored and not used as an index.
    for (const char* call : {"{ PlayerIndex = 0, X = 300, Y = 200 }", "{ PlayerIndex = -1, X = 300, Y = 200 }",
                             "{ PlayerIndex = 3, X = 300, Y = 200 }"})
    {
        Run(ScriptActionType::ClearUseTarget, call);
        Run(ScriptActionType::TeleportCursor, call);
        Run(ScriptActionType::CursorSelectInDirection, call);
    }
    EXPECT_EQ(PlayerManager::Instance().GetInput(0)->GetCursorPosition(), cursor) << "no player's cursor moved";
}

TEST_F(ScriptActionCameraTest, InputBlocksGoToTheIndexedPlayerAreHeldOnceAndAllClearsThem)
{
    Player& first = *PlayerManager::Instance().GetPlayer(0);
    // Index 1 here is the player that scripts address with PlayerIndex = 2.
    Player& second = *PlayerManager::Instance().AddPlayer(1);
    using Blocks = std::unordered_set<std::string>;
    // Without a PlayerIndex the block goes to the first player. The next call repeats 'Cutscene',
    // which is held in a set and so not counted twice.
    Run(ScriptActionType::AddInputBlock, "{ Name = 'Cutscene' }");
    Run(ScriptActionType::AddInputBlock, "{ Names = { 'Cutscene', 'Dialog' } }");
    Run(ScriptActionType::AddInputBlock, "{ PlayerIndex = 2, Name = 'Menu' }");
    // No third player exists, so this block reaches neither of the two.
    Run(ScriptActionType::AddInputBlock, "{ PlayerIndex = 3, Name = 'Nobody' }");
    EXPECT_EQ(first.mInputBlocks, (Blocks{"Cutscene", "Dialog"}));
    EXPECT_EQ(second.mInputBlocks, Blocks{"Menu"});

    // Added twice, held once: one removal of each name allows input again.
    Run(ScriptActionType::RemoveInputBlock, "{ Name = 'Cutscene' }");
    // One remaining name, 'Dialog', is enough to keep input blocked.
    EXPECT_FALSE(first.IsInputAllowed());
    // Removing a name that was never added does no harm to the rest of the list.
    Run(ScriptActionType::RemoveInputBlock, "{ Names = { 'Dialog', 'NeverAdded' } }");
    EXPECT_TRUE(first.IsInputAllowed());

    Run(ScriptActionType::AddInputBlock, "{ Names = { 'A', 'B' } }");
    // All takes precedence over Name: 'B' goes too, although only 'A' is named.
    Run(ScriptActionType::RemoveInputBlock, "{ All = true, Name = 'A' }");
    EXPECT_TRUE(first.mInputBlocks.empty());
    // Index 0 addresses no player, so All must not be read as covering everyone.
    Run(ScriptActionType::RemoveInputBlock, "{ PlayerIndex = 0, All = true }");
    EXPECT_EQ(second.mInputBlocks, Blocks{"Menu"}) << "only the indexed player's blocks go";
}

TEST_F(ScriptActionCameraTest, ControlsMovementAndLyricsFollowTheirSwitches)
{
    // A name without a control is passed over, and the known one in the same list is still
    // switched.
    Run(ScriptActionType::ToggleControl, "{ Names = { 'Attack1', 'NoSuchControl' }, Enabled = false }");
    EXPECT_FALSE(Controls::GetControl(HashGuid("Attack1"))->mEnabled);
    Run(ScriptActionType::ToggleControl, "{ Name = 'Attack1', Enabled = true }");
    EXPECT_TRUE(Controls::GetControl(HashGuid("Attack1"))->mEnabled);

    Run(ScriptActionType::ToggleMove, "{ Enabled = false }");
    // The switch is kept in the input of the player's unit, not in the controls.
    EXPECT_FALSE(mPlayer->mInput.mMovementEnabled);
    Run(ScriptActionType::ToggleMove, "{ Enabled = true }");
    EXPECT_TRUE(mPlayer->mInput.mMovementEnabled);

    Run(ScriptActionType::ModifySubtitles, "{ SuppressLyrics = true }");
    EXPECT_TRUE(SubtitleDisplay::sLyricsSuppressed);
    // A missing SuppressLyrics counts as false, so an empty call brings the lyrics back.
    Run(ScriptActionType::ModifySubtitles, "{}");
    EXPECT_FALSE(SubtitleDisplay::sLyricsSuppressed);
}

TEST_F(ScriptActionCameraTest, TeleportCursorWithoutDestinationsGoesToTheOffsetItself)
{
    PlayerCursor& cursor = mInput->mCursor;
    // With no destination there is nothing to add the offset to, so it serves as the position:
    // (300, 200). ForceUseCheck asks for the hover to be worked out again.
    Run(ScriptActionType::TeleportCursor, "{ OffsetX = 300, OffsetY = 200, ForceUseCheck = true }");
    EXPECT_EQ(cursor.mPosition, Vector2(300.0f, 200.0f));
    EXPECT_TRUE(cursor.mRefreshHover);
    Run(ScriptActionType::TeleportCursor, "{ DestinationIds = { TURRET, HERO }, OffsetX = 5 }");
    // Of the two destinations the cursor ends at the hero, the last in the list, with OffsetX
    // added and the missing OffsetY taken as 0.
    EXPECT_EQ(cursor.mPosition, mPlayer->GetLocation() + Vector2(5.0f, 0.0f));
}

}  // namespace
}  // namespace vel
