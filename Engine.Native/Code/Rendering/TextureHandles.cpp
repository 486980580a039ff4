// The texture handle table: making, resolving, releasing and freeing handles, and mip choice.
#include "Code/Debug/Assert.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Mutex.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

namespace vel
{
// Slot 0 is not handed out: its free word holds the head of the free list, which lets 0 stand for
// "no slot" and for the end of the list. The generation and texture arrays below repeat two fields
// of each record under the same index.
TextureData TextureHandleManager::sSlots[TextureHandleManager::kMaxTextureData];
uint8_t TextureHandleSlots::sGenerations[TextureHandleSlots::kCount];
ForgeTexture* TextureHandleSlots::sTextures[TextureHandleSlots::kCount];

namespace
{
constexpr const char* kMipScaleExpression = "nextMipLevelScale < currentMipLevelScale";
constexpr const char* kRendererOwner = "Renderer";
// Share of the gap between two mip levels' scales within which the smaller level is still taken.
constexpr float kMipSnapFraction = 0.2f;

TextureData (&sTable)[TextureHandleManager::kMaxTextureData] = TextureHandleManager::sSlots;

// True for a record of the table: only those have a place in the compact arrays (a record made
// elsewhere keeps its fields to itself).
bool IsTableSlot(const TextureData& slot)
{
    // std::less orders pointers even when they point into different objects, where a plain < gives
    // no dependable answer. A record outside the table needs exactly that case.
    const std::less<const TextureData*> before;
    return !before(&slot, std::begin(sTable)) && before(&slot, std::end(sTable));
}

// Each change of mTexturePtr in this code goes through here, so that the record and the compact
// array agree. Writing the field alone would leave the array with the old pointer.
void SetSlotTexture(TextureData& slot, ForgeTexture* texture)
{
    slot.mTexturePtr = texture;
    if (IsTableSlot(slot))
        TextureHandleSlots::sTextures[&slot - sTable] = texture;
}

// Guards the free list and sUsedCount while the table is in use. sReleaseLock guards the release
// lists, and the two are not held together here.
Mutex sSlotLock;
int32_t sUsedCount = 0;
Mutex sReleaseLock;
std::vector<TextureHandle> sReleaseLists[TextureHandleManager::kReleaseLists];
// The list being freed, swapped out of its frame's list under the release lock (render thread).
std::vector<TextureHandle> sFlushing;
std::atomic<int32_t> sAssertPrints{0};

// Packs a slot number into the low bits and the generation above it. The free word and the handle
// share this layout, which is why MakeSlotHandle can build a handle with the same function.
uint32_t FreeWord(uint32_t nextFree, uint32_t generation)
{
    return (nextFree & TextureHandle::kSlotMask) | (generation << TextureHandle::kGenerationShift);
}

// Changes the link and keeps the generation. For a slot that has been handed out the link holds
// kInUse instead of a slot number.
void SetNextFree(TextureData& slot, uint32_t nextFree)
{
    slot.mFreeWord.store(FreeWord(nextFree, slot.GetGeneration()), std::memory_order_relaxed);
}

// The slot back to its default record with the next generation; its sibling stays.
void ResetSlot(TextureData& slot)
{
    slot.mAtlasEntry = TextureAtlasEntry();
    SetSlotTexture(slot, nullptr);
    slot.mName = HashGuid();
    slot.mNextMip = TextureHandle();
    // A new generation makes the handles given out for the last use stop matching the slot. It
    // stays within eight bits to fit the compact array, so 255 is followed by 0.
    const uint32_t generation = (slot.GetGeneration() + 1) & 0xFFu;
    // The link is 0 for now; FlushReleases puts the slot back on the free list afterwards.
    slot.mFreeWord.store(FreeWord(0, generation), std::memory_order_relaxed);
    if (IsTableSlot(slot))
        __atomic_store_n(&TextureHandleSlots::sGenerations[&slot - sTable], static_cast<uint8_t>(generation),
                         __ATOMIC_RELAXED);
}

// Pops the head of the free list; 0 when it is empty.
uint32_t TakeFreeSlot()
{
    // Before Init and after Exit there is no free slot.
    if (!sSlotLock.IsInitialised())
        return 0;
    MutexLock lock(sSlotLock);
    const uint32_t slot = sTable[0].GetNextFree();
    if (slot == 0)
        return 0;
    // With the head at 5 and slot 5 linking to 9, slot 5 is returned and the head becomes 9. Slot
    // 5 keeps its link to 9 until FillSlot overwrites it with kInUse.
    SetNextFree(sTable[0], sTable[slot].GetNextFree());
    ++sUsedCount;
    return slot;
}

// Takes a slot and fills in all but the atlas entry, which the callers add. When the table is full
// it returns null and leaves outSlot at 0, which MakeSlotHandle turns into the empty handle.
TextureData* FillSlot(ForgeTexture* texture, HashGuid name, uint32_t& outSlot)
{
    VEL_CHECK(!name.empty(), "!name.empty()", nullptr);
    outSlot = TakeFreeSlot();
    if (outSlot == 0)
    {
        VEL_LOG(kLogError, "Ran out of Texture Data");
        VEL_REPORT("slot != 0", nullptr, "Ran out of Texture Data");
        return nullptr;
    }
    TextureData& data = sTable[outSlot];
    // A slot fresh from the free list still carries a list link, so kInUse here would mean that it
    // was handed out while still taken.
    VEL_CHECK(data.GetNextFree() != TextureData::kInUse, "NextFree != kInUse", nullptr);
    SetNextFree(data, TextureData::kInUse);
    SetSlotTexture(data, texture);
    data.mName = name;
    return &data;
}

// The generation is read after the slot was taken, so slot 7 in generation 3 gives 7 in the low
// bits and 3 above them.
TextureHandle MakeSlotHandle(uint32_t slot)
{
    return TextureHandle(slot == 0 ? 0 : FreeWord(slot, sTable[slot].GetGeneration()));
}

// Counts a limited message and tells whether it may still be shown.
bool TakeAssertPrint()
{
    return sAssertPrints.fetch_add(1) <= TextureHandleManager::kMaxAssertPrints;
}

// A pool index of -1 counts as having no texture, just like a null pointer.
bool HasPooledTexture(const TextureData& data)
{
    return data.mTexturePtr != nullptr && data.mTexturePtr->mPoolIndex != -1;
}
}  // namespace

// The size comes from the atlas entry's source size, not from the texture, which may be larger
// than the entry. A handle that resolves to no record gives 0.
int32_t TextureHandle::GetWidth() const
{
    const TextureData* data = TextureHandleManager::Get(*this);
    return data ? data->mAtlasEntry.mSourceWidth : 0;
}

int32_t TextureHandle::GetHeight() const
{
    const TextureData* data = TextureHandleManager::Get(*this);
    return data ? data->mAtlasEntry.mSourceHeight : 0;
}

void TextureData::SetTexture(ForgeTexture* texture)
{
    if (mTexturePtr != nullptr || texture == nullptr)
    {
        VEL_LOG(kLogError, "Valid Tetxure2D should not be overwritten");
        VEL_REPORT("!mTexturePtr && texture", nullptr);
    }
    if (texture != nullptr)
        VEL_CHECK(texture->mTextureType != ForgeTextureType::TEXTURE_MAX,
                  "texture->mTextureType != ForgeTextureType::TEXTURE_MAX", nullptr);
    // SetSlotTexture rather than a plain assignment, because this record may belong to the table
    // and then has a second copy of the pointer.
    SetSlotTexture(*this, texture);
}

// A sibling is meant to be set once. It also outlives the freeing of the slot, since ResetSlot
// does not touch it.
void TextureData::SetSibling(TextureHandle sibling)
{
    VEL_CHECK(sibling.IsValid() && !mSibling.IsValid(), "sibling.IsValid() && !mSibling.IsValid()", nullptr);
    mSibling = sibling;
}

bool TextureData::CanTakeSibling() const
{
    return !mSibling.IsValid() && (mAtlasEntry.mFlags & TextureAtlasEntry::kFlagCanTakeSibling) != 0;
}

void TextureData::SetNextMip(TextureHandle mip)
{
    VEL_CHECK(mip.IsValid(), "mip.IsValid()", nullptr);
    mNextMip = mip;
}

void TextureHandleManager::Init()
{
    sSlotLock.Init(Mutex::kDefaultSpinCount, "TextureHandleManager slots");
    sReleaseLock.Init(Mutex::kDefaultSpinCount, "TextureHandleManager releases");
    for (std::vector<TextureHandle>& list : sReleaseLists)
        list.clear();
    // Each slot links to the one after it in generation 0: slot 0 to 1, slot 1 to 2. The head
    // therefore starts at slot 1.
    for (uint32_t i = 1; i < kMaxTextureData; ++i)
        sTable[i - 1].mFreeWord.store(FreeWord(i, 0), std::memory_order_relaxed);
    // The last slot ends the list with 0; TakeFreeSlot reports a full table when that value
    // reaches the head.
    sTable[kMaxTextureData - 1].mFreeWord.store(0, std::memory_order_relaxed);
    for (uint8_t& generation : TextureHandleSlots::sGenerations)
        __atomic_store_n(&generation, uint8_t{0}, __ATOMIC_RELAXED);
    sUsedCount = 0;
}

bool TextureHandleManager::IsInitialized()
{
    return sSlotLock.IsInitialised();
}

void TextureHandleManager::Exit()
{
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    for (std::vector<TextureHandle>& list : sReleaseLists)
        std::vector<TextureHandle>().swap(list);
    std::vector<TextureHandle>().swap(sFlushing);
    for (TextureData& slot : sTable)
    {
        ResetSlot(slot);
        // ResetSlot keeps the sibling, so it has to be cleared separately.
        slot.mSibling = TextureHandle();
    }
    sUsedCount = 0;
    // The locks go last: a destroyed sSlotLock is also what makes IsInitialized return false and
    // TakeFreeSlot return 0.
    sReleaseLock.Destroy();
    sSlotLock.Destroy();
}

TextureHandle TextureHandleManager::CreateHandle(ForgeTexture* texture, TextureAtlasEntry&& entry, HashGuid name)
{
    uint32_t slot = 0;
    if (TextureData* data = FillSlot(texture, name, slot))
        data->mAtlasEntry = std::move(entry);
    return MakeSlotHandle(slot);
}

// A null entry leaves the slot with the default atlas entry it got from its last reset.
TextureHandle TextureHandleManager::CreateHandle(ForgeTexture* texture, const TextureAtlasEntry* entry, HashGuid name)
{
    uint32_t slot = 0;
    TextureData* data = FillSlot(texture, name, slot);
    if (data && entry)
        data->mAtlasEntry = *entry;
    return MakeSlotHandle(slot);
}

// Builds an entry that covers the whole texture: 256 by 128 pixels give the rectangle (0, 0, 256,
// 128). A null texture gives an entry of size zero.
TextureHandle TextureHandleManager::CreateHandle(ForgeTexture* texture, HashGuid name)
{
    const float width = texture ? static_cast<float>(texture->mWidth) : 0.0f;
    const float height = texture ? static_cast<float>(texture->mHeight) : 0.0f;
    TextureAtlasEntry entry(Rectangle(0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)),
                            Vector2(0.0f, 0.0f), Vector2(width, height), Vector2(1.0f, 1.0f), false,
                            AtlasNameSuffix::None, {}, false, false, false, false);
    return CreateHandle(texture, std::move(entry), name);
}

