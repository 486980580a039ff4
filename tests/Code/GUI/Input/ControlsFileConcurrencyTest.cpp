// The controls-file load on a running loading scheduler: the job reads and applies the file on a
// loading thread while the calling thread waits for it.
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Platform/PlatformService.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{
class ControlsFileConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The save folder has to be in place before the device starts.
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder.Path());
        ASSERT_TRUE(mDevice.Init());
        sLocalSaveDevice = &mDevice;
        // With an older viewed revision the load would return kSaveResultOk without applying the
        // file, and the key checks below would fail.
        ConfigOptions::ControlsResetRevisionViewed = ConfigOptions::ControlsResetRevision;
        LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", false, 0.5f);
        Controls::Initialize();
    }

    void TearDown() override
    {
        // The scheduler goes first, so the controls and the device that a loading job uses are
        // reset after it has stopped.
        LoadTaskScheduler.Shutdown();
        Controls::Initialize();
        ConfigOptions::ControlsResetRevisionViewed = 0;
        // The global points at a member of this fixture and must not outlive it.
        sLocalSaveDevice = nullptr;
        mDevice.Shutdown();
    }

    test::TempDir mFolder;
    PCSaveDevice mDevice;
};

TEST_F(ControlsFileConcurrencyTest, TheLoadingThreadAppliesTheFileBeforeTheWaitReturns)
{
    Control& rush = *Controls::GetControl(HashGuid::InternString("Rush"));
    Control& attack = *Controls::GetControl(HashGuid::InternString("Attack1"));
    rush.ClearKeyboardMouse();
    rush.AddKey(KeyboardButtonId::KeyZ);
    attack.SetGamepadButton(GamepadButtonId::X);
    Controls::SaveControlsFile("Profile1", {&rush, &attack});
    for (bool keepTicking : {false, true})
    {
        // Back to the defaults before each pass, so the bindings checked after the load can come
        // only from the file.
        Controls::RevertAllToDefaults();
        ASSERT_EQ(rush.mKeys, (std::vector<KeyCode>{32, 129}));
        EXPECT_EQ(Controls::LoadControlsFile("Profile1", keepTicking), kSaveResultOk);
        // Read without any lock straight after the call: this holds only if the load returns after
        // the job has applied the file, whether or not it keeps ticking.
        EXPECT_EQ(rush.mKeys, std::vector<KeyCode>{KeyboardButtonId::KeyZ});
        EXPECT_EQ(attack.mGamepadButton, GamepadButtonId::X);
    }
}

}  // namespace
}  // namespace vel
