#pragma once
// LuaTable: an owned reference to a Lua table in its state's registry (see LuaReference.h for
// copying, moving, release and lifetime), with typed reads and writes of its fields, the table walk
// and the table's debug text.
//
// Keys are field names or 32-bit integers (the ...At getters and the integer overloads of the
// setters); a null name names no field. Reads and writes honour the table's metatable. Such a
// metamethod is script code and may raise an error: an access to a table that has a metatable
// therefore runs as a protected call, its error goes to the installed message handler (the script
// error report) and the access then acts as if the field were absent (a read gives its default, a
// write stores nothing). An access to a table without a metatable runs no script code.
//
// Every operation leaves the Lua stack as it found it. An empty reference reads every field as
// absent and ignores writes; a reference to something other than a table asserts
// "(lua_type(state, (-1)) == 5)" and is treated the same.
//
// Lifetime of returned text: a `const char*` points into Lua's memory. For a string field it stays
// valid while the table still holds that string; a number field converted to text is valid only
// until the state next runs.
#include "Code/Helpers/LuaFunction.h"
#include "Code/Helpers/LuaReference.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class HashGuid;
class Value;

enum LuaKeyType : int32_t
{
    LuaKeyInt = 0,
    LuaKeyStr = 1,
    LuaKeyNone = 2,
};

// The position of a table walk. LuaKeyNone both starts a walk and reports its end. A string key
// points into the Lua string, valid while the table holds that key.
struct LuaKey
{
    LuaKeyType type = LuaKeyNone;
    union
    {
        int32_t intVal = 0;
        const char* strVal;
    };

    bool IsSet() const { return type == LuaKeyInt || type == LuaKeyStr; }
    // A string key unchanged; any other key its intVal in decimal.
    std::string toString() const;
};

// The kind of a field as GetType reports it; every Lua kind not listed reads as Nil.
enum class LuaValueType : int32_t
{
    Function = 0,
    Table = 1,
    Bool = 2,
    Number = 3,
    String = 4,
    Nil = 5,
};

// A field's kind (as GetType by name) and, for a boolean, number or string, its value: one read
// for the readers that take a field in more than one kind. The text follows the lifetime rule
// above.
struct LuaScalarField
{
    LuaValueType type = LuaValueType::Nil;
    bool boolean = false;
    double number = 0.0;
    const char* text = nullptr;
};

class LuaTable : public LuaReference
{
public:
    // Entries written by ToString before it cuts the text short.
    static constexpr int kMaxTextEntries = 120;
    // Tables nested deeper than this show as "{ ... }" in ToString, as does a table that contains
    // itself.
    static constexpr int kMaxTextDepth = 32;
    // A text that has grown this long takes no further entries (", ... [truncated]") and shows
    // further sub-tables as "{ ... }": tables that share sub-tables would otherwise write each
    // shared one once per path to it, which grows exponentially with the depth.
    static constexpr size_t kMaxTextLength = 32768;

    // The message handler (a lua_CFunction) that protected accesses run under. The script host
    // installs its error report; without one, an error in an access is only logged.
    using MessageHandler = int (*)(lua_State*);
    static void SetAccessErrorHandler(MessageHandler handler);

    LuaTable() = default;
    // Takes the value on top of the stack (popping it); a null state gives an empty reference.
    explicit LuaTable(lua_State* luaState) : LuaReference(luaState) {}

    bool operator==(const LuaTable& other) const { return IsSameReference(other); }

    // Getters: the field when it has the kind asked for, else the default. Bool takes only a Lua
    // boolean; Int and Double take numbers and numeric strings (Int truncates, the 32-bit forms keep
    // the low 32 bits); String takes strings and numbers (as their text); Table and Function return
    // a new reference.
    bool GetBool(const char* name, bool defaultValue) const;
    int64_t GetInt(const char* name, int64_t defaultValue) const;
    int32_t GetInt(const char* name, int32_t defaultValue) const;
    double GetDouble(const char* name, double defaultValue) const;
    float GetFloat(const char* name, float defaultValue) const;
    const char* GetString(const char* name, const char* defaultValue) const;
    // The text and its byte count (which may hold NULs); null and 0 when the field is no text.
    const char* GetStringWithLength(const char* name, size_t& length) const;
    LuaTable GetTable(const char* name, LuaTable defaultValue = LuaTable()) const;
    LuaFunction GetFunction(const char* name, LuaFunction defaultValue = LuaFunction()) const;

    bool GetBoolAt(int32_t index, bool defaultValue) const;
    int64_t GetIntAt(int32_t index, int64_t defaultValue) const;
    int32_t GetIntAt(int32_t index, int32_t defaultValue) const;
    double GetDoubleAt(int32_t index, double defaultValue) const;
    float GetFloatAt(int32_t index, float defaultValue) const;
    const char* GetStringAt(int32_t index, const char* defaultValue) const;
    LuaTable GetTableAt(int32_t index, LuaTable defaultValue = LuaTable()) const;
    LuaFunction GetFunctionAt(int32_t index, LuaFunction defaultValue = LuaFunction()) const;

    // By a walk's key; LuaKeyNone gives the default.
    const char* GetString(const LuaKey& key, const char* defaultValue) const;
    LuaTable GetTable(const LuaKey& key, LuaTable defaultValue = LuaTable()) const;
    LuaFunction GetFunction(const LuaKey& key, LuaFunction defaultValue = LuaFunction()) const;

