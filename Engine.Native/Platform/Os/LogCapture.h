#pragma once
// A log sink that keeps the lines it receives, for tests and for the trimmed bug-report log.
// Install it for a scope; lines are kept in arrival order.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace vel
{

class LogCapture
{
public:
    explicit LogCapture(uint32_t levelMask = 0xFFFFFFFFu);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    // True when some line contains `text`.
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    void Clear();

private:
    static void Receive(void* user, uint32_t level, const char* line, size_t length);

    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    uint32_t mLevelMask;
    int mSlot;
};

}  // namespace vel
