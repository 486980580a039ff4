/*
 * Passes recorded frames from the thread that records to the thread that replays, through a ring
 * of three slots and two growing counters. The Add functions put a record in the write slot's list
 * for its kind and a packed entry in the slot's order list; FinishWrite then raises WRITE and
 * wakes the reader. Run assigns meshes to the read slot's commands, walks them in order and
 * empties the slot, and FinishRead raises READ so that the slot can be recorded again. Recording
 * must start only once CanWrite is true, because the slot indices move on without testing for a
 * free slot. Movies and textures to be disposed of travel with their frame and reach the final
 * lists when it has been replayed or discarded.
 */
#include "Code/Rendering/RenderCommands.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/Bink.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommandRecords.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/ShaderEffectType.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/ConditionVariable.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Mutex.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace vel
{
namespace
{
// In RenderCommandKind order.
using CommandLists =
    std::tuple<CmdList<RenderCommandDebug>, CmdList<RenderCommandBegin>, CmdList<RenderCommandEnd>,
               CmdList<RenderCommandDraw>, CmdList<RenderCommandDrawString>, CmdList<RenderCommandResetAmbientLight>,
               CmdList<RenderCommandSetAmbientLight>, CmdList<RenderCommandDraw2D>, CmdList<RenderCommandDraw3D>,
               CmdList<ResetResourceData3D>, CmdList<RenderCommandSetRenderTarget>, CmdList<RenderCommandClear>,
               CmdList<RenderCommandSetViewport>, CmdList<RenderCommandSetScissor>,
               CmdList<RenderCommandSetCameraPosition>, CmdList<RenderCommandDrawMovie>, CmdList<RenderCommandMarkZPass>>;

// A fixed list of values with its fill count.
template <typename T>
struct DisposalList
{
    // Entries at and past this count are spare room and may hold old values, so readers stop here
    // and not at the vector's size.
    uint32_t mCount = 0;
    std::vector<T> mItems;

    // The vector's size is the capacity: ResizeDisposals sets it once, and filling the list
    // changes mCount and not the size.
    uint32_t Capacity() const { return static_cast<uint32_t>(mItems.size()); }
    // Moves what fits of `from` (from its front) and returns how many were moved.
    uint32_t TakeFrom(const T* from, uint32_t count)
    {
        // With a capacity of 32, 30 entries held and 5 offered, 2 are taken. A freed list has
        // capacity 0 and takes nothing, so the copy below never runs past the vector.
        const uint32_t taken = std::min(count, Capacity() - mCount);
        std::copy(from, from + taken, mItems.begin() + mCount);
        mCount += taken;
        return taken;
    }
};

// Used when a slot is allocated and when it is freed; EmptySlot does not go back to it between
// frames.
constexpr Vector4 kDefaultAmbient{1.0f, 1.0f, 1.0f, 0.0f};
// A frame uses a few thousand of the ring's half a million Drawables: they are asked for in pages
// of about 600 KiB as frames reach them.
constexpr uint32_t kDrawablePageRecords = 2048;

// One recorded frame. The recording side reaches it through WriteSlot and the replaying side
// through ReadSlot, and its plain fields have no lock: only the counters keep both sides from
// using the same slot at once.
struct FrameSlot
{
    CommandLists mLists;
    // Kind and index of each command in recording order. The lists per kind keep the order within
    // one kind only, so the order between kinds is known from here alone.
    CmdList<uint32_t> mOrder;
    CmdList<RenderParams> mParams;
    PagedArray<Drawable, kDrawablePageRecords> mDrawables;
    // Tells EmptySlot how many Drawables to reset. A Drawable written at or past this count would
    // keep its contents into the slot's next frame.
    uint32_t mDrawableCount = 0;
    std::vector<DrawableExt> mDrawableExts;
    uint32_t mDrawableExtCount = 0;
    // Cleared between frames with its storage kept, so it allocates only when a frame needs more
    // matrices than the slot has held before.
    std::vector<Matrix4> mBoneMatrices;
    // Not touched by EmptySlot: the slot keeps the last colour given to it until
    // SetFrameAmbientLight is called while it is the write slot again.
    Vector4 mAmbient = kDefaultAmbient;
    // The three disposal lists also outlive EmptySlot. MoveDisposals takes entries out of them,
    // and what it cannot place waits here.
    DisposalList<Bink::Movie*> mMovies;
    DisposalList<ForgeTexture*> mTextures;
    DisposalList<uint32_t> mValues;
};

// Frames recorded since CreateSyncObjects. FinishWrite alone raises it, and FinishRead alone
// raises sRead, so each counter has a single writer.
std::atomic<int64_t> sWrite{0};
std::atomic<int64_t> sRead{0};
// WRITE mod 3, kept beside the counter so that each access to the slot is one load: WRITE 7 gives
// slot 1.
std::atomic<uint32_t> sWriteSlot{0};
std::atomic<uint32_t> sReadSlot{0};

// One lock for both events: each waiter tests its predicate and sleeps under it, and each side
// signals under it, so a wake-up cannot slip in between a test and the sleep that follows it.
Mutex sFrameLock;
ConditionVariable sReadEvent;   // a recorded frame is ready
ConditionVariable sWriteEvent;  // a slot is free

FrameSlot sSlots[RenderCommands::kFrameSlots];
// One bound for all three slots. At 0, before Initialize or after Exit, each index is refused and
// the accessors give the scratch record.
uint32_t sDrawablesCapacity = 0;
uint32_t sDrawableExtsCapacity = 0;
// Half the order list's room: a frame this large is reported.
uint32_t sLargeCmdSize = 0;

// Render thread only, filled at the end of a replay and emptied after the frame.
DisposalList<Bink::Movie*> sBinksToDisposeFinally;
DisposalList<ForgeTexture*> sTexturesToDisposeFinally;
// Overwritten by each replay instead of being added to, unlike the two lists above.
DisposalList<uint32_t> sFinalValues;

// The three default targets are plain pointers without a lock. Run copies the depth only when all
// three are set.
RenderTarget2D* sDefaultColorTarget = nullptr;
RenderTarget2D* sDefaultDepthSource = nullptr;
RenderTarget2D* sDefaultDepthTarget = nullptr;
Vector2 sRenderCameraPosition;
float sRenderCameraZoom = 1.0f;

// Where a bad index lands: written and read, never drawn.
thread_local Drawable tScratchDrawable;
// One per thread, so that two threads with bad indices do not write to the same record. What an
// earlier bad access wrote stays in it.
thread_local DrawableExt tScratchDrawableExt;

// Set by the render thread's exit read, cleared with the sync objects' creation.
std::atomic<bool> sReaderExited{false};

// After Exit (or before CreateSyncObjects) nothing waits: the predicates answer at once.
bool HasSyncObjects()
{
    // The lock answers for both events as well, since CreateSyncObjects and Exit make and destroy
    // the three together.
    return sFrameLock.IsInitialised();
}

// Callers raise their counter before they call this. A waiter that tested the old value is asleep
// by the time the lock is obtained here and gets the wake-up; one that tests later sees the new
// value and does not sleep.
void Signal(ConditionVariable& event)
{
    if (!HasSyncObjects())
        return;
    MutexLock lock(sFrameLock);
    event.WakeOne();
}

FrameSlot& WriteSlot()
{
    // The slot changes with FinishWrite, so a reference or pointer taken from it must not be
    // written through after that call.
    return sSlots[sWriteSlot.load()];
}

FrameSlot& ReadSlot()
{
    return sSlots[sReadSlot.load()];
}

// Appends the packed entry to the slot's order list; false when the list is full.
bool AppendOrder(FrameSlot& slot, RenderCommandKind kind, uint32_t index)
{
    CmdList<uint32_t>& order = slot.mOrder;
    if (order.mCount >= order.Capacity())
    {
        ReportFullCmdList("uint32_t", order.Capacity());
        return false;
    }
    // Tested before the entry is added: with the default order list of 262144 entries the limit is
    // 131072, so the first command to trip it is number 131073. The entry is appended all the
    // same.
    VEL_CHECK(order.mCount < sLargeCmdSize, "cmds.Count < (uint32_t)kLargeCmdSize", nullptr);
    order.mItems.Use(order.mCount++) = PackRenderCommandOrder(kind, index);
    return true;
}

// Reserves the next record of T's list in the write slot. The record may hold values from an
// earlier frame, since emptying a slot only sets the list counts to 0, so the caller must write
// the fields it relies on.
template <typename T>
T* Append()
{
    FrameSlot& slot = WriteSlot();
    CmdList<T>& list = std::get<CmdList<T>>(slot.mLists);
    const uint32_t index = list.mCount;
    if (index >= list.Capacity())
    {
        ReportFullCmdList(T::kTypeName, list.Capacity());
        return nullptr;
    }
    // The order entry comes first and the list's count is raised only if it went in. A full order
    // list therefore leaves no record behind without an entry, and a full command list has already
    // returned without adding an entry.
    if (!AppendOrder(slot, T::kKind, index))
        return nullptr;
    list.mCount = index + 1;
    return &list.mItems.Use(index);
}

// The part both Draw2D forms share; the destination is the caller's.
RenderCommandDraw2D* AppendDraw2D(ForgeTexture* texture, Color color, const Rectangle& source)
{
    VEL_CHECK(texture != nullptr, "texture != nullptr", nullptr);
    // A null texture stops here, before Append, so it uses up neither a record nor an order entry.
    RenderCommandDraw2D* command = texture ? Append<RenderCommandDraw2D>() : nullptr;
    if (!command)
        return nullptr;
    command->mTexture = texture;
    command->mSource = source;
    command->mColor = color;
    // Zeroed because the record may be a reused one and the caller may leave the extra as it is.
    command->mVertexExtra = Vector4();
    command->mMesh = nullptr;
    return command;
}

template <typename T>
void ResizeDisposals(DisposalList<T>& list, uint32_t capacity)
{
    list.mCount = 0;
    // The vector gets its full size here, so TakeFrom can copy into it without growing it.
    list.mItems.assign(capacity, T());
}

template <typename T>
void FreeDisposals(DisposalList<T>& list)
{
    list.mCount = 0;
    // Swapping with an empty temporary gives the memory back; clear would keep the capacity
    // allocated.
    std::vector<T>().swap(list.mItems);
}

// Moves what fits of the caller's list into the slot's and leaves the rest with the caller.
template <typename T>
void Queue(DisposalList<T>& into, std::vector<T>& from, const char* expression, const char* name)
{
    const uint32_t count = static_cast<uint32_t>(from.size());
    // With room for 256, 250 held and 10 offered, 6 move and 4 stay with the caller.
    const uint32_t taken = into.TakeFrom(from.data(), count);
    if (taken < count)
        VEL_REPORT(expression, nullptr, "%s disposal list is full: %u of %u wait for the next frame", name,
                   count - taken, count);
    // Erasing from the front keeps the rest in order, so the entries that have waited longest go
    // first next time.
    from.erase(from.begin(), from.begin() + taken);
}

// Moves the slot's disposals to the final lists; what does not fit stays in the slot for the
// slot's next replay. The values have no reader: the final list keeps this frame's only.
void MoveDisposals(FrameSlot& slot)
{
    // Adds to the final list behind what it still holds and returns true when the slot's list was
    // moved completely.
    auto move = [](auto& from, auto& into) {
        const uint32_t taken = into.TakeFrom(from.mItems.data(), from.mCount);
        // Closes the gap at the front. If 40 movies meet a final list with room for 32, entries 32
        // to 39 move to places 0 to 7 and the count becomes 8.
        std::copy(from.mItems.begin() + taken, from.mItems.begin() + from.mCount, from.mItems.begin());
        from.mCount -= taken;
        return from.mCount == 0;
    };
    if (!move(slot.mTextures, sTexturesToDisposeFinally))
    {
        VEL_REPORT("count < (int)TEXTURES_TO_DISPOSE_FINALLY.size()", nullptr,
                   "TEXTURES_TO_DISPOSE_FINALLY ran out of size!");
    }
    if (!move(slot.mMovies, sBinksToDisposeFinally))
        VEL_REPORT("count < (int)BINKS_TO_DISPOSE_FINALLY.size()", nullptr, "BINKS_TO_DISPOSE_FINALLY ran out of size!");
    // Starts from 0 so that the final list's whole capacity is open to this frame; values beyond
    // it are not kept, as the slot's count is set to 0 as well.
    sFinalValues.mCount = 0;
    sFinalValues.TakeFrom(slot.mValues.mItems.data(), slot.mValues.mCount);
    slot.mValues.mCount = 0;
}

// Every list of the slot empty and its used records back to their defaults.
void EmptySlot(FrameSlot& slot)
{
    // The fold runs over the list of each kind. Only the counts change, so the cost does not
    // depend on how many commands were recorded.
    std::apply([](auto&... list) { ((list.mCount = 0), ...); }, slot.mLists);
    slot.mOrder.mCount = 0;
    slot.mParams.mCount = 0;
    // Resets just the used part, which is why SetDrawableCount must cover the highest index
    // written: with indices up to 900 in use the count is 901.
    slot.mDrawables.ResetBelow(slot.mDrawableCount);
    for (uint32_t i = 0; i < slot.mDrawableExtCount; ++i)
        slot.mDrawableExts[i].Reset();
    slot.mDrawableCount = 0;
    slot.mDrawableExtCount = 0;
    slot.mBoneMatrices.clear();
}

void FreeSlot(FrameSlot& slot)
{
    // Must come before the releases, as it still touches the Drawables and DrawableExts in use. It
    // also leaves both counts at 0, so a later EmptySlot on the freed slot touches no record.
    EmptySlot(slot);
    std::apply([](auto&... list) { (list.mItems.Release(), ...); }, slot.mLists);
    slot.mOrder.mItems.Release();
    slot.mParams.mItems.Release();
    slot.mDrawables.Release();
    std::vector<DrawableExt>().swap(slot.mDrawableExts);
    std::vector<Matrix4>().swap(slot.mBoneMatrices);
    FreeDisposals(slot.mMovies);
    FreeDisposals(slot.mTextures);
    FreeDisposals(slot.mValues);
    slot.mAmbient = kDefaultAmbient;
}

// Kept out of line so that the inlined DrawableOf holds only the test and a call for this rare
// case.
[[gnu::noinline]] Drawable* ReportMissingDrawablePage(uint32_t index)
{
    VEL_LOG(kLogError, "RenderCommands: no memory for the page of Drawable %u", index);
    return &tScratchDrawable;
}

// The slot's Drawable at a valid index; the scratch record, after an error, when its page cannot
// be had.
inline Drawable* DrawableOf(FrameSlot& slot, uint32_t index)
{
    Drawable* drawable = slot.mDrawables.Get(index);
    return drawable ? drawable : ReportMissingDrawablePage(index);
}

// Index 0 is refused like one past the end. With a capacity of 524288 the accepted indices run
// from 1 to 524287.
bool IsDrawableIndex(uint32_t index)
{
    if (index > 0 && index < sDrawablesCapacity)
        return true;
    VEL_REPORT("index > 0 && index < DRAWABLES_COUNT", nullptr, "Drawable index %u out of range. Valid range: 1 - %u ",
               index, sDrawablesCapacity);
    return false;
}

bool IsDrawableExtIndex(uint32_t index)
{
    if (index > 0 && index < sDrawableExtsCapacity)
        return true;
    VEL_REPORT("index > 0 && index < DRAWABLES_EXT_COUNT", nullptr,
               "DrawableExt index %u out of range. Valid range: 1 - %u ", index, sDrawableExtsCapacity);
    return false;
}
}  // namespace

// Shared by the command lists, the order list and the parameter blocks. It only tells of the
// overflow; dropping the entry is left to the caller.
void ReportFullCmdList(const char* typeName, uint32_t capacity)
{
    VEL_LOG(kLogError, "CmdList<%s> ran out of Cmds (max %d)!", typeName, static_cast<int>(capacity));
    VEL_REPORT("index < N", nullptr, "CmdList<%s> ran out of Cmds (max %d)!", typeName, static_cast<int>(capacity));
}

bool RenderCommands::sDoZPass = true;

// May run before Initialize: a slot without storage has counts of 0, so EmptySlot resets no
// records in it. No thread may be waiting while the counters go back to 0, because both slot
// indices go back with them.
void RenderCommands::CreateSyncObjects()
{
    sFrameLock.Init(Mutex::kDefaultSpinCount, "s_frameLock");
    sReadEvent.Init();
    sWriteEvent.Init();
    sWrite.store(0);
    sRead.store(0);
    sWriteSlot.store(0);
    sReadSlot.store(0);
    sReaderExited.store(false);
    for (FrameSlot& slot : sSlots)
        EmptySlot(slot);
}

// Can be called again with other capacities, since each slot is freed before it is allocated. It
// does not touch the counters or the lock, which belong to CreateSyncObjects.
void RenderCommands::Initialize(const RenderCommandCapacities& capacities)
{
    sDefaultColorTarget = nullptr;
    sDefaultDepthSource = nullptr;
    sDefaultDepthTarget = nullptr;
    ForgeRenderer::SetLast2DEffect(static_cast<uint8_t>(ShaderEffectType::DistanceFieldText));
    ResizeDisposals(sBinksToDisposeFinally, capacities.mFinalMovies);
    ResizeDisposals(sFinalValues, capacities.mFinalValues);
    ResizeDisposals(sTexturesToDisposeFinally, capacities.mFinalTextures);
    sDrawablesCapacity = capacities.mDrawables;
    sDrawableExtsCapacity = capacities.mDrawableExts;
    // The default of 262144 gives a limit of 131072.
    sLargeCmdSize = capacities.mOrder / 2;
    for (FrameSlot& slot : sSlots)
    {
        FreeSlot(slot);
        bool allocated = true;
        // Each list finds its capacity through its record's kind, not through its place in the
        // tuple. Allocate stands on the left of the && so that it runs for each list even after an
        // earlier one has failed; the other way round the remaining lists would be skipped.
        std::apply(
            [&](auto&... list) {
                ((allocated = list.mItems.Allocate(capacities.mCommands[static_cast<uint32_t>(
                                  std::remove_reference_t<decltype(list)>::Record::kKind)]) &&
                              allocated),
                 ...);
            },
            slot.mLists);
        allocated = slot.mOrder.mItems.Allocate(capacities.mOrder) && allocated;
        allocated = slot.mParams.mItems.Allocate(capacities.mRenderParams) && allocated;
        if (!allocated)
            VEL_LOG(kLogError, "RenderCommands: no memory for a command list; its capacity is 0");
        slot.mAmbient = kDefaultAmbient;
        ResizeDisposals(slot.mMovies, capacities.mMovieDisposals);
        ResizeDisposals(slot.mValues, capacities.mValueDisposals);
        ResizeDisposals(slot.mTextures, capacities.mTextureDisposals);
        // Zero-filled, and asked for only as frames use them; each new Drawable starts as a copy of
        // the default record.
        if (!slot.mDrawables.Allocate(capacities.mDrawables))
        {
            VEL_LOG(kLogError, "RenderCommands: no memory for %u Drawables", capacities.mDrawables);
            // The bound is shared, so one slot without Drawables closes them for all three:
            // indices then lead to the scratch record, and SetDrawableCount stores 0.
            sDrawablesCapacity = 0;
        }
        // Built in full right away, unlike the Drawables, whose pages come as frames reach them.
        slot.mDrawableExts.assign(capacities.mDrawableExts, DrawableExt());
        slot.mBoneMatrices.reserve(capacities.mBoneMatrices);
    }
    InitializeRenderMeshes(capacities);
    InitializeImGui(capacities);
}

// Runs after the render thread has ended, as nothing here waits for a reader. The zero capacities
// make later index tests fail instead of reaching freed arrays, and once the lock is destroyed the
// wait functions return at once.
void RenderCommands::Exit()
{
    for (FrameSlot& slot : sSlots)
        FreeSlot(slot);
    FreeDisposals(sBinksToDisposeFinally);
    FreeDisposals(sTexturesToDisposeFinally);
    FreeDisposals(sFinalValues);
    ExitRenderMeshes();
    ExitImGui();
    sDrawablesCapacity = 0;
    sDrawableExtsCapacity = 0;
    sLargeCmdSize = 0;
    sReadEvent.Destroy();
    sWriteEvent.Destroy();
    sFrameLock.Destroy();
}

bool RenderCommands::CanWrite()
{
    // With WRITE 5 and READ 3, two slots are taken and one is free; with WRITE 6 and READ 3 all
    // three are taken. After the exit read WRITE 5 and READ 6 give -1, which counts as free.
    return sWrite.load() - sRead.load() < static_cast<int64_t>(kFrameSlots);
}

bool RenderCommands::CanRead()
{
    return sRead.load() < sWrite.load();
}

bool RenderCommands::HasNoPendingFrames()
{
    // Uses >= and not ==, because the exit read can put READ one past WRITE.
    return sRead.load() >= sWrite.load();
}

void RenderCommands::WaitUntilCanWrite()
{
    if (!HasSyncObjects())
        return;
    // The loop tests again after each wake-up, since waking does not by itself prove that a slot
    // is free.
    MutexLock lock(sFrameLock);
    while (!CanWrite())
        sWriteEvent.Wait(sFrameLock);
}

void RenderCommands::WaitCanWrite(uint32_t timeoutMs)
{
    if (!HasSyncObjects())
        return;
    MutexLock lock(sFrameLock);
    // A single sleep without a loop, so the call can return with no slot free, after a time-out or
    // an early wake-up.
    if (!CanWrite())
        sWriteEvent.Wait(sFrameLock, timeoutMs);
}

bool RenderCommands::WaitCanRead(uint32_t timeoutMs)
{
    if (!HasSyncObjects())
        return CanRead();
    MutexLock lock(sFrameLock);
    if (!CanRead())
        sReadEvent.Wait(sFrameLock, timeoutMs);
    // Tested again under the lock, so the answer describes the counters and not whether the sleep
    // timed out.
    return CanRead();
}

bool RenderCommands::WaitUntilDrained(uint32_t timeoutMs)
{
    if (!HasSyncObjects())
        return HasNoPendingFrames();
    // Taken before the lock, so time spent getting the lock counts towards the limit.
    const uint32_t start = Clock::GetTimeMs();
    MutexLock lock(sFrameLock);
    // The exit flag is needed as well: with WRITE 5 and READ 3 the exit read gives READ 4, one
    // frame stays pending for good, and the counters alone would never end the loop.
    while (!HasNoPendingFrames() && !sReaderExited.load())
    {
        if (timeoutMs == kWaitForever)
        {
            sWriteEvent.Wait(sFrameLock);
            continue;
        }
        // The unsigned difference stays right when the millisecond clock wraps: a start of
        // 4294967290 and a present time of 10 give 16.
        const uint32_t waited = Clock::GetTimeMs() - start;
        if (waited >= timeoutMs)
            break;
        // Sleeps only for what is left, so repeated wake-ups do not extend the limit: with 100 ms
        // allowed and 30 gone it asks for 70. The break above keeps the remainder above 0.
        sWriteEvent.Wait(sFrameLock, timeoutMs - waited);
    }
    // False after a time-out, and also when the reader ended with frames still pending.
    return HasNoPendingFrames();
}

void RenderCommands::FinishWrite()
{
    // Everything for the frame, counts and disposals included, must be in the slot before this
    // line: from here on the render thread may replay it.
    int64_t write = sWrite.fetch_add(1) + 1;
    // When the ring is full this is the slot being read: WRITE 3 and READ 0 both give slot 0. The
    // caller must therefore wait for CanWrite before it records again.
    sWriteSlot.store(static_cast<uint32_t>(write % kFrameSlots));
    VEL_CHECK(write >= sRead.load(), "WRITE >= READ", nullptr);
    Signal(sReadEvent);
}

void RenderCommands::FinishRead(bool duringExit)
{
    // A frame released without its replay (a reader that only looked at it) still goes back
    // empty; otherwise the next frame recorded into the slot would be appended to it. Only a
    // frame that was published is the reader's to empty; at exit READ may already equal WRITE,
    // and that slot is the one being recorded.
    if (!duringExit && sRead.load() < sWrite.load())
        EmptySlot(ReadSlot());
    // Raised only after the slot has been emptied, since the main thread may start recording into
    // it as soon as READ grows.
    int64_t read = sRead.fetch_add(1) + 1;
    sReadSlot.store(static_cast<uint32_t>(read % kFrameSlots));
    VEL_CHECK(duringExit || read <= sWrite.load(), "duringExit || READ <= WRITE", nullptr);
    // Set before the signal, so that a main thread woken in WaitUntilDrained finds the flag and
    // leaves its loop.
    if (duringExit)
        sReaderExited.store(true);
    Signal(sWriteEvent);
}

bool RenderCommands::HasReaderExited()
{
    return sReaderExited.load();
}

int64_t RenderCommands::GetWriteCount()
{
    return sWrite.load();
}

int64_t RenderCommands::GetReadCount()
{
    return sRead.load();
}

uint32_t RenderCommands::GetWriteSlot()
{
    return sWriteSlot.load();
}

uint32_t RenderCommands::GetReadSlot()
{
    return sReadSlot.load();
}

// Adds an order entry alone. The index is not checked against any list, so the caller must have
// the record in place.
bool RenderCommands::AddCommandOrder(RenderCommandKind kind, uint32_t index)
{
    return AppendOrder(WriteSlot(), kind, index);
}

RenderCommandBegin* RenderCommands::AddBegin(uint8_t blendState, uint8_t depthState, uint8_t rendererFlag,
                                             uint8_t effect, const RenderParams& params, const Matrix4& transform)
{
    RenderCommandBegin* command = Append<RenderCommandBegin>();
    if (!command)
        return nullptr;
    command->mBlendState = blendState;
    command->mDepthState = depthState;
    command->mRendererFlag = rendererFlag;
    command->mEffect = effect;
    command->mParams = params;
    command->mTransform = transform;
    return command;
}

// Nothing is written to the record; what matters is its position in the order list. When a list is
// full the command is dropped, and the caller learns of it only through the report.
void RenderCommands::AddEnd()
{
    Append<RenderCommandEnd>();
}

void RenderCommands::AddResetAmbientLight()
{
    Append<RenderCommandResetAmbientLight>();
}

// Takes no colour: a slot has a single ambient colour, stored by SetFrameAmbientLight.
void RenderCommands::AddSetAmbientLight()
{
    Append<RenderCommandSetAmbientLight>();
}

// The index is stored unchecked. It is looked at when the frame's meshes are assigned, where a
// Draw without a valid Drawable ends the whole frame.
RenderCommandDraw* RenderCommands::AddDraw(uint32_t drawableIndex)
{
    RenderCommandDraw* command = Append<RenderCommandDraw>();
    if (!command)
        return nullptr;
    command->mMesh = nullptr;
    command->mDrawableIndex = drawableIndex;
    // Written each time because the record is reused and may still carry the flag from an earlier
    // frame.
    command->mSkip = false;
    return command;
}

Vector4* RenderCommands::AddDraw2D(ForgeTexture* texture, const Rectangle& destination, Color color,
                                   const Rectangle& source)
{
    RenderCommandDraw2D* command = AppendDraw2D(texture, color, source);
    if (!command)
        return nullptr;
    command->mDestination = destination;
    // Overwrites a float destination that an earlier frame may have left in the record, using a
    // size of -1 that no real destination has.
    command->mDestinationF = RectangleF(0.0f, 0.0f, -1.0f, -1.0f);
    // Points into the slot, so the caller must fill it before FinishWrite.
    return &command->mVertexExtra;
}

Vector4* RenderCommands::AddDraw2D(ForgeTexture* texture, const RectangleF& destination, Color color,
                                   const Rectangle& source)
{
    RenderCommandDraw2D* command = AppendDraw2D(texture, color, source);
    if (!command)
        return nullptr;
    command->mDestinationF = destination;
    return &command->mVertexExtra;
}

// The returned count is one more than the new record's index: the first Draw3D of a frame returns
// 1 and sits at index 0. This leaves 0 free to mean that the command was dropped.
uint32_t RenderCommands::AddDraw3D(uint32_t drawableIndex, uint32_t value, uint32_t meshCount, uint32_t boneOffset,
                                   HashGuid modelId, bool shadowPass, bool shadowCast, bool thumbnail)
{
    RenderCommandDraw3D* command = Append<RenderCommandDraw3D>();
    if (!command)
        return 0;
    // The record may still list the meshes of an earlier frame, whose pool records have since been
    // handed back.
    command->mMeshes.clear();
    command->mMeshCount = meshCount;
    command->mDrawableIndex = drawableIndex;
    command->mValue = value;
    command->mBoneOffset = boneOffset;
    command->mModelId = modelId;
    command->mShadowPass = shadowPass;
    command->mShadowCast = shadowCast;
    command->mThumbnail = thumbnail;
    return std::get<CmdList<RenderCommandDraw3D>>(WriteSlot().mLists).mCount;
}

RenderCommandDrawMovie* RenderCommands::AddDrawMovie(uint32_t drawableIndex, Bink::Movie* movie)
{
    // Comes before the null check, so with movies disabled a null movie is not reported either.
    if (ConfigOptions::DisableBinks)
        return nullptr;
    VEL_CHECK(movie != nullptr, "movie", nullptr);
    RenderCommandDrawMovie* command = movie ? Append<RenderCommandDrawMovie>() : nullptr;
    if (!command)
        return nullptr;
    command->mMovie = movie;
    command->mMesh = nullptr;
    command->mDrawableIndex = drawableIndex;
    // Reached only when a record was obtained, so a dropped command starts no decode that no
    // replay would follow up.
    command->mGotoStarted = movie->BeginGoto();
    return command;
}

RenderCommandDrawString* RenderCommands::AddDrawString(const TextDrawable& textDrawable)
{
    RenderCommandDrawString* command = Append<RenderCommandDrawString>();
    if (!command)
        return nullptr;
    command->mDrawable = textDrawable;
    command->mText = textDrawable.mText;
    return command;
}

RenderCommandClear* RenderCommands::AddClear(Color color, bool clearColor, bool clearDepth, bool clearSecond)
{
    RenderCommandClear* command = Append<RenderCommandClear>();
    if (!command)
        return nullptr;
    command->mColor = color;
    command->mClearColor = clearColor;
    command->mClearDepth = clearDepth;
    command->mClearSecond = clearSecond;
    // A reused record may still have this set from its earlier replay.
    command->mDone = false;
    return command;
}

RenderCommandSetViewport* RenderCommands::AddSetViewport(const Rectangle& rect)
{
    RenderCommandSetViewport* command = Append<RenderCommandSetViewport>();
    if (command)
        command->mRect = rect;
    return command;
}

RenderCommandSetScissor* RenderCommands::AddSetScissor(const Rectangle& rect)
{
    RenderCommandSetScissor* command = Append<RenderCommandSetScissor>();
    if (command)
        command->mRect = rect;
    return command;
}

RenderCommandSetCameraPosition* RenderCommands::AddSetCameraPosition(Vector2 position, float zoom)
{
    RenderCommandSetCameraPosition* command = Append<RenderCommandSetCameraPosition>();
    if (command)
    {
        command->mPosition = position;
        command->mZoom = zoom;
    }
    return command;
}

RenderCommandSetRenderTarget* RenderCommands::AddSetRenderTarget(RenderTarget2D* colorTarget,
                                                                 RenderTarget2D* secondTarget,
                                                                 RenderTarget2D* depthTarget)
{
    RenderCommandSetRenderTarget* command = Append<RenderCommandSetRenderTarget>();
    if (command)
    {
        command->mColorTarget = colorTarget;
        command->mSecondTarget = secondTarget;
        command->mDepthTarget = depthTarget;
    }
    return command;
}

RenderCommandMarkZPass* RenderCommands::AddMarkZPass(bool begin)
{
    RenderCommandMarkZPass* command = Append<RenderCommandMarkZPass>();
    if (command)
        command->mBegin = begin;
    return command;
}

// Returns the count after the append, as AddDraw3D does, with 0 for a dropped command.
uint32_t RenderCommands::AddResetResourceData3D(HashGuid effectId, HashGuid variableId)
{
    ResetResourceData3D* command = Append<ResetResourceData3D>();
    if (!command)
        return 0;
    command->mEffectId = effectId;
    command->mVariableId = variableId;
    return std::get<CmdList<ResetResourceData3D>>(WriteSlot().mLists).mCount;
}

// Blocks have no order entry: they are reached through the returned pointer, which is good until
// the slot is emptied.
RenderParams* RenderCommands::NewRenderParams()
{
    CmdList<RenderParams>& list = WriteSlot().mParams;
    if (list.mCount >= list.Capacity())
    {
        ReportFullCmdList("RenderParams", list.Capacity());
        return nullptr;
    }
    RenderParams* params = &list.mItems.Use(list.mCount++);
    // Only the byte count makes the block empty; bytes from an earlier use may still lie behind
    // it.
    params->mNumBytes = 0;
    return params;
}

// Does not return null: a bad index or a page that cannot be had gives the scratch record, so
// callers can write without a test, though nothing they write there is drawn.
Drawable* RenderCommands::GetDrawable(uint32_t index)
{
    return IsDrawableIndex(index) ? DrawableOf(WriteSlot(), index) : &tScratchDrawable;
}

DrawableExt* RenderCommands::GetDrawableExt(uint32_t index)
{
    return IsDrawableExtIndex(index) ? &WriteSlot().mDrawableExts[index] : &tScratchDrawableExt;
}

Drawable* RenderCommands::GetReadDrawable(uint32_t index)
{
    return IsDrawableIndex(index) ? DrawableOf(ReadSlot(), index) : &tScratchDrawable;
}

DrawableExt* RenderCommands::GetReadDrawableExt(uint32_t index)
{
    return IsDrawableExtIndex(index) ? &ReadSlot().mDrawableExts[index] : &tScratchDrawableExt;
}

// Must be called before FinishWrite, which moves WriteSlot on to another frame.
void RenderCommands::SetDrawableCount(uint32_t value)
{
    VEL_CHECK(value <= sDrawablesCapacity, "value <= DRAWABLES_COUNT", nullptr, "Drawable count is over max %u",
              sDrawablesCapacity);
    WriteSlot().mDrawableCount = std::min(value, sDrawablesCapacity);
}

void RenderCommands::SetDrawableExtCount(uint32_t value)
{
    VEL_CHECK(value <= sDrawableExtsCapacity, "value <= DRAWABLES_EXT_COUNT", nullptr,
              "DrawableExt count is over max %u", sDrawableExtsCapacity);
    // The clamp matters beyond the report: EmptySlot indexes the vector up to this count and would
    // otherwise run past its end.
    WriteSlot().mDrawableExtCount = std::min(value, sDrawableExtsCapacity);
}

// Not the counterpart of SetDrawableCount within one frame: the setter stores in the write slot
// and this reads the read slot, so a value shows up here only when its frame is the one being
// replayed.
uint32_t RenderCommands::GetDrawableCount()
{
    return ReadSlot().mDrawableCount;
}

uint32_t RenderCommands::GetDrawableExtCount()
{
    return ReadSlot().mDrawableExtCount;
}

uint32_t RenderCommands::GetDrawablesCapacity()
{
    return sDrawablesCapacity;
}

uint32_t RenderCommands::GetDrawableExtsCapacity()
{
    return sDrawableExtsCapacity;
}

// Appending may move the storage, so keep indices into the vector and not pointers to its
// elements.
std::vector<Matrix4>& RenderCommands::GetBoneMatrices()
{
    return WriteSlot().mBoneMatrices;
}

const std::vector<Matrix4>& RenderCommands::GetReadBoneMatrices()
{
    return ReadSlot().mBoneMatrices;
}

void RenderCommands::SetFrameAmbientLight(const Vector4& colour)
{
    WriteSlot().mAmbient = colour;
}

Vector4 RenderCommands::GetFrameAmbientLight()
{
    return ReadSlot().mAmbient;
}

// The movies go with the frame being recorded and cannot reach the final list before that frame
// has been replayed or discarded, so commands in it may still name them.
void RenderCommands::QueueMovieDisposals(std::vector<Bink::Movie*>& movies)
{
    Queue(WriteSlot().mMovies, movies, "count + movies.size() <= writeMovies.size()", "Movie");
}

void RenderCommands::QueueValueDisposals(std::vector<uint32_t>& values)
{
    Queue(WriteSlot().mValues, values, "count + values.size() <= writeValues.size()", "Value");
}

void RenderCommands::QueueTextureDisposals(std::vector<ForgeTexture*>& textures)
{
    Queue(WriteSlot().mTextures, textures, "(count + textures.size()) < (int)writeTextures.size()", "Texture");
}

// Only stores the pointers. Initialize sets them back to null, so they have to be given again
// after it.
void RenderCommands::SetDefaultTargets(RenderTarget2D* colorTarget, RenderTarget2D* depthSource,
                                       RenderTarget2D* depthTarget)
{
    sDefaultColorTarget = colorTarget;
    sDefaultDepthSource = depthSource;
    sDefaultDepthTarget = depthTarget;
}

RenderTarget2D* RenderCommands::GetDefaultColorTarget()
{
    return sDefaultColorTarget;
}

RenderTarget2D* RenderCommands::GetDefaultDepthSource()
{
    return sDefaultDepthSource;
}

RenderTarget2D* RenderCommands::GetDefaultDepthTarget()
{
    return sDefaultDepthTarget;
}

void RenderCommands::SetRenderCamera(Vector2 position, float zoom)
{
    sRenderCameraPosition = position;
    sRenderCameraZoom = zoom;
}

Vector2 RenderCommands::GetRenderCameraPosition()
{
    return sRenderCameraPosition;
}

float RenderCommands::GetRenderCameraZoom()
{
    return sRenderCameraZoom;
}

uint32_t RenderCommands::GetReadOrderCount()
{
    return ReadSlot().mOrder.mCount;
}

uint32_t RenderCommands::GetReadOrder(uint32_t index)
{
    const CmdList<uint32_t>& order = ReadSlot().mOrder;
    // Checked against the count and not the capacity, because entries from earlier frames are
    // still in memory past the count.
    return index < order.mCount ? order.mItems[index] : 0;
}

template <typename T>
uint32_t RenderCommands::GetReadCommandCount()
{
    return std::get<CmdList<T>>(ReadSlot().mLists).mCount;
}

template <typename T>
T* RenderCommands::GetReadCommand(uint32_t index)
{
    CmdList<T>& list = std::get<CmdList<T>>(ReadSlot().mLists);
    // Null for a stale record as well: the count bounds the access even where older records lie
    // behind it.
    return index < list.mCount ? &list.mItems[index] : nullptr;
}

// The two accessor templates are defined in this source file, so each record type needs an
// explicit instantiation for other translation units to link. A new command kind needs a line here
// as well as its place in CommandLists.
#define VEL_READ_COMMAND_ACCESSORS(T)                              \
    template uint32_t RenderCommands::GetReadCommandCount<T>(); \
    template T* RenderCommands::GetReadCommand<T>(uint32_t);
VEL_READ_COMMAND_ACCESSORS(RenderCommandDebug)
VEL_READ_COMMAND_ACCESSORS(RenderCommandBegin)
VEL_READ_COMMAND_ACCESSORS(RenderCommandEnd)
VEL_READ_COMMAND_ACCESSORS(RenderCommandDraw)
VEL_READ_COMMAND_ACCESSORS(RenderCommandDrawString)
VEL_READ_COMMAND_ACCESSORS(RenderCommandResetAmbientLight)
VEL_READ_COMMAND_ACCESSORS(RenderCommandSetAmbientLight)
VEL_READ_COMMAND_ACCESSORS(RenderCommandDraw2D)
VEL_READ_COMMAND_ACCESSORS(RenderCommandDraw3D)
VEL_READ_COMMAND_ACCESSORS(ResetResourceData3D)
VEL_READ_COMMAND_ACCESSORS(RenderCommandSetRenderTarget)
VEL_READ_COMMAND_ACCESSORS(RenderCommandClear)
VEL_READ_COMMAND_ACCESSORS(RenderCommandSetViewport)
VEL_READ_COMMAND_ACCESSORS(RenderCommandSetScissor)
VEL_READ_COMMAND_ACCESSORS(RenderCommandSetCameraPosition)
VEL_READ_COMMAND_ACCESSORS(RenderCommandDrawMovie)
VEL_READ_COMMAND_ACCESSORS(RenderCommandMarkZPass)
#undef VEL_READ_COMMAND_ACCESSORS

void RenderCommands::Run()
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::RenderCommands::Run", __FILE__, __LINE__);
    // With no published frame the read slot is the one being recorded, and replaying it would race
    // with the main thread.
    VEL_CHECK(GetWriteCount() - GetReadCount() > 0, "(WRITE - READ) > 0", nullptr);
    const uint32_t count = GetReadOrderCount();
    NoteOrderCount(count);
    // A frame whose mesh assignment ends early replays nothing, yet its slot is emptied and the
    // pool restored all the same, so the next frame recorded into the slot starts clean.
    const uint32_t savedMeshCount = GetFreeRenderMeshCount();
    // All meshes are assigned before the first pass, so running out of them shows before anything
    // has been drawn and the frame is left out as a whole.
    if (AssignRenderMeshes(savedMeshCount))
    {
        if (sDoZPass)
            RunZPrePass(count);
        if (GetDefaultColorTarget() && GetDefaultDepthSource() && GetDefaultDepthTarget())
            CopyDepth();
        DrawManager::ClearRenderBatchKind();
        WalkCommands(count);
    }
    // Undoes all takes at once by putting the free count back: 524288 before the frame and 523288
    // after 1000 takes becomes 524288 again. Mesh pointers in this frame's commands are not to be
    // used after it.
    RestoreRenderMeshes(savedMeshCount);
    RenderMesh::ResetArenaCounters(false);
    // Empties the slot but leaves READ alone. The main thread gets the slot only with FinishRead,
    // whose own EmptySlot then finds nothing to reset.
    DiscardReadSlot();
}

