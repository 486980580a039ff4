/*
 * Pins the registered option table to fixed expectations: how many options there are, their types,
 * ranges, flags and starting values, and the order in which filtered lists return them. The tests
 * go through the registered names and fetch each row by name, or read the option variables
 * directly. They write to neither, so they depend on other tests in the same process putting back
 * whatever they change. The totals are linked: adding or removing one option shifts the overall
 * count, a type count, a storage group and often several flag counts together.
 */
#include "Code/CodeVersion.h"
#include "Code/Debug/ConfigOptionLookup.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The type counts below add up to this (217 + 57 + 49 + 50 + 1), and so do the storage groups (92
// + 31 + 25 + 226). A change to one of the three needs the others changed too.
constexpr size_t kOptionCount = 374;

// An unknown name is reported as a failure, and the caller gets an empty static row, so the test
// can go on without a null dereference. EXPECT is used because the fatal ASSERT macros work only
// in functions that return void.
const ConfigOption& Row(const char* name)
{
    const ConfigOption* option = ConfigOptions::FindOption(name);
    EXPECT_NE(option, nullptr) << name;
    static const ConfigOption sMissing;
    return option ? *option : sMissing;
}

TEST(ConfigOptionDefinitionsTest, EveryOptionIsRegisteredOnceInTableOrder)
{
    const std::vector<const char*>& names = ConfigOptions::sOptionNames;
    // Fatal on a wrong size, because the checks that follow index into the list from both ends.
    ASSERT_EQ(names.size(), kOptionCount);
    EXPECT_STREQ(names.front(), "EasyMode");
    EXPECT_STREQ(names[1], "AllowAutoLock");
    EXPECT_STREQ(names[15], "MasterVolume");
    EXPECT_STREQ(names[names.size() - 2], "LastSentCrashReport");
    EXPECT_STREQ(names.back(), "UpdateWarningDate");
    EXPECT_EQ(ConfigOptions::sOptions.size(), kOptionCount);

    // Names are unique even without regard to case, and the lookup lists the same names in the
    // same order.
    std::set<std::string> folded;
    for (const char* name : names)
    {
        // Folding the names catches pairs that differ only in case, which the registry would treat
        // as one key. The cast to unsigned char is needed because std::tolower is undefined for
        // negative values other than EOF.
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // The second member of insert's result is false if the folded name was already in the set,
        // so a duplicate is reported by name.
        EXPECT_TRUE(folded.insert(lower).second) << name;
        EXPECT_NE(ConfigOptions::FindOption(name), nullptr) << name;
    }
    std::vector<const char*> lookupNames;
    // GetPropertyNames appends to the vector it is given, so the vector must start empty for the
    // indexes of the two lists to line up.
    ConfigOptions::GetPropertyNames(lookupNames);
    ASSERT_EQ(lookupNames.size(), kOptionCount);
    for (size_t i = 0; i < kOptionCount; ++i)
        EXPECT_STREQ(lookupNames[i], names[i]);
}

