#include "Code/Helpers/Value.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/AsciiCase.h"
#include "Code/Helpers/FloatToInt.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace vel
{

// One tag byte and a payload the size of a string: a Value stays small enough to pass around.
static_assert(sizeof(Value) <= 8 + sizeof(std::string), "Value grew beyond a tag and a string");

namespace
{

constexpr const char* kValueOwner = "Value";

constexpr const char* kTypeIdNames[kTypeIdCount] = {
    "None",     "Bool",  "Int32",    "Int64", "Float",  "Double",  "CString",  "String",
    "StringId", "Color", "SoundCue", "Enum8", "Enum32", "Vector2", "LuaTable", "LuaFunction",
};

template <typename... Args>
std::string Format(const char* format, Args... args)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, args...);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < sizeof buffer)
        return std::string(buffer, static_cast<size_t>(length));
    std::string text(static_cast<size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// An integral value prints without a fraction; a value with a fraction, or one whose truncation
// fails (outside the integer range, NaN, infinities), prints in the shortest "%g" form.
std::string FloatText(float value)
{
    const int32_t truncated = TruncateToInt32(value);
    if (std::fabs(value - static_cast<float>(truncated)) != 0.0f)
        return Format("%g", static_cast<double>(value));
    return Format("%d", truncated);
}

std::string DoubleText(double value)
{
    const int64_t truncated = TruncateToInt64(value);
    if (std::fabs(value - static_cast<double>(truncated)) != 0.0)
        return Format("%g", value);
    return Format("%" PRId64, truncated);
}

}  // namespace

const char* GetTypeIdName(TypeId type)
{
    const auto index = static_cast<size_t>(type);
    return index < static_cast<size_t>(kTypeIdCount) ? kTypeIdNames[index] : "Unknown";
}

Value::Value(const SoundCue& cue) : mType(TypeId::SoundCue)
{
    std::memcpy(&mPayload.mSoundCue, &cue, sizeof(mPayload.mSoundCue));
}

Value::Value(std::string text) : mType(TypeId::String)
{
    new (&mPayload.mString) std::string(std::move(text));
}

Value::Value(LuaTable table) : mType(TypeId::LuaTable)
{
    new (&mPayload.mLuaTable) LuaTable(std::move(table));
}

Value::Value(LuaFunction function) : mType(TypeId::LuaFunction)
{
    new (&mPayload.mLuaFunction) LuaFunction(std::move(function));
}

Value Value::MakeEnum32(int32_t enumerator)
{
    Value value(enumerator);
    value.mType = TypeId::Enum32;
    return value;
}

Value::Value(const Value& other) : mType(other.mType)
{
    CopyPayloadFrom(other);
}

Value::Value(Value&& other) noexcept : mType(other.mType)
{
    MovePayloadFrom(other);
}

