// Game pads on SDL virtual game controllers: hot-plug and removal, model identification (the
// model table in order, the store's Steam Input answer, SDL's controller type), the poll of axes,
// buttons and triggers, rumble without haptics, the light, and reading the mapping and model files.
#include "Linux/Code/SDL2_GamePad.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/PlayerManager.h"
#include "Linux/Code/InputSystemWin64.h"
#include "Linux/Code/SteamWrapper.h"
#include "Linux/Code/WindowMessages.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Store/StoreClient.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include "Code/GUI/Input/InputFrames.h"
#include "VirtualGamepad.h"

#include <SDL2/SDL.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>

namespace vel
{
namespace
{
using test::UpdateInput;
using test::VirtualGamepad;

constexpr uint16_t kSony = 0x054C;
constexpr uint16_t kDualSense = 0x0CE6;
constexpr uint16_t kDualShock4 = 0x09CC;
constexpr uint16_t kMicrosoft = 0x045E;
constexpr uint16_t kXboxOne = 0x02EA;
constexpr uint16_t kNintendo = 0x057E;
constexpr uint16_t kSwitchPro = 0x2009;
// An id pair that SDL has no controller type for, so without a matching row the pad stays
// unidentified.
constexpr uint16_t kUnknownVendor = 0x1234;
constexpr uint16_t kUnknownProduct = 0x5678;

// Passes the length along with the text, so a text holding zero bytes reaches the reader whole.
// Each read replaces the table's earlier rows.
void ReadModels(const std::string& text)
{
    ReadGamePadModels(text.data(), text.size());
}

// Runs each test with an input system of its own and pads plugged in as SDL virtual devices. A pad
// attached or detached here shows in the system's list after the next UpdateInput, so tests call
// that before they look.
class GamePadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A device event left in SDL's queue by an earlier test could otherwise add or remove a
        // pad in this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // Creating mInputSystem has already read the models file from the game folder, so the
        // table is replaced here before the test supplies rows of its own.
        ReadModels("");
    }

