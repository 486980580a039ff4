#pragma once
// LoadMapScreen: the developers' map picker. It lists the ".map_text" files directly in the maps
// folder as buttons (captioned with the map's name and, for names like "F_Opening01", the short
// biome text), filters them by typed text, sorts them by name or by last use, pages through them
// 1920 units at a time, shows thumbnails while LiveCreateTextures is on and loads the chosen map:
// a developer load of one of the map's saves picked at random, or the bare map. The world stands
// still while it is open. F1 (or DPadLeft with RightStick held) opens and closes it while
// DebugKeysEnabled and UnsafeDebugKeysEnabled are on.
//
// The last-use times behind the chronological order live in "LoadMapScreen.cache" in "Temp":
// FindFiles lists a folder's files with their last-write and last-access times (UTC, whole
// seconds); ReadCache takes the last-use times of the listed files from the cache; WriteCache
// replaces that file with one record per entry (see Code/DataStructures/MapData/LoadMapScreenCache.h
// for the format). Listing and reading work on file names with their extension, writing on map
// names (the ".map_text" is added). The cache's readers and writers hold LoadMapScreenCacheMutex,
// as the map loader's update does. Main thread only.
#include "Code/GUI/ScreenManager/MenuScreen.h"
#include "Code/Helpers/DateTime.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vel
{

class GUIComponentButton;
class GUIComponentTextBox;
class InputHandler;

class LoadMapScreen : public MenuScreen
{
public:
    static constexpr uint32_t kScreenType = 0x8003;
    static constexpr const char* kMapExtension = ".map_text";
    static constexpr const char* kLayoutFile = "GUI/LoadMapScreen.sjson";
    static constexpr const char* kButtonDataName = "MapButton";
    static constexpr uint32_t kLoadedMapColor = 0xFFFF0000;
    static constexpr uint32_t kNewestMapColor = 0xFF008000;
    // A column ends where the next button would pass the design screen's bottom.
    static constexpr float kColumnBottom = 1080.0f;

    struct MapEntry
    {
        std::string mName;
        GUIComponentButton* mButton = nullptr;
        DateTime mModifiedTime;
        DateTime mLastUsedTime;
    };

    // Appends one entry per file directly in `subfolder` of the resource directory `directory`
    // whose name matches `pattern` (one leading '*' and then one '.' dropped; what is left is a
    // wildcard pattern when it holds '*' or '.', else an extension), in the listing's order.
    // Folders, devices and names holding a path separator are left out; a time that cannot be
    // read stays the epoch. A folder that cannot be listed appends nothing.
    static void FindFiles(uint32_t directory, const std::string& subfolder, const std::string& pattern,
                          std::vector<MapEntry>& entries);
    // The last-use time of every entry that has a record (the first entry of exactly that name; a
    // later record of the same name wins). The records before a damaged one are used; without a
    // file only "Could not open LoadMapScreen.cache" is logged.
    static void ReadCache(std::vector<MapEntry>& entries);
    // One record per entry in vector order: the name with ".map_text" and its zero byte, and the
    // entry's last-use time. "Could not open LoadMapScreen.cache" when the file cannot be written.
    static void WriteCache(const std::vector<MapEntry>& entries);

    LoadMapScreen();
    ~LoadMapScreen() override = default;

    const char* GetName() const override { return "LoadMapScreen"; }
    // Lists the maps, reads the cache, makes a button per map, stops the world, makes the other
    // components, reads "GUI/LoadMapScreen.sjson" and lays the list out.
    void Init(ScreenManager* manager, const char* name) override;
    // The world started, then the menu's exit.
    void OnExit() override;
    // The menu's update, then the page arrows shown while there is a page that way.
    void Update(float dt, PlayerManager* players) override;
    // The menu's input, the filter's typing (no spaces), the thumbnail walk, Enter (or Select
    // without the mouse) on the selection; false always.
    bool HandleInput(InputHandler* input, float dt) override;

    // The hint while the filter is empty; the maps sorted by the chosen order, the active sort
    // button marked; the buttons whose caption holds the filter laid out in columns from the first
    // button's place, page 0; the loaded map red, else the newest file green.
    void SortButtons();
    bool CompareAlphabetical(const MapEntry& a, const MapEntry& b) const;
    bool CompareChronological(const MapEntry& a, const MapEntry& b) const;
    // The other order, or the other direction when the order is already this one; then the list
    // sorted again and the profile saved.
    void SortAlphabetical();
    void SortChronological();
    void TogglePostRewardSaves();
    // The check box's Graphic while LoadMapScreenUsePostReward is on, its SelectedGraphic while off.
    void RefreshPostRewardGlyph();
    // (visible - 1) / per page, or 1 when no map fits a page.
    int32_t GetLastPage() const;
    void NextPage();
    void PreviousPage();
    // At most one thumbnail request per call: the first listed button without a texture whose
    // "<map>_Thumbnail.png" exists (with LiveCreateTextures); buttons passed over get their scales.
    void LoadThumbnails();
    GUIComponentButton* GetFirstEnabledMapButton() const;
    // The cache written with the map at the current time, then a developer load of one of the
    // map's saves (or the bare map) through the live editor's leave step.
    void OnMapButtonPressed(GUIComponent* button);

    // The developer save to load for `map` among `saveNames` (listing order): the saves one of
    // whose tokens (split at ' ', '.' and ',' from each token's second character, trimmed) is the
    // map's name; of those, the ones without "Survival" and with (or, when `usePostReward` is
    // clear, without) "PostReward" are preferred. Empty when no save names the map; `pick` chooses
    // among the candidates (given their count, answering an index below it).
    static std::string ChooseSave(const std::string& map, const std::vector<std::string>& saveNames, bool usePostReward,
                                  const std::function<uint32_t(uint32_t)>& pick);
    // A test seam: while set, sees "dev load <save>" and "load map <name>" as a choice is carried out.
    static std::function<void(const std::string& call)> sCallRecorder;

    int32_t mPage = 0;
    int32_t mMapsPerPage = 0;
    int32_t mNumVisibleMaps = 0;
    int32_t mFilterCursor = 0;
    float mThumbnailTimer = 0.0f;
    uint64_t mNextThumbnail = 0;
    std::string mNewestMapName;
    std::vector<MapEntry> mMaps;
    GUIComponentButton* mLeftArrow = nullptr;
    GUIComponentButton* mRightArrow = nullptr;
    GUIComponentTextBox* mFileFilter = nullptr;
    GUIComponentTextBox* mFileFilterHint = nullptr;
    GUIComponentButton* mAlphabeticalSortButton = nullptr;
    GUIComponentButton* mChronologicalSortButton = nullptr;
    GUIComponentButton* mPostRewardSavesButton = nullptr;
};

// The developer key of the map picker for the player of `input` (F1, or DPadLeft with RightStick
// held; with DebugKeysEnabled and UnsafeDebugKeysEnabled): closes the developer screens and,
// unless a map picker was among them, opens one. True when it opened one.
bool HandleLoadMapScreenKey(InputHandler& input);

}  // namespace vel
