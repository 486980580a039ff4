// How a menu screen takes input: the per-step handling of the screen that may take input, the
// three gamepad selection styles (a free-form search by direction, a vertical cycle through the
// list, a choice by direction), the mouse-over and press logic driven by the player's cursor, and
// the selection itself with its sounds.
#include "Code/GUI/ScreenManager/MenuScreen.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/Input/SelectionProbeWalk.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Players/PlayerManager.h"

#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{
// Squared lengths are compared against kPushSquared and against each other, which saves the square
// root.
float LengthSquared(Vector2 v)
{
    return v.x * v.x + v.y * v.y;
}

float DistanceSquared(Vector2 a, Vector2 b)
{
    return LengthSquared(a - b);
}

bool IsControlPressedNamed(const InputHandler* input, const char* name)
{
    // The control is looked up by the hash of its name on each call.
    return input->IsControlPressed(Controls::GetControl(HashGuid(name)));
}

// The component's selection point: its screen position moved by its selection offset.
Vector2 SelectionPoint(GUIComponent* component)
{
    return component->GetScreenPosition() +
           Vector2(component->mData.FreeFormSelectOffsetX, component->mData.FreeFormSelectOffsetY);
}

// The gamepad styles pass over a component that fails either test, so one marked selectable is
// still skipped while it is not activated.
bool IsSelectable(GUIComponent* component)
{
    return component->mData.FreeFormSelectable && component->IsActivated();
}

// The left and top edges count as inside, the right and bottom ones do not. Of two rectangles that
// share an edge, one holds a point on it, and a rectangle of no width or height holds nothing.
bool RectangleHolds(const Rectangle& bounds, Vector2 point)
{
    return point.x >= static_cast<float>(bounds.x) && point.x < static_cast<float>(bounds.x) + bounds.width &&
           point.y >= static_cast<float>(bounds.y) && point.y < static_cast<float>(bounds.y) + bounds.height;
}

