// The markup-aware casing of StringExtensions (Helpers/StringExtensions.h), which follows the
// current language.
#include "Code/Helpers/StringExtensions.h"

#include "Code/Helpers/Localization/Language.h"
#include "Platform/Os/Log.h"

#include <clocale>
#include <cwctype>

namespace vel
{
namespace
{
// Case mapping beyond ASCII needs a UTF-8 character type. It comes from a locale object of its
// own, never from the process locale, which the language unit changes and every thread shares.
// The object lives for the whole run.
locale_t Utf8CaseLocale()
{
    static const locale_t sLocale = [] {
        const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        if (!locale)
            VEL_LOG(kLogWarning, "No C.UTF-8 locale: letters beyond ASCII keep their case");
        return locale;
    }();
    return sLocale;
}

// Converts every character outside markup: "{" opens a format name and "}" closes it; a
// backslash opens an escape word and a space ends it.
template <typename Text, typename Convert>
void ConvertOutsideMarkup(Text& text, Convert convert)
{
    bool inBraces = false;
    bool inEscape = false;
    for (auto& c : text)
    {
        if (c == '{')
            inBraces = true;
        else if (c == '}')
            inBraces = false;
        else if (c == '\\')
            inEscape = true;
        else if (c == ' ')
            inEscape = false;
        if (!inBraces && !inEscape)
            c = convert(c);
    }
}

// Cases the text by code point; code points above U+FFFF keep their case.
void ConvertCodePoints(std::string& text, wint_t (*mapping)(wint_t, locale_t))
{
    const locale_t locale = Utf8CaseLocale();
    if (!locale)
        return;
    U32String wide(text.size(), U'\0');
    wide.resize(DecodeUtf8(wide.data(), wide.size(), text.data(), text.size()));
    ConvertOutsideMarkup(wide, [locale, mapping](char32_t c) {
        return c > 0xFFFF ? c : static_cast<char32_t>(mapping(static_cast<wint_t>(c), locale));
    });
    text = StringExtensions::ToUtf8String(wide);
}

char AsciiToUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

void StringExtensions::ToUpper(std::string& text)
{
    const HashGuid language = Language::sCurrent.mCode;
    if (language == Language::kRussian || language == Language::kPolish)
    {
        ConvertCodePoints(text, &towupper_l);
        return;
    }
    // Only ASCII letters: casing the bytes of a multi-byte character one by one would corrupt it.
    ConvertOutsideMarkup(text, &AsciiToUpper);
}

void StringExtensions::ToLower(std::string& text)
{
    if (Language::sCurrent.mCode == Language::kRussian)
        ConvertCodePoints(text, &towlower_l);
}

}  // namespace vel
