/*
 * Checks how a requested language is matched to a supported code and what comes with it: line
 * break sets, scale modifiers, store names, date formats and the process locale. SetLanguage
 * changes Language::sCurrent, which the whole process shares, so some tests set English again at
 * the end. Tests that need an untouched start, or that shut the unit down, run their steps in a
 * child process and pass the outcome back as its exit code.
 */
#include "Code/Helpers/Localization/Language.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Localization/Localization.h"
#include "Code/Helpers/NumberText.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
// Copies the code into a string, so that it is compared by content and stays as it was when the
// language changes later.
std::string CurrentCode()
{
    return Language::sCurrent.mCode.c_str();
}

TEST(LanguageTest, BeforeAnyChangeTheLanguageIsEnglishWithoutRules)
{
    // A fresh process (the threadsafe death-test style re-runs the program) has changed nothing.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto fresh = []
    {
        const Language& current = Language::sCurrent;
        const bool ok = current.mCode == Language::kEnglish && current.mNoLineStartChars.empty() &&
                        current.mNoLineEndChars.empty() && !current.IsCJK();
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(fresh(), testing::ExitedWithCode(0), "");

    Language english;
    EXPECT_EQ(english.mCode, Language::kEnglish);
    EXPECT_TRUE(english.mNoLineStartChars.empty());
    EXPECT_TRUE(english.mNoLineEndChars.empty());
    EXPECT_EQ(Language::sDefaultLanguage, Language::kEnglish);
    EXPECT_EQ(Language::sAnyLanguage, "*");
}

TEST(LanguageTest, TheSupportedListIsFixed)
{
    const char* expected[] = {"en", "de", "el", "es", "fr", "it", "ja", "ko",
                              "pl", "pt-BR", "ru", "tr", "uk", "zh-CN", "zh-TW"};
    // An ASSERT, because the loop below indexes up to 14 and must not run on a shorter list.
    ASSERT_EQ(Language::sSupportedLanguages.size(), 15u);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_STREQ(Language::sSupportedLanguages[i].c_str(), expected[i]);
    EXPECT_EQ(Language::sDateFormats.size(), 15u);
    EXPECT_EQ(Language::sDateTimeFormats.size(), 15u);
    EXPECT_STREQ(Language::sDateFormats.at(Language::kEnglish), L"%d %h %Y");
    EXPECT_STREQ(Language::sDateTimeFormats.at(Language::kKorean), L"%Y/%m/%d %p %I:%M");
    EXPECT_STREQ(Language::sDateTimeFormats.at(Language::kGerman), L"%d.%m.%Y %H:%M");
}

TEST(LanguageTest, RequestsMatchAsPrefixesOfSupportedCodes)
{
    struct Case
    {
        const char* mRequest;
        const char* mChosen;
    };
    // A request matches when a supported code begins with it, case included; anything else falls
    // back to en. So zh fits two codes and gets zh-CN, the earlier in the list, while pt-PT is no
    // prefix of pt-BR, and en-GB is longer than en and reaches it through the fallback.
    const Case cases[] = {
        {"", "en"},      {"zh", "zh-CN"}, {"zh-TW", "zh-TW"}, {"pt", "pt-BR"}, {"e", "en"},  {"en-GB", "en"},
        {"en-US", "en"}, {"pt-PT", "en"}, {"ZH-CN", "en"},    {"FR", "en"},    {"fr", "fr"}, {"uk", "uk"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(Language::FindSupportedLanguage(c.mRequest, Language::sSupportedLanguages).c_str(), c.mChosen)
            << '"' << c.mRequest << '"';
        Language::SetLanguage(c.mRequest);
        EXPECT_EQ(CurrentCode(), c.mChosen) << '"' << c.mRequest << '"';
    }
    Language::SetLanguage("en");
}

TEST(LanguageTest, EachLanguageBringsItsLineBreakRules)
{
    Language::SetLanguage("ja");
    EXPECT_TRUE(Language::sCurrent.IsCJK());
    EXPECT_EQ(Language::sCurrent.mNoLineStartChars.size(), 81u);
    EXPECT_EQ(Language::sCurrent.mNoLineEndChars.size(), 16u);
    // 0x3002 is the ideographic full stop, which may not begin a line, and 0x300C an opening
    // corner bracket, which may not end one.
    EXPECT_TRUE(Language::sCurrent.mNoLineStartChars.count(0x3002));
    EXPECT_TRUE(Language::sCurrent.mNoLineEndChars.count(0x300C));

    Language::SetLanguage("en");
    EXPECT_FALSE(Language::sCurrent.IsCJK());
    EXPECT_TRUE(Language::sCurrent.mNoLineStartChars.count(0x0021));
    EXPECT_TRUE(Language::sCurrent.mNoLineEndChars.count(0x00AB));
    // The Japanese sets must be replaced, not added to, when the language changes.
    EXPECT_FALSE(Language::sCurrent.mNoLineStartChars.count(0x3002));
    EXPECT_FALSE(Language::sCurrent.mNoLineEndChars.count(0x3002));

    struct Sizes
    {
        HashGuid mCode;
        size_t mStart;
        size_t mEnd;
        bool mCJK;
    };
    const Sizes sizes[] = {
        {Language::kSimplifiedChinese, 43, 25, true}, {Language::kTraditionalChinese, 58, 29, true},
        {Language::kKorean, 34, 23, true},            {Language::kJapanese, 81, 16, true},
        {Language::kGerman, 11, 2, false},            {Language::kUkrainian, 11, 2, false},
    };
    for (const Sizes& s : sizes)
    {
        const Language language(s.mCode);
        EXPECT_EQ(language.mNoLineStartChars.size(), s.mStart) << s.mCode.c_str();
        EXPECT_EQ(language.mNoLineEndChars.size(), s.mEnd) << s.mCode.c_str();
        EXPECT_EQ(language.IsCJK(), s.mCJK) << s.mCode.c_str();
    }
    // The Korean pair is as listed: opening brackets may not begin a line.
    const Language korean(Language::kKorean);
    EXPECT_TRUE(korean.mNoLineStartChars.count(0x3008));
    EXPECT_TRUE(korean.mNoLineEndChars.count(0x3009));
}

TEST(LanguageTest, MoveAssignmentHandsTheSetsOver)
{
    Language source(Language::kJapanese);
    Language target(Language::kGerman);
    target = std::move(source);
    EXPECT_EQ(target.mCode, Language::kJapanese);
    EXPECT_EQ(target.mNoLineStartChars.size(), 81u);
    // The standard promises little about the content of a moved-from container, so this asks for
    // more: the source must end up empty. The 81 above shows that the German set of 11 was
    // replaced rather than merged.
    EXPECT_TRUE(source.mNoLineStartChars.empty());
    EXPECT_TRUE(source.mNoLineEndChars.empty());
}

TEST(LanguageTest, ScaleModifiersFallBackToTheNonEnglishOne)
{
    LanguageScaleModifiers modifiers;
    modifiers.LangCnScaleModifier = 0.8f;
    modifiers.NonEnglishScaleModifier = 0.9f;
    // Traditional Chinese, English and Greek stay at 1.0 here even though the non-English modifier
    // is 0.9.
    EXPECT_EQ(Language::GetScaleModifier(Language::kTraditionalChinese, modifiers), 1.0f);
    EXPECT_EQ(Language::GetScaleModifier(Language::kEnglish, modifiers), 1.0f);
    EXPECT_EQ(Language::GetScaleModifier(Language::kGreek, modifiers), 1.0f);
    EXPECT_EQ(Language::GetScaleModifier(Language::kSimplifiedChinese, modifiers), 0.8f);
    // Has to be read before the Japanese modifier is set: unset, it falls back to 0.9, and
    // afterwards its own 1.2 wins.
    EXPECT_EQ(Language::GetScaleModifier(Language::kJapanese, modifiers), 0.9f);
    modifiers.LangJaScaleModifier = 1.2f;
    EXPECT_EQ(Language::GetScaleModifier(Language::kJapanese, modifiers), 1.2f);
    modifiers.LangPtBrScaleModifier = 1.1f;
    modifiers.LangRuScaleModifier = 0.7f;
    EXPECT_EQ(Language::GetScaleModifier(Language::kBrazilianPortuguese, modifiers), 1.1f);
    EXPECT_EQ(Language::GetScaleModifier(Language::kRussian, modifiers), 0.7f);
    EXPECT_EQ(Language::GetScaleModifier(Language::kGerman, modifiers), 0.9f);
}

TEST(LanguageTest, StoreNamesMapToCodesExactly)
{
    EXPECT_EQ(Language::sStoreLanguageCodes.size(), 17u);
    EXPECT_EQ(Language::sStoreLanguageCodes.at("latam"), "es");
    EXPECT_EQ(Language::sStoreLanguageCodes.at("brazilian"), "pt-BR");
    EXPECT_EQ(Language::sStoreLanguageCodes.at("koreana"), "ko");
    EXPECT_EQ(Language::sStoreLanguageCodes.count("Latam"), 0u);
}

// The process locale follows the request as given, not the chosen code; number conversions ignore
// it either way.
TEST(LanguageTest, TheLocaleFollowsTheRequestAndNumbersIgnoreIt)
{
    // Copied, because a later setlocale call may overwrite the text its result points to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    Language::SetLanguage("de_DE.UTF-8");
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    const std::string chosen = CurrentCode();
    // Taken while the German locale is in force, if installed. Its decimal comma would turn the C
    // library's output into 0,250000 and make it read 0.5 as 0.
    const std::string written = NumberText::FormatFixed6(0.25f);
    const float read = NumberText::ParseFloat("0.5");
    Language::SetCLocale();
    const std::string cLocale = std::setlocale(LC_ALL, nullptr);
    // "en" is no locale name the C library knows, so restoring leaves "C" in place.
    Language::RestoreLocale();
    const std::string restored = std::setlocale(LC_ALL, nullptr);
    // The locale is put back before the checks, so that neither a failure nor the skip leaves it
    // changed for later tests.
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_EQ(chosen, "en") << "the request is no prefix of a supported code";
    EXPECT_EQ(cLocale, "C");
    EXPECT_EQ(restored, "C");
    // The checks above don't need the German locale; the two below would prove nothing without its
    // decimal comma.
    if (locale != "de_DE.UTF-8")
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    EXPECT_EQ(written, "0.250000");
    EXPECT_EQ(read, 0.5f);
}

// The first change of a process starts the unit: the Language option's code, else the user's
// system language; later starts do nothing. Each case runs in a fresh process (the threadsafe
// death-test style re-runs the program), so that no earlier test has started the unit.
TEST(LanguageTest, LocalizationStartsOnceWithTheOptionOrTheSystemLanguage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto optionFirst = []
    {
        ConfigOptions::Language = "fr";
        Localization::Init();
        const bool started = CurrentCode() == "fr";
        Language::SetLanguage("it");
        // A second start would bring back "fr", so the "it" set in between must survive.
        Localization::Init();
        std::exit(started && CurrentCode() == "it" ? 0 : 1);
    };
    EXPECT_EXIT(optionFirst(), testing::ExitedWithCode(0), "");

    auto systemLanguage = []
    {
        // LC_ALL takes precedence over the other locale variables, so their values on the machine
        // don't matter. The underscore and the encoding have to be gone from the code: pt_BR.UTF-8
        // gives pt-BR.
        setenv("LC_ALL", "pt_BR.UTF-8", 1);
        Localization::Init();
        std::exit(CurrentCode() == "pt-BR" ? 0 : 1);
    };
    EXPECT_EXIT(systemLanguage(), testing::ExitedWithCode(0), "");

    // A first SetLanguage starts the unit before its own change, so a later start changes nothing.
    auto setFirst = []
    {
        ConfigOptions::Language = "fr";
        Language::SetLanguage("ko");
        Localization::Init();
        // Had SetLanguage not started the unit, Init would now switch to fr. The 23 is the size of
        // the Korean set of characters that may not end a line.
        std::exit(CurrentCode() == "ko" && Language::sCurrent.mNoLineEndChars.size() == 23 ? 0 : 1);
    };
    EXPECT_EXIT(setFirst(), testing::ExitedWithCode(0), "");
}

TEST(LanguageTest, ShutdownReleasesTheRulesButKeepsTheCodes)
{
    auto shutDown = []
    {
        Language::SetLanguage("ja");
        Language::Shutdown();
        // A Language built after Shutdown gets no rules either, where Korean has 23 otherwise,
        // while the code of sCurrent and the lists of languages and date formats stay filled.
        const bool ok = Language::sCurrent.mNoLineStartChars.empty() &&
                        Language::sCurrent.mCode == Language::kJapanese && Language::sStoreLanguageCodes.empty() &&
                        Language(Language::kKorean).mNoLineEndChars.empty() &&
                        Language::sSupportedLanguages.size() == 15 && Language::sDateFormats.size() == 15;
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(shutDown(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace vel
