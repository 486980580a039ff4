#include "Code/DataStructures/MaskData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/RecordReading.h"

#include <cstring>

namespace vel
{
namespace
{
VEL_DEFINE_FIELD_TABLE(kSkeletonDataTable, SkeletonData, VEL_SKELETON_DATA_FIELDS)
VEL_DEFINE_FIELD_TABLE(kMaskDataTable, MaskData, VEL_MASK_DATA_FIELDS)
}  // namespace

std::string SkeletonData::ToString() const
{
    return std::string();
}

PropertyInfo SkeletonData::GetFieldByName(const char* key)
{
    return LookUpField(kSkeletonDataTable, key, this);
}

bool SkeletonData::SetEnumFieldFromString(const char*, const char*)
{
    return false;
}

const FieldTable& SkeletonData::GetFieldTable()
{
    return kSkeletonDataTable;
}

std::string MaskData::ToString() const
{
    return std::string();
}

PropertyInfo MaskData::GetFieldByName(const char* key)
{
    return LookUpField(kMaskDataTable, key, this);
}

bool MaskData::SetEnumFieldFromString(const char*, const char*)
{
    return false;
}

const FieldTable& MaskData::GetFieldTable()
{
    return kMaskDataTable;
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, SkeletonData& range)
{
    ReadBlockFields(kSkeletonDataTable, KeyMatch::Text, context, location, &range,
                    [](const char* key) { ReportUnknownParam("SkeletonData", key); });
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, std::vector<SkeletonData>& ranges)
{
    VBF_DeserializeAppend(context, location, ranges);
}

void VBF_Deserialize(const VBF_ReadContext& context, int32_t location, MaskData& mask)
{
    ForEachRecordEntry(context, location, [&](const char* key, int32_t value) {
        if (strcmp(key, "Skeleton") == 0)
        {
            mask.mSkeleton.clear();
            VBF_Deserialize(context, value, mask.mSkeleton);
        }
        else if (!ReadTableField(kMaskDataTable, KeyMatch::Text, context, key, value, &mask))
        {
            ReportUnknownParam("MaskData", key);
        }
    });
}

}  // namespace vel
