#include "Code/DataStructures/SettingsFile.h"

#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/Log.h"

#include <cstring>
#include <string>

namespace vel
{
namespace
{
std::string FileNameAsGiven(std::string_view path)
{
    return std::string(path);
}
}  // namespace

std::unique_ptr<JsonGameDataReader> LoadSettingsFile(const SettingsFileLabels& labels, std::string_view fileName,
                                                     int32_t& records)
{
    // Only the file's opening and parsing are shared with the record kinds: a settings file holds
    // no named records, so it has no duplicate report and registers no source locations.
    const RecordFileLabels fileLabels{
        kResourceGame, labels.mRootKeys[0], labels.mLabel, labels.mLabel, labels.mSyntaxErrorPrefix, nullptr, false};
    std::unique_ptr<JsonGameDataReader> reader = RecordFile::Load(fileLabels, fileName, &FileNameAsGiven);
    if (!reader)
        return nullptr;
    int32_t root = reader->GetRoot();
    const char* firstKey = ConfigData::ObjectKey(reader->mData, root, 0);
    if (firstKey != nullptr && strcmp(firstKey, labels.mRootKeys[0]) != 0 && strcmp(firstKey, labels.mRootKeys[1]) != 0)
    {
        ConfigOptions::InvalidData = true;
        VEL_LOG(kLogError, "%s", labels.mWrongRootReport);
        VEL_ASSERT_FAIL_MSG("%s", labels.mWrongRootReport);
        return nullptr;
    }
    records = ConfigData::ObjectValue(reader->mData, root, 0);
    return reader;
}

}  // namespace vel
