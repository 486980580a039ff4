#pragma once
// TextData: one text the game shows by id: its display name and description, whether the default
// language's text replaces a translation, and two length hints. The records of one language and
// topic come from one text file under the text folder; the registry's text load decides which
// files are read for which language (GameDataManager::ReadTextData).
//
// Every display name and description lives in one process-wide buffer of kStringsBufferSize bytes
// that each text load empties and refills, so loading texts allocates nothing per text: a record
// points into the buffer and owns no text (inheritance shares the parent's), and its texts stay
// valid until the buffer is reset by the next text load. A null text means the record gives none.
// Its kind answers Unknown: texts are found through the text map, not by kind.
//
// A text file is read by the SJSON tokenizer, in this fixed frame:
//     { lang = <code, or * for every language>  Texts = [ { Id = "..." [InheritFrom = "..."]
//       (DisplayName | Description | OverwriteLocalization | DisplayNameMaxLength |
//        DescriptionMaxLength = <text or """verbatim""">)* }* ] }
// Text loads run on one thread at a time; the buffer and the reader's scratch are plain statics.
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataMap.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

struct SjsonTokenizer;

class TextData : public GameData
{
public:
    static constexpr uint64_t kStringsBufferSize = 4194304;
    // The longest Id and InheritFrom texts.
    static constexpr size_t kMaxIdLength = 127;

    // Reads the text file `fileName` (relative to the text folder) into `map` when its "lang"
    // matches `language` (letter case ignored, over the length of the file's "lang"); true when
    // the file was read whole or was not for this language. A file that cannot be opened or whose
    // records are malformed sets ScriptManager::HasCrashed; either way, and for a broken frame,
    // the answer is false and the records read before stay in the map. A record whose Id the map
    // holds replaces that record, after the report "Found Duplicate text Id: %s in %s:%d".
    static bool Read(TextDataMap& map, const char* fileName, const char* language);

    // Appends the text and a NUL to the buffer; null (after a report) when it does not fit.
    static const char* AddString(const char* text, size_t length);
    // AddString of a text written over several lines: each line feed becomes " \n " (the markup's
    // line break), carriage returns and tabs are dropped, then blanks and "\n" pairs are trimmed
    // from both ends (one character always stays).
    static const char* AddVerbatimString(const char* text, size_t length);
    static void ResetStringsBuffer();
    static uint64_t GetStringsBufferUsed();
    static uint64_t GetStringsBufferSize() { return kStringsBufferSize; }

    // "OverwriteLocalization" (Bool), "DisplayName" and "Description" (CString: the field holds a
    // text pointer, null when absent), "DisplayNameMaxLength" and "DescriptionMaxLength" (Int64),
    // else the base fields.
    PropertyInfo GetFieldByName(const char* name);

    bool OverwriteLocalization = false;
    const char* DisplayName = nullptr;
    const char* Description = nullptr;
    int64_t DisplayNameMaxLength = 0;
    int64_t DescriptionMaxLength = 0;
};

// One record object, the reader standing after its "{": the Id (in a scratch buffer valid until
// the next record) and the new record, up to and including its "}"; two nulls after the report of
// a malformed record.
struct TextRecordRead
{
    const char* mId = nullptr;
    TextData* mRecord = nullptr;
};
TextRecordRead ReadText(SjsonTokenizer& reader, TextDataMap& map, const char* fileName);

}  // namespace vel
