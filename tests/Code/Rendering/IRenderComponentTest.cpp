/*
 * Pins down the state a render component starts with, how two are ordered by sort key, and what
 * assignment carries over. A concrete subclass with empty overrides supplies the instances, so the
 * behaviour tested is the base class's own. The assignment test records asserts as well as values,
 * because a mismatch of kinds is reported while the rest of the copy still goes ahead.
 */
#include "Code/Rendering/IRenderComponent.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// A drawn kind of the given mask with nothing to draw.
class PlainRenderComponent : public IRenderComponent
{
public:
    explicit PlainRenderComponent(uint32_t type) : IRenderComponent(type) {}
    void UpdateSortKey() override {}
    void PrepareDraw() override {}
    void Draw(float) override {}
    HashGuid GetGroup() const override { return HashGuid(); }
};

constexpr uint32_t kThingMask = 0x11;
constexpr uint32_t kLightMask = 0x41;

TEST(IRenderComponentTest, ANewComponentHasTheDefaults)
{
    const PlainRenderComponent component(kThingMask);
    EXPECT_EQ(component.GetType(), kThingMask);
    EXPECT_EQ(component.mSortKey, 0u);
    EXPECT_EQ(component.mSortMode, SortMode::Isometric);
    EXPECT_EQ(component.mSortValue, 0xFFFFFFFFu);
    EXPECT_FALSE(component.mHighlighted);
    EXPECT_TRUE(component.mEntity.IsNull());
    EXPECT_EQ(component.GetIsoBox(), IsoBox());
    EXPECT_FALSE(component.IsModel());
}

TEST(IRenderComponentTest, KeysCompareUnsigned)
{
    PlainRenderComponent a(kThingMask);
    PlainRenderComponent b(kThingMask);
    // Only the top bit is set, so a signed comparison would read this key as negative and order it
    // below 1.
    a.mSortKey = 0x8000000000000000ull;
    b.mSortKey = 1;
    EXPECT_EQ(IRenderComponent::CompareSortKeys(a, b), 1);
    EXPECT_EQ(IRenderComponent::CompareSortKeys(b, a), -1);
    b.mSortKey = a.mSortKey;
    EXPECT_EQ(IRenderComponent::CompareSortKeys(a, b), 0);
}

TEST(IRenderComponentTest, AssignmentKeepsTheKindAndReportsAnother)
{
    PlainRenderComponent light(kLightMask);
    // 42, Secondary, 7 and true differ from the defaults, so a field the copy left out would show
    // in `thing`.
    light.mSortKey = 42;
    light.mSortMode = SortMode::Secondary;
    light.mSortValue = 7;
    light.mHighlighted = true;
    light.mEntity = Entity::FromWord(0x400001);
    light.mIsoBox.maxZ = 3.0f;
    light.mIsoBox.minX = -1.0f;

    PlainRenderComponent thing(kThingMask);
    test::AssertRecorder asserts;
    thing = light;
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "mType == other.mType");
    EXPECT_EQ(asserts.Records()[0].mMessage, "Trying to modify immutable IRenderComponent type!");
    EXPECT_EQ(thing.GetType(), kThingMask);
    EXPECT_EQ(thing.mSortKey, 42u);
    EXPECT_EQ(thing.mSortMode, SortMode::Secondary);
    EXPECT_EQ(thing.mSortValue, 7u);
    EXPECT_TRUE(thing.mHighlighted);
    EXPECT_EQ(thing.mEntity, light.mEntity);
    EXPECT_EQ(thing.GetIsoBox(), light.mIsoBox);

    PlainRenderComponent other(kThingMask);
    // Both sides have mask 0x11 here, so the count stays at the 1 left by the earlier mismatch.
    other = std::move(thing);
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(other.mSortKey, 42u);
}

}  // namespace
}  // namespace vel
