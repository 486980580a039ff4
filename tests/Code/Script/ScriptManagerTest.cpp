#include "Code/Script/ScriptManager.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(ScriptManagerTest, TheSkippedGlobalsHoldSixtyOneNames)
{
    const std::unordered_set<std::string>& skipped = ScriptManager::sSkippedGlobals;
    EXPECT_EQ(skipped.size(), 61u);  // "setmetatable" stands twice in the list
    for (const char* name :
         {"debug", "_G", "setmetatable", "newFunctionCall", "luabins", "NotifyResultsTable", "Color"})
        EXPECT_EQ(skipped.count(name), 1u) << name;
    for (const char* name : {"color", "utf8", "Setmetatable", ""})
        EXPECT_EQ(skipped.count(name), 0u) << name;
}

TEST(ScriptManagerTest, ShutdownEmptiesTheSkippedGlobals)
{
    const std::unordered_set<std::string> saved = ScriptManager::sSkippedGlobals;
    ScriptManager::Shutdown();
    EXPECT_TRUE(ScriptManager::sSkippedGlobals.empty());
    ScriptManager::sSkippedGlobals = saved;
}

}  // namespace
}  // namespace vel