    void TearDown() override
    {
        // Unplugging the pads and updating once lets the input system drop its entries while it
        // still exists.
        mPads.clear();
        UpdateInput();
        // The table is replaced only after the pads are gone, since an open pad points at its row
        // instead of holding a copy.
        ReadModels("");
        // The option is shared by the whole process; this restores it even when a test stops early
        // at a failed assertion.
        ConfigOptions::Rumble = true;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // The returned reference stays valid while more pads are attached: the vector may move its
    // pointers, but not the pads they own.
    VirtualGamepad& Attach(uint16_t vendor, uint16_t product, const char* name = "Virtual Pad", bool light = true)
    {
        mPads.push_back(std::make_unique<VirtualGamepad>(vendor, product, name, light));
        // ASSERT_TRUE returns without a value and so can't be used in a function that returns a
        // reference.
        EXPECT_TRUE(mPads.back()->IsAttached()) << SDL_GetError();
        return *mPads.back();
    }

    static size_t PadCount() { return pInputSystem->mGamepads.size(); }
    // at() throws for a missing index, so a wrong pad count shows as a failed test, not as a read
    // past the end.
    static SDL2_GamePad& Pad(size_t index) { return *pInputSystem->mGamepads.at(index); }
    static bool PadDown(PadButtonCode slot, uint8_t pad = 0)
    {
        return PlatformInput::IsButtonDown(InputDeviceKind::Gamepad, slot, pad);
    }
    static float PadValue(PadButtonCode slot, uint8_t pad = 0)
    {
        return PlatformInput::GetAxis(InputDeviceKind::Gamepad, slot, pad);
    }

    // Declared before mPads and therefore destroyed after it, so a virtual pad never outlives the
    // input system it was attached under.
    test::InputSystemScope mInputSystem;
    std::vector<std::unique_ptr<VirtualGamepad>> mPads;
};

TEST_F(GamePadTest, PadsAreAddedInOrderUpToFive)
{
    // SDL names a controller after the first mapping of its ids, so each pad has ids of its own.
    ReadModels(R"({ Test = { RequiredVendorId = "1234" GamePadModelId = 3 } })");
    LogCapture capture(kLogInfo);
    for (uint16_t product = 1; product <= 6; ++product)
        Attach(kUnknownVendor, product, ("Pad " + std::to_string(product)).c_str());
    UpdateInput();
    // Six pads were attached, and the sixth is turned away. The count of "Gamepad added" lines
    // below confirms that it isn't announced either.
    ASSERT_EQ(PadCount(), kMaxGamepads);
    for (uint8_t pad = 0; pad < kMaxGamepads; ++pad)
    {
        const std::string name = "Pad " + std::to_string(pad + 1);
        EXPECT_TRUE(PlatformInput::IsGamepadConnected(pad));
        EXPECT_EQ(std::string(PlatformInput::GetGamepadName(pad)), name);
        EXPECT_EQ(PlatformInput::GetGamepadModel(pad), 3);
        // This message counts from 1 while the pad's index counts from 0, so pad 0 is logged as
        // "Index = 1".
        const std::string added =
            "Gamepad added: Index = " + std::to_string(pad + 1) + ", Name = " + name + ", GUID = " + Pad(pad).mGuid;
        EXPECT_TRUE(capture.Contains(added)) << added;
    }
    EXPECT_FALSE(PlatformInput::IsGamepadConnected(kMaxGamepads));
    // The fifth pad has no controller slot of its own.
    EXPECT_EQ(InputHandler::GetNumConnectedControllers(), 4);
    EXPECT_EQ(capture.Count("Gamepad added"), kMaxGamepads);
    // One past the last pad is a permitted question: the name comes back as an empty text, never
    // null, and the model as -1.
    EXPECT_STREQ(PlatformInput::GetGamepadName(kMaxGamepads), "");
    EXPECT_EQ(PlatformInput::GetGamepadModel(kMaxGamepads), -1);
    EXPECT_EQ(Pad(0).mGuid.size(), 32u);
    EXPECT_FALSE(PlatformInput::IsGamepadButtonPressed(0, GamepadButtonId::A));
}

TEST_F(GamePadTest, TheConnectedControllersAreCountedOverTheFourSlots)
{
    EXPECT_EQ(InputHandler::GetNumConnectedControllers(), 0);
    ReadModels(R"({ Test = { RequiredVendorId = "1234" GamePadModelId = 3 } })");
    for (uint16_t product = 1; product <= 3; ++product)
        Attach(kUnknownVendor, product, ("Pad " + std::to_string(product)).c_str());
    UpdateInput();
    EXPECT_EQ(InputHandler::GetNumConnectedControllers(), 3);
}

TEST_F(GamePadTest, RemovingAPadRenumbersTheOthersAndAsksForAPause)
{
    // The removal needs a player to ask for the pause; this one belongs to controller 0, the pad
    // that is unplugged below.
    Player* player = PlayerManager::Instance().AddPlayer(0);
    Attach(kSony, kDualSense);
    VirtualGamepad& second = Attach(kMicrosoft, kXboxOne);
    UpdateInput();
    ASSERT_EQ(PadCount(), 2u);
    EXPECT_EQ(SDL_GameControllerGetPlayerIndex(Pad(1).mController), 1);
    // Copied now, because the entry that holds the name is gone by the time the log is checked.
    const std::string firstName = Pad(0).mName;

    LogCapture capture(kLogInfo);
    mPads[0]->Detach();
    UpdateInput();
    ASSERT_EQ(PadCount(), 1u);
    // Unlike the message for an added pad, this one gives the index counted from 0.
    EXPECT_TRUE(capture.Contains("Gamepad removed: Index = 0, Name = " + firstName + ", GUID = "));
    // The instance id belongs to the device and not to its place in the list, so it proves that
    // the pad now at index 0 is the former second one.
    EXPECT_EQ(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad(0).mController)), second.GetInstanceId());
    EXPECT_EQ(SDL_GameControllerGetPlayerIndex(Pad(0).mController), 0);
    // Identification runs again for a pad that stays, as its player index has changed from 1 to 0.
    EXPECT_TRUE(capture.Contains("DetectGamePadModel (Vendor ID: 0x45e, Product ID: 0x2ea)"));
    EXPECT_EQ(PlatformInput::GetGamepadModel(0), kGamepadModelXboxPad);
    EXPECT_TRUE(player->mPauseRequested);
    PlayerManager::Instance().ShutDown();

    // A removal of a controller the list does not hold still re-identifies the rest.
    capture.Clear();
    SDL2_GamePad::OnRemoved(pInputSystem->mGamepads, 12345);
    EXPECT_EQ(capture.Count("DetectGamePadModel"), 1u);
    EXPECT_FALSE(capture.Contains("Gamepad removed"));
}

