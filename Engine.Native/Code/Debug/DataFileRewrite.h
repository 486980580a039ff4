#pragma once
// Writers that change a data file's own text in place: a new obstacle record is spliced into the
// file's bytes rather than the record being serialised, so every byte outside the new text stays as
// it was. Failures leave the file byte for byte as it was; the replace goes through the crash-safe
// writer. Main thread only.
#include <string>
#include <string_view>

namespace vel
{

// What the swatch's "Add" popup fills in for a new obstacle record.
struct NewObstacleArgs
{
    char SourceName[256] = {};
    char SourceOrganization[256] = {};
    bool IsCopy = false;
    char Name[256] = {};
    char Graphic[256] = {};
};

// True when `text` can stand inside a data file's quotes unchanged: letters, digits, '_', '-' and
// '.', with '/' and '\' too when `allowPath` holds, never "..", never empty.
bool IsDataFileText(std::string_view text, bool allowPath);

// Splices the new record of `args` into `text` (a whole obstacle data file) and appends the result
// to `out`. On failure returns false with the message in `error` (empty for the silent case of no
// source record) and leaves `out` untouched. `path` is the file's path shown in the messages.
bool SpliceObstacleRecord(std::string_view text, const NewObstacleArgs& args, std::string_view path, std::string& out,
                          std::string& error);

// The file the new obstacle record goes into: the obstacles folder's "<SourceOrganization>.sjson".
std::string ObstacleDataFilePath(const NewObstacleArgs& args);

// Reads the data file, checks the texts, splices the record, checks that the result still parses
// and replaces the file. Failures are reported as assertions; false then, with the file unchanged.
bool AddObstacleRecordToFile(const NewObstacleArgs& args);

}  // namespace vel
