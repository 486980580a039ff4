// The mouse slot's cursor step and free-form selection: steering the cursor from one selectable
// thing to the next with the sticks, the D-pad and the direction keys. Selectable things are
// useable things placed in screen coordinates whose interaction allows free-form selection, so
// their locations and the cursor compare directly in the 1920x1080 design space.
#include "Code/GUI/Input/InputHandler.h"

#include "Code/GUI/Input/SelectionProbeWalk.h"

#include "Code/App.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vel
{

namespace
{
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
// A push whose squared length is below this does not step at once.
constexpr float kStrongPushSquared = 0.5f;
// The walk widens this radius before each test, the first included.
constexpr float kFirstProbeRadius = 8.0f;
// The option has no limits: a step below one design pixel would never leave the screen, and one
// far beyond the screen gains nothing.
constexpr float kMinProbeStep = 1.0f;
// Upper limit of the stride, a little over twice the screen's width.
constexpr float kMaxProbeStep = 4096.0f;
constexpr uint32_t kProbeMarkColour = 0xff00ffffu;
constexpr float kProbeMarkFadeSeconds = 0.4f;
// The fading circle's art is this many design pixels across at scale 1.
constexpr float kProbeMarkArtRadius = 149.0f;

float LengthSquared(Vector2 v)
{
    return v.x * v.x + v.y * v.y;
}

bool IsOnScreen(Vector2 point)
{
    // Written so that a NaN point counts as off the screen.
    return point.x >= 0.0f && point.x <= kScreenWidth && point.y >= 0.0f && point.y <= kScreenHeight;
}

// Tests the whole chain of pointers, so that SelectionPoint and TextBoxHolds may follow mInteract
// and mData without testing them again. Call it before either of them.
bool IsSelectable(const Thing* thing)
{
    const Interact* interact = thing != nullptr ? thing->mInteract : nullptr;
    return interact != nullptr && interact->IsUseable() && thing->mUseScreenLocation && interact->mData != nullptr &&
           interact->mData->mFreeFormSelectable;
}

// The point the search measures distances to: the thing's location moved by the offset in its
// data. The thing must have passed IsSelectable.
Vector2 SelectionPoint(const Thing* thing)
{
    const InteractData& data = *thing->mInteract->mData;
    return thing->GetLocation() + Vector2(data.mFreeFormSelectOffsetX, data.mFreeFormSelectOffsetY);
}

bool TextBoxHolds(const Thing* thing, Vector2 probe)
{
    if (thing->mText == nullptr || !thing->mInteract->mData->mUseTextBoxes)
        return false;
    for (const Rectangle& box : thing->mText->GetTextBoxScreenRects())
    {
        // Left and top edges belong to the box, right and bottom do not: a box at x 100 with width
        // 50 holds 100 and 149.9 but not 150. Two boxes that touch therefore never both hold the
        // probe.
        if (probe.x >= static_cast<float>(box.x) && probe.x < static_cast<float>(box.x + box.width) &&
            probe.y >= static_cast<float>(box.y) && probe.y < static_cast<float>(box.y + box.height))
            return true;
    }
    return false;
}
}  // namespace

// Runs the selection step before the cursor's own update, so that the update already sees a
// position set by the selection.
void InputHandler::UpdateCursor(float dt)
{
    if (IsFreeFormCursorActive())
    {
        UpdateFreeFormCursor(dt);
    }
    else
    {
        // The input is recorded here as well, because UpdateFreeFormCursor compares against it to
        // tell a new push from a held one. A strong push already held when free-form selection
        // becomes active thus does not step at once; with the timer kept full, it waits the whole
        // repeat delay.
        mCursorInput = GetRightStick() + mLeftStick + GetDPadVector() + GetWasdVector() + GetArrowKeysVector();
        mRepeatTimer = ConfigOptions::FreeFormSelectRepeatDelay;
    }
    mCursor.Update(*this, mMouse.GetX(), mMouse.GetY(), dt);
}

// Holds only for the handler of the mouse slot, with the mouse off and gamepad cursor control on.
// Any top menu other than InGameUI turns it off; having no app or no screen manager counts as
// having no menu.
bool InputHandler::IsFreeFormCursorActive() const
{
    if (ConfigOptions::UseMouse || !ConfigOptions::GamepadCursorControl || mControllerIndex != MousePlayerIndex)
        return false;
    const ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
    const GameScreen* menu = screens != nullptr ? screens->GetTopMenuScreen(false) : nullptr;
    return menu == nullptr || menu->GetType() == InGameUI::kType;
}

// Turns the held direction into single steps. A step is taken when the push grows from weak to
// strong, or when the repeat timer runs out; mCursorInput carries the last frame's direction
// between calls.
void InputHandler::UpdateFreeFormCursor(float dt)
{
    Vector2 direction = mLeftStick + GetRightStick() + GetDPadVector() + GetWasdVector() + GetArrowKeysVector();
    // The sticks report up as positive, while screen y grows downwards.
    direction.y = -direction.y;
    const bool held = !(direction == Vector2());
    if (held && ConfigOptions::FreeFormSelectGridLock)
    {
        // Only the stronger axis is kept, and a tie goes to the vertical. This comes before the
        // strength test, so a push of (0.6, 0.5), whose squared length is 0.61, counts as 0.36
        // once locked and is too weak to step at once.
        if (std::fabs(direction.x) > std::fabs(direction.y))
            direction.y = 0.0f;
        else
            direction.x = 0.0f;
    }

    bool repeat = false;
    // A delay of zero or less switches repeating off. Any push that is not zero keeps the timer
    // running, even one too weak for a first step.
    if (held && ConfigOptions::FreeFormSelectRepeatDelay > 0.0f)
    {
        // A zero input last frame means that a new push starts, so the full delay applies again.
        if (mCursorInput == Vector2())
            mRepeatTimer = ConfigOptions::FreeFormSelectRepeatDelay;
        mRepeatTimer -= dt;
        if (mRepeatTimer < 0.0f)
        {
            // Later repeats follow at the interval. With a delay of 0.5 and an interval of 0.1
            // seconds, the first repeat comes just after 0.5 seconds and the next ones about 0.1
            // seconds apart, each on the first frame that takes the timer below zero.
            mRepeatTimer = ConfigOptions::FreeFormSelectRepeatInterval;
            repeat = true;
        }
    }
    // Without a repeat, a step needs a weak last frame and a strong current one. A stick moving
    // through 0.6, 0.8 and 0.9 has squared lengths 0.36, 0.64 and 0.81: it steps at 0.8 only,
    // since at 0.9 the last frame was already strong.
    if (!repeat && (LengthSquared(mCursorInput) > kStrongPushSquared || LengthSquared(direction) < kStrongPushSquared))
    {
        mCursorInput = direction;
        return;
    }
    // Recorded before the input check below, so a push made while the player has no input is not
    // taken as new once input returns.
    mCursorInput = direction;
    const Player* player = PlayerManager::Instance().GetFirstPlayer();
    if (player != nullptr && !player->IsInputAllowed())
        return;

    Vector2 start = mCursor.mPosition;
    const World* world = World::Instance();
    // The search starts from the cursor, with the hovered thing as anchor. The anchor lends its
    // offset and multipliers and is left out of the candidates.
    const Thing* anchor = world != nullptr ? world->GetThing(mCursor.mHoveredThingId) : nullptr;
    if (ConfigOptions::FreeFormSelecSearchFromId > 0 && world != nullptr)
    {
        // An id that names no thing leaves the hovered thing and the cursor position in force.
        if (const Thing* from = world->GetThing(ConfigOptions::FreeFormSelecSearchFromId))
        {
            anchor = from;
            start = from->GetLocation();
        }
    }
    if (anchor != nullptr && anchor->mInteract != nullptr && anchor->mInteract->mData != nullptr)
    {
        const InteractData& data = *anchor->mInteract->mData;
        start += Vector2(data.mFreeFormSelectOffsetX, data.mFreeFormSelectOffsetY);
        // The multipliers can bend the direction or cancel an axis; if both axes become zero,
        // SelectInDirection returns without moving the cursor.
        direction = Vector2(direction.x * data.mFreeFormSelectInputMultiplierX,
                            direction.y * data.mFreeFormSelectInputMultiplierY);
    }
    SelectInDirection(direction, start, UseableManager::GetAllUseables(), anchor);
}

// Walks a probe from the start in the given direction, widening its reach at each step, and moves
// the cursor to the thing it finds. The walk ends at the first step with a hit, so a thing met
// early wins over one that lies closer to the line further on. When nothing is found the cursor
// stays.
void InputHandler::SelectInDirection(Vector2 direction, Vector2 start, const std::unordered_set<Thing*>& candidates,
                                     const Thing* excluded)
{
    // A zero direction has no angle, and a value that is not finite would spoil every distance
    // below.
    if (direction == Vector2() || !std::isfinite(direction.x) || !std::isfinite(direction.y) ||
        !std::isfinite(start.x) || !std::isfinite(start.y))
        return;
    float best = std::numeric_limits<float>::max();
    const Thing* found = nullptr;
    const float angle = AngleTo(Vector2(), direction);
    const float rawStep = ConfigOptions::FreeFormSelectStepDistance;
    // std::clamp passes a NaN through, so a step that is not finite is replaced before clamping.
    const float step = std::isfinite(rawStep) ? std::clamp(rawStep, kMinProbeStep, kMaxProbeStep) : kMinProbeStep;
    // Built from the angle alone, so the stride has the step's length however hard the stick is
    // pushed.
    const Vector2 stride(std::cos(angle) * step, -std::sin(angle) * step);
    float radius = kFirstProbeRadius;
    SelectionProbeWalk walk;
    // The loop runs only while the probe is on the screen, so a start outside is moved to the
    // nearest edge, which counts as on the screen.
    walk.mProbe = Vector2(std::clamp(start.x, 0.0f, kScreenWidth), std::clamp(start.y, 0.0f, kScreenHeight));
    walk.mStride = stride;
    walk.mWrapX = ConfigOptions::FreeFormSelectWrapX;
    walk.mWrapY = ConfigOptions::FreeFormSelectWrapY;
    // A reference, so it follows the probe as the walk steps.
    const Vector2& probe = walk.mProbe;
    const HashGuid exclusiveGroup = ConfigOptions::ExclusiveInteractGroup.empty()
                                        ? HashGuid()
                                        : HashGuid(ConfigOptions::ExclusiveInteractGroup.c_str());

    // The filters do not change while the probe walks: the candidates that pass them, with their
    // selection points, are taken once, in the set's order.
    struct Selectable
    {
        const Thing* mThing;
        Vector2 mPoint;
        bool mHasShapes;  // a collision polygon or text boxes the probe may hit
    };
    std::vector<Selectable> selectables;
    selectables.reserve(candidates.size());
    for (const Thing* candidate : candidates)
    {
        if (candidate == excluded || !IsSelectable(candidate) || candidate->GetLocation() == start)
            continue;
        if (!ConfigOptions::ExclusiveInteractGroup.empty() && !candidate->IsInGroup(exclusiveGroup))
            continue;
        const bool hasShapes = candidate->mGeometry.has_value() ||
                               (candidate->mText != nullptr && candidate->mInteract->mData->mUseTextBoxes);
        selectables.push_back({candidate, SelectionPoint(candidate), hasShapes});
    }

    while (found == nullptr && IsOnScreen(probe))
    {
        // Stepping and widening come before the test. With a step of 10 and a widening of 2, the
        // first test lies 10 pixels from the start with radius 10, the second 20 pixels away with
        // radius 12.
        walk.Step();
        radius += ConfigOptions::FreeFormSelectSuccessDistanceStep;
        if (ConfigOptions::DrawExtents && !ConfigOptions::UseMouse)
            Debug::DrawFadingCircle(Camera::Instance().ScreenToWorld(probe), Color(kProbeMarkColour),
                                    kProbeMarkFadeSeconds, radius / kProbeMarkArtRadius, 0.0f);

        for (const Selectable& selectable : selectables)
        {
            const float distance = LengthSquared(selectable.mPoint - probe);
            // Both sides are squared, which spares a root. Of equally distant things, the first in
            // the list is kept.
            if (distance <= radius * radius && distance < best)
            {
                best = distance;
                found = selectable.mThing;
            }
            else if (selectable.mHasShapes && ((selectable.mThing->mGeometry.has_value() &&
                                                Polygon::ContainsPoint(selectable.mThing->mGeometry->mPoints, probe)) ||
                                               TextBoxHolds(selectable.mThing, probe)))
            {
                best = distance;
                found = selectable.mThing;
            }
        }
    }
    // The cursor goes to the location, not to the selection point; the offset is added again when
    // the next search starts from this thing.
    if (found != nullptr)
        mCursor.SetPosition(found->GetLocation());
}

// Takes the nearest selectable thing at any distance and in any direction. The exclusive group is
// not considered here, and the cursor stays put when no candidate is selectable.
void InputHandler::SnapCursorToNearestSelectable(Vector2 point, const std::unordered_set<Thing*>& candidates)
{
    const Thing* nearest = nullptr;
    float best = 0.0f;
    for (const Thing* candidate : candidates)
    {
        if (!IsSelectable(candidate))
            continue;
        const float distance = LengthSquared(SelectionPoint(candidate) - point);
        // The first selectable candidate is always taken, so the starting value of best is never
        // compared.
        if (nearest == nullptr || distance < best)
        {
            nearest = candidate;
            best = distance;
        }
    }
    if (nearest != nullptr)
        mCursor.SetPosition(nearest->GetLocation());
}

}  // namespace vel
