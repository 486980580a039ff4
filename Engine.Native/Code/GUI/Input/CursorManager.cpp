#include "Code/GUI/Input/CursorManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Players/PlayerManager.h"
#include "Code/World/World.h"

#include <imgui.h>

namespace vel
{
namespace
{
PlatformCursorFactory* sFactory = nullptr;
void* sCursors[CursorManager::kCursorCount] = {};
PlayerCursor* sPlayerCursors[CursorManager::kPlayerCursorSlots] = {};
}  // namespace

void CursorManager::Initialize(PlatformCursorFactory* factory)
{
    Shutdown();
    sFactory = factory;
    if (!sFactory)
        return;
    for (uint32_t i = 0; i < kCursorCount; ++i)
        sCursors[i] = sFactory->Create(kCursorNames[i]);
}

void CursorManager::UpdateOSCursor()
{
}

void CursorManager::ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (sFactory)
        sFactory->ClipCursor(left, top, right, bottom);
}

void CursorManager::Shutdown()
{
    for (void*& cursor : sCursors)
    {
        if (cursor && sFactory)
            sFactory->Destroy(cursor);
        cursor = nullptr;
    }
}

void CursorManager::RegisterCursor(PlayerCursor* cursor)
{
    if (cursor == nullptr)
        return;
    VEL_CHECK(cursor->mSlot < kPlayerCursorSlots, "slot < kPlayerCursorSlots", nullptr, "Cursor slot %d out of range",
              cursor->mSlot);
    if (cursor->mSlot < kPlayerCursorSlots)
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
    if (sPlayerCursors[0] == nullptr)
        return nullptr;
    return GetCursor(InputHandler::MousePlayerIndex);
}

namespace
{
bool DebugGuiHoldsMouse()
{
    return ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantCaptureMouse;
}

bool IsWorldRunning()
{
    const World* world = World::Instance();
    return world != nullptr && world->mIsRunning;
}
}  // namespace

bool CursorManager::IsCursorVisible(bool hideWhenUIHidden)
{
    const bool textDisplay = ConfigOptions::DebugDisplay == DebugDisplayCategory::TextSystem;
    if (ConfigOptions::EditingMode || DebugGuiHoldsMouse() || textDisplay)
        return true;
    if (hideWhenUIHidden && !ConfigOptions::ShowUIAnimations && IsWorldRunning())
        return false;
    const Player* player = PlayerManager::Instance().GetFirstPlayer();
    if (IsWorldRunning() && player != nullptr && !player->IsInputAllowed())
        return false;
    return true;
}

bool CursorManager::AreCursorsActive()
{
    return IsCursorVisible(false);
}

}  // namespace vel
