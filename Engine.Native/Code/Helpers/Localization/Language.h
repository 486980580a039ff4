#pragma once
// Languages: which languages the game ships in, which one is current, and what each needs besides
// its texts: a process locale, line-breaking rules for text layout, date formats and a GUI text
// scale. A language is identified by the HashGuid of its code text ("en", "pt-BR", "zh-CN", ...).
//
// The tables are built by static initialisation and never read from a file. The current language
// changes only on the main thread (start-up, applying options, the language screen); readers on
// other threads must not run meanwhile. The process locale is shared by every thread: number
// conversions never rely on it (Helpers/NumberText.h); SetCLocale and RestoreLocale remain for
// the date texts, which are formatted with the language's locale.
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

struct HashGuidHasher
{
    size_t operator()(HashGuid id) const { return id.GetId(); }
};

// The per-language text scales a GUI text box's data carries, under these field names. A
// per-language field of exactly 1.0 means "not set": NonEnglishScaleModifier applies instead.
struct LanguageScaleModifiers
{
    float LangCnScaleModifier = 1.0f;
    float LangKoScaleModifier = 1.0f;
    float LangJaScaleModifier = 1.0f;
    float LangFrScaleModifier = 1.0f;
    float LangItScaleModifier = 1.0f;
    float LangDeScaleModifier = 1.0f;
    float LangEsScaleModifier = 1.0f;
    float LangPlScaleModifier = 1.0f;
    float LangPtBrScaleModifier = 1.0f;
    float LangRuScaleModifier = 1.0f;
    float NonEnglishScaleModifier = 1.0f;
};

class Language
{
public:
    using CodePointSet = std::unordered_set<uint32_t>;

    static const HashGuid kEnglish;
    static const HashGuid kGreek;
    static const HashGuid kFrench;
    static const HashGuid kItalian;
    static const HashGuid kGerman;
    static const HashGuid kSpanish;
    static const HashGuid kRussian;
    static const HashGuid kPolish;
    static const HashGuid kBrazilianPortuguese;
    static const HashGuid kSimplifiedChinese;
    static const HashGuid kTraditionalChinese;
    static const HashGuid kJapanese;
    static const HashGuid kKorean;
    static const HashGuid kTurkish;
    static const HashGuid kUkrainian;

    // The 15 shipped languages in the order that decides prefix matches and the settings list.
    static const std::vector<HashGuid> sSupportedLanguages;
    static constexpr uint32_t kDefaultLanguageIndex = 0;
    // A store's language name ("english", "schinese", ...) to a code text; exact, case-sensitive.
    static std::unordered_map<std::string, std::string> sStoreLanguageCodes;
    // Wide strftime formats of each language's dates, and dates with times.
    static const std::unordered_map<HashGuid, const wchar_t*, HashGuidHasher> sDateTimeFormats;
    static const std::unordered_map<HashGuid, const wchar_t*, HashGuidHasher> sDateFormats;
    // The current language. Its address is stable for the whole run.
    static Language sCurrent;
    static const HashGuid sDefaultLanguage;
    // The language of text files that belong to no single language.
    static const std::string sAnyLanguage;

    // English with no line-break rules.
    Language();
    // The language of `code` with a copy of its pair of line-break sets (zh-CN, zh-TW, ja and ko
    // have their own; every other code has the default pair).
    explicit Language(HashGuid code);
    Language(const Language&) = delete;
    Language& operator=(const Language&) = delete;
    // Copies the code and exchanges the sets' contents; the source is left with empty sets.
    Language& operator=(Language&& other) noexcept;

    bool IsCJK() const;

    // Makes the supported language matching `code` current and sets the process locale to `code`
    // as given (a name the system does not know leaves the locale unchanged). Fonts and texts
    // are reloaded by the callers.
    static void SetLanguage(const std::string& code);
    // What SetLanguage runs before its change: the one-time start of the language unit
    // (Localization::Init), which reads the Language option and the system's language and so
    // belongs to the engine. Localization.cpp installs it during static initialisation, so a
    // program that can start the unit also starts it on its first change; null in a program
    // without it, where a change only changes.
    static void (*sStartHook)();
    // The first entry of `supported` whose text, cut to the request's length, equals the request;
    // the default entry for an empty or unmatched request.
    static HashGuid FindSupportedLanguage(const std::string& code, const std::vector<HashGuid>& supported);
    // The pair brackets work that must run in the "C" locale; it does not nest: RestoreLocale
    // always sets the current language's code.
    static void SetCLocale();
    static void RestoreLocale();
    // The text scale of `language`: its own field when set, else NonEnglishScaleModifier; 1.0 for
    // languages without a field (en, el, tr, uk, zh-TW).
    static float GetScaleModifier(HashGuid language, const LanguageScaleModifiers& modifiers);
    // Releases the line-break sets (the current ones included) and the store-language table;
    // the codes, the supported list and the format tables stay usable.
    static void Shutdown();

    HashGuid mCode;
    CodePointSet mNoLineStartChars;
    CodePointSet mNoLineEndChars;
};

}  // namespace vel
