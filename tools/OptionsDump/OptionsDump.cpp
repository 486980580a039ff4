// Prints every configuration option with its type, flags, default and range, then applies the
// command line given to this tool the way the game's start-up does (its own switches first, then
// every leftover argument as an option by name or alias) and shows the result:
//
//   OptionsDump                              the table with every option at its default
//   OptionsDump -windowed -MasterVolume=0.5  the same, with the changed values marked "*"
//
// Secret values (the store access token) are masked.
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptionText.h"
#include "Code/Debug/OptionSet.h"
#include "Code/Helpers/NumberText.h"
#include "Linux/Code/StartupOptions.h"
#include "Platform/Os/Log.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
using namespace vel;

const char* TypeName(const ConfigOption& option)
{
    return GetTypeIdName(option.mDefault.GetType());
}

std::string RangeText(const ConfigOption& option)
{
    if (option.mMin == 0.0f && option.mMax == 0.0f)
        return "";
    // A range is kept in floats; integral bounds print without decimals.
    auto bound = [](float value)
    {
        const int32_t whole = static_cast<int32_t>(value);
        return static_cast<float>(whole) == value ? NumberText::FormatInt32(whole) : NumberText::FormatFixed6(value);
    };
    return bound(option.mMin) + " to " + bound(option.mMax);
}

const char* PlatformName(LaunchPlatform platform)
{
    switch (platform)
    {
    case kLaunchPlatformSteam:
        return "Steam";
    case kLaunchPlatformEpic:
        return "Epic";
    default:
        return "none";
    }
}
}  // namespace

int main(int argc, char** argv)
{
    // Parsing logs every argument (values masked); keep the console for the table.
    Log::SetConsoleLevels(kLogError);

    std::vector<std::string> defaults;
    for (const char* name : ConfigOptions::sOptionNames)
        defaults.push_back(ConfigOptions::ToDisplayString(*ConfigOptions::FindOption(name)));

    OptionSet options;
    StartupArguments startup;
    AddStartupOptions(options, startup);
    const std::vector<const char*> unconsumed = options.Parse(argc, argv);
    options.ApplyToConfigOptions(unconsumed);

    std::printf("%-4s %-44s %-7s %-10s %-30s %-24s %s\n", "#", "Option", "Type", "Flags", "Default", "Range", "Value");
    size_t changed = 0;
    for (size_t i = 0; i < ConfigOptions::sOptionNames.size(); ++i)
    {
        const char* name = ConfigOptions::sOptionNames[i];
        const ConfigOption& option = *ConfigOptions::FindOption(name);
        const std::string value = ConfigOptions::ToDisplayString(option);
        const bool isDefault = ConfigOptions::IsDefaultValue(option);
        changed += isDefault ? 0 : 1;
        std::printf("%-4zu %-44s %-7s 0x%08X %-30s %-24s %s%s\n", i + 1, name, TypeName(option), option.mFlags,
                    defaults[i].c_str(), RangeText(option).c_str(), isDefault ? "" : "* ",
                    isDefault ? "" : value.c_str());
    }

    std::printf("\n%zu options, %zu changed by the command line\n", ConfigOptions::sOptionNames.size(), changed);
    std::printf("\nStart-up switches:\n");
    std::printf("  language            %s\n", startup.mLanguageCode.c_str());
    std::printf("  content             %s\n", startup.mContentDirectory.c_str());
    std::printf("  reset               %s\n", startup.mReset ? "yes" : "no");
    std::printf("  waitfordebugger     %s\n", startup.mWaitForDebugger ? "yes" : "no");
    std::printf("  skipzpass           %s\n", startup.mSkipZPass ? "yes" : "no");
    std::printf("  alternatesavemount  %s\n", startup.mAlternateSaveMount ? "yes" : "no");
    std::printf("  launch platform     %s\n", PlatformName(startup.mLaunchPlatform));
    std::printf("  store locale        %s\n", startup.mStoreLocale.c_str());
    std::printf("  platform user id    %s\n", startup.mPlatformUserId.empty() ? "" : "***");
    std::printf("\nArguments applied as options:\n");
    for (const char* argument : unconsumed)
        std::printf("  %s\n", OptionSet::MaskArgument(argument, false).c_str());
    std::printf("\nSwitches:\n%s", options.GetHelpText().c_str());
    return 0;
}
