#pragma once
// The editor's undo records apart from transactions: a callable and one to four values. Executing
// a record calls the callable with fresh copies of the values, the first value first, so the
// record's own copies stay as they were; an empty callable does nothing. Every instance has the
// kind mask 0x48, so the manager tells records only from transactions.
#include "Code/ToolsUI/UndoRedoManager.h"

#include <functional>
#include <string>
#include <tuple>

namespace vel
{

constexpr uint32_t kUndoRedoRecordType = 0x48;

template <typename... Values>
class UndoRedoRecord : public IUndoRedoRecord
{
public:
    using Function = std::function<void(Values...)>;

    UndoRedoRecord(Function function, const Values&... values, std::string description)
        : IUndoRedoRecord(kUndoRedoRecordType, std::move(description)),
          mFunction(std::move(function)),
          mValues(values...)
    {
    }

    std::string GetDescription() const override { return mDescription; }
    void Execute() override
    {
        if (mFunction)
            std::apply([this](const Values&... values) { mFunction(values...); }, mValues);
    }

    Function mFunction;
    std::tuple<Values...> mValues;
};

template <typename A1>
using UndoRedoRecord1 = UndoRedoRecord<A1>;
template <typename A1, typename A2>
using UndoRedoRecord2 = UndoRedoRecord<A1, A2>;
template <typename A1, typename A2, typename A3>
using UndoRedoRecord3 = UndoRedoRecord<A1, A2, A3>;
template <typename A1, typename A2, typename A3, typename A4>
using UndoRedoRecord4 = UndoRedoRecord<A1, A2, A3, A4>;

template <typename A1, typename Function>
void UndoRedoManager::Push(Function function, const A1& value1, const std::string& description)
{
    AddRecord(
        new UndoRedoRecord1<A1>(typename UndoRedoRecord1<A1>::Function(std::move(function)), value1, description));
}

template <typename A1, typename A2, typename Function>
void UndoRedoManager::Push(Function function, const A1& value1, const A2& value2, const std::string& description)
{
    AddRecord(new UndoRedoRecord2<A1, A2>(typename UndoRedoRecord2<A1, A2>::Function(std::move(function)), value1,
                                          value2, description));
}

template <typename A1, typename A2, typename A3, typename Function>
void UndoRedoManager::Push(Function function, const A1& value1, const A2& value2, const A3& value3,
                           const std::string& description)
{
    AddRecord(new UndoRedoRecord3<A1, A2, A3>(typename UndoRedoRecord3<A1, A2, A3>::Function(std::move(function)),
                                              value1, value2, value3, description));
}

}  // namespace vel
