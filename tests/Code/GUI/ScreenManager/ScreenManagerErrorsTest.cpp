// The save and load error queue: what a report logs and queues (also from many threads at once),
// one error per update and one chain at a time, the dialog each code opens, and what its buttons
// do: resume the world (not over a pause screen), delete the failed file only, restore a backup
// or warn before a corrupt save is given up, and a chain that ends when its dialog is removed
// without its buttons.
#include "Code/GUI/ScreenManager/ScreenManager.h"

#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/GUI/ScreenManager/Screens/MessageDialog.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/ProgressManager.h"
#include "Platform/Os/LogCapture.h"

#include "DialogTestSupport.h"
#include "Support/AssertRecorder.h"

#include <thread>

namespace vel
{
namespace
{

// The error tests share one pattern: Report queues an error, Step lets the manager take it,
// TopDialog names what opened and Press answers it. The recorders below show what happened besides
// the dialogs.
class ScreenManagerErrorsTest : public test::DialogTest
{
protected:
    void Report(const SaveLoadError& error) { mScreens.ReportError(error); }

    // "<class> <key> <layout>" of the top screen when it is an error dialog; "-" otherwise.
    std::string TopDialog()
    {
        // Comparing class, text key and layout in one string lets a table row state the whole
        // expected dialog, and a mismatch prints what was on top instead.
        if (auto* message = dynamic_cast<MessageDialog*>(Top()))
            return std::string("MessageDialog ") + message->GetTextKey() + " " + message->GetFilePath();
        if (auto* question = dynamic_cast<ExitConfirmDialog*>(Top()))
            return std::string("ExitConfirmDialog ") + question->GetTextKey() + " " + question->GetFilePath();
        return "-";
    }

    // ASSERT_NE needs a function returning void, and when it fails it leaves only this helper: the
    // calling test goes on after the call.
    static void Press(GUIComponentButton* button)
    {
        ASSERT_NE(button, nullptr);
        button->Press(button->GetPosition());
    }

    // A report raises an assert, so the recorder is a member and is in place before the body of a
    // test makes its first report.
    test::AssertRecorder mAsserts;
    test::CallList mCalls;
    // The callback writes to mCalls, so the device is declared after it: members are destroyed in
    // reverse order, and the list outlives the device that refers to it.
    RecordingSaveDevice mDevice{[this](const std::string& call) { mCalls.Add(call); }};
};

TEST_F(ScreenManagerErrorsTest, AReportIsLoggedAssertedAndQueuedWithItsTextForm)
{
    // Each field has a different text, so two fields swapped in ToString would show. The device is
    // the one field that has no place in the text.
    const SaveLoadError error{"SaveErrorPC", "Failed to save", "Run3.sav", "Profile1", "Saves", &mDevice};
    const std::string text =
        "SaveLoad Error: Code: SaveErrorPC, Message: Failed to save, FileName: Run3.sav, Container: Profile1, "
        "Directory: Saves";
    EXPECT_EQ(error.ToString(), text);
    LogCapture log;
    Report(error);
    EXPECT_TRUE(log.Contains("Error message: " + text));
    ASSERT_EQ(mAsserts.Count(), 1u);
    EXPECT_EQ(mAsserts.Records()[0].mExpression, "false");
    EXPECT_EQ(mAsserts.Records()[0].mMessage, text);
    // No update has run yet, so the error is still queued and can be looked at before a dialog
    // takes it.
    const std::vector<SaveLoadError> queued = mScreens.GetQueuedErrors();
    ASSERT_EQ(queued.size(), 1u);
    // The queue keeps the reporter's device pointer, which the dialog's buttons later use to
    // delete a file or restore a backup.
    EXPECT_EQ(queued[0].mDevice, &mDevice);
}

TEST_F(ScreenManagerErrorsTest, EightReportingThreadsLoseAndDuplicateNothingAndKeepTheirOrder)
{
    constexpr int kThreads = 8;
    constexpr int kEach = 50;
    std::vector<std::thread> threads;
    // Each report carries its thread number as message and its running number as file name, which
    // is enough to check the order afterwards. t is captured by value, since the loop changes it
    // while the threads run.
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kEach; ++i)
                Report({"Other", std::to_string(t), std::to_string(i), "", "", nullptr});
        });
    // All threads are joined before the queue is read, so the count below is final.
    for (std::thread& thread : threads)
        thread.join();
    const std::vector<SaveLoadError> queued = mScreens.GetQueuedErrors();
    ASSERT_EQ(queued.size(), static_cast<size_t>(kThreads * kEach));
    // next[t] is the running number expected from thread t. Threads may interleave freely, but the
    // entries of one thread must read 0, 1, 2 and so on: a lost, doubled or swapped report breaks
    // the comparison at that entry.
    std::vector<int> next(kThreads, 0);
    for (const SaveLoadError& error : queued)
    {
        const int thread = std::stoi(error.mMessage);
        EXPECT_EQ(std::stoi(error.mFileName), next[thread]) << "thread " << thread;
        ++next[thread];
    }
    EXPECT_EQ(next, std::vector<int>(kThreads, kEach));
}

