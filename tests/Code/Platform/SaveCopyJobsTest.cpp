// The start-up's save jobs: downloaded saves copied into the save folder, the autoplay queue
// filled from its folder.
#include "Code/Platform/SaveCopyJobs.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/AutoPlaySaveQueue.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
class SaveCopyJobsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The download folder is set twice, as a directory slot here and as an option below. An
        // empty option turns the copying off.
        FileSystem::SetResourceDirectory(kResourceAutoDownload, mDownloads.Path());
        FileSystem::SetResourceDirectory(kResourceSaveRoot, mSaves.Path());
        ConfigOptions::AutoDownloadSavePath = mDownloads.Path();
        sAutoPlaySaveQueue.clear();
        // Relative to the save root, so the queue is filled from "Queue" inside mSaves.
        sAutoPlaySaveQueueFolder = "Queue";
    }
    void TearDown() override
    {
        // The option, the queue and its folder are globals and would carry over into later tests.
        ConfigOptions::AutoDownloadSavePath.clear();
        sAutoPlaySaveQueue.clear();
        sAutoPlaySaveQueueFolder.clear();
    }

    static std::string SaveName(int index)
    {
        char name[32];
        // Two digits keep the names in numeric order when sorted: Run02 comes before Run10.
        snprintf(name, sizeof(name), "Run%02d.sav", index);
        return name;
    }

    test::TempDir mDownloads;
    test::TempDir mSaves;
};

TEST_F(SaveCopyJobsTest, CopiesAtMostFiftyNewSaves)
{
    // Of 60 saves two exist already, which leaves 58 to copy. Fifty are taken and eight stay
    // behind. Had the existing two been counted, only 48 new ones would arrive.
    for (int i = 0; i < 60; ++i)
        mDownloads.Write(SaveName(i), "download " + std::to_string(i));
    mDownloads.Write("readme.txt", "not a save");
    // Two saves exist already: kept as they are and not counted.
    mSaves.Write(SaveName(0), "mine");
    mSaves.Write(SaveName(1), "mine too");

    CopyDownloadedSaves();

    int copied = 0;
    for (int i = 2; i < 60; ++i)
        copied += FileSystem::Exists(mSaves.File(SaveName(i))) ? 1 : 0;
    EXPECT_EQ(copied, 50);
    EXPECT_EQ(mSaves.Read(SaveName(0)), "mine");
    // Run02 is the lowest new name and has to be among the fifty.
    EXPECT_EQ(mSaves.Read(SaveName(2)), "download 2");
    EXPECT_FALSE(FileSystem::Exists(mSaves.File("readme.txt")));
}

TEST_F(SaveCopyJobsTest, NothingIsCopiedWithoutADownloadFolder)
{
    // The directory slot is still bound and holds a save, so it is the empty option alone that
    // stops the copy.
    ConfigOptions::AutoDownloadSavePath.clear();
    mDownloads.Write(SaveName(0), "download");
    CopyDownloadedSaves();
    EXPECT_FALSE(FileSystem::Exists(mSaves.File(SaveName(0))));
}

TEST_F(SaveCopyJobsTest, AutoPlayQueueHoldsEverySaveOnce)
{
    mSaves.Write("Queue/A.sav", "a");
    mSaves.Write("Queue/B.sav", "b");
    mSaves.Write("Queue/C.sav", "c");
    mSaves.Write("Queue/notes.txt", "not a save");
    FillAutoPlaySaveQueue();

    // Sorted because the order in which the folder is listed is not part of the check.
    std::vector<std::string> queued(sAutoPlaySaveQueue.begin(), sAutoPlaySaveQueue.end());
    std::sort(queued.begin(), queued.end());
    // Entries keep the queue folder in front, joined with a backslash, and the text file is left
    // out.
    EXPECT_EQ(queued, (std::vector<std::string>{"Queue\\A.sav", "Queue\\B.sav", "Queue\\C.sav"}));

    // A queue that is not empty is left alone.
    mSaves.Write("Queue/D.sav", "d");
    FillAutoPlaySaveQueue();
    EXPECT_EQ(sAutoPlaySaveQueue.size(), 3u);
}

TEST_F(SaveCopyJobsTest, EmptyAutoPlayFolderLeavesTheQueueEmpty)
{
    // The folder "Queue" was never created in this test, so a missing folder must do no harm
    // either.
    FillAutoPlaySaveQueue();
    EXPECT_TRUE(sAutoPlaySaveQueue.empty());
}
}  // namespace
}  // namespace vel
