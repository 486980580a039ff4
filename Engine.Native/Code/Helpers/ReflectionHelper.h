#pragma once
// Reflected properties: typed variables reached by name at run time (options, fields of data
// records and game objects). A lookup yields a PropertyInfo; ReflectionHelper reads the variable
// into a Value, writes a Value into it with the Value's lenient conversions, and applies a scripted
// change (set, multiply, add). The variable is written in place without locks, on the thread that
// owns it. Every failure reports an assertion and leaves the variable as it was.
#include "Code/DataStructures/GameDataType.h"
#include "Code/Helpers/Value.h"

#include <cstdint>

namespace vel
{

// How a scripted value is combined with a property.
enum class ValueChangeType : uint8_t
{
    Absolute = 0,
    Multiply = 1,
    Add = 2,
};

// The answer of a by-name lookup. A failed lookup keeps these defaults (type None, no address).
struct PropertyInfo
{
    TypeId mType = TypeId::None;
    void* mAddress = nullptr;
    // True when the variable's text or id names another game-data record of kind mDataType.
    bool mIsDataReference = false;
    GameDataType mDataType = GameDataType::Animation;
    // Readable by name but never written by name (SetPropertyByName refuses it).
    bool mReadOnly = false;
};

// The answer for a field of `type` at `address` that names no other record.
inline PropertyInfo PlainFieldInfo(TypeId type, void* address)
{
    return PropertyInfo{type, address, false, GameDataType::Count};
}

// A field a hash switch picked by name; the pick is confirmed against the exact name, because
// another text may share the hash of a field's name.
struct NamedField
{
    const char* mName = nullptr;
    TypeId mType = TypeId::None;
    void* mAddress = nullptr;

    bool Matches(const char* name) const;
};

class ReflectionHelper
{
public:
    // Bool, Int32, Int64, Float, String, StringId, Color, SoundCue and Vector2 read as their own
    // type; Int32, Enum32 and Enum8 (zero-extended) as Int32; a CString field (a text pointer) as a
    // String copy of its text, None when null; anything else (or no address) None.
    static Value GetValue(const PropertyInfo& info);
    // Converts with the non-asserting conversion for the property's type (a String property takes
    // any value's display text) and writes it; false after a report when it does not convert or
    // the property type has no conversion (Enum8, Enum32).
    static bool SetValue(const PropertyInfo& info, const Value& value);
    // Float and Int32 properties multiply or add; a SoundCue property takes the value as a cue
    // name ("null" or an empty id gives the empty cue) or as a cue, whatever the change; every
    // other property is set. A Multiply or Add value that does not convert is reported and
    // changes nothing (false); an unknown change type on Float or Int32 gives false silently.
    static bool ApplyValueChange(const PropertyInfo& info, const Value& value, ValueChangeType change);
    // "Absolute", "Multiply" or "Add", exactly or ignoring ASCII case; any other name reports
    // "Unknown ValueChangeType enum value: %s" and gives Absolute.
    static ValueChangeType ParseValueChangeType(const char* name, bool caseSensitive);

    // Changes the field `name` of a record (any type with GetFieldByName and an enum setter:
    // SetEnumFieldByName, SetEnumFieldFromString (map things), SetEnumProperty (things, whose
    // lookup also covers their kind's fields) or SetEnumByName): an enum field takes the value's
    // text through the record's setter, any other field the value through ApplyValueChange. A
    // read-only field is refused ("Property is read-only: %s", logged) and answers false. The
    // name is matched exactly (letter case counts). A name the record does
    // not offer answers false, after the report "Property does not exist: %s" when `useAssert` is
    // set; a None value given to an enum field answers false and changes nothing. A null record
    // is logged and answers false.
    template <typename T>
    static bool SetPropertyByName(T* record, const char* name, const Value& value, ValueChangeType change,
                                  bool useAssert);

private:
    static void ReportMissingProperty(const char* name, bool useAssert);
    static void ReportMissingRecord(const char* name);
    static void ReportReadOnlyProperty(const char* name);
};

template <typename T>
bool ReflectionHelper::SetPropertyByName(T* record, const char* name, const Value& value, ValueChangeType change,
                                         bool useAssert)
{
    if (record == nullptr)
    {
        ReportMissingRecord(name);
        return false;
    }
    PropertyInfo info = record->GetFieldByName(name);
    if (info.mType == TypeId::None)
    {
        ReportMissingProperty(name, useAssert);
        return false;
    }
    if (info.mReadOnly)
    {
        ReportReadOnlyProperty(name);
        return false;
    }
    if (info.mType != TypeId::Enum8 && info.mType != TypeId::Enum32)
    {
        const bool changed = ApplyValueChange(info, value, change);
        // A record that keeps answers derived from its fields is told they may be stale.
        if constexpr (requires { record->OnFieldWrittenByName(); })
            record->OnFieldWrittenByName();
        return changed;
    }
    const char* text = value.ToCString();
    if (text == nullptr)
        return false;
    if constexpr (requires { record->SetEnumFieldByName(name, text); })
        return record->SetEnumFieldByName(name, text);
    else if constexpr (requires { record->SetEnumFieldFromString(name, text); })
        return record->SetEnumFieldFromString(name, text);
    else if constexpr (requires { record->SetEnumProperty(name, text); })
        return record->SetEnumProperty(name, text);
    else
        return record->SetEnumByName(name, text);
}

}  // namespace vel
