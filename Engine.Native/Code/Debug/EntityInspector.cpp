/*
 * Draws three ImGui windows over the live data of the entity managers and keeps their state in
 * static variables between frames. DrawEntityInspector is the entry: its first window picks an
 * entity, by animation name or by composed fields, and DrawEntity prints that entity's record,
 * components and systems. The manager chosen in the combo box feeds the template and chunk
 * windows, whichever manager the inspected entity belongs to. Component masks tie the views
 * together: a type index is turned into a ComponentType and tested against a template's mask.
 */
#include "Code/Debug/EntityInspector.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/ECS/Chunk.h"
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Things/Animations/AnimHandle.h"
#include "Code/Things/Animations/Animation.h"

#include <imgui.h>

#include <cstring>

namespace vel
{

namespace EntityInspector
{

Entity sInspectedEntity;
bool sShowEntityTemplates = false;
bool sShowChunks = false;
char sAnimName[kAnimNameCapacity] = {};

namespace
{

constexpr ImGuiWindowFlags kSharedFlags = ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBringToFrontOnFocus;
constexpr const char* kManagerNames[] = {"World", "GUI", "Load"};
constexpr int32_t kFormatCapacity = 32;
constexpr float kTooltipWrapFonts = 35.0f;
constexpr float kInspectorWidth = 360.0f;

// Masks are queried with a ComponentType and not with a bare index, so the loops over the type
// tables go through this.
ComponentType TypeOfIndex(int32_t index)
{
    return ComponentManager::MakeType(index, GetComponentTypeSize(index));
}

// An index out of range falls back to 0, not to the nearest end: both -1 and ManagerId::Count give
// the first manager.
EntityManager& ManagerOfIndex(int32_t index)
{
    const int32_t clamped = index < 0 || index >= static_cast<int32_t>(ManagerId::Count) ? 0 : index;
    return EntityManager::GetManager(static_cast<ManagerId>(clamped));
}

// Takes the template index from the entity's record, then uses that template's mask to know which
// components to ask for. The caller has already checked that the entity is alive; an entity
// without a manager draws nothing.
void DrawEntity(Entity entity)
{
    EntityManager* manager = EntityManager::ForEntity(entity);
    if (manager == nullptr)
        return;
    const ComponentIndex record = manager->GetComponentIndex(entity);
    ImGui::Text("Idx");
    ImGui::SameLine();
    ImGui::Text("%d", static_cast<int32_t>(record.mIndex));
    ImGui::Text("Template Idx");
    ImGui::SameLine();
    ImGui::Text("%d", static_cast<int32_t>(record.mTemplateIndex));
    ImGui::Text("Chunk Idx");
    ImGui::SameLine();
    ImGui::Text("%d", static_cast<int32_t>(record.mChunkIndex));
    ImGui::Separator();
    const ComponentMask mask = manager->GetTemplateMask(record.mTemplateIndex);
    if (ImGui::BeginTable("##entity_components", 2))
    {
        ImGui::TableSetupColumn("Component");
        ImGui::TableSetupColumn("Value");
        ImGui::TableHeadersRow();
        for (int32_t type = 0; type < ComponentManager::kTypeCount; ++type)
        {
            const ComponentType componentType = TypeOfIndex(type);
            if (!mask.Has(componentType))
                continue;
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Text("%s", ComponentManager::kTypeNames[type]);
            ImGui::TableNextColumn();
            // "TBD" stays on screen for a type without a formatter or a component without a value.
            // The last byte is zeroed afterwards, so a formatter that fills the whole buffer still
            // leaves a terminated string.
            char text[kFormatCapacity] = "TBD";
            const void* value = manager->GetComponent(entity, componentType, nullptr);
            if (ComponentManager::kTypeFormatters[type] != nullptr && value != nullptr)
                ComponentManager::kTypeFormatters[type](value, text, kFormatCapacity);
            text[kFormatCapacity - 1] = '\0';
            ImGui::Text("%s", text);
        }
        ImGui::EndTable();
    }
    ImGui::Separator();
    ImGui::Text("Systems:");
    if (const SystemsManager* systems = manager->GetSystemsManager())
    {
        for (const char* name : systems->GetSystemNamesForEntity(entity))
            ImGui::Text("%s", name);
    }
}

// One row per template, with an "x" under each component type its mask holds. ImGui wants End
// after Begin whatever Begin returned, but EndTable only after a BeginTable that returned true,
// hence the different nesting of the two.
void DrawTemplatesWindow(const EntityManager& manager)
{
    if (ImGui::Begin("Entity Templates", &sShowEntityTemplates, kSharedFlags) &&
        ImGui::BeginTable("##template_table", 1 + ComponentManager::kTypeCount, ImGuiTableFlags_NoPadInnerX))
    {
        ImGui::TableSetupColumn("Id");
        for (int32_t type = 0; type < ComponentManager::kTypeCount; ++type)
            ImGui::TableSetupColumn(ComponentManager::kTypeNames[type]);
        ImGui::TableHeadersRow();
        for (int32_t t = 0; t < manager.GetTemplateCount(); ++t)
        {
            const ComponentMask mask = manager.GetTemplateMask(t);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Text("%d", t);
            for (int32_t type = 0; type < ComponentManager::kTypeCount; ++type)
            {
                ImGui::TableNextColumn();
                ImGui::TextUnformatted(mask.Has(TypeOfIndex(type)) ? "x" : "");
            }
        }
        ImGui::EndTable();
    }
    ImGui::End();
}

void TemplateTooltip(const ComponentMask& mask)
{
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * kTooltipWrapFonts);
    for (int32_t type = 0; type < ComponentManager::kTypeCount; ++type)
    {
        if (mask.Has(TypeOfIndex(type)))
            ImGui::Text("%s", ComponentManager::kTypeNames[type]);
    }
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

// Counts what is in use first, then walks the chunk chain of each template and finally the free
// list. A chunk counts as in use when its capacity is not zero.
void DrawChunksWindow(const EntityManager& manager)
{
    if (ImGui::Begin("Chunks", &sShowChunks, kSharedFlags))
    {
        int32_t chunksInUse = 0;
        for (int32_t c = 0; c < manager.GetChunkCount(); ++c)
        {
            if (manager.GetChunk(c)->mCapacity != 0)
                ++chunksInUse;
        }
        int32_t templatesInUse = 0;
        // Template 0 is left out of this count and of the table below, while the total shown
        // beside the count, GetTemplateCount, includes it.
        for (int32_t t = 1; t < manager.GetTemplateCount(); ++t)
        {
            if (!manager.GetTemplateMask(t).IsEmpty())
                ++templatesInUse;
        }
        if (ImGui::BeginTable("##chunks_summary", 2))
        {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Text("Chunks In Use");
            ImGui::TableNextColumn();
            ImGui::Text("%d / %d", chunksInUse, manager.GetChunkCount());
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::Text("Templates In Use");
            ImGui::TableNextColumn();
            ImGui::Text("%d / %d (%d)", templatesInUse, manager.GetTemplateCount(), EntityManager::kMaxTemplates);
            ImGui::EndTable();
        }
        if (ImGui::CollapsingHeader("Chunks") && ImGui::BeginTable("##chunks_table", 6))
        {
            for (const char* header : {"Template", "Index", "Count / Capacity", "Usage %", "Comp Count", "Next Index"})
                ImGui::TableSetupColumn(header);
            ImGui::TableHeadersRow();
            for (int32_t t = 1; t < manager.GetTemplateCount(); ++t)
            {
                const ComponentMask mask = manager.GetTemplateMask(t);
                if (mask.IsEmpty())
                    continue;
                // A chain ends at -1; the walk is bounded by the chunk count in case it is broken.
                int32_t steps = 0;
                // Index 0 ends the walk as well, since chunk 0 is where the free list below
                // starts.
                for (int32_t k = manager.GetTemplateFirstChunk(t); k > 0 && steps < manager.GetChunkCount(); ++steps)
                {
                    const Chunk* chunk = manager.GetChunk(k);
                    if (chunk == nullptr)
                        break;
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    ImGui::Text("%d", t);
                    // IsItemHovered asks about the item drawn last, so this test has to stay right
                    // after the template number.
                    if (ImGui::IsItemHovered() && chunk->mCapacity > 0)
                        TemplateTooltip(mask);
                    ImGui::TableNextColumn();
                    ImGui::Text("%d", k);
                    ImGui::TableNextColumn();
                    ImGui::Text("%d / %d", chunk->mCount, chunk->mCapacity);
                    ImGui::TableNextColumn();
                    // Integer division rounds down: 3 of 8 shows 37%. A capacity below 1 shows 0%,
                    // which also avoids dividing by zero.
                    ImGui::Text("%d%%", chunk->mCapacity < 1 ? 0 : chunk->mCount * 100 / chunk->mCapacity);
                    ImGui::TableNextColumn();
                    ImGui::Text("%d", static_cast<int32_t>(chunk->mComponents.Size()));
                    ImGui::TableNextColumn();
                    ImGui::Text("%d", chunk->mNextChunkIndex);
                    k = chunk->mNextChunkIndex;
                }
            }
            ImGui::EndTable();
        }
        if (ImGui::CollapsingHeader("Free Chunks") && ImGui::BeginTable("##chunks_free", 2))
        {
            ImGui::TableSetupColumn("Index");
            ImGui::TableSetupColumn("Next Index");
            ImGui::TableHeadersRow();
            int32_t index = 0;
            // The list starts at chunk 0, which gets a row even when nothing follows it. A next
            // index of 0 or less ends the list, and the step bound stops one that loops back on
            // itself.
            for (int32_t steps = 0; steps <= manager.GetChunkCount(); ++steps)
            {
                const Chunk* chunk = manager.GetChunk(index);
                const int32_t next = chunk != nullptr ? chunk->mNextChunkIndex : 0;
                ImGui::TableNextRow();
                ImGui::TableNextColumn();
                ImGui::Text("%d", index);
                ImGui::TableNextColumn();
                ImGui::Text("%d", next);
                if (next <= 0)
                    break;
                index = next;
            }
            ImGui::EndTable();
        }
    }
    ImGui::End();
}

}  // namespace

// Packs the manager into the top 2 bits, the generation into the next 8 and the index into the low
// 22. Manager 1, generation 2, index 5 gives 0x40000000 | 0x00800000 | 5 = 0x40800005. Values too
// large for their field are masked, so generation 256 becomes 0 and index -1 becomes 0x3FFFFF.
Entity ComposeEntity(int32_t managerIndex, int32_t generation, int32_t index)
{
    const uint32_t word = (static_cast<uint32_t>(managerIndex) & 3u) << 30 |
                          (static_cast<uint32_t>(generation) & 0xFFu) << 22 |
                          (static_cast<uint32_t>(index) & 0x3FFFFFu);
    return Entity::FromWord(word);
}

Entity FindAnimationEntity(const char* name)
{
    if (name == nullptr || name[0] == '\0')
        return Entity::Null();
    // Find only looks the text up, so names still being typed are not interned on every frame;
    // unknown text gives id 0. Both tests here also spare the query over all chunks when no
    // animation could match.
    const HashGuid id = HashGuid::Find(name);
    if (id.GetId() == 0 || GameDataManager::GetAnimationData(id) == nullptr)
        return Entity::Null();
    EntityManager& manager = EntityManager::GetManager(ManagerId::World);
    const ComponentType handleType = ComponentManager::Get<AnimHandle>();
    const ChunkList chunks = manager.Query(nullptr, &handleType, 1);
    for (int32_t c = 0; c < chunks.mCount; ++c)
    {
        Chunk* chunk = chunks.mChunks[c];
        const ComponentInfo* info = chunk != nullptr ? chunk->GetComponentInfo(handleType) : nullptr;
        if (info == nullptr || chunk->mCount < 1)
            continue;
        for (int32_t slot = 0; slot < info->Count(); ++slot)
        {
            // The component array is raw bytes with one handle value per slot, so slot 3 starts at
            // 3 * sizeof(mValue). memcpy reads the value without relying on the alignment of the
            // array.
            AnimHandle handle;
            std::memcpy(&handle.mValue, info->mData + slot * static_cast<int32_t>(sizeof(handle.mValue)),
                        sizeof(handle.mValue));
            const Animation* animation = ResolveAnimHandle(handle);
            if (animation != nullptr && animation->Data() != nullptr && animation->Data()->mName.EqualsNoCase(name))
                return animation->mEntity;
        }
    }
    return Entity::Null();
}

}  // namespace EntityInspector

void DrawEntityInspector()
{
    using namespace EntityInspector;
    // ImGui widgets need an open frame. With the option off the other two windows are not drawn
    // either, but their flags stay set, so they come back together with the first.
    if (!ConfigOptions::EntityInspector || !DebugGui2::IsFrameOpen())
        return;
    // Initialised once, on the first frame that gets this far; from then on the combo box owns the
    // value.
    static int32_t sManagerIndex = static_cast<int32_t>(sInspectedEntity.mManager);
    ImGui::SetNextWindowSize(ImVec2(kInspectorWidth, 0.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(ConfigOptions::DebugOverlayBackgroundAlpha);
    if (ImGui::Begin("Entity Inspector", &ConfigOptions::EntityInspector, kSharedFlags))
    {
        ImGui::InputText("Anim Name", sAnimName, kAnimNameCapacity);
        // Looked up on each frame the window is shown, so as long as the typed name matches, its
        // entity replaces one picked with "Inspect" on the following frame. The name has to be
        // emptied to keep a composed entity on screen.
        const Entity found = FindAnimationEntity(sAnimName);
        if (!found.IsNull())
            sInspectedEntity = found;
        static int32_t sIndex = static_cast<int32_t>(sInspectedEntity.mIndex);
        ImGui::InputInt("Index", &sIndex, 0, 0);
        static int32_t sGeneration = static_cast<int32_t>(sInspectedEntity.mGeneration);
        ImGui::InputInt("Generation", &sGeneration, 0, 0);
        ImGui::Combo("Manager", &sManagerIndex, kManagerNames, 3);
        if (ImGui::Button("Inspect"))
            sInspectedEntity = ComposeEntity(sManagerIndex, sGeneration, sIndex);
        if (ImGui::Button("Show Entity Templates"))
            sShowEntityTemplates = true;
        if (ImGui::Button("Show Chunks"))
            sShowChunks = true;
        if (!sInspectedEntity.IsNull())
        {
            ImGui::Separator();
            // The entity may have died since it was picked, so this is asked again on each frame
            // before DrawEntity reads its record.
            if (!EntityManager::IsAlive(sInspectedEntity))
                ImGui::Text("Invalid or dead entity");
            else
                DrawEntity(sInspectedEntity);
        }
    }
    ImGui::End();
    const EntityManager& manager = ManagerOfIndex(sManagerIndex);
    if (sShowEntityTemplates)
        DrawTemplatesWindow(manager);
    if (sShowChunks)
        DrawChunksWindow(manager);
}

}  // namespace vel