TEST_F(ScreenManagerErrorsTest, OneErrorPerUpdateAndTheNextOnlyAfterTheChainEnded)
{
    mScreens.mErrorsEnabled = false;
    Report({"First", "", "", "", "", nullptr});
    Report({"Second", "", "", "", "", nullptr});
    // Several updates pass, so a manager that merely delayed the error by one update would be
    // caught.
    Step(3);
    EXPECT_EQ(TopDialog(), "-") << "held while errors are off (a launch screen is up)";

    mScreens.mErrorsEnabled = true;
    Step();
    EXPECT_EQ(TopDialog(), "MessageDialog First GUI/MessageDialog.sjson") << "oldest first";
    EXPECT_TRUE(mScreens.mErrorDialogOpen);
    Step(3);
    EXPECT_EQ(TopDialog(), "MessageDialog First GUI/MessageDialog.sjson") << "the second waits for the chain";
    ASSERT_EQ(mScreens.GetQueuedErrors().size(), 1u);

    auto* first = dynamic_cast<MessageDialog*>(Top());
    // The flag is already down when Press returns, before any update: the close callbacks run
    // inside the press.
    Press(first->mConfirmButton);
    EXPECT_FALSE(mScreens.mErrorDialogOpen) << "its closing ended the chain";
    Step();
    EXPECT_EQ(TopDialog(), "MessageDialog Second GUI/MessageDialog.sjson");
    // The two are the fixture's own screen and the second dialog; a single update both removed the
    // first dialog and opened the next.
    EXPECT_EQ(mScreens.GetScreenCount(), 2u) << "the first is gone";
}

