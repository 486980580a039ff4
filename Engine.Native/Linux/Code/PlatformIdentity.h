#pragma once
// Who and where the player is, as far as the language unit needs it so far: the user's language.
// Store-specific answers (store language, user name and id, beta branch) come with the store
// integration.
#include <string>

namespace vel
{

// The language code of the user's system locale (the ISO 639 part of LC_ALL, LC_MESSAGES or LANG,
// "de" for "de_DE.UTF-8"), empty when none is set or the locale is "C" or "POSIX". The text is
// also kept in sUserLanguage. Main thread only.
std::string GetUserLanguage();

extern std::string sUserLanguage;

}  // namespace vel
