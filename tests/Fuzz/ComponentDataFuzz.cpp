// Fuzzes the GUI component record: the input is the text of a screen-like file whose top-level
// objects are read in order as component entries of one screen definition (so InheritFrom reaches
// the entries before each), as a screen file's are. Every record is then copied, reset, and asked
// for every colour, its text justification and the lookup of every key by name.
//
// The readers' reports are the expected answer to bad input; an assertion from anywhere else, a
// sanitizer report or a broken invariant is a finding. The name table returns to its state before
// each input.
#include "FuzzSupport.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/ScreenData.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Platform/Os/Log.h"

#include <cstring>
#include <string>

namespace
{
using namespace vel;
using fuzz::Check;

HashGuid::InternMark sNamesBeforeInput;

bool OnAssert(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"Code/GUI/", "Code/DataStructures/", "Code/Helpers/Serialization/FieldReaders",
                                    "Code/Rendering/MaterialManager"},
                                   expression, message, file, line);
}

void CheckRecord(ComponentData& record)
{
    const FieldTable& table = ComponentData::GetFieldTable();
    const char* const begin = reinterpret_cast<const char*>(&record);
    const char* const end = begin + sizeof(record);
    for (uint32_t i = 0; i < table.mCount; ++i)
    {
        const FieldInfo& row = table.mRows[i];
        const PropertyInfo info = record.GetFieldByName(row.mName);
        Check(info.mType == row.mReflectedType, "a key is offered as its row says");
        const char* address = static_cast<const char*>(info.mAddress);
        Check(info.mType == TypeId::None || (address >= begin && address < end), "a field lies in its record");
    }
    for (const char* name : {"Name", "InheritFrom", "Material", "", "name"})
        record.GetFieldByName(name);
    record.GetColor();
    record.GetSelectedColor();
    record.GetTargetColor();
    record.GetTextColor();
    record.GetFlashColor();
    const Justification justification = record.GetTextJustification();
    Check(justification != Justification::UNKNOWN || record.Justification == Justification::UNKNOWN,
          "an unknown text justification follows the justification");

    ComponentData copy = record;
    Check(copy.Name == record.Name && copy.SelectionFormat == record.SelectionFormat, "a copy holds the texts");
    copy.Reset();
    Check(!copy.HasData && copy.Name.empty() && copy.Width == 0.0f, "a reset record is new");
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(OnAssert);
    Log::SetConsoleLevels(0);
    // Ids the program keeps across inputs are interned before the mark.
    DebugFontId();
    sNamesBeforeInput = HashGuid::MarkInternTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
    {
        JsonGameDataReader reader(text.c_str());
        if (!reader.HasError() && reader.mData != nullptr)
        {
            ScreenData screen;
            screen.ReadComponentEntries(reader.mData, reader.GetRoot());
            for (ComponentData& record : screen.Components)
                CheckRecord(record);
        }
    }
    HashGuid::RollBackInternTable(sNamesBeforeInput);
    return 0;
}
