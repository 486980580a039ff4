/*
 * Polls the condition every 200 microseconds against a steady clock and checks once more past the
 * deadline, so even a zero bound gets two checks.
 */
#include "Support/WaitFor.h"

#include <thread>

namespace vel::test
{

bool WaitFor(bool (*condition)(const void*), const void* context, std::chrono::milliseconds bound)
{
    constexpr std::chrono::microseconds kPollInterval{200};
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition(context))
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return condition(context);
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

}  // namespace vel::test
