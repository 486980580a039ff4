/*
 * Keeps the table of supported languages and the one current language, and answers what depends on
 * them: line-break sets, date formats, text scale and process locale. A change of language runs
 * the start hook, matches the requested text against the supported list, builds a fresh record
 * with copies of the line-break sets and moves it into the current one. The statics depend on each
 * other, so their order of definition here is also their order of construction: codes, then the
 * list, then the maps keyed by them, then the current record. Shutdown empties the sets and the
 * store table, after which new records get no line-break rules.
 */
#include "Code/Helpers/Localization/Language.h"

#include <clocale>
#include <cstring>
#include <utility>

namespace vel
{
namespace
{
// Unicode code points that may not begin or end a line, one pair per rule family.
constexpr uint32_t kDefaultNoLineStart[] = {
    0x002E, 0x002C, 0x003F, 0x003B, 0x0021, 0x005D, 0x0020, 0x201D, 0x00BB, 0x0025, 0x0027
};
constexpr uint32_t kDefaultNoLineEnd[] = {
    0x00AB, 0x002B
};
constexpr uint32_t kJapaneseNoLineStart[] = {
    0x0029, 0x005D, 0xFF5D, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3019, 0x3017, 0x301F,
    0x2019, 0x201D, 0xFF60, 0x00BB, 0x30FD, 0x30FE, 0x30FC, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049,
    0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x3095, 0x3096, 0x31F0, 0x31F1, 0x31F2, 0x31F3, 0x31F4,
    0x31F5, 0x31F6, 0x31F7, 0x31F8, 0x31F9, 0x31FA, 0x31FB, 0x31FC, 0x31FD, 0x31FE, 0x31FF, 0x3005,
    0x303B, 0x2010, 0x30A0, 0x2013, 0x301C, 0xFF1F, 0x003F, 0x0021, 0x203C, 0x2047, 0x2048, 0x2049,
    0xFF01, 0x30FB, 0x3001, 0x003A, 0x003B, 0x002C, 0xFF1A, 0x3002, 0x002E
};
constexpr uint32_t kJapaneseNoLineEnd[] = {
    0x0028, 0x005B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3018, 0x3016, 0x301D,
    0x2018, 0x201C, 0xFF5F, 0x00AB
};
constexpr uint32_t kSimplifiedChineseNoLineStart[] = {
    0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x00A2, 0x00B0,
    0x00B7, 0x2019, 0x0022, 0x2020, 0x2021, 0x203A, 0x2103, 0x2236, 0x3001, 0x3002, 0x3003, 0x3006,
    0x3015, 0x3017, 0x301E, 0xFE5A, 0xFE5C, 0xFF01, 0xFF02, 0xFF05, 0xFF07, 0xFF09, 0xFF0C, 0xFF0E,
    0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF5E, 0x201D
};
// U+0022, U+00B7 and U+FF0E stand in the start table as well, so a line may neither begin nor end
// with them. The two tables of a family need not be disjoint.
constexpr uint32_t kSimplifiedChineseNoLineEnd[] = {
    0x0024, 0x0028, 0x00A3, 0x00A5, 0x00B7, 0x2018, 0x0022, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
    0x3014, 0x3016, 0x301D, 0xFE59, 0xFE5B, 0xFF04, 0xFF08, 0xFF0E, 0xFF3B, 0xFF5B, 0xFFE1, 0xFFE5,
    0x201C
};
constexpr uint32_t kTraditionalChineseNoLineStart[] = {
    0x0021, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x00A2, 0x00B7, 0x2013,
    0x2014, 0x0020, 0x0027, 0x0022, 0x2022, 0x3001, 0x3002, 0x3006, 0x301E, 0x3015, 0x3009, 0x300B,
    0x300D, 0xFE30, 0xFE31, 0xFE32, 0xFE33, 0xFE50, 0xFE51, 0xFE52, 0xFE53, 0xFE54, 0xFE55, 0xFE56,
    0xFE58, 0xFE5A, 0xFE5C, 0xFF01, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFE36, 0xFE38,
    0xFE3A, 0xFE3C, 0xFE3E, 0xFE40, 0xFE42, 0xFE57, 0xFF3D, 0xFF5C, 0xFF5D, 0xFF64
};
constexpr uint32_t kTraditionalChineseNoLineEnd[] = {
    0x0028, 0x005B, 0x007B, 0x00A3, 0x00A5, 0x0027, 0x0020, 0x0022, 0x2035, 0x3008, 0x300A, 0x300C,
    0x300E, 0x3014, 0x301D, 0xFE34, 0xFE59, 0xFE5B, 0xFF08, 0xFF5B, 0xFE35, 0xFE37, 0xFE39, 0xFE3B,
    0xFE3D, 0xFE3F, 0xFE41, 0xFE43, 0xFE4F
};
constexpr uint32_t kKoreanNoLineStart[] = {
    0x0021, 0x0025, 0x0029, 0x002C, 0x002E, 0x003A, 0x003B, 0x003F, 0x005D, 0x007D, 0x00A2, 0x00B0,
    0x2019, 0x0022, 0x2020, 0x2021, 0x2103, 0x3006, 0x3008, 0x300A, 0x300C, 0x300E, 0x3015, 0xFF01,
    0xFF05, 0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0x002B
};
constexpr uint32_t kKoreanNoLineEnd[] = {
    0x0024, 0x0028, 0x005B, 0x005C, 0x00A3, 0x00A5, 0x2018, 0x0022, 0x3005, 0x3007, 0x3009, 0x300B,
    0x300D, 0x3014, 0xFF04, 0xFF08, 0xFF3B, 0xFF5B, 0xFF60, 0xFFE5, 0xFFE6, 0x0020, 0x0023
};


// The array's length is deduced from the argument, so a table can grow without a count to update;
// a code point listed twice ends up in the set once.
template <size_t N>
Language::CodePointSet MakeSet(const uint32_t (&points)[N])
{
    return Language::CodePointSet(points, points + N);
}
}  // namespace

// These codes must stay above the list and the maps below, which copy them while they are
// constructed.
const HashGuid Language::kEnglish("en");
const HashGuid Language::kGreek("el");
const HashGuid Language::kFrench("fr");
const HashGuid Language::kItalian("it");
const HashGuid Language::kGerman("de");
const HashGuid Language::kSpanish("es");
const HashGuid Language::kRussian("ru");
const HashGuid Language::kPolish("pl");
const HashGuid Language::kBrazilianPortuguese("pt-BR");
const HashGuid Language::kSimplifiedChinese("zh-CN");
const HashGuid Language::kTraditionalChinese("zh-TW");
const HashGuid Language::kJapanese("ja");
const HashGuid Language::kKorean("ko");
const HashGuid Language::kTurkish("tr");
const HashGuid Language::kUkrainian("uk");

// Order matters twice: entry 0 is the default language, and the first entry that fits a partial
// request wins. "zh" gives zh-CN because it stands before zh-TW, and "p" would give pl rather than
// pt-BR.
const std::vector<HashGuid> Language::sSupportedLanguages = {
    kEnglish, kGerman,  kGreek,   kSpanish, kFrench,  kItalian,           kJapanese,          kKorean,
    kPolish,  kBrazilianPortuguese, kRussian, kTurkish, kUkrainian, kSimplifiedChinese, kTraditionalChinese,
};

// Several store names may share one code: "spanish" and "latam" both give es, "portuguese" and
// "brazilian" both give pt-BR. Not const, because Shutdown empties it.
std::unordered_map<std::string, std::string> Language::sStoreLanguageCodes = {
    {"english", "en"},     {"greek", "el"},        {"french", "fr"},     {"italian", "it"},  {"german", "de"},
    {"spanish", "es"},     {"latam", "es"},        {"russian", "ru"},    {"turkish", "tr"},  {"polish", "pl"},
    {"portuguese", "pt-BR"}, {"brazilian", "pt-BR"}, {"schinese", "zh-CN"}, {"tchinese", "zh-TW"},
    {"japanese", "ja"},    {"koreana", "ko"},      {"ukrainian", "uk"},
};

// Holds one entry per supported language, as does the date table below; a new language needs a
// line in both. English and Korean use a 12-hour clock and so carry %p: 14:05 on 5 March 2024 is
// "05 Mar 2024 02:05PM" in English, while German gives "05.03.2024 14:05". Month names and the %p
// text come from the locale in force when formatting.
const std::unordered_map<HashGuid, const wchar_t*, HashGuidHasher> Language::sDateTimeFormats = {
    {kEnglish, L"%d %b %Y %I:%M%p"},
    {kGerman, L"%d.%m.%Y %H:%M"},
    {kGreek, L"%d/%m/%Y %H:%M"},
    {kSpanish, L"%d/%m/%Y %H:%M"},
    {kFrench, L"%d/%m/%Y %H:%M"},
    {kItalian, L"%d/%m/%Y %H:%M"},
    {kJapanese, L"%Y/%m/%d %H:%M"},
    {kKorean, L"%Y/%m/%d %p %I:%M"},
    {kPolish, L"%d/%m/%Y %H:%M"},
    {kBrazilianPortuguese, L"%d/%m/%Y %H:%M"},
    {kRussian, L"%d.%m.%Y %H:%M"},
    {kTurkish, L"%d/%m/%Y %H:%M"},
    {kUkrainian, L"%d/%m/%Y %H:%M"},
    {kSimplifiedChinese, L"%Y/%m/%d %H:%M"},
    {kTraditionalChinese, L"%Y/%m/%d %H:%M"},
};

// In strftime %h is the same as %b, so English dates also show the abbreviated month name: "05 Mar
// 2024".
const std::unordered_map<HashGuid, const wchar_t*, HashGuidHasher> Language::sDateFormats = {
    {kEnglish, L"%d %h %Y"},
    {kGerman, L"%d.%m.%Y"},
    {kGreek, L"%d/%m/%Y"},
    {kSpanish, L"%d/%m/%Y"},
    {kFrench, L"%d/%m/%Y"},
    {kItalian, L"%d/%m/%Y"},
    {kJapanese, L"%Y/%m/%d"},
    {kKorean, L"%Y/%m/%d"},
    {kPolish, L"%d/%m/%Y"},
    {kBrazilianPortuguese, L"%d/%m/%Y"},
    {kRussian, L"%d.%m.%Y"},
    {kTurkish, L"%d/%m/%Y"},
    {kUkrainian, L"%d/%m/%Y"},
    {kSimplifiedChinese, L"%Y/%m/%d"},
    {kTraditionalChinese, L"%Y/%m/%d"},
};

namespace
{
// The line-break sets that Language records copy. Shutdown empties them.
struct LineBreakSets
{
    Language::CodePointSet mNoLineStart;
    Language::CodePointSet mNoLineEnd;
};

// Built from the constant tables during static initialisation and left non-const so that Shutdown
// can release them.
LineBreakSets sDefaultBreaks{MakeSet(kDefaultNoLineStart), MakeSet(kDefaultNoLineEnd)};
LineBreakSets sJapaneseBreaks{MakeSet(kJapaneseNoLineStart), MakeSet(kJapaneseNoLineEnd)};
LineBreakSets sSimplifiedChineseBreaks{MakeSet(kSimplifiedChineseNoLineStart), MakeSet(kSimplifiedChineseNoLineEnd)};
LineBreakSets sTraditionalChineseBreaks{MakeSet(kTraditionalChineseNoLineStart),
                                        MakeSet(kTraditionalChineseNoLineEnd)};
LineBreakSets sKoreanBreaks{MakeSet(kKoreanNoLineStart), MakeSet(kKoreanNoLineEnd)};

// Returns a reference to the shared sets, not a copy; a code without its own family, supported or
// not, gets the default pair.
const LineBreakSets& BreaksOf(HashGuid code)
{
    if (code == Language::kSimplifiedChinese)
        return sSimplifiedChineseBreaks;
    if (code == Language::kTraditionalChinese)
        return sTraditionalChineseBreaks;
    if (code == Language::kJapanese)
        return sJapaneseBreaks;
    if (code == Language::kKorean)
        return sKoreanBreaks;
    return sDefaultBreaks;
}
}  // namespace

// Constructed after the supported list, so the default record is already English.
Language Language::sCurrent;
// A null pointer is a constant initialiser, so it is in place before any dynamic initialisation
// runs. A hook installed by another source file's static initialiser is therefore not overwritten
// here.
void (*Language::sStartHook)() = nullptr;
const HashGuid Language::sDefaultLanguage = Language::sSupportedLanguages[Language::kDefaultLanguageIndex];
const std::string Language::sAnyLanguage = "*";

// Reads the supported list, so a static record may only be constructed after it. Both sets stay
// empty: until the first SetLanguage the current language has no line-break rules.
Language::Language() : mCode(sSupportedLanguages[kDefaultLanguageIndex]) {}

// The sets are copied, so a record keeps its rules when the shared sets are emptied later.
Language::Language(HashGuid code)
    : mCode(code), mNoLineStartChars(BreaksOf(code).mNoLineStart), mNoLineEndChars(BreaksOf(code).mNoLineEnd)
{
}

Language& Language::operator=(Language&& other) noexcept
{
    // Without this test a self-assignment would clear both sets and lose their contents.
    if (this != &other)
    {
        mCode = other.mCode;
        // Clearing first means the swaps hand the source empty sets instead of this record's old
        // rules. Swapping moves no elements and allocates nothing, which suits noexcept.
        mNoLineStartChars.clear();
        mNoLineEndChars.clear();
        mNoLineStartChars.swap(other.mNoLineStartChars);
        mNoLineEndChars.swap(other.mNoLineEndChars);
    }
    return *this;
}

bool Language::IsCJK() const
{
    return mCode == kSimplifiedChinese || mCode == kJapanese || mCode == kKorean || mCode == kTraditionalChinese;
}

HashGuid Language::FindSupportedLanguage(const std::string& code, const std::vector<HashGuid>& supported)
{
    // An empty list has no default entry to index, so English stands in.
    const HashGuid fallback = supported.size() > kDefaultLanguageIndex ? supported[kDefaultLanguageIndex] : kEnglish;
    // An empty text is a prefix of every code and would match the first entry in the loop;
    // returning here ties the result to the default index instead.
    if (code.empty())
        return fallback;
    for (HashGuid candidate : supported)
    {
        // The request must be a prefix of the code: "zh" finds zh-CN, "en-US" finds nothing.
        const char* text = candidate.c_str();
        const size_t length = std::strlen(text);
        // The length test comes first so that memcmp never reads past the end of a shorter code.
        // The comparison is by bytes and case-sensitive: "pt" finds pt-BR, "PT" falls back to the
        // default.
        if (length >= code.size() && std::memcmp(text, code.data(), code.size()) == 0)
            return candidate;
    }
    return fallback;
}

void Language::SetLanguage(const std::string& code)
{
    // The hook must run before the change. Localization::Init calls SetLanguage itself on its
    // first run, and that nested call sets the starting language; run afterwards, it would replace
    // the language requested here.
    if (sStartHook != nullptr)
        sStartHook();
    // Assigns into the existing object, so pointers to sCurrent stay valid, but iterators into its
    // old sets do not.
    sCurrent = Language(FindSupportedLanguage(code, sSupportedLanguages));
    // The locale follows the request as given, not the chosen code.
    std::setlocale(LC_ALL, code.c_str());
}

void Language::SetCLocale()
{
    std::setlocale(LC_ALL, "C");
}

void Language::RestoreLocale()
{
    // Passes the matched code, which can be longer than what SetLanguage was given: after a
    // request for "zh" this asks for "zh-CN".
    std::setlocale(LC_ALL, sCurrent.mCode.c_str());
}

float Language::GetScaleModifier(HashGuid language, const LanguageScaleModifiers& modifiers)
{
    // Left unset on purpose: every branch below either assigns it or returns.
    float field;
    if (language == kSimplifiedChinese)
        field = modifiers.LangCnScaleModifier;
    else if (language == kKorean)
        field = modifiers.LangKoScaleModifier;
    else if (language == kJapanese)
        field = modifiers.LangJaScaleModifier;
    else if (language == kRussian)
        field = modifiers.LangRuScaleModifier;
    else if (language == kFrench)
        field = modifiers.LangFrScaleModifier;
    else if (language == kItalian)
        field = modifiers.LangItScaleModifier;
    else if (language == kGerman)
        field = modifiers.LangDeScaleModifier;
    else if (language == kSpanish)
        field = modifiers.LangEsScaleModifier;
    else if (language == kPolish)
        field = modifiers.LangPlScaleModifier;
    else if (language == kBrazilianPortuguese)
        field = modifiers.LangPtBrScaleModifier;
    else
        return 1.0f;
    // Exactly 1.0 means the field was not set; a NaN field is treated the same way.
    if (field != 1.0f && field == field)
        return field;
    // With a German field of 1.0 and a NonEnglishScaleModifier of 0.8 the result is 0.8; a German
    // field of 0.9 gives 0.9. A listed language thus cannot be held at exactly 1.0 while the
    // shared modifier differs. The shared value is returned unchecked.
    return modifiers.NonEnglishScaleModifier;
}

void Language::Shutdown()
{
    for (LineBreakSets* sets :
         {&sDefaultBreaks, &sJapaneseBreaks, &sSimplifiedChineseBreaks, &sTraditionalChineseBreaks, &sKoreanBreaks})
    {
        // Swapping with an empty temporary frees the bucket array too, which clear() may keep; the
        // temporary takes the old contents and destroys them at the end of the statement.
        CodePointSet().swap(sets->mNoLineStart);
        CodePointSet().swap(sets->mNoLineEnd);
    }
    // The current record owns its own copies, so emptying the shared sets above does not release
    // them.
    CodePointSet().swap(sCurrent.mNoLineStartChars);
    CodePointSet().swap(sCurrent.mNoLineEndChars);
    std::unordered_map<std::string, std::string>().swap(sStoreLanguageCodes);
}

}  // namespace vel
