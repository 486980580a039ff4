#include "Code/GUI/Input/CursorManager.h"

#include "Code/Debug/Assert.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"

namespace vel
{
namespace
{
PlatformCursorFactory* sFactory = nullptr;
void* sCursors[CursorManager::kCursorCount] = {};
PlayerCursor* sPlayerCursors[CursorManager::kPlayerCursorSlots] = {};
}  // namespace

void CursorManager::Init(PlatformCursorFactory* factory)
{
    CleanUp();
    sFactory = factory;
    if (!sFactory)
        return;
    for (uint32_t i = 0; i < kCursorCount; ++i)
        sCursors[i] = sFactory->Create(kCursorNames[i]);
}

void CursorManager::UpdateMouseCursor()
{
}

void CursorManager::ClipCursor(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    if (sFactory)
        sFactory->ClipCursor(left, top, right, bottom);
}

void CursorManager::CleanUp()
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

}  // namespace vel
