/*
 * Keeps the messages in a fixed ring guarded by one mutex. Add writes the slot after the newest
 * message, and GetText and GetId turn an index counted from the oldest into a slot by adding
 * mFirst. Each call takes the lock for itself, so an index read after GetCount can mean a later
 * message once Add has replaced the oldest one in between.
 */
#include "Platform/Gpu/GpuDebugMessages.h"

#include <algorithm>
#include <cstring>

namespace vel
{

void GpuDebugMessages::Add(uint32_t id, const char* text, uint32_t length)
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (id == mDeniedId)
        return;
    // With mFirst 5 and a full ring, slot is (5 + 64) % 64 = 5, the oldest entry, so mFirst must
    // move on to 6.
    uint32_t slot = (mFirst + mCount) % kCapacity;
    if (mCount == kCapacity)
        mFirst = (mFirst + 1) % kCapacity;
    else
        ++mCount;
    Entry& entry = mEntries[slot];
    entry.mId = id;
    uint32_t kept = text ? std::min(length, kMaxTextLength) : 0;
    if (kept != 0)
        memcpy(entry.mText, text, kept);
    entry.mText[kept] = '\0';
}

void GpuDebugMessages::DenyId(uint32_t id)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDeniedId = id;
}

uint32_t GpuDebugMessages::GetCount() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mCount;
}

bool GpuDebugMessages::GetText(uint32_t index, char* text, uint32_t capacity) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (index >= mCount || !text || capacity == 0)
        return false;
    const Entry& entry = mEntries[(mFirst + index) % kCapacity];
    size_t length = std::min<size_t>(strlen(entry.mText), capacity - 1);
    memcpy(text, entry.mText, length);
    text[length] = '\0';
    return true;
}

uint32_t GpuDebugMessages::GetId(uint32_t index) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return index < mCount ? mEntries[(mFirst + index) % kCapacity].mId : kNoDeniedId;
}

void GpuDebugMessages::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mFirst = 0;
    mCount = 0;
}

}  // namespace vel