TEST_F(ScreenManagerErrorsTest, EachCodeOpensItsDialog)
{
    // Two devices, one with a backup and one without, separate the question about restoring from
    // the overwrite warning. The second gets no callback, so its calls do not appear in mCalls.
    mDevice.mHasBackup = true;
    RecordingSaveDevice noBackup{nullptr};
    // In the SaveErrorCorrupt rows the container "Profiles" gives a plain message, with the
    // report's message as text key or ProfileErrorCorrupt if that is empty, while "Profile1" leads
    // to the backup questions. A null device counts as having no backup. Codes are matched by
    // exact case: "saveerrorpc" is an unknown code and gets the small layout with itself as key.
    // "-" means that the error is used up without a dialog.
    const struct
    {
        SaveLoadError mError;
        const char* mDialog;
    } cases[] = {
        {{"LoadErrorRetry", "MapLoadFailed", "", "", "", nullptr},
         "MessageDialog MapLoadFailed GUI/MessageDialog.sjson"},
        {{"SaveErrorNoSpace", "", "Run.sav", "Profile1", "", nullptr},
         "ExitConfirmDialog SaveErrorNoSpace GUI/ExitConfirmDialog.sjson"},
        {{"SaveErrorGeneric", "", "", "", "", nullptr},
         "ExitConfirmDialog SaveErrorGeneric GUI/ExitConfirmDialog.sjson"},
        {{"SaveErrorCorrupt", "", "Profile1.sav", "Profiles", "", &mDevice},
         "MessageDialog ProfileErrorCorrupt GUI/MessageDialog.sjson"},
        {{"SaveErrorCorrupt", "SettingsErrorCorrupt", "GlobalSettingsWin.sjson", "Profiles", "", &mDevice},
         "MessageDialog SettingsErrorCorrupt GUI/MessageDialog.sjson"},
        {{"SaveErrorCorrupt", "ControlsErrorCorrupt", "Profile2.ctrls", "Profiles", "", &mDevice},
         "MessageDialog ControlsErrorCorrupt GUI/MessageDialog.sjson"},
        {{"SaveErrorCorrupt", "", "Run.sav", "Profile1", "", &mDevice},
         "ExitConfirmDialog SaveFileRestoreBackup GUI/ExitConfirmDialog.sjson"},
        {{"SaveErrorCorrupt", "", "Run.sav", "Profile1", "", &noBackup},
         "ExitConfirmDialog SaveFileOverwriteWarning GUI/ExitConfirmDialog.sjson"},
        {{"SaveErrorCorrupt", "", "Run.sav", "Profile1", "", nullptr},
         "ExitConfirmDialog SaveFileOverwriteWarning GUI/ExitConfirmDialog.sjson"},
        {{"SaveErrorCorruptPC", "", "Run.sav", "Profile1", "", nullptr},
         "MessageDialog SaveFileRestoreBackup GUI/MessageDialog.sjson"},
        {{"FileAccessErrorPC", "", "", "", "", nullptr},
         "MessageDialog FileAccessErrorPC GUI/MessageDialogLarge.sjson"},
        {{"DataFileCorrupt", "", "", "", "", nullptr}, "MessageDialog DataFileCorrupt GUI/MessageDialogLarge.sjson"},
        {{"UnsupportedControllerPC", "", "", "", "", nullptr},
         "MessageDialog UnsupportedControllerPC GUI/MessageDialogLarge.sjson"},
        {{"SaveErrorPC", "", "Profile1.sav", "", "", nullptr},
         "MessageDialog SaveErrorPC GUI/MessageDialogLarge.sjson"},
        {{"SaveErrorPC", "", "Profile1.v.sav", "", "", nullptr},
         "MessageDialog SaveErrorPC GUI/MessageDialogLarge.sjson"},
        {{"SaveErrorPC", "", "Controls.sjson", "", "", nullptr}, "-"},
        {{"", "NoCode", "", "", "", nullptr}, "-"},
        {{"saveerrorpc", "", "", "", "", nullptr}, "MessageDialog saveerrorpc GUI/MessageDialog.sjson"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError.ToString());
        Report(c.mError);
        Step();
        EXPECT_EQ(TopDialog(), c.mDialog);
        // A row without a dialog must leave the flag down, or the errors after it would wait for a
        // chain that nothing can end.
        EXPECT_EQ(mScreens.mErrorDialogOpen, std::string(c.mDialog) != "-");
        // Clears the stack for the next row, and takes the dialog away without a button press.
        mScreens.RemoveAllNonGameplayScreens(false, true, false);
        EXPECT_FALSE(mScreens.mErrorDialogOpen) << "removed without its buttons, the dialog ended the chain";
    }
    // One call for the whole table: it comes from the "Run.sav" row with mDevice. The two spaces
    // in it enclose the empty directory.
    EXPECT_EQ(mCalls.Calls(), (std::vector<std::string>{"HasBackup Profile1  Run.sav"}))
        << "a profile's corrupt save asks for no backup";
}

