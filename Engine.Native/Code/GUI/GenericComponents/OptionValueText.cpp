/*
 * Turns option values into text: the percent sign is placed by language, with null taking the
 * trailing form, and decimals are cut out by truncating integer casts instead of a format call.
 */
#include "Code/GUI/GenericComponents/OptionValueText.h"

#include "Code/Helpers/Localization/Language.h"

#include <cmath>
#include <cstdlib>

namespace vel
{

std::string PercentText(int32_t percent, const Language* language)
{
    if (language != nullptr && language->mCode == Language::kTurkish)
        return (percent < 0 ? "-%" : "%") + std::to_string(std::abs(percent));
    return std::to_string(percent) + "%";
}

std::string DecimalText(float value)
{
    const bool negative = value < 0.0f;
    const float magnitude = std::fabs(value);
    const auto whole = static_cast<int32_t>(magnitude);
    std::string text = negative ? "-" : "";
    if (magnitude >= 10.0f)
        return text + std::to_string(whole);
    // For 1.25 the tenths are 12 - 10 = 2 and the hundredths 125 - 100 - 20 = 5.
    const int32_t tenths = static_cast<int32_t>(magnitude * 10.0f) - 10 * whole;
    const int32_t hundredths = static_cast<int32_t>(magnitude * 100.0f) - 100 * whole - 10 * tenths;
    return text + std::to_string(whole) + "." + std::to_string(tenths) + std::to_string(hundredths);
}

}  // namespace vel