Value& Value::operator=(const Value& other)
{
    if (this != &other)
    {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept
{
    if (this != &other)
    {
        Clear();
        mType = other.mType;
        MovePayloadFrom(other);
    }
    return *this;
}

void Value::CopyPayloadFrom(const Value& other)
{
    switch (other.mType)
    {
        case TypeId::String:
            new (&mPayload.mString) std::string(other.mPayload.mString);
            break;
        case TypeId::LuaTable:
            new (&mPayload.mLuaTable) LuaTable(other.mPayload.mLuaTable);
            break;
        case TypeId::LuaFunction:
            new (&mPayload.mLuaFunction) LuaFunction(other.mPayload.mLuaFunction);
            break;
        case TypeId::SoundCue:
            std::memcpy(&mPayload.mSoundCue, &other.mPayload.mSoundCue, sizeof(mPayload.mSoundCue));
            break;
        case TypeId::None:
        case TypeId::Bool:
        case TypeId::Int32:
        case TypeId::Int64:
        case TypeId::Float:
        case TypeId::Double:
        case TypeId::CString:
        case TypeId::StringId:
        case TypeId::Color:
        case TypeId::Enum32:
        case TypeId::Vector2:
            // Plain data, copied bit for bit.
            std::memcpy(static_cast<void*>(&mPayload), &other.mPayload, sizeof(Payload));
            break;
        default:
            // No payload to copy (Enum8 or a corrupted tag): the copy is None.
            other.ReportUnhandledType();
            mType = TypeId::None;
            break;
    }
}

void Value::MovePayloadFrom(Value& other)
{
    switch (other.mType)
    {
        case TypeId::String:
            new (&mPayload.mString) std::string(std::move(other.mPayload.mString));
            other.mPayload.mString.clear();
            break;
        case TypeId::LuaTable:
            new (&mPayload.mLuaTable) LuaTable(std::move(other.mPayload.mLuaTable));
            break;
        case TypeId::LuaFunction:
            new (&mPayload.mLuaFunction) LuaFunction(std::move(other.mPayload.mLuaFunction));
            break;
        default:
            CopyPayloadFrom(other);
            break;
    }
}

void Value::Clear()
{
    switch (mType)
    {
        case TypeId::String:
            mPayload.mString.~basic_string();
            break;
        case TypeId::LuaTable:
            mPayload.mLuaTable.~LuaTable();
            break;
        case TypeId::LuaFunction:
            mPayload.mLuaFunction.~LuaFunction();
            break;
        default:
            break;
    }
    mType = TypeId::None;
}

void Value::ReportUnhandledType() const
{
    VEL_REPORT("false", kValueOwner, "unhandled TypeId: %s", GetTypeIdName(mType));
}

bool Value::IsText() const
{
    return mType == TypeId::CString || mType == TypeId::String || mType == TypeId::StringId;
}

const char* Value::Text() const
{
    switch (mType)
    {
        case TypeId::CString:
            return mPayload.mCString ? mPayload.mCString : "";
        case TypeId::String:
            return mPayload.mString.c_str();
        case TypeId::StringId:
            return mPayload.mStringId.c_str();
        default:
            return "";
    }
}

bool Value::operator==(const Value& other) const
{
    if (mType != other.mType)
        return false;
    switch (mType)
    {
        case TypeId::None:
            return true;
        case TypeId::Bool:
            return mPayload.mBool == other.mPayload.mBool;
        case TypeId::Int32:
        case TypeId::Enum32:
            return mPayload.mInt32 == other.mPayload.mInt32;
        case TypeId::Int64:
            return mPayload.mInt64 == other.mPayload.mInt64;
        case TypeId::Float:
            return mPayload.mFloat == other.mPayload.mFloat;
        case TypeId::Double:
            return mPayload.mDouble == other.mPayload.mDouble;
        case TypeId::StringId:
            return mPayload.mStringId == other.mPayload.mStringId;
        case TypeId::Color:
            return mPayload.mColor == other.mPayload.mColor;
        case TypeId::Vector2:
            return mPayload.mVector2.x == other.mPayload.mVector2.x && mPayload.mVector2.y == other.mPayload.mVector2.y;
        case TypeId::CString:
        case TypeId::String:
            return std::strcmp(Text(), other.Text()) == 0;
        case TypeId::LuaTable:
            return mPayload.mLuaTable == other.mPayload.mLuaTable;
        case TypeId::LuaFunction:
            return mPayload.mLuaFunction == other.mPayload.mLuaFunction;
        default:
            ReportUnhandledType();
            return false;
    }
}

bool Value::TryGetBool(bool& out) const
{
    if (mType == TypeId::None)
        out = false;
    else if (mType == TypeId::Bool)
        out = mPayload.mBool;
    else if (IsText())
        out = EqualsNoCaseAscii(Text(), "true");
    else
        return false;
    return true;
}

bool Value::ToBool() const
{
    bool result = false;
    if (!TryGetBool(result))
        VEL_REPORT("false", kValueOwner, "can't convert non-boolean type (%s) to bool", GetTypeIdName(mType));
    return result;
}

bool Value::TryGetInt64(int64_t& out) const
{
    switch (mType)
    {
        case TypeId::None:
            out = 0;
            return true;
        case TypeId::Int32:
        case TypeId::Enum32:
            out = mPayload.mInt32;
            return true;
        case TypeId::Int64:
            out = mPayload.mInt64;
            return true;
        case TypeId::Float:
            out = TruncateToInt64(mPayload.mFloat);
            return true;
        case TypeId::Double:
            out = TruncateToInt64(mPayload.mDouble);
            return true;
        default:
            return false;
    }
}

bool Value::TryGetInt32(int32_t& out) const
{
    switch (mType)
    {
        case TypeId::Float:
            out = TruncateToInt32(mPayload.mFloat);
            return true;
        case TypeId::Double:
            out = TruncateToInt32(mPayload.mDouble);
            return true;
        default:
        {
            // Int64 keeps its low 32 bits.
            int64_t wide = 0;
            if (!TryGetInt64(wide))
                return false;
            out = static_cast<int32_t>(wide);
            return true;
        }
    }
}

int32_t Value::ToInt32() const
{
    int32_t result = 0;
    if (!TryGetInt32(result))
        VEL_REPORT("false", kValueOwner, "can't convert non-numeric type (%s) to int32_t", GetTypeIdName(mType));
    return result;
}

int64_t Value::ToInt64() const
{
    int64_t result = 0;
    if (!TryGetInt64(result))
        VEL_REPORT("false", kValueOwner, "can't convert non-numeric type (%s) to int64_t", GetTypeIdName(mType));
    return result;
}

namespace
{

template <typename T>
bool TryGetReal(TypeId type, int32_t asInt32, int64_t asInt64, float asFloat, double asDouble, T& out)
{
    switch (type)
    {
        case TypeId::None:
            out = 0;
            return true;
        case TypeId::Int32:
            out = static_cast<T>(asInt32);
            return true;
        case TypeId::Int64:
            out = static_cast<T>(asInt64);
            return true;
        case TypeId::Float:
            out = static_cast<T>(asFloat);
            return true;
        case TypeId::Double:
            out = static_cast<T>(asDouble);
            return true;
        default:
            return false;
    }
}

}  // namespace

bool Value::TryGetFloat(float& out) const
{
    return TryGetReal(mType, mPayload.mInt32, mPayload.mInt64, mPayload.mFloat, mPayload.mDouble, out);
}

float Value::ToFloat() const
{
    float result = 0.0f;
    if (!TryGetFloat(result))
        VEL_REPORT("false", kValueOwner, "can't convert non-numeric type (%s) to float", GetTypeIdName(mType));
    return result;
}

double Value::ToDouble() const
{
    double result = 0.0;
    if (!TryGetReal(mType, mPayload.mInt32, mPayload.mInt64, mPayload.mFloat, mPayload.mDouble, result))
        VEL_REPORT("false", kValueOwner, "can't convert non-numeric type (%s) to double", GetTypeIdName(mType));
    return result;
}

bool Value::TryGetCString(const char*& out) const
{
    out = IsText() ? Text() : nullptr;
    return out != nullptr;
}

const char* Value::ToCString() const
{
    if (mType == TypeId::None)
        return nullptr;
    if (mType == TypeId::CString)
        return mPayload.mCString;
    if (IsText())
        return Text();
    VEL_REPORT("false", kValueOwner, "can't convert non-string type (%s) to const char*", GetTypeIdName(mType));
    return "";
}

bool Value::TryGetString(std::string& out) const
{
    if (mType == TypeId::None)
        out.clear();
    else if (IsText())
        out = Text();
    else
        return false;
    return true;
}

std::string Value::ToString() const
{
    std::string result;
    if (!TryGetString(result))
        VEL_REPORT("false", kValueOwner, "can't convert non-string type (%s) to eastl::string", GetTypeIdName(mType));
    return result;
}

bool Value::TryGetHashGuid(HashGuid& out) const
{
    switch (mType)
    {
        case TypeId::None:
            out = HashGuid();
            return true;
        case TypeId::CString:
            out = HashGuid::Intern(mPayload.mCString);
            return true;
        case TypeId::String:
            out = HashGuid::InternString(mPayload.mString);
            return true;
        case TypeId::StringId:
            out = mPayload.mStringId;
            return true;
        default:
            return false;
    }
}

HashGuid Value::ToHashGuid() const
{
    HashGuid result;
    if (!TryGetHashGuid(result))
        VEL_REPORT("false", kValueOwner, "can't convert non-string type (%s) to HashGuid", GetTypeIdName(mType));
    return result;
}

LuaTable Value::ToLuaTable() const
{
    if (mType == TypeId::LuaTable)
        return mPayload.mLuaTable;
    VEL_REPORT("mType == TypeId::LuaTable", kValueOwner, "can't convert %s to LuaTable", GetTypeIdName(mType));
    return LuaTable();
}

LuaFunction Value::ToLuaFunction() const
{
    if (mType == TypeId::LuaFunction)
        return mPayload.mLuaFunction;
    VEL_REPORT("mType == TypeId::LuaFunction", kValueOwner, "can't convert %s to LuaFunction", GetTypeIdName(mType));
    return LuaFunction();
}

bool Value::TryGetColor(Color& out) const
{
    if (mType != TypeId::Color)
        return false;
    out = mPayload.mColor;
    return true;
}

bool Value::TryGetSoundCue(SoundCue& out) const
{
    if (mType != TypeId::SoundCue)
        return false;
    std::memcpy(&out, &mPayload.mSoundCue, sizeof(mPayload.mSoundCue));
    return true;
}

bool Value::TryGetVector2(Vector2& out) const
{
    if (mType != TypeId::Vector2)
        return false;
    out = mPayload.mVector2;
    return true;
}

bool Value::TryToDisplayString(std::string& out) const
{
    switch (mType)
    {
        case TypeId::None:
            out.clear();
            return true;
        case TypeId::Bool:
            out = mPayload.mBool ? "true" : "false";
            return true;
        case TypeId::Int32:
        case TypeId::Enum32:
            out = Format("%d", mPayload.mInt32);
            return true;
        case TypeId::Int64:
            out = Format("%" PRId64, mPayload.mInt64);
            return true;
        case TypeId::Float:
            out = FloatText(mPayload.mFloat);
            return true;
        case TypeId::Double:
            out = DoubleText(mPayload.mDouble);
            return true;
        case TypeId::CString:
        case TypeId::String:
        case TypeId::StringId:
            out = Text();
            return true;
        case TypeId::Color:
            out = Format("0x%x", mPayload.mColor.mPacked);
            return true;
        case TypeId::Vector2:
            out = Format("%f,%f", static_cast<double>(mPayload.mVector2.x), static_cast<double>(mPayload.mVector2.y));
            return true;
        case TypeId::LuaTable:
            out = mPayload.mLuaTable.ToString();
            return true;
        case TypeId::LuaFunction:
            out = mPayload.mLuaFunction.ToString();
            return true;
        default:
            return false;
    }
}

std::string Value::ToDisplayString() const
{
    std::string text;
    if (!TryToDisplayString(text))
        ReportUnhandledType();
    return text;
}

}  // namespace vel