// The candidate whose position is nearest to `point`; of equal distance the first in the list.
GUIComponent* NearestTo(const std::vector<GUIComponent*>& candidates, Vector2 point)
{
    // An empty list answers null. The strict comparison below keeps the earlier of two equally
    // near candidates, so the callers decide ties by the order in which they collect.
    GUIComponent* best = nullptr;
    float bestDistance = FLT_MAX;
    for (GUIComponent* candidate : candidates)
    {
        const float distance = DistanceSquared(candidate->GetPosition(), point);
        if (best == nullptr || distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// A zero vector stays zero instead of being divided by its length; in the direction choice such a
// candidate then scores 0.
Vector2 Normalised(Vector2 v)
{
    const float length = std::sqrt(LengthSquared(v));
    return length > 0.0f ? Vector2(v.x / length, v.y / length) : Vector2();
}
}  // namespace

// Runs one step of input in a fixed order: gamepad selection, mouse-over, press, the components'
// own handling, then shortcuts. The answer is true when the free-form search moved the cursor or a
// press was taken; the other two selection styles do not report their moves.
bool MenuScreen::HandleInput(InputHandler* input, float dt)
{
    // Stands before the delay's early return, so the held focus is kept up during the delay as
    // well.
    mHeldFocus.Keep(*this, input);
    if (mScreenData.InteractDelay > 0.0f)
    {
        // With 0.5 left and steps of 0.2 the timer goes 0.3, 0.1, -0.1: two steps are swallowed
        // and the third goes on. It is then held at zero, so later steps pass until the timer is
        // set again.
        mInteractDelayTimer -= dt;
        if (mInteractDelayTimer > 0.0f)
            return false;
        mInteractDelayTimer = 0.0f;
    }

    // The selected component's style replaces the screen's. None on a component means it has no
    // wish of its own, so it cannot switch the screen's style off.
    GamepadSelectionStyle style = mScreenData.GamepadSelectionStyle;
    if (mSelectedComponent != nullptr && mSelectedComponent->mData.GamepadSelectionStyle != GamepadSelectionStyle::None)
        style = mSelectedComponent->mData.GamepadSelectionStyle;

    bool moved = false;
    switch (style)
    {
    case GamepadSelectionStyle::FreeForm:
        moved = HandleFreeFormSelection(input, dt);
        break;
    case GamepadSelectionStyle::Direction:
        HandleDirectionSelection(input);
        break;
    case GamepadSelectionStyle::VerticalCycle:
        HandleVerticalCycleSelection(input);
        break;
    case GamepadSelectionStyle::None:
        break;
    }

    // Read after the selection above, which works by moving the cursor. The mouse-over and the
    // press of this step thus use the new place.
    const Vector2 cursor = input->GetCursorScreenPosition();
    UpdateMouseOver(input, cursor);
    bool pressed = false;
    if (IsConfirmPressed(input))
        pressed = PressComponentAt(cursor);

    // The list may change under a component's handler, so walk by index.
    for (size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->HandleInput(*input, dt);

    // A press that was taken keeps the shortcuts from running, so one button does not both press a
    // component and fire a shortcut.
    if (!pressed)
    {
        if (input->IsAnyKeyDown())
            for (size_t i = 0; i < mComponents.size(); ++i)
                mComponents[i]->HandleKeyShortcut(*input);
        if (input->IsAnyMouseButtonPressed())
            for (size_t i = 0; i < mComponents.size(); ++i)
                mComponents[i]->HandleMouseShortcut(*input);
        if (input->IsAnyGamepadButtonDown())
        {
            for (size_t i = 0; i < mComponents.size(); ++i)
            {
                GUIComponent* component = mComponents[i];
                // This drops whichever component is selected, not just the one whose shortcut
                // fired.
                if (component->HandleGamepadShortcut(*input) && component->mData.ForceDeselectOnClick)
                    Deselect();
            }
        }
    }
    return moved || pressed;
}

bool MenuScreen::IsConfirmPressed(InputHandler* input)
{
    return input->IsGamepadButtonPressed(GamepadButtonId::A) || input->IsCursorClickPressed() ||
           input->IsSelectPressed() || IsControlPressedNamed(input, "Confirm");
}

// The component hears of it while it is still the selected one; the pointer is cleared afterwards.
// Without a selection this does nothing.
void MenuScreen::Deselect()
{
    if (mSelectedComponent != nullptr)
        mSelectedComponent->OnUnselected();
    mSelectedComponent = nullptr;
}

// Null leaves the selection as it is; Deselect() is the way to clear it. Selecting the selected
// component again skips OnUnselected, but calls OnSelected with itself as the previous one and
// plays the sound again.
void MenuScreen::SelectComponent(GUIComponent* component)
{
    if (component == nullptr)
        return;
    GUIComponent* previous = mSelectedComponent;
    if (previous != nullptr && previous != component)
        previous->OnUnselected();
    mSelectedComponent = component;
    component->OnSelected(previous);
    if (sMenuOpened)
        mScreenData.SelectionSound.Play();
}

// Passing the component already under the cursor would send it off and on again with a second
// sound, so the callers here compare first. Null just ends the current mouse-over.
void MenuScreen::SetMouseOverComponent(GUIComponent* component)
{
    // The old component is left first, which may also deselect it, so that its OnMouseOff comes
    // before the new one's OnMouseOver.
    if (mMouseOverComponent != nullptr)
        ClearMouseOver();
    mMouseOverComponent = component;
    if (component == nullptr)
        return;
    component->OnMouseOver();
    // This is where a gamepad move becomes a selection: the styles place the cursor, and the
    // mouse-over it causes selects the component if that one asks for it.
    if (component->IsActivated() && component->mData.SelectOnMouseOver)
        SelectComponent(component);
    mScreenData.MouseOverSound.Play();
}

// The selection goes along only when the component left is also the selected one and asks for it;
// a selection elsewhere stays.
void MenuScreen::ClearMouseOver()
{
    if (mMouseOverComponent != nullptr)
    {
        mMouseOverComponent->OnMouseOff();
        if (mMouseOverComponent->mData.DeselectOnMouseOff && mMouseOverComponent == mSelectedComponent)
            Deselect();
    }
    mMouseOverComponent = nullptr;
}

// Aims at the component's position plus its selection offset. A null component or input leaves the
// cursor where it is.
void MenuScreen::MoveCursorToComponent(InputHandler* input, GUIComponent* component)
{
    if (component == nullptr || input == nullptr)
        return;
    input->mCursor.SetPosition(component->GetPosition() +
                               Vector2(component->mData.FreeFormSelectOffsetX, component->mData.FreeFormSelectOffsetY));
}

void MenuScreen::MoveCursorToComponent(GUIComponent* component)
{
    // A null input from the player manager is caught by the overload's own check.
    MoveCursorToComponent(PlayerManager::Instance().GetFirstPlayerInput(), component);
}

// Null does not release the focus already held; ReleaseFocus() is separate.
void MenuScreen::TakeFocus(GUIComponent* component)
{
    if (component == nullptr)
        return;
    mHeldFocus.Take(*this, component);
    // Already under the cursor, it is not pointed at anew (no second mouse-over sound).
    if (component != mMouseOverComponent)
        SetMouseOverComponent(component);
}

void MenuScreen::TakeCursorFromMouse()
{
    ConfigOptions::UseMouse = false;
    ReleaseFocus();
}

// A screen is also in front when the top menu is linked to it and does not block input below.
// Screens that are exiting still count as the top one.
bool MenuScreen::IsInFront() const
{
    if (mScreenManager == nullptr)
        return false;
    const auto* top = dynamic_cast<const MenuScreen*>(mScreenManager->GetTopMenuScreen(false));
    return top == this || (top != nullptr && top->mLinkedScreen == this && !top->mBlocksInputBelow);
}

// True means the cursor was sent to the default selection, and the caller then ends the push
// there. False means a component was already under the cursor, and the search goes on.
bool MenuScreen::SnapCursorToMouseOver(InputHandler* input)
{
    // Beside the screen it is linked to, the cursor may rest on one of that screen's components.
    GUIComponent* over = mMouseOverComponent;
    if (over == nullptr && mLinkedScreen != nullptr)
        over = mLinkedScreen->mMouseOverComponent;
    if (over != nullptr)
    {
        MoveCursorToComponent(input, over);
        return false;
    }
    MoveCursorToComponent(input, GetDefaultSelection());
    return true;
}

// A disabled component that causes occlusion can take the mouse-over too, which keeps it from the
// components behind it. With no candidate left the mouse-over ends.
void MenuScreen::UpdateMouseOver(InputHandler*, Vector2 cursor)
{
    mMouseOverCandidates.clear();
    for (auto it = mComponents.rbegin(); it != mComponents.rend(); ++it)
    {
        GUIComponent* component = *it;
        if (component->IsVisible() && (component->IsEnabled() || component->mData.CauseCursorOcclusion) &&
            component->IsMouseOver())
            mMouseOverCandidates.push_back(component);
    }
    // Collected from the top of the list down: of equal distance the one drawn later wins.
    GUIComponent* best = NearestTo(mMouseOverCandidates, cursor);
    if (best == nullptr)
        ClearMouseOver();
    else if (best != mMouseOverComponent)
        SetMouseOverComponent(best);
}

// Answers what the component's own Press answers, so a press it declines still leaves the
// shortcuts their turn in HandleInput.
bool MenuScreen::PressComponentAt(Vector2 cursor)
{
    mPressCandidates.clear();
    for (GUIComponent* component : mComponents)
        if (component->IsEnabled() && component->IsVisible() && component->IsMouseOver())
            mPressCandidates.push_back(component);
    GUIComponent* chosen = NearestTo(mPressCandidates, cursor);
    if (chosen == nullptr)
        return false;
    // Deselected before the press, so a component that also selects on click is selected afresh
    // below.
    if (chosen->mData.ForceDeselectOnClick && chosen == mSelectedComponent)
        Deselect();
    const bool pressed = chosen->Press(cursor);
    // Asked after the press, so a component that its own press deactivated is not selected.
    if (chosen->mData.HasData && chosen->mData.SelectOnClick && chosen->IsActivated())
        SelectComponent(chosen);
    return pressed;
}

// The sources are added without normalising: opposite pushes cancel out, and the same push on two
// devices gives a vector of twice the length.
Vector2 MenuScreen::GetNavigationDirection(InputHandler* input)
{
    // The input vectors are y-up; the search walks screen coordinates, y down.
    Vector2 direction = input->GetRightStick() + input->GetLeftStick() + input->GetDPadVector() +
                        input->GetWasdVector() + input->GetArrowKeysVector();
    direction.y = -direction.y;
    return direction;
}

// A tie counts as vertical: (0.8, -0.3) is horizontal, (0.5, 0.5) is not.
bool MenuScreen::IsMostlyHorizontal(Vector2 direction)
{
    return (direction.x != 0.0f || direction.y != 0.0f) && std::fabs(direction.x) > std::fabs(direction.y);
}

// True on the step where the push crosses the threshold; a push that was already above it on the
// last step does not count.
bool MenuScreen::IsFreshPush(Vector2 direction) const
{
    return LengthSquared(mLastSelectionDirection) <= kPushSquared && LengthSquared(direction) >= kPushSquared;
}

// Turns a push into a cursor move: lock to an axis, decide whether the push counts now, choose an
// origin, search. On a screen that is not the top menu it returns before touching the stored
// direction or the repeat timer.
bool MenuScreen::HandleFreeFormSelection(InputHandler* input, float dt)
{
    if (mScreenManager == nullptr || mScreenManager->GetTopMenuScreen(false) != this)
        return false;

    Vector2 direction = GetNavigationDirection(input);
    const bool pushed = !(direction == mZeroVector);
    bool horizontalOnly = false;
    bool verticalOnly = false;
    // The weaker axis is dropped, so (0.8, -0.3) becomes (0.8, 0); a tie goes to the vertical.
    // With the one-dimension setting the search also measures along that axis alone.
    if (pushed && mScreenData.FreeFormSelectGridLock)
    {
        if (std::fabs(direction.x) > std::fabs(direction.y))
        {
            direction.y = 0.0f;
            horizontalOnly = mScreenData.FreeFormSelectOneDimension;
        }
        else
        {
            direction.x = 0.0f;
            verticalOnly = mScreenData.FreeFormSelectOneDimension;
        }
    }

    bool repeatFired = false;
    if (pushed && ConfigOptions::FreeFormSelectRepeatDelay > 0.0f)
    {
        // Armed when the push starts from rest, and counted down in the same step. With a delay of
        // 0.5, an interval of 0.3 and steps of 0.2 the timer runs 0.3, 0.1, -0.1 and fires on the
        // third step, then 0.1, -0.1 and fires on the fifth.
        if (mLastSelectionDirection == mZeroVector)
            mSelectionRepeatTimer = ConfigOptions::FreeFormSelectRepeatDelay;
        mSelectionRepeatTimer -= dt;
        if (mSelectionRepeatTimer < 0.0f)
        {
            repeatFired = true;
            mSelectionRepeatTimer = ConfigOptions::FreeFormSelectRepeatInterval;
        }
    }
    // Without a repeat only a push that has just reached the threshold goes on. The direction is
    // stored on both paths, or a held push would look new on the next step.
    if (!repeatFired &&
        (LengthSquared(mLastSelectionDirection) > kPushSquared || LengthSquared(direction) < kPushSquared))
    {
        mLastSelectionDirection = direction;
        return false;
    }
    mLastSelectionDirection = direction;

    // The search starts at the selected component, failing that at the linked screen's, and at the
    // cursor when neither has one. That component's own step, if positive, replaces the screen's.
    Vector2 origin = input->GetCursorPosition();
    float radiusStep = mScreenData.FreeFormSelectSuccessDistanceStep;
    GUIComponent* current = mSelectedComponent;
    if (current == nullptr && mLinkedScreen != nullptr)
        current = mLinkedScreen->mSelectedComponent;
    if (current != nullptr)
    {
        origin = SelectionPoint(current);
        if (current->mData.FreeFormSearchSuccessDistanceStep > 0.0f)
            radiusStep = current->mData.FreeFormSearchSuccessDistanceStep;
    }

    bool snapped = false;
    // The first push after mouse use may just bring the cursor back onto a component. The origin
    // was read above, so moving the cursor here does not shift the start of the search.
    if (ConfigOptions::UseMouse)
    {
        if (mScreenData.ValidateCursorLocation)
            snapped = SnapCursorToMouseOver(input);
        ConfigOptions::UseMouse = false;
    }
    if (snapped)
        return false;

    GUIComponent* found = FindComponentInDirection(origin, direction, radiusStep, horizontalOnly, verticalOnly);
    if (found == nullptr)
        return false;
    // Only the cursor moves here; UpdateMouseOver, later in the same step, does the rest.
    input->mCursor.SetPosition(found->GetScreenPosition());
    return true;
}

// Walks a probe from the origin along the direction with a radius that changes by radiusStep each
// step, and stops at the first step that reaches a component. Within that step the nearest one
// wins. Null means nothing was reached within kMaxProbeTravel.
GUIComponent* MenuScreen::FindComponentInDirection(Vector2 origin, Vector2 direction, float radiusStep,
                                                   bool horizontalOnly, bool verticalOnly)
{
    const ScreenData& layout = mScreenData;
    // Only the angle of the push is used, so how hard the stick is pushed does not change the
    // stride.
    const float angle = AngleTo(mZeroVector, direction);
    const float stepX = std::cos(angle);
    const float stepY = -std::sin(angle);
    mSelectionProbes.clear();
    float best = FLT_MAX;
    GUIComponent* result = nullptr;

    SelectionProbeWalk walk;
    walk.mProbe = Vector2(origin.x + stepX * layout.FreeFormSelectInitialStepDistance,
                          origin.y + stepY * layout.FreeFormSelectInitialStepDistance);
    walk.mStride = Vector2(stepX * layout.FreeFormSelectStepDistance, stepY * layout.FreeFormSelectStepDistance);
    walk.mWrapX = walk.mWrapY = layout.FreeFormSelectWrapping;
    // A reference into the walk, so it follows each walk.Step().
    const Vector2& probe = walk.mProbe;
    // Both grow before the first test. With an initial distance of 10, a step of 5, a success
    // distance of 8 and a radius step of 2, the first test is made at 15 with radius 10, the
    // second at 20 with radius 12.
    float travelled = layout.FreeFormSelectInitialStepDistance;
    float radius = layout.FreeFormSelectSuccessDistance;
    GUIComponent* linkedSelected = mLinkedScreen != nullptr ? mLinkedScreen->mSelectedComponent : nullptr;
    // A step of zero or less would never leave the origin.
    if (!(layout.FreeFormSelectStepDistance > 0.0f))
        return nullptr;

    // The distance travelled grows even when the probe wraps around the screen, so the loop ends.
    while (travelled < kMaxProbeTravel)
    {
        walk.Step();
        travelled += layout.FreeFormSelectStepDistance;
        radius += radiusStep;
        if (ConfigOptions::DrawExtents && !ConfigOptions::UseMouse)
            mSelectionProbes.push_back(SelectionProbe{probe.x, probe.y, radius, 0.0f});

        const auto consider = [&](GUIComponent* candidate) {
            if (candidate == mSelectedComponent || candidate == linkedSelected || !IsSelectable(candidate))
                return;
            // `best` is an axis distance in the one-dimension modes and a squared distance
            // otherwise. The flags do not change during a call, so the two are not mixed.
            const Vector2 d = probe - SelectionPoint(candidate);
            const float dx = std::fabs(d.x);
            const float dy = std::fabs(d.y);
            if (horizontalOnly)
            {
                // The distance along the axis decides; the limit across it keeps components of
                // far-off rows out. The vertical case mirrors this for columns.
                if (dx < radius && dx < best && dy < layout.FreeFormSelectMaxGridDistance)
                {
                    result = candidate;
                    best = dx;
                }
                return;
            }
            if (verticalOnly)
            {
                if (dy < radius && dy < best && dx < layout.FreeFormSelectMaxGridDistance)
                {
                    result = candidate;
                    best = dy;
                }
                return;
            }
            const float distance = d.x * d.x + d.y * d.y;
            if (distance <= radius * radius && distance < best)
            {
                result = candidate;
                best = distance;
            }
            else if (distance < best && RectangleHolds(candidate->GetScreenBounds(), probe))
            {
                // The selection point lies beyond the radius but the probe is inside the
                // component's bounds, as can happen with a large component.
                result = candidate;
                best = distance;
            }
        };
        for (GUIComponent* candidate : mComponents)
            consider(candidate);
        if (mLinkedScreen != nullptr)
            for (GUIComponent* candidate : mLinkedScreen->mComponents)
                consider(candidate);
        // Tested after both lists, so the linked screen's components compete with this screen's on
        // equal terms; on a tie this screen's, seen first, stays.
        if (result != nullptr)
            break;
    }
    return result;
}

// Chooses by angle from the selected component, once per push and without a repeat. Without a
// selected component it does nothing.
void MenuScreen::HandleDirectionSelection(InputHandler* input)
{
    // In screen coordinates (y down), as the positions are.
    Vector2 direction =
        input->GetDPadVector() + input->GetLeftStick() + input->GetArrowKeysVector() + input->GetWasdVector();
    direction.y = -direction.y;
    if (LengthSquared(mLastSelectionDirection) > kPushSquared)
    {
        // Still held from an earlier step: the new direction is stored so that letting go is
        // noticed.
        mLastSelectionDirection = direction;
        return;
    }
    mLastSelectionDirection = direction;
    if (LengthSquared(direction) < kPushSquared || mSelectedComponent == nullptr)
        return;
    ConfigOptions::UseMouse = false;
    const Vector2 from = mSelectedComponent->GetPosition();
    GUIComponent* chosen = nullptr;
    float best = -1.0f;
    for (GUIComponent* candidate : mComponents)
    {
        if (candidate == mSelectedComponent || !IsSelectable(candidate))
            continue;
        const Vector2 toward = Normalised(candidate->GetPosition() - from);
        // The candidate's direction has length one, so its distance plays no part. For a push of
        // (1, 0) a component offset by (10, 0) scores 1 and one offset by (3, 4) scores 0.6; the
        // first is taken.
        const float score = toward.x * direction.x + toward.y * direction.y;
        if (score > best)
        {
            best = score;
            chosen = candidate;
        }
    }
    if (chosen == nullptr)
        return;
    const Rectangle bounds = chosen->GetBounds();
    input->mCursor.SetPosition(Vector2(static_cast<float>(bounds.x) + bounds.width / 2.0f,
                                       static_cast<float>(bounds.y) + bounds.height / 2.0f));
}

// Steps through the component list in its own order, starting from the component under the cursor
// rather than the selected one.
void MenuScreen::HandleVerticalCycleSelection(InputHandler* input)
{
    // A step with a confirm press does not move the cursor, so the press lands on the component it
    // already rests on.
    if (input->IsSelectPressed() || IsControlPressedNamed(input, "Confirm"))
        return;
    // Signed, because stepping up from the first component takes the index to -1.
    int64_t step = 0;
    if (input->IsNavigateUpPressed() || input->IsKeyPressed(KeyboardButtonId::Up) ||
        input->IsGamepadButtonPressed(GamepadButtonId::DPadUp))
    {
        step = -1;
        mLastSelectionDirection = Vector2(0.0f, -1.0f);
    }
    else if (input->IsNavigateDownPressed() || input->IsKeyPressed(KeyboardButtonId::Down) ||
             input->IsGamepadButtonPressed(GamepadButtonId::DPadDown))
    {
        step = 1;
        mLastSelectionDirection = Vector2(0.0f, 1.0f);
    }
    else
    {
        return;
    }
    ConfigOptions::UseMouse = false;

    const int64_t size = static_cast<int64_t>(mComponents.size());
    if (size == 0)
        return;
    // The list's size stands for no mouse-over. Moving up in a list of five then gives (5 - 1) % 5
    // = 4, the last.
    int64_t index = size;
    for (int64_t i = 0; i < size; ++i)
        if (mComponents[static_cast<size_t>(i)] == mMouseOverComponent)
            index = i;
    // Wrapped into the list: one before the start is the last, one past the end the first, and
    // size + 1 (no mouse-over, moving down) the second.
    index = ((index + step) % size + size) % size;
    // At most one try per component, so a list with nothing selectable ends without a move.
    for (int64_t tried = 0; tried < size; ++tried)
    {
        GUIComponent* candidate = mComponents[static_cast<size_t>(index)];
        if (IsSelectable(candidate))
        {
            MoveCursorToComponent(input, candidate);
            return;
        }
        index += step;
        if (index < 0 || index >= size)
        {
            // Without wrapping, the search past unselectable components stops at the end of the
            // list and the cursor stays.
            if (!mScreenData.FreeFormSelectWrapping)
                return;
            index = index < 0 ? size - 1 : 0;
        }
    }
}

}  // namespace vel
