/*
 * Checks how command-line arguments are split, matched to registered options and turned into
 * callbacks, and how the leftovers then set configuration options by name. The fixture registers
 * three options whose callbacks append to one list of calls, and its parse helper puts a program
 * name in front of the arguments and returns what no option consumed. Tables of cases compare that
 * list and the leftovers row by row. A derived fixture adds aliases and hands leftovers to
 * ApplyToConfigOptions, which writes static options, so the defaults are restored before and after
 * each of its tests.
 */
#include "Code/Debug/OptionSet.h"

#include "Code/Debug/ConfigOptions.h"
#include "ConfigOptionTestSupport.h"
#include "Platform/Os/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{
using Calls = std::vector<std::pair<std::string, std::string>>;
using Texts = std::vector<std::string>;

// A set with the options the cases below use; every callback records (option, value).
class OptionSetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Names are separated by "|". A trailing "=" or ":" makes the option take a value; without
        // one, as in "reset", it is a plain switch.
        mSet.Add("l|lang=", "Set the game's language", Recorder("lang"));
        mSet.Add("reset", "Reset everything", Recorder("reset"));
        mSet.Add("c|content:", "Content folder", Recorder("content"));
    }

    // The option name is captured by value because the callback outlives this call. The captured
    // fixture pointer means that a copied set still records into this fixture's list.
    OptionSet::Callback Recorder(std::string option)
    {
        return [this, option](const std::string& value) { mCalls.emplace_back(option, value); };
    }

    // Parses `arguments` after a program name and returns the unconsumed ones as texts. The
    // argument texts stay alive in mArguments until the next parse.
    Texts Parse(const Texts& arguments)
    {
        // The copy comes first because both mArgv and the pointers returned by the parser point
        // into these strings.
        mArguments = arguments;
        mArgv.clear();
        // Parsing starts at index 1, so this entry is neither matched nor returned.
        mArgv.push_back("Orvane2");
        for (const std::string& argument : mArguments)
            mArgv.push_back(argument.c_str());
        std::vector<const char*> rest = mSet.Parse(static_cast<int32_t>(mArgv.size()), mArgv.data());
        return Texts(rest.begin(), rest.end());
    }

    OptionSet mSet;
    Calls mCalls;
    Texts mArguments;
    std::vector<const char*> mArgv;
};

// One row: the arguments, the calls they must cause in order, and the arguments that must come
// back.
struct ParseCase
{
    Texts mArguments;
    Calls mCalls;
    Texts mUnconsumed;
};

