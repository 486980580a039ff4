#pragma once
// ThingCallback: a function to call with a thing, kept safely across frames. It holds the thing,
// the function and a handle of the thing; it calls the function only while the thing's entity
// lives. Built from (or copied while) the thing's entity is dead, the handle stays empty.
#include "Code/Things/ThingHandle.h"

#include <functional>

namespace vel
{

class ThingCallback
{
public:
    using Function = std::function<void(Thing*)>;

    ThingCallback() = default;
    ThingCallback(Thing* thing, Function function);
    ThingCallback(const ThingCallback& other);
    ThingCallback& operator=(const ThingCallback& other);

    // Calls the function with the thing when the function is set and the thing's entity lives.
    void operator()() const;
    void Clear();
    bool IsSet() const { return static_cast<bool>(mFunction); }

    Thing* mThing = nullptr;
    Function mFunction;
    ThingHandle mHandle;
};

}  // namespace vel
