// The asset swatch's window: the record lists, the filter, the tree, the grid with its context menu
// and "Add" popup, the packages tab and the next-spawn state it writes.
#include "Code/Debug/ImAssetSwatch.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ForgeTexture.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/World/World.h"
#include "Linux/Code/Clipboard.h"
#include "Linux/Code/WindowsFile.h"
#include "Platform/Os/FileSystem.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unordered_map>

namespace vel
{

// Static, so the text outlives closing and reopening the window. The search box edits it in place,
// and both the grid and GetCandidates filter by it. It starts empty, which matches every record.
char ImAssetSwatch::sSearchText[ImAssetSwatch::kSearchTextSize] = {};

namespace
{

// The window's size when first shown.
constexpr float kFirstWidth = 760.0f;
constexpr float kFirstHeight = 480.0f;
// The debug-print category of the editor's placement messages.
constexpr uint32_t kSpawnPrintCategory = 2;
// The key index ImGui's SDL input gives R (its scancode).
constexpr int kReplaceKey = 21;
// The package kind the packages tab loads with.
constexpr int32_t kSelectedPackageGroup = 2;

// The categories of the tree's three fixed nodes. mSelectedCategory holds one of them or is empty,
// and GatherFilteredItems compares against them to choose the lists.
const HashGuid kThings = HashGuid::Intern("Things");
const HashGuid kObstacles = HashGuid::Intern("Obstacles");
const HashGuid kUnits = HashGuid::Intern("Units");

// One entry per listed package file; it never shrinks.
std::vector<bool> sPackageSelected;
// The handle of the running package load, 0 when there is none to ask about. sPackageLoadDone goes
// with it and keeps "Load Selected" disabled until the load has ended.
uint32_t sPackageLoadHandle = 0;
bool sPackageLoadDone = true;

// The organisation of each data file path seen, so that no frame interns a name twice.
std::unordered_map<HashGuid, HashGuid, HashGuidHash>& OrganizationCache()
{
    static std::unordered_map<HashGuid, HashGuid, HashGuidHash> sCache;
    return sCache;
}

// Byte-wise unsigned comparison; a prefix sorts first.
bool TextLess(const char* a, const char* b)
{
    return std::strcmp(a, b) < 0;
}

// Taking the array by reference fixes its size at compile time, so only 256-byte fields can be
// passed. Longer text is cut to 255 characters and is still terminated.
void CopyText(char (&destination)[256], const char* text)
{
    std::snprintf(destination, sizeof(destination), "%s", text);
}

bool IsAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Changes A to Z only, whatever the locale: 'Q' becomes 'q', while digits and the bytes of
// multi-byte characters stay as they are.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

ImVec4 ToImVec4(uint32_t argb)
{
    return ColorToImVec4(Color(argb));
}

// The texture behind a thumbnail and how to show it.
struct ThumbnailSource
{
    // The texture to draw. For a found model thumbnail it is the atlas that holds the picture.
    TextureHandle mHandle;
    // The name the grid records as visible or wanted for a spawn, and reports as missing. For an
    // animation it ends up as the name of a single frame.
    HashGuid mGraphic;
    bool mIsModel = false;
    // Decides how DrawThumbnail finds its texture coordinates: from the rectangle below when set,
    // otherwise from the texture's own atlas entry.
    bool mFoundModelThumbnail = false;
    // The picture's rectangle inside the thumbnail atlas, meaningful only when
    // mFoundModelThumbnail is set.
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
};

// The handle of a texture name. A texture the swatch streamed in waits for the hot-load update to
// publish it, which it does only with AutoHotLoad on: until then its pending handle shows it.
TextureHandle FindShownHandle(GameAssetManager& assets, HashGuid name)
{
    const TextureHandle handle = assets.FindTextureHandle(name);
    return handle.IsValid() ? handle : assets.FindPendingHotloadHandle(name);
}

// Tries the sources in order: the record's own graphic, replaced by its light texture when there
// is one, then a model thumbnail or an animation frame, and last the placeholder. `missing` must
// be a valid handle; DrawAssetGrid checks it before calling. The grid later recognises a record
// without a picture by comparing mHandle with that same placeholder.
ThumbnailSource FindThumbnailSource(const GameData& record, TextureHandle missing)
{
    GameAssetManager& assets = *GameAssetManager::sInstance;
    ThumbnailSource source;
    source.mGraphic = record.GetGraphic();
    source.mHandle = FindShownHandle(assets, source.mGraphic);
    const ThingData* thing = record.GetThingData();
    if (thing != nullptr)
    {
        // A model wins over a light, so a thing that has both is treated as a model. A light whose
        // texture is not there yet leaves the graphic's handle in place.
        if (!thing->mDef.mGrannyModel.empty())
            source.mIsModel = true;
        else if (!thing->mDef.mLight.empty())
        {
            const TextureHandle light = FindShownHandle(assets, thing->mDef.mLight);
            if (light.IsValid())
                source.mHandle = light;
        }
    }
    if (!source.mHandle.IsValid())
    {
        AnimationData* animation = GameDataManager::GetAnimationData(source.mGraphic);
        // A random animation has no frame of its own to show, so its first choice stands in. Only
        // one level is followed: if that choice is random too, the test further down rejects it
        // and the record ends with the placeholder.
        if (animation != nullptr && animation->mDef.mType == AnimationType::Random && !animation->mDef.mRandom.empty())
            animation = GameDataManager::GetAnimationData(animation->mDef.mRandom.front());
        if (source.mIsModel)
        {
            uint32_t atlas = 0;
            if (ImAssetSwatch::FindModelThumbnail(thing->mDef.mGrannyModel, source.mX, source.mY, source.mWidth,
                                                  source.mHeight, atlas))
            {
                source.mHandle = TextureHandle(atlas);
                source.mFoundModelThumbnail = true;
            }
        }
        else if (animation != nullptr && animation->mDef.mType != AnimationType::Random)
        {
            // The picture is the animation's editor frame at angle 0. mGraphic is overwritten with
            // the frame's name, so that a missing picture is requested by its texture and not by
            // the animation's name.
            const int32_t frame = animation->GetAngleFrameIndex(0, animation->mDef.mEditorFrame);
            source.mGraphic = animation->TryGetFrameName(frame);
            // Without a frame name there is nothing to request; the placeholder's own name keeps
            // the record out of the grid's missing list.
            if (source.mGraphic.empty())
                source.mGraphic = GameAssetManager::MISSING_TEXTURE_GUID;
            source.mHandle = FindShownHandle(assets, source.mGraphic);
        }
    }
    if (!source.mHandle.IsValid())
        source.mHandle = missing;
    // DrawThumbnail reads the atlas entry of any picture that is not a model thumbnail, so its
    // texture data is expected to exist here.
    if (!source.mFoundModelThumbnail)
    {
        const TextureData* texAtlasEntry = TextureHandleManager::Get(source.mHandle);
        VEL_ASSERT(texAtlasEntry || source.mFoundModelThumbnail);
    }
    return source;
}

// The thumbnail of a cell whose corner is `corner`: the picture scaled down to fit 64 pixels and
// centred in the cell, drawn when its texture has an ImGui texture id. A handle without a texture
// only moves the cursor down by its height.
void DrawThumbnail(const ThumbnailSource& source, ImVec2 corner)
{
    float width = static_cast<float>(source.mHandle.GetWidth());
    float height = static_cast<float>(source.mHandle.GetHeight());
    const float side = std::max(width, height);
    // The longer side sets the scale, which keeps the proportions: with a limit of 64, a 128 by 32
    // picture is halved to 64 by 16. A smaller picture keeps its size and is not enlarged.
    const float scale = side > ImAssetSwatch::kThumbnailSize ? ImAssetSwatch::kThumbnailSize / side : 1.0f;
    width *= scale;
    height *= scale;
    ForgeTexture* texture = source.mHandle.GetTexture();
    if (texture == nullptr)
    {
        ImGui::SetCursorScreenPos(ImVec2(corner.x, corner.y + height));
        return;
    }
    ImGui::SetCursorScreenPos(ImVec2(corner.x + (ImAssetSwatch::kCellSize - width) / 2.0f,
                                     corner.y + (ImAssetSwatch::kCellSize - height) / 2.0f));
    void* id = ForgeRenderer::GetImGuiTextureId(texture);
    // The cursor has already moved to the centred position when this returns; the caller sets it
    // again before drawing the name.
    if (id == nullptr || width <= 0.0f || height <= 0.0f)
        return;
    ImAssetSwatch::UvRect uv;
    if (source.mFoundModelThumbnail)
        uv = ImAssetSwatch::GetThumbnailUv(Rectangle(source.mX, source.mY, source.mWidth, source.mHeight),
                                           static_cast<float>(source.mHandle.GetWidth()),
                                           static_cast<float>(source.mHandle.GetHeight()), false);
    else
    {
        // An ordinary picture is a rectangle inside a possibly larger texture, so its coordinates
        // are divided by the size of the texture and not by the size of the picture.
        const TextureData* entry = TextureHandleManager::Get(source.mHandle);
        if (entry == nullptr)
            return;
        uv = ImAssetSwatch::GetThumbnailUv(entry->mAtlasEntry.mRect, static_cast<float>(texture->mWidth),
                                           static_cast<float>(texture->mHeight), true);
    }
    ImGui::Image(id, ImVec2(width, height), ImVec2(uv.mU0, uv.mV0), ImVec2(uv.mU1, uv.mV1));
}

}  // namespace

// Turns a pixel rectangle into texture coordinates from 0 to 1. A rectangle at x 64, 64 wide, in a
// texture 256 wide gives 0.25 to 0.5. With clampEnd, an end past the edge is pulled back: x 192
// and width 128 would give 1.25 and becomes 1. A texture without a size gives a default UvRect
// instead of dividing by zero.
ImAssetSwatch::UvRect ImAssetSwatch::GetThumbnailUv(const Rectangle& rect, float textureWidth, float textureHeight,
                                                    bool clampEnd)
{
    if (textureWidth <= 0.0f || textureHeight <= 0.0f)
        return UvRect{};
    UvRect uv{static_cast<float>(rect.x) / textureWidth, static_cast<float>(rect.y) / textureHeight,
              static_cast<float>(rect.x + rect.width) / textureWidth,
              static_cast<float>(rect.y + rect.height) / textureHeight};
    if (clampEnd)
    {
        uv.mU1 = std::clamp(uv.mU1, 0.0f, 1.0f);
        uv.mV1 = std::clamp(uv.mV1, 0.0f, 1.0f);
    }
    return uv;
}

// mOpenForStreaming is an atomic copy of the window's open state. Open, Close and Draw each store
// to it, and a new place that changes mOpen has to do the same or the two drift apart.
void ImAssetSwatch::Open()
{
    LiveEditorWindow::Open();
    mOpenForStreaming.store(true, std::memory_order_release);
}

void ImAssetSwatch::Close()
{
    LiveEditorWindow::Close();
    mOpenForStreaming.store(false, std::memory_order_release);
}

// Reduces the record's data file path to the bare file name: "Data/Town/Houses.txt" gives
// "Houses". The result is cached under the full path, because sorting asks for it many times per
// frame.
HashGuid ImAssetSwatch::GetOrganization(const GameData& record)
{
    auto& cache = OrganizationCache();
    const auto found = cache.find(record.mOrganization);
    if (found != cache.end())
        return found->second;
    // The folder is removed before the extension, so a dot in a folder name cannot cut the text
    // short. Without a slash or a dot the corresponding step leaves the text whole.
    std::string_view stem = record.mOrganization.c_str();
    const size_t folder = stem.find_last_of("/\\");
    if (folder != std::string_view::npos)
        stem.remove_prefix(folder + 1);
    stem = stem.substr(0, stem.rfind('.'));
    const HashGuid organization = HashGuid::InternString(stem);
    cache.emplace(record.mOrganization, organization);
    return organization;
}

// Orders by organisation first and by name within it. DrawThingTree depends on this grouping,
// since it lists an organisation whenever it differs from the one before. The byte order is
// case-sensitive, so "Zed" comes before "apple".
bool ImAssetSwatch::CompareByOrganizationAndName(const GameData* a, const GameData* b)
{
    const HashGuid organizationA = GetOrganization(*a);
    const HashGuid organizationB = GetOrganization(*b);
    if (organizationA != organizationB)
        return TextLess(organizationA.c_str(), organizationB.c_str());
    return TextLess(a->mName.c_str(), b->mName.c_str());
}

// A substring search that ignores ASCII case: "wal" is found in "StoneWall" at position 5. An
// empty filter matches everything, and a filter longer than the name matches nothing.
bool ImAssetSwatch::NameMatchesFilter(const GameData& record, const char* filter, size_t filterLength)
{
    if (filterLength == 0)
        return true;
    const std::string_view name = record.mName.c_str();
    if (filterLength > name.size())
        return false;
    // Comparing the sum with the size, instead of subtracting, keeps the unsigned arithmetic from
    // wrapping.
    for (size_t start = 0; start + filterLength <= name.size(); ++start)
    {
        size_t i = 0;
        while (i < filterLength && LowerAscii(name[start + i]) == LowerAscii(filter[i]))
            ++i;
        if (i == filterLength)
            return true;
    }
    return false;
}

// Rebuilds both lists from the data maps; Draw calls this on each frame it is shown, so added
// records appear without any notification. The lists hold pointers to records they do not own.
// Each is sorted here because the tree reads them directly.
void ImAssetSwatch::RefreshDataLists()
{
    mObstacleDatas.clear();
    mObstacleDatas.reserve(GameDataManager::sObstacleDataMap.size());
    for (const auto& [name, record] : GameDataManager::sObstacleDataMap)
        mObstacleDatas.push_back(record);
    std::sort(mObstacleDatas.begin(), mObstacleDatas.end(), CompareByOrganizationAndName);
    mUnitDatas.clear();
    mUnitDatas.reserve(GameDataManager::sUnitDataMap.size());
    for (const auto& [name, record] : GameDataManager::sUnitDataMap)
        mUnitDatas.push_back(record);
    std::sort(mUnitDatas.begin(), mUnitDatas.end(), CompareByOrganizationAndName);
}

// Appends the matching records to candidates without clearing it first. The result is ordered
// within each list but not across the two, so both callers sort it again.
void ImAssetSwatch::GatherFilteredItems(std::vector<GameData*>& candidates, const char* filter,
                                        size_t filterLength) const
{
    const auto gather = [&](const auto& records, bool byOrganization) {
        for (GameData* record : records)
        {
            if (record == nullptr)
                continue;
            if (byOrganization && GetOrganization(*record) != mSelectedOrganization)
                continue;
            if (NameMatchesFilter(*record, filter, filterLength))
                candidates.push_back(record);
        }
    };
    // A selected organisation takes precedence over the category. Both lists are searched, because
    // obstacles and units can come from data files with the same name.
    if (!mSelectedOrganization.empty())
    {
        gather(mObstacleDatas, true);
        gather(mUnitDatas, true);
        return;
    }
    // No category and the root node "Things" mean the same: obstacles and units together.
    const bool all = mSelectedCategory.empty() || mSelectedCategory == kThings;
    if (all || mSelectedCategory == kObstacles)
        gather(mObstacleDatas, false);
    if (all || mSelectedCategory == kUnits)
        gather(mUnitDatas, false);
}

// Applies the same selection, filter and order as DrawAssetGrid, so its result follows the order
// of the cells on screen.
std::vector<GameData*> ImAssetSwatch::GetCandidates() const
{
    std::vector<GameData*> candidates;
    candidates.reserve(mObstacleDatas.size() + mUnitDatas.size());
    GatherFilteredItems(candidates, sSearchText, strnlen(sSearchText, kSearchTextSize));
    std::sort(candidates.begin(), candidates.end(), CompareByOrganizationAndName);
    return candidates;
}

void ImAssetSwatch::SetNextSpawn(GameData& record)
{
    mSelectedData = &record;
    // A record without a name is spawned under its graphic's name.
    LiveEditor::sSwatchSpawnName = record.mName.empty() ? record.GetGraphic().c_str() : record.mName.c_str();
    LiveEditor::sSwatchSpawnType = static_cast<uint8_t>(record.GetType());
    LiveEditor::sSwatchSpawnGroup = "Default";
    DebugPrintf(kSpawnPrintCategory, "Next Spawn Name: %s", LiveEditor::sSwatchSpawnName.c_str());
    LiveEditor::sSpawnFromSwatch = true;
    // The editor places the record at the next click in the world.
    LiveEditor::sSpawnArmed = true;
}

// Undoes SetNextSpawn except for the spawn group, which keeps its last value. The tree calls it on
// every change of selection, so that no record stays armed after the grid has moved on to others.
void ImAssetSwatch::ClearNextSpawn()
{
    mSelectedData = nullptr;
    LiveEditor::sSwatchSpawnType = 0;
    LiveEditor::sSwatchSpawnName.clear();
    DebugPrintf(kSpawnPrintCategory, "Cleared Next Spawn Name");
    LiveEditor::sSpawnFromSwatch = false;
    LiveEditor::sSpawnArmed = false;
}

// Does nothing until a record has been picked. Afterwards the next click in the world no longer
// places the record, but mSelectedData stays, so the shortcut can replace another selection with
// it.
void ImAssetSwatch::ReplaceSelectionWithArmed()
{
    if (mSelectedData == nullptr)
        return;
    LiveEditor::ReplaceSelection();
    LiveEditor::sSpawnArmed = false;
}

// Fills the "Add" popup from an existing record; "Inherit From" and "Copy" differ only in isCopy.
// The name starts as the source's own, so for an obstacle the popup reports a duplicate until the
// name is edited.
void ImAssetSwatch::PrepareNewObstacle(const GameData& record, bool isCopy)
{
    CopyText(mNewObstacleArgs.SourceName, record.mName.c_str());
    CopyText(mNewObstacleArgs.SourceOrganization, GetOrganization(record).c_str());
    mNewObstacleArgs.IsCopy = isCopy;
    CopyText(mNewObstacleArgs.Graphic, record.GetGraphic().c_str());
    CopyText(mNewObstacleArgs.Name, record.mName.c_str());
}

// Returns the message to show, or null when the name is accepted. Spaces are checked first, so a
// name that fails both tests shows that message.
const char* ImAssetSwatch::ValidateNewObstacleName(const char* name)
{
    for (const char* c = name; *c != '\0'; ++c)
        if (IsAsciiSpace(*c))
            return "Invalid name. Cannot contain spaces.";
    if (name[0] != '\0' && GameDataManager::FindObstacleData(name) != nullptr)
        return "Duplicate name. Please pick a unique one.";
    return nullptr;
}

uint32_t ImAssetSwatch::LoadSelectedPackages(std::vector<std::string> names)
{
    // The names are moved into the task, which may run after this call has returned and so must
    // own them. The returned handle is what DrawPackagesTab polls.
    return LoadTaskScheduler.Submit([names = std::move(names)]() {
        for (const std::string& name : names)
            GameAssetManager::sInstance->LoadPackage(HashGuid::InternString(name), kSelectedPackageGroup);
    });
}

std::vector<std::string> ImAssetSwatch::ListPackageNames()
{
    std::vector<std::string> names;
    for (const std::string& file : WindowsFile::DirectoryGetFiles(kResourcePackages1080, "", "*.pkg"))
    {
        // Manifests are dropped, then the last dot and what follows it are cut: "Town.pkg" gives
        // "Town".
        if (PlatformFile::GetExtension(file) == "pkg_manifest")
            continue;
        names.push_back(file.substr(0, file.rfind('.')));
    }
    return names;
}

void ImAssetSwatch::Draw()
{
    // Stored before the early return, so that a window closed since the last frame is published as
    // closed too.
    mOpenForStreaming.store(mOpen, std::memory_order_release);
    if (!mOpen)
        return;
    // Releases what ChooseTexturesToRelease picked at the end of an earlier frame. Doing it before
    // anything is drawn keeps this frame's images from referring to a texture released halfway
    // through. The visible set is then emptied for the grid to fill again.
    ReleaseChosenTextures();
    mVisibleTextures.clear();

    PlaceOnFirstUse(1);
    ImGui::SetNextWindowSize(ImVec2(kFirstWidth, kFirstHeight), ImGuiCond_FirstUseEver);
    const bool shown = ImGui::Begin(kTitle, &mOpen, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoNavInputs);
    // The close box clears mOpen inside Begin, so the state is published a second time without
    // waiting for the next frame.
    mOpenForStreaming.store(mOpen, std::memory_order_release);
    if (!shown)
    {
        ImGui::End();
        return;
    }
    FitWindowFontScaleToMonitor();
    RefreshDataLists();

    ImGui::TextUnformatted("Search:");
    ImGui::SameLine();
    ImGui::InputText("###asset_swatch_filter", sSearchText, kSearchTextSize);
    size_t filterLength = strnlen(sSearchText, kSearchTextSize);
    ImGui::SameLine();
    if (ImGui::Button("Clear"))
    {
        // The length is reset with the text, so the grid drawn later in this same frame already
        // shows all records.
        sSearchText[0] = '\0';
        filterLength = 0;
    }
    ImGui::Separator();

    // The negative heights of the two panes below leave one text line at the bottom of the window
    // for the status bar.
    const float lineHeight = ImGui::GetFontSize();
    if (ImGui::BeginChild("###asset_swatch_thing_tree", ImVec2(kTreeWidth, -lineHeight), true))
        DrawThingTree();
    ImGui::EndChild();

    // Only the grid fills these two lists, so with the "Packages" tab in front they stay empty and
    // the status bar counts 0.
    std::vector<HashGuid> missing;
    std::vector<HashGuid> models;
    ImGui::SameLine();
    if (ImGui::BeginChild("###asset_swatch_tab_bar_area", ImVec2(-1.0f, -lineHeight), false))
    {
        if (ImGui::BeginTabBar("###asset_swatch_tab_bar"))
        {
            if (ImGui::BeginTabItem("Asset Swatch"))
            {
                ImGui::PushStyleColor(ImGuiCol_ChildBg, ToImVec4(kGridBackgroundColor));
                if (ImGui::BeginChild("###asset_swatch_asset_grid", ImVec2(0.0f, 0.0f)))
                    DrawAssetGrid(sSearchText, filterLength, missing, models);
                // EndChild is owed even when BeginChild returned false, while EndTabItem and
                // EndTabBar are owed only after a true result. The pushed colour must be popped on
                // both paths.
                ImGui::EndChild();
                ImGui::PopStyleColor();
                ImGui::EndTabItem();
            }
            if (ImGui::BeginTabItem("Packages"))
            {
                DrawPackagesTab();
                ImGui::EndTabItem();
            }
            ImGui::EndTabBar();
        }
    }
    ImGui::EndChild();

    if (ImGui::BeginChild("###asset_swatch_status_bar", ImVec2(0.0f, lineHeight), false, ImGuiWindowFlags_NoScrollbar))
    {
        if (ConfigOptions::LiveCreateTextures)
        {
            ImGui::Text("Missing %u textures in current view", static_cast<unsigned>(missing.size()));
            // Runs after the grid, when the lists of visible and missing pictures are complete for
            // this frame. The choice of textures to release comes last for the same reason.
            StreamMissingTextures(missing);
            RenderModelThumbnails(models);
            ChooseTexturesToRelease();
        }
        else
            ImGui::TextUnformatted("Hot loading disabled");
    }
    ImGui::EndChild();

    ImGui::End();
    // Drawn after End, so the extent editor is not nested in this window. The returns above skip
    // it too while the swatch is closed or collapsed.
    mExtentEditor.Draw();
}

void ImAssetSwatch::DrawThingTree()
{
    // Draws one category node and handles its click; the returned flag says whether the node is
    // open and therefore needs a TreePop.
    const auto treeNode = [&](const char* label, HashGuid category, ImGuiTreeNodeFlags flags) {
        if (mSelectedCategory == category)
            flags |= ImGuiTreeNodeFlags_Selected;
        const bool open = ImGui::TreeNodeEx(label, flags);
        // A click on the arrow only folds the node. Without the second test, folding would also
        // change the selection and disarm the next spawn.
        if (ImGui::IsItemClicked(ImGuiMouseButton_Left) && !ImGui::IsItemToggledOpen())
        {
            mSelectedCategory = category;
            // Category and organisation exclude each other: choosing one empties the other, here
            // and in the organisation rows below.
            mSelectedOrganization = HashGuid();
            ClearNextSpawn();
        }
        return open;
    };
    const auto organizations = [&](const auto& records) {
        HashGuid last;
        // Relies on the sorted list: the sequence A, A, B gives two rows. The flag is needed
        // because `last` starts empty and would otherwise swallow a first organisation whose name
        // is empty.
        bool first = true;
        for (const GameData* record : records)
        {
            const HashGuid organization = GetOrganization(*record);
            if (!first && organization == last)
                continue;
            first = false;
            last = organization;
            ImGui::Indent();
            if (ImGui::Selectable(organization.c_str(), organization == mSelectedOrganization))
            {
                mSelectedCategory = HashGuid();
                mSelectedOrganization = organization;
                ClearNextSpawn();
            }
            ImGui::Unindent();
        }
    };
    // A closed node pushed nothing, so this return owes no TreePop.
    if (!treeNode("Things", kThings, ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_DefaultOpen))
        return;
    if (treeNode("Obstacles", kObstacles, ImGuiTreeNodeFlags_OpenOnArrow))
    {
        organizations(mObstacleDatas);
        ImGui::TreePop();
    }
    if (treeNode("Units", kUnits, ImGuiTreeNodeFlags_OpenOnArrow))
    {
        organizations(mUnitDatas);
        ImGui::TreePop();
    }
    ImGui::TreePop();
}

void ImAssetSwatch::DrawAssetGrid(const char* filter, size_t filterLength, std::vector<HashGuid>& missing,
                                  std::vector<HashGuid>& models)
{
    const float lineHeight = ImGui::GetFontSize();
    // An area 3.7 cells wide gives 3 columns. At least one is kept, because a table needs a column
    // and the row counter below divides by this number.
    const int columns = std::max(1, static_cast<int>(ImGui::GetContentRegionAvail().x / kCellSize));
    const float rowHeight = kCellSize + lineHeight;

    std::vector<GameData*> candidates;
    candidates.reserve(mObstacleDatas.size() + mUnitDatas.size());
    GatherFilteredItems(candidates, filter, filterLength);
    std::sort(candidates.begin(), candidates.end(), CompareByOrganizationAndName);
    missing.reserve(candidates.size());

    // The menu items only set this flag. ImGui identifies a popup by the ID stack at the call, so
    // OpenPopup has to run beside BeginPopupModal in DrawAddPopup and not inside the cell's menu.
    bool openAdd = false;
    if (ImGui::BeginTable("###asset_swatch_previews", columns))
    {
        ImGui::TableNextRow(ImGuiTableRowFlags_None, rowHeight);
        const World* world = World::Instance();
        // Nothing is looked up until the world has counted a frame. This return and the one below
        // also skip the "Add" popup and the replace shortcut.
        if (world == nullptr || world->mFrameCount < 1)
        {
            ImGui::EndTable();
            return;
        }
        GameAssetManager& assets = *GameAssetManager::sInstance;
        const TextureHandle missingHandle = assets.GetTexture(GameAssetManager::MISSING_TEXTURE_GUID, "asset swatch");
        if (!missingHandle.IsValid())
        {
            ImGui::TextUnformatted("Please wait...");
            ImGui::EndTable();
            return;
        }
        int column = 0;
        for (GameData* record : candidates)
        {
            if (record == nullptr)
                continue;
            const ThumbnailSource source = FindThumbnailSource(*record, missingHandle);
            ImGui::TableNextColumn();
            const ImVec2 corner = ImGui::GetCursorScreenPos();
            // The group turns picture and name into one item, so the click, visibility, hover and
            // menu tests below apply to both.
            ImGui::BeginGroup();
            DrawThumbnail(source, corner);
            // Placed from the saved corner and not from the cursor, which DrawThumbnail leaves at
            // a height that depends on the picture. This lines up the names across a row.
            ImGui::SetCursorScreenPos(ImVec2(corner.x, corner.y + kNameTop));
            ImGui::TextUnformatted(record->mName.c_str());
            ImGui::EndGroup();

            // Outside editing mode a click arms nothing. The texture's id goes into mSpawnTextures
            // together with the record becoming the next spawn.
            if (ImGui::IsItemClicked(ImGuiMouseButton_Left) && ConfigOptions::EditingMode)
            {
                mSpawnTextures.insert(source.mGraphic.GetId());
                SetNextSpawn(*record);
            }
            // Only cells scrolled into view ask for pictures, which limits streaming and thumbnail
            // rendering to what can be seen.
            if (ImGui::IsItemVisible())
            {
                mVisibleTextures.insert(source.mGraphic.GetId());
                // A model needs a rendered thumbnail, other records a streamed texture, so they go
                // to separate lists. mIsModel is set only when the record has thing data, which is
                // why that pointer is not tested again.
                if (source.mIsModel && !source.mFoundModelThumbnail)
                    models.push_back(record->GetThingData()->mDef.mGrannyModel);
                else if (source.mHandle == missingHandle && source.mGraphic != GameAssetManager::MISSING_TEXTURE_GUID)
                    missing.push_back(source.mGraphic);
            }
            if (record == mSelectedData)
            {
                Color highlight(kHighlightColor);
                // Replaces the top byte, the opacity, and keeps the colour; the rectangle is drawn
                // over the cell and must let the picture show through.
                highlight.mPacked = (highlight.mPacked & 0x00ffffffu) | (kHighlightAlpha << 24);
                ImGui::GetWindowDrawList()->AddRectFilled(corner,
                                                          ImVec2(corner.x + kCellSize, corner.y + kCellSize + 24.0f),
                                                          highlight.mPacked, kHighlightRounding);
            }
            if (ImGui::IsItemHovered())
            {
                const GameDataSourceLocation location = GameDataManager::GetSourceLocation(*record);
                ImGui::BeginTooltip();
                ImGui::PushTextWrapPos(35.0f * ImGui::GetFontSize());
                if (!location.file.empty())
                {
                    ImGui::TextUnformatted(record->mName.c_str());
                    if (location.line > 0)
                        ImGui::Text("%s:%d", PlatformFile::GetFileNameWithExtension(location.file).c_str(),
                                    location.line);
                }
                ImGui::PopTextWrapPos();
                ImGui::EndTooltip();
            }
            if (ImGui::BeginPopupContextItem(record->mName.c_str()))
            {
                // With only the placeholder to look at there is no outline to edit against, so the
                // entry is greyed out; a model stays editable without a thumbnail.
                const bool canEditExtents = source.mHandle != missingHandle || source.mIsModel;
                if (ImGui::MenuItem("Edit Extents", nullptr, false, canEditExtents))
                    mExtentEditor.OpenFor(*record);
                if (ImGui::MenuItem("Inherit From"))
                {
                    PrepareNewObstacle(*record, false);
                    openAdd = true;
                }
                if (ImGui::MenuItem("Copy"))
                {
                    PrepareNewObstacle(*record, true);
                    openAdd = true;
                }
                if (ImGui::MenuItem("Copy Name"))
                    CopyTextToClipboard(record->mName.c_str());
                if (ImGui::MenuItem("Open in Sublime Text"))
                {
                    const GameDataSourceLocation location = GameDataManager::GetSourceLocation(*record);
                    LiveEditor::OpenDefinitionInTextEditor(location.file, location.line);
                }
                ImGui::EndPopup();
            }
            // Counts cells so that each new row is started by hand with the minimum height; a row
            // started by TableNextColumn alone would not get it.
            column = (column + 1) % columns;
            if (column == 0)
                ImGui::TableNextRow(ImGuiTableRowFlags_None, rowHeight);
        }
        ImGui::EndTable();
    }
    DrawAddPopup(openAdd);

    // Ctrl+R works only while the grid's own child window has the focus. The repeat argument makes
    // a held key fire again.
    if (ImGui::IsWindowFocused() && ImGui::GetIO().KeyCtrl && ImGui::IsKeyPressed(kReplaceKey, true))
        ReplaceSelectionWithArmed();
}

// `open` is true only on the frame a menu item was chosen; ImGui then keeps the modal open by
// itself until CloseCurrentPopup.
void ImAssetSwatch::DrawAddPopup(bool open)
{
    if (open)
        ImGui::OpenPopup("Add");
    if (!ImGui::BeginPopupModal("Add", nullptr, ImGuiWindowFlags_AlwaysAutoResize))
        return;
    ImGui::InputText("Name", mNewObstacleArgs.Name, sizeof(mNewObstacleArgs.Name), ImGuiInputTextFlags_AutoSelectAll);
    // Checked on each frame against the text just typed, so the message and the state of "OK"
    // follow the input at once.
    const char* error = ValidateNewObstacleName(mNewObstacleArgs.Name);
    if (error != nullptr)
        ImGui::TextColored(ToImVec4(kErrorColor), "%s", error);
    ImGui::Separator();
    ImGui::SetItemDefaultFocus();
    ImGui::BeginDisabled(error != nullptr);
    if (ImGui::Button("OK", ImVec2(kPopupButtonWidth, 0.0f)))
    {
        AddObstacleRecord();
        ImGui::CloseCurrentPopup();
    }
    // Ends before "Cancel", which has to stay usable while the name is rejected.
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(kPopupButtonWidth, 0.0f)))
        ImGui::CloseCurrentPopup();
    ImGui::EndPopup();
}