// For "-l", "en", "fr": "-l" names an option that needs a value and waits, "en" becomes that
// value, and "fr" finds nothing waiting and names no option, so it is returned.
TEST_F(OptionSetTest, ArgumentsBecomeCallbacksAndLeftovers)
{
    const ParseCase cases[] = {
        // Prefixes and separators.
        {{"-l", "en"}, {{"lang", "en"}}, {}},
        {{"-l=en"}, {{"lang", "en"}}, {}},
        {{"--lang:en"}, {{"lang", "en"}}, {}},
        {{"/lang=en"}, {{"lang", "en"}}, {}},
        {{"lang=en"}, {{"lang", "en"}}, {}},
        {{"--reset"}, {{"reset", ""}}, {}},
        {{"-content=Data"}, {{"content", "Data"}}, {}},
        {{"-l", "en", "fr"}, {{"lang", "en"}}, {"fr"}},
        {{"-l=x=y"}, {{"lang", "x=y"}}, {}},
        // A doubled separator carries no value, so the option waits for the next argument.
        {{"-l==en", "fr"}, {{"lang", "fr"}}, {}},
        {{"-l=", "fr"}, {{"lang", "fr"}}, {}},
        // Names are case-sensitive.
        {{"-L"}, {}, {"-L"}},
        {{"-RESET"}, {}, {"-RESET"}},
        // A value given to an option without one is ignored.
        {{"-reset=1"}, {{"reset", ""}}, {}},
        // Boolean suffixes, for any kind of option.
        {{"-reset+"}, {{"reset", "true"}}, {}},
        {{"-reset-"}, {{"reset", "false"}}, {}},
        {{"-l+"}, {{"lang", "true"}}, {}},
        {{"-x+"}, {}, {"-x+"}},
        {{"-+"}, {}, {"-+"}},
        // Repetition calls again, in order.
        {{"-reset", "-l", "de", "-reset"}, {{"reset", ""}, {"lang", "de"}, {"reset", ""}}, {}},
        // A waiting option is replaced by the next named option without a call...
        {{"-l", "-reset"}, {{"reset", ""}}, {}},
        // ...but takes any other argument whole, before the suffix rule.
        {{"-l", "-reset+"}, {{"lang", "-reset+"}}, {}},
        {{"-l", "-5"}, {{"lang", "-5"}}, {}},
        {{"-l", "/x:y"}, {{"lang", "/x:y"}}, {}},
        // A malformed argument is returned and the option keeps waiting.
        {{"-l", "---", "de"}, {{"lang", "de"}}, {"---"}},
        {{"-l"}, {}, {}},
        // "--" ends option parsing and is dropped, every time.
        {{"a", "--", "-reset", "--", "b"}, {}, {"a", "-reset", "b"}},
        {{"--", "-l", "en"}, {}, {"-l", "en"}},
        // Malformed arguments.
        {{"", "-", "/", "---x", "//x", "-/x", "/-x"}, {}, {"", "-", "/", "---x", "//x", "-/x", "/-x"}},
        {{"-a=", "--a==b", "-windowed"}, {}, {"-a=", "--a==b", "-windowed"}},
        {{"-NoBorder=false", "-MasterVolume=0.5"}, {}, {"-NoBorder=false", "-MasterVolume=0.5"}},
    };
    for (const ParseCase& c : cases)
    {
        // The rows share one set and one call list, so the previous row's calls have to go.
        mCalls.clear();
        // The quotes keep an empty argument visible in a failure message.
        std::string row;
        for (const std::string& argument : c.mArguments)
            row += "'" + argument + "' ";
        // A waiting option must not survive into the next parse: the row with only "-l" leaves
        // lang waiting, and the row after it expects its "a" back as a leftover.
        const Texts unconsumed = Parse(c.mArguments);
        EXPECT_EQ(mCalls, c.mCalls) << row;
        EXPECT_EQ(unconsumed, c.mUnconsumed) << row;
    }
}

TEST_F(OptionSetTest, SplitArgumentFindsPrefixNameSeparatorAndValue)
{
    struct SplitCase
    {
        const char* mArgument;
        // False marks an argument that is no option at all; the texts of such a row are
        // placeholders and are not compared.
        bool mSplits;
        const char* mPrefix;
        const char* mName;
        const char* mSeparator;
        const char* mValue;
    };
    // The prefix is at most two dashes or one slash, and the name may not go on with another
    // prefix character. A value counts only after a single separator: "-a=x=y" yields "x=y", while
    // "-a=" and "-a:=b" still split but report neither separator nor value. An empty name, as in
    // "-=x", is accepted at this level.
    const SplitCase cases[] = {
        {"reset", true, "", "reset", "", ""},
        {"-l=en", true, "-", "l", "=", "en"},
        {"/lang:en", true, "/", "lang", ":", "en"},
        {"--lang=en", true, "--", "lang", "=", "en"},
        {"-a=", true, "-", "a", "", ""},
        {"--a==b", true, "--", "a", "", ""},
        {"-a=x=y", true, "-", "a", "=", "x=y"},
        {"-a:=b", true, "-", "a", "", ""},
        {"-=x", true, "-", "", "=", "x"},
        {"", false, "", "", "", ""},
        {"--", false, "", "", "", ""},
        {"-/-", false, "", "", "", ""},
        {"---x", false, "", "", "", ""},
        {"//x", false, "", "", "", ""},
        {"-/x", false, "", "", "", ""},
    };
    for (const SplitCase& c : cases)
    {
        std::string prefix, name, separator, value;
        // A wrong result ends the test here, since the texts would mean nothing.
        ASSERT_EQ(OptionSet::SplitArgument(c.mArgument, prefix, name, separator, value), c.mSplits) << c.mArgument;
        if (!c.mSplits)
            continue;
        EXPECT_EQ(prefix, c.mPrefix) << c.mArgument;
        EXPECT_EQ(name, c.mName) << c.mArgument;
        EXPECT_EQ(separator, c.mSeparator) << c.mArgument;
        EXPECT_EQ(value, c.mValue) << c.mArgument;
    }
}

