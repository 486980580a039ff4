#pragma once
// A modal message dialog built from a text key, with a confirm button (and, when asked, a cancel
// button) that closes it. Its layout, buttons and the world stop come with the screens; until
// then the dialog is a stand-in that is only the screen with its text key
// (MessageDialogLeastForm.cpp). Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/ScreenManager/GameScreen.h"

#include <string>

namespace vel
{

class MessageDialog : public GameScreen
{
public:
    static constexpr uint32_t kType = 0x40003;

    MessageDialog(ScreenManager& manager, const char* textKey, float backdropOpacity, bool keepWorldRunning,
                  const char* screenFile, bool withCancelButton);
    const char* GetName() const override { return "MessageDialog"; }
    const std::string& GetTextKey() const { return mTextKey; }

    // Sees the calls of the stand-in (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    std::string mTextKey;
};

}  // namespace vel