void ImAssetSwatch::DrawPackagesTab()
{
    if (ImGui::BeginChild("###asset_swatch_packages_pane", ImVec2(0.0f, 0.0f), false,
                          ImGuiWindowFlags_HorizontalScrollbar))
    {
        ImGui::TextUnformatted("Select packages to load");
        const std::vector<std::string> files = WindowsFile::DirectoryGetFiles(kResourcePackages1080, "", "*.pkg");
        // The ticks are stored by position in the listing, so entry i here, in files and in names
        // is the same package. Growing keeps the ticks already set.
        if (sPackageSelected.size() < files.size())
            sPackageSelected.resize(files.size(), false);
        const int columns = std::max(1, static_cast<int>(ImGui::GetContentRegionAvail().x / kPackageColumnWidth));
        // Sized like the listing, so a skipped manifest leaves an empty name at its position
        // instead of shifting the later ones. The load loop below passes over empty names.
        std::vector<std::string> names(files.size());
        if (ImGui::BeginTable("###asset_swatch_packages_table", columns))
        {
            for (size_t i = 0; i < files.size(); ++i)
            {
                if (PlatformFile::GetExtension(files[i]) == "pkg_manifest")
                    continue;
                names[i] = files[i].substr(0, files[i].rfind('.'));
                // Set again on each frame, so the box of a loaded package cannot stay cleared.
                if (GameAssetManager::sInstance->IsPackageLoaded(HashGuid::InternString(names[i])))
                    sPackageSelected[i] = true;
                ImGui::TableNextColumn();
                // std::vector<bool> packs its values into bits and has no bool to point at, so the
                // checkbox works on a copy that is written back on a change.
                bool selected = sPackageSelected[i];
                if (ImGui::Checkbox(names[i].c_str(), &selected))
                    sPackageSelected[i] = selected;
            }
            ImGui::EndTable();
        }
        // Polled before the button is drawn, so "Load Selected" is usable again on the same frame
        // the load is seen to end.
        if (sPackageLoadHandle != 0 && LoadTaskScheduler.IsDone(sPackageLoadHandle))
        {
            sPackageLoadHandle = 0;
            sPackageLoadDone = true;
        }
        ImGui::BeginDisabled(!sPackageLoadDone);
        if (ImGui::Button("Load Selected"))
        {
            std::vector<std::string> chosen;
            for (size_t i = 0; i < files.size(); ++i)
                if (sPackageSelected[i] && !names[i].empty())
                    chosen.push_back(names[i]);
            sPackageLoadDone = false;
            sPackageLoadHandle = LoadSelectedPackages(std::move(chosen));
            // A handle of 0 is never polled above, so the flag is restored here or the button
            // would stay disabled.
            if (sPackageLoadHandle == 0)
                sPackageLoadDone = true;
        }
        ImGui::EndDisabled();
    }
    ImGui::EndChild();
}

