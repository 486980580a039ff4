/*
 * Reads single fields of GUI records: a byte from a number, a boolean or a nested object, and two
 * justifications from text. Both justification readers share one template, which differs only in
 * the enumeration's name table. A field that cannot be read keeps the value it had, so callers set
 * defaults beforehand.
 */
#include "Code/GUI/GUIFieldReaders.h"

#include "Code/DataStructures/EnumInfo.h"
#include "Code/DataStructures/RecordReading.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/Helpers/FloatToInt.h"

namespace vel
{

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, uint8_t& value)
{
    // An object stands for its first entry's value, however deeply nested.
    while (location != 0 && ConfigData::Type(context.pData, location) == ConfigDataType::Object)
    {
        // An empty object has no first entry to step into, so the byte stays as it was.
        if (ConfigData::ObjectSize(context.pData, location) == 0)
            return;
        location = ConfigData::ObjectValue(context.pData, location, 0);
    }
    if (location == 0)
        return;
    switch (ConfigData::Type(context.pData, location))
    {
    case ConfigDataType::Number:
        // Going through int32_t makes the narrowing a plain wrap: 300.7 becomes 300 and is stored
        // as 44, and -1 is stored as 255.
        value = static_cast<uint8_t>(TruncateToInt32(ConfigData::ToNumber(context.pData, location)));
        break;
    case ConfigDataType::False:
        value = 0;
        break;
    case ConfigDataType::True:
        value = 1;
        break;
    default:
        break;
    }
}

namespace
{
// A text naming one of the enumeration's values, letter case ignored; any other value leaves the
// field and reports nothing.
template <typename Enum>
void ReadEnumTextQuietly(const VBF_ReadContext& context, int32_t location, Enum& field)
{
    const char* text = TakeTextValue(context, location);
    uint32_t value = 0;
    // The field is written only after a match, so the initial 0 of value never reaches it.
    if (text != nullptr && FindEnumValue(EnumNames<Enum>::kInfo, text, value))
        field = static_cast<Enum>(value);
}
}  // namespace

void VBF_DeserializeJustification(const VBF_ReadContext& context, int32_t location, Justification& justification)
{
    ReadEnumTextQuietly(context, location, justification);
}

void VBF_DeserializeVerticalJustification(const VBF_ReadContext& context, int32_t location,
                                          VerticalJustification& justification)
{
    ReadEnumTextQuietly(context, location, justification);
}

}  // namespace vel
