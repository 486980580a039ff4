/*
 * Reads and writes fields through a PropertyInfo, which pairs an address with a type id, and
 * carries their contents in a Value. SetValue converts into a local first and lets Store do the
 * write, so a failed conversion leaves the field alone. ApplyValueChange adds relative changes by
 * reading the field, computing and passing the result back to SetValue, but handles sound cues
 * itself. The remaining functions turn a change name into its enum value and report properties or
 * records that cannot be used.
 */
#include "Code/Helpers/ReflectionHelper.h"

#include "Code/Audio/SoundCue.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/StringHash.h"
#include "Platform/Os/Log.h"

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

namespace vel
{
// Value keeps a cue as its bytes; reflection, which hands cues to Values, holds it to that size.
static_assert(sizeof(SoundCue) == Value::kSoundCueBytes && alignof(SoundCue) <= alignof(void*) &&
                  std::is_trivially_copyable_v<SoundCue> && std::is_trivially_destructible_v<SoundCue>,
              "SoundCue no longer fits the Value payload");

// A null on either side never matches, not even another null; the comparison is case-sensitive.
bool NamedField::Matches(const char* name) const
{
    return mName != nullptr && name != nullptr && std::strcmp(mName, name) == 0;
}

namespace
{

constexpr const char* kReflectionOwner = "ReflectionHelper";

// The hashes are spelled out to serve as case labels in ParseValueChangeType. The assertions below
// tie them to the hash functions, so changing either one alone stops the build.
constexpr uint32_t kAddHash = 0x9dc3aa14u;
constexpr uint32_t kMultiplyHash = 0xa734d965u;
constexpr uint32_t kAbsoluteHash = 0xee570bdcu;
constexpr uint32_t kAddUpperHash = 0x7d7558d4u;
constexpr uint32_t kMultiplyUpperHash = 0xac422b45u;
constexpr uint32_t kAbsoluteUpperHash = 0xf8d8037cu;
static_assert(HashStringFnv1a("Add") == kAddHash && HashStringFnv1aUpper("Add") == kAddUpperHash);
static_assert(HashStringFnv1a("Multiply") == kMultiplyHash && HashStringFnv1aUpper("Multiply") == kMultiplyUpperHash);
static_assert(HashStringFnv1a("Absolute") == kAbsoluteHash && HashStringFnv1aUpper("Absolute") == kAbsoluteUpperHash);

// An unchecked cast: the caller must have ruled out a null address and must choose T to suit
// mType, or the field's bytes are misread.
template <typename T>
T& Variable(const PropertyInfo& info)
{
    return *static_cast<T*>(info.mAddress);
}

// The callers run the conversion in the same argument list that passes its result. That works in
// any evaluation order because result is a reference, read only once the body runs. For the same
// reason it must not become a by-value parameter.
template <typename T>
bool Store(const PropertyInfo& info, bool converted, const T& result, const Value& value, const char* typeName)
{
    if (!converted)
    {
        VEL_REPORT("false", kReflectionOwner, "value type (%s) was not convertable to a %s", GetTypeIdName(value.GetType()),
                   typeName);
        return false;
    }
    Variable<T>(info) = result;
    return true;
}

// For the paths that write or modify: they report a missing address, while GetValue quietly
// returns an empty Value.
bool HasAddress(const PropertyInfo& info)
{
    if (info.mAddress != nullptr)
        return true;
    VEL_REPORT("false", kReflectionOwner, "property of type %s has no address", GetTypeIdName(info.mType));
    return false;
}

// The id of "null", which scripts pass to clear a sound cue; interned once, on first use.
HashGuid NullCueName()
{
    static const HashGuid sNullName = HashGuid::Intern("null");
    return sNullName;
}

}  // namespace

// Never fails loudly: a null address, a null C string and a type without a case all give an empty
// Value, so the caller cannot tell them apart by the result.
Value ReflectionHelper::GetValue(const PropertyInfo& info)
{
    if (info.mAddress == nullptr)
        return Value();
    switch (info.mType)
    {
        case TypeId::Bool:
            // Read as a byte so that a stray value other than 0 or 1 still reads as true.
            return Value(Variable<uint8_t>(info) != 0);
        case TypeId::Int32:
        // A 32-bit enum is handed out as its plain number, through the same read as an Int32.
        case TypeId::Enum32:
            return Value(Variable<int32_t>(info));
        case TypeId::Enum8:
            // Read as unsigned and then widened, so a stored 200 stays 200 and does not turn
            // negative.
            return Value(static_cast<int32_t>(Variable<uint8_t>(info)));
        case TypeId::Int64:
            return Value(Variable<int64_t>(info));
        case TypeId::Float:
            return Value(Variable<float>(info));
        case TypeId::String:
            return Value(Variable<std::string>(info));
        case TypeId::CString:
        {
            // The text is copied: the field may point into a buffer that is refilled later.
            const char* text = Variable<const char*>(info);
            return text != nullptr ? Value(std::string(text)) : Value();
        }
        case TypeId::StringId:
            return Value(Variable<HashGuid>(info));
        case TypeId::Color:
            return Value(Variable<Color>(info));
        case TypeId::SoundCue:
            return Value(Variable<SoundCue>(info));
        case TypeId::Vector2:
            return Value(Variable<Vector2>(info));
        default:
            return Value();
    }
}

// Accepts fewer types than GetValue: Enum8, Enum32 and CString fields can be read but end in the
// default case here, which reports them and returns false.
bool ReflectionHelper::SetValue(const PropertyInfo& info, const Value& value)
{
    if (!HasAddress(info))
        return false;
    switch (info.mType)
    {
        case TypeId::Bool:
        {
            bool result = false;
            return Store(info, value.TryGetBool(result), result, value, "bool");
        }
        case TypeId::Int32:
        {
            int32_t result = 0;
            return Store(info, value.TryGetInt32(result), result, value, "int32");
        }
        case TypeId::Int64:
        {
            int64_t result = 0;
            return Store(info, value.TryGetInt64(result), result, value, "int64");
        }
        case TypeId::Float:
        {
            float result = 0.0f;
            return Store(info, value.TryGetFloat(result), result, value, "float");
        }
        case TypeId::String:
        {
            std::string result;
            // Asks for display text, unlike the typed getters of the other cases. The type name is
            // only wording for the report; the field is written as std::string.
            return Store(info, value.TryToDisplayString(result), result, value, "eastl::string");
        }
        case TypeId::StringId:
        {
            HashGuid result;
            return Store(info, value.TryGetHashGuid(result), result, value, "HashGuid");
        }
        case TypeId::Color:
        {
            Color result;
            return Store(info, value.TryGetColor(result), result, value, "Color");
        }
        case TypeId::SoundCue:
        {
            SoundCue result;
            return Store(info, value.TryGetSoundCue(result), result, value, "SoundCue");
        }
        case TypeId::Vector2:
        {
            Vector2 result;
            return Store(info, value.TryGetVector2(result), result, value, "Vector2");
        }
        default:
            VEL_REPORT("false", kReflectionOwner, "Unhandled property type %s", GetTypeIdName(info.mType));
            return false;
    }
}

// Only Float and Int32 fields honour Multiply and Add. For the other types change is not looked
// at, so Add on an Int64 or Vector2 field stores the value itself. Returns false when nothing was
// written.
bool ReflectionHelper::ApplyValueChange(const PropertyInfo& info, const Value& value, ValueChangeType change)
{
    if (info.mType == TypeId::Float || info.mType == TypeId::Int32)
    {
        // Needs no address check here, because SetValue makes its own before it writes.
        if (change == ValueChangeType::Absolute)
            return SetValue(info, value);
        if (change != ValueChangeType::Multiply && change != ValueChangeType::Add)
            return false;
        // Must come before the current value is read below, since Variable dereferences the
        // address unchecked.
        if (!HasAddress(info))
            return false;

        // A value that does not convert is reported by the strict conversion and changes nothing.
        float factor = 0.0f;
        if (info.mType == TypeId::Float)
        {
            if (!value.TryGetFloat(factor))
            {
                value.ToFloat();
                return false;
            }
            const float current = Variable<float>(info);
            // The result takes the normal route through SetValue: 2.0 multiplied by 1.5 stores
            // 3.0, and with Add it stores 3.5.
            return SetValue(info, Value(change == ValueChangeType::Multiply ? current * factor : current + factor));
        }

        const int32_t current = Variable<int32_t>(info);
        if (change == ValueChangeType::Multiply)
        {
            if (!value.TryGetFloat(factor))
            {
                value.ToFloat();
                return false;
            }
            // An integer may be scaled by a fraction. The product is rounded to the nearest whole
            // number, halves away from zero: 5 times 1.5 is 7.5 and stores 8, -5 times 1.5 stores
            // -8. Rounding has to come first, as truncation alone would give 7 and -7.
            return SetValue(info, Value(TruncateToInt32(std::round(static_cast<float>(current) * factor))));
        }
        // Add works on whole numbers, so the value must convert to int32 here, not to float as for
        // Multiply. Adding 1 to 2147483647 stores -2147483648.
        int32_t addend = 0;
        if (!value.TryGetInt32(addend))
        {
            value.ToInt32();
            return false;
        }
        // The sum wraps like the machine's 32-bit addition instead of overflowing.
        return SetValue(info, Value(static_cast<int32_t>(int64_t{current} + addend)));
    }

    // Sound cues are more lenient here than in SetValue: a value that is neither a name nor a cue
    // clears the field and still returns true, where SetValue would report it and keep the old
    // cue.
    if (info.mType == TypeId::SoundCue)
    {
        if (!HasAddress(info))
            return false;
        SoundCue cue = SoundCue::kEmptyCue;
        HashGuid name;
        // A name is tried before a cue. An empty name or "null" leaves the empty cue in place; any
        // other name builds a cue from that name alone.
        if (value.TryGetHashGuid(name))
        {
            if (!name.empty() && name != NullCueName())
                cue = SoundCue(nullptr, name);
        }
        else if (!value.TryGetSoundCue(cue))
        {
            // Sets the empty cue again so that the outcome does not depend on what the failed
            // conversion left in it.
            cue = SoundCue::kEmptyCue;
        }
        Variable<SoundCue>(info) = cue;
        return true;
    }

    return SetValue(info, value);
}

// The hash picks one candidate and a full comparison confirms it, so a different text with the
// same hash is still refused. "add" gives Add when case is ignored; in the case-sensitive branch
// it ends at the assertion and gives Absolute.
ValueChangeType ReflectionHelper::ParseValueChangeType(const char* name, bool caseSensitive)
{
    // A null name becomes the empty text, which matches none of the three names and is reported
    // like an unknown one.
    const char* text = name ? name : "";
    if (caseSensitive)
    {
        switch (HashStringFnv1a(text))
        {
            case kAddHash:
                if (std::strcmp(text, "Add") == 0)
                    return ValueChangeType::Add;
                break;
            case kMultiplyHash:
                if (std::strcmp(text, "Multiply") == 0)
                    return ValueChangeType::Multiply;
                break;
            case kAbsoluteHash:
                if (std::strcmp(text, "Absolute") == 0)
                    return ValueChangeType::Absolute;
                break;
            default:
                break;
        }
    }
    else
    {
        // Hash and comparison must both ignore case; pairing this hash with strcmp would refuse
        // "ADD" after it had reached its label.
        switch (HashStringFnv1aUpper(text))
        {
            case kAddUpperHash:
                if (EqualsNoCaseAscii(text, "Add"))
                    return ValueChangeType::Add;
                break;
            case kMultiplyUpperHash:
                if (EqualsNoCaseAscii(text, "Multiply"))
                    return ValueChangeType::Multiply;
                break;
            case kAbsoluteUpperHash:
                if (EqualsNoCaseAscii(text, "Absolute"))
                    return ValueChangeType::Absolute;
                break;
            default:
                break;
        }
    }
    // Reached from every break above. Absolute is the fallback, so after an unknown name the
    // caller goes on with a plain assignment.
    VEL_ASSERT_FAIL_MSG("Unknown ValueChangeType enum value: %s", text);
    return ValueChangeType::Absolute;
}

void ReflectionHelper::ReportMissingProperty(const char* name, bool useAssert)
{
    // With useAssert false the condition holds and nothing is reported. The empty text replaces a
    // null name because %s needs a valid string.
    VEL_ASSERT_MSG(!useAssert, "Property does not exist: %s", name != nullptr ? name : "");
}

void ReflectionHelper::ReportReadOnlyProperty(const char* name)
{
    // Logged as an error without an assertion, unlike a missing property.
    VEL_LOG(kLogError, "Property is read-only: %s", name != nullptr ? name : "");
}

void ReflectionHelper::ReportMissingRecord(const char* name)
{
    VEL_LOG(kLogError, "SetPropertyByName %s: no record to set it on", name != nullptr ? name : "");
}

}  // namespace vel
