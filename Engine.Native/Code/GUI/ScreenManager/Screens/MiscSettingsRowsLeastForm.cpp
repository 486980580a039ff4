// Stand-in of the misc settings screen's option rows until they come: DoShowCategory does its part
// of the screen (the category stored, its button remembered, the scroll window at its start, the
// marker on the button and the cursor moved there) and builds no rows, reporting
// "DoShowCategory <category>" through MiscSettingsScreen's recorder; RefreshRows has no rows to
// refresh.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"

#include <string>

namespace vel
{

LeastFormCallRecorder MiscSettingsScreen::sCallRecorder;

void MiscSettingsScreen::DoShowCategory(GUIComponentButton* button, int32_t category)
{
    ConfigOptions::CurrentSettingsCategory = category;
    mSelectedCategoryButton = button;
    mLastHoveredRow = nullptr;
    mFirstVisibleRow = 0;
    if (button != nullptr)
    {
        mActiveMarker->SetPosition(button->GetPosition() +
                                   Vector2(mActiveMarker->mData.OffsetX, mActiveMarker->mData.OffsetY));
        MoveCursorToComponent(button);
    }
    ReportLeastFormCall(sCallRecorder, "The option rows", "DoShowCategory " + std::to_string(category));
    RefreshScrollWindow();
}

void MiscSettingsScreen::RefreshRows()
{
}

}  // namespace vel
