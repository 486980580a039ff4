/*
 * Walks a parsed tree entry by entry: mCurrent holds the open object and the index of its next
 * entry, mStack the objects around it. NextField and NextObject share that index, so calls to them
 * can be mixed: the first consumes plain values and stops before an object, the second enters it.
 * NextField leaves mKey and mValue for the getters and NextObject clears mValue, so a value can be
 * read only until the next step.
 */
#include "Code/Helpers/Serialization/JsonGameDataReader.h"

#include "ThirdParty/ConfigData.h"

#include "Platform/Os/Memory.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vel
{
namespace
{
constexpr const JsonParserSettings& kAllRelaxations = kAllRelaxationsSettings;
constexpr uint8_t kEventNone = 0;
constexpr uint8_t kEventEntered = 1;
constexpr uint8_t kEventLeft = 3;

// Truncation toward zero, saturated at the int range (NaN gives 0).
int TruncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // The bounds differ because the cast drops the fraction: -2147483648.5 still becomes INT_MIN,
    // but 2147483648.0 no longer fits. A cast beyond the range would be undefined.
    if (value >= 2147483648.0)
        return INT_MAX;
    if (value <= -2147483649.0)
        return INT_MIN;
    return static_cast<int>(value);
}

// atoi's reading of a text, saturated at the int range instead of undefined beyond it.
int TextToInt(const char* text)
{
    // strtol stops at the first character that cannot belong to an integer: "12abc" gives 12, and
    // "1e3" gives 1 although GetFloat reads it as 1000.
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
}  // namespace

void* ConfigDataRealloc(void* user, void* block, size_t oldSize, size_t newSize, const char* file, int line)
{
    if (newSize == 0)
    {
        VEL_FREE(block);
        return nullptr;
    }
    return VEL_REALLOC(block, newSize);
}

JsonGameDataReader::JsonGameDataReader(const char* text) : JsonGameDataReader(text, kAllRelaxations)
{
}

JsonGameDataReader::JsonGameDataReader(const char* text, const JsonParserSettings& settings)
{
    JsonParserSettings noRepeats = settings;
    noRepeats.allow_duplicate_keys = 0;
    mData = ConfigData::Create(ConfigDataRealloc, nullptr, 0, 0);
    // mData goes in by address and may be a different pointer afterwards, so the root is looked up
    // only after the parse.
    JsonParseWithError(text, &mData, noRepeats, mError, static_cast<int>(kErrorBytes));
    if (mData)
    {
        int32_t root = ConfigData::Root(mData);
        mCurrent = Frame{-1, root, 0};
        mAtEnd = ConfigData::ObjectSize(mData, root) == 0;
    }
}

JsonGameDataReader::~JsonGameDataReader()
{
    ConfigData::Free(mData);
}

int32_t JsonGameDataReader::GetRoot() const
{
    return mData ? ConfigData::Root(mData) : ConfigData::Null();
}

bool JsonGameDataReader::CurrentHasNoEntries() const
{
    return ConfigData::ObjectSize(mData, mCurrent.mObject) <= mCurrent.mNext;
}

bool JsonGameDataReader::NextObject()
{
    if (mCurrent.mObject < 0)
        return false;
    mValue = -1;
    mEvent = kEventNone;
    if (CurrentHasNoEntries())
    {
        if (mStack.empty())
        {
            mCurrent = Frame{-1, -1, -1};
            return false;
        }
        // The key of the object being left is put back, so GetKey names that object and not the
        // last field read inside it.
        mKey = mCurrent.mKey;
        mCurrent = mStack.back();
        mStack.pop_back();
        mEvent = kEventLeft;
        return true;
    }
    int32_t key = ConfigData::ObjectKeyLoc(mData, mCurrent.mObject, mCurrent.mNext);
    int32_t value = ConfigData::ObjectValue(mData, mCurrent.mObject, mCurrent.mNext);
    // The index advances before the frame is pushed, so leaving the nested object resumes at the
    // entry after it; otherwise the same object would be entered again. A plain value is consumed
    // here too and gives true with event 0.
    ++mCurrent.mNext;
    if (ConfigData::Type(mData, value) == ConfigDataType::Object)
    {
        mEvent = kEventEntered;
        mStack.push_back(mCurrent);
        mCurrent = Frame{key, value, 0};
        mKey = key;
        mAtEnd = ConfigData::ObjectSize(mData, value) == 0;
    }
    return true;
}

bool JsonGameDataReader::FindObject(const char* name)
{
    if (!name)
        name = "";
    // Leaving an object also returns true, so the search continues through the enclosing objects
    // to the end of the document. After a failed search the walk is over.
    while (NextObject())
    {
        if (mEvent != kEventEntered)
            continue;
        const char* key = GetKey();
        if (key && strcmp(key, name) == 0)
            return true;
    }
    return false;
}

bool JsonGameDataReader::NextField()
{
    mEvent = kEventNone;
    if (mCurrent.mObject < 0 || CurrentHasNoEntries())
        return false;
    mKey = ConfigData::ObjectKeyLoc(mData, mCurrent.mObject, mCurrent.mNext);
    mValue = ConfigData::ObjectValue(mData, mCurrent.mObject, mCurrent.mNext);
    // Only plain values advance the index. With a = 1, b = { c = 2 }, the second call returns
    // false with key b and mNext still 1, ready for NextObject.
    if (ConfigData::Type(mData, mValue) != ConfigDataType::Object)
    {
        ++mCurrent.mNext;
        return true;
    }
    // An object-valued entry ends a run of fields; NextObject enters it.
    mValue = -1;
    return false;
}

bool JsonGameDataReader::SkipToEnd()
{
    while (NextField())
    {
    }
    mAtEnd = mCurrent.mObject < 0 || CurrentHasNoEntries();
    return mAtEnd;
}

bool JsonGameDataReader::IsAtEnd() const
{
    return mAtEnd;
}

const char* JsonGameDataReader::GetKey() const
{
    if (ConfigData::Type(mData, mKey) != ConfigDataType::String)
        return nullptr;
    return ConfigData::ToString(mData, mKey);
}

uint8_t JsonGameDataReader::IsObject() const
{
    return mEvent;
}

const char* JsonGameDataReader::FindField(const char* name)
{
    if (!name)
        name = "";
    // Fields passed on the way are consumed and an object-valued entry ends the search, so fields
    // must be asked for in document order.
    while (NextField())
    {
        const char* key = GetKey();
        if (key && strcmp(key, name) == 0)
            return GetString();
    }
    return nullptr;
}

const char* JsonGameDataReader::GetString()
{
    if (mValue < 0)
        return nullptr;
    switch (ConfigData::Type(mData, mValue))
    {
    case ConfigDataType::Null:
        return "null";
    case ConfigDataType::False:
        return "false";
    case ConfigDataType::True:
        return "true";
    case ConfigDataType::Number:
    {
        double number = ConfigData::ToNumber(mData, mValue);
        // The first snprintf only measures: 1.5 prints as "1.500000", 8 characters. The second is
        // given one more, for the terminator that lands on the string's own.
        int length = snprintf(nullptr, 0, "%f", number);
        std::string& text = mNumberTexts.emplace_back(size_t(length), '\0');
        snprintf(text.data(), size_t(length) + 1, "%f", number);
        return text.c_str();
    }
    case ConfigDataType::String:
        return ConfigData::ToString(mData, mValue);
    default:
        return nullptr;
    }
}

float JsonGameDataReader::GetFloat() const
{
    if (mValue < 0)
        return 0.0f;
    switch (ConfigData::Type(mData, mValue))
    {
    case ConfigDataType::True:
        return 1.0f;
    case ConfigDataType::Number:
        return static_cast<float>(ConfigData::ToNumber(mData, mValue));
    case ConfigDataType::String:
        return static_cast<float>(strtod(ConfigData::ToString(mData, mValue), nullptr));
    default:
        return 0.0f;
    }
}

int JsonGameDataReader::GetInt() const
{
    if (mValue < 0)
        return 0;
    switch (ConfigData::Type(mData, mValue))
    {
    case ConfigDataType::True:
        return 1;
    case ConfigDataType::Number:
        return TruncateToInt(ConfigData::ToNumber(mData, mValue));
    case ConfigDataType::String:
        return TextToInt(ConfigData::ToString(mData, mValue));
    default:
        return 0;
    }
}

}  // namespace vel