TEST_F(GamePadTest, TheFirstMatchingRowOfTheModelTableDecides)
{
    // The rows also exercise the notation: commas between fields are optional, and ids may have a
    // 0x prefix and digits in either case.
    ReadModels(R"({
        AnySony = { RequiredVendorId = "054C", GamePadModelId = 0, RumbleMultiplier = 2 }
        DualSense = { RequiredVendorId = "0x054c" RequiredProductId = "0CE6" GamePadModelId = 1 }
        NoModel = { RequiredProductId = "02EA" }
        Nothing = { GamePadModelId = 3 }
    })");
    ASSERT_EQ(sGamePadModelCount, 4);
    EXPECT_STREQ(sGamePadModels[1].mName.c_str(), "DualSense");
    EXPECT_EQ(sGamePadModels[1].mRequiredVendorId, kSony);
    // A missing vendor id is stored as the value for any vendor, which is how this row comes to
    // match the Xbox pad by its product id alone.
    EXPECT_EQ(sGamePadModels[2].mRequiredVendorId, kAnyGamePadId);
    EXPECT_EQ(sGamePadModels[0].mRumbleMultiplier, 2.0f);
    EXPECT_EQ(sGamePadModels[2].mGamePadModelId, -1);

    Attach(kSony, kDualSense);
    Attach(kMicrosoft, kXboxOne);
    LogCapture capture(kLogInfo);
    UpdateInput();
    ASSERT_EQ(PadCount(), 2u);
    // The vendor-only row comes first, so the DualSense takes its model.
    EXPECT_EQ(Pad(0).GetModel(), 0);
    // The pad holds the address of the shared row, so the order of the table decides both its
    // model and its rumble multiplier.
    EXPECT_EQ(Pad(0).mModelEntry, &sGamePadModels[0]);
    // A row without a model leaves the pad unidentified: SDL's type is not asked.
    EXPECT_EQ(Pad(1).GetModel(), -1);
    EXPECT_EQ(Pad(1).mModelEntry, &sGamePadModels[2]);
    EXPECT_FALSE(capture.Contains("Falling back to SDL controller detection"));
}

TEST_F(GamePadTest, WithoutARowSdlsControllerTypeDecides)
{
    struct Case
    {
        uint16_t mVendor;
        uint16_t mProduct;
        int32_t mModel;
    };
    // The pads are attached in this order, so a position in the array is also the pad's index in
    // the checks below. The list must not grow past kMaxGamepads.
    const Case cases[] = {
        {kSony, kDualSense, kGamepadModelPlayStation5},
        {kSony, kDualShock4, kGamepadModelPlayStation},
        {kMicrosoft, kXboxOne, kGamepadModelXboxPad},
        {kNintendo, kSwitchPro, kGamepadModelSwitchPro},
    };
    for (const Case& entry : cases)
        Attach(entry.mVendor, entry.mProduct);
    LogCapture capture(kLogInfo);
    UpdateInput();
    ASSERT_EQ(PadCount(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(PlatformInput::GetGamepadModel(static_cast<uint8_t>(i)), cases[i].mModel) << i;
        EXPECT_EQ(Pad(i).mModelEntry, nullptr);
    }
    // The exact count shows that each pad goes through the fallback once.
    EXPECT_EQ(capture.Count("Falling back to SDL controller detection. Type: "), std::size(cases));
    EXPECT_TRUE(capture.Contains("DetectGamePadModel (Vendor ID: 0x54c, Product ID: 0xce6)"));
}

TEST_F(GamePadTest, AnUnidentifiedFirstPadIsReportedAndQueuedForTheScreens)
{
    GameAssetManager::sPackagePath = kResourcePackages1080;
    ScreenManager* screens = App::Instance()->GetScreenManager();
    ASSERT_NE(screens, nullptr);
    // Set up before the pad appears, because the report is raised inside UpdateInput.
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    Attach(kUnknownVendor, kUnknownProduct);
    UpdateInput();
    ASSERT_EQ(PadCount(), 1u);
    EXPECT_EQ(Pad(0).GetModel(), -1);
    // The ids are written in hexadecimal without a prefix: 0x1234 appears as 1234.
    EXPECT_TRUE(errors.Contains("Couldn't identify GamePad with (vid = 1234, pid = 5678)"));
    EXPECT_TRUE(asserts.Saw("Couldn't identify GamePad with (vid = 1234, pid = 5678)"));
    std::vector<SaveLoadError> queued = screens->GetQueuedErrors();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].mCode, "UnsupportedControllerPC");
    EXPECT_EQ(queued[0].mMessage, "");

    // A second unidentified pad raises nothing; the first stays open and usable.
    Attach(kUnknownVendor, kUnknownProduct);
    UpdateInput();
    EXPECT_EQ(PadCount(), 2u);
    EXPECT_EQ(asserts.Count(), 2u) << "the pad's report and the queued error's";
    EXPECT_EQ(screens->GetQueuedErrors().size(), 1u);

    // Steam Input's controller that the store cannot name asks for the store's own message.
    mPads.clear();
    UpdateInput();
    ASSERT_EQ(PadCount(), 0u);
    LogCapture info(kLogInfo);
    Attach(kSteamInputVendorId, kSteamInputProductId);
    UpdateInput();
    EXPECT_TRUE(info.Contains("Detected controller vid/pid that appears to be from Steam Input"));
    // The store wrapper isn't started in this test, so the ids point to Steam Input but no model
    // can be had from it.
    EXPECT_TRUE(info.Contains("Could not identify Steam Input controller (Player Index: 0)"));
    queued = screens->GetQueuedErrors();
    // Nothing takes errors off the queue here, so the earlier one still stands at index 0 and the
    // new one follows it.
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[1].mCode, "UnsupportedControllerSteamInput");
    mPads.clear();
    UpdateInput();
    // The application was brought up for its screen manager; the test that follows depends on
    // there being none.
    test::DestroyTestApp();
}

