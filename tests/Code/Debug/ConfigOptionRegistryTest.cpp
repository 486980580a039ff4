/*
 * Exercises the registry that maps option names to rows holding a variable's address, flags,
 * default and range. Lookups ignore case, restoring writes a row's default through the stored
 * address, and the default check compares the live variable with it. The registry and the
 * variables are global, so the fixture restores all defaults after each test, and a test that adds
 * entries removes them itself. The cleanup test would destroy that shared state and therefore runs
 * in a child process.
 */
#include "Code/Debug/ConfigOptionRegistry.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include "ConfigOptionTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <type_traits>

namespace vel
{
namespace
{
class ConfigOptionRegistryTest : public testing::Test
{
protected:
    void TearDown() override { test::RestoreEveryOptionDefault(); }
};

TEST_F(ConfigOptionRegistryTest, NamesAreFoundWithoutRegardToCase)
{
    EXPECT_TRUE(ConfigOptions::HasFlags("easymode", 0x2));
    // 0x2A is 0x20 + 0x8 + 0x2, and HasFlags needs every bit of the mask. 0x4 is not among them,
    // so the next check fails to match.
    EXPECT_TRUE(ConfigOptions::HasFlags("EASYMODE", 0x2A));
    EXPECT_FALSE(ConfigOptions::HasFlags("EasyMode", 0x4));
    // An empty mask is met by any row, so this only asks whether the name exists, and unknown
    // names still give false.
    EXPECT_TRUE(ConfigOptions::HasFlags("audiologging", 0));
    EXPECT_FALSE(ConfigOptions::HasFlags("NoSuchOption", 0));
    EXPECT_FALSE(ConfigOptions::HasFlags("", 0));
    // The key folds a space to a hyphen, but a different length is a different key.
    EXPECT_FALSE(ConfigOptions::HasFlags("EasyMode ", 0));

    const ConfigOption* row = ConfigOptions::FindOption("mastervolume");
    ASSERT_NE(row, nullptr);
    // Compares the stored pointer, which shows that the row refers to the live variable and not to
    // a copy.
    EXPECT_EQ(row->mVariable, ConfigOptionVariable(&ConfigOptions::MasterVolume));
    EXPECT_EQ(ConfigOptions::GetMin("MASTERVOLUME"), 0.0f);
    EXPECT_EQ(ConfigOptions::GetMax("mastervolume"), 1.0f);
    EXPECT_EQ(ConfigOptions::GetMax("ReticleMoveSpeed"), 8000.0f);
}

TEST_F(ConfigOptionRegistryTest, UnknownNamesAssertForRangesAndAreIgnoredOtherwise)
{
    test::AssertRecorder recorder;
    // Each range query on an unknown name records one assert and still returns 0, a value that
    // some real options also have as their minimum.
    EXPECT_EQ(ConfigOptions::GetMin("NoSuchOption"), 0.0f);
    EXPECT_EQ(ConfigOptions::GetMax("NoSuchOption"), 0.0f);
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "false");
    EXPECT_EQ(recorder.Records()[0].mMessage, "ConfigOption doesn't exist: NoSuchOption");

    ConfigOptions::RestoreDefaultByName("NoSuchOption");
    EXPECT_TRUE(ConfigOptions::GetNamesWithFlags(0x40).empty());
    // Still 2: restoring an unknown name and filtering by a bit that no option carries are both
    // silent.
    EXPECT_EQ(recorder.Count(), 2u);
}

TEST_F(ConfigOptionRegistryTest, ASecondRegistrationKeepsTheFirstRowButListsTheName)
{
    const size_t names = ConfigOptions::sOptionNames.size();
    bool other = false;
    // The return value is the default passed in, here true, even though the name is already taken.
    // The key ignores case, so "EASYMODE" meets the existing row, and that row keeps its variable
    // and its flags 0x2A.
    EXPECT_TRUE(ConfigOptions::RegisterBool("EASYMODE", &other, 0x1, true, 0.0f, 0.0f));
    EXPECT_EQ(ConfigOptions::sOptionNames.size(), names + 1);
    const ConfigOption* row = ConfigOptions::FindOption("EasyMode");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->mVariable, ConfigOptionVariable(&ConfigOptions::EasyMode));
    EXPECT_EQ(row->mFlags, 0x2Au);
    EXPECT_FALSE(other) << "registration never writes the variable";
    // Only the name list grew, so only the name is removed. Left in, it would break the tests that
    // count 374 names.
    ConfigOptions::sOptionNames.pop_back();

