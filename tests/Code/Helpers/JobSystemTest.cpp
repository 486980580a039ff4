/*
 * Pins down the job system's rules on one thread: how unfinished counts rise and fall, when
 * continuations run, how records are reused, how names are formatted and what is reported on
 * misuse. Many jobs run Record, which appends their name to sLog, so the log shows which of them
 * ran and in what order. Queued jobs sit still until the test waits or calls ExecuteOneJob, and
 * the newest goes first. Tests of misuse put up an AssertRecorder before the refused call and then
 * read the failed expression or message from it.
 */
#include "Code/Helpers/JobSystem.h"

#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// No worker threads: jobs run only on the test's thread, when it waits or executes, so every
// order below is deterministic.
class JobSystemTest : public testing::Test
{
protected:
    void SetUp() override
    {
        sLog.clear();
        JobSystem::Initialize(0, 2);
    }
    void TearDown() override { JobSystem::Cleanup(); }

    // Serves as a job function, so it gets nothing but the job and must be static; that is why the
    // log is static too and SetUp has to empty it.
    static void Record(Job* job) { sLog.push_back(JobSystem::GetJobName(job)); }

    static std::vector<std::string> sLog;
};

std::vector<std::string> JobSystemTest::sLog;

TEST_F(JobSystemTest, TheInitialisingThreadOwnsQueueZero)
{
    EXPECT_EQ(JobSystem::GetThreadQueueIndex(), 0);
    EXPECT_EQ(JobSystem::GetWorkerCount(), 2u);
    EXPECT_EQ(JobSystem::GetWorkerThreadCount(), 0u);
    JobSystem::RegisterThread();
    EXPECT_EQ(JobSystem::GetThreadQueueIndex(), 0);
    EXPECT_FALSE(JobSystem::ExecuteOneJob());
}

TEST_F(JobSystemTest, ARootCompletesAfterAllItsChildren)
{
    Job* root = JobSystem::CreateJob(&JobSystem::EmptyJob, "Root");
    // A new job counts itself, which is the 1; a child adds one more when it is created, not when
    // it is run. With three children the count reaches 4.
    EXPECT_EQ(root->UnfinishedJobs.load(), 1);
    std::vector<Job*> children;
    for (int i = 0; i < 3; ++i)
    {
        children.push_back(JobSystem::CreateJobAsChild(root, &Record, "Child %d", i));
        EXPECT_EQ(root->UnfinishedJobs.load(), 2 + i);
    }
    for (Job* child : children)
        JobSystem::Run(child);
    // Root is queued last and so popped first, which leaves its count at 3; it reaches 0 only when
    // the third child is done.
    JobSystem::Run(root);
    JobSystem::Wait(root);
    EXPECT_TRUE(JobSystem::HasJobCompleted(root));
    EXPECT_EQ(root->UnfinishedJobs.load(), 0);
    EXPECT_EQ(sLog.size(), 3u);
    for (Job* child : children)
        EXPECT_TRUE(JobSystem::HasJobCompleted(child));
}

