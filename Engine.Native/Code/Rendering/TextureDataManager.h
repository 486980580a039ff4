#pragma once
// TextureDataManager<T>: a fixed pool of render objects (textures, render targets, sprite fonts,
// movie file records). Init constructs all `capacity` elements at once; they never move, so an
// element's address stays valid for the life of the pool. Allocate hands out the untouched
// elements in array order and afterwards the most recently freed one first, with the element's
// mPoolIndex set to its index. Free takes an element back, resets it (T::Reset, which sets
// mPoolIndex to -1) and counts it free. Every operation holds the pool's lock for its whole
// duration; Init and Release run while no other thread uses the pool.
//
// A full pool, or one not initialised, gives null (after an error line; a full one also reports
// "NextFreeElem < MaxContinerElements"). Freeing anything the pool did not hand out (mPoolIndex -1,
// an index outside the pool, an object that is not the pool's element at that index) is reported
// and changes nothing, so an element is never handed out twice.
#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <new>
#include <vector>

namespace vel
{

template <typename T>
class TextureDataManager
{
public:
    TextureDataManager() = default;
    ~TextureDataManager() { Release(); }
    TextureDataManager(const TextureDataManager&) = delete;
    TextureDataManager& operator=(const TextureDataManager&) = delete;

    void Init(int32_t capacity)
    {
        Release();
        mLock.Init(Mutex::kDefaultSpinCount, "TextureDataManager");
        MutexLock lock(mLock);
        const size_t count = capacity > 0 ? static_cast<size_t>(capacity) : 0;
        mElements = count ? static_cast<T*>(VEL_MEMALIGN(alignof(T), sizeof(T) * count)) : nullptr;
        if (count && !mElements)
            VEL_LOG(kLogError, "TextureDataManager: no memory for %d elements", capacity);
        const int32_t made = mElements ? capacity : 0;
        for (int32_t i = 0; i < made; ++i)
            new (&mElements[i]) T();
        mFreeIndices.clear();
        mFreeIndices.reserve(static_cast<size_t>(made));
        mNextFreeElem = 0;
        mMaxContinerElements = made;
        mInUse = 0;
    }

    // Destroys every element and frees the storage and the lock.
    void Release()
    {
        if (!mLock.IsInitialised())
            return;
        for (int32_t i = 0; i < mMaxContinerElements; ++i)
            mElements[i].~T();
        VEL_FREE(mElements);
        mElements = nullptr;
        mFreeIndices.clear();
        mFreeIndices.shrink_to_fit();
        mNextFreeElem = 0;
        mMaxContinerElements = 0;
        mInUse = 0;
        mLock.Destroy();
    }

    T* Allocate()
    {
        if (!mLock.IsInitialised())
        {
            VEL_LOG(kLogError, "TextureDataManager: the pool does not exist");
            return nullptr;
        }
        MutexLock lock(mLock);
        int32_t index = -1;
        if (!mFreeIndices.empty())
        {
            index = mFreeIndices.back();
            mFreeIndices.pop_back();
        }
        else if (mNextFreeElem < mMaxContinerElements)
        {
            index = mNextFreeElem++;
        }
        else
        {
            VEL_LOG(kLogError, "TextureDataManager Container Ran out of memory!");
            VEL_REPORT("NextFreeElem < MaxContinerElements", nullptr);
            return nullptr;
        }
        T* element = &mElements[index];
        element->mPoolIndex = index;
        ++mInUse;
        return element;
    }

    void Free(T* element)
    {
        if (!mLock.IsInitialised())
        {
            VEL_LOG(kLogError, "TextureDataManager: the pool does not exist");
            return;
        }
        MutexLock lock(mLock);
        const int32_t index = element ? element->mPoolIndex : -1;
        if (index < 0 || index >= mMaxContinerElements || element != &mElements[index])
        {
            VEL_LOG(kLogError, "TextureDataManager: an element that was not handed out (pool index %d) is not freed",
                    index);
            VEL_REPORT("element handed out by this pool", nullptr);
            return;
        }
        mFreeIndices.push_back(index);
        element->Reset();
        --mInUse;
    }

    int32_t GetUsedCount()
    {
        if (!mLock.IsInitialised())
            return 0;
        MutexLock lock(mLock);
        return mInUse;
    }

    int32_t GetCapacity() const { return mMaxContinerElements; }
    // Element `index` whether handed out or not; for passes over the pool while no other thread
    // uses it.
    T* GetElement(int32_t index) { return index >= 0 && index < mMaxContinerElements ? &mElements[index] : nullptr; }

private:
    T* mElements = nullptr;
    int32_t mNextFreeElem = 0;
    std::vector<int32_t> mFreeIndices;
    int32_t mMaxContinerElements = 0;
    int32_t mInUse = 0;
    Mutex mLock;
};

}  // namespace vel