// Derives the new obstacle's graphic and name from an image file under the texture folder.
// "Props/Big_Rock.png" below that folder gives the graphic "Props/Big_Rock" and the name
// "BigRock". A rejected path returns before the arguments are touched, so they keep their earlier
// values.
void ImAssetSwatch::SetNewObstacleFromImage(const std::string& path)
{
    if (!PlatformFile::IsFileExtension(path, "png"))
    {
        // A file that is not a png never becomes a graphic.
        VEL_ASSERT_MSG(PlatformFile::IsFileExtension(path, "png"), "%s is not a png", path.c_str());
        return;
    }
    // Both paths are made canonical, so that ".." cannot lead out of the texture folder.
    std::error_code error;
    const std::string texturePath =
        std::filesystem::weakly_canonical(
            FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceContent), "../Assets/Textures/"), error)
            .string();
    const std::string filePath = std::filesystem::weakly_canonical(FileSystem::ToSystemPath(path), error).string();
    // The prefix must end at a folder boundary: with the root ".../Textures", a file in
    // ".../Textures2" shares the prefix but has '2' and not '/' after it. A root that could not be
    // resolved is empty and is refused.
    const bool inside = !texturePath.empty() && filePath.size() > texturePath.size() &&
                        filePath.compare(0, texturePath.size(), texturePath) == 0 &&
                        (filePath[texturePath.size()] == '/' || texturePath.back() == '/');
    if (!inside)
    {
        VEL_ASSERT_MSG(inside, "%s is not located in correct texture path: %s", path.c_str(), texturePath.c_str());
        return;
    }
    std::string_view relative = std::string_view(filePath).substr(texturePath.size());
    while (!relative.empty() && (relative.front() == '/' || relative.front() == '\\'))
        relative.remove_prefix(1);
    NewObstacleArgs& args = sAssetSwatch.mNewObstacleArgs;
    const size_t len = relative.size();
    // The path is measured with its extension still on: in the 256-byte field, 254 characters pass
    // and 255 are refused. This way the graphic is never silently cut by CopyText.
    if (!(len + 1 < sizeof(args.Graphic)))
    {
        VEL_ASSERT(len + 1 < sizeof(args.Graphic));
        return;
    }
    const size_t dot = relative.rfind('.');
    const std::string graphic(relative.substr(0, dot == std::string_view::npos ? 0 : dot));
    // The name comes from the file alone, without its folders, and loses all underscores, while
    // the graphic keeps both.
    std::string name = std::filesystem::path(filePath).stem().string();
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    CopyText(args.Graphic, graphic.c_str());
    CopyText(args.Name, name.c_str());
}

}  // namespace vel
