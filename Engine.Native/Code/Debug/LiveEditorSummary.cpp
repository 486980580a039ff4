// The selection summary the tool windows show: the selected records by data name, the groups that
// hold them, and the selection's average colour, light and skew settings.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/ImPhysicalProperties.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Vector4.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"

#include <algorithm>

namespace vel
{
namespace LiveEditor
{
namespace
{

uint8_t AverageChannelByte(float sum, float count)
{
    // The cast drops the fraction: a sum of 1.0 over two things gives 0.5 and the byte 127. The
    // count must not be zero.
    return static_cast<uint8_t>(std::clamp(sum / count, 0.0f, 1.0f) * 255.0f);
}

}  // namespace

// Rebuilds the group editor's lists, then sends averages to the physical properties window. The
// old lists are cleared before the first return, so an empty selection empties them but leaves the
// averages last sent in place.
void SendSelectionData()
{
    ImGroupEditor& groups = ImGroupEditor::Get();
    groups.mIdsByName.clear();
    groups.mParallaxIdsByName.clear();
    ImGroupEditor::ClearSelectionMarks();
    ++sSelectionDataSent;
    if (GetSelectionCount() == 0)
        return;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
    Vector4 adjustment;
    float skewAngle = 0.0f;
    float skewScale = 0.0f;
    float intensity = 0.0f;
    float count = 0.0f;
    ForEachSelected([&](Thing& thing) {
        const MapThing* record = thing.GetMapThing();
        if (record == nullptr)
            return;
        const MapThingDef& def = record->mDef;
        // Things sharing a data name collect under one entry, in the order of the selection.
        groups.mIdsByName[def.mName].push_back(def.mId);
        // Only an amount other than exactly 1 puts the thing in the parallax list as well.
        if (def.mParallaxAmount != 1.0f)
            groups.mParallaxIdsByName[def.mName].push_back(def.mId);
        ImGroupEditor::MarkGroupsOfThing(thing);
        if (const BodyComponent* body = thing.mBody)
        {
            const Color colour = body->GetColor();
            // Channels are summed in the range 0 to 1, which is what AverageChannelByte expects.
            red += static_cast<float>(colour.Red()) / 255.0f;
            green += static_cast<float>(colour.Green()) / 255.0f;
            blue += static_cast<float>(colour.Blue()) / 255.0f;
            alpha += static_cast<float>(colour.Alpha()) / 255.0f;
            const Vector4 hsv = body->GetHsv();
            adjustment = Vector4{adjustment.x + hsv.x, adjustment.y + hsv.y, adjustment.z + hsv.z, 0.0f};
        }
        skewAngle += def.mSkewAngle;
        skewScale += def.mSkewScale;
        intensity += def.mIntensity;
        count += 1.0f;
    });
    // Selected things without records are not counted, so the count can be zero here even with a
    // selection; the divisions below need this test.
    if (count == 0.0f)
        return;
    ImPhysicalProperties::SetColor(Color(AverageChannelByte(red, count), AverageChannelByte(green, count),
                                         AverageChannelByte(blue, count), AverageChannelByte(alpha, count)));
    ImPhysicalProperties::SetIntensity(intensity / count);
    ImPhysicalProperties::SetHsvOffsets(adjustment.x / count, adjustment.y / count, adjustment.z / count);
    ImPhysicalProperties::SetSkew(skewAngle / count, skewScale / count);
}

}  // namespace LiveEditor
}  // namespace vel