TEST(ConfigOptionDefinitionsTest, TypesDefaultsAndRangesHaveTheirCounts)
{
    std::map<TypeId, int> types;
    int falseBools = 0, trueBools = 0, emptyStrings = 0, rangedInts = 0, rangedFloats = 0;
    for (const char* name : ConfigOptions::sOptionNames)
    {
        const ConfigOption& option = Row(name);
        const TypeId type = option.mDefault.GetType();
        ++types[type];
        // A range of 0 to 0 stands for no range. One bound other than 0 is enough: MasterVolume,
        // with 0 to 1, counts as ranged because of its maximum alone.
        const bool ranged = option.mMin != 0.0f || option.mMax != 0.0f;
        if (type == TypeId::Bool)
            (option.mDefault.ToBool() ? trueBools : falseBools)++;
        if (type == TypeId::String && option.mDefault.ToString().empty())
            ++emptyStrings;
        if (ranged)
        {
            // Only integers and floats may have a range. The check is fatal because the code below
            // reads any type other than Int32 as a float.
            ASSERT_TRUE(type == TypeId::Int32 || type == TypeId::Float) << name << " has a range";
            (type == TypeId::Int32 ? rangedInts : rangedFloats)++;
            // Bounds are stored as floats, so an integer default is converted before it is
            // compared. MaxWorkerThreads, for example, has 6 between 2 and 12, and a default equal
            // to a bound is accepted.
            const float value = type == TypeId::Int32 ? static_cast<float>(option.mDefault.ToInt32())
                                                      : option.mDefault.ToFloat();
            EXPECT_GE(value, option.mMin) << name;
            EXPECT_LE(value, option.mMax) << name;
        }
        // Every variable starts at its default.
        EXPECT_TRUE(ConfigOptions::IsDefaultValue(option)) << name;
    }
    // The bool count splits into the 126 false and 91 true defaults checked below. The 25 integer
    // and 28 float ranges leave 321 of the 374 options without one.
    EXPECT_EQ(types[TypeId::Bool], 217);
    EXPECT_EQ(types[TypeId::Float], 57);
    EXPECT_EQ(types[TypeId::Int32], 49);
    EXPECT_EQ(types[TypeId::String], 50);
    EXPECT_EQ(types[TypeId::Enum32], 1);
    EXPECT_EQ(falseBools, 126);
    EXPECT_EQ(trueBools, 91);
    EXPECT_EQ(emptyStrings, 28);
    EXPECT_EQ(rangedInts, 25);
    EXPECT_EQ(rangedFloats, 28);
}

TEST(ConfigOptionDefinitionsTest, FlagBitsAreCarriedByTheirOptions)
{
    // The store access token is the one secret option: it carries the secret bit 0x800000 and 0x1
    // (never saved), so it reaches no settings file and no log in clear.
    const std::map<uint32_t, int> expected = {
        {0x1, 92},     {0x2, 31},      {0x4, 8},       {0x8, 48},       {0x10, 23},      {0x20, 13},
        {0x80, 18},    {0x100, 14},    {0x200, 6},     {0x400, 15},     {0x2000, 41},    {0x8000, 26},
        {0x10000, 29}, {0x20000, 10},  {0x40000, 16},  {0x80000, 34},   {0x100000, 17},  {0x200000, 8},
        {0x800000, 1},
    };
    // A bit gets an entry only once some option carries it, and map equality compares keys as well
    // as counts. A bit missing from the expected table, such as 0x40, must therefore be carried by
    // no option at all.
    std::map<uint32_t, int> counted;
    int neverSaved = 0, profile = 0, global = 0, debugFile = 0;
    for (const char* name : ConfigOptions::sOptionNames)
    {
        const uint32_t flags = Row(name).mFlags;
        // The shifted one is unsigned so that bit 31 can be tested without signed overflow.
        for (uint32_t bit = 0; bit < 32; ++bit)
        {
            if (flags & (1u << bit))
                ++counted[1u << bit];
        }
        // The order of these branches is the precedence: never saved wins over profile, and
        // profile over global. Each option lands in exactly one group, and one with none of the
        // three bits falls through to the last.
        if (flags & kConfigOptionNeverSaved)
            ++neverSaved;
        else if (flags & kConfigOptionProfile)
            ++profile;
        else if (flags & kConfigOptionGlobal)
            ++global;
        else
            ++debugFile;
    }
    EXPECT_EQ(counted, expected);
    EXPECT_EQ(neverSaved, 92);
    EXPECT_EQ(profile, 31);
    // Smaller than the 48 options that carry the global bit, because 19 of those also carry the
    // profile bit and 4 are never saved: 48 - 19 - 4 = 25.
    EXPECT_EQ(global, 25);
    EXPECT_EQ(debugFile, 226);
    // Compares the whole flag word, so an extra bit on this option fails the test as well as a
    // missing one.
    EXPECT_EQ(Row("SteamAccessToken").mFlags, kConfigOptionNeverSaved | kConfigOptionSecret);
}

