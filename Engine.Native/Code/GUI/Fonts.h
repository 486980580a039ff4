#pragma once
// Fonts: every font of the game by name, the bitmap fonts (sprite fonts) the current language
// needs, and the handles that name one font at one size. The fonts are declared in
// "Game/Fonts.sjson": per font its design size ("FontSize"), extra outline spacing, an optional
// emphasis font and the sprite-font file per language ("Font", file names relative to the fonts
// content folder, ".xnb" optional). The sprite fonts belong to the asset manager's font cache.
//
// One font set exists, GAME, loaded when the screen manager loads its launch content and again on
// every language change and every hot reload of font content. A handle records its font set and
// the font's index in that set, so resolving it is two array indexings. After a reload an index
// may name another font: holders ask for their handles again after a language change.
//
// Main thread only: loading, reloading, handles and look-ups carry no locks. A reload first waits
// until the render thread has replayed every recorded frame, since recorded text points at the
// old sprite fonts.
#include "Code/GUI/FontHandle.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel
{

class SpriteFont;

// The debug font: drawn by the debug texts, the substitute for a missing font and the default font
// of every component record.
inline constexpr const char* DEBUG_NAME = "MonospaceTypewriterBold";
// The sprite-font texture memory a language may take: 30 MiB.
inline constexpr uint64_t kFontsBudget = 31457280;

// One loaded font.
struct FontData
{
    float mFontSize = 0.0f;  // "FontSize" as read before the font's "Font" entry
    float mOutlineExtraSpace = 0.0f;
    HashGuid mName;
    SpriteFont* mSpriteFont = nullptr;  // null when its file failed to load
    HashGuid mEmphasisFont;
    HashGuid mFontFile;  // the file chosen for the language
};

class Fonts
{
public:
    // --- The game's font set, GAME ---

    // Loads GAME for the language unless a load has finished, then checks the sprite-font memory
    // against the budget and that the debug font is declared.
    static void LoadForLanguage(HashGuid language);
    // Waits until the render thread has replayed every recorded frame, then loads again.
    static void ReloadForLanguage(HashGuid language);
    // The handle of the font at `size` (0: the font's own size, both ratios 1). A font GAME does
    // not hold is reported ("missing font %s") and gives the debug font's handle.
    static FontHandle GetFontHandle(HashGuid font, int32_t size);
    static FontHandle GetFontHandle(const char* name, int32_t size);
    // The sprite font of a handle; null before the first load (reported), for a handle outside the
    // tables and for a font whose file did not load.
    static SpriteFont* GetSpriteFont(FontHandle handle);
    static bool HasFont(const char* name);
    static bool HasFont(HashGuid font);
    // The emphasis font declared for `font`, else `font` itself. Mappings outlive reloads.
    static HashGuid GetEmphasisFont(HashGuid font);
    // The budget check of a load: memory of 30 MiB or more is reported with the language's code.
    static void CheckBudget(uint64_t bytes, HashGuid language);
    // Forgets the emphasis mappings and releases GAME; nothing may use fonts afterwards.
    static void CleanUp();
    // Whether a load has finished (cleared while a reload waits and loads).
    static bool IsInitialized();
    // Called at the end of every load (the first and each reload), so that the holder of a
    // long-lived handle takes it again; null for none.
    static void SetLoadedCallback(void (*callback)());

    // --- One font set ---

    // Releases the previous language's sprite fonts and reads "Fonts.sjson" for the language.
    void Load(HashGuid language);
    // Releases every sprite font and empties the set.
    void Release();
    bool Contains(HashGuid font) const;
    // The handle of the font in this set (see GetFontHandle).
    FontHandle GetHandle(HashGuid font, int32_t size) const;

    int32_t mFontSetIndex = 0;
    std::unordered_map<HashGuid, SpriteFont*, HashGuidHash> mSpriteFonts;
    std::unordered_map<HashGuid, FontHandle, HashGuidHash> mFontHandles;
    std::vector<FontData> mFonts;
    std::unordered_map<HashGuid, float, HashGuidHash> mFontSizeMap;
};

// The game's one font set, font set 0.
extern Fonts GAME;

}  // namespace vel
