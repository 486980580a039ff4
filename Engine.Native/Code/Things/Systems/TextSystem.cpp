#include "Code/Things/Systems/TextSystem.h"

#include "Code/Debug/Assert.h"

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

void ReleaseFormatContainers()
{
    sFormatContainerNames.clear();
    sFormatContainerCount = 0;
    sFormatContainers.reset();
}

}  // namespace

Pool<GUIComponentTextBox, TextSystem::kMaxTextBoxes, TextSystem::kWarningPercent> TextSystem::sTextBoxPool;
std::vector<GUIComponentTextBox*> TextSystem::sTextBoxes;

TextSystem::TextSystem() : ThingSystem(ThingComponentType::Text, "TextSystem")
{
    sTextBoxPool.Init();
}

TextSystem::~TextSystem()
{
    Shutdown();
    ReleaseFormatContainers();
}

void TextSystem::Shutdown()
{
    sTextBoxPool.CleanUp();
    sTextBoxes.clear();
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
    static Provider sProvider;
    return sProvider;
}

int32_t TextSystem::GetFormatContainerCount()
{
    return sFormatContainerCount;
}

}  // namespace vel