TEST(ConfigOptionDefinitionsTest, VariablesHoldTheirDefaults)
{
    // These checks read the live variables, not the rows, so they hold only while each variable
    // still has its starting value. Exact float comparison works here because both sides come from
    // the same literal.
    EXPECT_EQ(ConfigOptions::MaxWorkerThreads, 6);
    EXPECT_EQ(ConfigOptions::DeadZone, 0.27f);
    // -1 has all 32 bits set, so no blend bit is masked out by default.
    EXPECT_EQ(ConfigOptions::DrawBlendEnabledMask, -1);
    // 28 * 1048576 bytes, that is 28 MiB. The log size on the next line is 4 MiB.
    EXPECT_EQ(ConfigOptions::BinkStreamCacheSize, 29360128);
    EXPECT_EQ(ConfigOptions::BasecampMaxLogSize, 4194304);
    EXPECT_EQ(ConfigOptions::GraphicsAdapter, "AUTO");
    EXPECT_EQ(ConfigOptions::ControlsStyle, "ControlsStyle_Auto");
    EXPECT_EQ(ConfigOptions::GraphicsQualityPreset, "GraphicsQualityPreset_Low");
    EXPECT_EQ(ConfigOptions::DebugDisplay, DebugDisplayCategory::None);
    // This default is computed from the code version, so it is compared with the function's result
    // and not with a fixed text that each new version would break.
    EXPECT_EQ(ConfigOptions::SaveCollectionFolder, GetCodeVersionString());
    EXPECT_EQ(ConfigOptions::Language, "");
    EXPECT_EQ(ConfigOptions::DebugLog, "DebugLog.txt");
    EXPECT_EQ(ConfigOptions::TelemetryServer, "file");
    EXPECT_EQ(ConfigOptions::DirectLoad, "F_Opening01");
    EXPECT_EQ(ConfigOptions::BasecampProject, "Calyx Bugs & Polish");
    EXPECT_EQ(ConfigOptions::LastUpdateDate, "03-12-2020");
    EXPECT_EQ(ConfigOptions::UpdateWarningDate, "09-04-2020");
    EXPECT_EQ(ConfigOptions::CurrentSettingsCategory, 1024);
    EXPECT_EQ(ConfigOptions::VfxManagerCapMultiplier, 4.0f);
    EXPECT_EQ(ConfigOptions::AudioStreamBufferSize, 65536);
    EXPECT_EQ(ConfigOptions::PatchNoteRevision, 37941);
    EXPECT_EQ(ConfigOptions::ControlsResetRevision, 89700);
    EXPECT_TRUE(ConfigOptions::FilterIncldueMapThings);
    EXPECT_EQ(ConfigOptions::FreeFormSelecSearchFromId, 0);
    // Calling rfind with position 0 can match only at the start, so a result of 0 means the text
    // begins with this prefix. With the check of the last six characters below, only the middle of
    // the name is left open.
    EXPECT_EQ(ConfigOptions::LastSentCrashReport.rfind("Calyx_2022-02-01-010101_", 0), 0u);
    EXPECT_EQ(ConfigOptions::LastSentCrashReport.substr(ConfigOptions::LastSentCrashReport.size() - 6), ".crash");
    EXPECT_EQ(ConfigOptions::AutoPlaySaveQueueFolderStr.rfind("\\\\", 0), 0u) << "a UNC path";
    EXPECT_EQ(Row("MaxWorkerThreads").mMin, 2.0f);
    EXPECT_EQ(Row("MaxWorkerThreads").mMax, 12.0f);
    // 2 to the power of 27, or 128 MiB. A power of two is exact in a float, so the stored bound
    // loses nothing.
    EXPECT_EQ(Row("BinkStreamCacheSize").mMax, 134217728.0f);
}

