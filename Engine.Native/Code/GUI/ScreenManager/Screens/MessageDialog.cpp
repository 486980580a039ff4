/*
 * Builds a message box and ties the world's running state to the box's life. The constructor
 * assembles the components, loads the layout, records whether the world should resume and then
 * stops it. From there Update keeps it stopped while the dialog is active, and both Update and
 * OnExit go through one helper to start it again. The text key fills title and body together and
 * can be replaced later through SetMessage.
 */
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/ScreenType.h"
#include "Code/Players/ProfileManager.h"
#include "Code/World/World.h"

namespace vel
{

namespace
{
constexpr const char* kMessageConfirmTextKey = "Ok";
}  // namespace

MessageDialog::MessageDialog(ScreenManager& manager, const std::string& textKey, float backOpacity,
                             bool resumeWorldOnClose, std::string screenFile, bool withCancelButton)
    : MenuScreen(kType, &manager),
      mTextKey(textKey)
{
    mBlocksInputBelow = true;
    CreateBack(backOpacity);
    CreateBackground("");
    AddMemberComponent(mTextBackground, new GUIComponentImage(), "mTextBackground", TYPE_GUI_IMAGE);
    CreateTitleText();
    AddMemberComponent(mMessageText, new GUIComponentTextBox(mCenter), "mMessageText", TYPE_GUI_TEXT_BOX);
    CreateConfirmButton(this);
    mConfirmButton->SetText(GameDataManager::GetDisplayName(kMessageConfirmTextKey));
    mConfirmButton->mPressedCallbacks.push_back([this] { ExitScreen(); });
    if (withCancelButton)
        CreateCancelButton(this);
    else
        // Its one answer is also the way out: Escape and the pad's B give it.
        mConfirmButton->SetControl(Controls::GetControl(HashGuid(kCancelControl)));
    LoadFromFile(screenFile);
    PlaceInPicture(PictureScope::Whole);

    World* world = World::Instance();
    // The running flag is read before Stop, because afterwards it could no longer tell whether the
    // world had been running. With the world already stopped and false passed in, the result is
    // false and closing leaves it stopped.
    mResumeWorldOnClose = (world != nullptr && world->mIsRunning) || resumeWorldOnClose;
    if (world != nullptr)
        world->Stop();
    SetMessage(textKey);
    TakeFocus(mConfirmButton);
}

MessageDialog::MessageDialog(ScreenManager& manager, const std::string& textKey)
    : MessageDialog(manager, textKey, 1.0f, false, kDefaultLayout, false)
{
    // The delegated constructor has already loaded the layout, so this later assignment is the one
    // that holds.
    mTransitionOffTime = TimeSpan::FromSeconds(kShortFormTransitionOffSeconds);
}

void MessageDialog::StartWorldUnlessLaunching()
{
    World* world = World::Instance();
    // Without a screen manager there is no launch screen to find, so the world starts.
    if (world != nullptr && !(mScreenManager != nullptr && mScreenManager->HasScreen(ScreenTypeValue::LaunchScreen)))
        world->Start();
}

void MessageDialog::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    if (mScreenState == ScreenState::Active)
    {
        if (World* world = World::Instance())
            world->Stop();
    }
    else if (mResumeWorldOnClose)
    {
        // Reached on every update outside the Active state, so Start can be called several times
        // before OnExit calls it once more.
        StartWorldUnlessLaunching();
    }
    // Without an active profile a pad's A would close the dialog; the platform reports no such
    // press here, so there is nothing to poll.
}

void MessageDialog::OnExit()
{
    if (mResumeWorldOnClose)
        StartWorldUnlessLaunching();
    // A callback may push a screen; the list is not changed while it runs.
    const std::vector<std::function<void()>> callbacks = mOnClosedCallbacks;
    for (const std::function<void()>& callback : callbacks)
        callback();
    // The base exit comes last, so the callbacks run before the menu's own exit work.
    MenuScreen::OnExit();
}

void MessageDialog::SetMessage(const std::string& textKey)
{
    mTextKey = textKey;
    if (mTitleText != nullptr)
        mTitleText->SetLocalizedDisplayName(textKey.c_str());
    if (mMessageText != nullptr)
        mMessageText->SetLocalizedDescription(textKey.c_str());
}

void MessageDialog::ShowConfirmButton()
{
    if (mConfirmButton != nullptr)
        mConfirmButton->ShowAndEnable();
}

void MessageDialog::HideConfirmButton()
{
    if (mConfirmButton != nullptr)
        mConfirmButton->HideAndDisable();
}

bool MessageDialog::IsConfirmButtonEnabled() const
{
    // A missing button counts as not enabled.
    return mConfirmButton != nullptr && mConfirmButton->mIsEnabled;
}

}  // namespace vel