// Only queues the handle; the slot stays taken until FlushReleases reaches the same list. The
// recursion comes before the lock because each call takes sReleaseLock for itself.
void TextureHandleManager::ReleaseHandle(TextureHandle handle)
{
    const TextureData* data = Get(handle);
    if (!data || !sReleaseLock.IsInitialised())
        return;
    // A whole chain goes, from its lowest level upward.
    if (data->mNextMip.IsValid())
        ReleaseHandle(data->mNextMip);
    // The list follows the write count and FlushReleases follows the read count, so a handle waits
    // until reading catches up. If there were 4 lists, a release at write count 7 would go to list
    // 3 and be freed at read count 7.
    const uint32_t list = static_cast<uint32_t>(RenderCommands::GetWriteCount() % kReleaseLists);
    MutexLock lock(sReleaseLock);
    sReleaseLists[list].push_back(handle);
}

void TextureHandleManager::FlushReleases()
{
    if (!IsInitialized())
        return;
    const uint32_t list = static_cast<uint32_t>(RenderCommands::GetReadCount() % kReleaseLists);
    {
        MutexLock lock(sReleaseLock);
        if (sReleaseLists[list].empty())
            return;
        // The swap keeps the release lock short, and freeing then needs the slot lock alone. The
        // frame's list receives the emptied vector of an earlier flush together with its capacity.
        sFlushing.swap(sReleaseLists[list]);
    }
    {
        MutexLock lock(sSlotLock);
        for (TextureHandle handle : sFlushing)
        {
            const uint32_t slot = handle.GetSlot();
            // A handle released twice is freed once: the first free moved its generation on.
            if (slot == 0 || slot >= kMaxTextureData || handle.GetGeneration() != sTable[slot].GetGeneration())
                continue;
            // The reset must come before linking, since it sets the link to 0. With the head at 9,
            // freeing slot 5 links 5 to 9 and makes 5 the head, so the slot freed last is reused
            // first.
            ResetSlot(sTable[slot]);
            SetNextFree(sTable[slot], sTable[0].GetNextFree());
            SetNextFree(sTable[0], slot);
            --sUsedCount;
        }
    }
    sFlushing.clear();
}