TEST_F(JobSystemTest, AWaitLeavesNoCompletionOfItsJobsUncounted)
{
    // The child waited for completes; its parent's count shows it as soon as the wait returns,
    // though the waiter counts the completions of a run of siblings together.
    Job* parent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Parent");
    Job* first = JobSystem::CreateJobAsChild(parent, &Record, "First");
    Job* second = JobSystem::CreateJobAsChild(parent, &Record, "Second");
    JobSystem::Run(first);
    JobSystem::Run(second);
    // Second is the newest, so this wait runs it and returns with First still queued. The parent's
    // count goes from 3 to 2: itself and First.
    JobSystem::Wait(second);
    EXPECT_EQ(sLog, std::vector<std::string>{"Second"});
    EXPECT_EQ(parent->UnfinishedJobs.load(), 2);
    JobSystem::Run(parent);
    JobSystem::Wait(parent);
    EXPECT_EQ(sLog, (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(parent->UnfinishedJobs.load(), 0);
}

TEST_F(JobSystemTest, ContinuationsRunAfterTheJobAndItsParentFinished)
{
    // Static, so the lambda can read it without a capture and still convert to a plain function
    // pointer.
    static Job* sParent;
    sParent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Parent");
    Job* job = JobSystem::CreateJobAsChild(sParent, &Record, "Job");
    auto continuation = [](Job* self) {
        // The parent was finished before the continuations were queued.
        EXPECT_EQ(sParent->UnfinishedJobs.load(), 1);
        Record(self);
    };
    JobSystem::AddContinuation(job, JobSystem::CreateJob(continuation, "First"));
    JobSystem::AddContinuation(job, JobSystem::CreateJob(continuation, "Second"));
    JobSystem::Run(job);
    JobSystem::Wait(job);
    // Waiting for the job runs the job but not its continuations, which are merely queued and need
    // the loop below. The 1 left is the parent's own run, which this test doesn't start.
    EXPECT_EQ(sParent->UnfinishedJobs.load(), 1);
    while (JobSystem::ExecuteOneJob())
    {
    }
    // Queued first then second; the owner pops the newest first.
    EXPECT_EQ(sLog, (std::vector<std::string>{"Job", "Second", "First"}));
}

TEST_F(JobSystemTest, ASeventhContinuationIsReportedAndNotRun)
{
    Job* job = JobSystem::CreateJob(&JobSystem::EmptyJob, "Busy");
    for (int i = 0; i < 6; ++i)
        JobSystem::AddContinuation(job, JobSystem::CreateJob(&Record, "Continuation %d", i));
    LogCapture capture;
    test::AssertRecorder recorder;
    JobSystem::AddContinuation(job, JobSystem::CreateJob(&Record, "Seventh"));
    // The 6 is the count found before adding, so slots 0 to 5 are taken and the check on the index
    // fails.
    EXPECT_TRUE(capture.Contains("Continuation count overflow: 6"));
    ASSERT_EQ(recorder.Count(), 1u);
    const test::AssertRecord record = recorder.Records()[0];
    EXPECT_EQ(record.mExpression, "count >= 0 && count < Job::kMaxContinuations");
    EXPECT_EQ(record.mMessage, "Continuation count overflow: 6");
    EXPECT_TRUE(record.mHadOwner);

    JobSystem::Run(job);
    JobSystem::Wait(job);
    while (JobSystem::ExecuteOneJob())
    {
    }
    EXPECT_EQ(sLog.size(), 6u);
    for (const std::string& name : sLog)
        EXPECT_NE(name, "Seventh");
}

TEST_F(JobSystemTest, InlineDataBelowFiftySixBytesIsCopiedAndLargerIsRefused)
{
    Job* job = JobSystem::CreateJob(&JobSystem::EmptyJob, "Data");
    unsigned char bytes[64];
    for (int i = 0; i < 64; ++i)
        bytes[i] = static_cast<unsigned char>(i + 1);

    JobSystem::SetData(job, bytes, 55);
    EXPECT_EQ(memcmp(JobSystem::GetData(job), bytes, 55), 0);

    // The recorder starts after the 55-byte call. A size of 56 is reported but still copied, while
    // 64 is reported and leaves the data as it was, which makes the count of 2.
    test::AssertRecorder recorder;
    JobSystem::SetData(job, bytes, 56);
    EXPECT_TRUE(recorder.Saw("size < Job::kDataSize"));
    EXPECT_EQ(memcmp(JobSystem::GetData(job), bytes, 56), 0);  // it fits, so it is kept

    unsigned char other[64];
    memset(other, 0xEE, sizeof(other));
    JobSystem::SetData(job, other, 64);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(memcmp(JobSystem::GetData(job), bytes, 56), 0);
    EXPECT_EQ(job->Continuations[0], nullptr);  // the fields after the data are untouched
    JobSystem::Run(job);
    JobSystem::Wait(job);
}

TEST_F(JobSystemTest, AReusedRecordStartsClearedButForItsFunctionParentAndCount)
{
    Job* parent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Parent");
    Job* first = JobSystem::CreateJobAsChild(parent, &JobSystem::EmptyJob, "First");
    unsigned char bytes[Job::kDataSize - 1];
    memset(bytes, 0xAB, sizeof(bytes));
    JobSystem::SetData(first, bytes, sizeof(bytes));
    Job* continuation = JobSystem::CreateJob(&JobSystem::EmptyJob, "Continuation");
    JobSystem::AddContinuation(first, continuation);
    JobSystem::Run(first);
    JobSystem::Run(parent);
    JobSystem::Wait(parent);
    JobSystem::Wait(continuation);
    // Comes round to the first records again.
    for (uint32_t i = 3; i < JobSystem::kJobsPerThread; ++i)
    {
        // Parent, First and Continuation took three records, so 2045 more use up the slice of 2048
        // and the next creation gets the parent's record again. Finishing each job at once leaves
        // none of these records active.
        Job* again = JobSystem::CreateJob(&JobSystem::EmptyJob, "Again");
        JobSystem::Run(again);
        JobSystem::Wait(again);
    }
    Job* reusedParent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Reused");
    ASSERT_EQ(reusedParent, parent);
    Job* reused = JobSystem::CreateJobAsChild(reusedParent, &Record, "Reused");
    ASSERT_EQ(reused, first);
    EXPECT_EQ(reused->Function, &Record);
    EXPECT_EQ(reused->Parent, reusedParent);
    EXPECT_EQ(reused->UnfinishedJobs.load(), 1);
    EXPECT_EQ(reused->ContinuationCount.load(), 0);
    // The record held 0xAB bytes and a continuation from its first use, so zeros here show that it
    // was cleared.
    const unsigned char zeros[Job::kDataSize] = {};
    EXPECT_EQ(memcmp(reused->Data, zeros, sizeof(zeros)), 0);
    for (Job* slot : reused->Continuations)
        EXPECT_EQ(slot, nullptr);
    JobSystem::Run(reused);
    JobSystem::Run(reusedParent);
    JobSystem::Wait(reusedParent);
    EXPECT_EQ(sLog, std::vector<std::string>{"Reused"});
}

TEST_F(JobSystemTest, AddingACompletedChildIsReportedAndLeavesTheParentFinishable)
{
    Job* child = JobSystem::CreateJob(&JobSystem::EmptyJob, "Done");
    JobSystem::Run(child);
    JobSystem::Wait(child);
    Job* parent = JobSystem::CreateJob(&JobSystem::EmptyJob, "Parent");
    test::AssertRecorder recorder;
    JobSystem::AddChild(parent, child);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "!HasJobCompleted( child )");
    EXPECT_TRUE(recorder.Saw("Can't add completed job as a child, will cause infinite wait on parent."));
    // The refused child must not be counted: a completed job doesn't count down again, so a 2 here
    // would make the wait below endless.
    EXPECT_EQ(parent->UnfinishedJobs.load(), 1);
    JobSystem::Run(parent);
    JobSystem::Wait(parent);
}

TEST_F(JobSystemTest, AChildKeepsItsFirstParent)
{
    Job* first = JobSystem::CreateJob(&JobSystem::EmptyJob, "First");
    Job* second = JobSystem::CreateJob(&JobSystem::EmptyJob, "Second");
    Job* child = JobSystem::CreateJob(&Record, "Child");
    JobSystem::AddChild(first, child);
    EXPECT_EQ(first->UnfinishedJobs.load(), 2);
    test::AssertRecorder recorder;
    JobSystem::AddChild(second, child);
    EXPECT_TRUE(recorder.Saw("child job already has a parent"));
    EXPECT_EQ(recorder.Records()[0].mExpression, "child->Parent == nullptr");
    EXPECT_EQ(child->Parent, first);
    EXPECT_EQ(second->UnfinishedJobs.load(), 1);
    for (Job* job : {child, first, second})
        JobSystem::Run(job);
    JobSystem::Wait(first);
    JobSystem::Wait(second);
}

TEST_F(JobSystemTest, NamesAreFormattedAndCutToSixtyThreeCharacters)
{
    Job* formatted = JobSystem::CreateJob(&JobSystem::EmptyJob, "%s %04llu-%04llu", "Sort", 50ull, 101ull);
    EXPECT_STREQ(JobSystem::GetJobName(formatted), "Sort 0050-0101");
    const std::string longName(80, 'n');
    Job* plain = JobSystem::CreateJob(&JobSystem::EmptyJob, "%s", longName.c_str());
    EXPECT_EQ(std::string(JobSystem::GetJobName(plain)), longName.substr(0, 63));
    // Has no conversion and 75 characters, so the cut must also hold where there is nothing to
    // format.
    Job* literal = JobSystem::CreateJob(&JobSystem::EmptyJob,
                                        "A name without any conversion that runs past the sixty-three character slot");
    EXPECT_EQ(strlen(JobSystem::GetJobName(literal)), 63u);
    for (Job* job : {formatted, plain, literal})
    {
        JobSystem::Run(job);
        JobSystem::Wait(job);
    }
}

// Names of texts and numbers are written without the general formatter, to the same result.
TEST_F(JobSystemTest, NamesOfTextsAndNumbersReadAsTheFormatterWritesThem)
{
    const std::string a(40, 'a');
    const std::string b(40, 'b');
    struct NameCase
    {
        Job* mJob;
        std::string mExpected;
    };
    // The cases cover the smallest int, written as -2147483647 - 1 because the literal 2147483648
    // doesn't fit an int, a lone zero that must still give a digit, and the %% escape. Two texts
    // of 40 with a space make 81 characters, so a cut to 63 keeps the first text, the space and 22
    // of the second.
    const NameCase cases[] = {
        {JobSystem::CreateJob(&JobSystem::EmptyJob, "%s ModifiedTime %d", "Flasher", -2147483647 - 1),
         "Flasher ModifiedTime -2147483648"},
        {JobSystem::CreateJob(&JobSystem::EmptyJob, "%d%d", 0, 42), "042"},
        {JobSystem::CreateJob(&JobSystem::EmptyJob, "Cache %s of %s", "AnimFrame", "World"), "Cache AnimFrame of World"},
        {JobSystem::CreateJob(&JobSystem::EmptyJob, "%s %s", a.c_str(), b.c_str()), (a + " " + b).substr(0, 63)},
        {JobSystem::CreateJob(&JobSystem::EmptyJob, "100%% %s", "done"), "100% done"},
    };
    for (const NameCase& nameCase : cases)
    {
        EXPECT_EQ(JobSystem::GetJobName(nameCase.mJob), nameCase.mExpected);
        JobSystem::Run(nameCase.mJob);
        JobSystem::Wait(nameCase.mJob);
    }
}

TEST_F(JobSystemTest, AFullQueueRunsTheJobOnTheCallingThread)
{
    std::vector<Job*> queued;
    for (uint32_t i = 0; i < JobSystem::kJobsPerThread; ++i)
    {
        queued.push_back(JobSystem::CreateJob(&JobSystem::EmptyJob, "Queued"));
        JobSystem::Run(queued.back());
    }
    // Every record of the slice is queued now; a job made outside the pool shows the fallback.
    static bool sRan;
    sRan = false;
    // Built by hand because CreateJob would find no free record. The count has to be set to 1, as
    // CreateJob does, since completing takes that 1 away.
    Job extra{};
    extra.Function = [](Job*) { sRan = true; };
    extra.UnfinishedJobs.store(1);
    // With the queue full the job is run before Run returns, so no wait is needed and the local
    // record isn't left behind in a queue.
    JobSystem::Run(&extra);
    EXPECT_TRUE(sRan);
    EXPECT_TRUE(JobSystem::HasJobCompleted(&extra));
    for (Job* job : queued)
        JobSystem::Wait(job);
}

TEST_F(JobSystemTest, ARecordStillInUseIsReportedAndSkipped)
{
    Job* stuck = JobSystem::CreateJob(&Record, "Stuck");
    // Starts at 1 because Stuck holds the first record; 2047 finished fillers bring the next
    // creation back to it.
    for (uint32_t i = 1; i < JobSystem::kJobsPerThread; ++i)
    {
        Job* filler = JobSystem::CreateJob(&JobSystem::EmptyJob, "Filler");
        JobSystem::Run(filler);
        JobSystem::Wait(filler);
    }
    LogCapture capture;
    test::AssertRecorder recorder;
    Job* next = JobSystem::CreateJob(&JobSystem::EmptyJob, "Next");
    // The tally goes by name over the slice and takes in finished records too, which is how Filler
    // gets 2047.
    const std::string message =
        "AllocateJob failed, Job (Stuck) still active. Either a missed call to Finish() or too many jobs allocated at "
        "once, worst offender Filler (2047 / 2048)";
    EXPECT_TRUE(capture.Contains(message));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, message);
    EXPECT_NE(next, stuck);
    EXPECT_EQ(stuck->UnfinishedJobs.load(), 1);
    EXPECT_STREQ(JobSystem::GetJobName(stuck), "Stuck");
    JobSystem::Run(stuck);
    JobSystem::Run(next);
    JobSystem::Wait(stuck);
    JobSystem::Wait(next);
    EXPECT_EQ(sLog, (std::vector<std::string>{"Stuck"}));
}

