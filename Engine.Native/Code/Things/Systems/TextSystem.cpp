/*
 * Hands out text boxes from a shared pool, steps them for the things that show them, and keeps a
 * second store of named format containers. A box taken by AllocateTextBox is listed in sTextBoxes
 * and counted until FreeTextBox or Shutdown drops it, and its script source, kept by address, goes
 * at the same time. Format containers are not returned singly: they stay until the system is
 * destroyed. All of this state is static, so the static functions work on the same data as the
 * system object.
 */
#include "Code/Things/Systems/TextSystem.h"

#include "Code/Debug/Assert.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace vel
{
namespace
{

// The format containers: the block, how much of it is in use and the slot of each name. They are
// released together, so a count never outlives its block.
std::unique_ptr<GUIComponentTextBox[]> sFormatContainers;
int32_t sFormatContainerCount = 0;
std::unordered_map<std::string, GUIComponentTextBox*> sFormatContainerNames;

// Where the script call that configured each box stands.
std::unordered_map<const GUIComponentTextBox*, std::string> sTextSources;

const char* PoolItemName(const GUIComponentTextBox* box)
{
    // The string is static so that a pointer into it outlives the call; the next call may
    // overwrite the text.
    static std::string sName;
    return const_cast<GUIComponentTextBox*>(box)->GetDebugName(sName).c_str();
}

void ReleaseFormatContainers()
{
    sFormatContainerNames.clear();
    // The count must return to 0 because CreateFormatContainer allocates a block only when it
    // finds 0 there.
    sFormatContainerCount = 0;
    sFormatContainers.reset();
}

}  // namespace

Pool<GUIComponentTextBox, TextSystem::kMaxTextBoxes, TextSystem::kWarningPercent> TextSystem::sTextBoxPool(
    false, &PoolItemName);
std::vector<GUIComponentTextBox*> TextSystem::sTextBoxes;
bool TextSystem::sLogActiveTextBoxes = false;
bool TextSystem::sFontExplorerOpen = false;
int32_t TextSystem::sCreatedCount = 0;
int32_t TextSystem::sDeletedCount = 0;
int32_t TextSystem::sActiveCount = 0;

TextSystem::TextSystem() : ThingSystem(ThingComponentType::Text, "TextSystem")
{
    sTextBoxPool.Init();
}

TextSystem::~TextSystem()
{
    Shutdown();
    ReleaseFormatContainers();
}

bool TextSystem::ShouldAdd(Thing* thing)
{
    return thing->mText != nullptr && !thing->mText->GetTextBoxes().empty();
}

bool TextSystem::UpdateThing(Thing* thing, float dt)
{
    if (thing->mText == nullptr || thing->mText->GetTextBoxes().empty())
        return false;
    const float fraction = thing->GetTimeModifierFraction();
    if (fraction < 1.0f || std::isnan(fraction))
    {
        const World* world = World::Instance();
        const float modifier = world != nullptr ? world->mSpeedModifier : 1.0f;
        // With a world modifier of 0.5 and a fraction of 0.5 the divisor is 0.75, so a step of
        // 0.015 becomes 0.02. A fraction of 0 divides by the full modifier, and a fraction of 1
        // would divide by 1, which is why such things skip this block.
        const float divisor = modifier + fraction * (1.0f - modifier);
        // A divisor of 0 (a stopped world and a thing that keeps its stop) or NaN leaves the step.
        if (divisor > 0.0f)
            dt /= divisor;
    }
    for (GUIComponentTextBox* box : thing->mText->GetTextBoxes())
    {
        box->Update(dt);
        if (sLogActiveTextBoxes)
        {
            Log::Write(kLogInfo, nullptr, 0, "TextBox ptr: %p\tsrc: %s\tname: %s\ttext: %s\r\n",
                       static_cast<void*>(box), GetTextSource(box).c_str(), box->mData.Name.c_str(),
                       box->GetText().c_str());
        }
    }
    return true;
}

GUIComponentTextBox* TextSystem::AllocateTextBox()
{
    GUIComponentTextBox* box = sTextBoxPool.IsInitialised() ? sTextBoxPool.Allocate() : nullptr;
    if (box == nullptr)
        return nullptr;
    // Counted only after the pool gave a box, so a failed request leaves the counters alone.
    ++sActiveCount;
    ++sCreatedCount;
    // A pool slot may have served another text before, so state and data are both reset before the
    // box is listed.
    box->ResetState();
    box->SetAllowHardCodedNumbers(false);
    box->mData.Reset();
    sTextBoxes.push_back(box);
    return box;
}

void TextSystem::FreeTextBox(GUIComponentTextBox* box)
{
    if (box == nullptr)
        return;
    const auto listed = std::find(sTextBoxes.begin(), sTextBoxes.end(), box);
    // After Shutdown the list is empty and the pool holds no storage. Returning here keeps
    // ResetState from touching a box that went with the pool, and keeps the counters from counting
    // it twice.
    if (listed == sTextBoxes.end() && !sTextBoxPool.IsInitialised())
        return;
    if (listed != sTextBoxes.end())
        sTextBoxes.erase(listed);
    sTextSources.erase(box);
    box->ResetState();
    sTextBoxPool.Free(box);
    --sActiveCount;
    ++sDeletedCount;
}

void TextSystem::Shutdown()
{
    sTextBoxPool.CleanUp();
    // The boxes are already gone here, so their addresses serve only as keys and are not
    // dereferenced.
    for (const GUIComponentTextBox* box : sTextBoxes)
        sTextSources.erase(box);
    // The boxes still held went with the pool.
    sDeletedCount += static_cast<int32_t>(sTextBoxes.size());
    // With 10 created, 7 deleted and 3 listed, this ends at 10 deleted and 0 active. A second call
    // finds an empty list and changes neither.
    sActiveCount -= static_cast<int32_t>(sTextBoxes.size());
    sTextBoxes.clear();
    sTextBoxes.shrink_to_fit();
}

void TextSystem::RefreshForLanguage()
{
    World* world = World::Instance();
    if (world == nullptr)
        return;
    for (const auto& entry : world->mThings)
    {
        Thing* thing = entry.second;
        if (thing == nullptr || thing->mText == nullptr)
            continue;
        for (GUIComponentTextBox* box : thing->mText->GetTextBoxes())
        {
            box->RefreshLocalizedText();
            box->RelayoutAndGetLines();
            box->RefreshFontForLanguage();
            box->ResetScale();
        }
    }
    // Containers lend their format to other boxes, so only font and scale are refreshed, not text
    // or layout.
    for (GUIComponentTextBox* container : GetFormatContainers())
    {
        container->RefreshFontForLanguage();
        container->ResetScale();
    }
}

void TextSystem::SetTextSource(const GUIComponentTextBox* box, const std::string& source)
{
    sTextSources[box] = source;
}

const std::string& TextSystem::GetTextSource(const GUIComponentTextBox* box)
{
    // A static empty string lets the function return a reference even for a box without a recorded
    // source.
    static const std::string kNone;
    const auto found = sTextSources.find(box);
    return found != sTextSources.end() ? found->second : kNone;
}

std::vector<GUIComponentTextBox*> TextSystem::GetFormatContainers()
{
    std::vector<GUIComponentTextBox*> containers;
    containers.reserve(static_cast<size_t>(sFormatContainerCount));
    for (int32_t i = 0; i < sFormatContainerCount; ++i)
        containers.push_back(&sFormatContainers[static_cast<size_t>(i)]);
    return containers;
}

GUIComponentTextBox* TextSystem::CreateFormatContainer(const std::string& name)
{
    if (GUIComponentTextBox* existing = FindFormatContainer(name))
        return existing;
    if (sFormatContainerCount >= kMaxFormatContainers)
    {
        VEL_REPORT("s_formatContainersCount < kMaxFormatContainers", nullptr,
                   "Created too many FormatContainers! Increase the buffer size or remove unused FormatContainers");
        return nullptr;
    }
    // The block is made at full size at once and does not grow, so the pointers in the name map
    // and those given to callers stay valid as more containers are added.
    if (sFormatContainerCount == 0)
    {
        sFormatContainers = std::make_unique<GUIComponentTextBox[]>(kMaxFormatContainers);
        sFormatContainerNames.reserve(kMaxFormatContainers);
    }
    GUIComponentTextBox* container = &sFormatContainers[sFormatContainerCount++];
    sFormatContainerNames.emplace(name, container);
    return container;
}

GUIComponentTextBox* TextSystem::FindFormatContainer(const std::string& name)
{
    const auto found = sFormatContainerNames.find(name);
    return found != sFormatContainerNames.end() ? found->second : nullptr;
}

IFormatContainerProvider& TextSystem::GetFormatContainerProvider()
{
    class Provider final : public IFormatContainerProvider
    {
    public:
        GUIComponentTextBox* FindFormatContainer(const std::string& name) override
        {
            return TextSystem::FindFormatContainer(name);
        }
    };
    // The provider has no state of its own, so one static instance serves every caller.
    static Provider sProvider;
    return sProvider;
}

int32_t TextSystem::GetFormatContainerCount()
{
    return sFormatContainerCount;
}

}  // namespace vel