int32_t TextureHandleManager::GetUsedCount()
{
    if (!sSlotLock.IsInitialised())
        return 0;
    MutexLock lock(sSlotLock);
    return sUsedCount;
}

// Walks down the mip chain and returns the smallest level that still suits the scale. A returned
// record has a pooled texture, because each level is tested before the walk moves to it.
TextureData* TextureHandleManager::SelectMip(TextureHandle handle, float scale)
{
    TextureData* current = Get(handle);
    if (!current)
        return nullptr;
    if (!HasPooledTexture(*current))
    {
        if (TakeAssertPrint())
        {
            VEL_LOG(kLogError, "texture atlas entry %s does not have a underlying texture.", current->mName.c_str());
            VEL_REPORT("AssertPrints++ > kMaxAssertPrints", nullptr,
                       "texture atlas entry %s does not have a underlying texture.", current->mName.c_str());
        }
        return nullptr;
    }
    for (;;)
    {
        TextureData* next = Get(current->mNextMip);
        if (!next)
            return current;
        if (!HasPooledTexture(*next))
        {
            const char* name = current->mTexturePtr->mName.c_str();
            if (TakeAssertPrint())
            {
                VEL_LOG(kLogError, "mipChain texture not set or invalid for texture %s", name);
                VEL_REPORT("AssertPrints++ > kMaxAssertPrints", nullptr,
                           "mipChain texture not set or invalid for texture %s", name);
            }
            return current;
        }
        const float currentScale = current->mAtlasEntry.GetMipLevelScale();
        const float nextScale = next->mAtlasEntry.GetMipLevelScale();
        if (!current->mAtlasEntry.IsLiveTexture())
            VEL_CHECK(nextScale < currentScale, kMipScaleExpression, kRendererOwner,
                      "Lower mip level is larger for '%s', currentMipLevelScale = %f, nextMipLevelScale = %f",
                      current->mName.c_str(), static_cast<double>(currentScale), static_cast<double>(nextScale));
        // With levels at 1.0 and 0.5, a scale of 0.4 takes the lower one outright. A scale of 0.55
        // lies 0.1 of the gap above it and takes it too, while 0.7 lies 0.4 above and stays. Equal
        // level scales divide to infinity, which ends the walk.
        if (nextScale >= scale || (scale - nextScale) / (currentScale - nextScale) <= kMipSnapFraction)
        {
            current = next;
            continue;
        }
        return current;
    }
}

