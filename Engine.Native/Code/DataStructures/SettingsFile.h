#pragma once
// The small settings files of the game data folder ("BloomSettings.sjson", "ColorGrading.sjson",
// "MapGroups.sjson"): one SJSON document whose first root entry holds, under one of two accepted
// keys, an array of records or a single record. Further root entries are never read.
#include <cstdint>
#include <memory>
#include <string_view>

namespace vel
{

class JsonGameDataReader;

struct SettingsFileLabels
{
    const char* mLabel;              // "BloomData": the stream report and the syntax-error prefix
    const char* mSyntaxErrorPrefix;  // "[SyntaxError][BloomData] "
    const char* mRootKeys[2];        // the accepted first root keys
    const char* mWrongRootReport;    // logged and reported when the first root key is another
};

// Reads and parses `fileName` of the game data folder, makes it the field readers' current file
// and checks the first root key. Null after the reports when the file does not open or parse
// (ScriptManager::HasCrashed set) or starts with another key (the option InvalidData set).
// Otherwise `records` is the first root entry's value: 0 for a root without entries.
std::unique_ptr<JsonGameDataReader> LoadSettingsFile(const SettingsFileLabels& labels, std::string_view fileName,
                                                     int32_t& records);

}  // namespace vel
