#include "Code/Helpers/Serialization/SaveHelper.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/utf8.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Players/SaveInfo.h"
#include "Platform/Os/Log.h"

#include <cstdint>
#include <vector>

namespace vel
{
namespace
{
constexpr const char* kSourceContainer = "Profiles";
constexpr const char* kConflictTextId = "CloudSaveMessage_StorageConflict_WIP";
constexpr const char* kNewerTextId = "CloudSaves_Newer";
constexpr const char* kCorruptTextId = "CloudSaves_Corrupt";
constexpr const char* kIncompatibleTextId = "CloudSaves_Incompatible";
constexpr size_t kDateUnits = 100;
constexpr size_t kConflictValueCount = 6;

// A text missing from the registry, or one without the field, reads as its Id.
std::string DisplayNameOf(const char* id)
{
    const char* name = GameDataManager::GetDisplayName(id);
    return name != nullptr ? name : id;
}

std::string DescriptionOf(const char* id)
{
    const char* description = GameDataManager::HasTextData(id) ? GameDataManager::GetDescription(id) : nullptr;
    return description != nullptr ? description : id;
}

// What the question shows of one save.
struct SaveSide
{
    int32_t mRunNumber = 0;
    std::string mDate;
    std::string mTag;
};

SaveSide DescribeSave(const SaveInfo& save, const SaveInfo& other)
{
    SaveSide side;
    if (save.mTime > other.mTime)
        side.mTag = DisplayNameOf(kNewerTextId);
    if (save.mCorrupt)
    {
        side.mTag += DisplayNameOf(kCorruptTextId);
        return side;
    }
    if (save.mUnsupported)
    {
        side.mTag += DisplayNameOf(kIncompatibleTextId);
        return side;
    }
    side.mRunNumber = save.mCompletedRuns + 1;
    wchar_t wide[kDateUnits];
    save.mTime.FormatWide(L"%D   %r", wide, kDateUnits);
    U32String date;
    for (const wchar_t* unit = wide; *unit != L'\0'; ++unit)
        date.push_back(static_cast<char32_t>(*unit));
    side.mDate = Utf32ToUtf8String(date);
    return side;
}

std::string SimplifiedChineseMessage(const SaveSide& local, const SaveSide& remote)
{
    return "本地存档与云端存档出现冲突，请选择这个存档位要保留哪个版本：\\n {#ExitConfirmItalicFormat}本地存档 - 逃脱行动 " +
           std::to_string(local.mRunNumber) + " 次{#Prev}：" + local.mDate + " " + local.mTag +
           " \\n {#ExitConfirmItalicFormat}云端存档 - 逃脱行动 " + std::to_string(remote.mRunNumber) + " 次{#Prev}：" +
           remote.mDate + " " + remote.mTag;
}

// One of the six values: a number (run) or a text (date, tag).
struct ConflictValue
{
    bool mIsNumber;
    std::string mText;
};

// Puts the values in place of the placeholders of `format`; false when a placeholder is of another
// kind, names no value, does not match its value's kind, or positional and sequential ones mix.
bool SubstituteValues(const std::string& format, const ConflictValue (&values)[kConflictValueCount], std::string& out)
{
    size_t next = 0;
    bool sequential = false;
    bool positional = false;
    for (size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] != '%')
        {
            out.push_back(format[i]);
            continue;
        }
        if (++i >= format.size())
            return false;
        if (format[i] == '%')
        {
            out.push_back('%');
            continue;
        }
        size_t index = next;
        if (format[i] >= '1' && format[i] <= '9' && i + 1 < format.size() && format[i + 1] == '$')
        {
            index = static_cast<size_t>(format[i] - '1');
            i += 2;
            positional = true;
        }
        else
        {
            ++next;
            sequential = true;
        }
        if (i >= format.size() || index >= kConflictValueCount || (positional && sequential))
            return false;
        const char conversion = format[i];
        const bool number = conversion == 'd' || conversion == 'i' || conversion == 'u';
        if ((!number && conversion != 's') || number != values[index].mIsNumber)
            return false;
        out += values[index].mText;
    }
    return true;
}
}  // namespace

bool SaveHelper::CopySaveBetweenDevices(const std::string& fileName, IPlatformSaveDevice* source,
                                        IPlatformSaveDevice* destination)
{
    if (source == nullptr || destination == nullptr)
        return false;
    // In the file's write order, which both devices share: a write of it queued before the copy
    // lands first and never over the copied bytes, and the source is read as those writes left it.
    bool copied = false;
    ProgressManager::ChangeInWriteOrder(
        "", fileName, [&fileName, source, destination, &copied] { copied = CopyNow(fileName, source, destination); });
    return copied;
}

bool SaveHelper::CopyNow(const std::string& fileName, IPlatformSaveDevice* source, IPlatformSaveDevice* destination)
{
    std::vector<uint8_t> bytes;
    source->Load(kSourceContainer, "", fileName, [&bytes](FileStream& stream) {
        const int64_t size = stream.GetSize() - stream.Tell();
        bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
        if (stream.Read(bytes.data(), bytes.size()) < bytes.size())
        {
            bytes.clear();
            return false;
        }
        return true;
    });
    // An empty source counts as unreadable: an empty save is never a valid one.
    if (bytes.empty())
    {
        VEL_LOG(kLogError, "Error reading %s, will not write to destination device", fileName.c_str());
        return false;
    }
    const uint8_t result = destination->Save("", "", fileName, fileName, [&bytes](FileStream& stream) {
        return stream.Write(bytes.data(), bytes.size()) == bytes.size();
    });
    return result == kSaveResultOk;
}

std::string SaveHelper::GetStorageConflictMessage(const SaveInfo& local, const SaveInfo& remote)
{
    const SaveSide localSide = DescribeSave(local, remote);
    const SaveSide remoteSide = DescribeSave(remote, local);
    if (Language::sCurrent.mCode == Language::kSimplifiedChinese)
        return SimplifiedChineseMessage(localSide, remoteSide);

    const std::string format = DescriptionOf(kConflictTextId);
    const ConflictValue values[kConflictValueCount] = {
        {true, std::to_string(localSide.mRunNumber)},  {false, localSide.mDate},  {false, localSide.mTag},
        {true, std::to_string(remoteSide.mRunNumber)}, {false, remoteSide.mDate}, {false, remoteSide.mTag},
    };
    std::string message;
    if (!SubstituteValues(format, values, message))
    {
        VEL_LOG(kLogError, "%s: the text's placeholders do not match its six values; it is shown as written",
                kConflictTextId);
        return format;
    }
    return message;
}

}  // namespace vel
