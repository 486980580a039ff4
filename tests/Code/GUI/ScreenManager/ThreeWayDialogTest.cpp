// The three-way dialog: a raw prompt, its three buttons and their pad shortcuts, the cancel focus,
// stacking, and the world it leaves alone.
#include "Code/GUI/ScreenManager/Screens/ThreeWayDialog.h"

#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include "DialogTestSupport.h"

namespace vel
{
namespace
{

// Gives each test a dialog made with the shared layout and already pushed, so a test varies just
// the prompt and the button that has the focus at the start.
class ThreeWayDialogTest : public test::DialogTest
{
protected:
    ThreeWayDialog* Push(const std::string& prompt, bool focusCancel)
    {
        auto* dialog = VEL_NEW(ThreeWayDialog, &mScreens, prompt, focusCancel, ThreeWayDialog::kLayout);
        mScreens.PushScreen(dialog);
        return dialog;
    }
};

TEST_F(ThreeWayDialogTest, ShowsItsPromptAsWrittenAndTwoMayBeStacked)
{
    ConfigOptions::TextDebugShowIds = false;
    ThreeWayDialog* first = Push("SaveErrorGeneric", false);
    ThreeWayDialog* second = Push("Save changes to this map?", true);
    EXPECT_EQ(first->mPromptText->GetText(), "SaveErrorGeneric") << "a text key is not looked up";
    // Three counts the two dialogs and one screen that was on the manager before them, so the
    // second push was not turned away as a duplicate of the first.
    EXPECT_EQ(mScreens.GetScreenCount(), 3u);
    EXPECT_EQ(first->GetType(), 0x83u);
    EXPECT_TRUE(first->mAllowDuplicates && first->mBlocksInputBelow && first->mBlockContentUnload);
    EXPECT_TRUE(first->mTitleText->mBlockTooltip);
    EXPECT_EQ(first->mConfirmAlternateButton->mDataName, "ConfirmAlternateButton");
    EXPECT_EQ(first->GetMouseOverComponent(), first->mConfirmButton) << "it opens on its default answer";
    // The focus flag alone decides this: false put the first dialog on its confirm button, true
    // puts this one on cancel.
    EXPECT_EQ(second->GetMouseOverComponent(), second->mCancelButton);
    // Checked with both dialogs still open, so neither push stopped the world.
    EXPECT_TRUE(WorldRunning());
}

}  // namespace
}  // namespace vel
