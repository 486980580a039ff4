// The script call tracer stored as the Lua global "newFunctionCall".
#include "Code/Script/ScriptCallTracing.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"

#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace vel
{

namespace
{

// Counts the terminator, so a text holds at most 511 characters. It is signed like
// CallTraceText::len, which keeps the length comparisons free of sign conversion.
constexpr int32_t kTraceBufferSize = static_cast<int32_t>(sizeof(CallTraceText::buffer));
// A table dump stops listing fields once the text is this long, so its closing piece still fits.
constexpr int32_t kTableDumpStop = 492;
// Upper bound of the level search in GetStackDepth, and so of the indentation: counted from level
// 2, a very deep stack gives (32 - 2) * 4 = 120 blanks.
constexpr int kMaxStackDepth = 32;
constexpr int kIndentPerLevel = 4;
// How the formatter writes a missing text.
constexpr const char* kNullText = "(null)";

// Matched exactly and with case, for calls and returns alike. A call to one of these also leaves
// "lastGoodThreadInfo" untouched, because TraceCall returns before it stores the site.
constexpr const char* kIgnoredTraceFunctions[] = {"dispatch",
                                                  "resume",
                                                  "func",
                                                  "push",
                                                  "pop",
                                                  "peek",
                                                  "newvar",
                                                  "rawset",
                                                  "for iterator",
                                                  "pairs",
                                                  "yield",
                                                  "on",
                                                  "isrunning",
                                                  "create",
                                                  "cmp_multitype",
                                                  "orderedPairs",
                                                  "__genOrderedIndex",
                                                  "orderedNext",
                                                  "unpackTableArgs",
                                                  "unpackTableArgsInternal",
                                                  "DeepCopyTable",
                                                  "GetStackLevel",
                                                  "GetGlobalRng",
                                                  "Random",
                                                  "RandomNumber"};
constexpr const char* kWaitFunctionNames[] = {
    "__newindex", "wait", "waitUnmodified", "waitUntil", "notify", "notifyExistingWaiters", "thread", "assert"};

// The array size is deduced, so a name can be added to either list without keeping a count.
template <size_t N>
bool IsListed(const char* name, const char* const (&names)[N])
{
    if (name == nullptr)
        return false;
    for (const char* listed : names)
        if (std::strcmp(name, listed) == 0)
            return true;
    return false;
}

// Passing a null pointer to "%s" is undefined, so texts that Lua could not convert go through here
// first.
const char* TextOrNull(const char* text)
{
    return text != nullptr ? text : kNullText;
}

// Lua gives slots that are not named variables a name in parentheses, such as "(*temporary)"; the
// locals listing leaves those out.
bool StartsWithParenthesis(const char* name)
{
    return name != nullptr && name[0] == '(';
}

// The indentation of a trace line: the levels below `level`, four blanks each.
int TraceIndent(lua_State* state, int level)
{
    // GetStackDepth can answer less than `level` when that level does not exist, hence the clamp
    // at zero. With levels 0 to 5 present and `level` 2 the search answers 6, so the indent is (6
    // - 2) * 4 = 16 blanks.
    const int depth = GetStackDepth(state, level) - level;
    return (depth > 0 ? depth : 0) * kIndentPerLevel;
}

// Lua offers no direct view of the values being returned, so this looks through the temporaries of
// the calling function's frame and takes the first one that yields text. Level 0 is
// newFunctionCall itself, level 1 the Lua function that called it.
void TraceReturn(lua_State* state)
{
    CallTraceText text;
    VEL_CHECK(!text.len, "!text->len", nullptr);

    lua_Debug returning;
    if (lua_getstack(state, 1, &returning) == 0 || lua_getinfo(state, "nSl", &returning) == 0)
        return;
    // The name comes first in the test because Lua leaves it null when it cannot tell how the
    // function was called, and strcmp needs a real string. "=[C]" is the source Lua reports for
    // native functions.
    if (returning.name == nullptr || std::strcmp(returning.name, "__newindex") == 0 ||
        std::strcmp(returning.source, "=[C]") == 0 || IsIgnoredTraceFunction(returning.name))
        return;

    // Ends at the first temporary that adds characters. An empty string, or one too long for the
    // buffer, leaves the length at 0 and the search goes on.
    for (int local = 1; text.len == 0; ++local)
    {
        // A found slot pushes its value, which the pop at the end of the pass removes; a null name
        // pushes nothing, so leaving the loop here needs no pop.
        const char* name = lua_getlocal(state, &returning, local);
        if (name == nullptr)
            break;
        const int kind = lua_type(state, -1);
        if (std::strcmp(name, "(*temporary)") == 0 &&
            (kind == LUA_TSTRING || kind == LUA_TNUMBER || kind == LUA_TBOOLEAN))
            AppendValueText(state, -1, &text);
        lua_pop(state, 1);
    }

    // The returns of the wait machinery are not traced.
    if (text.len == 0 || IsWaitFunctionName(text.buffer))
        return;
    // The empty string printed with a width of "%*s" produces the indentation; a width of 0 prints
    // none.
    if (ConfigOptions::VerboseScriptLogging)
        DebugPrintf(kDebugPrintCategoryScript, "%*sReturned: %s [%s, Ln %d]", TraceIndent(state, 2), "", text.buffer,
                    returning.source, returning.currentline);
}

// Appends the locals of the traced function at `traced` as " name = text" pieces.
void AppendLocalsText(lua_State* state, lua_Debug* traced, CallTraceText* text)
{
    // Tells whether a separator is needed. It changes only when a local is written, so with a =
    // "x", b = nil and c = true the result is " a = x, c = true", with no gap for b.
    bool first = true;
    for (int local = 1;; ++local)
    {
        const char* name = lua_getlocal(state, traced, local);
        if (name == nullptr)
            break;
        if (!StartsWithParenthesis(name))
        {
            const char* valueText = nullptr;
            switch (lua_type(state, -1))
            {
            case LUA_TBOOLEAN:
                valueText = lua_toboolean(state, -1) ? "true" : "false";
                break;
            case LUA_TNUMBER:
            case LUA_TSTRING:
                // Converting a number changes the stack slot in place, but lua_getlocal pushed a
                // copy, so the traced function's own variable keeps its type.
                valueText = lua_tolstring(state, -1, nullptr);
                break;
            case LUA_TFUNCTION:
                // Null for a function that is not itself a global variable, in which case the
                // local is left out of the line.
                valueText = FindGlobalFunctionName(state, -1);
                break;
            case LUA_TTABLE:
                AppendTraceText(text, first ? " %s = " : ", %s = ", name);
                AppendTableText(state, name, text);
                first = false;
                break;
            default:
                break;
            }
            if (valueText != nullptr)
            {
                // Must run before the pop: the text may belong to a string that only this stack
                // slot keeps alive.
                AppendTraceText(text, first ? " %s = %s" : ", %s = %s", name, valueText);
                first = false;
            }
        }
        lua_pop(state, 1);
    }
}

// The text of a value's kind as a "__newindex" trace writes it.
const char* AssignedKindText(lua_State* state, int index)
{
    switch (lua_type(state, index))
    {
    case LUA_TTABLE:
        return "table";
    case LUA_TFUNCTION:
        return "function";
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) ? "true" : "false";
    case LUA_TSTRING:
    case LUA_TNUMBER:
        return lua_tolstring(state, index, nullptr);
    default:
        return "";
    }
}

// Works out the call site, stores it in "lastGoodThreadInfo" whether or not logging is on, then
// builds the line. Each early return before the store leaves the previous site in the global.
void TraceCall(lua_State* state)
{
    int level = 1;
    lua_Debug traced;
    if (lua_getstack(state, level, &traced) == 0 || lua_getinfo(state, "nSl", &traced) == 0)
        return;
    // A negative linedefined marks a native function, which has no Lua source line to report.
    if (traced.name == nullptr || traced.linedefined < 0 || IsIgnoredTraceFunction(traced.name))
        return;
    if (std::strcmp(traced.name, "wait") == 0)
    {
        // A wait of the AI reports where the AI wait was called.
        lua_Debug waiter;
        if (lua_getstack(state, 2, &waiter) == 0 || lua_getinfo(state, "nSl", &waiter) == 0)
            return;
        // Only the site moves outward: with level 2 it is read from level 3, the caller of AIWait,
        // while the name and locals printed are still those of "wait".
        if (IsAIWaitName(waiter.name))
            level = 2;
    }

    lua_Debug site;
    if (lua_getstack(state, level + 1, &site) == 0)
        return;
    // Fallback position inside the traced function, used only if the site's details cannot be
    // read.
    const char* source = traced.source;
    int line = traced.currentline;
    const char* siteName = nullptr;
    if (lua_getinfo(state, "nSl", &site) != 0)
    {
        // From here `level` is that of the site itself, and the indentation at the end counts from
        // the level above it.
        ++level;
        source = site.source;
        line = site.currentline;
        siteName = site.name;
    }

    // Each lua_setfield pops the value it stores and lua_setglobal pops the table, so the stack is
    // back to the arguments of newFunctionCall afterwards. The "__newindex" branch below relies on
    // that when it reads the top slot.
    lua_createtable(state, 0, 3);
    lua_pushstring(state, source);
    lua_setfield(state, -2, "source");
    lua_pushinteger(state, line);
    lua_setfield(state, -2, "currentline");
    // A null name pushes nil, so the table then simply has no "name" field.
    lua_pushstring(state, siteName);
    lua_setfield(state, -2, "name");
    lua_setglobal(state, "lastGoodThreadInfo");

    CallTraceText text;
    if (std::strcmp(traced.name, "__newindex") != 0)
    {
        AppendTraceText(&text, "%s(", traced.name);
        AppendLocalsText(state, &traced, &text);
        AppendTraceText(&text, " ) [%s, Ln %d]", source, line);
    }
    else
    {
        const int top = lua_gettop(state);
        AppendTraceText(&text, "%s = %s [%s, Ln %d]", TextOrNull(lua_tolstring(state, top, nullptr)),
                        AssignedKindText(state, top), source, line);
    }

    if (ConfigOptions::VerboseScriptLogging)
        DebugPrintf(kDebugPrintCategoryScript, "%*s%s", TraceIndent(state, level + 1), "", text.buffer);
}

}  // namespace

