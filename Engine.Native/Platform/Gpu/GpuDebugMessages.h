#pragma once
// The messages the driver's debug output (KHR_debug) reports while the debug layer is on, kept in
// a ring of kCapacity entries: when it is full the oldest message gives way. Texts are cut to
// kMaxTextLength characters. One message id can be denied; messages with it are not kept. Any
// thread may add (the driver reports on the thread that made the faulty call) and read.
#include <cstdint>
#include <mutex>

namespace vel
{

class GpuDebugMessages
{
public:
    static constexpr uint32_t kCapacity = 64;
    static constexpr uint32_t kMaxTextLength = 1024;  // characters, without the terminator
    static constexpr uint32_t kNoDeniedId = 0xFFFFFFFFu;

    void Add(uint32_t id, const char* text, uint32_t length);
    void DenyId(uint32_t id);

    // Messages kept, oldest first.
    uint32_t GetCount() const;
    // Copies message `index` (0 is the oldest kept) with its terminator, cut to `capacity`; false
    // for an index beyond the count or no room.
    bool GetText(uint32_t index, char* text, uint32_t capacity) const;
    // The driver's id of message `index`; kNoDeniedId beyond the count.
    uint32_t GetId(uint32_t index) const;
    void Clear();

private:
    struct Entry
    {
        uint32_t mId;
        char mText[kMaxTextLength + 1];
    };

    mutable std::mutex mMutex;
    Entry mEntries[kCapacity];
    uint32_t mFirst = 0;
    uint32_t mCount = 0;
    uint32_t mDeniedId = kNoDeniedId;
};

}  // namespace vel