TEST_F(GamePadTest, WithoutScreensTheUnidentifiedPadsErrorIsLogged)
{
    test::AssertRecorder asserts;
    LogCapture errors(kLogError);
    Attach(kUnknownVendor, kUnknownProduct);
    UpdateInput();
    // Only the pad's own report: with no screen manager the error is logged, and the second
    // assertion seen in the test above doesn't come.
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_TRUE(errors.Contains("No screen manager to show the error UnsupportedControllerPC"));

    // A device SDL cannot open adds no pad.
    errors.Clear();
    // 99 is a device index that no attached pad has, so SDL fails to open it and the list must
    // keep its single entry.
    SDL2_GamePad::OnAdded(pInputSystem->mGamepads, 99);
    EXPECT_TRUE(errors.Contains("CONTROLLER OPEN ERROR: "));
    EXPECT_EQ(PadCount(), 1u);
}

TEST_F(GamePadTest, SteamInputsControllerTakesTheStoresModelAndName)
{
    StoreAnswers answers;
    answers.mInitResult = 0;
    answers.mControllerHandles = {77};
    answers.mInputTypes = {StoreInputType::PlayStation5};
    StoreClient::SetAnswers(answers);
    ASSERT_TRUE(SteamWrapper::Instance().Init());
    // This row carries model 3. The PlayStation 5 model and the null row below therefore show that
    // the store's answer is taken ahead of the table.
    ReadModels(R"({ Steam = { RequiredVendorId = "28DE" GamePadModelId = 3 } })");

    LogCapture capture(kLogInfo);
    Attach(kSteamInputVendorId, kSteamInputProductId);
    UpdateInput();
    ASSERT_EQ(PadCount(), 1u);
    EXPECT_EQ(Pad(0).GetModel(), kGamepadModelPlayStation5);
    EXPECT_EQ(Pad(0).mModelEntry, nullptr);
    // The name is composed from the model and replaces the device's own; the 1 in it is the number
    // of the PlayStation 5 model.
    EXPECT_EQ(Pad(0).mName, "Steam Input Virtual Controller (GamePadModel: 1)");
    EXPECT_TRUE(capture.Contains("Steam Input controller identified (GamePadModel: 1, Player Index: 0)"));
    // The fixture's teardown doesn't touch the store, so the test stops the wrapper and clears the
    // answers itself.
    SteamWrapper::Instance().Shutdown();
    StoreClient::ResetAnswers();
}

