/*
 * Moves editor edits between an undo and a redo stack by executing the record on top of one while
 * the reverse edits it triggers are filed on the other. Step raises a flag during the execution,
 * and AddRecord reads that flag to choose the stack. Opening a transaction puts an empty
 * UndoTransaction on both stacks, since it is not yet known which one will receive records;
 * closing it drops whichever stayed empty.
 */
#include "Code/ToolsUI/UndoRedoManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/EditorLog.h"

namespace vel
{
namespace
{

UndoTransaction* TopTransaction(std::vector<IUndoRedoRecord*>& stack)
{
    return stack.empty() ? nullptr : stack.back()->cast<UndoTransaction>();
}

void DropEmptyTransaction(std::vector<IUndoRedoRecord*>& stack)
{
    UndoTransaction* top = TopTransaction(stack);
    if (top != nullptr && top->mRecords.empty())
    {
        stack.pop_back();
        delete top;
    }
}

void FreeStack(std::vector<IUndoRedoRecord*>& stack)
{
    while (!stack.empty())
    {
        IUndoRedoRecord* record = stack.back();
        // Off the stack first: a transaction's destructor calls back into the manager, which must
        // not find a record that is being destroyed.
        stack.pop_back();
        delete record;
    }
    // clear() would keep the capacity; the swap gives the storage back.
    std::vector<IUndoRedoRecord*>().swap(stack);
}

}  // namespace

UndoTransaction::UndoTransaction(UndoRedoManager* manager, std::string description)
    : IUndoRedoRecord(kType, std::move(description)),
      mManager(manager)
{
    if (mManager != nullptr)
        mManager->BeginTransaction(this);
}

UndoTransaction::~UndoTransaction()
{
    if (mManager != nullptr)
        mManager->EndTransaction(this);
    for (IUndoRedoRecord* record : mRecords)
        delete record;
}

void UndoTransaction::AddRecord(IUndoRedoRecord* record)
{
    mRecords.push_back(record);
}

void UndoTransaction::Execute()
{
    // Reverses are filed in the order they run, so newest first works both ways: edits A, B are
    // undone B, A, and redo then runs A, B.
    while (!mRecords.empty())
    {
        IUndoRedoRecord* record = mRecords.back();
        record->Execute();
        mRecords.pop_back();
        delete record;
    }
}

UndoRedoManager::~UndoRedoManager()
{
    Clear();
}

void UndoRedoManager::Step(std::vector<IUndoRedoRecord*>& from, bool& flag, const char* logFormat, bool undoing)
{
    if (from.empty())
        return;
    flag = true;
    IUndoRedoRecord* record = from.back();
    // Popped before BeginTransaction, which pushes a new transaction on this same stack.
    from.pop_back();
    if (record->is<UndoTransaction>())
        BeginTransaction(record);
    EDITOR_LOGF(__FILE__, __LINE__, logFormat, record->GetDescription().c_str());
    record->Execute();
    flag = false;
    // Closes with whatever opener is current, so that the unfilled transaction is gone before the
    // listener below is told whether the stack is empty.
    EndTransaction(mOpenTransaction);
    // Only the stack popped from is reported; AddRecord reports the other as the reverse records
    // arrive.
    if (undoing)
        NotifyUndoStackChanged();
    else
        NotifyRedoStackChanged();
    delete record;
}

void UndoRedoManager::Undo()
{
    Step(mUndoStack, mIsUndoing, "Undo transaction: %s", true);
}

void UndoRedoManager::Redo()
{
    Step(mRedoStack, mIsRedoing, "Redo transaction: %s", false);
}

void UndoRedoManager::BeginTransaction(IUndoRedoRecord* opener)
{
    if (mOpenTransaction != nullptr)
        return;
    // Set first: the two transactions made below open nothing from their constructors.
    mOpenTransaction = opener;
    const std::string description = opener != nullptr ? opener->GetDescription() : std::string();
    mUndoStack.push_back(new UndoTransaction(this, description));
    mRedoStack.push_back(new UndoTransaction(this, description));
}

void UndoRedoManager::EndTransaction(IUndoRedoRecord* opener)
{
    if (opener != mOpenTransaction)
        return;
    mOpenTransaction = nullptr;
    DropEmptyTransaction(mUndoStack);
    DropEmptyTransaction(mRedoStack);
}

void UndoRedoManager::AddRecord(IUndoRedoRecord* record)
{
    if (record == nullptr)
    {
        VEL_REPORT("record != nullptr", nullptr);
        return;
    }
    if (!mIsUndoing && !mIsRedoing)
    {
        // A fresh edit invalidates the redo steps. During a redo the remaining steps must survive,
        // hence the flag test.
        ClearRedoStack();
        NotifyRedoStackChanged();
    }
    std::vector<IUndoRedoRecord*>& target = mIsUndoing ? mRedoStack : mUndoStack;
    UndoTransaction* transaction = mOpenTransaction != nullptr ? TopTransaction(target) : nullptr;
    if (mOpenTransaction != nullptr && transaction == nullptr)
        VEL_REPORT("t != nullptr", nullptr);
    // Without a transaction on top the record is pushed as a step of its own, never lost.
    if (transaction != nullptr)
        transaction->AddRecord(record);
    else
        target.push_back(record);
    if (mIsUndoing)
        NotifyRedoStackChanged();
    else
        NotifyUndoStackChanged();
}

void UndoRedoManager::NotifyUndoStackChanged()
{
    if (mOnUndoStackChanged)
        mOnUndoStackChanged(!mUndoStack.empty());
}

void UndoRedoManager::NotifyRedoStackChanged()
{
    if (mOnRedoStackChanged)
        mOnRedoStackChanged(!mRedoStack.empty());
}

void UndoRedoManager::Clear()
{
    FreeStack(mUndoStack);
    FreeStack(mRedoStack);
}

void UndoRedoManager::ClearUndoStack()
{
    FreeStack(mUndoStack);
}

void UndoRedoManager::ClearRedoStack()
{
    FreeStack(mRedoStack);
}

}  // namespace vel
