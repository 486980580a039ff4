// The in-game UI's stacked tooltips for the text of the thing under the mouse cursor.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/InteractData.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>

namespace vel
{

namespace
{
// LayOutTooltips compares the bottom of the stack with this height and lifts the whole stack by
// whatever reaches past it.
constexpr float kDesignHeight = 1080.0f;

// The keys a box's markup referenced (script values that are no numbers), each once: the layout
// appends them on every build, so they repeat.
std::vector<std::string> TooltipNamesOf(const GUIComponentTextBox& box)
{
    // Names keep the order of their first mention, so the tooltips stack in the order in which the
    // markup refers to them.
    std::vector<std::string> names;
    for (const std::string& key : box.mReferencedKeys)
        if (std::find(names.begin(), names.end(), key) == names.end())
            names.push_back(key);
    return names;
}

// The hovered thing of the player whose mouse is live, when it may show tooltips.
Thing* TooltipThing()
{
    const PlayerCursor* cursor = CursorManager::GetCursor(InputHandler::MousePlayerIndex);
    Thing* thing = cursor != nullptr ? cursor->GetHoveredThing() : nullptr;
    // UpdateTooltip reads mInteract->mData of the returned thing without asking again, so these
    // tests must stay ahead of the return.
    if (thing == nullptr || thing->mInteract == nullptr || thing->mInteract->mData == nullptr ||
        !thing->HasVisibleColor() || thing->mText == nullptr)
        return nullptr;
    const World* world = World::Instance();
    const GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups != nullptr && !groups->IsGroupVisible(thing->GetGroup()))
        return nullptr;
    return thing;
}

}  // namespace

// The show timer runs down only while a thing keeps offering tooltips, and any frame without one
// sets it back to the full delay. The hide timer works the other way: AddTooltip refills it on
// each offer, so tooltips outlive the hover by the hide delay. With a hide delay of 0.2 and a dt
// of 0.1, they go about two frames after the last offer.
void InGameUI::UpdateTooltip(InputHandler*, float dt)
{
    const Player* first = PlayerManager::Instance().GetFirstPlayer();
    const World* world = World::Instance();
    if (first == nullptr || !first->IsInputAllowed() || world == nullptr || !world->mIsRunning ||
        world->mFrameCount <= 1)
    {
        HideTooltips();
        return;
    }
    // A pause freezes both timers but not the search below, so what is shown stays and a delay
    // that has begun does not run out.
    if (world->IsPaused())
        dt = 0.0f;
    mTooltipShowTimer -= dt;
    mTooltipHideTimer -= dt;

    bool found = false;
    if (Camera::Instance().mFadeColor.w * 255.0f < 255.0f)
    {
        if (Thing* thing = TooltipThing())
        {
            const InteractData& data = *thing->mInteract->mData;
            // A position of (0, 0) in the data means that none is given and the thing's own
            // location serves. One coordinate is enough to count: (0, 40) is taken as it stands.
            // The offset is added in both cases.
            Vector2 anchor = data.mTooltipX != 0.0f || data.mTooltipY != 0.0f ? Vector2(data.mTooltipX, data.mTooltipY)
                                                                              : thing->GetLocation();
            anchor = anchor + Vector2(data.mTooltipOffsetX, data.mTooltipOffsetY);
            found = OfferTooltipsOf(*thing, anchor);
        }
    }
    if (!found)
        mTooltipShowTimer = ConfigOptions::TooltipShowDelay;
    if (mTooltipShowTimer <= 0.0f)
        LayOutTooltips();
    if (mTooltipHideTimer <= 0.0f)
        HideTooltips();
}

bool InGameUI::OfferTooltipsOf(Thing& thing, Vector2 anchor)
{
    bool found = false;
    if (thing.mText == nullptr)
        return found;
    for (GUIComponentTextBox* box : thing.mText->GetTextBoxes())
    {
        if (box == nullptr || box->mBlockTooltip)
            continue;
        // AddTooltip stands left of the || so that it runs for every key; with the operands
        // swapped, the first success would keep the later keys from being offered.
        for (const std::string& key : TooltipNamesOf(*box))
            found = AddTooltip(box, &thing, anchor, key) || found;
    }
    return found;
}

template <class T>
T* InGameUI::TooltipComponent(std::vector<T*>& slots, size_t slot, const char* memberName, const char* dataName,
                              uint32_t kind)
{
    // Components are made the first time their slot is laid out and reused afterwards, so the
    // screen data is applied once per component.
    if (slots[slot] != nullptr)
        return slots[slot];
    T* component = new T();
    component->SetContainer(this);
    mComponents.push_back(component);
    // The registry holds one component per name: only the first slot's are registered (and freed
    // by it); the screen frees the others.
    if (slot == 0)
        mRegistry.Reflect(kind, memberName, component);
    component->mDataName = dataName;
    component->mLanguage = &Language::sCurrent;
    ApplyScreenDataToComponent(component);
    slots[slot] = component;
    return component;
}