TEST_F(GamePadTest, ThePollReadsAxesButtonsAndTriggersPastTheThreshold)
{
    VirtualGamepad& pad = Attach(kSony, kDualSense);
    UpdateInput();
    ASSERT_EQ(PlatformInput::GetGamepadModel(0), kGamepadModelPlayStation5);
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // Set by its raw joystick number, not through SDL's controller buttons. On the PlayStation
    // models this is what BigButton reads.
    pad.SetRawButton(15, true);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed up
    // 8847 / 32767 is just below 0.27; 9175 / 32767 is 0.28.
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, VirtualGamepad::TriggerRaw(8847));
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, VirtualGamepad::TriggerRaw(9175));
    UpdateInput();
    // The threshold lies between two neighbouring readings, so it matters that TriggerRaw survives
    // SDL's own axis mapping exactly. If these fail, the trigger checks below mean nothing.
    ASSERT_EQ(SDL_GameControllerGetAxis(Pad(0).mController, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 8847);
    ASSERT_EQ(SDL_GameControllerGetAxis(Pad(0).mController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 9175);

    EXPECT_EQ(PadValue(GamepadButtonId::LeftStickX), 1.0f);
    // SDL counts the vertical axis downwards, and the poll turns it round: -32767 becomes 1.0.
    EXPECT_EQ(PadValue(GamepadButtonId::LeftStickY), 1.0f);
    EXPECT_EQ(PadValue(GamepadButtonId::RightStickX), 0.0f);
    EXPECT_TRUE(PadDown(GamepadButtonId::A));
    EXPECT_TRUE(PadDown(GamepadButtonId::DPadLeft));
    EXPECT_FALSE(PadDown(GamepadButtonId::B));
    EXPECT_TRUE(PadDown(GamepadButtonId::BigButton));
    EXPECT_FALSE(PadDown(GamepadButtonId::LeftTrigger));
    EXPECT_FALSE(PadDown(GamepadButtonId::LeftTriggerAxis));
    // Below the threshold a trigger reads as exactly 0, not as its small real value.
    EXPECT_EQ(PadValue(GamepadButtonId::LeftTriggerAxis), 0.0f);
    EXPECT_TRUE(PadDown(GamepadButtonId::RightTrigger));
    EXPECT_TRUE(PadDown(GamepadButtonId::RightTriggerAxis));
    // Past the threshold the value is the plain reading, about 0.28; it isn't stretched to start
    // from 0 at the threshold.
    EXPECT_FLOAT_EQ(PadValue(GamepadButtonId::RightTrigger), 9175.0f / 32767.0f);
    // A, d-pad left, the big button and the pulled trigger counted twice.
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Gamepad, 0), 5u);

    // One step more than before: 0.27 of 32767 is about 8847.1, so 8848 is the first reading over
    // the threshold. The left trigger then adds two, taking the count from 5 to 7.
    pad.SetAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, VirtualGamepad::TriggerRaw(8848));
    UpdateInput();
    EXPECT_TRUE(PadDown(GamepadButtonId::LeftTrigger));
    EXPECT_TRUE(PadDown(GamepadButtonId::LeftTriggerAxis));
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Gamepad, 0), 7u);
    // The previous count is the result of the poll before this one, so each UpdateInput moves the
    // current state back by one.
    EXPECT_EQ(PlatformInput::GetPreviousNumDown(InputDeviceKind::Gamepad, 0), 5u);
    EXPECT_TRUE(PlatformInput::WasButtonDown(InputDeviceKind::Gamepad, GamepadButtonId::RightTrigger, 0));

    // Only the PlayStation models read the raw big button.
    VirtualGamepad& xbox = Attach(kMicrosoft, kXboxOne);
    // The same raw button is pressed as on the PlayStation pad, and here it must count for
    // nothing.
    xbox.SetRawButton(15, true);
    UpdateInput();
    ASSERT_EQ(PadCount(), 2u);
    EXPECT_FALSE(PadDown(GamepadButtonId::BigButton, 1));
    EXPECT_EQ(PlatformInput::GetNumDown(InputDeviceKind::Gamepad, 1), 0u);
}

// The pump as the application runs it: SDL reads the pad's new state and its events are forwarded.
void Pump()
{
    SDL_PumpEvents();
    SDL_Event event;
    // Runs until the queue is empty, since a press and its release are separate events and one
    // left behind would reach the input system late.
    while (SDL_PollEvent(&event) != 0)
        ForwardInputEvent(event);
}

TEST_F(GamePadTest, APadPressLetGoBetweenTwoPollsShowsAsAPressThenARelease)
{
    VirtualGamepad& pad = Attach(kMicrosoft, kXboxOne);
    Pump();
    UpdateInput();
    ASSERT_EQ(PadCount(), 1u);

    // Two taps of A in one slow frame: each is a press and a release, one change an update.
    for (int tap = 0; tap < 2; ++tap)
    {
        pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
        // Pumping after every change makes SDL see the press and the release as two events.
        // Without it the button would be back up before SDL looked, and the tap would be lost.
        Pump();
        pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);
        Pump();
    }
    // The two taps leave four changes, which play out one per update: down, up, down, up. The
    // fifth update shows that nothing is left over.
    const bool expected[] = {true, false, true, false, false};
    for (size_t update = 0; update < std::size(expected); ++update)
    {
        UpdateInput();
        EXPECT_EQ(PadDown(GamepadButtonId::A), expected[update]) << update;
    }

    // A held press shows once, without a release, even when the poll saw it before its event.
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    // No pump comes first, so the poll finds the button down before its event has been forwarded.
    // The event that arrives in the loop must not be played as a second press.
    UpdateInput();
    EXPECT_TRUE(PadDown(GamepadButtonId::B));
    for (int update = 0; update < 3; ++update)
    {
        Pump();
        UpdateInput();
        EXPECT_TRUE(PadDown(GamepadButtonId::B)) << update;
    }
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, false);
    Pump();
    // One update is enough for the release, which shows that the held press left no changes
    // waiting.
    UpdateInput();
    EXPECT_FALSE(PadDown(GamepadButtonId::B));
}

