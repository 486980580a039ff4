/*
 * Checks run-time kind tests and casts that rest on bit masks. Each sample struct passes its own
 * mask up the constructor chain to Rtti, and is<T>() and cast<T>() then answer from that stored
 * value. A mask holds the bits of its parent's mask plus at least one more, so 0x111 is also a
 * 0x11 and a 0x1.
 */
#include "Code/Helpers/Rtti.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
// A slice of the engine's hierarchies with their real masks.
struct RenderComponent : Rtti
{
    static constexpr uint32_t kType = 0x1;
    explicit RenderComponent(uint32_t type = kType) : Rtti(type) {}
};
struct ThingKind : RenderComponent
{
    static constexpr uint32_t kType = 0x11;
    // The parameter lets a derived kind hand its own mask through to Rtti. Inside a derived struct
    // kType names that struct's constant, which hides the inherited one; a derived constructor
    // that passed nothing would be stored as a plain 0x11.
    explicit ThingKind(uint32_t type = kType) : RenderComponent(type) {}
};
struct ObstacleKind : ThingKind
{
    static constexpr uint32_t kType = 0x91;
    ObstacleKind() : ThingKind(kType) {}
};
struct UnitKind : ThingKind
{
    static constexpr uint32_t kType = 0x111;
    explicit UnitKind(uint32_t type = kType) : ThingKind(type) {}
};
struct PlayerUnitKind : UnitKind
{
    static constexpr uint32_t kType = 0x200111;
    PlayerUnitKind() : UnitKind(kType) {}
};
struct LightKind : RenderComponent
{
    static constexpr uint32_t kType = 0x41;
    LightKind() : RenderComponent(kType) {}
};
struct GameEventKind : Rtti
{
    static constexpr uint32_t kType = 0x4;
    explicit GameEventKind(uint32_t type = kType) : Rtti(type) {}
};
struct ScriptUpdateEventKind : GameEventKind
{
    static constexpr uint32_t kType = 0x44;
    ScriptUpdateEventKind() : GameEventKind(kType) {}
};

TEST(RttiTest, KindTestFollowsTheMasks)
{
    PlayerUnitKind player;
    ObstacleKind obstacle;
    EXPECT_TRUE(player.is<UnitKind>());
    EXPECT_FALSE(obstacle.is<UnitKind>());
    EXPECT_TRUE(player.is<ThingKind>());
    EXPECT_TRUE(obstacle.is<ThingKind>());
    EXPECT_TRUE(obstacle.is<RenderComponent>());
    EXPECT_TRUE(obstacle.is<Rtti>());
    EXPECT_FALSE(obstacle.is<PlayerUnitKind>());
    EXPECT_EQ(player.GetType(), 0x200111u);
}

TEST(RttiTest, BitsReusedAcrossBranchesStayDistinct)
{
    LightKind light;
    ScriptUpdateEventKind event;
    // Both masks contain 0x40, yet 0x41 & 0x44 is only 0x40, which is neither whole mask. A kind
    // test therefore needs all bits of the target, not just an overlap.
    EXPECT_FALSE(light.is<ScriptUpdateEventKind>());
    EXPECT_FALSE(event.is<LightKind>());
    EXPECT_FALSE(event.is<RenderComponent>());
    EXPECT_TRUE(event.is<GameEventKind>());
}

TEST(RttiTest, CastGivesTheObjectOrNull)
{
    PlayerUnitKind player;
    ObstacleKind obstacle;
    Rtti* asRoot = &player;
    EXPECT_EQ(asRoot->cast<UnitKind>(), static_cast<UnitKind*>(&player));
    EXPECT_EQ(obstacle.cast<UnitKind>(), nullptr);
    const Rtti& constObstacle = obstacle;
    EXPECT_EQ(constObstacle.cast<ThingKind>(), static_cast<const ThingKind*>(&obstacle));
}

TEST(RttiTest, FreeFormsAcceptNull)
{
    // Null is tried through a mutable and a const pointer because cast has to accept both.
    Rtti* none = nullptr;
    const Rtti* constNone = nullptr;
    EXPECT_FALSE(is<ThingKind>(none));
    EXPECT_EQ(cast<UnitKind>(none), nullptr);
    EXPECT_EQ(cast<UnitKind>(constNone), nullptr);
    UnitKind unit;
    EXPECT_TRUE(is<ThingKind>(&unit));
    EXPECT_EQ(cast<UnitKind>(static_cast<Rtti*>(&unit)), &unit);
}
}  // namespace
}  // namespace vel
