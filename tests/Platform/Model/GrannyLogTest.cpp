// Set-up: the version check, origin names and the log file beside the callback.
#include "Platform/Model/GrannyRuntime.h"
#include "Platform/Model/ModelFileWriter.h"

#include "ModelTestSupport.h"
#include "Support/TempDir.h"

namespace vel::test
{

using GrannyLogTest = ModelRuntimeTest;

TEST_F(GrannyLogTest, OnlyVersion2_12_0_14Matches)
{
    EXPECT_TRUE(GrannyVersionsMatch_(2, 12, 0, 14));
    // The first four rows each differ from the accepted version in a single number, so every part
    // of the version is shown to count.
    const int32_t others[][4] = {{2, 12, 0, 13}, {2, 11, 0, 14}, {3, 12, 0, 14}, {2, 12, 1, 14}, {0, 0, 0, 0}};
    for (const auto& version : others)
        EXPECT_FALSE(GrannyVersionsMatch_(version[0], version[1], version[2], version[3]));
}

TEST_F(GrannyLogTest, OriginsHaveNamesAndUnknownValuesReadAsUnknown)
{
    EXPECT_STREQ(GrannyGetLogMessageOriginString(GrannyFileReadingLogMessage), "File reading");
    EXPECT_STREQ(GrannyGetLogMessageOriginString(GrannyCameraLogMessage), "Camera");
    // -1 and the count are the values just outside the range on either side, where a lookup in a
    // table of names would leave it.
    EXPECT_STREQ(GrannyGetLogMessageOriginString(GrannyLogMessageOrigin(-1)), "Unknown");
    EXPECT_STREQ(GrannyGetLogMessageOriginString(GrannyLogMessageOriginCount), "Unknown");
}

TEST_F(GrannyLogTest, MessagesGoToTheLogFileAndTheCallback)
{
    TempDir folder;
    std::string path = folder.File("model.log");
    // The file starts with old text to show that passing true empties it; the text must be gone
    // from the log at the end.
    folder.Write("model.log", "old\n");
    ASSERT_TRUE(GrannySetLogFileName(path.c_str(), true));
    // Two bytes cannot hold a header, so asking for the info reports one malformed file while the
    // log is open.
    ModelFileHolder file(std::vector<uint8_t>{'V', 'M'});
    EXPECT_EQ(file.Info(), nullptr);
    // A null name ends logging to the file. The next message therefore reaches the callback only,
    // which is why two messages are recorded but the log lacks the second.
    ASSERT_TRUE(GrannySetLogFileName(nullptr, false));
    EXPECT_EQ(GrannyGetFileInfo(GrannyReadEntireFile(nullptr)), nullptr);

    std::string log = folder.Read("model.log");
    EXPECT_EQ(log.find("old"), std::string::npos);
    // A log line begins with the message's type as a number, then its origin's name.
    EXPECT_NE(log.find("2 File reading: Malformed model file"), std::string::npos) << log;
    EXPECT_EQ(log.find("without a name"), std::string::npos);
    ASSERT_EQ(mMessages.size(), 2u);
    EXPECT_EQ(mMessages[0].mOrigin, GrannyFileReadingLogMessage);
    // The folder was never made, so the log cannot be opened and the call returns false.
    EXPECT_FALSE(GrannySetLogFileName(folder.File("missing/folder/model.log").c_str(), false));
}

TEST_F(GrannyLogTest, WithoutACallbackMessagesAreDropped)
{
    // This replaces the callback that fills mMessages. The bad bone count must still be refused
    // with null when nobody listens.
    GrannySetLogCallback(nullptr);
    EXPECT_EQ(GrannyNewLocalPose(-5), nullptr);
    EXPECT_TRUE(mMessages.empty());
}

}  // namespace vel::test
