#pragma once
// TextSystem: the thing system of text components. It owns the storage of every text box shown on
// things, a pool of kMaxTextBoxes boxes initialised when the system is created, and the named
// format containers: at most kMaxFormatContainers boxes in one block made on the first request,
// each handed out again for its name.
//
// Destroying the system shuts the pool down (its boxes go with it) and releases the format
// containers together with their count and names, so a later system builds both afresh.
//
// The per-thing step of text components comes with the text on things; until then it is a
// stand-in (TextSystemLeastForm.cpp). Main thread only (the pool takes its own lock).
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/IGUIComponentContainer.h"
#include "Code/Helpers/Pool.h"
#include "Code/Things/Systems/ThingSystem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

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

    bool UpdateThing(Thing* thing, float dt) override;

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

    static Pool<GUIComponentTextBox, kMaxTextBoxes, kWarningPercent> sTextBoxPool;
    // The boxes handed out to text components, in the order they were taken.
    static std::vector<GUIComponentTextBox*> sTextBoxes;
};

}  // namespace vel
