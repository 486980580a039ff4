#pragma once
// Writers that change a data file's own text in place: a new obstacle record, or the edited
// extents of an obstacle or unit record, are spliced into the file's bytes rather than the record
// being serialised, so every byte outside the new text stays as it was. Failures leave the file byte for byte as it
// was; the replace goes through the crash-safe writer. Main thread only.
#include <cstdint>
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

struct ExtentsSnapshot;

// Why a splice failed: its message (empty for a search that ended without one) and whether it goes
// to the log at error level besides the assertion (the opening tokens' messages are assertions only).
struct SpliceFailure
{
    std::string mMessage;
    bool mLogged = true;
};

// Writes the extents of `snapshot` into the record `recordName` of `text` (a whole data file whose
// array is under `topLevelKey`) and appends the result to `out`: the record's parent entry
// replaced, dropped or added, and its Thing block's Tallness, Offset and Points (numbers rounded,
// halves away from zero) written at the end of the block in place of the file's own. The record
// is the first element of the array whose first key is Name with that value; its Thing block must
// be its own. On failure returns false with `failure` set and leaves `out` untouched.
bool SpliceExtents(std::string_view text, const char* topLevelKey, const std::string& recordName,
                   const ExtentsSnapshot& snapshot, std::string_view path, std::string& out, SpliceFailure& failure);

// True when `text` reads as a data file with the config-data parser; the parser's message in
// `message` otherwise.
bool ParsesAsDataFile(const std::string& text, std::string& message);

// The file the new obstacle record goes into: the obstacles folder's "<SourceOrganization>.sjson".
std::string ObstacleDataFilePath(const NewObstacleArgs& args);

// How long the version-control client may take to open a read-only data file for edit; one still
// running then is stopped and the file counts as still read-only.
constexpr uint32_t kCheckoutTimeoutSeconds = 60;
// The client's wait in milliseconds, kCheckoutTimeoutSeconds unless a test shortens it.
extern uint32_t sDataFileCheckoutTimeoutMs;

// True when the data file at `path` may be written: it is not read-only (a missing file is not),
// or it was read-only and "p4 -s edit <path>" (run from an argument vector, its output discarded
// and its exit code unused) made it writable. A writable file runs no command.
bool CheckOutDataFile(const std::string& path);

// Reads the data file, checks the texts, opens it for edit when it is read-only, splices the record, checks that the
// result still parses and replaces the file. Failures are reported as assertions; false then, with the file unchanged.
bool AddObstacleRecordToFile(const NewObstacleArgs& args);

}  // namespace vel
