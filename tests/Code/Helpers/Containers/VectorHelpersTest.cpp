#include "Code/Helpers/Containers/VectorHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

TEST(VectorHelpersTest, ContainsFindsIntsPointersAndTexts)
{
    EXPECT_FALSE(Contains(std::vector<int32_t>{}, 0));
    EXPECT_TRUE(Contains(std::vector<int32_t>{3, 1, 3}, 3));
    EXPECT_FALSE(Contains(std::vector<int32_t>{3, 1}, 2));
    int a = 0;
    int b = 0;
    EXPECT_TRUE(Contains(std::vector<int*>{&a}, static_cast<const int*>(&a)));
    EXPECT_FALSE(Contains(std::vector<int*>{&a}, static_cast<const int*>(&b)));
    EXPECT_FALSE(Contains(std::vector<std::string>{}, std::string()));
    EXPECT_TRUE(Contains(std::vector<std::string>{"Walls", "Props"}, "Props"));
    EXPECT_FALSE(Contains(std::vector<std::string>{"Walls"}, "walls"));
}

TEST(VectorHelpersTest, InvokeCallbacksRunsEachOnceInOrder)
{
    std::vector<int> order;
    InvokeCallbacks({});
    InvokeCallbacks({[&] { order.push_back(1); }, [&] { order.push_back(2); }});
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace vel
