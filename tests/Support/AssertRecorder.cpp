/*
 * Sends assertion reports to the innermost live recorder, or fails the running test when there is
 * none. sActive points to that recorder, and each recorder keeps the one before it, so they form a
 * stack that must be undone in reverse order. The pointer is atomic and the records are behind a
 * mutex, as reports may come from other threads.
 */
#include "Support/AssertRecorder.h"

#include "Code/Debug/Assert.h"

#include <atomic>
#include <gtest/gtest.h>

namespace vel::test
{
namespace
{
std::atomic<AssertRecorder*> sActive{nullptr};

bool TestAssertHandler(const char* expression, const char* message, const char* file, uint32_t line,
                       const char* owner)
{
    // Handled here, the report does not fail the test; the caller gets the recorder's answer.
    if (AssertRecorder* recorder = sActive.load())
        return recorder->Record(expression, message, file, line, owner);
    ADD_FAILURE_AT(file ? file : "?", static_cast<int>(line))
        << "unexpected assertion: " << (expression ? expression : "(null)") << " : "
        << (message ? message : "(no message)") << " owner " << (owner ? owner : "(none)");
    return true;
}
}  // namespace

AssertRecorder::AssertRecorder(bool answer) : mAnswer(answer)
{
    mPrevious = sActive.exchange(this);
}

AssertRecorder::~AssertRecorder()
{
    sActive.store(mPrevious);
}

bool AssertRecorder::Record(const char* expression, const char* message, const char* file, uint32_t line,
                            const char* owner)
{
    // Copies the texts, as the pointers need not outlive the call; the flags keep a null apart
    // from an empty text.
    AssertRecord record;
    record.mExpression = expression ? expression : "";
    record.mHadMessage = message != nullptr;
    record.mMessage = message ? message : "";
    record.mFile = file ? file : "";
    record.mLine = line;
    record.mHadOwner = owner != nullptr;
    record.mOwner = owner ? owner : "";
    std::lock_guard<std::mutex> lock(mMutex);
    mRecords.push_back(std::move(record));
    return mAnswer;
}

std::vector<AssertRecord> AssertRecorder::Records() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    // The copy is made under the lock, so the caller can walk it while reports still arrive.
    return mRecords;
}

size_t AssertRecorder::Count() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRecords.size();
}

bool AssertRecorder::Saw(const std::string& text) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const AssertRecord& record : mRecords)
    {
        const std::string& haystack = record.mHadMessage ? record.mMessage : record.mExpression;
        if (haystack.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void AssertRecorder::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRecords.clear();
}

void InstallTestAssertHandler()
{
    SetAssertHandler(&TestAssertHandler);
}

}  // namespace vel::test
