#pragma once
// TextSystem: the thing system of text components. Each world step it steps the boxes of every
// thing whose TextComponent holds any; a thing whose list has emptied leaves at its next step.
//
// It owns the storage of every text box shown on things, a pool of kMaxTextBoxes boxes (slot 0 is
// never handed out, so 511 at most) initialised when the system is created, and the named format
// containers: at most kMaxFormatContainers boxes in one block made on the first request, each
// handed out again for its name, which the text markup of other boxes borrows ({#Name}). Boxes
// taken and returned are counted (created - deleted = active) for the leak display.
//
// Destroying the system shuts the pool down (its boxes go with it) and releases the format
// containers together with their count and names, so a later system builds both afresh.
//
// The debug windows (TextSystemDebug.cpp) show the counters, the fonts and an explorer of every
// box. Main thread only (the pool takes its own lock).
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/IGUIComponentContainer.h"
#include "Code/Helpers/Pool.h"
#include "Code/Things/Systems/ThingSystem.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vel
{

class GUIComponent;
class MenuScreen;

template <>
struct PoolName<GUIComponentTextBox>
{
    static constexpr const char* kName = "GUIComponentTextBox";
};

class TextSystem : public ThingSystem
{
public:
    static constexpr uint32_t kMaxTextBoxes = 512;
    static constexpr uint32_t kWarningPercent = 90;
    static constexpr int32_t kMaxFormatContainers = 128;

    // Initialises the text-box pool unless it already is.
    TextSystem();
    ~TextSystem() override;

    // The thing's text component holds a box.
    bool ShouldAdd(Thing* thing) override;
    // False when the thing has no box left. Otherwise each box steps by `dt`, which a thing whose
    // time-modifier fraction f is below 1 (or NaN) takes out of the world's speed modifier m:
    // dt / (m + f (1 - m)).
    bool UpdateThing(Thing* thing, float dt) override;

    // A clean box from the pool, checked for hard-coded numbers; null when the pool is exhausted
    // (the pool reports it).
    static GUIComponentTextBox* AllocateTextBox();
    // The box reset and back to the pool. A box left over after the pool was shut down is
    // forgotten.
    static void FreeTextBox(GUIComponentTextBox* box);
    // Cleans the text-box pool up and forgets the boxes in use; a second call does nothing more.
    static void Shutdown();
    // The container of the name, made on its first request; null once kMaxFormatContainers exist
    // (reported).
    static GUIComponentTextBox* CreateFormatContainer(const std::string& name);
    // The container of exactly that name; null when none.
    static GUIComponentTextBox* FindFormatContainer(const std::string& name);
    // The containers as the text markup reaches them, through FindFormatContainer.
    static IFormatContainerProvider& GetFormatContainerProvider();
    static int32_t GetFormatContainerCount();
    // The containers in creation order.
    static std::vector<GUIComponentTextBox*> GetFormatContainers();
    // After a language change: every box of the world's things shows its last text id again, laid
    // out, in the language's font at its default scale; every container takes the language's font
    // and default scale.
    static void RefreshForLanguage();

    // Where the script call that configured a box stands ("[Room.lua, Ln 12]"); "" when no script
    // set it. Forgotten when the box goes back to the pool.
    static void SetTextSource(const GUIComponentTextBox* box, const std::string& source);
    static const std::string& GetTextSource(const GUIComponentTextBox* box);

    static int32_t GetCreatedCount() { return sCreatedCount; }
    static int32_t GetDeletedCount() { return sDeletedCount; }
    static int32_t GetActiveCount() { return sActiveCount; }

    // --- Debug windows (TextSystemDebug.cpp) ---

    // "Memory Info" and "Textbox Leaks" in the current window, the font explorer and the window
    // "Textbox Explorer".
    static void DrawDebugWindow(std::string& scratch);
    // The check box "Font Explorer" and, while it is checked, the window "Font Viewer".
    static void DrawFontExplorer();
    // One box of the explorer: highlighted and listed while hovered, pinned or a container.
    // `colourIndex` advances for each highlighted box.
    static void DrawTextBoxNode(uint64_t& colourIndex, std::set<GUIComponentTextBox*>& pinned, GUIComponentTextBox* box,
                                std::string& scratch, Thing* thing, MenuScreen* screen, bool isContainer);
    static void DrawFormatterNode(GUIComponentTextBox* box);
    // The translation service's search for the text; nothing while its address or project token
    // is unset.
    static void OpenTranslationSearch(const std::string& text);
    // The search address of the text: the base address, the project token, the language ("de"
    // for the default language, else its code without its first "-", in lower case) and the text
    // with every byte outside the unreserved set percent-encoded.
    static std::string BuildTranslationSearchUrl(const std::string& base, const std::string& token,
                                                 const std::string& language, bool isDefaultLanguage,
                                                 const std::string& text);
    // The file and line of a box's recorded source ("[Room.lua, Ln 12]"): a plain ".lua" name
    // (".lua" added when missing) without separators or "..", and a line number; false otherwise.
    static bool ParseTextSource(const std::string& source, std::string& file, int32_t& line);
    // The pinned boxes of the explorer, by address.
    static std::set<GUIComponentTextBox*>& GetPinnedBoxes();

    static Pool<GUIComponentTextBox, kMaxTextBoxes, kWarningPercent> sTextBoxPool;
    // The boxes handed out to text components, in the order they were taken.
    static std::vector<GUIComponentTextBox*> sTextBoxes;
    // Set by the debug window: the next steps log every box they step.
    static bool sLogActiveTextBoxes;
    // The check box of the font explorer.
    static bool sFontExplorerOpen;

private:
    static int32_t sCreatedCount;
    static int32_t sDeletedCount;
    static int32_t sActiveCount;
};

}  // namespace vel
