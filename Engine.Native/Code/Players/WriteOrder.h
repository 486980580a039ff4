#pragma once
// Writes that land one at a time and in the order they were queued: the writes of one save file
// (named by FileKey, on every device alike) or the profiles' settings writes. Whoever takes an
// order's write lock (a write's worker item, a read of the file, a change made in the order) makes
// every write of it still waiting, oldest first, so however the worker's threads take the items
// the writes land in their order, each older one becomes the backup of the next, and a read sees
// every write queued before it. An item whose write another made finds nothing left and ends.
//
// An order holds its writes weakly: a write waits as long as its ticket lives (the worker item
// that would make it holds the ticket), so one whose item a shut-down dropped unstarted is no
// longer waiting, and nobody waits for an item to start. The lock is held only while the waiting
// writes and the change run, and neither waits for anything else, so whoever takes it waits at
// most for the writes queued before.
//
// Any thread. A write or change that asks for its own order again (the read a write makes of what
// it wrote, an assertion's marker written on a scheduler without threads) runs there and then,
// inside the loop already making the writes.
#include <functional>
#include <memory>
#include <string>

namespace vel
{

class WriteOrder
{
public:
    using Write = std::function<void()>;
    // Keeps its write waiting while it lives.
    using Ticket = std::shared_ptr<const Write>;

    // The order of a save file: its folder and name alone, so the devices that share the save
    // folder (the local and the developer device) reach one file, and one order, through either.
    static std::string FileKey(const std::string& folder, const std::string& fileName);

    // Queues `write` last in `order`; it waits until someone makes the order's waiting writes.
    static Ticket Queue(const std::string& order, Write write);
    // Makes every write of `order` still waiting, oldest first, then `change`, holding the order's
    // write lock throughout, so that no write of it runs beside the change.
    static void MakeWaitingWritesThen(const std::string& order, const std::function<void()>& change);
    // The same without a change; nothing for an order that never had a write.
    static void MakeWaitingWrites(const std::string& order);
};

}  // namespace vel