// The disposals move on even when the frame was not drawn; otherwise they would wait in the slot
// until its next replay.
void RenderCommands::DiscardReadSlot()
{
    FrameSlot& slot = ReadSlot();
    EmptySlot(slot);
    MoveDisposals(slot);
}

void RenderCommands::FinallyDisposeBinks()
{
    for (uint32_t i = 0; i < sBinksToDisposeFinally.mCount; ++i)
    {
        Bink::Movie* movie = sBinksToDisposeFinally.mItems[i];
        if (!movie)
            continue;
        // Dispose and Release must come before the delete, which ends the object. The list has to
        // hold each movie once, as a second entry would reach a deleted object.
        movie->Dispose();
        movie->Release();
        VEL_DELETE(movie);
    }
    // The old pointers stay in the vector, but the count of 0 keeps the next call from disposing
    // of them again.
    sBinksToDisposeFinally.mCount = 0;
}

// Empties the list in one call, however many textures it holds, which makes room for those that
// MoveDisposals had to leave in a slot.
void RenderCommands::DisposeTextures()
{
    for (uint32_t i = 0; i < sTexturesToDisposeFinally.mCount; ++i)
        ForgeRenderer::RemoveTexture(sTexturesToDisposeFinally.mItems[i], false);
    sTexturesToDisposeFinally.mCount = 0;
}

uint32_t RenderCommands::GetFinalMovieCount()
{
    return sBinksToDisposeFinally.mCount;
}

uint32_t RenderCommands::GetFinalTextureCount()
{
    return sTexturesToDisposeFinally.mCount;
}

uint32_t RenderCommands::GetFinalValueCount()
{
    return sFinalValues.mCount;
}

}  // namespace vel
