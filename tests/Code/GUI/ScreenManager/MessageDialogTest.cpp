// The message dialog: the world it stops at once and starts again on the way out (by the world's
// state and the opener's wish, never over a launch screen), the order of its closing callbacks,
// the short form's fixed fade-out, and which components follow a change of the screen offset.
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"

#include "Code/DataStructures/ThingEnums.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Script/Script.h"

#include "DialogTestSupport.h"
#include "Support/TriggerRecorder.h"

namespace vel
{
namespace
{

class MessageDialogTest : public test::DialogTest
{
protected:
    MessageDialog* Push(bool resume, const char* layout = MessageDialog::kDefaultLayout)
    {
        auto* dialog = VEL_NEW(MessageDialog, mScreens, "SaveErrorPC", 1.0f, resume, layout, false);
        mScreens.PushScreen(dialog);
        return dialog;
    }
};

TEST_F(MessageDialogTest, TheWorldIsStartedOnCloseWhenItRanOrTheOpenerAskedForIt)
{
    const struct
    {
        bool mRunning;
        bool mResume;
        bool mRunsAfter;
    } cases[] = {{true, false, true}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "running " << c.mRunning << " resume " << c.mResume);
        World::Instance()->mIsRunning = c.mRunning;
        MessageDialog* dialog = Push(c.mResume);
        EXPECT_FALSE(WorldRunning()) << "stopped as it is built, before any update";
        Step(3);
        EXPECT_FALSE(WorldRunning()) << "held stopped while open";
        dialog->mConfirmButton->Press(dialog->mConfirmButton->GetPosition());
        EXPECT_EQ(WorldRunning(), c.mRunsAfter);
        Step();
        EXPECT_EQ(mScreens.GetScreenCount(), 1u);
    }
}

TEST_F(MessageDialogTest, NeverStartsTheWorldWhileALaunchScreenIsStacked)
{
    WriteLayout("MessageDialog", 0.25);
    mScreens.PushScreen(VEL_NEW(test::StandInScreen, 0x2003u, "LaunchTestScreen"));
    MessageDialog* dialog = Push(true);
    // While loading the manager updates only the launch screen; the dialog is driven by hand.
    dialog->Update(kStep, nullptr);
    dialog->ExitScreen();
    for (int i = 0; i < 30 && !dialog->mMarkedForRemoval; ++i)
    {
        dialog->Update(kStep, nullptr);
        EXPECT_FALSE(WorldRunning()) << "update " << i;
    }
    EXPECT_TRUE(dialog->mMarkedForRemoval) << "the dialog left";
    EXPECT_FALSE(WorldRunning());
}

TEST_F(MessageDialogTest, ClosedCallbacksRunAfterTheWorldStartedAndBeforeTheCloseFinishedTrigger)
{
    MessageDialog* dialog = Push(true);
    std::vector<std::string> order;
    dialog->mOnClosedCallbacks.push_back(
        [&order, this] { order.push_back(WorldRunning() ? "closed, world running" : "closed, world stopped"); });
    dialog->mOnClosedCallbacks.push_back([&order] { order.push_back("second"); });
    dialog->mConfirmButton->mPressedCallbacks.push_back([&order] { order.push_back("confirm action"); });
    test::TriggerRecorder triggers({Trigger::OnMenuCloseFinished});
    dialog->mConfirmButton->Press(dialog->mConfirmButton->GetPosition());
    // Without an off-transition the exit finishes inside the dialog's own press callback, which
    // runs before the opener's.
    EXPECT_EQ(order, (std::vector<std::string>{"closed, world running", "second", "confirm action"}));
    EXPECT_EQ(triggers.Calls().size(), 1u);
}

TEST_F(MessageDialogTest, TheShortFormFadesOutInHalfASecondWhateverItsLayoutSays)
{
    WriteLayout("MessageDialog", 2.0);
    auto* dialog = VEL_NEW(MessageDialog, mScreens, "BugReportThankYouMessage");
    mScreens.PushScreen(dialog);
    EXPECT_EQ(dialog->mTransitionOffTime.GetTotalMilliseconds(), 500);
    EXPECT_TRUE(dialog->mResumeWorldOnClose) << "the world was running";
    EXPECT_EQ(dialog->mTitleText->GetText(), "BugReportThankYouMessage");
    EXPECT_EQ(dialog->mMessageText->GetText(), "BugReportThankYouMessage");
    EXPECT_EQ(dialog->mConfirmButton->mDataName, "ConfirmButton");
    EXPECT_EQ(dialog->mCancelButton, nullptr);
    EXPECT_EQ(dialog->GetMouseOverComponent(), dialog->mConfirmButton);
    dialog->HideConfirmButton();
    EXPECT_FALSE(dialog->IsConfirmButtonEnabled());
    dialog->ShowConfirmButton();
    EXPECT_TRUE(dialog->IsConfirmButtonEnabled());
}

// The box is laid out whole inside the picture: every component follows the offset, the ones
// justified to their top too (the title once stayed in the old band).
TEST_F(MessageDialogTest, EveryComponentFollowsTheScreenOffset)
{
    const Vector2 saved = Resolution::sDesignOffset;
    Resolution::sDesignOffset = Vector2(10.0f, 20.0f);
    MessageDialog* dialog = Push(false);
    const Vector2 start = dialog->mMessageText->mPosition;
    EXPECT_EQ(start, Vector2(970.0f, 560.0f)) << "every component is moved by the offset once built";
    dialog->mTitleText->mData.VerticalJustification = VerticalJustification::TOP;
    const Vector2 titleStart = dialog->mTitleText->mPosition;

    Resolution::sDesignOffset = Vector2(40.0f, 0.0f);
    dialog->OnResolutionChanged(10.0f, 20.0f);
    EXPECT_EQ(dialog->mMessageText->mPosition, start + Vector2(30.0f, -20.0f));
    EXPECT_EQ(dialog->mTitleText->mPosition, titleStart + Vector2(30.0f, -20.0f));
    Resolution::sDesignOffset = saved;
}

}  // namespace
}  // namespace vel
