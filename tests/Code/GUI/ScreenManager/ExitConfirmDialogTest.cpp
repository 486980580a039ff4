// The exit confirmation: its flags and initial selection, and the revert countdown at a steady
// 60 updates a second (16 ms each, the seconds shown truncated, the cancel actions or the
// dialog's own exit when it runs out).
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"

#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include "DialogTestSupport.h"

namespace vel
{
namespace
{

// Pushes real dialogs onto the fixture's screen manager and reads their state directly. The
// countdown tests set mRevertCountdown by hand and call Update on the dialog with kStep, so the
// expected update numbers follow from the 16 ms step alone. Whether the cancel button has a
// pressed callback decides how a countdown ends: with one the callback runs and the dialog stays,
// without one the dialog exits.
class ExitConfirmDialogTest : public test::DialogTest
{
protected:
    ExitConfirmDialog* Push(bool selectCancel = false)
    {
        auto* dialog = VEL_NEW(ExitConfirmDialog, &mScreens, "", 1.0f, selectCancel);
        mScreens.PushScreen(dialog);
        return dialog;
    }
    // The whole seconds the countdown text ends with.
    static std::string ShownSeconds(ExitConfirmDialog* dialog)
    {
        // The rfind at position 0 is a starts-with test, so "RevertResolutionCountdown14" gives
        // "14". Text without the label comes back in angle brackets, which fails a comparison with
        // a number and still shows the whole text.
        const std::string text = dialog->mCancelCountdownText->GetText();
        const std::string label = "RevertResolutionCountdown";
        return text.rfind(label, 0) == 0 ? text.substr(label.size()) : "<" + text + ">";
    }
};

TEST_F(ExitConfirmDialogTest, IsAStackableBlockingQuestionThatStartsOnTheAskedButton)
{
    ExitConfirmDialog* first = Push();
    ExitConfirmDialog* second = Push(true);
    EXPECT_EQ(first->GetType(), 0x83u);
    EXPECT_TRUE(first->mBlocksInputBelow);
    EXPECT_TRUE(first->mAllowDuplicates);
    EXPECT_TRUE(first->mBlockContentUnload);
    // Two dialogs make a count of three because one screen was on the stack before them.
    EXPECT_EQ(mScreens.GetScreenCount(), 3u) << "both are stacked";
    EXPECT_EQ(first->GetMouseOverComponent(), first->mConfirmButton);
    EXPECT_EQ(second->GetMouseOverComponent(), second->mCancelButton);
    EXPECT_TRUE(WorldRunning()) << "the question leaves the world alone";

    auto* prompted = VEL_NEW(ExitConfirmDialog, &mScreens, "Leave now?");
    mScreens.PushScreen(prompted);
    EXPECT_EQ(prompted->mPromptText->GetText(), "Leave now?");
    prompted->SetMessage("SaveErrorGeneric");
    EXPECT_EQ(prompted->mTitleText->GetText(), "SaveErrorGeneric");
    EXPECT_EQ(prompted->mPromptText->GetText(), "SaveErrorGeneric");
}

TEST_F(ExitConfirmDialogTest, AFifteenSecondCountdownRunsTheCancelActionsOnUpdate938)
{
    ExitConfirmDialog* dialog = Push();
    int cancels = 0;
    dialog->mCancelButton->mPressedCallbacks.push_back([&cancels] { ++cancels; });
    // 15000 ms lose 16 ms an update: 14984 are left after the first, 8 after update 937, and
    // update 938 takes the rest below zero.
    dialog->mRevertCountdown = TimeSpan::FromSeconds(15.0);
    EXPECT_TRUE(dialog->mCancelCountdownText->mIsHidden);

    int firstZero = 0;
    for (int update = 1; update <= 937; ++update)
    {
        dialog->Update(kStep, nullptr);
        if (update == 1)
        {
            EXPECT_EQ(ShownSeconds(dialog), "14");
        }
        if (firstZero == 0 && ShownSeconds(dialog) == "0")
            firstZero = update;
    }
    EXPECT_EQ(firstZero, 876) << "984 ms left";
    EXPECT_EQ(cancels, 0);
    EXPECT_FALSE(dialog->mCancelCountdownText->mIsHidden);
    dialog->Update(kStep, nullptr);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(dialog->IsExiting()) << "the bound action decides; it did not close the dialog";
    dialog->Update(kStep, nullptr);
    EXPECT_EQ(cancels, 1) << "the countdown fires once";
}

TEST_F(ExitConfirmDialogTest, WithoutACancelActionTheCountdownClosesTheDialog)
{
    ExitConfirmDialog* dialog = Push();
    // 20 ms leave 4 after the first update, so the second one ends the countdown.
    dialog->mRevertCountdown = TimeSpan(20);
    dialog->Update(kStep, nullptr);
    EXPECT_FALSE(dialog->IsExiting());
    dialog->Update(kStep, nullptr);
    EXPECT_TRUE(dialog->mMarkedForRemoval) << "its zero off-transition ended at once";
}

TEST_F(ExitConfirmDialogTest, TheSecondsShownAreTruncated)
{
    ExitConfirmDialog* dialog = Push();
    // 15006 - 16 = 14990 ms, which rounding would show as 15.
    dialog->mRevertCountdown = TimeSpan(15006);
    dialog->Update(kStep, nullptr);
    EXPECT_EQ(dialog->mRevertCountdown.GetTotalMilliseconds(), 14990);
    EXPECT_EQ(ShownSeconds(dialog), "14");
}

}  // namespace
}  // namespace vel
