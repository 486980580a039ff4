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
