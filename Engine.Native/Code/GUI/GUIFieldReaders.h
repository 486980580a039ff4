#pragma once
// Field readers of the GUI records that the shared readers use too (FieldReaders.h): the 8-bit
// field, which the colour reader uses for each channel.
#include "Code/Helpers/Serialization/FieldReaders.h"

#include <cstdint>

namespace vel
{

// NUMBER: truncated toward zero, low 8 bits kept; FALSE 0, TRUE 1; OBJECT: its first entry's value
// read the same way; location 0, NULL, STRING and ARRAY leave the byte.
void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, uint8_t& value);

}  // namespace vel
