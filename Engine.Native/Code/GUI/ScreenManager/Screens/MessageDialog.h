#pragma once
// A modal message dialog built from a text key, with a confirm button (and, when asked, a cancel
// button) that closes it. Present so far: the screen on the stack with its text key; its layout,
// buttons and the world stop come with the screens (the construction is reported through
// sCallRecorder as "MessageDialog <text key>"). Main thread only.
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

    static LeastFormCallRecorder sCallRecorder;

private:
    std::string mTextKey;
};

}  // namespace vel
