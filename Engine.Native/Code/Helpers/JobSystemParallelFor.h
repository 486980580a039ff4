#pragma once
// Parallel loops on the job system. A range is cut in halves, again and again, until no piece holds
// more than `minimum` items, and every piece runs as a job of its own; the whole state travels in
// the jobs' inline data, so nothing is allocated besides the jobs.
//
// Both forms return the root job created but not run: the caller runs it and waits for it, or first
// makes it a child of a larger job. The body must be trivially copyable (a pointer, or nothing);
// it is copied into every job. A minimum of 0 counts as 1, so a single item is never split.
//
//   ParallelFor(items, count, body, minimum, name):   body(items, begin, end) for [begin, end)
//   ParallelForSpan(span, body, minimum, name):        body(piece) for a Span piece
//
// Pieces are named "<name> <first>-<end>" in the job names; in the span form the numbers count
// from the start of the parent piece. `name` must outlive the jobs (a constant text).
#include "Code/Debug/Assert.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/Span.h"

#include <cstring>
#include <type_traits>

namespace vel
{
namespace JobSystem
{
namespace ParallelForDetail
{
template <typename T, typename Body>
struct RangeData
{
    T* mItems;
    uint64_t mFirst;
    uint64_t mCount;
    Body mBody;
    uint64_t mMinimum;
    const char* mName;
};

template <typename T, typename Body>
struct SpanData
{
    Span<T> mSpan;
    Body mBody;
    uint64_t mMinimum;
    const char* mName;
};

inline bool ShouldSplit(uint64_t count, uint64_t minimum)
{
    return count > (minimum == 0 ? 1 : minimum);
}

template <typename Data>
Data ReadData(Job* job)
{
    Data data;
    memcpy(static_cast<void*>(&data), GetData(job), sizeof(Data));
    return data;
}

template <typename T, typename Body>
void RangeJob(Job* job)
{
    using Data = RangeData<T, Body>;
    const Data data = ReadData<Data>(job);
    if (!ShouldSplit(data.mCount, data.mMinimum))
    {
        data.mBody(data.mItems, data.mFirst, data.mFirst + data.mCount);
        return;
    }
    const uint64_t half = data.mCount / 2;
    Data left = data;
    left.mCount = half;
    Data right = data;
    right.mFirst = data.mFirst + half;
    right.mCount = data.mCount - half;
    Job* leftJob = CreateJobAsChild(job, &RangeJob<T, Body>, "%s %04llu-%04llu", data.mName,
                                    static_cast<unsigned long long>(data.mFirst),
                                    static_cast<unsigned long long>(data.mFirst + half));
    SetData(leftJob, &left, sizeof(left));
    Job* rightJob = CreateJobAsChild(job, &RangeJob<T, Body>, "%s %04llu-%04llu", data.mName,
                                     static_cast<unsigned long long>(data.mFirst + half),
                                     static_cast<unsigned long long>(data.mFirst + data.mCount));
    SetData(rightJob, &right, sizeof(right));
    Run(leftJob);
    Run(rightJob);
}

template <typename T, typename Body>
void SpanJob(Job* job)
{
    using Data = SpanData<T, Body>;
    const Data data = ReadData<Data>(job);
    const uint64_t size = data.mSpan.Size();
    if (!ShouldSplit(size, data.mMinimum))
    {
        data.mBody(data.mSpan);
        return;
    }
    const uint64_t half = size / 2;
    const uint64_t rightCount = size - half;
    const Span<T> rightSpan = data.mSpan.Subspan(half);
    VEL_ASSERT(rightSpan.Size() == rightCount);
    Data left = data;
    left.mSpan = data.mSpan.Subspan(0, half);
    Data right = data;
    right.mSpan = rightSpan;
    Job* leftJob = CreateJobAsChild(job, &SpanJob<T, Body>, "%s 0000-%04llu", data.mName,
                                    static_cast<unsigned long long>(half));
    SetData(leftJob, &left, sizeof(left));
    Job* rightJob = CreateJobAsChild(job, &SpanJob<T, Body>, "%s %04llu-%04llu", data.mName,
                                     static_cast<unsigned long long>(half), static_cast<unsigned long long>(size));
    SetData(rightJob, &right, sizeof(right));
    Run(leftJob);
    Run(rightJob);
}
}  // namespace ParallelForDetail

template <typename T, typename Body>
Job* ParallelFor(T* items, uint64_t count, Body body, uint64_t minimum, const char* name)
{
    using Data = ParallelForDetail::RangeData<T, Body>;
    static_assert(std::is_trivially_copyable_v<Body>, "the body is copied into every job");
    static_assert(sizeof(Data) < Job::kDataSize, "the body does not fit the job's inline data");
    const Data data{items, 0, count, body, minimum, name};
    Job* root = CreateJob(&ParallelForDetail::RangeJob<T, Body>, "%s", name);
    SetData(root, &data, sizeof(data));
    return root;
}

template <typename T, typename Body>
Job* ParallelForSpan(Span<T> span, Body body, uint64_t minimum, const char* name)
{
    using Data = ParallelForDetail::SpanData<T, Body>;
    static_assert(std::is_trivially_copyable_v<Body>, "the body is copied into every job");
    static_assert(sizeof(Data) < Job::kDataSize, "the body does not fit the job's inline data");
    const Data data{span, body, minimum, name};
    Job* root = CreateJob(&ParallelForDetail::SpanJob<T, Body>, "%s", name);
    SetData(root, &data, sizeof(data));
    return root;
}

}  // namespace JobSystem
}  // namespace vel
