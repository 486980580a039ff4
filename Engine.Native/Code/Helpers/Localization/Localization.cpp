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
