#include "Code/Things/Thing.h"

#include "Support/CallGate.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace vel
{
namespace
{

// A thing whose name is held at a gate, so that two askers of its debug name build it at once.
class GatedNameThing final : public Thing
{
public:
    explicit GatedNameThing(test::CallGate& gate) : mGate(gate) {}

    HashGuid GetName() const override
    {
        mGate.Arrive();
        return mName;
    }

private:
    test::CallGate& mGate;
};

// Two draw jobs may report on one thing at once (a thing without animation in two groups' sort);
// both build the debug name while its cache is empty, and both must get the one name kept.
TEST(ThingConcurrencyTest, TwoAskersBuildingTheDebugNameAtOnceGetTheOneNameKept)
{
    test::CallGate gate(2, test::CallGate::Mode::Together);
    GatedNameThing thing(gate);
    thing.mId = 7;
    thing.mName = HashGuid("Lantern");

    const char* names[2] = {nullptr, nullptr};
    std::thread askers[2];
    for (int32_t i = 0; i < 2; ++i)
        askers[i] = std::thread([&thing, &names, i] { names[i] = thing.GetDebugName(); });
    for (std::thread& asker : askers)
        asker.join();

    ASSERT_FALSE(gate.TimedOut()) << "both askers built the name at once";
    EXPECT_EQ(gate.Arrivals(), 2);
    const std::string expected = "Thing mId: 7, Entity: " + std::to_string(static_cast<int32_t>(thing.mEntity.ToWord())) +
                                 ", Name: Lantern";
    EXPECT_EQ(std::string(thing.GetDebugName()), expected);
    EXPECT_EQ(names[0], thing.GetDebugName());
    EXPECT_EQ(names[1], thing.GetDebugName()) << "both point at the kept name";
    EXPECT_EQ(gate.Arrivals(), 2) << "a kept name is not built again";
}

}  // namespace
}  // namespace vel
