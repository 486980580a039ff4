#pragma once
// The value texts of the option widgets (sliders and number boxes).
#include <cstdint>
#include <string>

namespace vel
{

class Language;

// "50%", or "%50" where the language writes the sign first (Turkish); a negative value keeps its
// minus in front ("-%50").
std::string PercentText(int32_t percent, const Language* language);
// Two decimals, truncated, below 10 ("0.00", "1.50", "9.99"); the whole part from 10 on ("12").
std::string DecimalText(float value);

}  // namespace vel