// Measures the piece first, then writes it only if it fits with its terminator. At length 500 a
// piece of 11 characters is written and ends at 511; one of 12 is dropped whole, and a shorter
// piece may still follow it.
int32_t AppendTraceText(CallTraceText* text, const char* format, ...)
{
    VEL_CHECK(text->len < kTraceBufferSize, "text->len < sizeof( text->buffer )", nullptr);
    if (text->len >= kTraceBufferSize || text->len < 0)
        return text->len;

    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    // Measuring consumes an argument list, so it works on a copy and the original stays usable for
    // the actual write.
    va_copy(measuring, arguments);
    const int pieceLength = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (pieceLength < 0)
    {
        // At 511 no later piece of one or more characters fits, so the text takes nothing further.
        text->len = kTraceBufferSize - 1;
    }
    else if (text->len + pieceLength < kTraceBufferSize)
    {
        const int written = std::vsnprintf(text->buffer + text->len, static_cast<size_t>(kTraceBufferSize - text->len),
                                           format, arguments);
        text->len = written < 0 ? kTraceBufferSize - 1 : text->len + written;
    }
    va_end(arguments);
    text->buffer[text->len] = '\0';
    return text->len;
}

void AppendValueText(lua_State* state, int index, CallTraceText* text)
{
    switch (lua_type(state, index))
    {
    case LUA_TBOOLEAN:
        AppendTraceText(text, "%s", lua_toboolean(state, index) ? "true" : "false");
        break;
    case LUA_TNUMBER:
    {
        // 3.5 prints as "3.500000", while 4294967297 (2^32 + 1) wraps to "1". The 9.2e18 limit
        // keeps the value within the range of int64_t, outside of which the conversion is
        // undefined; larger values, infinities and NaN take the "%f" form.
        const double value = lua_tonumber(state, index);
        // Whole numbers print as 32-bit integers (wrapping as the integer conversion does).
        if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 9.2e18)
            AppendTraceText(text, "%d", static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value))));
        else
            AppendTraceText(text, "%f", value);
        break;
    }
    case LUA_TSTRING:
        AppendTraceText(text, "%s", lua_tolstring(state, index, nullptr));
        break;
    case LUA_TTABLE:
        // Prints the table's address, which tells two tables apart but says nothing of their
        // contents.
        AppendTraceText(text, "table: %p", lua_topointer(state, index));
        break;
    default:
        break;
    }
}

