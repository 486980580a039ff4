/*
 * Checks the registry that tells references into a live Lua state from references into a closed
 * one. A state is announced with Opened, references taken afterwards carry its id and are counted,
 * and Closing must run before lua_close so that later use of a reference can be recognised by id
 * alone. Some tests run Lua on an allocator that keeps freed memory, which proves that a late
 * release never writes into the closed state. Others follow the count through copies and moves, or
 * take a reference on a coroutine.
 */
#include "Code/Helpers/LuaStates.h"

#include "Code/Helpers/LuaFunction.h"
#include "Code/Helpers/LuaTable.h"
#include "Platform/Os/LogCapture.h"

#include "Support/AssertRecorder.h"
#include "Support/LuaTestState.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

// A Lua allocator that never gives memory back while the test runs: a freed block is filled with
// a marker and kept, so that any later write into the closed state shows as a changed marker (and
// a read finds garbage rather than the old bytes).
class KeepingAllocator
{
public:
    static constexpr unsigned char kFreedByte = 0xDD;

    // The kept blocks go back to the heap only here, so a test can still inspect them after
    // lua_close.
    ~KeepingAllocator()
    {
        for (const Block& block : mFreed)
            std::free(block.mData);
    }

    // Follows Lua's allocator contract: a new size of zero frees, and a null block asks for fresh
    // memory. Resizing never happens in place. Growing 32 bytes to 64 takes a new block, copies 32
    // bytes and hands the old block to Keep, so a stale pointer to the old address is caught as
    // well.
    static void* Allocate(void* user, void* block, size_t oldSize, size_t newSize)
    {
        auto* self = static_cast<KeepingAllocator*>(user);
        if (newSize == 0)
        {
            if (block != nullptr)
                self->Keep(block, oldSize);
            return nullptr;
        }
        void* fresh = std::malloc(newSize);
        // When malloc fails the old block stays as it was and null is returned, because Lua goes
        // on using the old block after a failed resize.
        if (fresh != nullptr && block != nullptr)
        {
            std::memcpy(fresh, block, std::min(oldSize, newSize));
            self->Keep(block, oldSize);
        }
        return fresh;
    }

    // True while every freed block still holds only the marker.
    bool FreedBlocksUntouched() const
    {
        return std::all_of(mFreed.begin(), mFreed.end(), [](const Block& block) {
            const auto* bytes = static_cast<const unsigned char*>(block.mData);
            return std::all_of(bytes, bytes + block.mSize, [](unsigned char b) { return b == kFreedByte; });
        });
    }

private:
    struct Block
    {
        void* mData;
        size_t mSize;
    };

    // Overwrites the whole block before recording it. The size must be the one Lua gave for the
    // old block, since FreedBlocksUntouched later checks exactly that many bytes.
    void Keep(void* block, size_t size)
    {
        std::memset(block, kFreedByte, size);
        mFreed.push_back({block, size});
    }

    std::vector<Block> mFreed;
};

class LuaStatesTest : public testing::Test
{
protected:
    // A registered state over the keeping allocator, with a table at global "t" = { n = 7 }.
    lua_State* OpenKeptState()
    {
        lua_State* state = lua_newstate(&KeepingAllocator::Allocate, &mAllocator);
        // Registration comes before any reference is taken, so that the references made by the
        // tests carry this state's id and are counted.
        LuaStates::Opened(state);
        luaL_dostring(state, "t = { n = 7 }");
        return state;
    }

    // lua_getglobal pushes the table and the LuaTable constructor pops it again, so the stack ends
    // level.
    static LuaTable GlobalTable(lua_State* state)
    {
        lua_getglobal(state, "t");
        return LuaTable(state);
    }

    KeepingAllocator mAllocator;
};

TEST_F(LuaStatesTest, AReferenceReleasedAfterItsStateClosedIsReportedOnceAndTouchesNothing)
{
    lua_State* state = OpenKeptState();
    LuaTable table = GlobalTable(state);
    luaL_loadstring(state, "return 1");
    LuaFunction function(state);
    ASSERT_TRUE(table.IsValid());
    // One reference is the table and the other is the function compiled from the chunk.
    EXPECT_EQ(LuaStates::TakenReferences(table.stateId), 2);
    {
        LogCapture log;
        // Closing returns how many references are still taken and logs them under the given name.
        // It has to run while the state is still registered, before lua_close.
        EXPECT_EQ(LuaStates::Closing(state, "The test"), 2);
        EXPECT_TRUE(log.Contains("The test closes its Lua state with 2 reference(s) into it still taken"))
            << log.Lines().size();
    }
    lua_close(state);

    test::AssertRecorder asserts;
    EXPECT_FALSE(table.IsValid());
    EXPECT_EQ(table.GetInt("n", int32_t{-1}), -1) << "a read through a closed state gives the default";
    const LuaTable copy = table;
    EXPECT_FALSE(copy.IsValid());
    table.Release();
    function.Release();
    // The count covers everything since the recorder was opened: the validity checks, the read,
    // the copy and both releases.
    ASSERT_EQ(asserts.Count(), 1u) << "one report for the closed state, not one per reference";
    EXPECT_TRUE(asserts.Saw("after its state closed"));
    // No LuaReferenceOwnerScope is open in this test, so the report has no owner to name.
    EXPECT_FALSE(asserts.Records()[0].mHadOwner);
    EXPECT_EQ(table.state, nullptr);
    EXPECT_EQ(table.ref, 0);
    EXPECT_TRUE(mAllocator.FreedBlocksUntouched());
}

