// The dates of DateTime (Helpers/DateTime.h) that follow the current language's formats.
#include "Code/Helpers/DateTime.h"

#include "Code/Helpers/Localization/Language.h"

#include <cwchar>

namespace vel
{
namespace
{
constexpr const wchar_t* kEnglishDateFormat = L"%d %h %Y";
constexpr const wchar_t* kEnglishDateTimeFormat = L"%d %b %Y %I:%M%p";

const wchar_t* CurrentLanguageFormat(const std::unordered_map<HashGuid, const wchar_t*, HashGuidHasher>& formats,
                                     const wchar_t* english)
{
    const auto found = formats.find(Language::sCurrent.mCode);
    return found != formats.end() ? found->second : english;
}
}  // namespace

void DateTime::FormatLocalizedDate(wchar_t* buffer, size_t capacity) const
{
    FormatWide(CurrentLanguageFormat(Language::sDateFormats, kEnglishDateFormat), buffer, capacity);
}

size_t DateTime::FormatLocalizedDateTime(wchar_t* buffer, size_t capacity) const
{
    FormatWide(CurrentLanguageFormat(Language::sDateTimeFormats, kEnglishDateTimeFormat), buffer, capacity);
    // FormatWide leaves an empty text when the date does not fit, so the length is wcsftime's count.
    return capacity == 0 ? 0 : wcslen(buffer);
}

}  // namespace vel
