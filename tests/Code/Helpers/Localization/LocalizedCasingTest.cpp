#include "Code/Helpers/StringExtensions.h"

#include "Code/Helpers/Localization/Language.h"

#include <clocale>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
class LocalizedCasingTest : public testing::Test
{
protected:
    void TearDown() override { Language::SetLanguage("en"); }
};

struct CaseCase
{
    const char* mLanguage;
    std::string mText;
    std::string mUpper;
    std::string mLower;
};

TEST_F(LocalizedCasingTest, CasesTextOutsideMarkupByLanguage)
{
    const std::vector<CaseCase> cases = {
        // English: ASCII letters only; format names and escape words keep their case.
        {"en", "hello {#RareFormat} \\Escape word", "HELLO {#RareFormat} \\Escape WORD",
         "hello {#RareFormat} \\Escape word"},
        {"en", "caf\xC3\xA9 \xE4\xB8\xAD", "CAF\xC3\xA9 \xE4\xB8\xAD", "caf\xC3\xA9 \xE4\xB8\xAD"},
        // Russian and Polish case every letter up to U+FFFF through the UTF-8 mapping.
        {"ru", "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 {#Name} \\\xD0\xBA\xD0\xBE\xD1\x82 mir",
         "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 {#Name} \\\xD0\xBA\xD0\xBE\xD1\x82 MIR",
         "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 {#Name} \\\xD0\xBA\xD0\xBE\xD1\x82 mir"},
        {"ru", "\xD0\x9C\xD0\x98\xD0\xA0 Hello", "\xD0\x9C\xD0\x98\xD0\xA0 HELLO", "\xD0\xBC\xD0\xB8\xD1\x80 hello"},
        {"pl", "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85",
         "ZA\xC5\xBB\xC3\x93\xC5\x81\xC4\x86 G\xC4\x98\xC5\x9AL\xC4\x84",
         "za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85"},
        // Beyond U+FFFF nothing changes (U+10428 would be U+10400).
        {"ru", "\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8", "\xF0\x90\x90\xA8"},
    };
    for (const CaseCase& c : cases)
    {
        Language::SetLanguage(c.mLanguage);
        std::string upper = c.mText;
        StringExtensions::ToUpper(upper);
        EXPECT_EQ(upper, c.mUpper) << c.mLanguage << ": " << c.mText;
        std::string lower = c.mText;
        StringExtensions::ToLower(lower);
        EXPECT_EQ(lower, c.mLower) << c.mLanguage << ": " << c.mText;
    }
}

TEST_F(LocalizedCasingTest, WideCasingDoesNotDependOnTheProcessLocale)
{
    Language::SetLanguage("ru");
    // The language unit could not set a locale named "ru", so the process runs in "C", whose
    // character type knows nothing beyond ASCII.
    setlocale(LC_ALL, "C");
    std::string text = "\xD1\x8F";  // я
    StringExtensions::ToUpper(text);
    EXPECT_EQ(text, "\xD0\xAF");  // Я
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C");
}

TEST_F(LocalizedCasingTest, InvalidBytesBecomeReplacementCharactersOnTheWidePath)
{
    Language::SetLanguage("ru");
    std::string text = "a\xC0\x80";
    StringExtensions::ToUpper(text);
    EXPECT_EQ(text, "A\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vel
