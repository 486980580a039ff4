#pragma once
// Value: the engine's one dynamically typed value, a one-byte TypeId tag and a payload union. It
// owns its String payload and its LuaTable / LuaFunction registry references; a CString payload is
// only a pointer, whose text must outlive the Value. Copying a Lua payload takes a new registry
// reference, so copies, moves and destruction of such Values happen where the script state may be
// touched (its owning thread). No internal locking.
//
// Conversions: the strict To* forms report an assertion ("can't convert ...") on a type they do
// not accept and return a neutral result (0, false, empty, id 0, an empty reference); the TryGet*
// forms report nothing and return false, leaving their output untouched (TryGetCString writes null).
// Enum32 converts to integers but not to Float or Double; Bool converts only to bool. Enum8 names
// an 8-bit property type only: no Value carries it as a payload.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaFunction.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

namespace vel
{

struct SoundCue;

enum class TypeId : uint8_t
{
    None = 0,
    Bool = 1,
    Int32 = 2,
    Int64 = 3,
    Float = 4,
    Double = 5,
    CString = 6,
    String = 7,
    StringId = 8,
    Color = 9,
    SoundCue = 10,
    Enum8 = 11,
    Enum32 = 12,
    Vector2 = 13,
    LuaTable = 14,
    LuaFunction = 15,
};

constexpr int kTypeIdCount = 16;

// The name messages print for a type ("None" ... "LuaFunction"); "Unknown" outside the table.
const char* GetTypeIdName(TypeId type);

class Value
{
public:
    // The size of a SoundCue payload; the audio layer's SoundCue is checked to be exactly this.
    static constexpr size_t kSoundCueBytes = 2 * sizeof(void*);

    Value() noexcept {}
    Value(bool value) : mType(TypeId::Bool) { mPayload.mBool = value; }
    Value(int32_t value) : mType(TypeId::Int32) { mPayload.mInt32 = value; }
    Value(int64_t value) : mType(TypeId::Int64) { mPayload.mInt64 = value; }
    Value(float value) : mType(TypeId::Float) { mPayload.mFloat = value; }
    Value(double value) : mType(TypeId::Double) { mPayload.mDouble = value; }
    // Not owned: the text must outlive the Value. A null pointer reads as the empty text.
    Value(const char* text) : mType(TypeId::CString) { mPayload.mCString = text; }
    Value(std::string text);
    Value(HashGuid id) : mType(TypeId::StringId) { new (&mPayload.mStringId) HashGuid(id); }
    Value(Color colour) : mType(TypeId::Color) { new (&mPayload.mColor) Color(colour); }
    Value(const SoundCue& cue);
    Value(Vector2 vector) : mType(TypeId::Vector2) { new (&mPayload.mVector2) Vector2(vector); }
    Value(LuaTable table);
    Value(LuaFunction function);
    static Value MakeEnum32(int32_t enumerator);

    Value(const Value& other);
    // Moves String and Lua payloads out: the source keeps its type with an empty payload.
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() { Clear(); }

    // Releases an owned payload and makes the Value None.
    void Clear();
    TypeId GetType() const { return mType; }

    // Same type and equal payload (texts byte by byte, floats numerically, Lua payloads by
    // reference). SoundCue payloads report "unhandled TypeId" and compare unequal.
    bool operator==(const Value& other) const;

    bool ToBool() const;
    int32_t ToInt32() const;
    int64_t ToInt64() const;
    float ToFloat() const;
    double ToDouble() const;
    // None gives null; a failed conversion gives the empty text. The pointer is valid while the
    // Value (or, for CString, its text) lives unchanged.
    const char* ToCString() const;
    std::string ToString() const;
    HashGuid ToHashGuid() const;
    LuaTable ToLuaTable() const;
    LuaFunction ToLuaFunction() const;

    bool TryGetBool(bool& out) const;
    bool TryGetInt32(int32_t& out) const;
    bool TryGetInt64(int64_t& out) const;
    bool TryGetFloat(float& out) const;
    bool TryGetCString(const char*& out) const;
    bool TryGetString(std::string& out) const;
    bool TryGetHashGuid(HashGuid& out) const;
    bool TryGetColor(Color& out) const;
    bool TryGetSoundCue(SoundCue& out) const;
    bool TryGetVector2(Vector2& out) const;

    // The payload as text: integral floats without a fraction, other floats (and those too large
    // for an integer) as "%g", colours as "0x%x" of the packed word, vectors as "%f,%f".
    std::string ToDisplayString() const;
    // The same text; false (without a report, output untouched) for SoundCue.
    bool TryToDisplayString(std::string& out) const;

private:
    union Payload
    {
        Payload() {}
        ~Payload() {}

        bool mBool;
        int32_t mInt32;
        int64_t mInt64;
        float mFloat;
        double mDouble;
        const char* mCString;
        std::string mString;
        HashGuid mStringId;
        Color mColor;
        // A SoundCue (plain data of the audio layer), kept as its bytes so that the core needs only
        // its declaration; ReflectionHelper.cpp, which sees both, checks that the sizes match.
        alignas(void*) unsigned char mSoundCue[kSoundCueBytes];
        Vector2 mVector2;
        LuaTable mLuaTable;
        LuaFunction mLuaFunction;
    };

    void CopyPayloadFrom(const Value& other);
    void MovePayloadFrom(Value& other);
    bool IsText() const;
    // The text of a CString, String or StringId payload.
    const char* Text() const;
    void ReportUnhandledType() const;

    TypeId mType = TypeId::None;
    Payload mPayload;
};

}  // namespace vel