TEST_F(OptionSetTest, WithoutArgumentsNothingIsLoggedOrReturned)
{
    LogCapture capture;
    const char* argv[] = {"Orvane2"};
    EXPECT_TRUE(mSet.Parse(1, argv).empty());
    // A count of 0 and a null table both yield an empty result, even when the count given with the
    // null table is 3.
    EXPECT_TRUE(mSet.Parse(0, argv).empty());
    EXPECT_TRUE(mSet.Parse(3, nullptr).empty());
    EXPECT_FALSE(capture.Contains("argument:"));
}

TEST_F(OptionSetTest, LoggedArgumentsNeverShowAValue)
{
    // No callback is needed, as only the log is examined.
    mSet.Add("AUTH_PASSWORD=", "", nullptr);
    LogCapture capture;
    Parse({"-AUTH_PASSWORD=s3cr3t-token", "-l", "hidden-language", "-AUTH_PASSWORD", "t0ken2", "-reset", "--",
           "-x=after"});
    // Eight arguments give seven lines, because "--" is not logged.
    EXPECT_EQ(capture.Count("argument: "), 7u);
    EXPECT_TRUE(capture.Contains("argument: -AUTH_PASSWORD=***"));
    EXPECT_TRUE(capture.Contains("argument: -l\n"));
    EXPECT_TRUE(capture.Contains("argument: -AUTH_PASSWORD\n"));
    EXPECT_TRUE(capture.Contains("argument: -reset\n"));
    // This argument follows "--" and is never matched to an option, yet its value is masked too.
    EXPECT_TRUE(capture.Contains("argument: -x=***"));
    // The two values given as arguments of their own are masked whole; values after a separator
    // keep their option name in the line.
    EXPECT_EQ(capture.Count("argument: ***"), 2u);
    EXPECT_FALSE(capture.Contains("s3cr3t"));
    EXPECT_FALSE(capture.Contains("t0ken2"));
    EXPECT_FALSE(capture.Contains("hidden-language"));
    EXPECT_FALSE(capture.Contains("after"));
    EXPECT_FALSE(capture.Contains("argument: --\n"));
}

TEST_F(OptionSetTest, RegistrationFilesEveryNameOnceAndFirstWins)
{
    OptionSet set;
    Calls calls;
    // Builds a callback that notes its label in the local list. The list is captured by reference
    // and so has to outlive the set's parse.
    auto record = [&calls](const char* option)
    { return [&calls, option](const std::string& value) { calls.emplace_back(option, value); }; };
    // A specification without a name registers nothing, so five calls to Add leave four options.
    set.Add("", "nothing", record("empty"));
    EXPECT_EQ(set.GetOptionCount(), 0u);
    set.Add("a||b", "", record("ab"));
    set.Add("|c=|", "", record("c"));
    set.Add("x", "", record("first"));
    // "x" already belongs to the option before, so only "y" leads here, and the ":" makes it take
    // a value.
    set.Add("x|y:", "", record("second"));
    EXPECT_EQ(set.GetOptionCount(), 4u);

    const char* argv[] = {"p", "-a", "-b", "-c", "v", "-x", "-y", "w"};
    EXPECT_TRUE(set.Parse(8, argv).empty());
    // "-a" and "-b" reach the same option, "-c" takes "v", "-x" goes to the first registration and
    // "-y" takes "w".
    const Calls expected = {{"ab", ""}, {"ab", ""}, {"c", "v"}, {"first", ""}, {"second", "w"}};
    EXPECT_EQ(calls, expected);
}

TEST_F(OptionSetTest, AnOptionWithoutCallbackStillConsumesItsValue)
{
    // Both ways of giving a value are tried, the next argument and the text after the separator;
    // neither may show up as a leftover.
    mSet.Add("quiet=", "", nullptr);
    EXPECT_EQ(Parse({"-quiet", "yes", "-quiet=no"}), Texts{});
}

TEST_F(OptionSetTest, HelpTextHasOneLinePerOption)
{
    OptionSet set;
    set.Add("reset", "Reset everything", nullptr);
    set.Add("l|lang=", "Set the game's language", nullptr);
    const std::string help = set.GetHelpText();
    // Position 0 shows that the lines follow the order of registration. The value marker is left
    // out of the names.
    EXPECT_EQ(help.find("reset - Reset everything\n"), 0u);
    // The order of the names within a line is left open, so both are accepted.
    const bool languageLine = help.find("l|lang - Set the game's language\n") != std::string::npos ||
                              help.find("lang|l - Set the game's language\n") != std::string::npos;
    EXPECT_TRUE(languageLine) << help;
}

