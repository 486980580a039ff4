#pragma once
// Test support for assertions. Every test program installs a handler that fails the running test
// on any assertion nobody expected. A test that expects reports creates an AssertRecorder: while
// it lives, reports from any thread are recorded (message texts copied) and answered with
// `answer` instead.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vel::test
{

struct AssertRecord
{
    std::string mExpression;
    std::string mMessage;  // empty when the report had no message
    bool mHadMessage = false;
    std::string mFile;
    uint32_t mLine = 0;
    std::string mOwner;
    bool mHadOwner = false;
};

class AssertRecorder
{
public:
    explicit AssertRecorder(bool answer = true);
    ~AssertRecorder();
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    std::vector<AssertRecord> Records() const;
    size_t Count() const;
    // True when a recorded message (or, without one, the expression) contains `text`.
    bool Saw(const std::string& text) const;
    void Clear();

    // Called by the installed handler.
    bool Record(const char* expression, const char* message, const char* file, uint32_t line, const char* owner);

private:
    mutable std::mutex mMutex;
    std::vector<AssertRecord> mRecords;
    bool mAnswer;
    AssertRecorder* mPrevious;
};

// Installs the failing handler; TestMain calls it once.
void InstallTestAssertHandler();

}  // namespace vel::test
