/*
 * Keeps the operating-system cursors and the filed player cursors in static tables and decides
 * whether a cursor shows. Initialize comes first: it fills the OS table and empties the player
 * slots, so a player cursor must register after it to be found. UpdateOSCursor goes from the mouse
 * player's slot to that PlayerCursor, which applies the OS cursor itself. The hover tests first
 * pass through IsCursorVisible, without its UI animation rule.
 */
#include "Code/GUI/Input/CursorManager.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Players/PlayerManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <imgui.h>

namespace vel
{

PlayerCursor* CursorManager::sPlayerCursors[kPlayerCursorSlots] = {};
std::unordered_map<uint32_t, PlatformCursor*> CursorManager::sOSCursors;
PlatformCursorFactory* CursorManager::sCursorFactory = nullptr;

namespace
{
bool DebugGuiHoldsMouse()
{
    // ImGui::GetIO needs a current context, so the context is tested first.
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}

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
}  // namespace

void CursorManager::Initialize(PlatformCursorFactory* factory)
{
    // Runs before the factory is replaced and the table refilled; otherwise a second Initialize
    // would overwrite the old cursor pointers and leak their objects.
    Shutdown();
    sCursorFactory = factory;
    if (sCursorFactory != nullptr)
    {
        for (uint32_t kind = 0; kind < kCursorCount; ++kind)
            sOSCursors[kind] = sCursorFactory->Create(kCursorNames[kind]);
    }
    for (PlayerCursor*& cursor : sPlayerCursors)
        cursor = nullptr;
}

void CursorManager::UpdateOSCursor()
{
    if (const PlayerCursor* cursor = GetMouseCursor())
        cursor->ApplyOSCursor();
}

void CursorManager::ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (sCursorFactory != nullptr)
        sCursorFactory->ClipCursor(left, top, right, bottom);
}

void CursorManager::DestroyAllCursors()
{
    // The entries stay, but empty: nothing may apply a destroyed cursor.
    for (auto& entry : sOSCursors)
    {
        VEL_DELETE(entry.second);
        entry.second = nullptr;
    }
}

void CursorManager::Shutdown()
{
    DestroyAllCursors();
    // Swapping with an empty map also releases the table's memory, which clear() need not do. The
    // factory pointer and the player slots are left as they are.
    std::unordered_map<uint32_t, PlatformCursor*>().swap(sOSCursors);
}

void CursorManager::RegisterCursor(PlayerCursor* cursor)
{
    if (cursor == nullptr)
        return;
    if (cursor->mSlot >= kPlayerCursorSlots)
    {
        VEL_ASSERT_FAIL_MSG("Cursor slot %d out of range", cursor->mSlot);
        return;
    }
    // A cursor already filed in this slot is replaced.
    sPlayerCursors[cursor->mSlot] = cursor;
}

void CursorManager::UnregisterCursor(uint8_t slot)
{
    if (slot < kPlayerCursorSlots)
        sPlayerCursors[slot] = nullptr;
}

PlayerCursor* CursorManager::GetCursor(uint8_t slot)
{
    return slot < kPlayerCursorSlots ? sPlayerCursors[slot] : nullptr;
}

PlayerCursor* CursorManager::GetMouseCursor()
{
    // Slot 0 gates the lookup even when another player owns the mouse: with MousePlayerIndex 2 and
    // slot 0 empty the answer is null, though slot 2 may be filled.
    if (sPlayerCursors[0] == nullptr)
        return nullptr;
    return GetCursor(InputHandler::MousePlayerIndex);
}

bool CursorManager::IsCursorVisible(bool hideWhenUIHidden)
{
    // The rules run in order and the first that applies decides, so these debug and editor cases
    // win even over a menu that forces the cursor off.
    const bool textDisplay = ConfigOptions::DebugDisplay == DebugDisplayCategory::TextSystem;
    if (ConfigOptions::EditingMode || DebugFunctions::IsDrawSortingIssuesOpen() || DebugGuiHoldsMouse() ||
        textDisplay)
        return true;
    if (hideWhenUIHidden && !ConfigOptions::ShowUIAnimations && IsWorldRunning())
        return false;
    if (const GameScreen* menu = TopMenuScreen())
    {
        // A leaving menu no longer forces the cursor on.
        if (menu->mForceShowCursor && !menu->IsExiting())
            return true;
        // Reached by a leaving menu too: with both flags set, the cursor shows while the menu is
        // open and hides once it is exiting.
        if (menu->mForceHideCursor)
            return false;
    }
    // Without a running world or a first player, nothing is left to hide the cursor.
    const Player* player = PlayerManager::Instance().GetFirstPlayer();
    if (IsWorldRunning() && player != nullptr && !player->IsInputAllowed())
        return false;
    return true;
}

bool CursorManager::AreCursorsActive()
{
    return IsCursorVisible(false);
}

bool CursorManager::IsAnyCursorOverWorldRect(const Rectangle& worldRect)
{
    if (!AreCursorsActive())
        return false;
    for (const PlayerCursor* cursor : sPlayerCursors)
    {
        if (cursor != nullptr && cursor->mSlot == 0 && cursor->IsOverWorldRect(worldRect))
            return true;
    }
    return false;
}

bool CursorManager::IsMouseCursorOverRect(const Rectangle& screenRect, int32_t margin)
{
    const PlayerCursor* cursor = GetMouseCursor();
    return AreCursorsActive() && cursor != nullptr && cursor->IsOverRect(screenRect, margin);
}

}  // namespace vel
