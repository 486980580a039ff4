// The script library "utf8" beside Lua 5.2's own string functions, both called from the same
// state (opened as the engine opens it) on the same texts of about 8 KB:
// - Ascii: English prose, where both libraries see the same characters;
// - Mixed: Latin with accents, Cyrillic, Greek, Chinese, Japanese and emoji, one to four bytes a
//   character (the string functions still count bytes there; the figures compare the cost).
// Each call is one of the library's: len(text), sub(text, 2000, 2100), upper(text) and
// gsub(text, "%s+", " "), through lua_call as a script makes it.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/LuaUtf8Bench
#include "Code/Script/LuaInterface.h"

#include <benchmark/benchmark.h>
#include <lua.h>

#include <string>

namespace vel
{
namespace
{

constexpr size_t kBenchTextBytes = 8192;
constexpr const char* kAsciiSentence = "The quick brown fox jumps over the lazy dog, then rests by the river bank. ";
constexpr const char* kMixedSentence = "Crème brûlée à la façade; Съешь же ещё этих булок. Ελληνικά γράμματα "
                                       "中文字符和标点。日本語のテキスト 😀🎉 ";

std::string RepeatToSize(const char* sentence)
{
    std::string text;
    while (text.size() < kBenchTextBytes)
        text += sentence;
    return text;
}

enum class Utf8BenchCall
{
    Len,
    Sub,
    Upper,
    Gsub,
};

// Calls library.name on one text as a script would, the function and the text kept on the stack.
void BM_LibraryCall(benchmark::State& state, const char* library, Utf8BenchCall call, const char* sentence)
{
    static const char* const kNames[] = {"len", "sub", "upper", "gsub"};
    const std::string text = RepeatToSize(sentence);
    LuaInterface lua;
    lua_State* luaState = lua.GetState();
    lua_getglobal(luaState, library);
    lua_getfield(luaState, -1, kNames[static_cast<int>(call)]);
    lua_pushlstring(luaState, text.data(), text.size());
    for (auto _ : state)
    {
        lua_pushvalue(luaState, -2);
        lua_pushvalue(luaState, -2);
        int arguments = 1;
        if (call == Utf8BenchCall::Sub)
        {
            lua_pushinteger(luaState, 2000);
            lua_pushinteger(luaState, 2100);
            arguments = 3;
        }
        else if (call == Utf8BenchCall::Gsub)
        {
            lua_pushliteral(luaState, "%s+");
            lua_pushliteral(luaState, " ");
            arguments = 3;
        }
        lua_call(luaState, arguments, 1);
        benchmark::DoNotOptimize(lua_touserdata(luaState, -1));
        lua_pop(luaState, 1);
    }
    lua_pop(luaState, 3);
    lua.Close();
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

BENCHMARK_CAPTURE(BM_LibraryCall, Len_Utf8_Ascii, "utf8", Utf8BenchCall::Len, kAsciiSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Len_String_Ascii, "string", Utf8BenchCall::Len, kAsciiSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Len_Utf8_Mixed, "utf8", Utf8BenchCall::Len, kMixedSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Len_String_Mixed, "string", Utf8BenchCall::Len, kMixedSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Sub_Utf8_Ascii, "utf8", Utf8BenchCall::Sub, kAsciiSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Sub_String_Ascii, "string", Utf8BenchCall::Sub, kAsciiSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Sub_Utf8_Mixed, "utf8", Utf8BenchCall::Sub, kMixedSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Sub_String_Mixed, "string", Utf8BenchCall::Sub, kMixedSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Upper_Utf8_Ascii, "utf8", Utf8BenchCall::Upper, kAsciiSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Upper_String_Ascii, "string", Utf8BenchCall::Upper, kAsciiSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Upper_Utf8_Mixed, "utf8", Utf8BenchCall::Upper, kMixedSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Upper_String_Mixed, "string", Utf8BenchCall::Upper, kMixedSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Gsub_Utf8_Ascii, "utf8", Utf8BenchCall::Gsub, kAsciiSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Gsub_String_Ascii, "string", Utf8BenchCall::Gsub, kAsciiSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Gsub_Utf8_Mixed, "utf8", Utf8BenchCall::Gsub, kMixedSentence);
BENCHMARK_CAPTURE(BM_LibraryCall, Gsub_String_Mixed, "string", Utf8BenchCall::Gsub, kMixedSentence);

}  // namespace
}  // namespace vel
