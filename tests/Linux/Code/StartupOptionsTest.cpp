/*
 * Feeds command lines through the start-up option set and checks where each argument ends up.
 * Parse hands the arguments it recognises to handlers that fill StartupArguments, and returns the
 * rest; ApplyToConfigOptions then matches those leftovers against the configuration options,
 * directly or through aliases. The options and the asset recorder are process-wide, so the fixture
 * resets them around the tests, while the option set and the record are new for each test.
 */
#include "Linux/Code/StartupOptions.h"

#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/OptionSet.h"
#include "Platform/Os/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Texts = std::vector<std::string>;

// Parses a start-up command line the way the start-up function does, then applies what it did
// not consume to the configuration options.
class StartupOptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The configuration options are static and may hold values from an earlier test, so they
        // are reset before this one as well as after it.
        RestoreDefaults();
        // The handlers write into mArguments, so it has to live as long as mSet is used.
        AddStartupOptions(mSet, mArguments);
    }
    void TearDown() override
    {
        RestoreDefaults();
        // The -recordassets switch starts a process-wide recorder that would otherwise run on into
        // later tests.
        AssetRecorder::Stop();
    }

    static void RestoreDefaults()
    {
        for (const char* name : ConfigOptions::sOptionNames)
            ConfigOptions::RestoreDefaultByName(name);
    }

    // Returns what Parse left over, as copies, because the parsed pointers refer to the caller's
    // strings and those are often temporaries. Neither mArguments nor the options are reset here,
    // so a second Run in one test builds on the first.
    Texts Run(const Texts& arguments)
    {
        // Element 0 is the program name, as in a real argv, and does not come back among the
        // leftovers: Run({}) returns an empty list.
        mArgv = {"Orvane2"};
        for (const std::string& argument : arguments)
            mArgv.push_back(argument.c_str());
        const std::vector<const char*> rest = mSet.Parse(static_cast<int32_t>(mArgv.size()), mArgv.data());
        mSet.ApplyToConfigOptions(rest);
        return Texts(rest.begin(), rest.end());
    }

    OptionSet mSet;
    StartupArguments mArguments;
    std::vector<const char*> mArgv;
};

TEST_F(StartupOptionsTest, ElevenPrototypesAndFourteenAliases)
{
    EXPECT_EQ(mSet.GetOptionCount(), 13u);
    for (const char* alias : {"x", "y", "windowed", "noborder", "nofixedstep", "deadzone", "kiosk", "log",
                              "epicusername", "showlogfileerror", "showdocumentspatherror", "disablescreensaver",
                              "applydeadzone", "enableaudiodevicechangecallback"})
    {
        EXPECT_NE(mSet.FindAlias(alias), nullptr) << alias;
    }
    ASSERT_NE(mSet.FindAlias("windowed"), nullptr);
    // An inverted alias sets the opposite of what is given: a bare -windowed means true and turns
    // FullScreen off.
    EXPECT_TRUE(mSet.FindAlias("windowed")->mInvert);
    EXPECT_EQ(mSet.FindAlias("kiosk")->mTarget, "KioskMode");
    EXPECT_FALSE(mSet.FindAlias("kiosk")->mInvert);
    const std::string help = mSet.GetHelpText();
    EXPECT_NE(help.find("reset - Don't try to load the save game.  Reset everything clean\n"), std::string::npos);
    EXPECT_NE(help.find("recordassets - Record asset usage\n"), std::string::npos);
}

TEST_F(StartupOptionsTest, NoArgumentsChangeNothing)
{
    EXPECT_TRUE(Run({}).empty());
    EXPECT_EQ(mArguments.mLaunchPlatform, kLaunchPlatformNone);
    EXPECT_TRUE(mArguments.mLanguageCode.empty());
    EXPECT_TRUE(mArguments.mContentDirectory.empty());
    EXPECT_FALSE(mArguments.mReset);
}

TEST_F(StartupOptionsTest, SwitchesFillTheStartupRecord)
{
    // Switches may start with "-", "--" or "/" or have no prefix, and a value may follow "=" or be
    // the next argument. "/data/Content" is taken as the value of --content although it starts
    // with a slash.
    const Texts rest = Run({"-lang=de", "--content", "/data/Content", "-reset", "/waitfordebugger", "skipzpass",
                            "-alternatesavemount", "-epiclocale=fr-FR", "-recordassets"});
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(mArguments.mLanguageCode, "de");
    EXPECT_EQ(mArguments.mContentDirectory, "/data/Content");
    EXPECT_TRUE(mArguments.mReset);
    EXPECT_TRUE(mArguments.mWaitForDebugger);
    EXPECT_TRUE(mArguments.mSkipZPass);
    EXPECT_TRUE(mArguments.mAlternateSaveMount);
    EXPECT_EQ(mArguments.mStoreLocale, "fr-FR");
    EXPECT_TRUE(AssetRecorder::IsRecording());
}