    std::string text = "before";
    EXPECT_EQ(ConfigOptions::RegisterString("TestOnlyText", &text, 0x0, "default", 1.0f, 2.0f), "default");
    EXPECT_EQ(text, "before");
    EXPECT_EQ(ConfigOptions::GetMax("testonlytext"), 2.0f);
    ConfigOptions::RestoreDefaultByName("TestOnlyText");
    EXPECT_EQ(text, "default");
    // The row holds the address of a local string, so it must leave the registry before the test
    // returns and the string is destroyed. This name was new, so both the row and the list entry
    // have to go.
    ConfigOptions::sOptions.erase("TestOnlyText");
    ConfigOptions::sOptionNames.pop_back();
}

TEST_F(ConfigOptionRegistryTest, RestoreDefaultWritesEveryType)
{
    // One option for each of the five variable types. 50 lies outside the range of 2 to 12 for
    // worker threads, but a direct write to the variable isn't clamped.
    ConfigOptions::EasyMode = true;
    ConfigOptions::MaxWorkerThreads = 50;
    ConfigOptions::DeadZone = 0.9f;
    ConfigOptions::GraphicsAdapter = "Some GPU";
    ConfigOptions::DebugDisplay = DebugDisplayCategory::Audio;
    for (const char* name : {"EasyMode", "MaxWorkerThreads", "DeadZone", "GraphicsAdapter", "DebugDisplay"})
    {
        // Checked before restoring as well, so the pass afterwards can't come from a variable that
        // never changed.
        EXPECT_FALSE(ConfigOptions::IsDefaultValue(*ConfigOptions::FindOption(name))) << name;
        ConfigOptions::RestoreDefaultByName(name);
        EXPECT_TRUE(ConfigOptions::IsDefaultValue(*ConfigOptions::FindOption(name))) << name;
    }
    EXPECT_FALSE(ConfigOptions::EasyMode);
    EXPECT_EQ(ConfigOptions::MaxWorkerThreads, 6);
    EXPECT_EQ(ConfigOptions::DeadZone, 0.27f);
    EXPECT_EQ(ConfigOptions::GraphicsAdapter, "AUTO");
    EXPECT_EQ(ConfigOptions::DebugDisplay, DebugDisplayCategory::None);
}

TEST_F(ConfigOptionRegistryTest, FloatDefaultsCompareWithARelativeTolerance)
{
    const ConfigOption& speed = *ConfigOptions::FindOption("ReticleMoveSpeed");
    // The tolerance grows with the value: at 1800 a ratio of 0.0001 allows about 0.18. The first
    // write is off by about 0.16 and counts as the default, the second by about 0.36 and doesn't.
    ConfigOptions::ReticleMoveSpeed = 1800.0f * 1.00009f;
    EXPECT_TRUE(ConfigOptions::IsDefaultValue(speed));
    ConfigOptions::ReticleMoveSpeed = 1800.0f * 1.0002f;
    EXPECT_FALSE(ConfigOptions::IsDefaultValue(speed));

    // A default of 0 matches only values within a few subnormals of it.
    const ConfigOption& angle = *ConfigOptions::FindOption("EditorAngleSnapping");
    // About eight steps of the smallest float subnormal, 1.4e-45. A relative tolerance shrinks to
    // almost nothing around 0, so even 1.0e-30 counts as changed.
    ConfigOptions::EditorAngleSnapping = 1.1e-44f;
    EXPECT_TRUE(ConfigOptions::IsDefaultValue(angle));
    ConfigOptions::EditorAngleSnapping = 1.0e-30f;
    EXPECT_FALSE(ConfigOptions::IsDefaultValue(angle));

    // For 100 the tolerance is about 0.01, so a difference of 0.009 passes and 0.02 fails.
    EXPECT_TRUE(ConfigOptions::FloatsNearlyEqual(100.0f, 100.009f, 0.0001f));
    EXPECT_FALSE(ConfigOptions::FloatsNearlyEqual(100.0f, 100.02f, 0.0001f));
    // A NaN is never nearly equal to a number, so a variable holding one is not taken for its
    // default.
    EXPECT_FALSE(ConfigOptions::FloatsNearlyEqual(0.0f, std::nanf(""), 0.0001f));
}

TEST_F(ConfigOptionRegistryTest, StringDefaultsCompareByteForByte)
{
    const ConfigOption& adapter = *ConfigOptions::FindOption("GraphicsAdapter");
    // Case is ignored in option names but not in their values.
    ConfigOptions::GraphicsAdapter = "auto";
    EXPECT_FALSE(ConfigOptions::IsDefaultValue(adapter));
    ConfigOptions::GraphicsAdapter = "AUTO";
    EXPECT_TRUE(ConfigOptions::IsDefaultValue(adapter));
}

