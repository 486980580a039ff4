/*
 * Reads, writes and walks Lua tables through registry references, leaving the Lua stack as it was
 * found. A getter turns its name, index or walk key into a LuaFieldKey, FieldRead pushes that
 * field, and a typed reader takes it only when the kind fits; setters go through StoreField with a
 * callback that pushes the new value. Tables with a metatable are accessed under lua_pcall, since
 * their metamethods may raise errors. Next keeps no walk state but resumes from the key it is
 * given, and the counting and text functions are built on it.
 */
#include "Code/Helpers/LuaTable.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Value.h"
#include "Platform/Os/Log.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

namespace vel
{
namespace
{

// The checks' report texts, as the Lua macros spell them.
constexpr const char* kTableOnTop = "(lua_type(state, (-1)) == 5)";
constexpr const char* kTableBelowKey = "(lua_type(state, (-2)) == 5)";
constexpr const char* kTableBelowKeyAndValue = "(lua_type(state, (-3)) == 5)";
constexpr const char* kFunctionOnTop = "(lua_type(state, (-1)) == 6) || lua_iscfunction(state, -1)";
constexpr const char* kSameState = "state == value.state";

// The most slots one access pushes: a copied table, key and value above the table and key, the
// access function and the message handler.
constexpr int kTableAccessSlots = 8;

// Null until a handler is installed; without one, RunProtectedAccess logs each failure itself.
// Each access loads it afresh, so a change applies from the next access on.
std::atomic<LuaTable::MessageHandler> sAccessErrorHandler{nullptr};

// A field's key: a name, a 32-bit integer, or none (which names no field).
struct LuaFieldKey
{
    enum Kind : uint8_t
    {
        kName,
        kIndex,
        // Comes from a null name or an unset walk key. FieldRead, StoreField and CopyFieldByKey
        // turn it away before they touch the stack.
        kNone,
    };
    Kind mKind = kNone;
    // Borrowed from the caller, so it must stay alive until PushFieldKey has handed it to Lua.
    const char* mName = nullptr;
    int32_t mIndex = 0;
};

LuaFieldKey FieldName(const char* name)
{
    LuaFieldKey key;
    // A null name must not reach lua_pushstring, which would push nil, and storing under a nil key
    // is an error in Lua.
    if (name != nullptr)
    {
        key.mKind = LuaFieldKey::kName;
        key.mName = name;
    }
    return key;
}

LuaFieldKey FieldIndex(int32_t index)
{
    LuaFieldKey key;
    key.mKind = LuaFieldKey::kIndex;
    key.mIndex = index;
    return key;
}

LuaFieldKey FieldOfWalkKey(const LuaKey& walkKey)
{
    if (walkKey.type == LuaKeyInt)
        return FieldIndex(walkKey.intVal);
    // A string key whose text is null ends up as kNone too, through FieldName.
    if (walkKey.type == LuaKeyStr)
        return FieldName(walkKey.strVal);
    return LuaFieldKey();
}

void PushFieldKey(lua_State* state, const LuaFieldKey& key)
{
    // Whatever is not a name is pushed as an integer, so callers have to filter out kNone first;
    // it would otherwise address index 0.
    if (key.mKind == LuaFieldKey::kName)
        lua_pushstring(state, key.mName);
    else
        lua_pushinteger(state, key.mIndex);
}

// The report text of a failed table check for an access by this key.
const char* TableCheckText(const LuaFieldKey& key, bool isWrite)
{
    // The positions in the texts are those after the key, and for a write also the value, have
    // been pushed. PushReferencedTable itself tests the table while it is still at -1. An index
    // read thus reports -2 and an index write -3, while a name reports -1 for both.
    if (key.mKind != LuaFieldKey::kIndex)
        return kTableOnTop;
    return isWrite ? kTableBelowKeyAndValue : kTableBelowKey;
}

// Pushes the referenced value when it is a table; otherwise reports `failedCheck` and pushes
// nothing. Also refuses (with a report) when the stack cannot grow by one access's slots.
bool PushReferencedTable(lua_State* state, int32_t ref, const char* failedCheck)
{
    // Space is reserved once for the whole access; the pushes that follow in the helpers do not
    // check again.
    if (!lua_checkstack(state, kTableAccessSlots))
    {
        VEL_REPORT("lua_checkstack(state, kTableAccessSlots)", nullptr);
        return false;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, ref);
    if (lua_type(state, -1) == LUA_TTABLE)
        return true;
    // The referenced value was pushed before its type could be tested, so it has to be popped
    // again to keep the promise that a failure leaves nothing behind.
    VEL_REPORT(failedCheck, nullptr);
    lua_pop(state, 1);
    return false;
}

bool HasMetatable(lua_State* state, int index)
{
    // lua_getmetatable pushes nothing when there is no metatable, so only the other path pops.
    // Callers use the answer to spare plain tables the protected call: without a metatable no
    // script code can run during a get or set.
    if (lua_getmetatable(state, index) == 0)
        return false;
    lua_pop(state, 1);
    return true;
}

// Bodies of the protected accesses: (table, key) gives the value; (table, key, value) stores it.
int ProtectedTableGet(lua_State* state)
{
    // A protected body has a stack frame of its own, so the table is at index 1 whatever lies on
    // the caller's stack. lua_gettable replaces the key with the value, which becomes the single
    // result.
    lua_gettable(state, 1);
    return 1;
}

int ProtectedTableSet(lua_State* state)
{
    lua_settable(state, 1);
    return 0;
}

// (table, key) gives the next key and value, or nil and nil at the end.
int ProtectedTableNext(lua_State* state)
{
    if (lua_next(state, 1) != 0)
        return 2;
    // At the end lua_next has popped the key and pushed nothing. The nil pair stands for that, and
    // it cannot be confused with an entry because a table key is never nil.
    lua_pushnil(state);
    lua_pushnil(state);
    return 2;
}

// Runs `body` on the top `argumentCount` values as a protected call under the installed message
// handler. On success its `resultCount` results replace the arguments; on failure the arguments
// are gone and nothing is pushed. A run-time error has been reported by the handler; any other
// failure (or any failure without a handler) is logged here.
bool RunProtectedAccess(lua_State* state, lua_CFunction body, int argumentCount, int resultCount)
{
    // The index of the first argument. With a top of 5 and two arguments, base is 4; the handler
    // is then inserted at 4 and base becomes 5, the body goes in at 5, and the arguments end up at
    // 6 and 7.
    int base = lua_gettop(state) - argumentCount + 1;
    const LuaTable::MessageHandler handler = sAccessErrorHandler.load(std::memory_order_acquire);
    int handlerIndex = 0;
    if (handler != nullptr)
    {
        // The handler has to lie below the function and its arguments, because lua_pcall removes
        // those and needs the handler's index to stay good throughout the call.
        lua_pushcfunction(state, handler);
        lua_insert(state, base);
        handlerIndex = base++;
    }
    lua_pushcfunction(state, body);
    lua_insert(state, base);
    const int status = lua_pcall(state, argumentCount, resultCount, handlerIndex);
    if (status != LUA_OK)
    {
        // Lua runs the message handler for run-time errors but not, for instance, for a memory
        // error, so those failures would go unnoticed without this log.
        if (handler == nullptr || status != LUA_ERRRUN)
        {
            // The text belongs to the error object on the stack, so it must be logged before the
            // pop below.
            const char* message = lua_tostring(state, -1);
            VEL_LOG(kLogError, "Lua error in a table access (%d): %s", status,
                    message != nullptr ? message : "(error object is not a string)");
        }
        // A failed lua_pcall leaves exactly one error object, whatever resultCount was.
        lua_pop(state, 1);
    }
    // Taking the handler out from under the results moves them down to where the arguments began,
    // as callers expect.
    if (handlerIndex != 0)
        lua_remove(state, handlerIndex);
    return status == LUA_OK;
}

// Pushes table[key] (nil when absent) on top and returns true, possibly leaving the table below
// it; returns false, with nothing left above the stack top it found, when the reference is no
// table or a metamethod failed.
bool PushFieldValue(lua_State* state, int32_t ref, const LuaFieldKey& key)
{
    if (!PushReferencedTable(state, ref, TableCheckText(key, false)))
        return false;
    PushFieldKey(state, key);
    // The key is on top, so the table is at -2. On the plain path the table stays below the value;
    // the protected path consumes table and key and leaves the value alone. Callers therefore
    // restore a saved top instead of popping a fixed count.
    if (!HasMetatable(state, -2))
    {
        lua_gettable(state, -2);
        return true;
    }
    return RunProtectedAccess(state, &ProtectedTableGet, 2, 1);
}

// Stores a value under the key. `pushValue(state)` pushes the value to store, or returns false to
// store nothing.
template <typename PushValue>
void StoreField(const LuaReference& table, const LuaFieldKey& key, PushValue pushValue)
{
    // An empty or closed reference and a missing key are ignored without a report; only a
    // reference to something other than a table is reported, further down.
    if (!table.IsValid() || key.mKind == LuaFieldKey::kNone)
        return;
    lua_State* state = table.state;
    const int top = lua_gettop(state);
    if (PushReferencedTable(state, table.ref, TableCheckText(key, true)))
    {
        PushFieldKey(state, key);
        // The callback must push exactly one value when it returns true, because the table is then
        // expected at -3. When it returns false the field keeps its old value.
        if (pushValue(state))
        {
            if (HasMetatable(state, -3))
                RunProtectedAccess(state, &ProtectedTableSet, 3, 0);
            else
                lua_settable(state, -3);
        }
    }
    // Runs on each path past the saved top, so leftovers of a refused or failed store are dropped
    // here.
    lua_settop(state, top);
}

// Pushes a referenced table or function to store, after checking that it belongs to this state;
// an empty reference stores nil.
bool PushReferenceToStore(lua_State* state, const LuaReference& value, bool wantsTable)
{
    // Storing nil removes the field in Lua, so setting an empty table or function reference clears
    // the entry.
    if (!value.IsValid())
    {
        lua_pushnil(state);
        return true;
    }
    // A registry number means something only in its own state; in another one the same number
    // could name an unrelated value.
    if (value.state != state)
    {
        VEL_REPORT(kSameState, nullptr);
        return false;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, value.ref);
    // wantsTable chooses only which kind is checked and which text is reported.
    if (wantsTable)
        VEL_CHECK(lua_type(state, -1) == LUA_TTABLE, kTableOnTop, nullptr);
    else
        VEL_CHECK(lua_type(state, -1) == LUA_TFUNCTION, kFunctionOnTop, nullptr);
    return true;
}

// One field pushed for a read; the stack is put back when this goes out of scope.
class FieldRead
{
public:
    // For an empty table or a missing key, mState stays null and mRead false. Type then gives
    // LUA_TNONE, and the destructor has nothing to restore.
    FieldRead(const LuaReference& table, const LuaFieldKey& key)
    {
        if (!table.IsValid() || key.mKind == LuaFieldKey::kNone)
            return;
        mState = table.state;
        mTop = lua_gettop(mState);
        // On failure mRead stays false, while mState is already set so that the destructor still
        // restores the top.
        mRead = PushFieldValue(mState, table.ref, key);
    }
    ~FieldRead()
    {
        // Also correct after ReadTable or ReadFunction has popped the value, since the top then is
        // still not below mTop. Reads that overlap on one state must end in reverse order, as
        // nested scopes do.
        if (mState != nullptr)
            lua_settop(mState, mTop);
    }
    // A copy would restore the same stack top a second time, possibly below values pushed since.
    FieldRead(const FieldRead&) = delete;
    FieldRead& operator=(const FieldRead&) = delete;

