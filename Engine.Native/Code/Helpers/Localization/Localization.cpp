#include "Code/Helpers/Localization/Localization.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Localization/Language.h"
#include "Linux/Code/PlatformIdentity.h"

#include <string>

namespace vel
{
namespace
{
bool sInitialized = false;

// Every change of language starts the unit first; the core's Language reaches the start through
// its hook, set here so that it is set wherever Init is linked in.
[[maybe_unused]] const bool kStartHookInstalled = (Language::sStartHook = &Localization::Init, true);
}  // namespace

void Localization::Init()
{
    if (sInitialized)
        return;
    // Set first, so that the SetLanguage below does not come back here.
    sInitialized = true;

    std::string code = GetUserLanguage();
    if (!ConfigOptions::Language.empty())
        code = ConfigOptions::Language;
    Language::SetLanguage(code);
}

}  // namespace vel
