#include "Code/World/World.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/OutlineList.h"
#include "Code/Things/Thing.h"

namespace vel
{

void World::AddToDrawList(Thing* thing, GroupDrawMap* drawMap)
{
    InsertIntoDrawList(thing->GetGroup(), thing, drawMap);
}

void World::AddToDrawList(Animation* animation, GroupDrawMap* drawMap)
{
    InsertIntoDrawList(animation->GetGroup(), animation, drawMap);
}

namespace
{

void DrawOne(IRenderComponent* component, float depth, const OutlineList* outlines)
{
    component->Draw(depth);
    if (component->mHighlighted && outlines != nullptr)
    {
        if (Thing* thing = cast<Thing>(component))
            outlines->DrawThingOutline(thing);
    }
}

// The text boxes of each thing on the text list, in the order of its component's list, over the
// group's things.
void DrawTextBoxes(const std::vector<IRenderComponent*>& textList, float depth)
{
    for (IRenderComponent* component : textList)
    {
        Thing* thing = cast<Thing>(component);
        if (thing == nullptr || thing->mText == nullptr || !EntityManager::IsAlive(component->mEntity))
            continue;
        for (GUIComponentTextBox* box : thing->mText->GetTextBoxes())
        {
            box->mDrawDepth = depth;
            if (box->ShouldDraw())
                box->Draw();
        }
    }
}

}  // namespace

void World::DrawComponents(const std::vector<IRenderComponent*>& list, const std::vector<IRenderComponent*>& textList,
                           float startDepth, float depthRange)
{
    const float count = static_cast<float>(list.size());
    for (size_t i = 0; i < list.size(); ++i)
    {
        IRenderComponent* component = list[i];
        if (!EntityManager::IsAlive(component->mEntity))
            continue;
        DrawOne(component, startDepth - static_cast<float>(i) * depthRange / count, mOutlineList);
    }
    DrawTextBoxes(textList, startDepth - depthRange);
}

void World::DrawComponentsWithMerge(const std::vector<IRenderComponent*>& list,
                                    const std::vector<IRenderComponent*>& textList,
                                    const std::vector<IRenderComponent*>& baseList, float startDepth, float depthRange)
{
    VEL_CHECK(!baseList.empty(), "!baseList.empty()", nullptr);
    if (baseList.empty())
    {
        DrawComponents(list, textList, startDepth, depthRange);
        return;
    }
    const size_t baseCount = baseList.size();
    size_t j = 0;
    const IRenderComponent* base = baseList[0];
    for (IRenderComponent* component : list)
    {
        if (!EntityManager::IsAlive(component->mEntity))
            continue;
        float half = 0.0f;
        if (j < baseCount)
        {
            int order = IRenderComponent::CompareSortKeys(*component, *base);
            half = 0.5f;
            while (j < baseCount - 1 && order > 0)
            {
                base = baseList[++j];
                order = IRenderComponent::CompareSortKeys(*component, *base);
            }
        }
        const float depth = startDepth - (static_cast<float>(j) + half) * depthRange / static_cast<float>(baseCount);
        DrawOne(component, depth, mOutlineList);
    }
    DrawTextBoxes(textList, startDepth - depthRange);
}

}  // namespace vel
