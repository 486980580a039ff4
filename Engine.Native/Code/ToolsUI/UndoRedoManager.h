#pragma once
// Undo and redo of the live editor's edits. Each edit, after changing the map, hands the manager a
// heap-allocated record that knows how to reverse it. Undo executes the newest record; the
// operation it runs records its own reverse, which the manager, being in the middle of an undo,
// files on the redo stack (and the other way round for redo). Records made during one compound
// operation are gathered into a named UndoTransaction that is undone and redone as one step.
//
// Ownership: the manager owns every record on its stacks, a transaction the records in its list;
// records are made with new and destroyed through the virtual destructor. No depth limit.
// Transactions do not nest: while one is open, a second opener changes nothing and its records
// join the open one. Main thread only; no locks.
#include "Code/Helpers/Rtti.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class UndoRedoManager;

class IUndoRedoRecord : public Rtti
{
public:
    static constexpr uint32_t kType = 0x08;

    IUndoRedoRecord(uint32_t type, std::string description) : Rtti(type), mDescription(std::move(description)) {}
    ~IUndoRedoRecord() override = default;
    IUndoRedoRecord(const IUndoRedoRecord&) = delete;
    IUndoRedoRecord& operator=(const IUndoRedoRecord&) = delete;

    virtual std::string GetDescription() const = 0;
    virtual void Execute() {}

    std::string mDescription;
};

class UndoTransaction : public IUndoRedoRecord
{
public:
    static constexpr uint32_t kType = 0x28;

    // Opens the manager's transaction unless one is open.
    UndoTransaction(UndoRedoManager* manager, std::string description);
    // Closes the transaction when this one opened it, then frees the records left in the list.
    ~UndoTransaction() override;

    void AddRecord(IUndoRedoRecord* record);
    std::string GetDescription() const override { return mDescription; }
    // Executes and frees the records, newest first.
    void Execute() override;

    std::vector<IUndoRedoRecord*> mRecords;
    UndoRedoManager* mManager = nullptr;
};

class UndoRedoManager
{
public:
    using StackListener = std::function<void(bool)>;

    UndoRedoManager() = default;
    // Frees what is left on both stacks.
    ~UndoRedoManager();
    UndoRedoManager(const UndoRedoManager&) = delete;
    UndoRedoManager& operator=(const UndoRedoManager&) = delete;

    // Undoes (redoes) the top record; nothing on an empty stack. Both end with no transaction open
    // and both flags clear.
    void Undo();
    void Redo();
    void BeginTransaction(IUndoRedoRecord* opener);
    // Closes the open transaction when `opener` opened it (null matches null) and drops an empty
    // transaction from the top of either stack.
    void EndTransaction(IUndoRedoRecord* opener);
    // Takes ownership. A user edit (neither undoing nor redoing) empties the redo stack first.
    void AddRecord(IUndoRedoRecord* record);
    void NotifyUndoStackChanged();
    void NotifyRedoStackChanged();

    // Builds a record of the callable, copies of the values and the description, and adds it
    // (UndoRedoRecord.h).
    template <typename A1, typename Function>
    void Push(Function function, const A1& value1, const std::string& description);
    template <typename A1, typename A2, typename Function>
    void Push(Function function, const A1& value1, const A2& value2, const std::string& description);
    template <typename A1, typename A2, typename A3, typename Function>
    void Push(Function function, const A1& value1, const A2& value2, const A3& value3, const std::string& description);

    const std::vector<IUndoRedoRecord*>& GetUndoStack() const { return mUndoStack; }
    const std::vector<IUndoRedoRecord*>& GetRedoStack() const { return mRedoStack; }
    // Frees every record of both stacks and releases their storage.
    void Clear();
    void ClearUndoStack();
    void ClearRedoStack();

    bool mIsUndoing = false;
    bool mIsRedoing = false;
    StackListener mOnUndoStackChanged;
    StackListener mOnRedoStackChanged;
    std::vector<IUndoRedoRecord*> mUndoStack;
    std::vector<IUndoRedoRecord*> mRedoStack;
    IUndoRedoRecord* mOpenTransaction = nullptr;

private:
    void Step(std::vector<IUndoRedoRecord*>& from, bool& flag, const char* logFormat, bool undoing);
};

}  // namespace vel
