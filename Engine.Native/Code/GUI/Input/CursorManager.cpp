#include "Code/GUI/Input/CursorManager.h"

namespace vel
{
namespace
{
PlatformCursorFactory* sFactory = nullptr;
void* sCursors[CursorManager::kCursorCount] = {};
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

}  // namespace vel