TEST_F(GamePadTest, PadsWithoutHapticsRumbleThroughTheController)
{
    ReadModels(R"({ Strong = { RequiredVendorId = "054C" GamePadModelId = 1 RumbleMultiplier = 2 } })");
    VirtualGamepad& strong = Attach(kSony, kDualSense);
    VirtualGamepad& plain = Attach(kMicrosoft, kXboxOne);
    VirtualGamepad& nintendo = Attach(kNintendo, kSwitchPro);
    UpdateInput();
    ASSERT_EQ(PadCount(), 3u);
    // Virtual pads offer no haptic device, so the rumble below goes through SDL's controller call,
    // where the pad can record it.
    EXPECT_FALSE(Pad(0).mHaptic != nullptr);

    EXPECT_TRUE(PlatformInput::Rumble(0, 0.6f, 0.3f, 100));
    ASSERT_EQ(strong.mRumbles.size(), 1u);
    EXPECT_EQ(strong.mRumbles[0].mLow, 65535);  // 1.2 clamped to 1
    // The row's multiplier applies to both motors: 0.3 times 2 is 0.6, and 0.6 of 65535 is 39321.
    EXPECT_EQ(strong.mRumbles[0].mHigh, 39321);

    EXPECT_TRUE(PlatformInput::Rumble(1, 0.5f, 0.25f, 100));
    ASSERT_EQ(plain.mRumbles.size(), 1u);
    // The fraction is cut off, not rounded: half of 65535 is 32767.5 and gives 32767, and a
    // quarter is 16383.75 and gives 16383.
    EXPECT_EQ(plain.mRumbles[0].mLow, 32767);
    EXPECT_EQ(plain.mRumbles[0].mHigh, 16383);

    // Strengths outside 0..1 without a model row are clamped before they become motor values.
    EXPECT_TRUE(PlatformInput::Rumble(1, 3.0f, -1.0f, 100));
    EXPECT_EQ(plain.mRumbles.back().mLow, 65535);
    EXPECT_EQ(plain.mRumbles.back().mHigh, 0);

    ConfigOptions::Rumble = false;
    // With the option off the call reports failure and nothing reaches the device. The same call
    // succeeds once the option is back on.
    EXPECT_FALSE(PlatformInput::Rumble(2, 0.5f, 0.5f, 100));
    EXPECT_TRUE(nintendo.mRumbles.empty());
    ConfigOptions::Rumble = true;
    EXPECT_TRUE(PlatformInput::Rumble(2, 0.5f, 0.5f, 100));
    EXPECT_EQ(nintendo.mRumbles.size(), 1u);
    // Three pads are attached, so index 3 has none and the call returns false.
    EXPECT_FALSE(PlatformInput::Rumble(3, 0.5f, 0.5f, 100));
}

TEST_F(GamePadTest, TheLightTakesTheColourWhenThePadHasOne)
{
    VirtualGamepad& lit = Attach(kSony, kDualSense);
    // The last argument creates the pad without a light.
    Attach(kMicrosoft, kXboxOne, "Dark", false);
    UpdateInput();
    PlatformInput::SetLightColor(0, 10, 20, 30);
    EXPECT_EQ(lit.mLight, (std::vector<uint8_t>{10, 20, 30}));
    EXPECT_EQ(Pad(1).SetLightColor(1, 2, 3), 0);
    // No pad has index 4; the call has nothing to act on and must simply return.
    PlatformInput::SetLightColor(4, 1, 2, 3);
}

TEST_F(GamePadTest, AnAllZeroGuidReadsAsXInput)
{
    EXPECT_EQ(GetGamepadGuidText("00000000000000000000000000000000"), "xinput");
    // Any other text is returned unchanged, even one made up largely of zeros.
    EXPECT_EQ(GetGamepadGuidText("030000005e040000ea02000000000000"), "030000005e040000ea02000000000000");
}

