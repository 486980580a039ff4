// The undo/redo manager over a small recording edit: a list of values whose every change records
// its own reverse, the way the editor's operations do.
#include "Code/Debug/EditorLog.h"
#include "Code/ToolsUI/UndoRedoManager.h"
#include "Code/ToolsUI/UndoRedoRecord.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// Each test edits mValues through Set and then compares three traces: the values, the descriptions
// on the two stacks, and the order in which edits ran. Undo and redo run Set again, so the same
// traces cover them.
class UndoRedoManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder captures this fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        LiveEditor::sLogRecorder = [this](const std::string& line) { mLog.push_back(line); };
    }
    void TearDown() override { LiveEditor::sLogRecorder = nullptr; }

    // Sets the slot and records the old value, under `description`, as the editor's setters do.
    void Set(size_t slot, int value, const std::string& description)
    {
        // Read before the write, since this old value is what the reverse record puts back.
        const int old = mValues[slot];
        mValues[slot] = value;
        // The reverse is another call of Set, which pushes a record of its own. During an undo
        // that record lands on the redo stack, and during a redo on the undo stack, so no separate
        // redo code is needed.
        mManager.Push([this, slot, description](int previous) { Set(slot, previous, description); }, old, description);
        mExecuted.push_back(description);
    }

    // Oldest first: the last name is the record that the next undo or redo takes.
    std::vector<std::string> Descriptions(const std::vector<IUndoRedoRecord*>& stack) const
    {
        std::vector<std::string> out;
        for (const IUndoRedoRecord* record : stack)
            out.push_back(record->GetDescription());
        return out;
    }

    UndoRedoManager mManager;
    // The parentheses matter: four zeros are meant, whereas braces would make a list of the two
    // values 4 and 0.
    std::vector<int> mValues = std::vector<int>(4, 0);
    // Names every run of Set, whether by the test or by the manager, so tests clear it before an
    // undo or redo whose order they check.
    std::vector<std::string> mExecuted;
    std::vector<std::string> mLog;
};

TEST_F(UndoRedoManagerTest, KindMasksTellTransactionsFromRecords)
{
    UndoRedoRecord1<int> record({}, 1, "r");
    UndoTransaction transaction(nullptr, "t");
    // The masks share bit 0x08 and differ in 0x40 and 0x20, which lets a type test accept both
    // kinds as records but only one as a transaction.
    EXPECT_EQ(record.GetType(), 0x48u);
    EXPECT_EQ(transaction.GetType(), 0x28u);
    EXPECT_TRUE(record.is<IUndoRedoRecord>());
    EXPECT_FALSE(record.is<UndoTransaction>());
    EXPECT_TRUE(transaction.is<UndoTransaction>());
}

TEST_F(UndoRedoManagerTest, UndoThenRedoRestoresTheEditAndAUserEditEmptiesTheRedoStack)
{
    Set(0, 5, "SetA");
    Set(0, 7, "SetB");
    // Takes back 7 to 5. The reverse keeps the description, so the redo stack shows SetB under its
    // own name.
    mManager.Undo();
    EXPECT_EQ(mValues[0], 5);
    EXPECT_EQ(Descriptions(mManager.GetRedoStack()), std::vector<std::string>{"SetB"});
    mManager.Redo();
    EXPECT_EQ(mValues[0], 7);
    EXPECT_TRUE(mManager.GetRedoStack().empty());
    EXPECT_EQ(Descriptions(mManager.GetUndoStack()), (std::vector<std::string>{"SetA", "SetB"}));
    EXPECT_EQ(mLog, (std::vector<std::string>{"Undo transaction: SetB", "Redo transaction: SetB"}));

    // Puts SetB back on the redo stack, so that the edit after it has something to discard. A redo
    // kept past a new edit would restore a value from an abandoned history.
    mManager.Undo();
    Set(1, 3, "SetC");
    EXPECT_TRUE(mManager.GetRedoStack().empty());
    // The flags and the open transaction must be reset after each operation, because they tell a
    // user's edit from one made by an undo or redo.
    EXPECT_FALSE(mManager.mIsUndoing || mManager.mIsRedoing);
    EXPECT_EQ(mManager.mOpenTransaction, nullptr);
}

TEST_F(UndoRedoManagerTest, ATransactionOfThreeIsUndoneThirdFirstAndRedoneInEditOrder)
{
    {
        // The scope opens the transaction and its destructor closes it, so the stack is looked at
        // only after the inner block ends.
        UndoTransaction scope(&mManager, "Compound");
        Set(0, 1, "First");
        Set(1, 2, "Second");
        Set(2, 3, "Third");
    }
    ASSERT_EQ(mManager.GetUndoStack().size(), 1u);
    EXPECT_TRUE(mManager.GetRedoStack().empty());
    mExecuted.clear();
    mManager.Undo();
    // Last edit first, so that each reverse finds the state its own edit left behind.
    EXPECT_EQ(mExecuted, (std::vector<std::string>{"Third", "Second", "First"}));
    EXPECT_EQ(mValues, (std::vector<int>{0, 0, 0, 0}));
    ASSERT_EQ(mManager.GetRedoStack().size(), 1u);
    const auto* redo = mManager.GetRedoStack().back()->cast<UndoTransaction>();
    ASSERT_NE(redo, nullptr);
    EXPECT_EQ(redo->GetDescription(), "Compound");
    // The three reverses pushed while undoing were gathered into one transaction, in the order
    // Third, Second, First. Running that backwards gives First, Second, Third again.
    EXPECT_EQ(redo->mRecords.size(), 3u);
    EXPECT_TRUE(mManager.GetUndoStack().empty());

    mExecuted.clear();
    mManager.Redo();
    EXPECT_EQ(mExecuted, (std::vector<std::string>{"First", "Second", "Third"}));
    EXPECT_EQ(mValues, (std::vector<int>{1, 2, 3, 0}));
    ASSERT_EQ(mManager.GetUndoStack().size(), 1u);
    EXPECT_EQ(mManager.GetUndoStack().back()->cast<UndoTransaction>()->mRecords.size(), 3u);
    EXPECT_EQ(mLog, (std::vector<std::string>{"Undo transaction: Compound", "Redo transaction: Compound"}));
}