// A damaged settings, controls or profile file's dialog says which kind of file it was and names
// it; a report naming no file keeps the profile's text as it is.
TEST_F(ScreenManagerErrorsTest, ADamagedFilesDialogNamesTheFile)
{
    // Only the end of the text is compared, so the wording before the name is free. The leading
    // space in the first two rows demands a gap before the file name; in the last row the text
    // must end with the key itself, with nothing added.
    const struct
    {
        SaveLoadError mError;
        const char* mKey;
        const char* mTextEnd;
    } cases[] = {
        {{"SaveErrorCorrupt", "SettingsErrorCorrupt", "DebugSettingsWin.sjson", "Profiles", "", nullptr},
         "SettingsErrorCorrupt", " DebugSettingsWin.sjson"},
        {{"SaveErrorCorrupt", "ProfileErrorCorrupt", "Profile3.sjson", "Profiles", "", nullptr}, "ProfileErrorCorrupt",
         " Profile3.sjson"},
        {{"SaveErrorCorrupt", "", "", "Profiles", "", nullptr}, "ProfileErrorCorrupt", "ProfileErrorCorrupt"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mError.ToString());
        Report(c.mError);
        Step();
        auto* dialog = dynamic_cast<MessageDialog*>(Top());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetTextKey(), c.mKey);
        const std::string text = dialog->mMessageText->GetTextCopy();
        const std::string end = c.mTextEnd;
        // With a text shorter than the expected end the unsigned subtraction below would wrap, and
        // substr would throw instead of the test reporting a failure.
        ASSERT_GE(text.size(), end.size()) << text;
        EXPECT_EQ(text.substr(text.size() - end.size()), end);
        mScreens.RemoveAllNonGameplayScreens(false, true, false);
    }
}

TEST_F(ScreenManagerErrorsTest, WithShowSaveErrorsOffErrorsAreDroppedOnePerUpdate)
{
    ConfigOptions::ShowSaveErrors = false;
    Report({"SaveErrorGeneric", "", "", "", "", nullptr});
    Report({"DataFileCorrupt", "", "", "", "", nullptr});
    // Dropping keeps the pace of showing: the first update takes one error and leaves the other
    // queued, the second empties the queue, and no chain is opened in either.
    Step();
    EXPECT_EQ(TopDialog(), "-");
    EXPECT_EQ(mScreens.GetQueuedErrors().size(), 1u);
    Step();
    EXPECT_TRUE(mScreens.GetQueuedErrors().empty());
    EXPECT_FALSE(mScreens.mErrorDialogOpen);
}

TEST_F(ScreenManagerErrorsTest, ASaveFailureStopsTheWorldAndEitherAnswerResumesItUnlessPaused)
{
    for (const bool confirm : {false, true})
        for (const bool paused : {false, true})
        {
            SCOPED_TRACE(std::string(confirm ? "confirm" : "cancel") + (paused ? " paused" : ""));
            // Set anew in each round, because a paused round ends with the world stopped and the
            // check after the next report would then prove nothing.
            World::Instance()->mIsRunning = true;
            test::StandInScreen* pause = nullptr;
            if (paused)
            {
                pause = VEL_NEW(test::StandInScreen, 0x100003u, "PauseTestScreen");
                mScreens.PushScreen(pause);
            }
            Report({"SaveErrorGeneric", "", "Run.sav", "Profile1", "", nullptr});
            Step();
            auto* dialog = dynamic_cast<ExitConfirmDialog*>(Top());
            ASSERT_NE(dialog, nullptr);
            // The world was running just before the report, so it was the dialog that stopped it.
            EXPECT_FALSE(WorldRunning());
            Press(confirm ? dialog->mConfirmButton : dialog->mCancelButton);
            EXPECT_FALSE(mScreens.mErrorDialogOpen);
            // Both buttons lead to the same result; only the pause screen below the dialog decides
            // whether the world runs again.
            EXPECT_EQ(WorldRunning(), !paused);
            Step();
            // The chain ends with the press, but the dialog leaves the stack only in the update
            // after it. What stays is the fixture's screen, plus the pause screen in a paused
            // round.
            EXPECT_EQ(mScreens.GetScreenCount(), paused ? 2u : 1u) << "the dialog left";
            // The pause screen would otherwise stay stacked and keep the world stopped in the next
            // round.
            if (pause != nullptr)
                mScreens.RemoveAllNonGameplayScreens(false, true, false);
        }
}

