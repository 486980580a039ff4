/*
 * Keeps a queue of pending writes for each order name and runs them under that order's own lock.
 * Queue only records a write; the two MakeWaiting methods drain the queue on the calling thread.
 * sOrdersLock guards the map and the queues and is held just for lookups, pushes and pops, while
 * mWriting is held for as long as writes run.
 */
#include "Code/Players/WriteOrder.h"

#include <deque>
#include <map>
#include <mutex>
#include <utility>

namespace vel
{
namespace
{
struct Order
{
    std::mutex mWriting;
    // Guarded by sOrdersLock.
    std::deque<std::weak_ptr<const WriteOrder::Write>> mWaiting;
};

std::mutex sOrdersLock;
std::map<std::string, std::shared_ptr<Order>> sOrders;
// The order whose write lock this thread holds, while it does.
thread_local const Order* tWritingOrder = nullptr;

// Orders are never removed from the map, so a name keeps one Order and one write lock for good.
std::shared_ptr<Order> OrderNamed(const std::string& name, bool make)
{
    std::lock_guard<std::mutex> lock(sOrdersLock);
    const auto found = sOrders.find(name);
    if (found != sOrders.end())
        return found->second;
    if (!make)
        return nullptr;
    return sOrders.emplace(name, std::make_shared<Order>()).first->second;
}

// Entries whose ticket is gone are dropped on the way. The returned strong reference keeps the
// write alive while it runs, and sOrdersLock is free again by then, so a running write may itself
// call Queue.
WriteOrder::Ticket TakeOldestWaiting(Order& order)
{
    std::lock_guard<std::mutex> lock(sOrdersLock);
    while (!order.mWaiting.empty())
    {
        WriteOrder::Ticket write = order.mWaiting.front().lock();
        order.mWaiting.pop_front();
        if (write != nullptr)
            return write;
    }
    return nullptr;
}

// Marks the order as this thread's for as long as it lives, an exception included.
class WritingScope
{
public:
    // The outer mark is kept so that leaving a nested, different order restores it.
    explicit WritingScope(const Order& order) : mOuter(std::exchange(tWritingOrder, &order)) {}
    ~WritingScope() { tWritingOrder = mOuter; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;

private:
    const Order* mOuter;
};

void MakeWritesThen(Order& order, const std::function<void()>& change)
{
    // std::mutex is not recursive, so this thread must not lock mWriting again. The change runs at
    // once, ahead of writes still queued.
    if (tWritingOrder == &order)
    {
        change();
        return;
    }
    std::lock_guard<std::mutex> writing(order.mWriting);
    WritingScope scope(order);
    // With A, B and C queued and B's ticket gone, A and C run, then the change. Each write is
    // popped before it runs, so it is made at most once.
    while (const WriteOrder::Ticket write = TakeOldestWaiting(order))
        (*write)();
    change();
}
}  // namespace

std::string WriteOrder::FileKey(const std::string& folder, const std::string& fileName)
{
    return folder + "/" + fileName;
}

WriteOrder::Ticket WriteOrder::Queue(const std::string& order, Write write)
{
    const std::shared_ptr<Order> queue = OrderNamed(order, true);
    auto ticket = std::make_shared<const Write>(std::move(write));
    std::lock_guard<std::mutex> lock(sOrdersLock);
    queue->mWaiting.push_back(ticket);
    return ticket;
}

void WriteOrder::MakeWaitingWritesThen(const std::string& order, const std::function<void()>& change)
{
    MakeWritesThen(*OrderNamed(order, true), change);
}

void WriteOrder::MakeWaitingWrites(const std::string& order)
{
    if (const std::shared_ptr<Order> queue = OrderNamed(order, false))
        MakeWritesThen(*queue, [] {});
}

}  // namespace vel
