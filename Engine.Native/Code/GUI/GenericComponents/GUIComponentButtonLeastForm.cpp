// Stand-in of the button until the widgets are built: a caption, its press sources and its press
// callbacks, without graphics, animations or sounds. Its bounds are the menus' button size
// (240 x 48) centred on its position.
#include "Code/GUI/GenericComponents/GUIComponentButton.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/DebugText.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Helpers/Color.h"
#include "Code/Rendering/DrawManager.h"

#include <vector>

namespace vel
{

namespace
{
constexpr int32_t kLeastButtonWidth = 240;
constexpr int32_t kLeastButtonHeight = 48;
constexpr uint32_t kLeastButtonPanel = 0xD0302A40u;
constexpr uint32_t kLeastButtonCaption = 0xFFF0E0C8u;
constexpr float kLeastCaptionScale = 1.25f;
// The debug font's glyph advance at scale 1, which centres the caption.
constexpr float kLeastGlyphWidth = 8.0f;
}  // namespace

GUIComponentButton::GUIComponentButton(GameScreen* owner) : mOwner(owner)
{
}

void GUIComponentButton::SetSelectedTexture(HashGuid)
{
}

void GUIComponentButton::SetControl(const Control* control)
{
    mControl = control;
}

void GUIComponentButton::SetGamepadShortcut(int32_t button)
{
    mGamepadButton = button;
    mGamepadShortcutEnabled = true;
}

bool GUIComponentButton::HandleGamepadShortcut(InputHandler& input)
{
    if (!mGamepadShortcutEnabled || !input.IsGamepadButtonPressed(static_cast<PadButtonCode>(mGamepadButton)))
        return false;
    Press(GetPosition());
    return true;
}

void GUIComponentButton::HandleKeyShortcut(InputHandler& input)
{
    if (mControl != nullptr && input.IsControlPressed(mControl))
        Press(GetPosition());
}

bool GUIComponentButton::Press(Vector2)
{
    if (!IsEnabled())
        return false;
    // A callback may close the screen; the list is not changed while it runs.
    const std::vector<GUICallback> callbacks = mPressedCallbacks;
    for (const GUICallback& callback : callbacks)
        callback();
    for (const GUIComponentCallback& callback : std::vector<GUIComponentCallback>(mPressedComponentCallbacks))
        callback(this);
    return true;
}

void GUIComponentButton::SetData(const ComponentData& record)
{
    GUIComponent::SetData(record);
    if (!record.DisplayNameId.empty())
        mText = GameDataManager::GetDisplayName(record.DisplayNameId.c_str());
}

void GUIComponentButton::Draw()
{
    if (!ShouldDraw())
        return;
    const Rectangle bounds = GetBounds();
    DrawManager::DrawRectangle(RectangleF(static_cast<float>(bounds.x), static_cast<float>(bounds.y),
                                          static_cast<float>(bounds.width), static_cast<float>(bounds.height)),
                               Color::WithAlpha(Color(kLeastButtonPanel), mOpacity));
    const Vector2 position = GetPosition();
    const float half = static_cast<float>(mText.size()) * kLeastGlyphWidth * kLeastCaptionScale / 2.0f;
    DrawDebugText(mText, Vector2(position.x - half, position.y - kLeastGlyphWidth * kLeastCaptionScale / 2.0f),
                  Color::WithAlpha(Color(kLeastButtonCaption), mOpacity), kLeastCaptionScale);
}

Rectangle GUIComponentButton::GetBounds()
{
    const Vector2 position = GetPosition();
    return Rectangle(static_cast<int32_t>(position.x) - kLeastButtonWidth / 2,
                     static_cast<int32_t>(position.y) - kLeastButtonHeight / 2, kLeastButtonWidth, kLeastButtonHeight);
}

}  // namespace vel