    // Try-getters: true, with `out` written, when the field has the kind asked for (as the getters
    // accept it); otherwise false and `out` untouched.
    bool TryGetBool(const char* name, bool& out) const;
    bool TryGetInt(const char* name, int64_t& out) const;
    bool TryGetInt(const char* name, int32_t& out) const;
    bool TryGetDouble(const char* name, double& out) const;
    bool TryGetFloat(const char* name, float& out) const;
    bool TryGetString(const char* name, const char*& out) const;
    bool TryGetTable(const char* name, LuaTable& out) const;
    bool TryGetFunction(const char* name, LuaFunction& out) const;
    bool TryGetBoolAt(int32_t index, bool& out) const;
    bool TryGetIntAt(int32_t index, int64_t& out) const;
    bool TryGetIntAt(int32_t index, int32_t& out) const;
    bool TryGetDoubleAt(int32_t index, double& out) const;
    bool TryGetFloatAt(int32_t index, float& out) const;
    bool TryGetStringAt(int32_t index, const char*& out) const;
    bool TryGetTableAt(int32_t index, LuaTable& out) const;
    bool TryGetFunctionAt(int32_t index, LuaFunction& out) const;
    bool TryGetDouble(const LuaKey& key, double& out) const;
    // By a walk's key as well: LuaKeyNone reads nothing (false, or the default).
    bool TryGetBoolByKey(const LuaKey& key, bool& out) const;
    bool TryGetFunctionByKey(const LuaKey& key, LuaFunction& out) const;
    bool GetBoolByKey(const LuaKey& key, bool defaultValue) const;
    double GetDoubleByKey(const LuaKey& key, double defaultValue) const;
    // The value under the key as one line of text: a function or table as their ToString, a
    // boolean as "true" or "false", a whole number as "%d" and any other as "%f", a string as
    // itself, anything else "UNDEFINED VALUE TYPE".
    std::string GetValueText(const LuaKey& key) const;

    // Setters: table[key] = value. A null text, an empty table or an empty function removes the
    // field. A table or function of another state asserts "state == value.state" and stores
    // nothing.
    void SetBool(const char* name, bool value) const;
    void SetBool(int32_t index, bool value) const;
    void SetInt(const char* name, int64_t value) const;
    void SetInt(int32_t index, int64_t value) const;
    void SetDouble(const char* name, double value) const;
    void SetDouble(int32_t index, double value) const;
    void SetString(const char* name, const char* value) const;
    void SetString(int32_t index, const char* value) const;
    // The interned text of the id.
    void SetString(const char* name, HashGuid value) const;
    void SetString(int32_t index, HashGuid value) const;
    void SetTable(const char* name, LuaTable value) const;
    void SetTable(int32_t index, LuaTable value) const;
    void SetFunction(const char* name, LuaFunction value) const;
    void SetFunction(int32_t index, LuaFunction value) const;

    // Stores nil under the key.
    void Remove(const char* name) const;
    void Remove(int32_t index) const;
    void Remove(const LuaKey& key) const;
    // The field is not nil.
    bool HasKey(const char* name) const;
    bool HasKey(int32_t index) const;
    bool HasKey(const LuaKey& key) const;
    LuaScalarField ReadScalar(const char* name) const;
    // By name a numeric string is a String; by integer it is a Number.
    LuaValueType GetType(const char* name) const;
    LuaValueType GetType(int32_t index) const;
    LuaValueType GetType(const LuaKey& key) const;
    // this[key] = source[key]; both must be tables of this state.
    void CopyField(const LuaTable& source, const char* name) const;
    void CopyField(const LuaTable& source, int32_t index) const;
    void CopyField(const LuaTable& source, const LuaKey& key) const;

    // The field as a Value: a function or table as a new reference, a boolean as Bool, a number as
    // Float, a string as a CString pointing at the Lua string; anything else (nil included) None.
    Value GetValue(const char* name) const;
    Value GetValue(int32_t index) const;
    // table[name] = value by the value's type: Bool as a boolean, Int32 and Int64 as integers,
    // Float and Double as numbers, CString, String and StringId as text, LuaTable and LuaFunction as
    // references. Any other type asserts "Unhandled TypeId: %s from Key %s" and stores nothing.
    void SetValue(const char* name, Value value) const;

    // The key after `previous` in Lua's own (raw) order; LuaKeyNone starts the walk and ends it.
    // Integral number keys of the 32-bit range come back as LuaKeyInt, string keys (numeric ones
    // included) as LuaKeyStr. Other number keys cannot be named again by a LuaKey and are stepped
    // over; a key of any other kind (boolean, table, ...) ends the walk there. The table must not
    // gain keys during a walk; a key that is not in the table ends the walk.
    LuaKey Next(LuaKey previous) const;
    // The number of keys the walk visits.
    int32_t Count() const;
    // "{ key = value, ... }" over at most kMaxTextEntries entries (", ... [truncated]" marks more);
    // sub-tables nest (values read raw), a table already being written shows as "{ ... }"; the
    // whole text stops near kMaxTextLength; "invalid table" when empty.
    std::string ToString() const;
    // The value text of ToString for every field the walk visits, in walk order, without limit.
    std::vector<std::string> GetValuesAsStrings() const;

    // Script tables read by the game's screens: table[name] as a boolean (default false), as a
    // number truncated toward zero (default 0), or as a copy of its text (default empty).
    bool GetBoolByStringKey(const char* name) const;
    int32_t GetIntByStringKey(const char* name) const;
    std::string GetStringByStringKey(const char* name) const;
};

}  // namespace vel
