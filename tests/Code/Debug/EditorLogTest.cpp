// The editor log's line layout, its file per run and the line that does not fit.
#include "Code/Debug/EditorLog.h"

#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Thread.h"
#include "Support/AssertRecorder.h"
#include "Support/Pattern.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

// Gives every test its own save folder and a log that starts closed, so the first EDITOR_LOGF of a
// test opens a new file there. The save root and the log are shared by the whole process, which is
// why both are put back afterwards.
class EditorLogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedRoot = FileSystem::GetResourceDirectory(kResourceSaveRoot);
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mRoot.Path());
        // Closed after the redirect: a file left open earlier would go on taking lines outside the
        // temporary folder.
        LiveEditor::CloseLog();
    }
    void TearDown() override
    {
        LiveEditor::CloseLog();
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSavedRoot);
    }

    // Reads from the temporary folder itself, so it works even after a test has changed the save
    // root. The log may still be open: each line must be readable as soon as EDITOR_LOGF returns.
    std::string Logged() const { return mRoot.Read(LiveEditor::kLogFileName); }

    test::TempDir mRoot;
    std::string mSavedRoot;
};

TEST_F(EditorLogTest, ALineHasTheTimeTheThreadThePlaceAndTheMessage)
{
    std::string logged;
    // The name is set on a thread of its own, so the test's main thread keeps its name; the join
    // ensures the line is written before it is read.
    std::thread([&] {
        Thread::SetCurrentThreadName("EditorThread");
        EDITOR_LOGF("Engine.Native/Code/Debug/Selection.cpp", 1109, "Undo transaction: %s", "Move");
    }).join();
    // One blank, then nine of alignment before the 13-character base name; the line number is
    // padded to five, then one more blank.
    const test::Pattern layout(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[EditorThread   \] {10}Selection\.cpp:1109  )"
                               R"(Undo transaction: Move\r\n)");
    EXPECT_TRUE(layout.Matches(Logged())) << Logged();
}

TEST_F(EditorLogTest, AThreadWithoutANameIsNoNameAndLongNamesAreCut)
{
    // A new thread that never sets a name. The 38-character base name is cut to its first 23,
    // which drops the extension too, and the backslash counts as a folder separator.
    std::thread([] { EDITOR_LOGF("C:\\Code\\AVeryLongSourceFileNameOfTheEditor.cpp", 7, "Empty Undo stack"); }).join();
    const std::string logged = Logged();
    EXPECT_NE(logged.find("[NoName         ] AVeryLongSourceFileName:7     Empty Undo stack\r\n"), std::string::npos)
        << logged;
}

TEST_F(EditorLogTest, EachRunStartsTheFileAnew)
{
    EDITOR_LOGF("LiveEditor.cpp", 1, "StartLiveEditing");
    EDITOR_LOGF("LiveEditor.cpp", 2, "Redo transaction: %s", "Paste");
    // Proves the line was there before CloseLog, so its absence below comes from the restart.
    EXPECT_NE(Logged().find("StartLiveEditing\r\n"), std::string::npos);
    LiveEditor::CloseLog();
    EDITOR_LOGF("LiveEditor.cpp", 3, "ReplaceSelection with %s", "Pot");
    const std::string logged = Logged();
    EXPECT_EQ(logged.find("StartLiveEditing"), std::string::npos);
    EXPECT_NE(logged.find("ReplaceSelection with Pot\r\n"), std::string::npos);
    // The first line end is also the last two bytes, so the file holds exactly one line.
    EXPECT_EQ(logged.find("\r\n"), logged.size() - 2) << "one line";
}

TEST_F(EditorLogTest, ALineThatDoesNotFitIsReportedAndDropped)
{
    EDITOR_LOGF("LiveEditor.cpp", 1, "before");
    // The message alone is as long as the buffer, so nothing is left for the time, thread and
    // place before it.
    const std::string huge(LiveEditor::kLogBufferSize, 'x');
    test::AssertRecorder asserts;
    EDITOR_LOGF("LiveEditor.cpp", 2, "%s", huge.c_str());
    // Fatal on failure, because the first record is read next.
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_NE(asserts.Records()[0].mMessage.find("Failed to fully write EDITOR_LOGF block to the file. Wrote "),
              std::string::npos);
    EXPECT_NE(asserts.Records()[0].mMessage.find("Increase the buffer size (4194304)."), std::string::npos);
    const std::string logged = Logged();
    // The first message and the file name hold no x, so even a partly written line would show.
    EXPECT_EQ(logged.find('x'), std::string::npos);
    EXPECT_NE(logged.find("before\r\n"), std::string::npos);
}

TEST_F(EditorLogTest, TheRecorderSeesEachMessageAndAProcessWithoutASaveRootWritesNoFile)
{
    std::vector<std::string> messages;
    LiveEditor::sLogRecorder = [&messages](const std::string& message) { messages.push_back(message); };
    EDITOR_LOGF("LiveEditor.cpp", 1, "Undo transaction: %s", "Move");
    // An open file would take the next line whatever the save root is, so the log is closed before
    // the root changes.
    LiveEditor::CloseLog();
    FileSystem::SetResourceDirectory(kResourceSaveRoot, "");
    EDITOR_LOGF("LiveEditor.cpp", 2, "StartLiveEditing");
    // The recorder refers to the local vector and must be gone before that vector is.
    LiveEditor::sLogRecorder = nullptr;
    EXPECT_EQ(messages, (std::vector<std::string>{"Undo transaction: Move", "StartLiveEditing"}));
    EXPECT_EQ(LiveEditor::sLogFile, -1);
    const std::string logged = Logged();
    EXPECT_NE(logged.find("Undo transaction: Move\r\n"), std::string::npos);
    EXPECT_EQ(logged.find("StartLiveEditing"), std::string::npos);
}

}  // namespace
}  // namespace vel
