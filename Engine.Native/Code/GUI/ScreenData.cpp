/*
 * Fills a screen definition from a parsed SJSON file and passes its component entries on to the
 * screen that owns it. Load checks the path, finds the root entry named like the file and hands it
 * to Read, which walks the keys in file order. A key is tried as InheritFrom, then in the table of
 * screen keys, then as Components, and otherwise becomes a component entry. InheritFrom calls Load
 * again on the same object, with mLoading holding the chain so that a file cannot load itself. The
 * host may be null, in which case records are filled but no component is made or set up.
 */
#include "Code/GUI/ScreenData.h"

#include "Code/DataStructures/RecordReading.h"
#include "Code/Debug/Assert.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/Log.h"

#include "ThirdParty/ConfigData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace vel
{
namespace
{

constexpr RecordFileLabels kScreenFileLabels = {
    kResourceGame, "", "ScreenData", "ScreenData", "[SyntaxError][ScreenData]  ", "", false};

std::string StreamErrorName(std::string_view path)
{
    return PlatformFile::GetFileName(path);
}

// A text key: "null" means none.
void ReadText(const VBF_ReadContext& context, int32_t location, std::string& text)
{
    // The text is stored first and cleared afterwards, so "null" replaces a value left by an
    // earlier load with an empty text instead of keeping it.
    VBF_Deserialize(context, location, text);
    if (text == "null")
        text.clear();
}

using ScreenKeyReader = void (*)(const VBF_ReadContext& context, int32_t location, ScreenData& screen);

// One row of the key table. The readers are lambdas without captures, so they convert to plain
// function pointers and get the screen passed in.
struct ScreenKey
{
    const char* mKey;
    ScreenKeyReader mRead;
};

// clang-format off
#define VEL_SCREEN_TEXT(key) \
    {#key, [](const VBF_ReadContext& c, int32_t l, ScreenData& s) { ReadText(c, l, s.key); }}
// The macro argument serves both as the key text and as the member name, so renaming a member of
// ScreenData also renames the key that files must use.
#define VEL_SCREEN_SOUND(key) \
    {#key, [](const VBF_ReadContext& c, int32_t l, ScreenData& s) { VBF_DeserializeSoundCue(c, l, s.key); }}
#define VEL_SCREEN_VALUE(key) \
    {#key, [](const VBF_ReadContext& c, int32_t l, ScreenData& s) { VBF_Deserialize(c, l, s.key); }}
// clang-format on

// The screen keys in the order they are matched; InheritFrom and Components are read apart.
const ScreenKey kScreenKeys[] = {
    VEL_SCREEN_TEXT(Name),
    VEL_SCREEN_TEXT(Platform),
    VEL_SCREEN_SOUND(OpenSound),
    VEL_SCREEN_SOUND(CloseSound),
    VEL_SCREEN_SOUND(Music),
    VEL_SCREEN_SOUND(SelectionSound),
    VEL_SCREEN_SOUND(MouseOverSound),
    VEL_SCREEN_SOUND(NewUpdateSound),
    VEL_SCREEN_VALUE(GamepadCursorControl),
    VEL_SCREEN_VALUE(AllowUnitInput),
    VEL_SCREEN_VALUE(ForceShowCursor),
    VEL_SCREEN_VALUE(ForceHideCursor),
    VEL_SCREEN_VALUE(ValidateCursorLocation),
    VEL_SCREEN_VALUE(TransitionOnTime),
    VEL_SCREEN_VALUE(TransitionOffTime),
    VEL_SCREEN_VALUE(HideWithUI),
    {"GamepadSelectionStyle", [](const VBF_ReadContext& c, int32_t l,
                                 ScreenData& s) { ReadGamepadSelectionStyle(c, l, s.GamepadSelectionStyle); }},
    VEL_SCREEN_VALUE(FreeFormSelectSuccessDistance),
    VEL_SCREEN_VALUE(FreeFormSelectSuccessDistanceStep),
    VEL_SCREEN_VALUE(FreeFormSelectInitialStepDistance),
    VEL_SCREEN_VALUE(FreeFormSelectStepDistance),
    VEL_SCREEN_VALUE(FreeFormSelectGridLock),
    VEL_SCREEN_VALUE(FreeFormSelectOneDimension),
    VEL_SCREEN_VALUE(FreeFormSelectMaxGridDistance),
    VEL_SCREEN_VALUE(FreeFormSelectWrapping),
    VEL_SCREEN_VALUE(InteractDelay),
    VEL_SCREEN_VALUE(ItemsPerPage),
};

#undef VEL_SCREEN_TEXT
#undef VEL_SCREEN_SOUND
#undef VEL_SCREEN_VALUE

// The list reader's rule on the records: an array makes the list as long as the array (records
// kept, new ones at their defaults), an object makes it one long; each element goes to the record
// reader of the generic lists, which reports it and reads nothing. Component definitions come as
// entries of their own.
void ReadComponentsKey(const VBF_ReadContext& context, int32_t location, std::deque<ComponentData>& components)
{
    const ConfigDataType type = ConfigData::Type(context.pData, location);
    // A value that is neither an array nor an object leaves the list as it was.
    if (type == ConfigDataType::Array)
    {
        const int32_t count = ConfigData::ArraySize(context.pData, location);
        // Shrinking drops records from the end, so references to those records die here, while the
        // kept ones are read over with their old values as the starting point.
        components.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            VBF_Deserialize(context, ConfigData::ArrayItem(context.pData, location, i),
                            components[static_cast<size_t>(i)]);
    }
    else if (type == ConfigDataType::Object)
    {
        components.resize(1);
        VBF_Deserialize(context, location, components[0]);
    }
}

}  // namespace

// May run several times on one object, once per file and again for inherited files. Nothing is
// reset first, so a field whose key is absent from the later file keeps its earlier value.
void ScreenData::Load(IScreenComponentHost* host, std::string_view path)
{
    if (!PlatformFile::IsRelativePathInside(path))
    {
        VEL_REPORT("false", nullptr, "Screen file path refused (it must lie inside the content folder): %.*s",
                   static_cast<int>(path.size()), path.data());
        return;
    }
    const std::string normalised = NormaliseDataPath(std::string(path).c_str());
    // The normalised form is compared because mLoading stores that form. A file that inherits from
    // itself, directly or through others, is found here and its inner load ends without reading.
    if (std::find(mLoading.begin(), mLoading.end(), normalised) != mLoading.end())
    {
        VEL_REPORT("false", nullptr, "Screen InheritFrom cycle: %s", normalised.c_str());
        return;
    }
    std::unique_ptr<JsonGameDataReader> reader = RecordFile::Load(kScreenFileLabels, path, &StreamErrorName);
    if (!reader)
        return;
    // A nested load names its own file in the readers' messages until it ends.
    const std::string outerFile = VBF_GetCurrentFile();
    // Pushed only after the early returns above, so the single pop at the end always matches it.
    mLoading.push_back(normalised);
    const std::string fileName = PlatformFile::GetFileName(path);
    ConfigData* data = reader->mData;
    const int32_t root = reader->GetRoot();
    // A root that is not an object counts as empty, so the loop reads nothing.
    const int32_t count =
        ConfigData::Type(data, root) == ConfigDataType::Object ? ConfigData::ObjectSize(data, root) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        VBF_SetCurrentLine(ConfigData::ObjectLine(data, root, i));
        const char* key = ConfigData::ObjectKey(data, root, i);
        // The comparison is on the whole, case-sensitive name: for "GUI/Shop.sjson" only the entry
        // "Shop" is read, and other root entries are skipped.
        if (key == nullptr || fileName != key)
            continue;
        // Set before Read, so that a Name key inside the entry can still replace it.
        Name = key;
        Read(data, ConfigData::ObjectValue(data, root, i), host);
    }
    mLoading.pop_back();
    if (!mLoading.empty())
        VBF_SetCurrentFile(outerFile.c_str());
}

// Any key that no earlier test takes ends up as a component entry, so a misspelt screen key is not
// reported here but creates a component record of that name.
void ScreenData::Read(ConfigData* data, int32_t node, IScreenComponentHost* host)
{
    const VBF_ReadContext context{data};
    const int32_t count =
        ConfigData::Type(data, node) == ConfigDataType::Object ? ConfigData::ObjectSize(data, node) : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        const int32_t line = ConfigData::ObjectLine(data, node, i);
        VBF_SetCurrentLine(line);
        const char* key = ConfigData::ObjectKey(data, node, i);
        if (key == nullptr)
        {
            ReportInvalidProperty();
            continue;
        }
        const int32_t value = ConfigData::ObjectValue(data, node, i);
        if (std::strcmp(key, "InheritFrom") == 0)
        {
            ReadText(context, value, InheritFrom);
            // An inherited file loads into this record here, so the keys after it override it.
            if (!InheritFrom.empty())
            {
                // A copy is needed because Load takes a view of the path, and the inherited file
                // may have an InheritFrom key that overwrites the member while that view is still
                // in use.
                const std::string base = InheritFrom;
                Load(host, base);
                // The nested load moved the current line, so it is set back to the line of this
                // key for later messages.
                VBF_SetCurrentLine(line);
            }
            continue;
        }
        const ScreenKey* known = std::find_if(std::begin(kScreenKeys), std::end(kScreenKeys),
                                              [key](const ScreenKey& k) { return std::strcmp(k.mKey, key) == 0; });
        if (known != std::end(kScreenKeys))
        {
            known->mRead(context, value, *this);
            continue;
        }
        if (std::strcmp(key, "Components") == 0)
        {
            // These records are only stored; unlike the named entries, they are not applied to the
            // host at this point.
            ReadComponentsKey(context, value, Components);
            continue;
        }
        ReadComponentEntry(data, key, value, host);
    }
}

// Reads straight into the component's own record when the host has a match, so keys the entry
// leaves out keep their values. Otherwise a new record is appended and reaches the components
// through ApplyComponentData.
void ScreenData::ReadComponentEntry(ConfigData* data, const char* key, int32_t value, IScreenComponentHost* host)
{
    if (ConfigData::Type(data, value) == ConfigDataType::Array)
    {
        ReadComponentArray(data, key, value, host);
        return;
    }
    const std::string name = key;
    GUIComponent* component = host != nullptr ? host->FindComponentByDataName(name) : nullptr;
    ComponentData& record = component != nullptr ? component->mData : AddComponentData(name);
    record.Read(data, value, this);
    if (host != nullptr)
        host->ApplyComponentData(record, name);
}

void ScreenData::ReadComponentArray(ConfigData* data, const char* key, int32_t array, IScreenComponentHost* host)
{
    const int32_t count = ConfigData::ArraySize(data, array);
    GUIComponent* previous = nullptr;
    for (int32_t j = 0; j < count; ++j)
    {
        char elementName[512];
        // Element 2 of the key "Slot" is named "Slot[2]". snprintf ends the text within the
        // buffer, so a name is cut at 511 characters.
        std::snprintf(elementName, sizeof(elementName), "%s[%d]", key, j);
        const std::string name = elementName;
        GUIComponent* component = host != nullptr ? host->FindComponentByDataName(name) : nullptr;
        ComponentData* record = nullptr;
        if (component != nullptr)
        {
            record = &component->mData;
            // An array element starts from a reset record, unlike an object entry, which refines.
            // The name and HasData are set again afterwards, because the host finds a component by
            // exactly these two.
            record->Reset();
            record->Name = name;
            record->HasData = true;
        }
        else
        {
            record = &AddComponentData(name);
            if (host != nullptr)
            {
                // The host takes the new text box under "m" plus the name, the form
                // ApplyComponentData looks up, so it must be added before the record is applied.
                component = new GUIComponentTextBox();
                host->AddComponent(component, "m" + name);
            }
        }
        record->Read(data, ConfigData::ArrayItem(data, array, j), this);
        if (host == nullptr)
            continue;
        host->ApplyComponentData(*record, name);
        // The first element stays where its record puts it. Each later y builds on the previous
        // element: with the first at y 200 and a SpacingY of 40, the next two land at 240 and 280.
        // With a host, component is never null here, being either found or just made.
        if (previous != nullptr)
        {
            // From the record's own x, not the component's current one: that already holds the last
            // read's SpacingX, and a reread would move the element further each time.
            component->SetPosition(Vector2(record->X, previous->GetPosition().y));
            component->MoveBy(Vector2(record->SpacingX, record->SpacingY));
        }
        previous = component;
    }
}

ComponentData* ScreenData::FindComponentData(const std::string& name)
{
    for (ComponentData& record : Components)
    {
        if (record.Name == name)
            return &record;
    }
    return nullptr;
}

const ComponentData* ScreenData::FindComponentData(const std::string& name) const
{
    // The search itself changes nothing, so the cast only lets both overloads share one loop, and
    // the result is const again for the caller.
    return const_cast<ScreenData*>(this)->FindComponentData(name);
}

// Does not look for an existing record of the name. A second one may be appended, and
// FindComponentData then goes on returning the earlier.
ComponentData& ScreenData::AddComponentData(const std::string& name)
{
    ComponentData& record = Components.emplace_back();
    record.HasData = true;
    record.Name = name;
    return record;
}

void ScreenData::ReadComponentEntries(ConfigData* data, int32_t node)
{
    // The node must be an object: its type is not checked here, unlike in Read.
    const int32_t count = ConfigData::ObjectSize(data, node);
    for (int32_t i = 0; i < count; ++i)
    {
        const char* key = ConfigData::ObjectKey(data, node, i);
        const int32_t value = ConfigData::ObjectValue(data, node, i);
        if (key != nullptr && ConfigData::Type(data, value) == ConfigDataType::Object)
            AddComponentData(key).Read(data, value, this);
    }
}

}  // namespace vel
