// The property edits the tool windows make: every selected thing is visited, frozen ones too; a
// slider drag takes one undo snapshot (sPropertyEditStarted), and with ValueRelativeEditing the
// sliders move each thing's own value by their change instead of setting one value for all.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Rendering/MaterialManager.h"
#include "Code/Things/Thing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vel
{
namespace LiveEditor
{
namespace
{

constexpr float kMaxSkewAngle = 180.0f;
constexpr float kMinSkewScale = 1.0f;
constexpr float kMaxSkewScale = 3.0f;

// Keeps a drag to a single undo record: the flag is raised after the first RecordSelectionChange,
// and calls made while it is up return at once. Callers run this before ForEachSelected, so the
// selection is recorded before its records change.
void SnapshotOncePerDrag()
{
    if (sPropertyEditStarted)
        return;
    RecordSelectionChange();
    sPropertyEditStarted = true;
}

// Current + amount in relative mode, else the amount; raised to the lower bound when not above it
// (a NaN too), lowered to the upper bound when at or above it.
float ClampedTarget(float current, float amount, float lower, float upper)
{
    float value = ConfigOptions::ValueRelativeEditing ? current + amount : amount;
    // The negated test is what catches a NaN: "value > lower" is false for it, so it becomes the
    // lower bound, while "value <= lower" would let it through both tests. In relative mode with
    // bounds 0 and 1, a current 0.9 moved by 0.25 gives 1.15 and ends at 1.
    if (!(value > lower))
        value = lower;
    if (value >= upper)
        value = upper;
    return value;
}

void ReportMissingProperty(TypeId type, const char* name)
{
    // A null name is printed as empty text, because "%s" must not be given a null pointer.
    VEL_REPORT("false", nullptr, "Property of type (%d) does not exist with name %s", static_cast<int>(type),
               name != nullptr ? name : "");
}

// Both enum widths are set by enumerator name through SetEnumFieldFromString, not through
// ReflectionHelper::SetValue.
bool IsEnumType(TypeId type)
{
    return type == TypeId::Enum8 || type == TypeId::Enum32;
}

// The by-name edits of the text and value operations, with the parallax kept on screen.
template <typename SetField>
void SetSelectionProperty(const std::string& name, const Value& note, SetField setField)
{
    // There is no drag flag on this path: each call records the selection anew, even while
    // sPropertyEditStarted is up.
    RecordSelectionChange();
    const bool parallax = name == "ParallaxAmount";
    ForEachSelected([&](Thing& thing) {
        MapThing& record = *thing.GetMapThing();
        // The old amount has to be saved before setField overwrites it, since ReanchorParallax
        // needs it below.
        if (parallax)
            record.mDef.mPrevParallaxAmount = record.mDef.mParallaxAmount;
        setField(record);
        SetLastEditedProperty(thing, name.c_str(), note);
        if (parallax)
        {
            // By now the record holds the new parallax amount, and the old one is passed beside
            // it. Both steps come before ApplyMapThing, so the thing is applied with its
            // re-anchored record.
            thing.ForgetDrawGridRect();
            ReanchorParallax(record, record.mDef.mPrevParallaxAmount);
        }
        ApplyMapThing(thing);
    });
}

}  // namespace

// The numbers follow the same order as the cast to ColorChannel in SetSelectionColorChannel, which
// uses these names as the label of the last edit.
const char* GetColorChannelName(int32_t channel)
{
    switch (channel)
    {
    case 0:
        return "OPACITY";
    case 1:
        return "RED";
    case 2:
        return "GREEN";
    case 3:
        return "BLUE";
    default:
        return "UNKNOWN";
    }
}

// Sets one field by name, with the field's own type choosing the route: enums go by the value's
// text, other types straight through reflection. An unknown name is reported and gives false.
bool SetMapThingProperty(MapThing& record, const char* name, const Value& value)
{
    const PropertyInfo info = record.GetFieldByName(name);
    if (info.mType == TypeId::None)
    {
        ReportMissingProperty(TypeId::None, name);
        return false;
    }
    if (IsEnumType(info.mType))
    {
        const char* text = value.ToCString();
        // A value without text names no enumerator: nothing changes.
        if (text == nullptr || text[0] == '\0')
        {
            VEL_REPORT("false", nullptr, "Unknown MapThing enum value: %s", "");
            return false;
        }
        return record.SetEnumFieldFromString(name, text);
    }
    return ReflectionHelper::SetValue(info, value);
}

// Parses the text by the type of the field it is meant for. Bool, Int32, Float and the two enum
// types are handled; another type, or a name that is not found, is reported and gives false.
bool SetMapThingPropertyFromText(MapThing& record, const char* name, const char* text)
{
    const PropertyInfo info = record.GetFieldByName(name);
    // Null text is read as empty text, which gives false, 0 or 0.0 for the plain types.
    const char* source = text != nullptr ? text : "";
    switch (info.mType)
    {
    case TypeId::Bool:
        // The match is exact and case-sensitive: "True" sets true, while "true" and "1" set false.
        return ReflectionHelper::SetValue(info, Value(std::strcmp(source, "True") == 0));
    case TypeId::Int32:
        // atoi reads the leading number and gives 0 when there is none, so "12px" sets 12 and
        // "abc" sets 0.
        return ReflectionHelper::SetValue(info, Value(static_cast<int32_t>(std::atoi(source))));
    case TypeId::Float:
        return ReflectionHelper::SetValue(info, Value(std::atof(source)));
    case TypeId::Enum8:
    case TypeId::Enum32:
        return record.SetEnumFieldFromString(name, source);
    default:
        ReportMissingProperty(info.mType, name);
        return false;
    }
}

void SetSelectionRgb(Color color)
{
    SnapshotOncePerDrag();
    ForEachSelected([color](Thing& thing) {
        MapThingDef& def = thing.GetMapThing()->mDef;
        // The alpha byte is taken from each thing's own colour, so things of different opacity
        // keep theirs and the alpha of the passed colour is ignored.
        def.mColor = Color::WithAlphaByte(color, def.mColor.Alpha());
        ApplyMapThing(thing);
    });
}

void SetSelectionColorChannel(int32_t channel, float amount)
{
    SnapshotOncePerDrag();
    ForEachSelected([channel, amount](Thing& thing) {
        MapThingDef& def = thing.GetMapThing()->mDef;
        const bool known = channel >= 0 && channel <= 3;
        // A channel outside 0 to 3 is replaced by 0 to keep the cast in range, but "known" stops
        // it from being read or written. The colour then stays as it is, and the edit is noted as
        // "UNKNOWN".
        const ColorChannel which = static_cast<ColorChannel>(known ? channel : 0);
        const float current = known ? Color::GetChannel(def.mColor, which) : 1.0f;
        const float value = ClampedTarget(current, amount, 0.0f, 1.0f);
        if (known)
            def.mColor = Color::WithChannel(def.mColor, value, which);
        SetLastEditedProperty(thing, GetColorChannelName(channel), Value(value));
        ApplyMapThing(thing);
    });
}

void SetSelectionSkewAngle(float amount)
{
    SnapshotOncePerDrag();
    ForEachSelected([amount](Thing& thing) {
        MapThingDef& def = thing.GetMapThing()->mDef;
        // In relative mode 170 moved by 20 gives 190 and is held at 180. The note below reads the
        // field back, so it shows the clamped angle.
        def.mSkewAngle = ClampedTarget(def.mSkewAngle, amount, 0.0f, kMaxSkewAngle);
        SetLastEditedProperty(thing, "SkewAngle", Value(def.mSkewAngle));
        ApplyMapThing(thing);
    });
}

void SetSelectionSkewScale(float amount)
{
    SnapshotOncePerDrag();
    ForEachSelected([amount](Thing& thing) {
        MapThingDef& def = thing.GetMapThing()->mDef;
        // The scale cannot go below 1, so an absolute amount of 0.5 stores 1.
        def.mSkewScale = ClampedTarget(def.mSkewScale, amount, kMinSkewScale, kMaxSkewScale);
        SetLastEditedProperty(thing, "SkewScale", Value(def.mSkewScale));
        ApplyMapThing(thing);
    });
}

void SetSelectionIntensity(float amount, float minimum, float maximum)
{
    SnapshotOncePerDrag();
    ForEachSelected([=](Thing& thing) {
        MapThingDef& def = thing.GetMapThing()->mDef;
        const float target = ConfigOptions::ValueRelativeEditing ? def.mIntensity + amount : amount;
        // The order of the arguments matters: std::max returns its first one when the comparison
        // fails, so a NaN target becomes the minimum. Should the bounds cross, the maximum wins
        // because it is applied last.
        def.mIntensity = std::min(maximum, std::max(minimum, target));
        // The note shows what was asked for, before the clamp.
        SetLastEditedProperty(thing, "Intensity", Value(target));
        ApplyMapThing(thing);
    });
}

// The slider edit for a float property known only by its name; the caller supplies the bounds.
void AdjustSelectionProperty(const std::string& name, float amount, float minimum, float maximum)
{
    SnapshotOncePerDrag();
    ForEachSelected([&](Thing& thing) {
        MapThing& record = *thing.GetMapThing();
        float x = amount;
        if (ConfigOptions::ValueRelativeEditing)
            x = ReflectionHelper::GetValue(record.GetFieldByName(name.c_str())).ToFloat() + amount;
        float v = std::max(x, minimum);
        // std::max has x as its first argument here and so hands a NaN on, which is why it needs a
        // test of its own.
        if (std::isnan(v))
            v = minimum;
        v = std::min(v, maximum);
        // The change is passed as absolute because v already contains the thing's old value in
        // relative mode; a relative change would count that value twice.
        ReflectionHelper::SetPropertyByName(&record, name.c_str(), Value(v), ValueChangeType::Absolute, true);
        SetLastEditedProperty(thing, name.c_str(), Value(v));
        ApplyMapThing(thing);
    });
}

void SetSelectionPropertyText(const std::string& name, const std::string& text)
{
    // The text is parsed again for each record, while the note keeps it as it was typed.
    SetSelectionProperty(name, Value(text),
                         [&](MapThing& record) { SetMapThingPropertyFromText(record, name.c_str(), text.c_str()); });
}

void SetSelectionPropertyValue(const std::string& name, const Value& value)
{
    SetSelectionProperty(name, value, [&](MapThing& record) { SetMapThingProperty(record, name.c_str(), value); });
}

void SetSelectionMaterial(const std::string& material)
{
    RecordSelectionChange();
    // Only the material's ambient value reaches the things. It is the same for all of them, so it
    // is looked up once ahead of the loop.
    const float ambient = MaterialManager::GetAmbient(material.c_str());
    ForEachSelected([ambient](Thing& thing) {
        thing.GetMapThing()->mDef.mAmbient = ambient;
        ApplyMapThing(thing);
    });
}

}  // namespace LiveEditor
}  // namespace vel
