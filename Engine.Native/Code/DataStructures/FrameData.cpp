/*
 * Joins the FrameData members to one static field table built from the header's row list, which
 * serves both the lookup by name and the block reader. A row added there reaches both at once,
 * while the names listed for tools come from a separate array that has to be extended by hand.
 */
#include "Code/DataStructures/FrameData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"

namespace vel
{
namespace
{
VEL_DEFINE_FIELD_TABLE(kFrameDataTable, FrameData, VEL_FRAME_DATA_FIELDS)

// The names tools list, which follow neither the members' order nor the reader's.
constexpr const char* kFrameDataFieldNames[] = {
    "Frame",       "FrameSpeed",  "VerticalMask", "FreezeForDuration", "FootstepSound", "Sound", "SoundPlayChance",
    "FootstepFxL", "FootstepFxR", "Rumble",       "LeftRumble",        "RightRumble",
};
}  // namespace

std::string FrameData::ToString() const
{
    return std::string();
}

PropertyInfo FrameData::GetFieldByName(const char* key)
{
    return LookUpField(kFrameDataTable, key, this);
}

void FrameData::GetFieldNames(std::vector<const char*>& names)
{
    // Appends and does not assign, so names already in the vector stay in front.
    names.insert(names.end(), std::begin(kFrameDataFieldNames), std::end(kFrameDataFieldNames));
}

bool FrameData::SetEnumFieldFromString(const char*, const char*)
{
    return false;
}

const FieldTable& FrameData::GetFieldTable()
{
    return kFrameDataTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, FrameData& frame)
{
    ReadBlockFields(kFrameDataTable, KeyMatch::Text, context, location, &frame,
                    [](const char* key) { ReportUnknownParam("Framedata", key); });
}

}  // namespace vel
