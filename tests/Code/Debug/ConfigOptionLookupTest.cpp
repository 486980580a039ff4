/*
 * Checks the lookup that turns an option's name into its type and the address of its variable,
 * which the reflection helper then uses to read and write the option. Unlike the registry's
 * FindOption, this lookup matches case exactly. The list test holds the two sources against each
 * other, so a name, type or address that differs between them is caught.
 */
#include "Code/Debug/ConfigOptionLookup.h"

#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"

#include "ConfigOptionTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
TEST(ConfigOptionLookupTest, ExactNamesGiveTheTypeAndVariable)
{
    const PropertyInfo fullScreen = ConfigOptions::GetPropertyInfo("FullScreen");
    EXPECT_EQ(fullScreen.mType, TypeId::Bool);
    // The address is that of the variable itself, which is what lets reflection change the option
    // in place.
    EXPECT_EQ(fullScreen.mAddress, &ConfigOptions::FullScreen);
    EXPECT_FALSE(fullScreen.mIsDataReference);
    // An unknown name gives this same value, so for an option it carries no information.
    EXPECT_EQ(fullScreen.mDataType, GameDataType::Animation);
    EXPECT_EQ(ConfigOptions::GetPropertyInfo("MasterVolume").mType, TypeId::Float);
    EXPECT_EQ(ConfigOptions::GetPropertyInfo("Language").mType, TypeId::String);
    EXPECT_EQ(ConfigOptions::GetPropertyInfo("X").mType, TypeId::Int32);
    EXPECT_EQ(ConfigOptions::GetPropertyInfo("DebugDisplay").mType, TypeId::Enum32);
    EXPECT_EQ(ConfigOptions::GetPropertyInfo("DebugDisplay").mAddress, &ConfigOptions::DebugDisplay);
}

TEST(ConfigOptionLookupTest, AnythingButAnExactNameIsNotFound)
{
    // Near misses in case, spacing and length all fail. FindOption would accept "fullscreen", so
    // the two lookups can't be swapped for each other.
    for (const char* name : {"fullscreen", "FULLSCREEN", "FullScreen ", " FullScreen", "", "FullScree", "x",
                             "FilterIncludeMapThings", "NoSuchOption"})
    {
        const PropertyInfo info = ConfigOptions::GetPropertyInfo(name);
        EXPECT_EQ(info.mType, TypeId::None) << '"' << name << '"';
        EXPECT_EQ(info.mAddress, nullptr) << '"' << name << '"';
        EXPECT_FALSE(info.mIsDataReference);
        EXPECT_EQ(info.mDataType, GameDataType::Animation);
    }
}

TEST(ConfigOptionLookupTest, EveryListedNameIsFoundWithItsRegisteredType)
{
    // Two entries are put in first to show that the names are appended: 2 + 374 = 376, and the
    // loop below starts at index 2 to skip them.
    std::vector<const char*> names = {"kept", "texts"};
    ConfigOptions::GetPropertyNames(names);
    ASSERT_EQ(names.size(), 376u);
    EXPECT_STREQ(names[0], "kept");
    EXPECT_STREQ(names[1], "texts");
    EXPECT_STREQ(names[2], "EasyMode");
    EXPECT_STREQ(names.back(), "UpdateWarningDate");
    for (size_t i = 2; i < names.size(); ++i)
    {
        const PropertyInfo info = ConfigOptions::GetPropertyInfo(names[i]);
        const ConfigOption* row = ConfigOptions::FindOption(names[i]);
        ASSERT_NE(row, nullptr) << names[i];
        EXPECT_EQ(info.mType, row->mDefault.GetType()) << names[i];
        // VisitOption passes the variable with its real type. The explicit void* return type gives
        // every instantiation of the lambda the same result type, comparable with mAddress.
        EXPECT_EQ(info.mAddress, VisitOption(*row, [](auto& variable) -> void* { return &variable; })) << names[i];
    }
}

TEST(ConfigOptionLookupTest, ReflectionReachesTheLiveVariable)
{
    const PropertyInfo volume = ConfigOptions::GetPropertyInfo("MasterVolume");
    EXPECT_TRUE(ReflectionHelper::SetValue(volume, Value(0.25f)));
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.25f);
    EXPECT_EQ(ReflectionHelper::GetValue(volume).ToFloat(), 0.25f);
    const PropertyInfo category = ConfigOptions::GetPropertyInfo("DebugDisplay");
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Script;
    // Reflection reads an enum as its underlying integer, and Script is 4.
    EXPECT_EQ(ReflectionHelper::GetValue(category).ToInt32(), 4);
    // The test wrote two live variables, and tests that expect the defaults may run later in this
    // process.
    test::RestoreEveryOptionDefault();
}

}  // namespace
}  // namespace vel
