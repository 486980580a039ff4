#pragma once
// Completion tokens of uploads. GPU layer sources only.
//
// An upload is done in the context of the thread that asks for it; its token stands for a fence
// placed after it. Tokens count up from 1; 0 is a token that is always complete. A token nobody
// waits on is forgotten once its fence has signalled.
#include <cstdint>
#include <mutex>
#include <vector>

namespace vel
{

class GpuSyncTokens
{
public:

    // A context current: a new token for the work that context has issued so far.
    uint64_t Place();
    // A context current (any context of the device).
    bool IsCompleted(uint64_t token);
    void Wait(uint64_t token);
    // Forgets every token; deletes their fences when `current` (a context of the device is current),
    // else they go with the contexts.
    void Release(bool current);

private:
    struct Pending
    {
        uint64_t mToken;
        void* mSync;
    };

    void ForgetSignalled();

    std::mutex mMutex;
    std::vector<Pending> mPending;
    uint64_t mNext = 1;
};

}  // namespace vel
