#pragma once
// Field readers of the GUI records that other records use too: the 8-bit field, which the colour
// reader (FieldReaders.h) uses for each channel, and the justifications, which weapons and component
// records read.
#include "Code/Helpers/Serialization/FieldReaders.h"

#include <cstdint>

namespace vel
{

enum class Justification : uint8_t;
enum class VerticalJustification : uint8_t;

// NUMBER: truncated toward zero, low 8 bits kept; FALSE 0, TRUE 1; OBJECT: its first entry's value
// read the same way; location 0, NULL, STRING and ARRAY leave the byte.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, uint8_t& value);
// STRING: the text upper-cased, then "LEFT", "RIGHT", "CENTER" or "UNKNOWN"; any other text leaves
// the field and reports nothing. NULL and location 0 leave the field; any other value is reported
// as a type error and leaves it.
void VBF_DeserializeJustification(const VBF_ReadContext& context, int32_t location, Justification& justification);
// The same with "TOP", "BOTTOM" and "CENTER".
void VBF_DeserializeVerticalJustification(const VBF_ReadContext& context, int32_t location,
                                          VerticalJustification& justification);

}  // namespace vel
