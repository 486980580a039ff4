/*
 * Both assignment operators funnel into one field copy that checks the kinds match but never
 * writes the type, and the key comparison yields a three-way result.
 */
#include "Code/Rendering/IRenderComponent.h"

#include "Code/Debug/Assert.h"

namespace vel
{

IRenderComponent& IRenderComponent::operator=(const IRenderComponent& other)
{
    CopyFields(other);
    return *this;
}

IRenderComponent& IRenderComponent::operator=(IRenderComponent&& other)
{
    // Nothing is moved out: CopyFields takes a const reference, so the source keeps its values.
    CopyFields(other);
    return *this;
}

void IRenderComponent::CopyFields(const IRenderComponent& other)
{
    VEL_CHECK(GetType() == other.GetType(), "mType == other.mType", nullptr,
              "Trying to modify immutable IRenderComponent type!");
    mSortKey = other.mSortKey;
    mSortMode = other.mSortMode;
    mSortValue = other.mSortValue;
    mHighlighted = other.mHighlighted;
    mEntity = other.mEntity;
    mIsoBox = other.mIsoBox;
}

int IRenderComponent::CompareSortKeys(const IRenderComponent& a, const IRenderComponent& b)
{
    // Compared, not subtracted: unsigned 1 - 2 would wrap.
    if (a.mSortKey > b.mSortKey)
        return 1;
    return a.mSortKey < b.mSortKey ? -1 : 0;
}

}  // namespace vel