void AppendTableText(lua_State* state, const char* localName, CallTraceText* text)
{
    VEL_CHECK(lua_type(state, -1) == LUA_TTABLE, "(lua_type(L, (-1)) == 5)", nullptr);
    // An absolute index, because the pushes below would shift a relative one.
    const int top = lua_gettop(state);
    if (lua_type(state, -1) != LUA_TTABLE)
        return;

    if (localName != nullptr && (std::strcmp(localName, "triggerArgs") == 0 || std::strcmp(localName, "args") == 0))
    {
        AppendTraceText(text, "{");
        lua_pushnil(state);
        while (lua_next(state, top) != 0)
        {
            if (text->len >= kTableDumpStop)
            {
                // Leaving the walk early means removing the key and value that lua_next pushed;
                // when it ends by itself it has already removed the key.
                lua_pop(state, 2);
                break;
            }
            // The key is read through a copy: converting it in place would break the walk.
            lua_pushvalue(state, -2);
            const char* key = nullptr;
            if (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER)
                key = lua_tolstring(state, -1, nullptr);
            if (key != nullptr && key[0] != '(')
            {
                // lua_tolstring gives null for anything but strings and numbers, so booleans are
                // spelled out here and a nested table shows as "(null)".
                const char* value = lua_type(state, -2) == LUA_TBOOLEAN ? (lua_toboolean(state, -2) ? "true" : "false")
                                                                        : lua_tolstring(state, -2, nullptr);
                AppendTraceText(text, " %s = %s,", key, TextOrNull(value));
            }
            // Removes the key copy and the value, leaving the original key on top for the next
            // lua_next.
            lua_pop(state, 2);
        }
        AppendTraceText(text, " }");
    }
    else
    {
        // Written in this order, and only when the field holds a string or number. A table with
        // Name = "x" and Cue = "y" becomes "{ Name = x, Cue = y, }"; one with none of them falls
        // back to its address.
        static constexpr const char* kSummaryFields[] = {"Name", "ObjectId", "Id", "Cue"};
        bool any = false;
        for (const char* field : kSummaryFields)
        {
            lua_getfield(state, top, field);
            const int kind = lua_type(state, -1);
            if (kind == LUA_TSTRING || kind == LUA_TNUMBER)
            {
                AppendTraceText(text, any ? " %s = %s," : "{ %s = %s,", field, lua_tolstring(state, -1, nullptr));
                any = true;
            }
            lua_pop(state, 1);
        }
        if (any)
            AppendTraceText(text, " }");
        else
            AppendValueText(state, top, text);
    }
    VEL_CHECK(top == lua_gettop(state), "top == lua_gettop( L )", nullptr);
}