TEST(GamePadModelsTest, TheTableReadsMarksIdsAndRanges)
{
    struct Case
    {
        std::string mText;
        int32_t mRows;
    };
    const std::string body = R"({ Pad = { RequiredVendorId = "054C" RequiredProductId = "0ce6" GamePadModelId = 1 } })";
    // A mark at the front is skipped and the rest is read as single-byte text whichever mark it
    // was. The marks with zero bytes are given a length of 4, because a string built from the bare
    // literal would end at the first zero. FF FE 00 00 begins like FF FE, so the longer mark has
    // to be recognised first.
    const Case marks[] = {
        {body, 1},
        {std::string("\xEF\xBB\xBF") + body, 1},
        {std::string("\xFF\xFE\0\0", 4) + body, 1},
        {std::string("\0\0\xFE\xFF", 4) + body, 1},
        {std::string("\xFE\xFF") + body, 1},
        {std::string("\xFF\xFE") + body, 1},
        {"Pad = { GamePadModelId = 1 }", 0},  // the root must stand in braces
        {"{ Pad = { GamePadModelId = ", 0},   // a syntax error leaves no rows
        {"[1, 2]", 0},
    };
    for (const Case& entry : marks)
    {
        // No reset is needed between cases, since a text that can't be read also removes the rows
        // of the case before it.
        ReadModels(entry.mText);
        EXPECT_EQ(sGamePadModelCount, entry.mRows) << entry.mText;
        if (entry.mRows == 1)
        {
            EXPECT_EQ(sGamePadModels[0].mRequiredVendorId, kSony);
            EXPECT_EQ(sGamePadModels[0].mRequiredProductId, kDualSense);
            EXPECT_EQ(sGamePadModels[0].mGamePadModelId, 1);
        }
    }

    LogCapture errors(kLogError);
    // Values that are too large, of the wrong kind or repeated. A bad field costs only that field:
    // its row stays in the table with a fallback value.
    ReadModels(R"({
        Huge = { RequiredVendorId = "123456789" RequiredProductId = "-1" GamePadModelId = 1e20 }
        Odd = { RequiredVendorId = "zz" RequiredProductId = 1356 GamePadModelId = -2.5 }
        Text = { GamePadModelId = "4" RumbleMultiplier = "x" Unknown = 5 }
        Fraction = { GamePadModelId = 2.9, RumbleMultiplier = 0.5 }
        Fraction = { GamePadModelId = 5 }
    })");
    ASSERT_EQ(sGamePadModelCount, 4);
    // Only the low sixteen bits are kept: 0x123456789 becomes 0x6789.
    EXPECT_EQ(sGamePadModels[0].mRequiredVendorId, 0x6789);
    EXPECT_EQ(sGamePadModels[0].mRequiredProductId, kAnyGamePadId);
    EXPECT_EQ(sGamePadModels[0].mGamePadModelId, -1);
    // A text without hexadecimal digits reads as 0, which is a definite id and not the value for
    // any vendor.
    EXPECT_EQ(sGamePadModels[1].mRequiredVendorId, 0);
    EXPECT_EQ(sGamePadModels[1].mRequiredProductId, kAnyGamePadId);
    // The fraction is dropped towards zero, so -2.5 becomes -2.
    EXPECT_EQ(sGamePadModels[1].mGamePadModelId, -2);
    EXPECT_EQ(sGamePadModels[2].mGamePadModelId, -1);
    // A multiplier that isn't a number falls back to 1, which leaves the strength unchanged.
    EXPECT_EQ(sGamePadModels[2].mRumbleMultiplier, 1.0f);
    // A repeated key replaces the earlier entry.
    EXPECT_EQ(sGamePadModels[3].mGamePadModelId, 5);
    EXPECT_EQ(errors.Count("GamePadModels.sjson"), 4u);
    EXPECT_TRUE(errors.Contains("GamePadModels.sjson: GamePadModelId of Huge is out of range"));
    EXPECT_TRUE(errors.Contains("GamePadModels.sjson: RequiredProductId of Odd is not a hexadecimal text"));

    std::string many = "{";
    // Offers ten rows more than the table holds. The first ones in file order stay and the rest
    // are dropped, so the last row kept is Row255.
    for (int i = 0; i < kMaxGamePadModels + 10; ++i)
        many += " Row" + std::to_string(i) + " = { GamePadModelId = 3 }";
    many += " }";
    ReadModels(many);
    EXPECT_EQ(sGamePadModelCount, kMaxGamePadModels);
    EXPECT_STREQ(sGamePadModels[kMaxGamePadModels - 1].mName.c_str(), "Row255");
    ReadModels("");
}