TEST_F(UndoRedoManagerTest, EmptyAndNestedScopes)
{
    Set(3, 9, "Before");
    {
        // A scope without edits must leave no step, or the user would have an undo that does
        // nothing.
        UndoTransaction empty(&mManager, "Nothing");
    }
    EXPECT_EQ(Descriptions(mManager.GetUndoStack()), std::vector<std::string>{"Before"});
    EXPECT_TRUE(mManager.GetRedoStack().empty());

    {
        UndoTransaction outer(&mManager, "Outer");
        Set(0, 1, "A");
        {
            UndoTransaction inner(&mManager, "Inner");
            Set(1, 2, "B");
        }
        // Only the outer scope closes the transaction.
        EXPECT_EQ(mManager.mOpenTransaction, &outer);
        // A transaction ends only for the opener that began it, so null, like the inner scope,
        // leaves the outer one open.
        mManager.EndTransaction(nullptr);
        EXPECT_EQ(mManager.mOpenTransaction, &outer);
        Set(2, 3, "C");
    }
    ASSERT_EQ(Descriptions(mManager.GetUndoStack()), (std::vector<std::string>{"Before", "Outer"}));
    // The records are flat: A, B and C lie side by side, with no transaction for the inner scope,
    // and a single undo takes all three.
    EXPECT_EQ(mManager.GetUndoStack().back()->cast<UndoTransaction>()->mRecords.size(), 3u);
    mManager.Undo();
    EXPECT_EQ(mValues, (std::vector<int>{0, 0, 0, 9}));
}

TEST_F(UndoRedoManagerTest, ListenersHearEveryChangeInOrder)
{
    std::vector<std::string> calls;
    // The argument tells whether the stack still holds anything, which is what a menu entry needs
    // to enable itself.
    mManager.mOnUndoStackChanged = [&](bool any) { calls.push_back(any ? "undo 1" : "undo 0"); };
    mManager.mOnRedoStackChanged = [&](bool any) { calls.push_back(any ? "redo 1" : "redo 0"); };
    Set(0, 1, "A");
    // A user edit clears the redo stack first and reports it even though it was empty already,
    // then reports the new undo record.
    EXPECT_EQ(calls, (std::vector<std::string>{"redo 0", "undo 1"}));
    calls.clear();
    mManager.Undo();
    // The reverse record reaches the redo stack, then the undo stack is reported empty.
    EXPECT_EQ(calls, (std::vector<std::string>{"redo 1", "undo 0"}));
}

TEST_F(UndoRedoManagerTest, ARecordWithoutCallableAndBadRecords)
{
    // The reverse record normally comes from running the callable. With none to run, the undo is
    // logged and the record leaves the undo stack, but nothing reaches the redo stack.
    mManager.Push(std::function<void(int)>(), 4, "Empty");
    mManager.Undo();
    EXPECT_EQ(mLog, std::vector<std::string>{"Undo transaction: Empty"});
    EXPECT_TRUE(mManager.GetUndoStack().empty());
    EXPECT_TRUE(mManager.GetRedoStack().empty());

    test::AssertRecorder asserts;
    // Null is reported through the assert and not stored, so code that walks the stacks can follow
    // each pointer.
    mManager.AddRecord(nullptr);
    EXPECT_TRUE(asserts.Saw("record != nullptr"));
    EXPECT_TRUE(mManager.GetUndoStack().empty());

    // A transaction opened by hand with its stack top gone: the record is kept as a step of its own.
    UndoRedoRecord1<int> opener({}, 0, "Opener");
    mManager.BeginTransaction(&opener);
    // Empties the stack while the transaction is still open, so the next push finds no transaction
    // on top to join.
    mManager.ClearUndoStack();
    Set(0, 1, "Orphan");
    EXPECT_TRUE(asserts.Saw("t != nullptr"));
    EXPECT_EQ(Descriptions(mManager.GetUndoStack()), std::vector<std::string>{"Orphan"});
    // Must be given the same pointer that opened the transaction. The opener is a local, and the
    // manager would otherwise keep its address past the end of this test.
    mManager.EndTransaction(&opener);
}

TEST_F(UndoRedoManagerTest, ExecutingAVectorRecordLeavesItsValuesIntact)
{
    std::vector<std::vector<int>> seen;
    UndoRedoRecord2<std::vector<int>, std::string> record(
        [&seen](std::vector<int> values, std::string) {
            // The callable takes its vector by value and empties that copy. Had Execute moved the
            // stored values out, the second run would see an empty vector instead of {1, 2, 3}.
            seen.push_back(values);
            values.clear();
        },
        std::vector<int>{1, 2, 3}, "x", "Vector");
    record.Execute();
    record.Execute();
    EXPECT_EQ(seen, (std::vector<std::vector<int>>{{1, 2, 3}, {1, 2, 3}}));
    EXPECT_EQ(std::get<0>(record.mValues), (std::vector<int>{1, 2, 3}));
}

}  // namespace
}  // namespace vel