TEST_F(ConfigOptionRegistryTest, EveryRowsDefaultHasItsVariablesType)
{
    for (const auto& [name, option] : ConfigOptions::sOptions)
    {
        // The visitor receives a const reference, so the reference and const are stripped before
        // the type is mapped to its id.
        const TypeId variableType = VisitOption(option, [](const auto& variable) {
            return kConfigOptionTypeId<std::remove_cvref_t<decltype(variable)>>;
        });
        EXPECT_EQ(option.mDefault.GetType(), variableType) << name;
    }
}

// A row whose default is not of its variable's type (registration never builds one).
TEST_F(ConfigOptionRegistryTest, ARowWithADefaultOfAnotherTypeAssertsAndChangesNothing)
{
    float variable = 3.0f;
    ConfigOption row;
    row.mVariable = &variable;
    // 1.5 without a suffix is a double, while the variable is a float. Restoring must not convert
    // it: the variable keeps 3.0, and the default check answers false after its own assert.
    row.mDefault = Value(1.5);
    test::AssertRecorder recorder;
    ConfigOptions::RestoreDefault(row);
    EXPECT_FALSE(ConfigOptions::IsDefaultValue(row));
    EXPECT_EQ(variable, 3.0f);
    EXPECT_TRUE(recorder.Saw("ConfigOptions::RestoreDefault unhandled type: Double"));
    EXPECT_TRUE(recorder.Saw("ConfigOptions::IsDefaultValue unhandled type: Double"));
}

// CleanUp empties the process's registry for good, so it runs in a child process.
TEST_F(ConfigOptionRegistryTest, CleanUpEmptiesTheRegistryAndReleasesTexts)
{
    // Fills in state for CleanUp to clear, then reduces all checks to one exit code, which is how
    // the result gets from the child to the parent.
    auto cleanUp = []
    {
        ConfigOptions::Language = "de";
        ConfigOptions::sCommandLineOptions.Add("reset", "", nullptr);
        // The argument list stores the pointer, and a string literal stays valid for the life of
        // the process.
        static const char* sArgument = "-windowed";
        ConfigOptions::sCommandLineArguments.push_back(sArgument);
        // The count must agree with the array: two pointers, each to its own zeroed block of 128
        // bytes. Afterwards both the pointer and the count must be cleared.
        ConfigOptions::sGraphicsAdapterNameCount = 2;
        ConfigOptions::sGraphicsAdapterNames = static_cast<char**>(VEL_ALLOC(2 * sizeof(char*)));
        for (uint32_t i = 0; i < 2; ++i)
            ConfigOptions::sGraphicsAdapterNames[i] = static_cast<char*>(VEL_CALLOC(1, 128));

        ConfigOptions::CleanUp();

        // Created after CleanUp, so the single assert expected below is the one from asking for
        // the range of an option that no longer exists.
        test::AssertRecorder recorder;
        // The order matters: && runs GetMin first, and only then is its assert counted. The
        // cleanup isn't uniform either: some texts become empty while the preset and the adapter
        // hold their defaults, and the list keeps its 374 names although the rows are gone.
        const bool ok = ConfigOptions::GetMin("MasterVolume") == 0.0f && recorder.Count() == 1 &&
                        ConfigOptions::sOptions.empty() && ConfigOptions::FindOption("EasyMode") == nullptr &&
                        !ConfigOptions::HasFlags("EasyMode", 0) && ConfigOptions::Language.empty() &&
                        ConfigOptions::UserName.empty() && ConfigOptions::DevSavePath.empty() &&
                        ConfigOptions::GraphicsQualityPreset == "GraphicsQualityPreset_Low" &&
                        ConfigOptions::Resolution.empty() && ConfigOptions::GraphicsAdapter == "AUTO" &&
                        ConfigOptions::sCommandLineOptions.GetOptionCount() == 0 &&
                        ConfigOptions::sCommandLineArguments.empty() &&
                        ConfigOptions::sGraphicsAdapterNames == nullptr &&
                        ConfigOptions::sGraphicsAdapterNameCount == 0 &&
                        ConfigOptions::sOptionNames.size() == 374 &&
                        ConfigOptions::GetNamesWithFlags(0).empty();
        // Exiting here ends the child without the fixture's TearDown, which would otherwise run on
        // the emptied registry.
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(cleanUp(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vel