// Runs on each frame in which the tooltips are due. Positions are set afresh from the anchor, so
// the lift at the end does not add up from frame to frame. With an anchor at y 1000 and two
// tooltips spaced 60 apart, they land at 1000 and 1060, the stack ends at 1120, and all move up by
// 40 to 960 and 1020.
void InGameUI::LayOutTooltips()
{
    Vector2 point = mTooltipAnchor;
    for (size_t slot = 0; slot < kNumTooltipSlots; ++slot)
    {
        // An empty slot does not advance the point, so it leaves no gap in the stack.
        if (mTooltipKeys[slot].empty())
            continue;
        const char* key = mTooltipKeys[slot].c_str();
        GUIComponentImage* backing = TooltipComponent(mTooltipBackings, slot, "img", "TooltipBacking", TYPE_GUI_IMAGE);
        backing->mTargetOpacity = 1.0f;
        GUIComponentTextBox* header =
            TooltipComponent(mTooltipHeaders, slot, "txtBox", "TooltipHeader", TYPE_GUI_TEXT_BOX);
        if (header->mOpacity == 0.0f)
            header->InvalidateText();
        header->SetLocalizedDisplayName(key);
        GUIComponentTextBox* body = TooltipComponent(mTooltipBodies, slot, "tipBody", "TooltipBody", TYPE_GUI_TEXT_BOX);
        if (body->mOpacity == 0.0f)
            body->InvalidateText();
        body->SetLocalizedDescription(key);
        backing->SetPosition(point);
        header->SetPosition(point + Vector2(header->mData.OffsetX, header->mData.OffsetY));
        body->SetPosition(point + Vector2(body->mData.OffsetX, body->mData.OffsetY));
        point.y += backing->mData.SpacingY;
    }
    if (point.y <= kDesignHeight)
        return;
    const Vector2 lift(0.0f, kDesignHeight - point.y);
    for (size_t slot = 0; slot < kNumTooltipSlots; ++slot)
    {
        if (mTooltipKeys[slot].empty())
            continue;
        // No null test is needed: the loop above made all three components for each slot that has
        // a key, so both loops must skip the same slots.
        mTooltipBackings[slot]->MoveBy(lift);
        mTooltipHeaders[slot]->MoveBy(lift);
        mTooltipBodies[slot]->MoveBy(lift);
    }
}

// Returns true when the key holds a slot afterwards. Keys without a display name are refused
// before any state changes; when the slots are full the key is refused too, but the anchor and the
// hide timer have been renewed by then.
bool InGameUI::AddTooltip(GUIComponent*, Thing* thing, Vector2 anchor, const std::string& key)
{
    const TextData* text = GameDataManager::GetTextData(key.c_str());
    if (text == nullptr || text->DisplayName == nullptr || text->DisplayName[0] == '\0' || thing == nullptr)
        return false;
    const uint32_t id = static_cast<uint32_t>(thing->mId);
    // A different thing drops the old thing's keys. This has to come before the id and the anchor
    // are stored, because HideTooltips resets both.
    if (id != mTooltipThingId)
        HideTooltips();
    mTooltipThingId = id;
    mTooltipAnchor = anchor;
    mTooltipHideTimer = ConfigOptions::TooltipHideDelay;
    for (std::string& slot : mTooltipKeys)
    {
        if (slot == key || slot.empty())
        {
            slot = key;
            return true;
        }
    }
    return false;
}

void InGameUI::HideTooltips()
{
    for (size_t slot = 0; slot < kNumTooltipSlots; ++slot)
    {
        mTooltipKeys[slot].clear();
        for (GUIComponent* component :
             {static_cast<GUIComponent*>(mTooltipBackings[slot]), static_cast<GUIComponent*>(mTooltipHeaders[slot]),
              static_cast<GUIComponent*>(mTooltipBodies[slot])})
            if (component != nullptr)
                component->mTargetOpacity = 0.0f;
    }
    mTooltipAnchor = Vector2();
    mTooltipThingId = 0;
    // A delay still running starts over, while one that has run out stays so: moving straight from
    // one thing to another shows the new tooltips without a second wait.
    if (mTooltipShowTimer > 0.0f)
        mTooltipShowTimer = ConfigOptions::TooltipShowDelay;
}

// Slots are matched by key alone, so a key that another box offered as well goes too. The thing's
// id, the anchor and the timers stay as they are.
void InGameUI::RemoveTooltipsOf(GUIComponentTextBox& box)
{
    for (const std::string& name : TooltipNamesOf(box))
    {
        for (size_t slot = 0; slot < kNumTooltipSlots; ++slot)
        {
            if (mTooltipKeys[slot] != name)
                continue;
            mTooltipKeys[slot].clear();
            for (GUIComponent* component :
                 {static_cast<GUIComponent*>(mTooltipBackings[slot]), static_cast<GUIComponent*>(mTooltipHeaders[slot]),
                  static_cast<GUIComponent*>(mTooltipBodies[slot])})
                if (component != nullptr)
                    component->mTargetOpacity = 0.0f;
        }
    }
}

}  // namespace vel
