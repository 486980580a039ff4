#pragma once
// Menu screens for tests: a button-like component of a given size centred on its position, and a
// menu with the menu bits (a plain MenuScreen is never the top menu) whose code-made buttons are
// registered as the members "mButton0" … as a screen registers its members.
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/Rectangle.h"

#include <string>
#include <vector>

namespace vel::test
{

class TestButton : public GUIComponent
{
public:
    TestButton(Vector2 centre, float width, float height, std::vector<std::string>* presses)
        : GUIComponent(centre),
          mWidth(width),
          mHeight(height),
          mPresses(presses)
    {
        mData.HasData = true;
        ShowAndEnable();
    }

    Rectangle GetBounds() override
    {
        return Rectangle(static_cast<int32_t>(mPosition.x - mWidth / 2.0f),
                         static_cast<int32_t>(mPosition.y - mHeight / 2.0f), static_cast<int32_t>(mWidth),
                         static_cast<int32_t>(mHeight));
    }
    bool IsActivated() override { return IsEnabled(); }
    uint32_t GetComponentType() override { return TYPE_GUI_BUTTON; }
    bool Press(Vector2 position) override
    {
        if (mPresses != nullptr)
            mPresses->push_back(mDataName);
        return GUIComponent::Press(position);
    }

    float mWidth;
    float mHeight;
    std::vector<std::string>* mPresses;
};

class TestMenu : public MenuScreen
{
public:
    static constexpr uint32_t kType = 0x3;

    explicit TestMenu(ScreenManager* manager) : MenuScreen(kType, manager) {}
    const char* GetName() const override { return "TestMenu"; }

    // A button named "Button<index>" (member "mButton<index>") of 200 x 40 at `centre`.
    TestButton* AddButton(Vector2 centre, float width = 200.0f, float height = 40.0f)
    {
        TestButton* member = nullptr;
        const std::string name = "mButton" + std::to_string(mButtons.size());
        AddMemberComponent(member, new TestButton(centre, width, height, &mPresses), name, TYPE_GUI_BUTTON);
        mButtons.push_back(member);
        return member;
    }

    std::vector<TestButton*> mButtons;
    std::vector<std::string> mPresses;
};

}  // namespace vel::test