    // May be null, so readers test the field's kind before they use it.
    lua_State* State() const { return mState; }
    // The Lua type of the field on top; LUA_TNONE when nothing could be read.
    int Type() const { return mRead ? lua_type(mState, -1) : LUA_TNONE; }
    // Wider than Type: lua_isnumber also accepts text that converts to a number, such as "12".
    bool IsNumber() const { return mRead && lua_isnumber(mState, -1) != 0; }
    // Wider than Type as well: lua_isstring also holds for numbers, which Lua can turn into text.
    bool IsText() const { return mRead && lua_isstring(mState, -1) != 0; }
    bool IsFunction() const { return Type() == LUA_TFUNCTION; }

private:
    lua_State* mState = nullptr;
    int mTop = 0;
    bool mRead = false;
};

bool ReadBool(const FieldRead& field, bool& out)
{
    // Only a real boolean counts; Lua's truthiness is not applied, so a field holding 0 or "true"
    // is refused. Like the other readers, this one leaves `out` untouched on failure, which GetOr
    // relies on.
    if (field.Type() != LUA_TBOOLEAN)
        return false;
    out = lua_toboolean(field.State(), -1) != 0;
    return true;
}

bool ReadInt(const FieldRead& field, int64_t& out)
{
    // Numeric text passes too: a field holding "42" reads as 42.
    if (!field.IsNumber())
        return false;
    out = lua_tointegerx(field.State(), -1, nullptr);
    return true;
}

bool ReadDouble(const FieldRead& field, double& out)
{
    if (!field.IsNumber())
        return false;
    out = lua_tonumberx(field.State(), -1, nullptr);
    return true;
}

bool ReadString(const FieldRead& field, const char*& out)
{
    if (!field.IsText())
        return false;
    // For a number, lua_tolstring converts the value in place, but only the copy on the stack; the
    // table's field stays a number. The pointer belongs to Lua and is good only while that string
    // is alive there.
    out = lua_tolstring(field.State(), -1, nullptr);
    return true;
}

bool ReadTable(const FieldRead& field, LuaTable& out)
{
    if (field.Type() != LUA_TTABLE)
        return false;
    // The constructor pops the table from the stack into the registry, so the field can be read
    // this way only once.
    out = LuaTable(field.State());
    return true;
}

bool ReadFunction(const FieldRead& field, LuaFunction& out)
{
    if (!field.IsFunction())
        return false;
    // Pops the function in the same way as ReadTable, and the assignment releases whatever `out`
    // referred to before.
    out = LuaFunction(field.State());
    return true;
}

template <typename T, bool (*Read)(const FieldRead&, T&)>
T GetOr(const LuaReference& table, const LuaFieldKey& key, T defaultValue)
{
    // defaultValue serves as both fallback and target: Read overwrites it only when the field has
    // the right kind, so its result can be ignored. A missing field, a wrong kind and a failed
    // metamethod all end in the fallback.
    const FieldRead field(table, key);
    Read(field, defaultValue);
    return defaultValue;
}

template <typename T, bool (*Read)(const FieldRead&, T&)>
bool TryRead(const LuaReference& table, const LuaFieldKey& key, T& out)
{
    // The field lives until the function returns, so the reader finds the value still on the
    // stack.
    const FieldRead field(table, key);
    return Read(field, out);
}

bool TryReadInt32(const LuaReference& table, const LuaFieldKey& key, int32_t& out)
{
    // A separate 64-bit variable keeps `out` untouched until the read has succeeded.
    int64_t value = 0;
    if (!TryRead<int64_t, ReadInt>(table, key, value))
        return false;
    // The range is not checked: the low 32 bits are kept, so 4294967297 (2^32 + 1) becomes 1.
    out = static_cast<int32_t>(value);
    return true;
}

bool TryReadFloat(const LuaReference& table, const LuaFieldKey& key, float& out)
{
    // Lua's number is read as a double first and narrowed only after success, so a failed read
    // leaves `out` alone.
    double value = 0.0;
    if (!TryRead<double, ReadDouble>(table, key, value))
        return false;
    out = NarrowToFloat(value);
    return true;
}

// The kind of the field read, as the name form reports it.
LuaValueType KindByName(const FieldRead& field)
{
    lua_State* state = field.State();
    // Goes by the exact Lua type, so the text "12" is a String here. Kinds without a LuaValueType
    // case here, such as userdata or threads, come out as Nil through the default branch.
    switch (field.Type())
    {
    case LUA_TNIL:
        VEL_CHECK(lua_type(state, -1) == LUA_TNIL, "(lua_type(state, (-1)) == 0)", nullptr);
        return LuaValueType::Nil;
    case LUA_TBOOLEAN:
        return LuaValueType::Bool;
    case LUA_TNUMBER:
        VEL_CHECK(lua_isnumber(state, -1), "lua_isnumber( state, -1 )", nullptr);
        return LuaValueType::Number;
    case LUA_TSTRING:
        VEL_CHECK(lua_isstring(state, -1), "lua_isstring( state, -1 )", nullptr);
        return LuaValueType::String;
    case LUA_TTABLE:
        return LuaValueType::Table;
    case LUA_TFUNCTION:
        VEL_CHECK(lua_type(state, -1) == LUA_TFUNCTION, "(lua_type(state, (-1)) == 6)", nullptr);
        return LuaValueType::Function;
    // Nothing was pushed and the state may be null, so this branch must not look at the stack.
    case LUA_TNONE:
        return LuaValueType::Nil;
    default:
        VEL_CHECK(!lua_isnil(state, -1) && !lua_isnumber(state, -1) && !lua_isstring(state, -1) &&
                      lua_type(state, -1) != LUA_TFUNCTION,
                  "!(lua_type(state, (-1)) == 0) && !lua_isnumber( state, -1 ) && !lua_isstring( state, -1 ) && "
                  "!(lua_type(state, (-1)) == 6)",
                  nullptr);
        return LuaValueType::Nil;
    }
}

LuaValueType TypeByName(const LuaReference& table, const LuaFieldKey& key)
{
    const FieldRead field(table, key);
    return KindByName(field);
}

// The integer form tests the kinds in another order, so a numeric string is a Number here.
LuaValueType TypeByIndex(const LuaReference& table, const LuaFieldKey& key)
{
    const FieldRead field(table, key);
    switch (field.Type())
    {
    case LUA_TBOOLEAN:
        return LuaValueType::Bool;
    case LUA_TTABLE:
        return LuaValueType::Table;
    case LUA_TFUNCTION:
        return LuaValueType::Function;
    default:
        break;
    }
    // Has to come before the text test, because lua_isstring is true for numbers as well; in the
    // other order a field holding 5 would be a String.
    if (field.IsNumber())
        return LuaValueType::Number;
    if (field.IsText())
        return LuaValueType::String;
    return LuaValueType::Nil;
}

void CopyFieldByKey(const LuaReference& target, const LuaReference& source, const LuaFieldKey& key)
{
    if (!target.IsValid() || key.mKind == LuaFieldKey::kNone)
        return;
    // An empty source is reported, while an empty target or a missing key above is silently
    // ignored.
    if (!source.IsValid())
    {
        VEL_REPORT(TableCheckText(key, false), nullptr);
        return;
    }
    // The source's number is looked up in the target's state too, so both tables must belong to
    // the same state.
    lua_State* state = target.state;
    const int top = lua_gettop(state);
    if (PushFieldValue(state, source.ref, key))
    {
        // An absolute index is needed, as StoreField pushes table and key on top before it calls
        // the lambda. With the value at 4, those take 5 and 6, and the lambda still copies from 4.
        // A field absent in the source is copied as nil, which removes it from the target.
        const int valueIndex = lua_gettop(state);
        StoreField(target, key, [valueIndex](lua_State* s) {
            lua_pushvalue(s, valueIndex);
            return true;
        });
    }
    // Drops the value and, for a source without a metatable, the table left below it.
    lua_settop(state, top);
}

Value ValueOfField(const LuaReference& table, const LuaFieldKey& key)
{
    const FieldRead field(table, key);
    lua_State* state = field.State();
    // When nothing could be read the state may be null, and LUA_TNONE leads to the default branch,
    // which does not use it. Nil and the kinds without a case give an empty Value as well.
    switch (field.Type())
    {
    case LUA_TFUNCTION:
        return Value(LuaFunction(state));
    case LUA_TTABLE:
        return Value(LuaTable(state));
    case LUA_TBOOLEAN:
        return Value(lua_toboolean(state, -1) != 0);
    case LUA_TNUMBER:
        // Numbers are narrowed by NarrowToFloat, so use GetDouble where the full precision
        // matters.
        return Value(NarrowToFloat(lua_tonumberx(state, -1, nullptr)));
    case LUA_TSTRING:
        return Value(lua_tolstring(state, -1, nullptr));
    default:
        return Value();
    }
}

bool IsInt32Number(lua_Number value)
{
    // NaN fails the comparisons, 2.5 fails the truncation test, and both ends of the 32-bit range
    // pass. Next relies on this before its cast, which would be undefined for a value outside the
    // range.
    return value >= -2147483648.0 && value <= 2147483647.0 && std::trunc(value) == value;
}

}  // namespace

void LuaTable::SetAccessErrorHandler(MessageHandler handler)
{
    // Release order pairs with the acquire load in RunProtectedAccess. Passing null goes back to
    // plain logging.
    sAccessErrorHandler.store(handler, std::memory_order_release);
}

std::string LuaKey::toString() const
{
    // std::string must not be built from a null pointer, hence the substitute. Any other type, an
    // unset key included, prints its intVal.
    if (type == LuaKeyStr)
        return strVal ? strVal : "";
    return std::to_string(intVal);
}

bool LuaTable::GetBool(const char* name, bool defaultValue) const
{
    return GetOr<bool, ReadBool>(*this, FieldName(name), defaultValue);
}

int64_t LuaTable::GetInt(const char* name, int64_t defaultValue) const
{
    return GetOr<int64_t, ReadInt>(*this, FieldName(name), defaultValue);
}

int32_t LuaTable::GetInt(const char* name, int32_t defaultValue) const
{
    // The result can be ignored: defaultValue is overwritten only on success and so already holds
    // the right answer.
    TryReadInt32(*this, FieldName(name), defaultValue);
    return defaultValue;
}

double LuaTable::GetDouble(const char* name, double defaultValue) const
{
    return GetOr<double, ReadDouble>(*this, FieldName(name), defaultValue);
}

float LuaTable::GetFloat(const char* name, float defaultValue) const
{
    TryReadFloat(*this, FieldName(name), defaultValue);
    return defaultValue;
}

const char* LuaTable::GetString(const char* name, const char* defaultValue) const
{
    // The pointer is Lua's own and outlives the stack entry only as long as the string is
    // referenced in Lua. Copy the text if the table may change before it is used.
    return GetOr<const char*, ReadString>(*this, FieldName(name), defaultValue);
}

const char* LuaTable::GetStringWithLength(const char* name, size_t& length) const
{
    // Cleared first, so that the null return for a missing field comes with a length of 0. The
    // length lets callers take text with embedded zero bytes whole.
    length = 0;
    const FieldRead field(*this, FieldName(name));
    if (!field.IsText())
        return nullptr;
    return lua_tolstring(field.State(), -1, &length);
}

LuaTable LuaTable::GetTable(const char* name, LuaTable defaultValue) const
{
    // The fallback is moved because copying a reference would take another registry number.
    return GetOr<LuaTable, ReadTable>(*this, FieldName(name), std::move(defaultValue));
}

LuaFunction LuaTable::GetFunction(const char* name, LuaFunction defaultValue) const
{
    return GetOr<LuaFunction, ReadFunction>(*this, FieldName(name), std::move(defaultValue));
}

bool LuaTable::GetBoolAt(int32_t index, bool defaultValue) const
{
    // The index is used as the Lua key unchanged, so the first element of an ordinary Lua sequence
    // is at 1, not 0. The same holds for the other functions that take an index.
    return GetOr<bool, ReadBool>(*this, FieldIndex(index), defaultValue);
}

int64_t LuaTable::GetIntAt(int32_t index, int64_t defaultValue) const
{
    return GetOr<int64_t, ReadInt>(*this, FieldIndex(index), defaultValue);
}

int32_t LuaTable::GetIntAt(int32_t index, int32_t defaultValue) const
{
    TryReadInt32(*this, FieldIndex(index), defaultValue);
    return defaultValue;
}

double LuaTable::GetDoubleAt(int32_t index, double defaultValue) const
{
    return GetOr<double, ReadDouble>(*this, FieldIndex(index), defaultValue);
}

float LuaTable::GetFloatAt(int32_t index, float defaultValue) const
{
    TryReadFloat(*this, FieldIndex(index), defaultValue);
    return defaultValue;
}

const char* LuaTable::GetStringAt(int32_t index, const char* defaultValue) const
{
    return GetOr<const char*, ReadString>(*this, FieldIndex(index), defaultValue);
}

LuaTable LuaTable::GetTableAt(int32_t index, LuaTable defaultValue) const
{
    return GetOr<LuaTable, ReadTable>(*this, FieldIndex(index), std::move(defaultValue));
}

LuaFunction LuaTable::GetFunctionAt(int32_t index, LuaFunction defaultValue) const
{
    return GetOr<LuaFunction, ReadFunction>(*this, FieldIndex(index), std::move(defaultValue));
}

const char* LuaTable::GetString(const LuaKey& key, const char* defaultValue) const
{
    // An unset walk key names no field and therefore gives the fallback.
    return GetOr<const char*, ReadString>(*this, FieldOfWalkKey(key), defaultValue);
}

LuaTable LuaTable::GetTable(const LuaKey& key, LuaTable defaultValue) const
{
    return GetOr<LuaTable, ReadTable>(*this, FieldOfWalkKey(key), std::move(defaultValue));
}

LuaFunction LuaTable::GetFunction(const LuaKey& key, LuaFunction defaultValue) const
{
    return GetOr<LuaFunction, ReadFunction>(*this, FieldOfWalkKey(key), std::move(defaultValue));
}

bool LuaTable::TryGetBool(const char* name, bool& out) const
{
    return TryRead<bool, ReadBool>(*this, FieldName(name), out);
}

bool LuaTable::TryGetInt(const char* name, int64_t& out) const
{
    return TryRead<int64_t, ReadInt>(*this, FieldName(name), out);
}

bool LuaTable::TryGetInt(const char* name, int32_t& out) const
{
    // `out` keeps its value when the field is missing or not numeric, as in the other TryGet
    // functions.
    return TryReadInt32(*this, FieldName(name), out);
}

bool LuaTable::TryGetDouble(const char* name, double& out) const
{
    return TryRead<double, ReadDouble>(*this, FieldName(name), out);
}

bool LuaTable::TryGetFloat(const char* name, float& out) const
{
    return TryReadFloat(*this, FieldName(name), out);
}

bool LuaTable::TryGetString(const char* name, const char*& out) const
{
    return TryRead<const char*, ReadString>(*this, FieldName(name), out);
}

bool LuaTable::TryGetTable(const char* name, LuaTable& out) const
{
    return TryRead<LuaTable, ReadTable>(*this, FieldName(name), out);
}

bool LuaTable::TryGetFunction(const char* name, LuaFunction& out) const
{
    // On success the function that `out` held before is released; on failure it is kept.
    return TryRead<LuaFunction, ReadFunction>(*this, FieldName(name), out);
}

bool LuaTable::TryGetBoolAt(int32_t index, bool& out) const
{
    return TryRead<bool, ReadBool>(*this, FieldIndex(index), out);
}

bool LuaTable::TryGetIntAt(int32_t index, int64_t& out) const
{
    return TryRead<int64_t, ReadInt>(*this, FieldIndex(index), out);
}

bool LuaTable::TryGetIntAt(int32_t index, int32_t& out) const
{
    return TryReadInt32(*this, FieldIndex(index), out);
}

bool LuaTable::TryGetDoubleAt(int32_t index, double& out) const
{
    return TryRead<double, ReadDouble>(*this, FieldIndex(index), out);
}

bool LuaTable::TryGetFloatAt(int32_t index, float& out) const
{
    return TryReadFloat(*this, FieldIndex(index), out);
}

bool LuaTable::TryGetStringAt(int32_t index, const char*& out) const
{
    return TryRead<const char*, ReadString>(*this, FieldIndex(index), out);
}

bool LuaTable::TryGetTableAt(int32_t index, LuaTable& out) const
{
    return TryRead<LuaTable, ReadTable>(*this, FieldIndex(index), out);
}

bool LuaTable::TryGetFunctionAt(int32_t index, LuaFunction& out) const
{
    return TryRead<LuaFunction, ReadFunction>(*this, FieldIndex(index), out);
}

bool LuaTable::TryGetDouble(const LuaKey& key, double& out) const
{
    return TryRead<double, ReadDouble>(*this, FieldOfWalkKey(key), out);
}

bool LuaTable::TryGetBoolByKey(const LuaKey& key, bool& out) const
{
    return TryRead<bool, ReadBool>(*this, FieldOfWalkKey(key), out);
}

bool LuaTable::TryGetFunctionByKey(const LuaKey& key, LuaFunction& out) const
{
    return TryRead<LuaFunction, ReadFunction>(*this, FieldOfWalkKey(key), out);
}

bool LuaTable::GetBoolByKey(const LuaKey& key, bool defaultValue) const
{
    return GetOr<bool, ReadBool>(*this, FieldOfWalkKey(key), defaultValue);
}

double LuaTable::GetDoubleByKey(const LuaKey& key, double defaultValue) const
{
    return GetOr<double, ReadDouble>(*this, FieldOfWalkKey(key), defaultValue);
}

std::string LuaTable::GetValueText(const LuaKey& key) const
{
    // The kind depends on the key's form. The text "007" under an integer key counts as a Number
    // and prints as 7, while under a string key it is a String and prints as 007.
    switch (GetType(key))
    {
    case LuaValueType::Function:
        return GetFunction(key).ToString();
    case LuaValueType::Table:
        return GetTable(key).ToString();
    case LuaValueType::Bool:
        return GetBoolByKey(key, false) ? "true" : "false";
    case LuaValueType::Number:
    {
        const double value = GetDoubleByKey(key, 0.0);
        // 2.5 prints as 2.500000 and 3000000000 as 3000000000.000000. snprintf cuts very large
        // values to the 63 characters that fit beside the terminator.
        char text[64];
        // A whole number beyond the 32-bit range prints as a float rather than overflowing the
        // integer conversion.
        if (value == std::trunc(value) && std::fabs(value) <= 2147483647.0)
            std::snprintf(text, sizeof(text), "%d", static_cast<int32_t>(value));
        else
            std::snprintf(text, sizeof(text), "%f", value);
        return text;
    }
    case LuaValueType::String:
        return GetString(key, "");
    default:
        // A missing field has the kind Nil and lands here too.
        return "UNDEFINED VALUE TYPE";
    }
}

void LuaTable::SetBool(const char* name, bool value) const
{
    // The setters are const because they change the table inside Lua, not this reference to it.
    StoreField(*this, FieldName(name), [value](lua_State* state) {
        lua_pushboolean(state, value ? 1 : 0);
        return true;
    });
}

void LuaTable::SetBool(int32_t index, bool value) const
{
    StoreField(*this, FieldIndex(index), [value](lua_State* state) {
        lua_pushboolean(state, value ? 1 : 0);
        return true;
    });
}

void LuaTable::SetInt(const char* name, int64_t value) const
{
    StoreField(*this, FieldName(name), [value](lua_State* state) {
        // Pushed as a Lua integer, whereas SetDouble pushes a Lua number; the two calls are kept
        // apart for that reason.
        lua_pushinteger(state, static_cast<lua_Integer>(value));
        return true;
    });
}

void LuaTable::SetInt(int32_t index, int64_t value) const
{
    StoreField(*this, FieldIndex(index), [value](lua_State* state) {
        lua_pushinteger(state, static_cast<lua_Integer>(value));
        return true;
    });
}

void LuaTable::SetDouble(const char* name, double value) const
{
    StoreField(*this, FieldName(name), [value](lua_State* state) {
        lua_pushnumber(state, value);
        return true;
    });
}

void LuaTable::SetDouble(int32_t index, double value) const
{
    StoreField(*this, FieldIndex(index), [value](lua_State* state) {
        lua_pushnumber(state, value);
        return true;
    });
}

void LuaTable::SetString(const char* name, const char* value) const
{
    StoreField(*this, FieldName(name), [value](lua_State* state) {
        // Lua makes its own copy up to the first zero byte, so the caller's buffer may go away
        // afterwards. A null value is pushed as nil and removes the field.
        lua_pushstring(state, value);
        return true;
    });
}

void LuaTable::SetString(int32_t index, const char* value) const
{
    StoreField(*this, FieldIndex(index), [value](lua_State* state) {
        lua_pushstring(state, value);
        return true;
    });
}

// c_str checks the id: one outside the intern buffer is reported and stores the empty text.
void LuaTable::SetString(const char* name, HashGuid value) const
{
    SetString(name, value.c_str());
}

void LuaTable::SetString(int32_t index, HashGuid value) const
{
    SetString(index, value.c_str());
}

void LuaTable::SetTable(const char* name, LuaTable value) const
{
    // Capturing by reference is enough, as StoreField runs the lambda before it returns. A value
    // from another state is reported and the field stays as it was.
    StoreField(*this, FieldName(name), [&value](lua_State* state) { return PushReferenceToStore(state, value, true); });
}

void LuaTable::SetTable(int32_t index, LuaTable value) const
{
    StoreField(*this, FieldIndex(index),
               [&value](lua_State* state) { return PushReferenceToStore(state, value, true); });
}

void LuaTable::SetFunction(const char* name, LuaFunction value) const
{
    StoreField(*this, FieldName(name),
               [&value](lua_State* state) { return PushReferenceToStore(state, value, false); });
}

void LuaTable::SetFunction(int32_t index, LuaFunction value) const
{
    StoreField(*this, FieldIndex(index),
               [&value](lua_State* state) { return PushReferenceToStore(state, value, false); });
}

namespace
{
bool PushNilToStore(lua_State* state)
{
    // Storing nil is how Lua deletes an entry. Next can resume from a key deleted this way, so a
    // walk may remove entries as it goes.
    lua_pushnil(state);
    return true;
}
}  // namespace

void LuaTable::Remove(const char* name) const
{
    StoreField(*this, FieldName(name), PushNilToStore);
}

void LuaTable::Remove(int32_t index) const
{
    StoreField(*this, FieldIndex(index), PushNilToStore);
}

void LuaTable::Remove(const LuaKey& key) const
{
    StoreField(*this, FieldOfWalkKey(key), PushNilToStore);
}

bool LuaTable::HasKey(const char* name) const
{
    const FieldRead field(*this, FieldName(name));
    // LUA_TNONE is -1 and LUA_TNIL is 0, so one comparison rules out both an unreadable and an
    // absent field. A field holding false is present, and so is a value that an __index metamethod
    // supplies.
    return field.Type() > LUA_TNIL;
}

bool LuaTable::HasKey(int32_t index) const
{
    const FieldRead field(*this, FieldIndex(index));
    return field.Type() > LUA_TNIL;
}

bool LuaTable::HasKey(const LuaKey& key) const
{
    const FieldRead field(*this, FieldOfWalkKey(key));
    return field.Type() > LUA_TNIL;
}

LuaScalarField LuaTable::ReadScalar(const char* name) const
{
    const FieldRead field(*this, FieldName(name));
    LuaScalarField scalar;
    // Kind and value come from the same pushed field, which saves a second lookup and keeps a
    // metamethod from answering differently in between.
    scalar.type = KindByName(field);
    lua_State* state = field.State();
    switch (scalar.type)
    {
    case LuaValueType::Bool:
        scalar.boolean = lua_toboolean(state, -1) != 0;
        break;
    case LuaValueType::Number:
        scalar.number = lua_tonumberx(state, -1, nullptr);
        break;
    case LuaValueType::String:
        // Borrowed from Lua, with the same lifetime as the result of GetString.
        scalar.text = lua_tolstring(state, -1, nullptr);
        break;
    default:
        break;
    }
    return scalar;
}

LuaValueType LuaTable::GetType(const char* name) const
{
    return TypeByName(*this, FieldName(name));
}

LuaValueType LuaTable::GetType(int32_t index) const
{
    return TypeByIndex(*this, FieldIndex(index));
}

LuaValueType LuaTable::GetType(const LuaKey& key) const
{
    // Integer keys use the looser test and all others the exact one, so a key gives the same kind
    // as the matching name or index overload. An unset key reads nothing and gives Nil.
    if (key.type == LuaKeyInt)
        return TypeByIndex(*this, FieldOfWalkKey(key));
    return TypeByName(*this, FieldOfWalkKey(key));
}

void LuaTable::CopyField(const LuaTable& source, const char* name) const
{
    CopyFieldByKey(*this, source, FieldName(name));
}

void LuaTable::CopyField(const LuaTable& source, int32_t index) const
{
    CopyFieldByKey(*this, source, FieldIndex(index));
}

void LuaTable::CopyField(const LuaTable& source, const LuaKey& key) const
{
    CopyFieldByKey(*this, source, FieldOfWalkKey(key));
}

Value LuaTable::GetValue(const char* name) const
{
    return ValueOfField(*this, FieldName(name));
}

Value LuaTable::GetValue(int32_t index) const
{
    return ValueOfField(*this, FieldIndex(index));
}

void LuaTable::SetValue(const char* name, Value value) const
{
    // Each kind is passed to the typed setter that fits it, integers widened to 64 bits and floats
    // to double, so the rules on empty references and null text apply here as well.
    switch (value.GetType())
    {
    case TypeId::Bool:
        SetBool(name, value.ToBool());
        return;
    case TypeId::Int32:
    case TypeId::Int64:
        SetInt(name, value.ToInt64());
        return;
    case TypeId::Float:
    case TypeId::Double:
        SetDouble(name, value.ToDouble());
        return;
    case TypeId::CString:
    case TypeId::String:
    case TypeId::StringId:
        SetString(name, value.ToCString());
        return;
    case TypeId::LuaTable:
        SetTable(name, value.ToLuaTable());
        return;
    case TypeId::LuaFunction:
        SetFunction(name, value.ToLuaFunction());
        return;
    default:
        // An unhandled kind is reported and nothing is stored: the field keeps its value rather
        // than being removed.
        VEL_ASSERT_FAIL_MSG("Unhandled TypeId: %s from Key %s", GetTypeIdName(value.GetType()),
                            name != nullptr ? name : "(null)");
        return;
    }
}

LuaKey LuaTable::Next(LuaKey previous) const
{
    // An unset key is both the result for an empty table reference and the end of a walk, so loops
    // over an invalid table simply do not run.
    if (!IsValid())
        return {};
    if (previous.type != LuaKeyInt && previous.type != LuaKeyStr && previous.type != LuaKeyNone)
    {
        VEL_ASSERT_FAIL_MSG("unknown LuaKey type %d", static_cast<int>(previous.type));
        return {};
    }
    // A string key without text would restart the walk.
    if (previous.type == LuaKeyStr && previous.strVal == nullptr)
        return {};
    const int top = lua_gettop(state);
    if (!PushReferencedTable(state, ref, kTableOnTop))
        return {};
    // A nil key makes lua_next start from the beginning, which is what an unset `previous` asks
    // for.
    if (previous.type == LuaKeyInt)
        lua_pushinteger(state, previous.intVal);
    else if (previous.type == LuaKeyStr)
        lua_pushstring(state, previous.strVal);
    else
        lua_pushnil(state);

    // lua_next raises an error for a key the table does not hold. Keys the table holds, and keys
    // cleared during the walk (which Lua still resumes from), are the walk's own; anything else is
    // a caller's mistake that ends the walk, so only a key that reads as absent steps protected.
    bool resumable = true;
    if (previous.IsSet())
    {
        // The lookup consumes a copy of the key, as the original is still needed for lua_next.
        // With table, key and copy on the stack, the table is at -3. The raw access keeps
        // metamethods out of the test.
        lua_pushvalue(state, -1);
        lua_rawget(state, -3);
        resumable = !lua_isnil(state, -1);
        lua_pop(state, 1);
    }

    LuaKey key;
    for (;;)
    {
        if (resumable)
        {
            // lua_next pops the key and pushes the next key and value, or nothing at the end, so
            // the table is at -2 before the call.
            if (lua_next(state, -2) == 0)
                break;
        }
        else
        {
            // The protected call consumes its two arguments, so a second copy of the table goes
            // below the key: table, key becomes table, table, key. The first one stays for further
            // steps of the loop.
            lua_pushvalue(state, -2);
            lua_insert(state, -2);
            if (!RunProtectedAccess(state, &ProtectedTableNext, 2, 2))
            {
                VEL_ASSERT_FAIL_MSG("a table walk resumed from a key the table does not hold");
                break;
            }
            // A nil key is how ProtectedTableNext signals the end.
            if (lua_isnil(state, -2))
                break;
            // The key now on the stack came from the table itself, so any further step can go
            // unprotected.
            resumable = true;
        }
        const int keyType = lua_type(state, -2);
        if (keyType == LUA_TNUMBER)
        {
            const lua_Number number = lua_tonumberx(state, -2, nullptr);
            // LuaKey carries only 32-bit integers, so number keys such as 2.5 or 2^40 cannot be
            // returned and are stepped over.
            if (!IsInt32Number(number))
            {
                lua_pop(state, 1);  // keep the key and step over it
                continue;
            }
            key.type = LuaKeyInt;
            key.intVal = static_cast<int32_t>(number);
        }
        else if (keyType == LUA_TSTRING)
        {
            key.type = LuaKeyStr;
            // lua_tolstring is applied only to keys that are strings already: converting a number
            // key in place would confuse the next lua_next. The text is borrowed from Lua's
            // string, not copied.
            key.strVal = lua_tolstring(state, -2, nullptr);
        }
        // A key that is neither a number nor a string leaves `key` unset, which callers take as
        // the end of the walk.
        break;
    }
    lua_settop(state, top);
    return key;
}

int32_t LuaTable::Count() const
{
    int32_t count = 0;
    // Steps through the entire walk on each call, so the cost grows with the table. Only keys that
    // Next returns are counted: { 10, 20, [2.5] = 1 } gives 2.
    for (LuaKey key = Next(LuaKey()); key.IsSet(); key = Next(key))
        ++count;
    return count;
}

namespace
{

// Declared ahead because the two functions call each other for nested tables.
void AppendTableText(const LuaTable& table, std::string& text, std::vector<const void*>& path);

void AppendFieldText(const LuaTable& table, const LuaKey& key, std::string& text, std::vector<const void*>& path)
{
    lua_State* state = table.state;
    const int top = lua_gettop(state);
    if (!PushReferencedTable(state, table.ref, kTableOnTop))
        return;
    if (key.type == LuaKeyInt)
        lua_pushinteger(state, key.intVal);
    else
        lua_pushstring(state, key.strVal);
    // Raw, so that printing a table never runs its metamethods.
    lua_rawget(state, -2);
    lua_remove(state, -2);  // the stack does not grow with the nesting depth
    switch (lua_type(state, -1))
    {
    case LUA_TTABLE:
    {
        const void* nestedTable = lua_topointer(state, -1);
        // The path holds only the tables being printed at this moment, outermost first. A table
        // that contains itself is therefore cut, while one shared by two sibling entries is
        // printed both times. The depth and length limits also bound tables without cycles.
        if (path.size() >= static_cast<size_t>(LuaTable::kMaxTextDepth) || text.size() >= LuaTable::kMaxTextLength ||
            std::find(path.begin(), path.end(), nestedTable) != path.end())
        {
            text += "{ ... }";
            break;
        }
        // The constructor pops the nested table into the registry, where it stays referenced while
        // its entries are walked.
        const LuaTable nested(state);
        path.push_back(nestedTable);
        AppendTableText(nested, text, path);
        // Must match the push above, or a later sibling holding the same table would be cut as if
        // it were a cycle.
        path.pop_back();
        break;
    }
    case LUA_TFUNCTION:
        text += "function";
        break;
    case LUA_TNUMBER:
    case LUA_TSTRING:
    {
        size_t length = 0;
        // Converts the stack copy only, and the length keeps zero bytes inside a string.
        const char* chars = lua_tolstring(state, -1, &length);
        text.append(chars, length);
        break;
    }
    // Booleans and the remaining kinds add no text, so such an entry shows only its key and the
    // equals sign.
    default:
        break;
    }
    lua_settop(state, top);
}

void AppendTableText(const LuaTable& table, std::string& text, std::vector<const void*>& path)
{
    // The entries 10 and x = "a" give { 1 = 10, x = a }. The order is that of lua_next, which Lua
    // leaves open.
    text += "{ ";
    int count = 0;
    for (LuaKey key = table.Next(LuaKey()); key.IsSet(); key = table.Next(key))
    {
        // The entry limit counts per table, while the length limit covers the whole text, nested
        // tables included. Both are tested before an entry is added, so the last one may carry the
        // text past the limit.
        if (count == LuaTable::kMaxTextEntries || text.size() >= LuaTable::kMaxTextLength)
        {
            text += ", ... [truncated]";
            break;
        }
        if (count > 0)
            text += ", ";
        text += key.toString();
        text += " = ";
        AppendFieldText(table, key, text, path);
        ++count;
    }
    text += " }";
}

// The walk's path for a table text: the table itself, so that an entry holding it is cut.
std::vector<const void*> TextPathOf(const LuaTable& table)
{
    // Uses the state directly, so both callers test IsValid beforehand. lua_topointer serves only
    // as an identity to compare.
    lua_rawgeti(table.state, LUA_REGISTRYINDEX, table.ref);
    std::vector<const void*> path{lua_topointer(table.state, -1)};
    lua_pop(table.state, 1);
    return path;
}

}  // namespace

std::string LuaTable::ToString() const
{
    if (!IsValid())
        return "invalid table";
    // Starting with the table itself means that t.self = t prints as self = { ... } at the first
    // level.
    std::vector<const void*> path = TextPathOf(*this);
    std::string text;
    AppendTableText(*this, text, path);
    return text;
}

std::vector<std::string> LuaTable::GetValuesAsStrings() const
{
    std::vector<std::string> values;
    if (!IsValid())
        return values;
    // One path serves all entries, because AppendFieldText leaves it as it found it. Each value
    // has its own text, so the length limit applies to each separately.
    std::vector<const void*> path = TextPathOf(*this);
    for (LuaKey key = Next(LuaKey()); key.IsSet(); key = Next(key))
    {
        std::string text;
        AppendFieldText(*this, key, text, path);
        values.push_back(std::move(text));
    }
    return values;
}

bool LuaTable::GetBoolByStringKey(const char* name) const
{
    return GetBool(name, false);
}

int32_t LuaTable::GetIntByStringKey(const char* name) const
{
    // Goes through double and TruncateToInt32, unlike GetInt, which has Lua convert to an integer
    // and then keeps the low 32 bits.
    return TruncateToInt32(GetDouble(name, 0.0));
}

std::string LuaTable::GetStringByStringKey(const char* name) const
{
    // The fallback must not be null, since a std::string is built from it. The caller gets its own
    // copy, free of the lifetime limits of GetString.
    return GetString(name, "");
}

}  // namespace vel
