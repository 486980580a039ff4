// The crash-marker library on a GPU device of its own: buffer sizes in whole rows, slots that start
// unwritten, markers the GPU writes in order where the CPU reads them, and refused arguments.
#include "Code/D3D12AfterCrash/AfterCrash.h"

#include "Platform/Gpu/GpuTestWindow.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace vel
{
namespace
{

// Makes the crash-marker device on top of the window's mDevice, so it has to be created after the
// base SetUp and deleted before the base TearDown.
class AfterCrashTest : public test::GpuTestWindow
{
protected:
    void SetUp() override
    {
        GpuTestWindow::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // code below would go on with a device that may not exist.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(D3D12AfterCrash::CreateDevice(&mDevice, &mAfterCrash), D3D12AfterCrash::kOk);
        ASSERT_NE(mAfterCrash, nullptr);
    }
    void TearDown() override
    {
        // Still null if SetUp stopped early, which delete accepts.
        delete mAfterCrash;
        GpuTestWindow::TearDown();
    }

    D3D12AfterCrash::Device* mAfterCrash = nullptr;
};

TEST_F(AfterCrashTest, BuffersHoldWholeRowsOfUnwrittenMarkers)
{
    struct SizeCase
    {
        uint32_t mMarkers;
        uint64_t mBytes;
    };
    // A marker takes 4 bytes and a row 16. 1000 markers fill 250 rows exactly, 4000 bytes; 1001
    // need 4004, which rounds up to 4016.
    for (const SizeCase& c : {SizeCase{1, 16}, SizeCase{4, 16}, SizeCase{1000, 4000}, SizeCase{1001, 4016}})
    {
        D3D12AfterCrash::BufferDesc desc;
        desc.mMarkerCount = c.mMarkers;
        D3D12AfterCrash::Buffer* buffer = nullptr;
        void* mapped = nullptr;
        ASSERT_EQ(mAfterCrash->CreateBuffer(&desc, &buffer, &mapped), D3D12AfterCrash::kOk);
        EXPECT_EQ(D3D12AfterCrash::GetBufferBytes(c.mMarkers), c.mBytes);
        const GpuBuffer* resource = static_cast<D3D12AfterCrash::BufferImpl*>(buffer)->GetResource();
        ASSERT_NE(resource, nullptr);
        EXPECT_EQ(resource->mSize, c.mBytes) << c.mMarkers << " markers";
        EXPECT_EQ(mapped, resource->mCpuMappedAddress);
        const auto* slots = static_cast<const uint32_t*>(mapped);
        // Compares the slots that pad the last row too: for one marker, all 16 / 4 = 4 slots must
        // read as unwritten.
        EXPECT_EQ(std::vector<uint32_t>(slots, slots + c.mBytes / 4),
                  std::vector<uint32_t>(c.mBytes / 4, D3D12AfterCrash::kUnwrittenMarker));
        delete buffer;
    }
}

TEST_F(AfterCrashTest, MarkersLandInTheirSlotsInRecordingOrder)
{
    D3D12AfterCrash::BufferDesc desc;
    desc.mMarkerCount = 8;
    D3D12AfterCrash::Buffer* buffer = nullptr;
    void* mapped = nullptr;
    ASSERT_EQ(mAfterCrash->CreateBuffer(&desc, &buffer, &mapped), D3D12AfterCrash::kOk);
    auto* slots = static_cast<uint32_t*>(mapped);
    // The CPU resets a slot; the GPU overwrites it.
    slots[2] = 99;
    LogCapture errors(kLogError);
    beginCmd(mCmd);
    buffer->WriteMarker(mCmd, 2, 14, static_cast<uint32_t>(GpuWriteImmediateMode::MarkerOut));
    // Slot 5 is written twice, first 50 and then 52. Finding 52 at the end shows that the writes
    // keep their recording order, even across the two calls and modes.
    buffer->WriteMarkerImmediate(mCmd, 5, 50, static_cast<uint32_t>(GpuWriteImmediateMode::Default));
    buffer->WriteMarker(mCmd, 5, 52, static_cast<uint32_t>(GpuWriteImmediateMode::MarkerOut));
    // The slots run from 0 to 7, so 8 is the first index refused. The error is logged while
    // recording, before anything is submitted.
    buffer->WriteMarker(mCmd, 8, 53, static_cast<uint32_t>(GpuWriteImmediateMode::MarkerOut));
    endCmd(mCmd);
    EXPECT_TRUE(errors.Contains("Crash marker 8 is outside the buffer's 8 markers"));
    // The GPU writes when the commands execute, not when they are recorded, so the slots are
    // compared only after the wait. Slots without a marker still read 51, the value they started
    // with.
    SubmitAndWait(mCmd);
    EXPECT_EQ(std::vector<uint32_t>(slots, slots + 8), (std::vector<uint32_t>{51, 51, 14, 51, 51, 52, 51, 51}));
    delete buffer;
}

// Chooses allocations by the source file that asks, so that those made elsewhere during the same
// calls still succeed.
bool FailAfterCrashAllocations(size_t, const char* file, int)
{
    return strstr(file, "AfterCrash.cpp") != nullptr;
}

TEST_F(AfterCrashTest, BadArgumentsAndFailedAllocationsMakeNothing)
{
    // Starts out non-null, as mapped does below, so that the null checks prove the failing call
    // cleared its outputs.
    D3D12AfterCrash::Device* device = mAfterCrash;
    EXPECT_EQ(D3D12AfterCrash::CreateDevice(nullptr, &device), D3D12AfterCrash::kInvalidArgument);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(D3D12AfterCrash::CreateDevice(&mDevice, nullptr), D3D12AfterCrash::kInvalidArgument);

    D3D12AfterCrash::BufferDesc empty;
    D3D12AfterCrash::Buffer* buffer = nullptr;
    void* mapped = &empty;
    EXPECT_EQ(mAfterCrash->CreateBuffer(&empty, &buffer, &mapped), D3D12AfterCrash::kInvalidArgument);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(mapped, nullptr);
    EXPECT_EQ(mAfterCrash->CreateBuffer(nullptr, &buffer, &mapped), D3D12AfterCrash::kInvalidArgument);

    // Stays on for both calls. The checks in between are EXPECTs, which carry on after a failure,
    // so the line that removes the hook is still reached.
    Memory::SetFailureHook(FailAfterCrashAllocations);
    EXPECT_EQ(D3D12AfterCrash::CreateDevice(&mDevice, &device), D3D12AfterCrash::kOutOfMemory);
    EXPECT_EQ(device, nullptr);
    D3D12AfterCrash::BufferDesc desc;
    desc.mMarkerCount = 4;
    EXPECT_EQ(mAfterCrash->CreateBuffer(&desc, &buffer, &mapped), D3D12AfterCrash::kOutOfMemory);
    EXPECT_EQ(buffer, nullptr);
    Memory::SetFailureHook(nullptr);
}

}  // namespace
}  // namespace vel
