#pragma once
// A signal flag behind a mutex: one thread sets it, another polls for it in 1-millisecond steps
// with a bounded number of tries. A successful Wait consumes the signal; several Set calls before
// a Wait count as one. Wait never blocks on the mutex: a busy mutex counts as an unsuccessful try.
// Init before first use; the destructor releases the mutex.
#include "Platform/Os/Mutex.h"

#include <cstdint>

namespace vel
{

class PolledEvent
{
public:
    PolledEvent() = default;
    PolledEvent(const PolledEvent&) = delete;
    PolledEvent& operator=(const PolledEvent&) = delete;

    // The name is for debugging tools only.
    void Init(bool initialState, const char* name);
    void Set();
    void Reset();
    // Polls `tries` + 1 times, sleeping 1 ms after each unsuccessful poll; true when the signal
    // was seen (and consumed). A negative count polls not at all. On false the flag is unchanged.
    bool Wait(int32_t tries);

private:
    Mutex mMutex;
    bool mSignalled = false;
};

}  // namespace vel