// Walks the whole global table for each lookup, comparing functions by identity. A function stored
// only inside another table is not found, and one held by several globals gets whichever name the
// walk meets first.
const char* FindGlobalFunctionName(lua_State* state, int valueIndex)
{
    VEL_CHECK(lua_type(state, valueIndex) == LUA_TFUNCTION, "(lua_type(L, (valueIndex)) == 6)", nullptr);
    // The lookup pushes the global table, a key and a value, so a relative index such as -1 would
    // soon point elsewhere.
    const int value = lua_absindex(state, valueIndex);
    const int top = lua_gettop(state);
    const char* found = nullptr;
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushnil(state);
    while (lua_next(state, -2) != 0)
    {
        // Only string keys are accepted, so reading the name below converts nothing in place and
        // cannot disturb the walk.
        if (lua_type(state, -2) == LUA_TSTRING && lua_compare(state, -1, value, LUA_OPEQ) != 0)
        {
            found = lua_tolstring(state, -2, nullptr);
            break;
        }
        lua_pop(state, 1);
    }
    // Clears the stack for both outcomes: a match leaves the table, key and value on it, an
    // exhausted walk only the table.
    lua_settop(state, top);
    return found;
}

// Binary search, valid because stack levels have no gaps. From level 1 with levels 0 to 5 present
// it probes 16, 8, 4 and 6 and answers 5. With levels 0 to 4 the same probes also answer 5, since
// the last candidate is not probed.
int GetStackDepth(lua_State* state, int startLevel)
{
    int low = startLevel;
    int high = kMaxStackDepth;
    lua_Debug record;
    while (low < high)
    {
        const int middle = (low + high) / 2;
        if (lua_getstack(state, middle, &record) != 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return high;
}

bool IsIgnoredTraceFunction(const char* name)
{
    return IsListed(name, kIgnoredTraceFunctions);
}

bool IsWaitFunctionName(const char* name)
{
    return IsListed(name, kWaitFunctionNames);
}

bool IsAIWaitName(const char* name)
{
    return name != nullptr && std::strcmp(name, "AIWait") == 0;
}

int newFunctionCall(lua_State* state)
{
    size_t length = 0;
    const char* text = luaL_checklstring(state, 1, &length);
    // The length is compared as well, so only the exact text "return" counts; "returned" is traced
    // as a call.
    if (length == 6 && std::memcmp(text, "return", 6) == 0)
        TraceReturn(state);
    else
        TraceCall(state);
    // The number of results handed back to Lua.
    return 0;
}

}  // namespace vel
