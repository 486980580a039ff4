// Fuzzes the script library "utf8" in a state opened as the engine opens it. An input is
//   byte 0 flags, bytes 1 and 2 two positions (signed), bytes 3 and 4 the lengths of the subject
//   and the pattern, then the subject, the pattern and the replacement text (at most 64 bytes).
// A fixed script calls every function with them: the pattern functions and everything that may
// refuse its arguments in protected calls (a Lua error is a fine answer), the rest directly. It
// checks what must hold for any text: the functions agree on the number of characters, sub and
// remove split the text, positions stay inside it, and over ASCII the pattern functions answer as
// Lua's string functions do. A broken invariant, an error outside a protected call, a sanitizer
// report or a hang is a finding.
#include "FuzzSupport.h"

#include "Code/Script/LuaInterface.h"
#include "Platform/Os/Log.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <string>

namespace
{
using namespace vel;
using fuzz::Check;

constexpr size_t kFuzzHeaderBytes = 5;
constexpr size_t kMaxReplacementBytes = 64;

constexpr const char kUtf8FuzzScript[] = R"lua(
local S, P, R, I, J, F, ascii, check = ...
local flag = function(bit) return math.floor(F / bit) % 2 == 1 end
local pack = function(...) return { n = select("#", ...), ... } end

local n = utf8.len(S)
local codes = pack(utf8.byte(S, 1, -1))
check(codes.n == n, "byte gives one code per character")
check(utf8.len(utf8.char(table.unpack(codes, 1, codes.n))) == n, "char writes one character per code")
check(#utf8.reverse(S) == #S, "reverse keeps every byte")
check(#utf8.sub(S, I, J) + #utf8.remove(S, I, J) == #S, "sub and remove split the text")
check(utf8.len(utf8.sub(S, I)) <= n, "a slice is no longer than the text")
check(#utf8.insert(S, I, P) == #S + #P and #utf8.insert(S, P) == #S + #P, "insert adds the text")
for _, name in ipairs({ "lower", "upper", "title", "fold" }) do
    check(utf8.len(utf8[name](S)) == n, name .. " keeps the number of characters")
    pcall(utf8[name], I * 4099 + J)
end
pcall(utf8.escape, P)
pcall(utf8.char, I * 8209 + J)

local walked = 0
for p, c in utf8.next, S do
    walked = walked + 1
    check(p >= 1 and p <= #S and c == codes[walked], "next walks the characters in order")
end
check(walked == n, "next walks every character")
for _, found in ipairs({ pack(utf8.charpos(S, I, J)), pack(utf8.charpos(S, J)), pack(utf8.next(S, I, J)) }) do
    if found.n > 0 then
        check(found[1] >= 1 and found[1] <= #S and utf8.next(S, found[1], 0) == found[1],
              "a position is a character's first byte")
    end
end
local width = utf8.width(S, flag(1), J % 3)
local index, column = utf8.widthindex(S, I, flag(1), J % 3)
check(width >= 0 and index >= 1 and index <= n + 1 and (column == nil or column >= 1), "widths stay in the text")
check(utf8.ncasecmp(S, P) == -utf8.ncasecmp(P, S) and utf8.ncasecmp(S, S) == 0, "ncasecmp orders")

local replacements = { R, { [S] = R, a = false }, function(a) if flag(2) then return a end end }
local replacement = replacements[F % 3 + 1]
local function gmatchAll(library)
    local found = {}
    for a, b in library.gmatch(S, P) do
        found[#found + 1] = tostring(a) .. "|" .. tostring(b)
        if #found > 300 then break end
    end
    return table.concat(found, ",")
end
local calls = {
    function(library) return library.find(S, P, I, flag(4)) end,
    function(library) return library.match(S, P, J) end,
    function(library) return library.gsub(S, P, replacement, J) end,
    function(library) return gmatchAll(library) end,
}
for k, call in ipairs(calls) do
    local ours = pack(pcall(call, utf8))
    if k == 1 and ours[1] and ours[2] then
        check(ours[2] >= 1 and ours[3] >= ours[2] - 1 and ours[3] <= n, "find's bounds are characters")
    end
    -- A runaway pattern stops at the step budget; the string functions would run on.
    if ascii and not (not ours[1] and string.find(ours[2], "pattern too complex", 1, true)) then
        local theirs = pack(pcall(call, string))
        local same = ours.n == theirs.n
        for i = 1, ours.n do
            same = same and ours[i] == theirs[i]
        end
        check(same, "pattern call " .. k .. " answers as the string library: " .. tostring(ours[2]) .. " / " ..
              tostring(theirs[2]))
    end
end
)lua";

int FuzzCheck(lua_State* state)
{
    Check(lua_toboolean(state, 1), luaL_optstring(state, 2, "unnamed"));
    return 0;
}

bool IsAscii(const std::string& text)
{
    for (char c : text)
    {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Log::SetConsoleLevels(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < kFuzzHeaderBytes)
        return 0;
    const char* rest = reinterpret_cast<const char*>(data) + kFuzzHeaderBytes;
    const size_t restSize = size - kFuzzHeaderBytes;
    const size_t subjectSize = std::min<size_t>(data[3], restSize);
    const size_t patternSize = std::min<size_t>(data[4], restSize - subjectSize);
    const std::string subject(rest, subjectSize);
    const std::string pattern(rest + subjectSize, patternSize);
    const std::string replacement(rest + subjectSize + patternSize,
                                  std::min(kMaxReplacementBytes, restSize - subjectSize - patternSize));

    LuaInterface lua;
    Check(lua.IsValid(), "a state opens");
    lua_State* state = lua.GetState();
    const int base = lua_gettop(state);
    Check(luaL_loadbuffer(state, kUtf8FuzzScript, sizeof(kUtf8FuzzScript) - 1, "=LuaUtf8Fuzz") == LUA_OK,
          "the fuzz script compiles");
    lua_pushlstring(state, subject.data(), subject.size());
    lua_pushlstring(state, pattern.data(), pattern.size());
    lua_pushlstring(state, replacement.data(), replacement.size());
    lua_pushinteger(state, static_cast<int8_t>(data[1]));
    lua_pushinteger(state, static_cast<int8_t>(data[2]));
    lua_pushinteger(state, data[0]);
    lua_pushboolean(state, IsAscii(subject) && IsAscii(pattern));
    lua_pushcfunction(state, &FuzzCheck);
    if (lua_pcall(state, 8, 0, 0) != LUA_OK)
    {
        fprintf(stderr, "error outside a protected call: %s\n", lua_tostring(state, -1));
        abort();
    }
    Check(lua_gettop(state) == base, "the script leaves the stack as it found it");
    lua.Close();
    return 0;
}