// Reorders the levels below the head by falling scale and links them again; the head itself keeps
// its place. A chain of 1.0, 0.25, 0.5 becomes 1.0, 0.5, 0.25.
void TextureHandleManager::SortMipChain(TextureData& head)
{
    std::vector<TextureHandle> levels;
    for (TextureHandle handle = head.mNextMip; const TextureData* level = Get(handle); handle = level->mNextMip)
    {
        // A chain that leads back into itself is cut where it returns.
        if (level == &head || std::find(levels.begin(), levels.end(), handle) != levels.end())
            break;
        levels.push_back(handle);
    }
    std::stable_sort(levels.begin(), levels.end(), [](TextureHandle a, TextureHandle b) {
        return Get(a)->mAtlasEntry.GetMipLevelScale() > Get(b)->mAtlasEntry.GetMipLevelScale();
    });
    TextureData* upper = &head;
    for (TextureHandle level : levels)
    {
        upper->mNextMip = level;
        upper = Get(level);
    }
    // The new last level may still link to a level that now stands above it, so its link is
    // cleared. SetNextMip is not used because it expects a valid handle.
    if (!levels.empty())
        upper->mNextMip = TextureHandle();

    // Sorting cannot separate equal scales, nor move a head that is smaller than its first level,
    // so both cases are reported here.
    for (const TextureData* level = &head; const TextureData* next = Get(level->mNextMip); level = next)
    {
        const float currentScale = level->mAtlasEntry.GetMipLevelScale();
        const float nextScale = next->mAtlasEntry.GetMipLevelScale();
        VEL_CHECK(nextScale < currentScale, kMipScaleExpression, kRendererOwner,
                  "Mip chain not created correctly for %s, currentMipLevelScale = %f, nextMipLevelScale = %f",
                  head.mName.c_str(), static_cast<double>(currentScale), static_cast<double>(nextScale));
    }
}

// The counter goes on rising after the limit, so this is the number of messages asked for, not of
// those shown.
int32_t TextureHandleManager::GetAssertPrints()
{
    return sAssertPrints.load();
}

}  // namespace vel