TEST_F(ScreenManagerErrorsTest, DeleteAndSaveAgainDeletesOnlyTheRecordsFileThroughItsDevice)
{
    Report({"SaveErrorNoSpace", "", "Run3_Temp.sav", "Profile1", "Saves", &mDevice});
    Step();
    Press(dynamic_cast<ExitConfirmDialog*>(Top())->mConfirmButton);
    // Container, directory and file name reach the device as they were reported, and the exact
    // list shows that nothing else was asked of it.
    EXPECT_EQ(mCalls.Calls(), (std::vector<std::string>{"Delete Profile1 Saves Run3_Temp.sav"}));

    // Without a device nothing is deleted.
    Report({"SaveErrorNoSpace", "", "Run3_Temp.sav", "Profile1", "Saves", nullptr});
    Step(2);
    Press(dynamic_cast<ExitConfirmDialog*>(Top())->mConfirmButton);
    // The one call is still the deletion from the first half.
    EXPECT_EQ(mCalls.Calls().size(), 1u);
}

// Adds what the backup paths need: a running load scheduler, a device that has a backup, and a
// reset of the static state these tests change.
class ScreenManagerBackupTest : public ScreenManagerErrorsTest
{
protected:
    void SetUp() override
    {
        ScreenManagerErrorsTest::SetUp();
        LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", false, 0.5f);
        mDevice.mHasBackup = true;
    }
    void TearDown() override
    {
        // Waits for tasks still under way before the scheduler is shut down and the base fixture
        // is torn down.
        LoadTaskScheduler.WaitIdle();
        LoadTaskScheduler.Shutdown();
        // These are statics and outlive the test; a request or a false offer flag left behind
        // would reach the next one.
        ProgressManager::sPreviousRequestedLoadName.clear();
        ProgressManager::sOfferPreviousLoadRequest = true;
        LoadSaveScreen::sCallRecorder = nullptr;
        ScreenManagerErrorsTest::TearDown();
    }
};

TEST_F(ScreenManagerBackupTest, AFailedRestoreLeadsToTheOverwriteWarningInTheSameChain)
{
    Report({"SaveErrorCorrupt", "", "Run.sav", "Profile1", "", &mDevice});
    Step();
    // Confirming asks the device to restore. The attempt fails, and the warning opens within the
    // press itself, with a text key that differs from the one shown after declining.
    Press(dynamic_cast<ExitConfirmDialog*>(Top())->mConfirmButton);
    EXPECT_EQ(mCalls.Calls(),
              (std::vector<std::string>{"HasBackup Profile1  Run.sav", "RestoreBackup Profile1  Run.sav"}));
    EXPECT_EQ(TopDialog(), "ExitConfirmDialog SaveFileOverwriteWarningRestoreFailed GUI/ExitConfirmDialog.sjson");
    EXPECT_TRUE(mScreens.mErrorDialogOpen);
    // This update removes the answered question. Its removal must not be taken for the end of the
    // chain, since the warning has taken over by then.
    Step();
    EXPECT_TRUE(mScreens.mErrorDialogOpen) << "the question's removal does not end the warning's chain";
}