TEST_F(OptionSetTest, ACopyKeepsTheRegistrationsButNoWaitingOption)
{
    // Ends with lang still waiting for its value, the state that the copy must not take over.
    Parse({"-l"});
    EXPECT_TRUE(mSet.HasPendingOption());
    mSet.AddAlias("windowed", "FullScreen", true);
    OptionSet copy(mSet);
    EXPECT_FALSE(copy.HasPendingOption());
    EXPECT_EQ(copy.GetOptionCount(), 3u);
    ASSERT_NE(copy.FindAlias("windowed"), nullptr);

    mCalls.clear();
    const char* argv[] = {"p", "en", "-reset"};
    const std::vector<const char*> rest = copy.Parse(3, argv);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_STREQ(rest[0], "en");
    // The copied callbacks still write to this fixture's list, and "en" was not taken as a value
    // for lang.
    EXPECT_EQ(mCalls, (Calls{{"reset", ""}}));

    // Clearing removes the aliases along with the options and their help text.
    copy.Clear();
    EXPECT_EQ(copy.GetOptionCount(), 0u);
    EXPECT_EQ(copy.FindAlias("windowed"), nullptr);
    EXPECT_EQ(copy.GetHelpText(), "");
}

// Leftover arguments set configuration options by name, directly or through an alias.
class OptionSetApplyTest : public OptionSetTest
{
protected:
    void SetUp() override
    {
        OptionSetTest::SetUp();
        // The last argument inverts a bare switch, so "-windowed" turns FullScreen off.
        mSet.AddAlias("windowed", "FullScreen", true);
        mSet.AddAlias("log", "DebugLog", false);
        mSet.AddAlias("x", "X", false);
        // A second alias of a name already in use, there to show that it has no effect on
        // NoBorder.
        mSet.AddAlias("windowed", "NoBorder", false);
        test::RestoreEveryOptionDefault();
    }
    void TearDown() override { test::RestoreEveryOptionDefault(); }
};

TEST_F(OptionSetApplyTest, UnconsumedArgumentsSetConfigurationOptions)
{
    // Set to true first, so that the false after "-windowed" is a visible change.
    ConfigOptions::FullScreen = true;
    mSet.ApplyToConfigOptions({"-windowed"});
    EXPECT_FALSE(ConfigOptions::FullScreen);
    EXPECT_FALSE(ConfigOptions::NoBorder) << "the first alias of a name wins";

    mSet.ApplyToConfigOptions({"-windowed=true"});
    EXPECT_TRUE(ConfigOptions::FullScreen) << "a given value passes unchanged through an inverting alias";

    // A bare switch passes the text "true", which a text option stores as it is.
    mSet.ApplyToConfigOptions({"-log"});
    EXPECT_EQ(ConfigOptions::DebugLog, "true");

    // All four prefix forms reach an option by its own name. "EasyMode+" is looked up with its
    // plus sign and matches nothing.
    mSet.ApplyToConfigOptions({"-NoBorder=false", "/MasterVolume:0.5", "--KioskMode", "EasyMode+"});
    EXPECT_FALSE(ConfigOptions::NoBorder);
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.5f);
    EXPECT_TRUE(ConfigOptions::KioskMode);
    EXPECT_FALSE(ConfigOptions::EasyMode) << "the suffix rule belongs to parsing, not to options";

    mSet.ApplyToConfigOptions({"-x=1280", "---Y=5", "-nosuchoption=1", "", "-Y"});
    EXPECT_EQ(ConfigOptions::X, 1280);
    EXPECT_EQ(ConfigOptions::Y, 0) << "'---Y=5' does not split; '-Y' sets the text \"true\", which reads as 0";
}

TEST_F(OptionSetApplyTest, ABareSwitchFollowedByANumberDoesNotSetTheNumber)
{
    // The set has "x" only as an alias, not as an option, so nothing waits for "1280" and both
    // arguments come back separately.
    const Texts rest = Parse({"-x", "1280", "-l", "en"});
    EXPECT_EQ(rest, (Texts{"-x", "1280"}));
    // Any value but 0 would do: it shows that the bare "-x" wrote the text "true", which reads as
    // 0, and that "1280" was taken as a name.
    ConfigOptions::X = 7;
    mSet.ApplyToConfigOptions({mArgv[1], mArgv[2]});
    EXPECT_EQ(ConfigOptions::X, 0);
}

}  // namespace
}  // namespace vel
