// Entry point of every test program: assertions nobody expected fail the running test, and the
// per-user folder points at a temporary folder so no test touches the real one.
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/Sanitizers.h"
#include "Platform/Os/Thread.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

#if defined(VEL_ADDRESS_SANITIZER)
// System libraries stay mapped until the process ends. The OpenGL driver that EGL loads is closed
// again when the video subsystem shuts down; a one-time allocation it leaves behind would then be
// reported from an unknown module, which no suppression can name. Kept mapped, the report names
// the driver and tests/lsan.supp covers it.
extern "C" int dlclose(void*)
{
    return 0;
}
#endif

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    vel::Thread::SetMainThread();
    vel::Thread::SetCurrentThreadName("MainThread");
    vel::test::InstallTestAssertHandler();
    vel::Log::SetConsoleLevels(vel::kLogError);

    auto userData = std::make_unique<vel::test::TempDir>();
    setenv("XDG_DATA_HOME", userData->Path().c_str(), 1);
    // The sound browser's developer channel lies there too, so that test programs never share one.
    setenv("XDG_RUNTIME_DIR", userData->Path().c_str(), 1);
    int result = RUN_ALL_TESTS();
    userData.reset();
    return result;
}
