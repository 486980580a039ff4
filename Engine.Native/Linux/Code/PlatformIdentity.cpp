#include "Linux/Code/PlatformIdentity.h"

#include <cstdlib>
#include <string_view>

namespace vel
{

std::string sUserLanguage;

namespace
{
// The first of the variables that decide the messages locale, as the C library reads them.
std::string_view UserLocaleName()
{
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
    {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0')
            return value;
    }
    return {};
}
}  // namespace

std::string GetUserLanguage()
{
    std::string_view locale = UserLocaleName();
    // "ll_CC.codeset@modifier": the language is the part before the first '_', '.' or '@'.
    locale = locale.substr(0, locale.find_first_of("_.@"));
    if (locale == "C" || locale == "POSIX")
        locale = {};
    // The system's ISO 639 names have at most four characters.
    sUserLanguage.assign(locale.substr(0, 4));
    return sUserLanguage;
}

}  // namespace vel