TEST(GamePadMappingsTest, TheShippedFilesRead)
{
    // Tests run in the build folder, beside its link to the content.
    test::InputSystemScope inputSystem;
    std::ifstream file("Content/Game/GamePadModels.sjson", std::ios::binary);
    ASSERT_TRUE(file.is_open());
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LogCapture errors(kLogError);
    ReadModels(text);
    // Tied to the shipped file: adding or removing a row there means changing this number.
    EXPECT_EQ(sGamePadModelCount, 11);
    EXPECT_FALSE(errors.Contains("GamePadModels.sjson"));
    EXPECT_STREQ(sGamePadModels[0].mName.c_str(), "DualSense");
    EXPECT_EQ(sGamePadModels[0].mGamePadModelId, kGamepadModelPlayStation5);
    // SDL returns the number of mappings added, or -1 when the file can't be read.
    ASSERT_GE(SDL_GameControllerAddMappingsFromFile("Content/gamecontrollerdb.txt"), 0);
    char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("030000006d040000c216000010010000"));
    // SDL returns null for an unknown GUID, and building a string from null is undefined, so the
    // test must stop here.
    ASSERT_NE(mapping, nullptr);
    EXPECT_NE(std::string(mapping).find("Logitech Dual Action"), std::string::npos);
    SDL_free(mapping);
    ReadModels("");
}

TEST(GamePadMappingsTest, TheFilesAreReadAndTheBuiltInMappingsWin)
{
    test::TempDir content;
    // The first line describes a pad known only from this file. The second carries the DualSense's
    // ids, with their bytes swapped as 4c05 and e60c, for which SDL has a mapping of its own.
    const std::string fileMapping =
        "03000000aaaa0000bbbb000000000000,Test Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n"
        "030000004c050000e60c000000000000,File Pad,a:b0,b:b1,leftx:a0,lefty:a1,platform:Linux,\n";
    content.Write("gamecontrollerdb.txt", fileMapping);
    content.Write("Game/GamePadModels.sjson", "\xEF\xBB\xBF{ FromFile = { RequiredVendorId = \"ABCD\" } }");
    const std::string savedContent = FileSystem::GetResourceDirectory(kResourceContent);
    const std::string savedGame = FileSystem::GetResourceDirectory(kResourceGame);
    FileSystem::SetResourceDirectory(kResourceContent, content.Path());
    FileSystem::SetResourceDirectory(kResourceGame, content.File("Game"));
    {
        // Constructing the scope is what reads both files, so the folders have to be set before
        // it. The block ends it before they change again.
        test::InputSystemScope inputSystem;
        EXPECT_EQ(sGamePadModelCount, 1);
        EXPECT_EQ(sGamePadModels[0].mRequiredVendorId, 0xABCD);
        char* mapping =
            SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("03000000aaaa0000bbbb000000000000"));
        ASSERT_NE(mapping, nullptr);
        EXPECT_NE(std::string(mapping).find("Test Pad"), std::string::npos);
        SDL_free(mapping);
        mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString("030000004c050000e60c000000000000"));
        ASSERT_NE(mapping, nullptr);
        // The name from the file would be "File Pad"; SDL's own mapping has kept its place.
        EXPECT_NE(std::string(mapping).find("PS5 Controller"), std::string::npos);
        SDL_free(mapping);
    }
    FileSystem::SetResourceDirectory(kResourceContent, content.File("missing"));
    FileSystem::SetResourceDirectory(kResourceGame, content.File("missing"));
    {
        // The capture starts before the scope, because the messages are logged while the input
        // system is being constructed.
        LogCapture capture(kLogInfo);
        test::InputSystemScope inputSystem;
        EXPECT_TRUE(capture.Contains("Could not open file: gamecontrollerdb.txt"));
        EXPECT_TRUE(capture.Contains("Could not open file: GamePadModels.sjson"));
        // A file that can't be opened leaves an empty table, not the row that the first scope
        // read.
        EXPECT_EQ(sGamePadModelCount, 0);
    }
    // The folders are shared by the whole process and the temporary one is deleted at the end of
    // the test, so later tests need the saved paths back.
    FileSystem::SetResourceDirectory(kResourceContent, savedContent);
    FileSystem::SetResourceDirectory(kResourceGame, savedGame);
}

}  // namespace
}  // namespace vel
