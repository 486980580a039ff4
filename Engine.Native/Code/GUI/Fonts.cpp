/*
 * Loads the font definitions of "Fonts.sjson" for one language and answers lookups from name to
 * handle and from handle to sprite font. LoadForLanguage fills the single set GAME and then raises
 * IS_INITIALIZED; while that flag is down GetSpriteFont returns null. GetHandle turns a name and a
 * size into an index with two scale ratios, and GetSpriteFont follows the index back into mFonts,
 * so a handle belongs to the load that made it and should be fetched again after a reload.
 * ReloadForLanguage lowers the flag and waits for the renderer before loading again, and CleanUp
 * empties the set.
 */
#include "Code/GUI/Fonts.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/AssetManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Helpers/Serialization/JsonGameDataReader.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/Rendering/SpriteFont.h"
#include "Linux/Code/WindowsFile.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "ThirdParty/ConfigData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

namespace vel
{

Fonts GAME;

namespace
{

constexpr const char* kFontsOwner = "Engine.Native/Code/GUI/Fonts";
constexpr const char* kFontsFile = "Fonts.sjson";
constexpr uint64_t kBytesPerMiB = 1048576;
// Also the mask for the low 24 bits of a packed handle, so the highest index is 16777215.
constexpr int32_t kMaxFontIndex = 0xFFFFFF;

// The table of font sets a handle's mFontSet indexes: GAME alone.
Fonts* const sFontSets[] = {&GAME};
// Maps a font to its emphasis font. Load adds or overwrites entries by name without clearing the
// map; only CleanUp empties it.
std::unordered_map<HashGuid, HashGuid, HashGuidHash> sEmphasisFonts;
// Atomic because the render thread may ask while the main thread waits in a reload.
std::atomic<bool> IS_INITIALIZED{false};
void (*sLoadedCallback)() = nullptr;

// The ratios come from divisions by a font size: 24 / 0 gives infinity and 0 / 0 gives NaN, while
// a requested size of 0 would give a scale of 0. All three are refused; negative ratios pass.
bool IsUsableRatio(float ratio)
{
    return !std::isnan(ratio) && !std::isinf(ratio) && ratio != 0.0f;
}

bool HasSpriteFontFiles(HashGuid language)
{
    if (FileSystem::GetResourceDirectory(kResourceFonts).empty() || language.empty())
        return false;
    return !WindowsFile::DirectoryGetFiles(kResourceFonts, language.c_str(), "*.xnb").empty();
}

// A value of another type reads as 0 instead of failing the load. A FontSize written as the string
// "32" is therefore stored as a declared size of 0, and GetHandle later reports the ratio it
// yields and lays out at 1.
float ReadNumber(ConfigData* data, int32_t location)
{
    return ConfigData::Type(data, location) == ConfigDataType::Number
               ? static_cast<float>(ConfigData::ToNumber(data, location))
               : 0.0f;
}

const char* ReadText(ConfigData* data, int32_t location)
{
    return ConfigData::Type(data, location) == ConfigDataType::String ? ConfigData::ToString(data, location) : "";
}

// The file a "Font" object names for the language: the language's own entry unless it is empty,
// else "default".
std::string ChooseFontFile(ConfigData* data, int32_t files, HashGuid language)
{
    std::string languageFile;
    std::string defaultFile;
    if (ConfigData::Type(data, files) != ConfigDataType::Object)
        return defaultFile;
    // Both candidates are gathered in one pass, so the order of the keys does not matter. For the
    // language "de", an object with "default" and "de" entries gives the "de" file; if that entry
    // is empty or not a string, the default is used.
    for (int32_t i = 0; i < ConfigData::ObjectSize(data, files); ++i)
    {
        // Load's report of a missing sprite font prints the current line, which is then the last
        // entry visited here.
        VBF_SetCurrentLine(ConfigData::ObjectLine(data, files, i));
        const char* key = ConfigData::ObjectKey(data, files, i);
        if (key == nullptr)
            continue;
        const char* value = ReadText(data, ConfigData::ObjectValue(data, files, i));
        if (std::strcmp(key, language.c_str()) == 0)
            languageFile = value;
        else if (std::strcmp(key, "default") == 0)
            defaultFile = value;
    }
    return languageFile.empty() ? defaultFile : languageFile;
}

// The text of "Fonts.sjson" after any byte-order mark; false when the file does not open.
bool ReadFontsFile(std::string& text)
{
    FileStream file;
    if (!PlatformFile::Open(kResourceGame, kFontsFile, PlatformFile::kModeReadBinary, file))
        return false;
    // Counts only the bytes from the current position on, so what Open has already consumed is not
    // expected again. A size of 0 or less gives an empty text.
    const int64_t size = file.GetSize() - file.Tell();
    text.assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
    // Cuts the buffer to what was really read, so a short read leaves no zero padding for the
    // parser.
    text.resize(file.Read(text.data(), text.size()));
    return true;
}

// Puts the reader's place (file and line) back as it was, so reports raised after the load do not
// name "Fonts.sjson".
class ReadPlaceScope
{
public:
    // Must be constructed before the current file is changed, since it saves the place it finds.
    // The destructor then restores it on every way out of Load.
    ReadPlaceScope() : mFile(VBF_GetCurrentFile()), mLine(VBF_GetCurrentLine()) {}
    ~ReadPlaceScope()
    {
        VBF_SetCurrentFile(mFile.c_str());
        VBF_SetCurrentLine(mLine);
    }
    ReadPlaceScope(const ReadPlaceScope&) = delete;
    ReadPlaceScope& operator=(const ReadPlaceScope&) = delete;

private:
    std::string mFile;
    int32_t mLine;
};

}  // namespace

FontHandle::FontHandle(int32_t index, int32_t fontSet, float ratio, float englishFontRatio)
{
    VEL_CHECK(IsUsableRatio(englishFontRatio),
              "!isnan( englishFontRatio ) && !isinf( englishFontRatio ) && englishFontRatio != 0.0f", nullptr);
    VEL_CHECK(IsUsableRatio(ratio), "!isnan( ratio ) && !isinf( ratio ) && ratio != 0.0f", nullptr);
    // Index 5 in set 1 packs to 0x01000005. The index must fit in 24 bits, because higher bits
    // would be merged into the set number. The work is done unsigned so that a set of 128 or more
    // does not shift into the sign of a signed value.
    mHandle = static_cast<int32_t>(static_cast<uint32_t>(index) | (static_cast<uint32_t>(fontSet) << 24));
    mIndex = mHandle & kMaxFontIndex;
    // Shifting a negative handle right copies the sign bit downwards; the mask removes those
    // copies, so set 200 reads back as 200 and not as -56.
    mFontSet = (mHandle >> 24) & 0xFF;
    mRatio = ratio;
    mEnglishFontRatio = englishFontRatio;
}

// Replaces the whole content of this set. Problems in the data are reported and the load goes on
// with what it can use; a file that does not open, or a reader without data, leaves the set empty.
void Fonts::Load(HashGuid language)
{
    // One folder with sprite fonts, the language's or the default language's, is enough. The
    // answer only decides whether the error below is raised; it does not stop the load.
    const bool hasFiles = HasSpriteFontFiles(language) || HasSpriteFontFiles(Language::sDefaultLanguage);

    GameAssetManager* assets = AssetManager::Instance();
    mSpriteFonts.clear();
    mFontHandles.clear();
    mFontSizeMap.clear();
    for (const FontData& font : mFonts)
    {
        if (font.mSpriteFont != nullptr && assets != nullptr)
            assets->UnloadSpriteFont(font.mSpriteFont->mName.c_str());
    }
    mFonts.clear();

    if (!hasFiles)
    {
        VEL_LOG(kLogError, "Fonts not found for requested language or default  language");
        VEL_REPORT("false", nullptr, "Fonts not found for requested language or default  language");
    }

    std::string text;
    if (!ReadFontsFile(text))
        return;
    const ReadPlaceScope place;
    JsonGameDataReader reader(text.c_str());
    VBF_SetCurrentFile(kResourceGame, kFontsFile);
    if (reader.HasError())
        VEL_REPORT("!file.HasParseError()", nullptr, "Parse error: %s", reader.mError);
    ConfigData* data = reader.mData;
    if (data == nullptr)
        return;

    const int32_t root = reader.GetRoot();
    for (int32_t i = 0; i < ConfigData::ObjectSize(data, root); ++i)
    {
        VBF_SetCurrentLine(ConfigData::ObjectLine(data, root, i));
        const char* name = ConfigData::ObjectKey(data, root, i);
        const int32_t object = ConfigData::ObjectValue(data, root, i);
        if (name == nullptr || ConfigData::Type(data, object) != ConfigDataType::Object)
            continue;
        FontData font;
        font.mName = HashGuid::Intern(name);
        // The "Font" key stores a copy of what has been read so far, so OutlineExtraSpace has to
        // stand before it in the object to reach the sprite font. FontSize and EmphasisFont also
        // go into maps by name and are found there in either order.
        for (int32_t j = 0; j < ConfigData::ObjectSize(data, object); ++j)
        {
            const char* key = ConfigData::ObjectKey(data, object, j);
            const int32_t value = ConfigData::ObjectValue(data, object, j);
            if (key == nullptr)
                continue;
            if (std::strcmp(key, "FontSize") == 0)
            {
                font.mFontSize = ReadNumber(data, value);
                mFontSizeMap[font.mName] = font.mFontSize;
            }
            else if (std::strcmp(key, "OutlineExtraSpace") == 0)
            {
                font.mOutlineExtraSpace = ReadNumber(data, value);
            }
            else if (std::strcmp(key, "EmphasisFont") == 0)
            {
                font.mEmphasisFont = HashGuid::Intern(ReadText(data, value));
                sEmphasisFonts[font.mName] = font.mEmphasisFont;
            }
            else if (std::strcmp(key, "Font") == 0)
            {
                const std::string file = ChooseFontFile(data, value, language);
                font.mFontFile = HashGuid::InternString(file);
                font.mSpriteFont = assets != nullptr ? assets->GetSpriteFont(font.mFontFile) : nullptr;
                if (font.mSpriteFont == nullptr)
                {
                    VEL_REPORT("fontData.mSpriteFont != nullptr", nullptr, "Could not load font xnb: '%s' (%s:%d)",
                               file.c_str(), VBF_GetCurrentFile().c_str(), VBF_GetCurrentLine());
                }
                // Taken before push_back, so it is the position the new entry will get: with two
                // fonts stored, the next has index 2. A font whose sprite font failed to load is
                // stored as well, which keeps its name known and lets GetHandle report the null.
                const auto index = static_cast<int32_t>(mFonts.size());
                mFonts.push_back(font);
                if (font.mSpriteFont != nullptr)
                    font.mSpriteFont->mOutlineExtraSpace = font.mOutlineExtraSpace;
                mSpriteFonts[font.mName] = font.mSpriteFont;
                // Ratios of 1 stand for the font's own size; GetHandle returns this handle
                // unchanged when asked for size 0.
                mFontHandles[font.mName] = FontHandle(index, mFontSetIndex, 1.0f, 1.0f);
            }
        }
        if (mFontSizeMap.find(font.mName) == mFontSizeMap.end())
        {
            VEL_REPORT("mFontSizeMap.find( fontData.mName ) != mFontSizeMap.end()", nullptr,
                       "Font '%s' requires a FontSize (%s:%d)", name, VBF_GetCurrentFile().c_str(),
                       VBF_GetCurrentLine());
        }
    }
}

void Fonts::Release()
{
    // Each sprite font once (two fonts may name one file), and out of the asset manager's cache as
    // well: a later load then reads its file again rather than getting a font without texture.
    GameAssetManager* assets = AssetManager::Instance();
    std::vector<SpriteFont*> released;
    for (auto& [name, font] : mSpriteFonts)
    {
        if (font == nullptr || std::find(released.begin(), released.end(), font) != released.end())
            continue;
        released.push_back(font);
        // Copied first, because the name is still needed after the font has been released.
        const std::string file = font->mName;
        font->Release();
        if (assets != nullptr)
            assets->UnloadSpriteFont(file.c_str());
    }
    // Swapping with an empty temporary gives the container's memory back, which clear() need not
    // do.
    std::unordered_map<HashGuid, SpriteFont*, HashGuidHash>().swap(mSpriteFonts);
    std::unordered_map<HashGuid, FontHandle, HashGuidHash>().swap(mFontHandles);
    std::unordered_map<HashGuid, float, HashGuidHash>().swap(mFontSizeMap);
    std::vector<FontData>().swap(mFonts);
}

bool Fonts::Contains(HashGuid font) const
{
    return mFontHandles.find(font) != mFontHandles.end();
}

// Size 0 asks for the font's own size. Otherwise, a size of 24 for a font rasterised at 48 and
// declared as 32 gives a ratio of 0.5 and an English ratio of 0.75. An unknown name is reported
// and answered with the debug font, or with the default handle when that is missing too.
FontHandle Fonts::GetHandle(HashGuid font, int32_t size) const
{
    auto found = mFontHandles.find(font);
    if (found == mFontHandles.end())
    {
        VEL_LOG(kLogError, "missing font %s", font.c_str());
        VEL_REPORT("false", nullptr, "missing font %s", font.c_str());
        found = mFontHandles.find(HashGuid::Intern(DEBUG_NAME));
        if (found == mFontHandles.end())
            return FontHandle();
        // The substitute answers at its own size: the missing font has no declared size to scale by.
        if (size == 0)
            return found->second;
        // The name changes along with the handle, so the declared size looked up below is the
        // debug font's and not that of the missing one.
        font = HashGuid::Intern(DEBUG_NAME);
    }
    const FontHandle& stored = found->second;
    if (size == 0)
        return stored;

    const int32_t index = stored.mIndex;
    if (index < 0 || static_cast<size_t>(index) >= mFonts.size())
    {
        VEL_LOG(kLogError, "index(%d) is out of SpriteFont's size (%d), Font Name = %s, Font Size = %d", index,
                static_cast<int32_t>(mFonts.size()), font.c_str(), size);
        VEL_REPORT("false", nullptr, "index(%d) is out of SpriteFont's size (%d), Font Name = %s, Font Size = %d",
                   index, static_cast<int32_t>(mFonts.size()), font.c_str(), size);
        return stored;
    }
    const SpriteFont* sprite = mFonts[static_cast<size_t>(index)].mSpriteFont;
    if (sprite == nullptr)
    {
        VEL_LOG(kLogError, "SpriteFont is null, Font Name = %s, Font Size = %d", font.c_str(), size);
        VEL_REPORT("false", nullptr, "SpriteFont is null, Font Name = %s, Font Size = %d", font.c_str(), size);
        return stored;
    }
    float ratio = static_cast<float>(size) / static_cast<float>(sprite->mFontSize);
    const auto declared = mFontSizeMap.find(font);
    // A font without a declared size is divided by 0, which gives an infinite ratio that the check
    // below turns into 1.
    float englishRatio = static_cast<float>(size) / (declared != mFontSizeMap.end() ? declared->second : 0.0f);
    // The handle reports an unusable ratio; layout then scales by 1 rather than by inf or NaN.
    const FontHandle handle(index, mFontSetIndex, ratio, englishRatio);
    if (!IsUsableRatio(ratio))
        ratio = 1.0f;
    if (!IsUsableRatio(englishRatio))
        englishRatio = 1.0f;
    FontHandle usable = handle;
    usable.mRatio = ratio;
    usable.mEnglishFontRatio = englishRatio;
    return usable;
}

// Does nothing once fonts are loaded, even for a different language; a change of language has to
// go through ReloadForLanguage.
void Fonts::LoadForLanguage(HashGuid language)
{
    if (IS_INITIALIZED)
        return;
    // Set before Load, which writes this index into each handle it stores.
    GAME.mFontSetIndex = 0;
    GAME.Load(language);
    const GameAssetManager* assets = AssetManager::Instance();
    CheckBudget(assets != nullptr ? assets->GetFontTextureMemory() : 0, language);
    // GetHandle falls back on this font for unknown names, so its absence is reported at once.
    // Loading still completes.
    if (!GAME.Contains(HashGuid::Intern(DEBUG_NAME)))
        VEL_REPORT("GAME.HasFont( DEBUG_NAME )", kFontsOwner, "Unable to find Debug font: %s", DEBUG_NAME);
    // Raised only after the set is filled, so GetSpriteFont does not read a set that is being
    // built. The callback comes after it and can already resolve handles.
    IS_INITIALIZED = true;
    if (sLoadedCallback != nullptr)
        sLoadedCallback();
}

void Fonts::ReloadForLanguage(HashGuid language)
{
    // Without this, LoadForLanguage would return at its first test and keep the old language's
    // fonts.
    IS_INITIALIZED = false;
    // The fonts of frames still recorded are in use until the render thread has drawn them.
    RenderCommands::WaitUntilDrained(RenderCommands::kWaitForever);
    LoadForLanguage(language);
}

void Fonts::CheckBudget(uint64_t bytes, HashGuid language)
{
    // Usage equal to the budget already counts as over. The report divides down to whole units, so
    // an excess of less than one can print the same number twice.
    if (bytes < kFontsBudget)
        return;
    VEL_REPORT("fontMem < kFontsBudget", kFontsOwner,
               "SpriteFont texture memory is over budget for lang %s! Usage: %llu mb / %llu mb", language.c_str(),
               static_cast<unsigned long long>(bytes / kBytesPerMiB),
               static_cast<unsigned long long>(kFontsBudget / kBytesPerMiB));
}

FontHandle Fonts::GetFontHandle(HashGuid font, int32_t size)
{
    return GAME.GetHandle(font, size);
}

FontHandle Fonts::GetFontHandle(const char* name, int32_t size)
{
    return GAME.GetHandle(HashGuid::Intern(name != nullptr ? name : ""), size);
}

// Returns null before loading has finished, for a set or index out of range, and for a font whose
// file could not be loaded, so callers must test the result. With one set in the table, a handle
// with mFontSet 1 gives null.
SpriteFont* Fonts::GetSpriteFont(FontHandle handle)
{
    if (!IS_INITIALIZED)
    {
        VEL_REPORT("IS_INITIALIZED", nullptr);
        return nullptr;
    }
    if (handle.mFontSet < 0 || static_cast<size_t>(handle.mFontSet) >= std::size(sFontSets))
        return nullptr;
    const Fonts& set = *sFontSets[handle.mFontSet];
    if (handle.mIndex < 0 || static_cast<size_t>(handle.mIndex) >= set.mFonts.size())
        return nullptr;
    return set.mFonts[static_cast<size_t>(handle.mIndex)].mSpriteFont;
}

bool Fonts::HasFont(const char* name)
{
    return HasFont(HashGuid::Find(name != nullptr ? name : ""));
}

bool Fonts::HasFont(HashGuid font)
{
    return GAME.Contains(font);
}

// Looks up a single step: if A names B and B names C, asking for A gives B. A font without an
// entry is its own emphasis font.
HashGuid Fonts::GetEmphasisFont(HashGuid font)
{
    const auto found = sEmphasisFonts.find(font);
    return found != sEmphasisFonts.end() ? found->second : font;
}

// The loaded callback is kept, so it runs again when fonts are loaded after a clean-up.
void Fonts::CleanUp()
{
    std::unordered_map<HashGuid, HashGuid, HashGuidHash>().swap(sEmphasisFonts);
    GAME.Release();
    // A program that starts the engine again (the tests, a tool) loads its fonts again.
    IS_INITIALIZED = false;
}

bool Fonts::IsInitialized()
{
    return IS_INITIALIZED;
}

// Holds one callback: a new one replaces the old, and null removes it. Setting it after the fonts
// are loaded does not call it until the next load.
void Fonts::SetLoadedCallback(void (*callback)())
{
    sLoadedCallback = callback;
}

}  // namespace vel
