// Fuzzes the progress manager's readers of a save: the input is the payload of a container sealed
// with a good checksum, so nothing is turned away before the readers see it. Each input goes
// through the summary reader, the restore's header read (no world, so nothing is begun) and the
// script-state load into a script host whose "Load" hands the bytes to luabins. Reports raised by
// the progress manager are its answer to bad input; anything else, a sanitizer report, a read past
// the input or a hang is a finding.
#include "FuzzSupport.h"

#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveFormat.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/MemoryStream.h"

#include <memory>
#include <vector>

namespace
{
using namespace vel;

bool AcceptProgressReports(const char* expression, const char* message, const char* file, uint32_t line, const char*)
{
    return fuzz::AcceptReportsFrom({"Players/ProgressManager.cpp"}, expression, message, file, line);
}

// The sealed container of the payload, opened and verified as a save open leaves it: after the
// version word, which gives the version and its flags.
std::unique_ptr<BinaryLoadData> Open(const std::vector<uint8_t>& file)
{
    MemoryStream source;
    source.Open(file.data(), file.size());
    auto loadData = std::make_unique<BinaryLoadData>(true);
    fuzz::Check(loadData->Load(source), "a sealed container verifies");
    uint32_t word = 0;
    if (!loadData->ReadUInt32(word))
        return nullptr;
    loadData->mVersion = static_cast<int32_t>(SaveFormat::VersionOf(word));
    loadData->mFlags = static_cast<int32_t>(SaveFormat::FlagsOf(word));
    return loadData;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetAssertHandler(&AcceptProgressReports);
    Log::SetConsoleLevels(0);
    ScriptManager::LuaInterface.Reset();
    ScriptManager::LuaInterface.RunString("function Load(data) local ok, state = luabins.load(data) end", "Fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BinarySaveData save(size, true);
    save.mStream.Write(data, size);
    fuzz::Check(save.Prepare(), "the payload seals");
    const std::vector<uint8_t> file(save.mData.begin(), save.mData.begin() + save.mStream.Tell());

    if (std::unique_ptr<BinaryLoadData> loadData = Open(file))
    {
        SaveInfo info;
        DateTime time;
        if (ProgressManager::ReadSaveInfo("Fuzz.sav", nullptr, *loadData, info, time))
            fuzz::Check(info.mTags.size() <= size / 4, "no more tags than the bytes hold");
    }
    if (std::unique_ptr<BinaryLoadData> loadData = Open(file))
        ProgressManager::Restore(loadData);
    if (std::unique_ptr<BinaryLoadData> loadData = Open(file))
    {
        SaveHeader header;
        if (loadData->mVersion == static_cast<int32_t>(kSaveVersion))
        {
            // Back to the version word: the header reader reads it again.
            loadData->mStream.Seek(8);
            if (SaveFormat::ReadHeader(*loadData, header))
                ProgressManager::LoadLua(*loadData);
        }
    }
    return 0;
}