TEST_F(StartupOptionsTest, HandlersRunInArgumentOrder)
{
    Run({"-steampowered", "-epicuserid=0123abcd"});
    EXPECT_EQ(mArguments.mLaunchPlatform, kLaunchPlatformEpic);
    EXPECT_EQ(mArguments.mPlatformUserId, "0123abcd");
    // The record still says Epic from the first Run, so ending with Steam shows that the later
    // switch overwrites the earlier one.
    Run({"-epicuserid=42", "-steampowered"});
    EXPECT_EQ(mArguments.mLaunchPlatform, kLaunchPlatformSteam);
}

TEST_F(StartupOptionsTest, TheLoginTokenIsNeitherKeptNorLogged)
{
    LogCapture capture;
    const Texts rest = Run({"-AUTH_PASSWORD=9f8e7d6c5b4a", "-AUTH_LOGIN=unused", "-AUTH_TYPE=exchangecode",
                            "-epicusername=Player One"});
    EXPECT_EQ(mArguments.mLaunchPlatform, kLaunchPlatformEpic);
    // Only the password is consumed. The user name is a leftover too, and reaches UserName through
    // its alias when the leftovers are applied.
    EXPECT_EQ(rest, (Texts{"-AUTH_LOGIN=unused", "-AUTH_TYPE=exchangecode", "-epicusername=Player One"}));
    EXPECT_EQ(ConfigOptions::UserName, "Player One");
    EXPECT_TRUE(capture.Contains("argument: -AUTH_PASSWORD=***"));
    EXPECT_FALSE(capture.Contains("9f8e7d6c5b4a"));
    // The masking is not limited to the password: the value of the unrecognised AUTH_TYPE must
    // stay out of the log as well.
    EXPECT_FALSE(capture.Contains("exchangecode"));

    // Given as a separate argument, the token is the waiting option's value and is masked whole.
    capture.Clear();
    Run({"-AUTH_PASSWORD", "1a2b3c4d5e"});
    EXPECT_TRUE(capture.Contains("argument: ***"));
    EXPECT_FALSE(capture.Contains("1a2b3c4d5e"));
}

TEST_F(StartupOptionsTest, LeftoversSetOptionsDirectlyOrThroughAliases)
{
    // Set to true first, so that the false expected below can only come from -windowed.
    ConfigOptions::FullScreen = true;
    // Fourteen arguments go in and thirteen come back, because Parse drops the "--" itself. A
    // value may follow "=" or ":", and a bare name counts as "true", which is why the text option
    // DebugLog ends up holding that word.
    EXPECT_EQ(Run({"-windowed", "-noborder", "-nofixedstep", "-kiosk", "-log", "-deadzone=0.4", "-x=1280",
                   "-y:720", "-showlogfileerror=false", "-enableaudiodevicechangecallback", "-MasterVolume=0.5",
                   "-VSync-", "--", "-EasyMode"}),
              (Texts{"-windowed", "-noborder", "-nofixedstep", "-kiosk", "-log", "-deadzone=0.4", "-x=1280",
                     "-y:720", "-showlogfileerror=false", "-enableaudiodevicechangecallback", "-MasterVolume=0.5",
                     "-VSync-", "-EasyMode"}));
    EXPECT_FALSE(ConfigOptions::FullScreen);
    EXPECT_TRUE(ConfigOptions::NoBorder);
    EXPECT_TRUE(ConfigOptions::NoFixedStep);
    EXPECT_TRUE(ConfigOptions::KioskMode);
    EXPECT_EQ(ConfigOptions::DebugLog, "true");
    EXPECT_EQ(ConfigOptions::DeadZone, 0.4f);
    EXPECT_EQ(ConfigOptions::X, 1280);
    EXPECT_EQ(ConfigOptions::Y, 720);
    EXPECT_FALSE(ConfigOptions::ShowLogFileError);
    EXPECT_TRUE(ConfigOptions::EnableAudioDeviceChangeCallBack);
    EXPECT_EQ(ConfigOptions::MasterVolume, 0.5f);
    EXPECT_TRUE(ConfigOptions::VSync) << "'VSync-' names no option";
    EXPECT_TRUE(ConfigOptions::EasyMode) << "arguments after \"--\" are applied as options too";

    // A bare x followed by the number: X reads the text "true" and the number names no option.
    ConfigOptions::X = 99;
    EXPECT_EQ(Run({"-x", "1920"}), (Texts{"-x", "1920"}));
    // Starting from 99 shows that X was really written: "true" is no number and reads as 0, and
    // 1920 is not picked up.
    EXPECT_EQ(ConfigOptions::X, 0);
}

}  // namespace
}  // namespace vel