TEST_F(JobSystemTest, WhenEveryRecordIsInUseCreationHelpsUntilOneFrees)
{
    std::vector<Job*> queued;
    for (uint32_t i = 0; i < JobSystem::kJobsPerThread; ++i)
    {
        // Half of the 2048 indices are even, so both names occur 1024 times; the last index, 2047,
        // is odd.
        queued.push_back(JobSystem::CreateJob(&Record, i % 2 ? "Odd" : "Even"));
        JobSystem::Run(queued.back());
    }
    test::AssertRecorder recorder;
    // No record is free and no other thread could free one, so CreateJob has to run a queued job
    // itself to get on.
    Job* extra = JobSystem::CreateJob(&Record, "Extra");
    EXPECT_TRUE(recorder.Saw("worst offender Even (1024 / 2048)"));
    // The newest queued job was run to free its record.
    EXPECT_EQ(sLog, (std::vector<std::string>{"Odd"}));
    EXPECT_EQ(extra, queued.back());
    JobSystem::Run(extra);
    JobSystem::Wait(extra);
    // Stops before the last entry, whose record now belongs to Extra and was waited for above. The
    // log then holds the 2048 jobs and Extra.
    for (size_t i = 0; i + 1 < queued.size(); ++i)
        JobSystem::Wait(queued[i]);
    EXPECT_EQ(sLog.size(), JobSystem::kJobsPerThread + 1);
}

// Needs no fixture, because Initialize is itself under test with its own arguments; so the test
// has to call Cleanup too.
TEST(JobSystemInitTest, TooFewQueuesAreReportedAndTheWorkersReduced)
{
    test::AssertRecorder recorder;
    // The calling thread needs a queue even without worker threads, so 0 queues for 0 threads is
    // reported and raised to 1.
    JobSystem::Initialize(0, 0);
    EXPECT_TRUE(recorder.Saw("Number of workers (0) must be > number of threads (0)"));
    EXPECT_EQ(recorder.Records()[0].mExpression, "numThreads < maxNumWorkers");
    EXPECT_EQ(JobSystem::GetWorkerCount(), 1u);
    EXPECT_EQ(JobSystem::GetThreadQueueIndex(), 0);
    Job* job = JobSystem::CreateJob(&JobSystem::EmptyJob, "Alone");
    JobSystem::Run(job);
    JobSystem::Wait(job);
    JobSystem::Cleanup();
    // Cleanup takes the thread's queue away again, and -1 stands for having none.
    EXPECT_EQ(JobSystem::GetThreadQueueIndex(), -1);
}
}  // namespace
}  // namespace vel
