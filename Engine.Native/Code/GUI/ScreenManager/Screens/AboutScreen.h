#pragma once
// AboutScreen: the credits. Fixed headings and texts from its layout and credit lists (the layout
// components whose data name holds "CreditNames") that scroll with the wheel, the navigation
// controls or Select held over an arrow, fading out toward the top and bottom of a band of the
// screen. It sits beside the screen that opened it: that screen keeps its input, and its
// components take part in this screen's free-form selection. Main thread only.
#include "Code/GUI/ScreenManager/ShellScreen.h"

namespace vel
{

class AboutScreen : public ShellScreen
{
public:
    static constexpr uint32_t kType = 0x1B;
    static constexpr const char* kLayout = "GUI/AboutScreen.sjson";
    static constexpr const char* kScrollingListName = "CreditNames";
    // The band in which the lists show fully, and the fade beyond each edge, in the picture's
    // design coordinates.
    static constexpr float kBandTop = 245.0f;
    static constexpr float kBandBottom = 875.0f;
    static constexpr float kFadeLength = 45.0f;

    AboutScreen(ScreenManager* manager, MenuScreen* owner);
    ~AboutScreen() override = default;

    const char* GetName() const override { return "AboutScreen"; }
    // The menu's input, the scroll, the arrows; false always, so the owner handles it too.
    bool HandleInput(InputHandler* input, float dt) override;

    // Moves every scrolling list by (0, `step`) and sets its opacity from its place in the band.
    void ScrollBy(float step);
    void UpdateArrows();
    // The opacity of a list at height `y` of the picture.
    static float BandOpacity(float y);
    // The owner went first: nothing of it is kept.
    void OnSubScreenOwnerReleased() override { mOwnerScreen = nullptr; }

    MenuScreen* mOwnerScreen = nullptr;
    GUIComponentTextBox* mCreditH1 = nullptr;
    GUIComponentTextBox* mCreditH2 = nullptr;
    GUIComponentTextBox* mCreditH3 = nullptr;
    GUIComponentTextBox* mCreditH4 = nullptr;
    GUIComponentTextBox* mCreditName = nullptr;
    GUIComponentTextBox* mCreditNameTurkish = nullptr;
    GUIComponentTextBox* mCreditTitle = nullptr;
    GUIComponentTextBox* mCreditText = nullptr;
    GUIComponentButton* mUpArrow = nullptr;
    GUIComponentButton* mDownArrow = nullptr;
    // The sum of every step so far: 0 at the top, negative once the lists moved up.
    float mScrollOffset = 0.0f;

protected:
    void CreateComponents() override;
};

}  // namespace vel
