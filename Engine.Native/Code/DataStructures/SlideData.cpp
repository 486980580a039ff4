/*
 * Serves lookup by name, the list of names and the reading of a slide from one field table, so the
 * three agree on the keys; only FilePath needs a step of its own.
 */
#include "Code/DataStructures/SlideData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"

#include <cstring>

namespace vel
{
namespace
{
VEL_DEFINE_FIELD_TABLE(kSlideDataTable, SlideData, VEL_SLIDE_DATA_FIELDS)
}  // namespace

std::string SlideData::ToString() const
{
    std::string text = "FilePath: " + mFilePath + ", DurationFrames: " + std::to_string(mDurationFrames);
    return mComment.empty() ? text : mComment + ": " + text;
}

PropertyInfo SlideData::GetFieldByName(const char* key)
{
    return LookUpField(kSlideDataTable, key, this);
}

void SlideData::GetFieldNames(std::vector<const char*>& names)
{
    AppendFieldNames(kSlideDataTable, names);
}

bool SlideData::SetEnumFieldFromString(const char*, const char*)
{
    return false;
}

const FieldTable& SlideData::GetFieldTable()
{
    return kSlideDataTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, SlideData& slide)
{
    ForEachRecordEntry(context, location, [&](const char* key, int32_t value) {
        // FilePath is taken ahead of the table because its slashes are folded after the read:
        // "GUI\Slides//A.png" is held as "GUI/Slides/A.png".
        if (strcmp(key, "FilePath") == 0)
        {
            VBF_Deserialize(context, value, slide.mFilePath);
            slide.mFilePath = NormaliseDataPath(slide.mFilePath.c_str());
            return;
        }
        // The answer is dropped, so a key the table lacks passes without a report.
        ReadTableField(kSlideDataTable, KeyMatch::Text, context, key, value, &slide);
    });
}

}  // namespace vel
