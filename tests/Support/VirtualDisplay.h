#pragma once
// A virtual X server (Xvfb) of the test's own, on a display number nobody else uses, stopped at the
// end. Start is false when Xvfb is not installed or does not come up; tests then skip.
#include <string>
#include <sys/types.h>

namespace vel::test
{

class VirtualDisplay
{
public:
    VirtualDisplay() = default;
    ~VirtualDisplay() { Stop(); }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // A screen of `screen` ("WIDTHxHEIGHTxDEPTH").
    bool Start(const char* screen = "1280x720x24");
    void Stop();
    // ":<number>", the value for DISPLAY.
    const std::string& GetName() const { return mName; }

private:
    pid_t mPid = -1;
    std::string mName;
};

}  // namespace vel::test