TEST_F(LuaStatesTest, TheReportNamesTheInnermostOwner)
{
    lua_State* state = OpenKeptState();
    LuaTable table = GlobalTable(state);
    LuaStates::Closing(state, nullptr);
    lua_close(state);
    test::AssertRecorder asserts;
    {
        LuaReferenceOwnerScope outer("World");
        LuaReferenceOwnerScope inner("Obstacle Crate");
        table.Release();
    }
    // Both scopes have ended by now, and leaving them must clear the current owner.
    EXPECT_EQ(LuaReferenceOwnerScope::Current(), nullptr);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mOwner, "Obstacle Crate");
    EXPECT_TRUE(mAllocator.FreedBlocksUntouched());
}

TEST_F(LuaStatesTest, ARegistrationAtTheSameAddressIsANewState)
{
    // The registry never reads the state, so one address can stand for a state closed and a later
    // one the allocator placed where it was.
    alignas(16) static char sPlace[64];
    // This pointer is only an address to register. It must never reach a real Lua call, as there
    // is no state behind it.
    auto* place = reinterpret_cast<lua_State*>(sPlace);
    const LuaStateId first = LuaStates::Opened(place);
    EXPECT_EQ(LuaStates::Opened(place), first) << "registering twice keeps the id";
    EXPECT_TRUE(LuaStates::IsOpen(first));
    LuaStates::Closing(place, nullptr);
    EXPECT_FALSE(LuaStates::IsOpen(first));
    EXPECT_EQ(LuaStates::IdOf(place), LuaStates::kUntracked);
    const LuaStateId second = LuaStates::Opened(place);
    EXPECT_NE(second, first);
    EXPECT_TRUE(LuaStates::IsOpen(second));
    EXPECT_FALSE(LuaStates::IsOpen(first)) << "an id of the closed state stays closed";
    LuaStates::Closing(place, nullptr);
    EXPECT_TRUE(LuaStates::IsOpen(LuaStates::kUntracked)) << "an untracked state reads as open";
}

TEST_F(LuaStatesTest, CopiesMovesAndReleasesKeepTheCount)
{
    lua_State* state = test::OpenLuaTestState();
    luaL_dostring(state, "t = {}");
    LuaTable table = GlobalTable(state);
    const LuaStateId id = table.stateId;
    // The test state is already registered by its helper, which the counts below depend on.
    ASSERT_NE(id, LuaStates::kUntracked);
    {
        LuaTable copy = table;
        LuaTable assigned;
        assigned = copy;
        // The three are table, copy and assigned, as a copy takes a reference of its own.
        EXPECT_EQ(LuaStates::TakenReferences(id), 3);
        LuaTable moved = std::move(copy);
        // A move hands the reference over, so the count stays the same although copy is now empty.
        EXPECT_EQ(LuaStates::TakenReferences(id), 3);
        assigned = std::move(moved);
        // Assigned gives up its old reference and takes over the one in moved, which leaves table
        // and assigned.
        EXPECT_EQ(LuaStates::TakenReferences(id), 2);
    }
    EXPECT_EQ(LuaStates::TakenReferences(id), 1);
    table.Release();
    EXPECT_EQ(LuaStates::TakenReferences(id), 0);
    test::CloseLuaTestState(state);
}

TEST_F(LuaStatesTest, AReferenceTakenOnACoroutineOutlivesTheCoroutine)
{
    lua_State* state = test::OpenLuaTestState();
    // The new thread sits on the main stack, and that slot is what keeps it from being collected.
    lua_State* thread = lua_newthread(state);
    lua_newtable(thread);
    lua_pushinteger(thread, 5);
    lua_setfield(thread, -2, "n");
    LuaTable table(thread);
    // Popping the slot and forcing a full collection frees the coroutine, so a reference that had
    // stored the thread pointer would now dangle.
    lua_pop(state, 1);
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(table.state, state) << "the reference holds the main state";
    EXPECT_EQ(table.stateId, LuaStates::IdOf(state));
    EXPECT_EQ(table.GetInt("n", int32_t{0}), 5);
    table.Release();
    EXPECT_EQ(lua_gettop(state), 0);
    test::CloseLuaTestState(state);
}

}  // namespace
}  // namespace vel
