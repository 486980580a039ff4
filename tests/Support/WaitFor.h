#pragma once
// Bounded waits for tests that watch another thread: WaitFor checks a condition until it holds or
// the bound runs out. A test expecting the condition to hold asserts the result; a test expecting
// it never to hold (a waiter that must stay blocked) asserts that the whole bound passed without it.
#include <chrono>

namespace vel::test
{

// Long enough for any condition that is on its way to hold, even on a loaded machine under a
// sanitizer; a test only waits this long when it is about to fail.
constexpr std::chrono::milliseconds kWaitForBound{10000};
// How long a test watches for something that must not happen.
constexpr std::chrono::milliseconds kStaysFalseBound{50};

// True as soon as `condition()` holds; false when it still does not hold after `bound`.
bool WaitFor(bool (*condition)(const void*), const void* context, std::chrono::milliseconds bound);

template <typename Condition>
bool WaitFor(const Condition& condition, std::chrono::milliseconds bound = kWaitForBound)
{
    return WaitFor([](const void* context) { return (*static_cast<const Condition*>(context))(); }, &condition,
                   bound);
}

}  // namespace vel::test
