#include "Code/Things/Animations/Animation.h"

#include <utility>

namespace vel
{

Animation::Animation(Animation&& other) : Animation(static_cast<const Animation&>(other))
{
    mCreatedAnims = std::move(other.mCreatedAnims);
    other.mCreatedAnims.clear();
}

Animation& Animation::operator=(Animation&& other)
{
    // Taken before the member-wise copy, so that a self-move keeps the list.
    std::vector<CreatedAnimation> created = std::move(other.mCreatedAnims);
    other.mCreatedAnims.clear();
    *this = static_cast<const Animation&>(other);
    mCreatedAnims = std::move(created);
    return *this;
}

}  // namespace vel
