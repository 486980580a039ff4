#pragma once
// The asset swatch: the live editor's palette of every obstacle and unit record as a grid of
// thumbnails with their names, narrowed by a search text and by a tree of categories and data
// files. A click arms the record as the editor's next thing to place; the context menu starts a new
// obstacle record from one ("Add" popup), copies its name or opens its definition; a second tab
// loads texture packages. With LiveCreateTextures on, the textures missing from the view are
// streamed in one at a time on the load task scheduler and given back once they leave the view
// (ImAssetSwatchStreaming.cpp); 3D-model records get a thumbnail rendered into the asset-swatch
// target, one a frame.
//
// Everything runs on the main thread except StreamTexture, the body of the streaming work item,
// which writes mLoadedTextures under mTextureLock and reads the open flag.
#include "Code/Debug/DataFileRewrite.h"
#include "Code/Debug/ImExtentEditor.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vel
{

class GameData;
class ObstacleData;
class UnitData;

class ImAssetSwatch : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Asset Swatch";
    // Layout, in pixels.
    static constexpr float kCellSize = 96.0f;
    static constexpr float kThumbnailSize = 64.0f;
    static constexpr float kNameTop = 64.0f + 24.0f;
    static constexpr float kHighlightRounding = 20.0f;
    static constexpr float kTreeWidth = 225.0f;
    static constexpr float kPackageColumnWidth = 150.0f;
    static constexpr float kPopupButtonWidth = 120.0f;
    static constexpr uint32_t kHighlightColor = 0xff5f9ea0;
    static constexpr uint32_t kHighlightAlpha = 128;
    static constexpr uint32_t kGridBackgroundColor = 0xff708090;
    static constexpr uint32_t kErrorColor = 0xffbb1e10;
    // A model thumbnail's cell in the asset-swatch target.
    static constexpr int32_t kModelThumbnailCell = 128;
    static constexpr size_t kSearchTextSize = 256;

    ImAssetSwatch() = default;
    ~ImAssetSwatch() = default;

    void Open() override;
    void Close() override;
    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();

    // Fills Name and Graphic of sAssetSwatch.mNewObstacleArgs from a png below the texture folder
    // ("<Content>/../Assets/Textures/"): Graphic the path inside it without extension, Name the
    // file's stem without '_'. A path that is not a png, lies outside the folder (".." resolved) or
    // makes a graphic of 255 characters or more is reported and changes nothing.
    static void SetNewObstacleFromImage(const std::string& path);
    // A map begins: the armed textures are forgotten and every texture the swatch loaded is given
    // back (ReleaseAllTextures).
    static void OnWorldBegin();

    // Writes a new obstacle record built from mNewObstacleArgs into the picked record's data file
    // (ImAssetSwatchAddRecord.cpp). The loaded data is not changed: the record appears once the
    // data is read again. False, with the file unchanged, when the record could not be written.
    bool AddObstacleRecord();

    // --- The pieces of the frame, public for the tools and tests ---

    // Every obstacle and unit record of the game data, each list sorted.
    void RefreshDataLists();
    // The organisation of the record: its data file's name without folder and extension.
    static HashGuid GetOrganization(const GameData& record);
    // Organisation text, then name text, byte-wise unsigned; a prefix sorts first.
    static bool CompareByOrganizationAndName(const GameData* a, const GameData* b);
    // True for an empty filter, else when `filter` occurs in the record's name, ASCII case-blind.
    static bool NameMatchesFilter(const GameData& record, const char* filter, size_t filterLength);
    // The candidates of the grid for the selected category or organisation, in list order.
    void GatherFilteredItems(std::vector<GameData*>& candidates, const char* filter, size_t filterLength) const;
    // The grid's candidates for the current search text, sorted.
    std::vector<GameData*> GetCandidates() const;
    // Arms the record as the next thing to place; ClearNextSpawn disarms.
    void SetNextSpawn(GameData& record);
    void ClearNextSpawn();
    // Ctrl+R of the grid: the selection replaced by the armed record.
    void ReplaceSelectionWithArmed();
    // The "Inherit From" (isCopy false) and "Copy" items: the popup's inputs from the record.
    void PrepareNewObstacle(const GameData& record, bool isCopy);
    // The "Add" popup's verdict on its name: empty when valid, else the message.
    static const char* ValidateNewObstacleName(const char* name);
    // The part of a texture a thumbnail shows, as ImGui's uv corners.
    struct UvRect
    {
        float mU0 = 0.0f;
        float mV0 = 0.0f;
        float mU1 = 0.0f;
        float mV1 = 0.0f;
    };
    // The uv corners of `rect` (pixels) on a texture of `textureWidth` x `textureHeight` pixels; with
    // `clampEnd` (atlas entries) the far corner is held to 0..1, the near one never. Empty for a
    // texture without size.
    static UvRect GetThumbnailUv(const Rectangle& rect, float textureWidth, float textureHeight, bool clampEnd);
    // The "Load Selected" of the packages tab: one work item loading the names in order.
    static uint32_t LoadSelectedPackages(std::vector<std::string> names);
    // The package files of the packages tab, without the manifests, as package names.
    static std::vector<std::string> ListPackageNames();

    // Streaming (ImAssetSwatchStreaming.cpp).
    // Start of a drawn frame: the textures chosen last frame are given back.
    void ReleaseChosenTextures();
    // One streaming work item for the first missing id not loaded, while none is in flight.
    void StreamMissingTextures(const std::vector<HashGuid>& missing);
    // The first model of the list without a thumbnail rendered into the thumbnail atlas.
    void RenderModelThumbnails(const std::vector<HashGuid>& models);
    // End of a frame: every loaded id neither visible nor armed is chosen for release.
    void ChooseTexturesToRelease();
    // The body of the streaming work item.
    static void StreamTexture(ImAssetSwatch* swatch, HashGuid id);
    // Waits for the streaming item, then gives back every loaded texture.
    void ReleaseAllTextures();
    // The model thumbnail of the model; false for none.
    static bool FindModelThumbnail(HashGuid model, int32_t& x, int32_t& y, int32_t& width, int32_t& height,
                                   uint32_t& atlas);
    static size_t GetModelThumbnailCount();

    // The window's open flag as the streaming item reads it.
    bool IsOpenForStreaming() const { return mOpenForStreaming.load(std::memory_order_acquire); }

    std::vector<ObstacleData*> mObstacleDatas;
    std::vector<UnitData*> mUnitDatas;
    std::set<uint32_t> mLoadedTextures;
    std::set<uint32_t> mVisibleTextures;
    std::set<uint32_t> mSpawnTextures;
    std::vector<uint32_t> mTexturesToRemove;
    // Guards mLoadedTextures and mTexturesToRemove against the streaming work item.
    std::recursive_mutex mTextureLock;
    HashGuid mSelectedCategory;
    HashGuid mSelectedOrganization;
    GameData* mSelectedData = nullptr;
    NewObstacleArgs mNewObstacleArgs;
    uint32_t mStreamHandle = 0;
    ImExtentEditor mExtentEditor;

    // The search text (process lifetime).
    static char sSearchText[kSearchTextSize];

private:
    void DrawThingTree();
    void DrawAssetGrid(const char* filter, size_t filterLength, std::vector<HashGuid>& missing,
                       std::vector<HashGuid>& models);
    void DrawAddPopup(bool open);
    void DrawPackagesTab();

    std::atomic<bool> mOpenForStreaming{false};
};

extern ImAssetSwatch sAssetSwatch;

}  // namespace vel
