/*
 * Tests a save device that plays a remote store with two temporary folders. Loads, saves and
 * deletes work on the remote folder and leave a line in a log that TakeCalls hands over. An upload
 * copies from the local folder, but its outcome comes through GetTransferState: polls count it
 * down, and the last one lands the file or reports the failure. The number and order of polls
 * therefore matter.
 */
#include "Platform/Store/ScriptedRemoteSaveDevice.h"

#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{
class ScriptedRemoteSaveDeviceTest : public testing::Test
{
protected:
    // Both folders are declared before the device, which is built from their paths and is
    // destroyed before them.
    test::TempDir mRemote;
    test::TempDir mLocal;
    ScriptedRemoteSaveDevice mDevice{mRemote.Path(), mLocal.Path()};
};

TEST_F(ScriptedRemoteSaveDeviceTest, FilesLiveInItsFolderAndEveryCallIsRecorded)
{
    mRemote.Write("Profile1.sav", "cloud bytes");
    mRemote.Write("Notes.txt", "x");
    EXPECT_EQ(mDevice.ListFiles("QUEUE", "", "*.sav"), std::vector<std::string>{"Profile1.sav"});
    std::string read;
    EXPECT_EQ(mDevice.Load("Profiles", "", "Profile1.sav",
                           [&read](FileStream& stream) {
                               // The buffer is sized from the stream, so a short read makes the
                               // callback return false.
                               read.resize(static_cast<size_t>(stream.GetSize()));
                               return stream.Read(read.data(), read.size()) == read.size();
                           }),
              kSaveResultOk);
    EXPECT_EQ(read, "cloud bytes");
    EXPECT_EQ(mDevice.Load("Profiles", "", "Missing.sav", [](FileStream&) { return true; }), kSaveResultFailed);
    // A name that climbs out of the folder fails like a missing file, yet is logged.
    EXPECT_EQ(mDevice.Load("Profiles", "", "../escape.sav", [](FileStream&) { return true; }), kSaveResultFailed);
    EXPECT_EQ(mDevice.Save("Profiles", "", "Profile2.sav", "",
                           [](FileStream& stream) { return stream.Write("new", 3) == 3; }),
              kSaveResultOk);
    EXPECT_EQ(mRemote.Read("Profile2.sav"), "new");
    EXPECT_TRUE(mDevice.Delete("Profiles", "", "Profile2.sav"));
    EXPECT_FALSE(mDevice.Exists("Profiles", "", "Profile2.sav"));
    EXPECT_TRUE(mDevice.Delete("CANCELTRANSFERS", "", ""));
    EXPECT_TRUE(mDevice.Exists("", "", "Profile1.sav")) << "a cancel deletes no file";
    // Failed loads are in the log, the Exists calls are not, and empty arguments leave no gap.
    EXPECT_EQ(
        mDevice.TakeCalls(),
        (std::vector<std::string>{"ListFiles QUEUE *.sav", "Load Profiles Profile1.sav", "Load Profiles Missing.sav",
                                  "Load Profiles ../escape.sav", "Save Profiles Profile2.sav",
                                  "Delete Profiles Profile2.sav", "Delete CANCELTRANSFERS"}));
    EXPECT_TRUE(mDevice.TakeCalls().empty());
}

TEST_F(ScriptedRemoteSaveDeviceTest, UploadsTakeTheirPollsThenLandOrFailAsSet)
{
    mLocal.Write("Profile2.sav", "local bytes");
    EXPECT_EQ(mDevice.GetTransferState(), 1) << "ready while nothing runs";
    mDevice.SetTransferState(2);
    EXPECT_EQ(mDevice.GetTransferState(), 2);
    mDevice.SetTransferState(1);

    mDevice.SetTransferUpdates(2);
    EXPECT_NE(mDevice.UploadFile("Profile2", "Profile2.sav"), 0u);
    EXPECT_EQ(mDevice.GetTransferState(), 0);
    EXPECT_EQ(mDevice.GetTransferState(), 0);
    // Two polls have used up the two updates, but the file lands with the third.
    EXPECT_FALSE(mDevice.Exists("", "", "Profile2.sav"));
    EXPECT_EQ(mDevice.GetTransferState(), 1);
    EXPECT_EQ(mRemote.Read("Profile2.sav"), "local bytes");

    mDevice.SetUploadSucceeds(false);
    // Different bytes, so that a failed upload that still copied would show in the remote file.
    mLocal.Write("Profile2.sav", "newer");
    EXPECT_NE(mDevice.UploadFile("Profile2", "Profile2.sav"), 0u);
    EXPECT_EQ(mDevice.GetTransferState(), 0);
    EXPECT_EQ(mDevice.GetTransferState(), 0);
    EXPECT_EQ(mDevice.GetTransferState(), ScriptedRemoteSaveDevice::kUploadFailedState);
    EXPECT_EQ(mRemote.Read("Profile2.sav"), "local bytes") << "a failed upload changes nothing";

    // A cancel ends a running upload as failed; a file that is not local fails the upload too.
    mDevice.SetUploadSucceeds(true);
    // Two updates are still set, so without the cancel the next poll would answer 0.
    EXPECT_NE(mDevice.UploadFile("Profile2", "Profile2.sav"), 0u);
    EXPECT_TRUE(mDevice.Delete("CANCELTRANSFERS", "", ""));
    EXPECT_EQ(mDevice.GetTransferState(), ScriptedRemoteSaveDevice::kUploadFailedState);
    // With no updates to count down, the first poll gives the outcome.
    mDevice.SetTransferUpdates(0);
    EXPECT_NE(mDevice.UploadFile("Profile3", "Profile3.sav"), 0u);
    EXPECT_EQ(mDevice.GetTransferState(), ScriptedRemoteSaveDevice::kUploadFailedState);
    EXPECT_EQ(mDevice.UploadFile("Profile2", "../Profile2.sav"), 0u) << "no transfer for a name outside the folder";
}

}  // namespace
}  // namespace vel
