// Stand-in of the message dialog until its layout, buttons and the world stop are built: the
// dialog is the screen on the stack with its text key, and its construction is reported through
// MessageDialog::sCallRecorder ("MessageDialog <text key>").
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"

namespace vel
{

LeastFormCallRecorder MessageDialog::sCallRecorder;

MessageDialog::MessageDialog(ScreenManager& manager, const char* textKey, float backdropOpacity,
                             bool keepWorldRunning, const char* screenFile, bool withCancelButton)
    : GameScreen(kType), mTextKey(textKey ? textKey : "")
{
    (void)backdropOpacity;
    (void)keepWorldRunning;
    (void)screenFile;
    (void)withCancelButton;
    mScreenManager = &manager;
    // Dialogs stack: a second message may come while one is open.
    mAllowDuplicates = true;
    ReportLeastFormCall(sCallRecorder, "The message dialog", "MessageDialog " + mTextKey);
}

}  // namespace vel