TEST(ConfigOptionDefinitionsTest, CategoryPagesListTheirOptionsInTableOrder)
{
    const std::vector<std::string> audio = {
        "MasterVolume",         "MusicVolume",           "AmbienceVolume",          "FxVolume",
        "DialogueVolume",       "DisableAudio",          "AllowPlaySpeech",         "AmbienceDistanceMax",
        "AudioMaxVirtualVoices", "AudioMaxAudibleVoices", "ForceVoiceBankStreaming", "AllowVoiceBankStreaming",
        "SfxFrameCap",          "LoadAllAudio",          "LoadAllVoice",
    };
    // Vector equality depends on order, so moving an option in the table changes its page and
    // fails here even if the set of names is the same.
    EXPECT_EQ(ConfigOptions::GetNamesWithFlags(kConfigCategoryAudio), audio);
    const std::vector<std::string> accessibility = {"Subtitles",  "MusicSubtitles", "AttackTurbo",
                                                    "MonoSound",  "UseAltCursor",   "CameraShake"};
    EXPECT_EQ(ConfigOptions::GetNamesWithFlags(kConfigCategoryAccessibility), accessibility);
    // No option carries these three category bits, so the result is an empty list, not an error.
    EXPECT_TRUE(ConfigOptions::GetNamesWithFlags(kConfigCategoryControls).empty());
    EXPECT_TRUE(ConfigOptions::GetNamesWithFlags(kConfigCategoryLanguage).empty());
    EXPECT_TRUE(ConfigOptions::GetNamesWithFlags(kConfigCategoryCredits).empty());
    const std::vector<std::string> keptOnReset = {"ParseTextMarkup", "ForceFlipMapThings", "EnableVfx",
                                                  "SkipCollisionCheck", "EditingMode", "DrawExtents",
                                                  "ColorGradingScreenshot", "ResetRoomData"};
    EXPECT_EQ(ConfigOptions::GetNamesWithFlags(kConfigOptionKeepOnReset), keptOnReset);
    const std::vector<std::string> marking = {"AllowStripRequirements", "AutoSafeMode", "SkipCollisionCheck",
                                              "DebugEnemyCapOverride", "DisableDamage", "DamageTakenMultiplier",
                                              "DamageMultiplier", "FastForward"};
    EXPECT_EQ(ConfigOptions::GetNamesWithFlags(kConfigOptionMarksDebugToolsUsed), marking);
    // Every option satisfies an empty mask, so 0 returns the complete list.
    EXPECT_EQ(ConfigOptions::GetNamesWithFlags(0).size(), kOptionCount);
}

TEST(ConfigOptionDefinitionsTest, StorageGroupsFollowTheFlags)
{
    for (const char* name : {"Resolution", "LastUpdateDate", "NextUpdateDate", "UpdateWarningDate"})
    {
        // HasFlags wants all the given bits, not just one of them. These four options carry both,
        // and the never-saved bit decides their storage group.
        EXPECT_TRUE(ConfigOptions::HasFlags(name, kConfigOptionNeverSaved | kConfigOptionGlobal)) << name;
    }
    // The filter also needs both bits: 31 options carry the profile bit and 48 the global one, but
    // only 19 carry the two together.
    EXPECT_EQ(ConfigOptions::GetNamesWithFlags(kConfigOptionProfile | kConfigOptionGlobal).size(), 19u);
    for (const char* name : {"EasyMode", "Subtitles", "HUDOpacity"})
        EXPECT_TRUE(ConfigOptions::HasFlags(name, kConfigOptionProfile | kConfigOptionGlobal)) << name;
    // With none of the three storage bits set, these belong to the group of 226 counted in the
    // flag test.
    for (const char* name : {"AudioStreamBufferSize", "DirectLoad", "LoadMapScreenSortType"})
        EXPECT_EQ(Row(name).mFlags & (kConfigOptionNeverSaved | kConfigOptionProfile | kConfigOptionGlobal), 0u);
}

TEST(ConfigOptionDefinitionsTest, MisspelledNamesAreKeptAsTheyAre)
{
    // Names are lookup keys, so correcting the spelling in the table would make every lookup by
    // the present name fail. Both directions are checked: the odd spelling is found and the
    // regular one is not.
    EXPECT_NE(ConfigOptions::FindOption("FilterIncldueMapThings"), nullptr);
    EXPECT_NE(ConfigOptions::FindOption("FreeFormSelecSearchFromId"), nullptr);
    EXPECT_EQ(ConfigOptions::FindOption("FilterIncludeMapThings"), nullptr);
    EXPECT_EQ(ConfigOptions::FindOption("FreeFormSelectSearchFromId"), nullptr);
    EXPECT_EQ(ConfigOptions::GetPropertyInfo("FilterIncludeMapThings").mType, TypeId::None);
}

}  // namespace
}  // namespace vel
