// Saving and loading a script state of about 1 MiB (a game-state table of runs, rooms, flags and
// counters nested a few levels, with numbers, strings and booleans) through the script-state
// serialiser beside msgpack-c over the same tree: msgpack_pack_* into an msgpack_sbuffer while the
// table is walked from Lua, and msgpack_unpack_next with the unpacked objects pushed back as Lua
// values. Both sides start from and end in the same Lua 5.2 state, so the ratio compares the
// encodings and their walks, not the state.
#include "Code/Players/Luabins.h"

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <msgpack.h>

#include <string>

namespace vel
{
namespace
{
// Every value follows from the loop counters, so each state built from this chunk holds the same
// tree. One run makes 11 tables (itself, Rooms and its six rooms, Hero, Weapons, Traits), so 1400
// runs and the three outer tables give 15403.
constexpr const char kGameState[] = R"(
local state = { Version = 17, LocationName = "Shrine Hall", CompletedRunsCache = 42, Flags = {}, Runs = {} }
for i = 1, 600 do state.Flags["Flag" .. i] = (i % 3 == 0) end
for i = 1, 1400 do
    local run = { Id = i, Name = "Run" .. i, Cleared = i % 2 == 0, Depth = i * 0.5, Rooms = {}, Hero = {} }
    for r = 1, 6 do run.Rooms[r] = { Name = "Room" .. r, Reward = "Gold", Count = r * 10, Visited = true } end
    run.Hero = { Health = 100 - i % 50, Weapons = { Sword = true, Bow = i % 5 == 0 }, Traits = { "Swift", "Bold" } }
    state.Runs[i] = run
end
return state
)";

// Owns the Lua state and keeps the table at mTableIndex until the state closes. Code using it must
// leave the stack as it found it, or values pile up with each iteration.
class GameStateFixture
{
public:
    GameStateFixture()
    {
        mState = luaL_newstate();
        luaL_openlibs(mState);
        luaL_dostring(mState, kGameState);
        // The chunk's one return value is on top of a stack that was empty before, so the index is
        // 1. It is absolute and stays right while values are pushed above it.
        mTableIndex = lua_gettop(mState);
    }
    ~GameStateFixture() { lua_close(mState); }

