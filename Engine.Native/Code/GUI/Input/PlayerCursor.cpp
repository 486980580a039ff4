/*
 * Moves one player's cursor, tracks the thing under it and picks the cursor kind to show. Update
 * takes the mouse position first, then runs the hover step if the top menu allows unit input and
 * the world is running and unpaused, and chooses the kind last. The hovered thing is kept as an id
 * and looked up again on each use, so one that has gone away is noticed. ApplyOSCursor only reads
 * the kind that Update left behind.
 */
#include "Code/GUI/Input/PlayerCursor.h"

#include "Code/App.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

namespace vel
{

namespace
{
constexpr CursorKind kCursorDefault = 0;
constexpr CursorKind kCursorAttack = 2;
constexpr CursorKind kCursorInteract = 4;
// The high contrast kinds lie six above their plain forms, so attack 2 becomes 8.
constexpr CursorKind kCursorDefaultHighContrast = 6;
constexpr CursorKind kCursorAttackHighContrast = 8;
constexpr CursorKind kCursorInteractHighContrast = 10;
constexpr CursorKind kCursorFreeAim = 12;

GameScreen* TopMenuScreen()
{
    if (!App::Exists() || App::Instance()->GetScreenManager() == nullptr)
        return nullptr;
    return App::Instance()->GetScreenManager()->GetTopMenuScreen(false);
}

bool IsWorldRunning()
{
    const World* world = World::Instance();
    return world != nullptr && world->mIsRunning;
}

bool IsWorldUnpaused()
{
    // Without a world this is false as well, so a false answer does not prove that a world is
    // paused.
    const World* world = World::Instance();
    return world != nullptr && !world->IsPaused();
}

bool IsCurrentlyUseable(const Thing* thing)
{
    return thing != nullptr && thing->mInteract != nullptr && thing->mInteract->IsUseable();
}
}  // namespace

void PlayerCursor::Assign(const PlayerCursor& other)
{
    mSlot = other.mSlot;
    mKind = other.mKind;
    mPosition = other.mPosition;
    mPreviousPosition = other.mPreviousPosition;
    mHoveredThingId = other.mHoveredThingId;
    mRefreshHover = other.mHoveredThingId != 0;
}

void PlayerCursor::SetPosition(Vector2 position)
{
    // Setting the same position twice makes both fields equal, which is how a resting mouse reads
    // as unmoved in the hover test.
    mPreviousPosition = mPosition;
    mPosition = position;
}

Vector2 PlayerCursor::GetWorldPosition() const
{
    return Camera::Instance().ScreenToWorld(mPosition);
}

Thing* PlayerCursor::GetHoveredThing() const
{
    const World* world = World::Instance();
    return world != nullptr ? world->GetThing(mHoveredThingId) : nullptr;
}

bool PlayerCursor::IsOverRect(const Rectangle& screenRect, int32_t) const
{
    // Truncation pulls -0.5 to 0, so it counts as inside a rectangle that starts at 0. The right
    // and bottom edges are excluded: x 100 with width 50 covers 100 to 149. The sums are made in
    // 64 bits so that a large position plus size cannot overflow.
    const auto x = static_cast<int64_t>(mPosition.x);
    const auto y = static_cast<int64_t>(mPosition.y);
    return x >= screenRect.x && x < int64_t{screenRect.x} + screenRect.width && y >= screenRect.y &&
           y < int64_t{screenRect.y} + screenRect.height;
}

bool PlayerCursor::IsOverWorldRect(const Rectangle& worldRect) const
{
    return IsOverRect(Camera::Instance().WorldToScreenRect(worldRect), -1);
}

void PlayerCursor::Update(InputHandler& input, int32_t mouseX, int32_t mouseY, float dt)
{
    if (!CursorManager::AreCursorsActive())
        return;
    if (ConfigOptions::UseMouse && mSlot == InputHandler::MousePlayerIndex)
        SetPosition(Resolution::WindowToGame(Vector2(static_cast<float>(mouseX), static_cast<float>(mouseY))));
    const GameScreen* menu = TopMenuScreen();
    if (menu != nullptr && menu->mAllowUnitInput && IsWorldRunning() && IsWorldUnpaused())
        UpdateHoveredThing(input, 0, dt);
    // This must run before the pressed step below: it writes the unpressed kind afresh in each
    // update, so the increment never adds up over a long click.
    UpdateKind(input);
    // The pressed form of each kind follows it; free aim has none.
    if (input.IsCursorClickDown() && mKind != kCursorFreeAim && mKind % 2 == 0)
        ++mKind;
    // Without the mouse, nothing above moves the cursor, so the positions are levelled here. A
    // SetPosition made between updates therefore counts as movement for one update only.
    if (!ConfigOptions::UseMouse)
        mPreviousPosition = mPosition;
}

void PlayerCursor::UpdateKind(InputHandler&)
{
    const bool alt = ConfigOptions::UseAltCursor;
    const GameScreen* menu = TopMenuScreen();
    // The cases are tried in order of priority: a focused menu component that wants the interact
    // cursor, then editing mode, then attack, then the default.
    if (menu != nullptr)
    {
        const GUIComponent* component = App::Instance()->GetScreenManager()->GetTopMenuFocus();
        if (component != nullptr && component->mData.UseInteractCursor)
        {
            mKind = alt ? kCursorInteractHighContrast : kCursorInteract;
            return;
        }
    }
    if (ConfigOptions::EditingMode)
    {
        mKind = kCursorFreeAim;
        return;
    }
    const Player* player = PlayerManager::Instance().GetPlayerByControllerIndex(mSlot);
    // The cast gives null for a missing active unit or one that is not a PlayerUnit, and the kind
    // then falls through to the default.
    const auto* unit = player != nullptr ? dynamic_cast<const PlayerUnit*>(player->mActiveUnit) : nullptr;
    if (unit != nullptr && IsWorldRunning() &&
        Player::IsAttackCursorAllowed(player, unit->GetInputFocusThing(), nullptr))
    {
        mKind = alt ? kCursorAttackHighContrast : kCursorAttack;
        return;
    }
    mKind = alt ? kCursorDefaultHighContrast : kCursorDefault;
}

void PlayerCursor::UpdateHoveredThing(InputHandler& input, uint8_t searchFlag, float dt)
{
    Player* player = PlayerManager::Instance().GetPlayerByControllerIndex(mSlot);
    Thing* old = GetHoveredThing();
    bool lost = false;
    // A positive id without a thing means that the hovered thing is gone. The id is dropped and
    // lost forces a new search below, even if the cursor rests.
    if (old == nullptr && mHoveredThingId >= 1)
    {
        mHoveredThingId = -1;
        lost = true;
    }

    bool fired = false;
    // A held select repeats on things with a repeat delay. With delay 0.5, interval 0.25 and
    // updates of 0.125, the timer falls to -0.125 in the fifth update and fires, then fires again
    // every second update.
    if (old != nullptr && old->mInteract != nullptr && old->mInteract->mData != nullptr &&
        old->mInteract->mData->mRepeatDelay > 0.0f)
    {
        Interact& interact = *old->mInteract;
        if (input.IsSelectDown())
        {
            interact.mRepeatTimer -= dt;
            if (interact.mRepeatTimer < 0.0f)
            {
                fired = true;
                // Adding the interval instead of assigning it keeps the overshoot, so the average
                // rate holds when updates do not divide the interval evenly. At most one repeat
                // fires per update.
                interact.mRepeatTimer += interact.mData->mRepeatInterval;
            }
        }
        else
        {
            // Letting go rearms the full delay for the next hold.
            interact.mRepeatTimer = interact.mData->mRepeatDelay;
        }
    }

    const bool pressed = input.IsSelectPressed();
    // The search is skipped while nothing has changed, and the last hover result stands.
    if (!lost && !pressed && !fired && mPosition == mPreviousPosition && !mRefreshHover)
        return;
    mRefreshHover = false;

    Thing* target = nullptr;
    const ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
    // With no player or with a blocking menu open, target stays null, so a thing hovered until now
    // is left through the mouse-off path below.
    if (player != nullptr && (screens == nullptr || screens->IsNoBlockingMenuOpen()))
    {
        UseTargetQuery query;
        query.mApplyParallax = true;
        query.mAtCursor = true;
        query.mNearPoint = searchFlag != 0;
        query.mExtentsNearPoint = true;
        target = player->FindUseTarget(player->mActiveUnit, input.GetCursorWorldPosition(), query);
    }

    if (target != nullptr && target->mInteract != nullptr)
    {
        Interact& interact = *target->mInteract;
        const InteractData* data = interact.mData;
        const bool cursorOnly = data != nullptr && data->mCursorOnly;
        // This block runs on every search, not only when the target changes, because a click or
        // repeat on the same thing must still use it.
        if (interact.IsUseable())
        {
            interact.HighlightOn();
            if (cursorOnly)
            {
                if (pressed || fired)
                    interact.Use(nullptr, false);
            }
            else if (interact.IsAutoActivate())
            {
                interact.Use(nullptr, true);
            }
        }
        else if (cursorOnly && pressed)
        {
            // Here data cannot be null, since cursorOnly is true only when it is set.
            SoundCue sound = data->mDisabledUseSound;
            sound.PlayOn(target, nullptr, true, Color(), HashGuid());
        }
    }

    // An unchanged target ends here, which keeps the script calls below to one per change.
    if (target == old)
        return;
    if (old != nullptr)
    {
        if (IsCurrentlyUseable(old) && old->mAnimation != nullptr)
            old->mInteract->HighlightOff();
        // HasVisibleColor gates only the script calls; a thing without it still becomes the
        // hovered one.
        if (old->HasVisibleColor())
            ScriptManager::OnMouseOff(old);
    }
    if (target != nullptr && target->HasVisibleColor())
    {
        ScriptManager::OnMouseOver(target);
        if (ConfigOptions::DebugPrintInteractTarget)
            VEL_LOG(kLogDebug, "Interact target: %s", target->GetDebugName());
    }
    // The id is stored after the scripts have run, so during both calls it still names the old
    // thing.
    mHoveredThingId = target != nullptr ? target->mId : -1;
}

void PlayerCursor::ApplyOSCursor() const
{
    CursorKind kind = CursorManager::kInvisibleCursor;
    if (ConfigOptions::UseMouse && CursorManager::IsCursorVisible(true))
    {
        // Returning, rather than going on with the invisible kind, keeps another player's cursor
        // from hiding the mouse player's pointer.
        if (mSlot != InputHandler::MousePlayerIndex)
            return;
        kind = mKind;
    }
    const auto found = CursorManager::sOSCursors.find(kind);
    // A kind without a loaded cursor leaves the pointer as it is.
    if (found != CursorManager::sOSCursors.end() && found->second != nullptr)
        found->second->Apply();
}

}  // namespace vel