TEST_F(ScreenManagerBackupTest, DecliningWarnsAndConfirmingTheWarningGoesToTheMainMenu)
{
    ProgressManager::sPreviousRequestedLoadName = "Run.sav";
    Report({"SaveErrorCorrupt", "", "Run.sav", "Profile1", "", &mDevice});
    // A second error waits behind the chain, so if the flag dropped between question and warning,
    // this error's dialog would come up on top during the updates below.
    Report({"Other", "", "", "", "", nullptr});
    Step();
    Press(dynamic_cast<ExitConfirmDialog*>(Top())->mCancelButton);
    EXPECT_EQ(TopDialog(), "ExitConfirmDialog SaveFileOverwriteWarning GUI/ExitConfirmDialog.sjson");
    Step(2);
    EXPECT_TRUE(mScreens.mErrorDialogOpen) << "the chain goes on with the warning";
    EXPECT_EQ(TopDialog(), "ExitConfirmDialog SaveFileOverwriteWarning GUI/ExitConfirmDialog.sjson");

    Press(dynamic_cast<ExitConfirmDialog*>(Top())->mConfirmButton);
    EXPECT_FALSE(mScreens.mErrorDialogOpen);
    EXPECT_FALSE(ProgressManager::sOfferPreviousLoadRequest) << "the corrupt save is no longer offered";
    EXPECT_EQ(std::string(Top()->GetName()), "MainMenuScreen");
    // The one call is the HasBackup that chose the first dialog: neither a restore nor a deletion
    // followed.
    EXPECT_EQ(mCalls.Calls().size(), 1u) << "the corrupt file itself is left alone";
}

TEST_F(ScreenManagerBackupTest, TheCorruptSaveMessageOpensTheBackupPickerWhenClosed)
{
    Report({"SaveErrorCorruptPC", "", "Run.sav", "Profile1", "", nullptr});
    Step();
    // This error opens a plain message, so its one button both closes it and leads on to the
    // picker, which is on top as soon as the press returns. The report has no device, and the path
    // needs none.
    Press(dynamic_cast<MessageDialog*>(Top())->mConfirmButton);
    EXPECT_NE(dynamic_cast<LoadSaveScreen*>(Top()), nullptr) << Top()->GetName();
    EXPECT_FALSE(mScreens.mErrorDialogOpen);
}

TEST_F(ScreenManagerErrorsTest, LoadRetryAsksTheWorldToBeginTheDirectLoadMap)
{
    ConfigOptions::DirectLoad = "Crypt01";
    Report({"LoadErrorRetry", "MapLoadFailed", "", "", "", nullptr});
    Step();
    Press(dynamic_cast<MessageDialog*>(Top())->mConfirmButton);
    EXPECT_FALSE(mScreens.mErrorDialogOpen);
    // The press only leaves a request in the world's fields. They are read before any further
    // update, so they hold exactly what the button set.
    const World& world = *World::Instance();
    EXPECT_EQ(world.mNextMapName, "Crypt01");
    EXPECT_EQ(world.mBeginRequest, BeginRequest::LoadMap);
    EXPECT_TRUE(world.mClearOnBegin);
    EXPECT_TRUE(world.mResetMoviesOnBegin);
    EXPECT_FALSE(world.mResetAppOnBegin);
}

TEST_F(ScreenManagerErrorsTest, AResetWhileADialogIsOpenLetsTheNextErrorShow)
{
    Report({"SaveErrorGeneric", "", "", "", "", nullptr});
    // Queued behind the first dialog, this error can show only if removing that dialog ends the
    // chain; with the flag left up it would wait for good.
    Report({"DataFileCorrupt", "", "", "", "", nullptr});
    Step();
    ASSERT_TRUE(mScreens.mErrorDialogOpen);
    // What an application reset does to the menus.
    mScreens.RemoveAllNonGameplayScreens(true, true, false);
    Step();
    EXPECT_EQ(TopDialog(), "MessageDialog DataFileCorrupt GUI/MessageDialogLarge.sjson");
}

}  // namespace
}  // namespace vel