    lua_State* mState;
    int mTableIndex;
};

// Appends one value to the packer, calling itself for tables. The index must be absolute, because
// the table case pushes keys and values that would shift a negative one. Lists are written as maps
// too: { "Swift", "Bold" } becomes two pairs with the keys 1 and 2.
void PackValue(lua_State* state, int index, msgpack_packer& packer)
{
    switch (lua_type(state, index))
    {
    case LUA_TBOOLEAN:
        lua_toboolean(state, index) ? msgpack_pack_true(&packer) : msgpack_pack_false(&packer);
        break;
    case LUA_TNUMBER:
        msgpack_pack_double(&packer, lua_tonumber(state, index));
        break;
    case LUA_TSTRING:
    {
        size_t length = 0;
        // Reached for real strings only. On a number key this call would turn the key into a
        // string in place and confuse the lua_next walk above it.
        const char* text = lua_tolstring(state, index, &length);
        msgpack_pack_str(&packer, length);
        msgpack_pack_str_body(&packer, text, length);
        break;
    }
    case LUA_TTABLE:
    {
        // Counted first, as the map header comes before its pairs.
        uint32_t pairs = 0;
        lua_pushnil(state);
        while (lua_next(state, index) != 0)
        {
            ++pairs;
            // Pops the value but keeps the key, which the next lua_next needs to go on.
            lua_pop(state, 1);
        }
        msgpack_pack_map(&packer, pairs);
        lua_pushnil(state);
        while (lua_next(state, index) != 0)
        {
            // The key is at top - 1 and the value at top. Each open level holds two slots, so this
            // tree, five tables deep, reaches slot 11, within the 20 Lua grants without
            // lua_checkstack.
            const int top = lua_gettop(state);
            PackValue(state, top - 1, packer);
            PackValue(state, top, packer);
            lua_pop(state, 1);
        }
        break;
    }
    default:
        msgpack_pack_nil(&packer);
    }
}

// Pushes exactly one value whatever the object's type, which the map case relies on to find its
// table at -3 after a key and a value.
void PushObject(lua_State* state, const msgpack_object& object)
{
    switch (object.type)
    {
    case MSGPACK_OBJECT_BOOLEAN:
        lua_pushboolean(state, object.via.boolean);
        break;
    case MSGPACK_OBJECT_FLOAT64:
    case MSGPACK_OBJECT_FLOAT32:
        // msgpack-c widens a 32-bit float when unpacking, so f64 holds the value for both types.
        lua_pushnumber(state, object.via.f64);
        break;
    case MSGPACK_OBJECT_POSITIVE_INTEGER:
        lua_pushnumber(state, static_cast<double>(object.via.u64));
        break;
    case MSGPACK_OBJECT_NEGATIVE_INTEGER:
        lua_pushnumber(state, static_cast<double>(object.via.i64));
        break;
    case MSGPACK_OBJECT_STR:
        lua_pushlstring(state, object.via.str.ptr, object.via.str.size);
        break;
    case MSGPACK_OBJECT_MAP:
        // Room for all pairs is reserved in the hash part, as lists come back as maps with number
        // keys.
        lua_createtable(state, 0, static_cast<int>(object.via.map.size));
        for (uint32_t i = 0; i < object.via.map.size; ++i)
        {
            PushObject(state, object.via.map.ptr[i].key);
            PushObject(state, object.via.map.ptr[i].val);
            lua_rawset(state, -3);
        }
        break;
    default:
        lua_pushnil(state);
    }
}

std::string LuabinsBytes(GameStateFixture& fixture)
{
    LuabinsSave(fixture.mState, fixture.mTableIndex, fixture.mTableIndex);
    size_t length = 0;
    const char* bytes = lua_tolstring(fixture.mState, -1, &length);
    // Copied before the pop, since Lua may collect the string once it is off the stack.
    std::string saved(bytes, length);
    lua_pop(fixture.mState, 1);
    return saved;
}

void BM_LuabinsSave(benchmark::State& state)
{
    GameStateFixture fixture;
    size_t bytes = 0;
    for (auto _ : state)
    {
        LuabinsSave(fixture.mState, fixture.mTableIndex, fixture.mTableIndex);
        // Reads the length without copying the bytes.
        bytes = lua_rawlen(fixture.mState, -1);
        lua_pop(fixture.mState, 1);
    }
    // Each rate is counted over the format's own size, so compare times, or read the rate beside
    // this counter.
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_MsgpackSave(benchmark::State& state)
{
    GameStateFixture fixture;
    size_t bytes = 0;
    for (auto _ : state)
    {
        msgpack_sbuffer buffer;
        // Starts empty in each iteration, so growing the buffer is part of the measured time.
        msgpack_sbuffer_init(&buffer);
        msgpack_packer packer;
        msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
        PackValue(fixture.mState, fixture.mTableIndex, packer);
        // The result becomes a Lua string, as the script's save does with its bytes.
        lua_pushlstring(fixture.mState, buffer.data, buffer.size);
        bytes = buffer.size;
        lua_pop(fixture.mState, 1);
        msgpack_sbuffer_destroy(&buffer);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_LuabinsLoad(benchmark::State& state)
{
    GameStateFixture fixture;
    const std::string saved = LuabinsBytes(fixture);
    for (auto _ : state)
    {
        int count = 0;
        LuabinsLoad(fixture.mState, reinterpret_cast<const uint8_t*>(saved.data()), saved.size(), count);
        // Pops as many values as the load reported, leaving the fixture's table in place.
        lua_pop(fixture.mState, count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * saved.size()));
}

void BM_MsgpackLoad(benchmark::State& state)
{
    GameStateFixture fixture;
    msgpack_sbuffer buffer;
    msgpack_sbuffer_init(&buffer);
    msgpack_packer packer;
    msgpack_packer_init(&packer, &buffer, msgpack_sbuffer_write);
    // Packed once, outside the timing; the buffer must outlive the loop, which unpacks from it.
    PackValue(fixture.mState, fixture.mTableIndex, packer);
    for (auto _ : state)
    {
        msgpack_unpacked unpacked;
        msgpack_unpacked_init(&unpacked);
        // Back to zero each time, so every iteration unpacks the same single object.
        size_t offset = 0;
        if (msgpack_unpack_next(&unpacked, buffer.data, buffer.size, &offset) == MSGPACK_UNPACK_SUCCESS)
            PushObject(fixture.mState, unpacked.data);
        lua_pop(fixture.mState, 1);
        // Frees the memory behind the unpacked objects, so it must come after PushObject has read
        // them.
        msgpack_unpacked_destroy(&unpacked);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * buffer.size));
    msgpack_sbuffer_destroy(&buffer);
}

// The library may call a function several times to settle its iteration count; each call builds a
// new fixture before the timed loop.
BENCHMARK(BM_LuabinsSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgpackSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LuabinsLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MsgpackLoad)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vel
